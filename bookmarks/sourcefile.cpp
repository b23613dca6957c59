#include "sourcefile.h"

#include "chromiumbookmarks.h"
#include "codepage/cp936.h"
#include "firefoxplaces.h"
#include "htmlbookmarks.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace bookmarks {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

/// The file's bytes, or its first 16 only when they are an SQLite header:
/// the database is read by SQLite, from a copy.
std::string readSource(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status))
        throw SourceError("no such file");
    if (fs::is_directory(status))
        throw SourceError("is a folder, not a bookmarks file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SourceError("cannot be opened: " + std::generic_category().message(errno));
    std::string bytes(kSqliteHeader.size(), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes == kSqliteHeader)
        return bytes;
    const auto size = fs::file_size(file, error);
    if (!error)
        bytes.reserve(static_cast<std::size_t>(size));
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        throw SourceError("cannot be read");
    return bytes;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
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
    std::string bytes = readSource(file);
    if (bytes == kSqliteHeader)
        return readFirefoxPlaces(file);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && bytes[first] == '{')
        return readChromiumBookmarks(bytes);
    if (looksLikeHtmlBookmarks(bytes)) {
        if (isValidUtf8(bytes))
            return readHtmlBookmarks(bytes);
        return readHtmlBookmarks(vantorel::cp936::toUtf8(bytes));
    }
    if (bytes.empty())
        throw SourceError("is empty, not a bookmarks file");
    throw SourceError("not a bookmarks file (neither a browser's bookmarks HTML, a Chromium "
                      "Bookmarks file nor a Firefox places.sqlite)");
}

} // namespace bookmarks
