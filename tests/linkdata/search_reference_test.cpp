// The selection held against a reference oracle, computed here on its own:
// a title is selected when its lower-cased bytes (cp936::lowerCase) hold the
// lower-cased keyword, and the second one when it is given. Nothing of the
// search's own filters or look-ahead is used, so a fault there shows.

#include "codepage/cp936.h"
#include "linkdata/library.h"
#include "linkdata/search.h"

#include "support/scankinds.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vantorel {
namespace {

struct Record {
    std::string title;
    std::string address;
};

bool plainlyHolds(const std::string& title, std::string_view keyword) {
    return !keyword.empty() &&
           cp936::lowerCase(title).find(cp936::lowerCase(keyword)) != std::string::npos;
}

std::vector<std::string> plainSelection(const std::vector<Record>& library, std::string_view first,
                                        std::string_view second) {
    std::vector<std::string> titles;
    for (const Record& record : library)
        if (plainlyHolds(record.title, first) &&
            (second.empty() || plainlyHolds(record.title, second)))
            titles.push_back(record.title);
    return titles;
}

/// Empty when ResultTable holds exactly `expected`; else the first difference.
std::string differenceFrom(const LinkState& state, const std::vector<std::string>& expected) {
    const auto count = static_cast<std::size_t>(state.ListCount);
    for (std::size_t i = 0; i < std::min(count, expected.size()); ++i) {
        const std::string_view title = state.ResultTable[static_cast<int>(i) + 1].Title;
        if (title != expected[i])
            return "result " + std::to_string(i + 1) + " is \"" + std::string(title) +
                   "\", not \"" + expected[i] + "\"";
    }
    if (count != expected.size())
        return std::to_string(count) + " selected, not " + std::to_string(expected.size());
    return {};
}

// Pieces of titles where lower-casing and the byte tests can disagree:
// letters in both cases, full-width "Ａ" and "ａ", a lead byte before an
// ASCII letter (a trail byte, never lower-cased), Greek "Α" and "α", the two
// bytes of "新" apart, a lone 0x80, a blank and the signs next to the letters.
const std::vector<std::string> kPieces = {
    "a",        "b",        "A",        "B",    "ab",   "Ab",   "\xA3\xC1", "\xA3\xE1", "\x81\x41",
    "\x81\x61", "\xA6\xA1", "\xA6\xC1", "\xD0", "\xC2", "\x80", " ",        "@",        "`"};

// Keywords of ASCII only, of double-byte characters whose lower-case form
// differs, of bytes that stand across characters, and of both kinds.
const std::string kFullWidthSmallAThenA = std::string("\xA3\xE1") + "a";
const std::vector<std::string> kKeywords = {
    "a",    "B",        "ab",        "bA",       "\xA3\xE1", "\xA3\xC1", kFullWidthSmallAThenA,
    "\xC1", "\xA6\xC1", "\xE1",      "\xD0\xC2", "\x81\x41", "\x41\x81", "`",
    "@",    "a\xA3",    "Ab\xA3\xC1"};

/// Titles of random pieces, padded with 'z' to lengths on either side of
/// the 16- and 64-byte steps in which line ends and keywords are looked
/// for, the pieces standing at the start, at the end or in the middle.
std::vector<Record> makeLibrary(std::mt19937& random, std::size_t count) {
    const std::size_t lengths[] = {1,  2,  3,  14, 15, 16, 17,  18,  31, 32,
                                   33, 62, 63, 64, 65, 66, 127, 128, 129};
    std::vector<Record> library;
    while (library.size() < count) {
        std::string pieces;
        for (auto n = random() % 4 + 1; n > 0; --n)
            pieces += kPieces[random() % kPieces.size()];
        const std::size_t length = lengths[random() % std::size(lengths)];
        const std::string pad(length > pieces.size() ? length - pieces.size() : 0, 'z');
        std::string title;
        switch (random() % 3) {
        case 0:
            title = pieces + pad;
            break;
        case 1:
            title = pad + pieces;
            break;
        default:
            title = pad.substr(0, pad.size() / 2) + pieces + pad.substr(pad.size() / 2);
        }
        library.push_back({title, "http://" + pieces});
    }
    return library;
}

/// The file bytes of `records`, after a skip line of `lead` bytes, with skip
/// lines and CR LF line ends here and there.
std::string fileOf(std::mt19937& random, const std::vector<Record>& records, std::size_t lead) {
    std::string bytes = "-" + std::string(lead, 'y') + "\n";
    for (const Record& record : records) {
        if (random() % 7 == 0)
            bytes += random() % 2 ? "\n" : "-ab\r\n";
        bytes += record.title + (random() % 3 ? "\n" : "\r\n");
        bytes += record.address + (random() % 3 ? "\n" : "\r\n");
    }
    return bytes;
}

// A library file and three member files, each beginning with a skip line of
// another length, so that the edges of the vector steps (16 and 32 bytes),
// of the blocks and batches of the newline bitmap (64 bytes, 4 KiB) and each
// file's end fall at other offsets of the records; every keyword and pair of
// keywords, searched both ways, with each vector width.
TEST(SearchReference, SelectsWhatTheReferenceOracleSelects) {
    std::mt19937 random(12);
    test::TempFolder folder;
    std::vector<Record> library;
    const char* files[] = {"vtwzk.txt", "m1.txt", "m2.txt", "m3.txt"};
    const std::size_t leads[] = {0, 5, 33, 64 * 64 - 3};
    for (std::size_t f = 0; f < std::size(files); ++f) {
        const std::vector<Record> records = makeLibrary(random, 7000);
        folder.write(files[f], fileOf(random, records, leads[f]));
        library.insert(library.end(), records.begin(), records.end());
    }
    folder.write("vtml.txt", "m1\nm2\nm3\n");

    std::size_t selected = 0; // over all cases, so that no comparison is of empty lists only
    test::forEachScanKind([&] {
        for (std::size_t k = 0; k < kKeywords.size(); ++k) {
            for (const std::string& second :
                 {std::string(), kKeywords[(k * 5 + 1) % kKeywords.size()]}) {
                const std::string& first = kKeywords[k];
                const std::vector<std::string> expected = plainSelection(library, first, second);
                selected += expected.size();

                LinkState searched;
                searched.ProgramDir = folder.dir();
                SearchLibrary(searched, first, second);
                EXPECT_EQ(differenceFrom(searched, expected), "")
                    << "SearchLibrary " << k << " / " << second.size();

                LinkState stepped;
                stepped.ProgramDir = folder.dir();
                LoadCatalog(stepped);
                LoadLibrary(stepped);
                ASSERT_EQ(stepped.ListCount, static_cast<int>(library.size()));
                SelectByKeywords(stepped, first, second);
                EXPECT_EQ(differenceFrom(stepped, expected), "")
                    << "SelectByKeywords " << k << " / " << second.size();
            }
        }
    });
    EXPECT_GT(selected, 40000u);
}

// Files of random pieces with lone CRs (a line compacted in place, tested
// apart from the look-ahead), Ctrl-Zs (the rest of a file skipped), skip
// lines and letters of both cases, over many batches of the newline bitmap.
// The reference oracle is applied to the records that loading the library
// reads.
TEST(SearchReference, SelectsAsTheReferenceOracleInRandomBytes) {
    const std::vector<std::string> pieces = {
        "a",        "b", "A", "B",    "ab", "Ab", "\xA3\xC1", "\xA3\xE1",
        "\xD0\xC2", " ", "-", "\r\n", "\n", "\r", "\xC1",     "\xA3"};
    const std::vector<std::string> keywords = {"a",        "B",        "ab",       "bA",
                                               "\xA3\xE1", "\xA3\xC1", "\xD0\xC2", "\xC1"};
    std::mt19937 random(7);
    const auto randomText = [&](std::size_t size) {
        std::string text;
        while (text.size() < size) {
            // Short lines, mostly; now and then a Ctrl-Z.
            text += random() % 3000 == 0 ? std::string("\x1A") : pieces[random() % pieces.size()];
            if (random() % 6 == 0)
                text += "\r\n";
        }
        return text;
    };
    std::size_t selected = 0; // over all cases, so that no comparison is of empty lists only
    for (int round = 0; round < 2; ++round) {
        test::TempFolder folder;
        folder.write("vtwzk.txt", randomText(100 * 1024));
        folder.write("vtml.txt", "m\n");
        folder.write("m.txt", randomText(200 * 1024));
        LinkState loaded;
        loaded.ProgramDir = folder.dir();
        LoadCatalog(loaded);
        LoadLibrary(loaded);
        ASSERT_GT(loaded.ListCount, 1000);
        std::vector<Record> library;
        for (int i = 1; i <= loaded.ListCount; ++i)
            library.push_back(
                {loaded.LibraryTable[i].Title.str(), loaded.LibraryTable[i].Address.str()});
        test::forEachScanKind([&] {
            for (std::size_t k = 0; k < keywords.size(); ++k) {
                const std::string& first = keywords[k];
                const std::string second = round % 2 ? keywords[(k + 3) % keywords.size()] : "";
                const std::vector<std::string> expected = plainSelection(library, first, second);
                selected += expected.size();
                LinkState searched;
                searched.ProgramDir = folder.dir();
                SearchLibrary(searched, first, second);
                EXPECT_EQ(differenceFrom(searched, expected), "") << round << " " << k;
                SelectByKeywords(loaded, first, second);
                EXPECT_EQ(differenceFrom(loaded, expected), "") << round << " " << k;
                loaded.ListCount = static_cast<int>(library.size());
            }
        });
    }
    EXPECT_GT(selected, 5000u);
}

} // namespace
} // namespace vantorel
