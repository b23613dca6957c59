// Chromium Bookmarks files that are not what they should be.

#include "bookmarks/chromiumbookmarks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace bookmarks {
namespace {

// Feeds JSON text to readChromiumBookmarks and checks both what it refuses and what it makes of
// irregular nodes. errorOf turns a refusal into a plain string, so a table of inputs can be held
// against fragments of the messages; text that is read without a SourceError gives "no error",
// which matches none of them. The second test looks at the Bookmark records themselves.
std::string errorOf(std::string json) {
    try {
        readChromiumBookmarks(json);
    } catch (const SourceError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ChromiumBookmarks, SaysWhatIsWrongWithAFileThatIsNoBookmarksFile) {
    std::ifstream in(std::string(VANTOREL_BOOKMARK_FIXTURES) + "/Bookmarks", std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string fixture = whole.str();
    // Byte positions count from 0: in the second text the [ is byte 40 and the } that cannot start
    // a value is byte 41. The nested arrays are well-formed, so the reader has to get through
    // 100000 levels before it refuses them.
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {fixture.substr(0, fixture.size() / 2), "malformed JSON at byte "},
        {R"({"roots": {"bookmark_bar": {"children": [}}})",
         "malformed JSON at byte 41: Invalid value."},
        {"{\"roots\": {\"other\": {\"name\": \"\xC0\xAF\"}}}", "malformed JSON at byte "},
        {"[1, 2]", "JSON, but not a Chromium bookmarks file (it has no \"roots\")"},
        {R"({"roots": {"custom": {}}, "version": 1})", "its \"roots\" hold no bookmark_bar"},
        {std::string(100000, '[') + std::string(100000, ']'), "JSON, but not a Chromium"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 60));
        EXPECT_NE(errorOf(c.json).find(c.message), std::string::npos) << errorOf(c.json);
    }
}

TEST(ChromiumBookmarks, NodesWithoutATypeAreTakenByWhatTheyHold) {
    std::string json = R"({"roots": {"other": {"children": [
        {"name": "F", "children": [{"name": "a", "url": "https://a.example/"}]},
        {"name": 5, "type": "url", "url": "https://b.example/"},
        {"type": "separator"}, 7]}}})";
    // Four children give two bookmarks: F is a folder because it has children, the name 5 is no
    // string and leaves the title empty, and the separator and the bare 7 are passed over.
    const std::vector<Bookmark> found = readChromiumBookmarks(json);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].folders, "F");
    EXPECT_EQ(found[0].address, "https://a.example/");
    EXPECT_EQ(found[1].title, "");
    EXPECT_EQ(found[1].address, "https://b.example/");
}

} // namespace
} // namespace bookmarks
