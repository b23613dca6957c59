// "vantorel --import" as a process: the launcher copied into a program
// folder of its own, run without a display, on sources of every kind. The
// files it writes byte for byte, the catalog line once across two imports,
// the status and the one line on standard error for each bad source, and
// the round trip: each link it brought in is found by the program's search
// by any word of its title, with its address as the browser had it.

#include "bookmarks/linkrecords.h"
#include "bookmarks/sourcefile.h"
#include "codepage/cp936.h"
#include "linkdata/search.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace {
namespace fs = std::filesystem;
using vantorel::test::TempFolder;

const fs::path kFixtures = VANTOREL_BOOKMARK_FIXTURES;

// A file that is missing or cannot be opened gives an empty string, not an error, so a comparison
// with "" cannot tell it from an empty file.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The data files of a program folder (all but the program) with their bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // The keys are paths relative to the folder, so two equal maps mean that no data file was
    // added, removed or altered in between.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() != "vantorel")
            files[fs::relative(entry.path(), folder).generic_string()] = bytesOf(entry.path());
    return files;
}

/// A member file's links: all but its first line, which names the source.
std::string linksOf(const std::string& memberFile) {
    // Without a line break find gives npos, and npos + 1 wraps to 0, so the whole text comes back.
    return memberFile.substr(memberFile.find('\n') + 1);
}

// Makes one shell word of the text. Within single quotes only the quote itself is special, so it
// closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The status stays at -1 unless an exit code was obtained, so a run that broke down matches
// neither 0 nor 1.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

/// The program of the folder `program`, run with `arguments` (and the
/// settings `environment` gives env), without a
/// display or session bus and with a runtime folder of its own (which must
/// stay empty, and standard error says nothing of a bus: an import takes no
/// part in the one-program-per-folder machinery).
Outcome runImport(const TempFolder& program, const std::vector<std::string>& arguments,
                  const std::string& environment = {}) {
    TempFolder scratch;
    fs::create_directory(scratch.path("run"));
    // `environment` goes in unquoted, because it may carry several words for env. It stands before
    // the XDG_RUNTIME_DIR assignment, since env takes its -u options only ahead of the first
    // assignment.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS " +
                          environment + " XDG_RUNTIME_DIR=" + quoted(scratch.path("run")) + " " +
                          quoted(program.path("vantorel")) + " --import";
    for (const std::string& argument : arguments)
        command += " " + quoted(argument);
    // The output goes to the scratch folder; in the program folder it would turn up in the
    // snapshots.
    command += " >" + quoted(scratch.path("out")) + " 2>" + quoted(scratch.path("err"));
    const int result = std::system(command.c_str());
    // Checked here, so that each import in these tests also proves that it left the runtime folder
    // empty.
    EXPECT_TRUE(fs::is_empty(scratch.path("run")));
    EXPECT_EQ(bytesOf(scratch.path("err")).find("bus"), std::string::npos);
    // std::system returns a wait status and not the exit code, so the code has to be unpacked
    // before it is compared with 0 or 1.
    return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, bytesOf(scratch.path("out")),
            bytesOf(scratch.path("err"))};
}

/// A program folder with the launcher and its data files.
void makeProgramFolder(const TempFolder& program) {
    // The folder must be a new one: copy_file throws if the target exists.
    fs::copy_file(VANTOREL_LAUNCHER, program.path("vantorel"));
    program.write("vtsy.txt", "Home\r\nhttp://home.example/\r\n");
    program.write("vtwzk.txt", "Library\r\nhttp://library.example/\r\n");
    // The catalog names member files without their extension: this line stands for news.txt,
    // written next. The imports add their names below it.
    program.write("vtml.txt", "news\r\n");
    program.write("news.txt", "News\r\nhttp://news.example/\r\n");
}

/// A Firefox profile's places.sqlite with a folder, a bookmark titled by its
/// page, and a tag.
void makePlaces(const std::string& path) {
    // A failed ASSERT leaves only this function, not the test that called it; the test would go on
    // with an incomplete database.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Type 2 rows are folders and type 1 rows bookmarks, whose fk is the id of a page. Bookmark 11
    // has no title and takes its page's, "MDN 中文"; bookmark 12 keeps its own instead of "The
    // Book". Bookmark 14 lies below the tags folder and only tags page 2 again, so the import must
    // count 2 links and not 3.
    ASSERT_EQ(sqlite3_exec(db, R"(
        CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR);
        CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER,
            parent INTEGER, position INTEGER, title LONGVARCHAR, guid TEXT);
        INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'),
            (2, 2, NULL, 1, 0, 'menu', 'menu________'), (3, 2, NULL, 1, 1, 'toolbar', 'toolbar_____'),
            (4, 2, NULL, 1, 2, 'tags', 'tags________'), (5, 2, NULL, 1, 3, 'unfiled', 'unfiled_____'),
            (10, 2, NULL, 3, 0, '开发', 'f1'), (11, 1, 1, 10, 0, NULL, 'b1'),
            (12, 1, 2, 5, 0, 'Rust – the book', 'b2'), (13, 2, NULL, 4, 0, 'tag', 't1'),
            (14, 1, 2, 13, 0, NULL, 'b3');
        INSERT INTO moz_places VALUES (1, 'https://developer.mozilla.org/zh-CN/', 'MDN 中文'),
            (2, 'https://doc.rust-lang.org/book/', 'The Book');
    )",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the launcher runs, so that the other process finds the database complete and
    // without a lock.
    sqlite3_close(db);
}

