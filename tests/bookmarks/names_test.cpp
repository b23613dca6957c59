// Texts that go into the link files: visible words, member names, and the
// catalog line added.

#include "bookmarks/catalogupdate.h"
#include "bookmarks/membername.h"
#include "bookmarks/visibletext.h"

#include <gtest/gtest.h>

namespace bookmarks {
namespace {

// Checks three text functions by tables of input and exact output: visibleText for titles,
// memberNameFrom for the names of member files, and catalogWithNames for the catalog that lists
// those names. They are called separately here and share no state. Bytes matter throughout, so
// many texts are spelled with escapes, and a literal is split where a following letter such as e
// would be taken into the hexadecimal escape.
TEST(VisibleText, KeepsTheWordsAUserSeesOnOneLine) {
    // Control characters and line ends count as blanks, runs shrink to one and the ends are
    // trimmed, but the full-width blank stays. Each bad byte gets its own replacement character:
    // \xFF\xC0\xAF gives three.
    const std::pair<std::string, std::string> cases[] = {
        {"  plain  title  ", "plain title"},
        {"line\r\nbreak\rand\nmore", "line break and more"},
        {"tab\there\x1A\x7F"
         "end",
         "tab here end"},
        {"\xE2\x80\xA8para\xE2\x80\xA9graph\xC2\x85"
         "c1\xC2\xA0nbsp\xEF\xBB\xBF",
         "para graph c1 nbsp"},
        {"bad \xFF\xC0\xAF bytes \xED\xA0\x80",
         "bad \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD bytes \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"中文　全角", "中文　全角"},
        {" \t\r\n ", ""},
    };
    for (const auto& [text, visible] : cases)
        EXPECT_EQ(visibleText(text), visible) << text;
}

TEST(MemberName, IsAFileNameAndACatalogNameOnEverySystem) {
    // Blanks vanish, other unusable characters become one underscore between words and nothing at
    // the ends. vtml and vtwzk would overwrite the library's own files, and Windows reserves con
    // even with an extension, so these get a suffix. If nothing usable is left, the name is
    // "bookmarks".
    const std::pair<std::string, std::string> cases[] = {
        {"Bookmarks", "bookmarks"},
        {"bookmarks_12_18_26", "bookmarks_12_18_26"},
        {"My Favorites (old)", "myfavorites_old"},
        {"..\\..\\evil/name", "evil_name"},
        {"书签 备份", "书签备份"},
        {"emoji \xF0\x9F\x98\x80 mark", "emoji_mark"},
        {"VTML", "vtml-bookmarks"},
        {"vtwzk", "vtwzk-bookmarks"},
        {"con.backup", "con.backup-bookmarks"},
        {"...", "bookmarks"},
        {"", "bookmarks"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(memberNameFrom(text), name) << text;
}

TEST(CatalogUpdate, AddsALineInTheCatalogsOwnWayAndKeepsEveryByte) {
    // New lines take the catalog's own line end, CR LF if it has none, and an unfinished last line
    // is ended first so that names do not run together. Names go before a Ctrl-Z, which ends a
    // text file in the DOS manner; behind it they would not be read. They are handed over in code
    // page 936 and converted when the catalog is UTF-8.
    const struct {
        const char* name;
        std::string catalog;
        std::vector<std::string> names;
        std::string expected;
    } cases[] = {
        {"a new catalog", "", {"chrome"}, "chrome\r\n"},
        {"CR LF with a last line end",
         "a\r\nb\r\n",
         {"chrome", "firefox"},
         "a\r\nb\r\nchrome\r\nfirefox\r\n"},
        {"LF without a last line end", "a\nb", {"chrome"}, "a\nb\nchrome\n"},
        {"one line without a line end", "a", {"chrome"}, "a\r\nchrome\r\n"},
        {"blank lines and blanks kept", " a \r\n\r\n  \r\n", {"x"}, " a \r\n\r\n  \r\nx\r\n"},
        {"before a Ctrl-Z",
         "a\r\n\x1A"
         "junk",
         {"x"},
         "a\r\nx\r\n\x1A"
         "junk"},
        {"code page 936 name in a code page 936 catalog",
         "\xD0\xC2\xCE\xC5\r\n",
         {"\xCA\xE9\xC7\xA9"},
         "\xD0\xC2\xCE\xC5\r\n\xCA\xE9\xC7\xA9\r\n"},
        {"a UTF-8 catalog gets UTF-8", "新闻\n", {"\xCA\xE9\xC7\xA9"}, "新闻\n书签\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogWithNames(c.catalog, c.names), c.expected) << c.name;
}

} // namespace
} // namespace bookmarks
