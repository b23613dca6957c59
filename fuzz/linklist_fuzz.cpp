// Fuzzes the link list reader with arbitrary file contents.
//
// The first input byte says how the file is read, the rest is the file:
//   bit 0     ReadLinkListFile from a cursor at the table's end (bit 1 set:
//             one entry earlier), else LoadHomeList
//   bit 2     a skip line goes before the bytes, so long that the first
//             batch of the newline bitmap (4 KiB) ends (byte >> 3) bytes into them
// Whatever the bytes, the records read must be exactly those of the model in
// fuzzsupport.h (of the file converted, when the UTF-16 or the UTF-8 rule
// takes it), and the counters must say so.

#include "fuzzsupport.h"

#include "linkdata/ioerror.h"
#include "linkdata/linklistfile.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vantorel::fuzz {
namespace {

// The line splitter fills the newline bitmap for 64 blocks of 64 bytes at a time.
constexpr std::size_t kMarkBatch = 64 * 64;
constexpr std::int32_t kOtherCounter = 7; // counters the reader must leave alone

struct Setup {
    test::TempFolder folder;
    LinkState state;
    Setup() { state.ProgramDir = folder.dir(); }
};

void readHomeList(LinkState& state, const std::vector<ModelRecord>& records) {
    state.ListCount = kOtherCounter;
    try {
        LoadHomeList(state, state.HomeTable);
    } catch (const LoadError&) {
        check(records.size() > LinkTable::kLastIndex, "the home list raised an error");
        check(state.ListCount == kOtherCounter, "a failed load changed ListCount");
        return;
    }
    check(static_cast<std::size_t>(state.ListCount) == records.size(),
          "ListCount is not the model's number of complete records");
    check(state.RecordCursor == 1 && state.ListShown == 1, "RecordCursor or ListShown not 1");
    checkStored(state.HomeTable, 1, records, records.size());
}

void readNearTheEnd(LinkState& state, std::int32_t start, const std::vector<ModelRecord>& records) {
    const auto room = static_cast<std::size_t>(LinkTable::kLastIndex - start + 1);
    state.RecordCursor = start;
    state.ListCount = kOtherCounter;
    state.ListShown = 0;
    bool raised = false;
    try {
        ReadLinkListFile(state, state.ProgramDir + kHomeListFileName, state.LibraryTable);
    } catch (const LoadError& error) {
        raised = true;
        check(error.what() == std::string("Too many links in vtsy.txt (at most 100000)"),
              "wrong message for a full table");
    }
    const std::size_t fitted = std::min(records.size(), room);
    check(raised == (records.size() > room), "a full table raised no error, or one that fits did");
    check(state.RecordCursor == start + static_cast<std::int32_t>(fitted),
          "RecordCursor is not past the records stored");
    check(state.ListCount == kOtherCounter && state.ListShown == 0,
          "ReadLinkListFile changed ListCount or ListShown");
    checkStored(state.LibraryTable, start, records, fitted);
}

} // namespace
} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using namespace vantorel::fuzz;
    static Setup setup;
    const unsigned mode = size > 0 ? data[0] : 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + (size > 0), size - (size > 0));
    // The padding is one skip line: the model reads the same records without it.
    static const std::string padding = "-" + std::string(kMarkBatch, 'x');
    const std::size_t paddingLength = (mode & 4) ? kMarkBatch - (mode >> 3) - 1 : 0;
    const std::string file = padding.substr(0, paddingLength) + (paddingLength ? "\n" : "") + bytes;
    setup.folder.write(kHomeListFileName, file);
    const std::vector<ModelRecord> records = modelRecords(readAs(file));

    LinkState& state = setup.state;
    state.LabelCursor = kOtherCounter;
    state.CatalogCount = kOtherCounter;
    if (mode & 1)
        readNearTheEnd(state, LinkTable::kLastIndex - ((mode & 2) ? 1 : 0), records);
    else
        readHomeList(state, records);
    check(state.LabelCursor == kOtherCounter && state.CatalogCount == kOtherCounter,
          "the reader changed LabelCursor or CatalogCount");
    checkTables(state);
    return 0;
}
