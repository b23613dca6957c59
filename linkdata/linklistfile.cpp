#include "linklistfile.h"

#include "codepage/cp936.h"
#include "ioerror.h"
#include "textfile.h"
#include "titlewatch.h"

namespace vantorel {

namespace {

bool isSkipLine(std::string_view line) {
    return line.empty() || line.front() == '-';
}

/// The text a field of a record is read into: text `field` of entry `index`
/// of `table`, or nothing when the record would not fit into the table.
struct FieldSlot {
    LinkTable* table;
    int index;
    LinkTable::Field field;

    void put(std::string_view line) const {
        if (table != nullptr)
            table->set(index, field, line);
    }
};

/// Reads lines until one is not a skip line and puts it into `slot`; false
/// when the file ends first. Either way the slot ends up holding the last line
/// read, so a record cut off by the end of the file stays in the table as
/// read. `line` is left viewing the text in the file's buffer, until the next read.
bool readField(TextFile& file, const FieldSlot& slot, std::string_view& line) {
    if (file.atEnd()) // also a Ctrl-Z where the address line would begin
        return false;
    line = file.readLineView();
    while (isSkipLine(line)) {
        slot.put(line); // before atEnd, which may read the next block over it
        if (file.atEnd())
            return false;
        line = file.readLineView();
    }
    slot.put(line);
    return true;
}

/// The file's name as the user knows it, relative to the program's folder,
/// in code page 936 like every message.
std::string shownName(const LinkState& state, const std::string& fileName) {
    if (fileName.compare(0, state.ProgramDir.size(), state.ProgramDir) == 0)
        return cp936::fromUtf8(fileName.substr(state.ProgramDir.size()));
    return cp936::fromUtf8(fileName);
}

} // namespace

void ReadLinkListFile(LinkState& state, const std::string& fileName, LinkTable& table) {
    ReadLinkListFileWatched(state, fileName, table, nullptr);
}

void ReadLinkListFileWatched(LinkState& state, const std::string& fileName, LinkTable& table,
                             TitleWatch* watch) {
    TextFile file(fileName);
    std::uint64_t blocksShown = 0; // to the watch
    while (!file.atEnd()) {
        // A record that would not fit is read into nothing, and is an error
        // once it is complete.
        const bool fits = state.RecordCursor <= LinkTable::kLastIndex;
        LinkTable* target = fits ? &table : nullptr;
        std::string_view line;
        if (!readField(file, {target, state.RecordCursor, &LinkRecord::Title}, line))
            break; // the file ended inside the record
        if (watch && file.blocksRead() != blocksShown) {
            blocksShown = file.blocksRead();
            watch->blockRead(file.block());
        }
        const bool wanted = watch && watch->wants(line);
        if (!readField(file, {target, state.RecordCursor, &LinkRecord::Address}, line))
            break;
        if (!fits)
            throw LoadError("Too many links in " + shownName(state, fileName) + " (at most " +
                            std::to_string(LinkTable::kLastIndex) + ")");
        if (wanted)
            watch->note(state.RecordCursor);
        ++state.RecordCursor;
    }
    file.close();
}

void LoadHomeList(LinkState& state, LinkTable& table) {
    state.RecordCursor = 1;
    ReadLinkListFile(state, state.ProgramDir + kHomeListFileName, table);
    state.ListCount = state.RecordCursor - 1;
    state.RecordCursor = 1;
    state.ListShown = 1;
}

} // namespace vantorel
