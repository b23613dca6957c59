#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bookmarks {

// Where browsers keep their profiles, one table for every system
// (discovery.cpp): each place is a folder under a folder the environment
// names (HOME, XDG_CONFIG_HOME, LOCALAPPDATA, APPDATA). A Chromium-family
// browser's profiles are its folders "Default" and "Profile N" holding a
// "Bookmarks" file; Firefox's are the folders of its "Profiles" folder
// holding a "places.sqlite".
//
// Each profile's member name is the browser's ("chrome", "firefox"), for
// the profile a browser starts with ("Default"; Firefox's
// "xxxxxxxx.default-release"); other profiles add their name
// ("chrome-profile1", "firefox-work"). Two profiles that would share a name
// (the same browser installed twice) are told apart by "-2", "-3" ...

enum class System { Linux, Windows };

/// The system this program was built for.
#ifdef _WIN32
inline constexpr System kThisSystem = System::Windows;
#else
inline constexpr System kThisSystem = System::Linux;
#endif

enum class BrowserKind { Chromium, Firefox };

/// A browser profile found with bookmarks to import.
struct BrowserProfile {
    std::string browser;    ///< the browser's name, "Chrome"
    std::string profile;    ///< the profile's folder name, "Default"
    std::string memberName; ///< the member file's name without ".txt", "chrome"
    BrowserKind kind = BrowserKind::Chromium;
    std::filesystem::path file; ///< its Bookmarks or places.sqlite
};

/// Looks an environment variable up as a folder (environmentpath.h).
using EnvironmentLookup = std::function<std::optional<std::filesystem::path>(const char* name)>;

/// The profiles with bookmarks of the browsers of `system`, found in their
/// places under the folders `environment` names, in the table's order and
/// each browser's profiles by name.
std::vector<BrowserProfile> findBrowserProfiles(System system,
                                                const EnvironmentLookup& environment);

/// findBrowserProfiles for this system and this process's environment.
std::vector<BrowserProfile> findBrowserProfiles();

/// The names of the browsers looked for on `system`, for a message.
std::string browsersLookedFor(System system);

} // namespace bookmarks
