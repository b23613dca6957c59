#include "linklistfile.h"

#include "cp936.h"
#include "ioerror.h"
#include "textfile.h"
#include "titlewatch.h"

namespace vantorel {

namespace {

bool isSkipLine(std::string_view line) {
    return line.empty() || line.front() == '-';
}

/// Reads lines until one is not a skip line and puts it into `text`; false
/// when the file ends first. Either way `text` ends up holding the last line
/// read, so a record cut off by the end of the file stays in the table as
/// read. `line` is left viewing the text in the file's buffer, until the next read.
bool readField(TextFile& file, std::string& text, std::string_view& line) {
    if (file.atEnd()) // also a Ctrl-Z where the address line would begin
        return false;
    line = file.readLineView();
    while (isSkipLine(line)) {
        AssignText(text, line); // before atEnd, which may read the next block over it
        if (file.atEnd())
            return false;
        line = file.readLineView();
    }
    AssignText(text, line);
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
    LinkRecord pastTheEnd; // a record that would not fit is read here first
    while (!file.atEnd()) {
        const bool fits = state.RecordCursor <= LinkTable::kLastIndex;
        LinkRecord& record = fits ? table.at(state.RecordCursor) : pastTheEnd;
        std::string_view line;
        if (!readField(file, record.Title, line))
            break; // the file ended inside the record
        const bool wanted = watch && watch->wants(line);
        if (!readField(file, record.Address, line))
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
