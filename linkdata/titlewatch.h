#pragma once

#include <cstdint>
#include <functional>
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
    /// wanted, so that wants need not be asked.
    bool skips(const char* end) const { return std::less<>{}(end, passBefore_); }

protected:
    ~TitleWatch() = default;

    /// Tells the reader that titles as read of the file last given to
    /// fileRead, which come after the last one asked about and end before
    /// `byte`, are not wanted; null when that is not known.
    void passOverTitlesEndingBefore(const char* byte) { passBefore_ = byte; }

private:
    const char* passBefore_ = nullptr;
};

} // namespace vantorel
