/*
 * Recognises a bookmarks source by its first bytes and hands it to the matching reader.
 * SourceBytes loads the file into a growable, NUL-terminated buffer, but stops after the header of
 * an SQLite database. readBookmarkSource therefore tests for SQLite first, then drops a UTF-8
 * byte-order mark, and tells JSON from HTML. HTML that is not UTF-8 is converted from code page
 * 936 before it is read.
 */
#include "sourcefile.h"

#include "chromiumbookmarks.h"
#include "codepage/cp936.h"
#include "firefoxplaces.h"
#include "htmlbookmarks.h"

#include "linkdata/pagereservation.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

namespace bookmarks {
namespace fs = std::filesystem;
namespace {

// The length is given because the header's 16th byte is a NUL, at which a plain literal would end.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

/// A source's bytes, followed by a NUL, in memory reserved for them: a
/// file of tens of megabytes takes few page faults (huge pages) and is never
/// written over with zeros first.
class SourceBytes {
public:
    /// Reads `file` whole; only its first 16 bytes when they are an SQLite
    /// header (SQLite reads the database itself, from a copy).
    explicit SourceBytes(const fs::path& file) {
        std::error_code error;
        const fs::file_status status = fs::status(file, error);
        if (!fs::exists(status))
            throw SourceError("no such file");
        if (fs::is_directory(status))
            throw SourceError("is a folder, not a bookmarks file");
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw SourceError("cannot be opened: " + std::generic_category().message(errno));
        const auto size = fs::file_size(file, error);
        // The size is only a first guess, 0 when unknown; grow adds 64 KiB to it, and the loop
        // below enlarges the buffer when needed.
        grow(error ? 0 : static_cast<std::size_t>(size));
        in.read(data(), static_cast<std::streamsize>(kSqliteHeader.size()));
        size_ = static_cast<std::size_t>(in.gcount());
        if (view() == kSqliteHeader)
            return;
        // To the end, whatever size the file said it had.
        while (in) {
            // One byte stays free for the closing NUL, so the buffer counts as full at size - 1.
            if (size_ + 1 == pages_->size())
                grow(2 * pages_->size());
            in.read(data() + size_, static_cast<std::streamsize>(pages_->size() - 1 - size_));
            size_ += static_cast<std::size_t>(in.gcount());
        }
        if (in.bad())
            throw SourceError("cannot be read");
        data()[size_] = '\0';
    }

    char* data() const { return pages_->data(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data(), size_}; }
    void dropPrefix(std::size_t count) {
        // Moves size_ + 1 - count bytes so that the closing NUL comes along; `count` must not
        // exceed size_. Views taken earlier no longer fit.
        std::memmove(data(), data() + count, size_ + 1 - count);
        size_ -= count;
    }

private:
    void grow(std::size_t size) {
        // Only the size_ bytes read so far are copied; pointers and views into the old pages
        // become invalid.
        auto larger = std::make_unique<vantorel::PageReservation>(size + 65536, 0);
        if (pages_)
            std::memcpy(larger->data(), data(), size_);
        pages_ = std::move(larger);
    }

    std::unique_ptr<vantorel::PageReservation> pages_;
    std::size_t size_ = 0;
};

// Decides between UTF-8 and code page 936 by lead and continuation bytes. The code page 936 pair
// D6 D0 fails: D6 announces two bytes, but D0 is no continuation byte.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Length 0 marks bytes that cannot start a character: stray continuation bytes (80 to BF)
        // and C0, C1.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

std::vector<Bookmark> readBookmarkSource(const fs::path& file) {
    SourceBytes bytes(file);
    // This must come first: for a database only the header was read, and no NUL was put after it.
    if (bytes.view() == kSqliteHeader)
        return readFirefoxPlaces(file);
    if (bytes.view().starts_with("\xEF\xBB\xBF"))
        bytes.dropPrefix(3);
    const std::string_view text = bytes.view();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '{')
        return readChromiumBookmarks(bytes.data(), bytes.size());
    if (looksLikeHtmlBookmarks(text)) {
        if (isValidUtf8(text))
            return readHtmlBookmarks(text);
        return readHtmlBookmarks(vantorel::cp936::toUtf8(text));
    }
    // A file holding nothing but a byte-order mark ends here too, as the mark is already gone.
    if (text.empty())
        throw SourceError("is empty, not a bookmarks file");
    throw SourceError("not a bookmarks file (neither a browser's bookmarks HTML, a Chromium "
                      "Bookmarks file nor a Firefox places.sqlite)");
}

} // namespace bookmarks