// One run takes four sources, and both the report and the new catalog lines must follow the order
// in which they were named.
TEST(ImportCommand, WritesTheMemberFilesAndTheCatalogLineOnceAndNothingElse) {
    TempFolder program, profile;
    makeProgramFolder(program);
    makePlaces(profile.path("places.sqlite"));
    const std::vector<std::string> sources = {
        (kFixtures / "chrome.html").string(), (kFixtures / "firefox.html").string(),
        (kFixtures / "Bookmarks").string(), profile.path("places.sqlite")};
    const auto before = snapshot(program.dir());

    const Outcome first = runImport(program, sources);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, sources[0] +
                             ": 6 links into chrome.txt (left out: 1 repeated address, "
                             "1 file:, 1 javascript:)\n" +
                             sources[1] + ": 6 links into firefox.txt (left out: 1 place:)\n" +
                             sources[2] +
                             ": 4 links into bookmarks.txt (left out: 1 repeated "
                             "address, 1 chrome:)\n" +
                             sources[3] + ": 2 links into places.txt\n");

    auto after = snapshot(program.dir());
    // The member names come from the source file names in lower case and without extension, so
    // "Bookmarks" gives bookmarks. The line that was there stays first.
    EXPECT_EQ(after["vtml.txt"], "news\r\nchrome\r\nfirefox\r\nbookmarks\r\nplaces\r\n");
    // chrome.html's titles all encode in code page 936: so is the file.
    EXPECT_EQ(after["chrome.txt"],
              vantorel::cp936::fromUtf8("- Bookmarks from " + sources[0] +
                                        " — the next import of them replaces this file\r\n"
                                        "Debian & friends\r\nhttps://www.debian.org/\r\n"
                                        "Tech > LWN.net\r\nhttps://lwn.net/\r\n"
                                        "Tech > Linux > The Linux Kernel Archives\r\n"
                                        "https://kernel.org/\r\n"
                                        "example.com\r\nhttps://example.com/empty\r\n"
                                        "百度一下，你就知道\r\nhttp://www.baidu.com/\r\n"
                                        "新闻 > 新浪新闻 – 中国\r\nhttps://news.sina.com.cn/\r\n"));
    // firefox.html holds an emoji, which code page 936 lacks: UTF-8.
    EXPECT_EQ(after["firefox.txt"],
              "- Bookmarks from " + sources[1] +
                  " — the next import of them replaces this file\r\n"
                  "Mozilla Firefox > Get Help\r\nhttps://support.mozilla.org/products/firefox\r\n"
                  "Mozilla Firefox > About Us\r\nhttps://www.mozilla.org/about/\r\n"
                  " -- dashes first\r\nhttps://www.example.org/a\r\n"
                  "www.example.org\r\nhttps://www.example.org/b\r\n"
                  "Upper case scheme and breaks\r\nhttps://Example.NET/Path\r\n"
                  "Café &eacute; 😀 Zürich\r\nhttps://café.example/menü\r\n");
    // A folder's name goes before the title, as in "开发 > MDN 中文". The built-in folders do not
    // count: the toolbar above 开发 is not named, and the second link, directly in unfiled, has no
    // prefix.
    EXPECT_EQ(after["places.txt"], vantorel::cp936::fromUtf8(
                                       "- Bookmarks from " + sources[3] +
                                       " — the next import of them replaces this file\r\n"
                                       "开发 > MDN 中文\r\nhttps://developer.mozilla.org/zh-CN/\r\n"
                                       "Rust – the book\r\nhttps://doc.rust-lang.org/book/\r\n"));
    // Once the five files compared above, or expected to change, are taken out, what remains must
    // be exactly what was there before the import. A stray extra file would show up here.
    for (const char* name :
         {"vtml.txt", "chrome.txt", "firefox.txt", "bookmarks.txt", "places.txt"})
        after.erase(name);
    auto others = before;
    // The catalog is the one earlier file that the import alters, so it leaves this side of the
    // comparison too.
    others.erase("vtml.txt");
    EXPECT_EQ(after, others);

    // The same import again: the same files, the catalog's lines once.
    const auto once = snapshot(program.dir());
    const Outcome second = runImport(program, sources);
    EXPECT_EQ(second.status, 0) << second.err;
    // Member files are replaced and not appended to, and a name already in the catalog is not
    // added again; either mistake would make the snapshots differ.
    EXPECT_EQ(snapshot(program.dir()), once);
}

