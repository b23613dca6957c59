/*
 * Turns a source's bookmarks into the title and address pairs of a link file. Each address is
 * cleaned, its scheme and host are checked, and repeats are dropped before any title is built. The
 * order matters: later steps rely on the cleaned address and on the checked "://". Bookmarks left
 * out are only counted.
 */
#include "linkrecords.h"

#include "visibletext.h"

#include <unordered_set>

namespace bookmarks {
namespace {

bool isControlOrBlank(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The address as it goes into its line (see linkrecords.h).
std::string cleanAddress(std::string_view address) {
    // The ends are trimmed first, so that blanks there are dropped and not written as %20 below.
    while (!address.empty() && isControlOrBlank(static_cast<unsigned char>(address.front())))
        address.remove_prefix(1);
    while (!address.empty() && isControlOrBlank(static_cast<unsigned char>(address.back())))
        address.remove_suffix(1);
    std::string clean;
    clean.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        if (isControlOrBlank(byte)) {
            constexpr char kHex[] = "0123456789ABCDEF";
            clean += '%';
            // High then low half of the byte: a blank (0x20) becomes "%20", DEL (0x7F) "%7F".
            clean += kHex[byte >> 4];
            clean += kHex[byte & 0xF];
        } else {
            clean += c;
        }
    }
    return clean;
}

/// The scheme with its colon, lower case ("https:"), or "" when the address
/// has none.
std::string schemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = lowerAscii(address[i]);
        const bool letter = c >= 'a' && c <= 'z';
        // A scheme starts with a letter; digits, "+", "-" and "." may follow. In "example.org/a:b"
        // the slash comes before the colon, so there is no scheme.
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return {};
        scheme += c;
    }
    return scheme + ':';
}

/// The host of a web address ("user@host:port" cut to "host").
std::string_view hostOf(std::string_view address) {
    std::string_view rest = address.substr(address.find("://") + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The path is cut off already, so an "@" in it cannot be taken for the end of the user part.
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    if (!rest.starts_with('[')) // an IPv6 address keeps its colons
        rest = rest.substr(0, rest.find(':'));
    return rest;
}

} // namespace

LinkRecords linkRecordsOf(const std::vector<Bookmark>& bookmarks) {
    LinkRecords records;
    records.links.reserve(bookmarks.size());
    std::unordered_set<std::string> seen;
    seen.reserve(bookmarks.size());
    for (const Bookmark& bookmark : bookmarks) {
        std::string address = cleanAddress(bookmark.address);
        const std::string scheme = schemeOf(address);
        if ((scheme != "http:" && scheme != "https:") ||
            address.compare(scheme.size(), 2, "//") != 0 || hostOf(address).empty()) {
            ++records.otherSchemes[scheme];
            continue;
        }
        address.replace(0, scheme.size(), scheme);
        if (!seen.insert(address).second) {
            ++records.repeated;
            continue;
        }
        std::string title = visibleText(bookmark.title);
        if (title.empty())
            title = visibleText(hostOf(address));
        if (!bookmark.folders.empty())
            title.insert(0, std::string(bookmark.folders).append(kFolderSeparator));
        // Checked last, since the line may begin with a folder name and not the title.
        if (title.starts_with('-'))
            title.insert(0, 1, ' ');
        records.links.push_back({std::move(title), std::move(address)});
    }
    return records;
}

} // namespace bookmarks
