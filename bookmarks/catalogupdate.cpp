/*
 * Splits the catalog at its first Ctrl-Z, appends the new lines to the part before it and puts the
 * rest back unchanged behind them.
 */
#include "catalogupdate.h"

#include "codepage/cp936.h"
#include "codepage/utf8file.h"

namespace bookmarks {

std::string catalogWithNames(std::string_view catalog, const std::vector<std::string>& names) {
    // Without a Ctrl-Z find gives npos, which the minimum turns into the size, so the tail
    // appended last is empty.
    const std::size_t end = std::min(catalog.find('\x1A'), catalog.size());
    const std::string_view text = catalog.substr(0, end);
    const std::size_t firstLineEnd = text.find('\n');
    // A line feed at index 0 has no byte before it and counts as LF.
    const bool crlf = firstLineEnd == std::string_view::npos ||
                      (firstLineEnd > 0 && text[firstLineEnd - 1] == '\r');
    const std::string_view lineEnd = crlf ? "\r\n" : "\n";
    const bool utf8 = vantorel::cp936::isUtf8File(catalog);

    std::string updated(text);
    if (!updated.empty() && updated.back() != '\n')
        updated += lineEnd;
    for (const std::string& name : names)
        updated.append(utf8 ? vantorel::cp936::toUtf8(name) : name).append(lineEnd);
    updated.append(catalog.substr(end));
    return updated;
}

} // namespace bookmarks
