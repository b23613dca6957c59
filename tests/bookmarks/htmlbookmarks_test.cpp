// The tolerant reader of bookmark files: what browsers and hand-made files
// do that well-formed HTML would not.

#include "bookmarks/htmlbookmarks.h"

#include <gtest/gtest.h>

namespace bookmarks {
namespace {

// Runs readHtmlBookmarks over short pieces of HTML, each with the exact records it should give,
// and checks separately which texts looksLikeHtmlBookmarks accepts. A case passes only if number,
// order, folders, title and address all agree, so a link that should be dropped is tested by its
// absence. Each case carries a name that shows up in a failure.
struct Case {
    const char* name;
    const char* html;
    std::vector<std::vector<std::string>> expected; ///< folders, title, address
};

TEST(HtmlBookmarks, ReadsTheFormatTolerantly) {
    // Titles come out raw: "First\n" keeps its line break, as tidying blanks is left to a later
    // step. &#20013; and &#x6587; give 中 and 文, while &#0; turns into the replacement character.
    // In the folder case the toolbar folder adds nothing to the path, so x lies in "A > B"; two
    // </DL> close B and A, and y is back at the empty path. A heading without a list must not
    // claim the links after it.
    const Case cases[] = {
        {"character references, named, decimal and hexadecimal; unknown ones stay",
         R"(<DL><DT><A HREF="https://a.example/?x=1&amp;y=2">&lt;b&gt; &#20013;&#x6587; &quot;q&quot; &#39;s &bogus; AT&T &#0;</A></DL>)",
         {{"", "<b> 中文 \"q\" 's &bogus; AT&T \xEF\xBF\xBD", "https://a.example/?x=1&y=2"}}},
        {"a link without </A> ends at the next item; a <DD> is no part of a title",
         "<DL><DT><A HREF=\"https://a.example/\">First\n<DD>About the first\n"
         "<DT><A HREF=\"https://b.example/\">Second</A></DL>",
         {{"", "First\n", "https://a.example/"}, {"", "Second", "https://b.example/"}}},
        {"an empty folder, a folder without <DL>, and <HR> between them",
         "<DL><DT><H3>Empty</H3><DL><p></DL><p><HR><DT><H3>No list</H3>"
         "<DT><A HREF=\"https://a.example/\">Top</A></DL>",
         {{"", "Top", "https://a.example/"}}},
        {"tags inside a title are passed over; a stray < is text",
         "<DL><DT><A HREF='https://a.example/'>Bold <b>x</b> 1 < 2</A></DL>",
         {{"", "Bold x 1 < 2", "https://a.example/"}}},
        {"an <A> without HREF is no bookmark; a comment hides what it holds",
         "<DL><DT><A NAME=\"top\">Anchor</A><!-- <DT><A HREF=\"https://hidden.example/\">x</A> -->"
         "<DT><A HREF=\"https://a.example/\">Shown</A></DL>",
         {{"", "Shown", "https://a.example/"}}},
        {"the browser's own folders name nothing, others nest",
         "<DL><DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Bar</H3><DL><DT><H3>A</H3><DL>"
         "<DT><H3>B</H3><DL><DT><A HREF=\"https://a.example/\">x</A></DL></DL>"
         "<DT><A HREF=\"https://b.example/\">y</A></DL></DL>",
         {{"A > B", "x", "https://a.example/"}, {"", "y", "https://b.example/"}}},
        {"a file cut off inside a tag keeps what came before",
         "<DL><DT><A HREF=\"https://a.example/\">Whole</A><DT><A HREF=\"https://b.exa",
         {{"", "Whole", "https://a.example/"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::string>> got;
        for (const Bookmark& b : readHtmlBookmarks(c.html))
            got.push_back({b.folders, b.title, b.address});
        EXPECT_EQ(got, c.expected);
    }
}

// The doctype is enough by itself and its case does not matter. Without it a list with a link in
// it will do, even in lower case with an unquoted address. Ordinary HTML and the library's own
// link format, title line then address line, must be refused.
TEST(HtmlBookmarks, KnowsABookmarkFileFromOtherText) {
    EXPECT_TRUE(looksLikeHtmlBookmarks("<!doctype Netscape-Bookmark-file-1>"));
    EXPECT_TRUE(looksLikeHtmlBookmarks("<html><dl><dt><a href=x>y</a></dl>"));
    EXPECT_FALSE(looksLikeHtmlBookmarks("<html><body><p>Hello</p></body></html>"));
    EXPECT_FALSE(looksLikeHtmlBookmarks("Debian\r\nhttp://www.debian.org/\r\n"));
}

} // namespace
} // namespace bookmarks
