// Fuzzes the keyword search against a reference oracle (the definition of a
// selection, computed apart).
//
// The input: byte 0 says how the file is laid out, byte 1 (its low 7 bits)
// and byte 2, each modulo 9, the lengths of the first and the second
// keyword, whose bytes follow; the rest is the library file. Bit 7 of byte 1
// makes the byte loops take 16-byte steps instead of 32-byte ones.
//   bit 0      the second keyword is used (else it is empty)
//   bits 1-6   an offset n from 0 to 63
//   bit 7      a skip line goes before the file, so long that the first
//              batch of the newline bitmap (4 KiB) ends n bytes into the file;
//              without it the skip line is n bytes
//              long, which moves the titles across the 16- and 64-byte
//              steps of the line and keyword scans
// The selection of SearchLibrary, and of SelectByKeywords after a load, must
// be the records of the model (of the file as read, after the UTF-8 rule)
// whose title, lower-cased by cp936::lowerCase, holds each lower-cased
// keyword as a plain byte substring. The state is kept from one input to the
// next, as the window keeps it.

#include "fuzzsupport.h"

#include "codepage/cp936.h"
#include "linkdata/ioerror.h"
#include "linkdata/library.h"
#include "linkdata/search.h"
#include "linkdata/vectorscan.h"
#include "tests/support/tempfolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::fuzz {
namespace {

// The line splitter fills the newline bitmap for 64 blocks of 64 bytes at a time.
constexpr std::size_t kMarkBatch = 64 * 64;

struct Setup {
    test::TempFolder folder;
    LinkState state;
    Setup() { state.ProgramDir = folder.dir(); }
};

bool plainlyHolds(const std::string& title, const std::string& keyword) {
    return !keyword.empty() &&
           cp936::lowerCase(title).find(cp936::lowerCase(keyword)) != std::string::npos;
}

std::vector<ModelRecord> plainSelection(const std::vector<ModelRecord>& library,
                                        const std::string& first, const std::string& second) {
    std::vector<ModelRecord> selected;
    for (const ModelRecord& record : library)
        if (plainlyHolds(record.title, first) &&
            (second.empty() || plainlyHolds(record.title, second)))
            selected.push_back(record);
    return selected;
}

void checkResults(const LinkState& state, const std::vector<ModelRecord>& expected,
                  const char* what) {
    check(state.ListCount == static_cast<std::int32_t>(expected.size()) && state.RecordCursor == 1,
          what);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LinkRecord& result = state.ResultTable[static_cast<int>(i) + 1];
        check(result.Title == expected[i].title && result.Address == expected[i].address, what);
    }
}

} // namespace
} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using namespace vantorel::fuzz;
    static Setup setup;
    if (size < 3)
        return 0;
    const unsigned mode = data[0];
    const std::size_t firstSize = (data[1] & 127u) % 9u;
    vectorscan::setAvx2((data[1] & 128u) == 0);
    const std::size_t secondSize = data[2] % 9u;
    if (size < 3 + firstSize + secondSize)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string first(bytes + 3, firstSize);
    const std::string second =
        (mode & 1) ? std::string(bytes + 3 + firstSize, secondSize) : std::string();
    const std::string file(bytes + 3 + firstSize + secondSize, size - 3 - firstSize - secondSize);

    const std::size_t offset = (mode >> 1) & 63u;
    const std::size_t lead = (mode & 128) ? kMarkBatch - offset - 1 : offset;
    const std::string written = "-" + std::string(lead, 'x') + "\n" + file;
    setup.folder.write("vtwzk.txt", written);
    // The records as the reader sees them: a file the UTF-8 rule takes is
    // converted first (the skip line is ASCII and passes through).
    const std::vector<ModelRecord> records = modelRecords(readAs(written));
    const std::vector<ModelRecord> expected = plainSelection(records, first, second);

    LinkState& state = setup.state;
    try {
        SearchLibrary(state, first, second);
    } catch (const LoadError&) {
        check(records.size() > LinkTable::kLastIndex, "the search raised an error");
        checkTables(state);
        return 0;
    }
    checkTables(state);
    checkResults(state, expected, "SearchLibrary selected other records than the plain test");
    LoadCatalog(state);
    checkTables(state);
    LoadLibrary(state);
    checkTables(state);
    SelectByKeywords(state, first, second);
    checkTables(state);
    checkResults(state, expected, "SelectByKeywords selected other records than the plain test");
    return 0;
}
