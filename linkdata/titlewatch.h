#pragma once

#include "linkstate.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantorel {

/// Sees each record's title as a list file is read into a table. A search
/// tests titles here, in the file just read, instead of in a second pass
/// over the whole library's records.
class TitleWatch {
public:
    /// A file was read: the titles that follow until the next call lie in
    /// `bytes`, in the order of the file. Those `asRead` are as the bytes
    /// were given here; a line with a lone carriage return was compacted,
    /// and its bytes were rewritten after this call.
    virtual void fileRead(std::string_view bytes) = 0;

    /// Whether the record with this title is to be noted once it is read whole.
    virtual bool wants(std::string_view title, bool asRead) = 0;

    /// Record `index` of the table, whose title was wanted, was read whole.
    virtual void note(std::int32_t index) = 0;

    /// True when the title that ends at `end`, as read, is surely not
    /// wanted, so that wants need not be asked: it ends before passBefore_.
    bool skips(const char* end) const { return std::less<>{}(end, passBefore_); }

protected:
    ~TitleWatch() = default;

    /// Titles as read of the file last given to fileRead that come after
    /// the last one asked about and end before this byte are not wanted;
    /// null when that is not known. Set by the watch as it looks ahead.
    const char* passBefore_ = nullptr;
};

/// ReadLinkListFile, showing each complete record to `watch` when it is not null.
void ReadLinkListFileWatched(LinkState& state, const std::string& fileName, LinkTable& table,
                             TitleWatch* watch);

/// ReadLinkListFileWatched for a member file of the library, which may be
/// absent: where FileExists(fileName) is false, nothing is read.
void ReadMemberFileWatched(LinkState& state, const std::string& fileName, LinkTable& table,
                           TitleWatch* watch);

/// LoadLibrary, showing each complete record to `watch` when it is not null.
void LoadLibraryWatched(LinkState& state, TitleWatch* watch);

} // namespace vantorel
