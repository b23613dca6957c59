#include "linklistfile.h"

#include "cp936.h"
#include "ioerror.h"
#include "textfile.h"

namespace vantorel {

namespace {

bool isSkipLine(const std::string& line) { return line.empty() || line.front() == '-'; }

/// Reads lines into `text` until one is not a skip line; false when the file
/// ends first.
bool readField(TextFile& file, std::string& text) {
    if (file.atEnd()) // also a Ctrl-Z where the address line would begin
        return false;
    file.readLine(text);
    while (isSkipLine(text)) {
        if (file.atEnd())
            return false;
        file.readLine(text);
    }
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
    TextFile file(fileName);
    LinkRecord pastTheEnd; // a record that would not fit is read here first
    while (!file.atEnd()) {
        const bool fits = state.RecordCursor <= LinkTable::kLastIndex;
        LinkRecord& record = fits ? table.at(state.RecordCursor) : pastTheEnd;
        if (!readField(file, record.Title) || !readField(file, record.Address))
            break; // the file ended inside the record
        if (!fits)
            throw LoadError("Too many links in " + shownName(state, fileName) + " (at most " +
                            std::to_string(LinkTable::kLastIndex) + ")");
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
