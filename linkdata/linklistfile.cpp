// The link list reader.
//
// Method: a file is read whole into the table's arena (ReadDataFile), split
// into lines by LineSplitter, and each record's title and address become
// views of their lines there; nothing is copied line by line. A skip line
// passes through the record's slot, as the record's texts are overwritten in
// place until the accepted line replaces them; a view costs no more than the
// test that passes it over.
//
// Invariants: RecordCursor advances only after a record's address, and the
// table is told (Fill::complete) that the record is whole; the bytes stay
// where they are until the table's next load ends, and the table copies
// out what a shorter load leaves behind.
//
// Why it reads so, and the figures: docs/decisions.md.

#include "linklistfile.h"

#include "codepage/cp936.h"
#include "datafile.h"
#include "ioerror.h"
#include "linesplitter.h"
#include "linktablefill.h"
#include "titlewatch.h"

namespace vantorel {

namespace {

bool isSkipLine(std::string_view line) {
    return line.empty() || line.front() == '-';
}

/// The file's name as the user knows it, relative to the program's folder,
/// in code page 936 like every message.
std::string shownName(const LinkState& state, const std::string& fileName) {
    if (fileName.compare(0, state.ProgramDir.size(), state.ProgramDir) == 0)
        return cp936::fromUtf8(fileName.substr(state.ProgramDir.size()));
    return cp936::fromUtf8(fileName);
}

/// Reads the records of one file's lines into a table.
class RecordReader {
public:
    RecordReader(LinkState& state, const std::string& fileName, LinkTable::Fill& fill,
                 LineSplitter& lines)
        : state_(state), fileName_(fileName), fill_(fill), lines_(lines) {}

    /// Reads lines until one is not a skip line and puts it into text
    /// `field` of the record at RecordCursor; false when the file ends first.
    /// Either way the text ends up holding the last line read, so a record
    /// cut off by the end of the file stays in the table as read. A record
    /// that would not fit is read into nothing.
    bool readField(LinkTable::Field field, LineSplitter::Line& line) {
        if (lines_.atEnd()) // also a Ctrl-Z where the line would begin
            return false;
        line = lines_.next();
        while (isSkipLine(line.text)) {
            put(field, line.text);
            if (lines_.atEnd())
                return false;
            line = lines_.next();
        }
        put(field, line.text);
        return true;
    }

    bool fits() const { return state_.RecordCursor <= LinkTable::kLastIndex; }

private:
    void put(LinkTable::Field field, std::string_view text) {
        if (text.size() > TextStore::kLongestText)
            throw LineTooLongError(shownName(state_, fileName_));
        if (fits())
            fill_.bind(state_.RecordCursor, field, text);
    }

    LinkState& state_;
    const std::string& fileName_;
    LinkTable::Fill& fill_;
    LineSplitter& lines_;
};

/// Reads the records of a file's `bytes`, read by `fill`, into its table.
void readRecords(LinkState& state, const std::string& fileName, LinkTable::Fill& fill,
                 std::span<char> bytes, TitleWatch* watch) {
    if (watch)
        watch->fileRead({bytes.data(), bytes.size()});
    LineSplitter lines(bytes.data(), bytes.size());
    RecordReader reader(state, fileName, fill, lines);
    while (!lines.atEnd()) {
        // A record that would not fit is read into nothing, and is an error
        // once it is complete.
        const bool fits = reader.fits();
        LineSplitter::Line line;
        if (!reader.readField(&LinkRecord::Title, line))
            break; // the file ended inside the record
        const bool wanted = watch &&
                            !(line.asRead && watch->skips(line.text.data() + line.text.size())) &&
                            watch->wants(line.text, line.asRead);
        if (!reader.readField(&LinkRecord::Address, line))
            break;
        if (!fits)
            throw TooManyError("links", shownName(state, fileName));
        if (wanted)
            watch->note(state.RecordCursor);
        fill.complete(state.RecordCursor);
        ++state.RecordCursor;
    }
}

} // namespace

void ReadLinkListFile(LinkState& state, const std::string& fileName, LinkTable& table) {
    ReadLinkListFileWatched(state, fileName, table, nullptr);
}

void ReadLinkListFileWatched(LinkState& state, const std::string& fileName, LinkTable& table,
                             TitleWatch* watch) {
    LinkTable::Fill fill(table);
    readRecords(state, fileName, fill, ReadDataFile(fileName, fill.arena()), watch);
}

void ReadMemberFileWatched(LinkState& state, const std::string& fileName, LinkTable& table,
                           TitleWatch* watch) {
    LinkTable::Fill fill(table);
    if (const std::optional<std::span<char>> bytes = ReadDataFileIfPresent(fileName, fill.arena()))
        readRecords(state, fileName, fill, *bytes, watch);
}

void LoadHomeList(LinkState& state, LinkTable& table) {
    state.RecordCursor = 1;
    ReadLinkListFile(state, state.ProgramDir + kHomeListFileName, table);
    state.ListCount = state.RecordCursor - 1;
    state.RecordCursor = 1;
    state.ListShown = 1;
}

} // namespace vantorel