// Imports all sources at once, then searches the program folder for each word of each title and
// looks for that very link among the results.
TEST(ImportCommand, EveryTitleBroughtInIsFoundByAnyOfItsWordsWithItsAddress) {
    TempFolder program, profile;
    makeProgramFolder(program);
    makePlaces(profile.path("places.sqlite"));
    std::vector<std::string> sources;
    for (const char* fixture :
         {"chrome.html", "firefox.html", "edge-ie.html", "safari.html", "Bookmarks"})
        sources.push_back((kFixtures / fixture).string());
    sources.push_back(profile.path("places.sqlite"));
    // Without a successful import every search below would fail, so the test stops here.
    ASSERT_EQ(runImport(program, sources).status, 0);

    vantorel::LinkState state;
    state.ProgramDir = program.dir();
    int checked = 0;
    for (const std::string& source : sources) {
        // The expected links are read from the source again and not from the member files, so a
        // link that was lost or garbled in writing is noticed.
        for (const bookmarks::LinkRecord& link :
             bookmarks::linkRecordsOf(bookmarks::readBookmarkSource(source)).links) {
            // As the program holds them: code page 936.
            const std::string title = vantorel::cp936::fromUtf8(link.title);
            const std::string address = vantorel::cp936::fromUtf8(link.address);
            // The title is split while still UTF-8, at white space; each word is converted on its
            // own for the search.
            std::istringstream words(link.title);
            for (std::string word; words >> word;) {
                // This is the separator between folder and title, as in "Tech > LWN.net", and not
                // a word to search for.
                if (word == ">")
                    continue;
                SCOPED_TRACE(link.title + " / " + word);
                vantorel::SearchLibrary(state, vantorel::cp936::fromUtf8(word), "");
                bool found = false;
                // Results are numbered from 1 to ListCount. A common word may find several links,
                // so title and address must match in the same entry.
                for (int i = 1; i <= state.ListCount; ++i)
                    found = found || (state.ResultTable[i].Title == title &&
                                      state.ResultTable[i].Address == address);
                EXPECT_TRUE(found);
                ++checked;
            }
        }
    }
    // Guards against passing for nothing: if the sources gave no links, the loops would check no
    // word at all.
    EXPECT_GT(checked, 60);
}

// Runs against a made-up home folder in three steps: with no source named, with a profile's file
// named, and with a home that has no browser.
TEST(ImportCommand, WithoutASourceImportsTheProfilesFoundAndNamesAProfileFileAfterIt) {
    TempFolder program, home;
    makeProgramFolder(program);
    // Both Chrome profiles hold the same bookmarks, so only the profile's name can keep their
    // member files apart: Default gives chrome.txt, "Profile 1" gives chrome-profile1.txt.
    home.write(".config/google-chrome/Default/Bookmarks", bytesOf(kFixtures / "Bookmarks"));
    home.write(".config/google-chrome/Profile 1/Bookmarks", bytesOf(kFixtures / "Bookmarks"));
    fs::create_directories(home.path(".mozilla/firefox/ab12cd34.default-release"));
    makePlaces(home.path(".mozilla/firefox/ab12cd34.default-release/places.sqlite"));
    // With XDG_CONFIG_HOME unset the configuration folder is .config below HOME, so the profiles
    // of whoever runs the test stay out of the search.
    const std::string environment = "-u XDG_CONFIG_HOME HOME=" + quoted(home.path(""));

    const Outcome found = runImport(program, {}, environment);
    EXPECT_EQ(found.status, 0) << found.err;
    const std::string chrome = home.path(".config/google-chrome/Default/Bookmarks");
    EXPECT_EQ(found.out,
              "Chrome (Default, " + chrome +
                  "): 4 links into chrome.txt (left out: 1 repeated address, 1 chrome:)\n"
                  "Chrome (Profile 1, " +
                  home.path(".config/google-chrome/Profile 1/Bookmarks") +
                  "): 4 links into chrome-profile1.txt (left out: 1 repeated address, 1 chrome:)\n"
                  "Firefox (ab12cd34.default-release, " +
                  home.path(".mozilla/firefox/ab12cd34.default-release/places.sqlite") +
                  "): 2 links into firefox.txt\n");
    EXPECT_EQ(bytesOf(program.path("vtml.txt")),
              "news\r\nchrome\r\nchrome-profile1\r\nfirefox\r\n");

    // A profile's file named on the command line goes into the profile's member file.
    const auto before = snapshot(program.dir());
    // The path alone must lead back to the profile: going by the file's name, as for the Bookmarks
    // fixture, the links would land in bookmarks.txt.
    const Outcome named = runImport(program, {chrome}, environment);
    EXPECT_EQ(named.out, chrome + ": 4 links into chrome.txt (left out: 1 repeated address, "
                                  "1 chrome:)\n");
    auto after = snapshot(program.dir());
    // The first line names the source and may read differently for a file that was named than for
    // a profile that was found, so only the links are compared.
    EXPECT_EQ(linksOf(after["chrome.txt"]), linksOf(before.at("chrome.txt")));
    // With chrome.txt compared, the earlier copy takes its place, and the next line checks that no
    // other file changed, the catalog included.
    after["chrome.txt"] = before.at("chrome.txt");
    EXPECT_EQ(after, before);

    // No browser at all: said, and nothing written.
    TempFolder empty;
    const auto beforeNone = snapshot(program.dir());
    const Outcome none =
        runImport(program, {}, "-u XDG_CONFIG_HOME HOME=" + quoted(empty.path("")));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "vantorel: no browser bookmarks found for this user (looked for Chrome, "
                        "Edge, Chromium, Brave, Vivaldi, Firefox)\n");
    EXPECT_EQ(snapshot(program.dir()), beforeNone);
}

