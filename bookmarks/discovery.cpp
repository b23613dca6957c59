/*
 * Walks a fixed table of browser places, turns each row of the wanted system into a folder through
 * the environment lookup, and lists the profile folders in it that hold a bookmarks file. The
 * system and the lookup are parameters, so the search can run for either system with any
 * environment; the overload without parameters fills in the real ones. Folders that are missing or
 * cannot be listed simply yield no profiles. Member names are counted over the whole search, since
 * two rows can give the same one.
 */
#include "discovery.h"

#include "environmentpath.h"
#include "membername.h"

#include <algorithm>
#include <array>
#include <map>
#include <system_error>

namespace bookmarks {
namespace fs = std::filesystem;
namespace {

/// Where one browser keeps its profiles on one system.
struct BrowserPlace {
    System system;
    const char* browser; ///< its name for the user
    const char* member;  ///< the member name of its first profile
    // Decides which folders count as profiles, which file is looked for in them and how the member
    // name is formed.
    BrowserKind kind;
    const char* variable; ///< the environment variable naming the base folder
    const char* fallback; ///< the base's folder under HOME where the variable is unset, or null
    const char* folder;   ///< the profiles' folder under the base
};

// clang-format off
constexpr std::array<BrowserPlace, 15> kPlaces{{
    {System::Linux, "Chrome", "chrome", BrowserKind::Chromium, "XDG_CONFIG_HOME", ".config", "google-chrome"},
    {System::Linux, "Edge", "edge", BrowserKind::Chromium, "XDG_CONFIG_HOME", ".config", "microsoft-edge"},
    {System::Linux, "Chromium", "chromium", BrowserKind::Chromium, "XDG_CONFIG_HOME", ".config", "chromium"},
    {System::Linux, "Chromium", "chromium", BrowserKind::Chromium, "HOME", nullptr, "snap/chromium/common/chromium"},
    {System::Linux, "Brave", "brave", BrowserKind::Chromium, "XDG_CONFIG_HOME", ".config", "BraveSoftware/Brave-Browser"},
    {System::Linux, "Vivaldi", "vivaldi", BrowserKind::Chromium, "XDG_CONFIG_HOME", ".config", "vivaldi"},
    {System::Linux, "Firefox", "firefox", BrowserKind::Firefox, "HOME", nullptr, ".mozilla/firefox"},
    {System::Linux, "Firefox", "firefox", BrowserKind::Firefox, "HOME", nullptr, "snap/firefox/common/.mozilla/firefox"},
    {System::Linux, "Firefox", "firefox", BrowserKind::Firefox, "HOME", nullptr, ".var/app/org.mozilla.firefox/.mozilla/firefox"},
    {System::Windows, "Chrome", "chrome", BrowserKind::Chromium, "LOCALAPPDATA", nullptr, "Google/Chrome/User Data"},
    {System::Windows, "Edge", "edge", BrowserKind::Chromium, "LOCALAPPDATA", nullptr, "Microsoft/Edge/User Data"},
    {System::Windows, "Chromium", "chromium", BrowserKind::Chromium, "LOCALAPPDATA", nullptr, "Chromium/User Data"},
    {System::Windows, "Brave", "brave", BrowserKind::Chromium, "LOCALAPPDATA", nullptr, "BraveSoftware/Brave-Browser/User Data"},
    {System::Windows, "Vivaldi", "vivaldi", BrowserKind::Chromium, "LOCALAPPDATA", nullptr, "Vivaldi/User Data"},
    {System::Windows, "Firefox", "firefox", BrowserKind::Firefox, "APPDATA", nullptr, "Mozilla/Firefox/Profiles"},
}};
// clang-format on

std::optional<fs::path> baseFolder(const BrowserPlace& place,
                                   const EnvironmentLookup& environment) {
    // A variable that is set is the base itself, and the fallback is not added to it. With
    // XDG_CONFIG_HOME unset and HOME at /home/u, the base becomes /home/u/.config.
    if (auto base = environment(place.variable))
        return base;
    // Rows based on HOME itself, and the Windows rows, have no second choice and are skipped by
    // the caller.
    if (!place.fallback)
        return std::nullopt;
    if (auto home = environment("HOME"))
        return *home / place.fallback;
    return std::nullopt;
}

// The direct subfolders of a folder, sorted by path; empty when the folder does not exist.
std::vector<fs::path> sortedFolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code error;
    // The error code forms are used so that nothing is thrown: a folder that cannot be opened
    // gives the end iterator at once, and an error on the way ends the loop with what was found so
    // far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (std::error_code isDir; it->is_directory(isDir))
            folders.push_back(it->path());
    // Directory order is unspecified, and the "-2" suffixes depend on the order of the finds. The
    // order is by character, so "Profile 10" comes before "Profile 2".
    std::sort(folders.begin(), folders.end());
    return folders;
}

// An error, such as a folder without access, reads as no file.
bool isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string utf8(const fs::path& path) {
    // u8string holds char8_t, which does not convert to std::string, so the bytes are copied one
    // by one.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

/// The profile's member name: the browser's for the profile it starts with.
std::string memberNameOf(const BrowserPlace& place, const std::string& profile) {
    std::string which = profile;
    // Cuts at the first dot: "ab12cd34.work" gives "work", and a folder name without a dot is used
    // whole.
    if (place.kind == BrowserKind::Firefox) // "xxxxxxxx.default-release": the part after the dot
        which = which.substr(which.find('.') == std::string::npos ? 0 : which.find('.') + 1);
    // Tested after the cut, so that the random part of the folder name does not matter.
    if (which == "Default" || which == "default-release")
        return place.member;
    return std::string(place.member) + "-" + memberNameFrom(which);
}

} // namespace

std::vector<BrowserProfile> findBrowserProfiles(System system,
                                                const EnvironmentLookup& environment) {
    std::vector<BrowserProfile> found;
    // How often each member name has come up so far, over all rows of the table.
    std::map<std::string, int> names;
    for (const BrowserPlace& place : kPlaces) {
        if (place.system != system)
            continue;
        const std::optional<fs::path> base = baseFolder(place, environment);
        if (!base)
            continue;
        const fs::path folder = *base / place.folder;
        for (const fs::path& profile : sortedFolders(folder)) {
            const std::string profileName = utf8(profile.filename());
            // The space after "Profile" is part of the test. The other kind needs no such filter,
            // as the database file alone decides there.
            if (place.kind == BrowserKind::Chromium && profileName != "Default" &&
                !profileName.starts_with("Profile "))
                continue; // "System Profile", "Guest Profile", caches
            const fs::path file =
                profile / (place.kind == BrowserKind::Chromium ? "Bookmarks" : "places.sqlite");
            if (!isFile(file))
                continue;
            std::string member = memberNameOf(place, profileName);
            // The count starts at 0, so the first find keeps the plain name; the second sees 1 and
            // gets "-2", the third sees 2 and gets "-3".
            if (const int seen = names[member]++; seen > 0)
                member += "-" + std::to_string(seen + 1);
            found.push_back({place.browser, profileName, member, place.kind, file});
        }
    }
    return found;
}

std::vector<BrowserProfile> findBrowserProfiles() {
    return findBrowserProfiles(kThisSystem, environmentPath);
}

// A browser with several rows for one system is named once, at the place of its first row.
std::string browsersLookedFor(System system) {
    std::string names;
    std::vector<std::string_view> listed;
    for (const BrowserPlace& place : kPlaces) {
        if (place.system != system ||
            std::find(listed.begin(), listed.end(), place.browser) != listed.end())
            continue;
        listed.push_back(place.browser);
        names += names.empty() ? "" : ", ";
        names += place.browser;
    }
    return names;
}

} // namespace bookmarks
