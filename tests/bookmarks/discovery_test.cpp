// Finding the browsers' profiles in their places on both systems, in fake
// home folders.

#include "bookmarks/discovery.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <map>

namespace bookmarks {
namespace {

// Builds fake profile trees in a temporary folder, lets findBrowserProfiles search them through an
// environment lookup the test supplies, and compares the result as lines of text. Because the
// lookup is passed in, both systems' layouts can be tried on either one, and the real home folder
// is not consulted for the variables. described flattens each profile to browser, profile, member
// name and file, with the temporary folder cut off the front, so the expected lines are the same
// on each run. The comparison covers the order of the profiles too.
std::vector<std::string> described(const std::vector<BrowserProfile>& profiles,
                                   const std::string& base) {
    std::vector<std::string> lines;
    for (const BrowserProfile& p : profiles) {
        // Forward slashes on both systems let one expected text serve. The cut relies on base
        // ending in a separator and being the exact start of the path.
        std::string file = p.file.generic_string();
        lines.push_back(p.browser + "|" + p.profile + "|" + p.memberName + "|" +
                        file.substr(base.size()));
    }
    return lines;
}

TEST(Discovery, FindsEachProfileWithBookmarksOnLinux) {
    vantorel::test::TempFolder home;
    home.write(".config/google-chrome/Default/Bookmarks", "{}");
    home.write(".config/google-chrome/Profile 1/Bookmarks", "{}");
    home.write(".config/google-chrome/Profile 2/Preferences", "{}"); // no bookmarks yet
    // Has a Bookmarks file and still must not be listed: the folder's name rules it out.
    home.write(".config/google-chrome/System Profile/Bookmarks", "{}");
    home.write(".config/microsoft-edge/Default/Bookmarks", "{}");
    home.write("snap/chromium/common/chromium/Default/Bookmarks", "{}");
    home.write(".mozilla/firefox/ab12cd34.default-release/places.sqlite", "x");
    home.write(".mozilla/firefox/ef56gh78.Work/places.sqlite", "x");
    // A Firefox profile folder without places.sqlite, which is passed over like Profile 2 above.
    home.write(".mozilla/firefox/zz.default/times.json", "x");
    const std::string base = home.dir();
    // Answers HOME alone, so a place that depends on another variable has to come from its default
    // below the home folder.
    const auto environment = [&](const char* name) -> std::optional<std::filesystem::path> {
        if (std::string(name) == "HOME")
            return std::filesystem::path(base);
        return std::nullopt; // XDG_CONFIG_HOME unset: ~/.config
    };
    // Nine files give six profiles. The default profile takes the browser's bare name, another
    // adds its own in lower case without the blank: "Profile 1" becomes chrome-profile1. For
    // Firefox the part before the dot is dropped, so ef56gh78.Work becomes firefox-work.
    EXPECT_EQ(described(findBrowserProfiles(System::Linux, environment), base),
              (std::vector<std::string>{
                  "Chrome|Default|chrome|.config/google-chrome/Default/Bookmarks",
                  "Chrome|Profile 1|chrome-profile1|.config/google-chrome/Profile 1/Bookmarks",
                  "Edge|Default|edge|.config/microsoft-edge/Default/Bookmarks",
                  "Chromium|Default|chromium|snap/chromium/common/chromium/Default/Bookmarks",
                  "Firefox|ab12cd34.default-release|firefox|"
                  ".mozilla/firefox/ab12cd34.default-release/places.sqlite",
                  "Firefox|ef56gh78.Work|firefox-work|.mozilla/firefox/ef56gh78.Work/places.sqlite",
              }));
    // With no variable set there is nowhere to look, and the answer is an empty list, not an
    // error.
    EXPECT_TRUE(findBrowserProfiles(System::Linux, [](const char*) {
                    return std::optional<std::filesystem::path>();
                }).empty());
}

TEST(Discovery, FindsEachProfileWithBookmarksOnWindows) {
    vantorel::test::TempFolder user;
    user.write("Local/Google/Chrome/User Data/Default/Bookmarks", "{}");
    user.write("Local/Microsoft/Edge/User Data/Default/Bookmarks", "{}");
    user.write("Local/Chromium/User Data/Profile 3/Bookmarks", "{}");
    user.write("Roaming/Mozilla/Firefox/Profiles/q1w2e3r4.default-release/places.sqlite", "x");
    const std::string base = user.dir();
    // The Chromium family is found under LOCALAPPDATA and Firefox under APPDATA; mixing up the two
    // would lose profiles here. As above, base must end in a separator for these joins to hit the
    // folders written.
    const std::map<std::string, std::filesystem::path> variables{{"LOCALAPPDATA", base + "Local"},
                                                                 {"APPDATA", base + "Roaming"}};
    const auto environment = [&](const char* name) -> std::optional<std::filesystem::path> {
        const auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
    EXPECT_EQ(
        described(findBrowserProfiles(System::Windows, environment), base),
        (std::vector<std::string>{
            "Chrome|Default|chrome|Local/Google/Chrome/User Data/Default/Bookmarks",
            "Edge|Default|edge|Local/Microsoft/Edge/User Data/Default/Bookmarks",
            "Chromium|Profile 3|chromium-profile3|Local/Chromium/User Data/Profile 3/Bookmarks",
            "Firefox|q1w2e3r4.default-release|firefox|"
            "Roaming/Mozilla/Firefox/Profiles/q1w2e3r4.default-release/places.sqlite",
        }));
    // Names all browsers searched for, found or not: Brave and Vivaldi have no folder in this
    // test.
    EXPECT_EQ(browsersLookedFor(System::Windows),
              "Chrome, Edge, Chromium, Brave, Vivaldi, Firefox");
}

} // namespace
} // namespace bookmarks