// Each bad source is run together with a good one, and the program folder must be the same after
// every run.
TEST(ImportCommand, ABadSourceGetsOneLineOnStandardErrorAndChangesNothing) {
    TempFolder program, sources;
    makeProgramFolder(program);
    const std::string json = bytesOf(kFixtures / "Bookmarks");
    // Cutting off the last 40 bytes leaves the JSON unfinished. Where the parser notices depends
    // on the fixture, so the expected message below ends before the offset.
    sources.write("truncated", json.substr(0, json.size() - 40));
    // The comma is missing between 1 and 2. Counted from 0, the 2 is byte 36, the offset that the
    // message must give.
    sources.write("malformed", "{\"roots\": {\"other\": {\"children\": [1 2]}}}");
    sources.write("notes.txt", "Debian\r\nhttp://www.debian.org/\r\n");
    // SQLite takes an empty file as an empty database; the table created below then makes it a
    // real one that lacks the Firefox tables.
    sources.write("other.sqlite", "");
    sources.write("folder/x", "");
    {
        sqlite3* db = nullptr;
        sqlite3_open(sources.path("other.sqlite").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    sources.write("unreadable.html", bytesOf(kFixtures / "chrome.html"));
    fs::permissions(sources.path("unreadable.html"), fs::perms::none);
    // If the file opens although it has no permissions, the test runs as root, and the "Permission
    // denied" case cannot occur.
    const bool rootReadsAll = static_cast<bool>(std::ifstream(sources.path("unreadable.html")));

    const struct {
        std::string file;
        std::string what;
    } cases[] = {
        {sources.path("missing.html"), "no such file"},
        {sources.path("folder"), "is a folder, not a bookmarks file"},
        {sources.path("notes.txt"), "not a bookmarks file (neither a browser's bookmarks HTML, "
                                    "a Chromium Bookmarks file nor a Firefox places.sqlite)"},
        {sources.path("truncated"), "malformed JSON at byte "},
        {sources.path("malformed"), "malformed JSON at byte 36: Missing a comma or ']' after an "
                                    "array element."},
        {sources.path("other.sqlite"), "an SQLite database, but not Firefox's places (no "
                                       "moz_bookmarks and moz_places)"},
        {sources.path("unreadable.html"), "cannot be opened: Permission denied"},
    };
    const auto before = snapshot(program.dir());
    for (const auto& c : cases) {
        if (rootReadsAll && c.file == sources.path("unreadable.html"))
            continue; // root reads a file without permissions
        SCOPED_TRACE(c.file);
        // The good source comes first on purpose: if files were written source by source, its
        // links would already be in the folder when the bad one fails.
        const Outcome run = runImport(program, {(kFixtures / "safari.html").string(), c.file});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // rfind from position 0 finds a match only at the very start, so this tests the beginning
        // of the message and leaves its end open.
        EXPECT_EQ(run.err.rfind("vantorel: " + c.file + ": " + c.what, 0), 0u) << run.err;
        // Exactly one line break: the message is a single line, with nothing reported for the good
        // source.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(snapshot(program.dir()), before);
    }
}

} // namespace
