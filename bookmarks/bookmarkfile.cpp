/*
 * Encodes the links first and lets that result choose the encoding of the whole file, so that the
 * first line and the links never differ in encoding.
 */
#include "bookmarkfile.h"

#include "cp936text.h"
#include "visibletext.h"

namespace bookmarks {
namespace {

std::string firstLine(std::string_view sourceName) {
    std::string line = "- Bookmarks";
    if (!sourceName.empty())
        line.append(" from ").append(visibleText(sourceName));
    return line.append(" \xE2\x80\x94 the next import of them replaces this file\r\n");
}

} // namespace

std::string bookmarkFileBytes(const LinkRecords& records, std::string_view sourceName) {
    std::string links;
    for (const LinkRecord& link : records.links)
        links.append(link.title).append("\r\n").append(link.address).append("\r\n");
    if (std::optional<std::string> cp936 = toCp936Exactly(links)) {
        // The source's name is no title: one the code page lacks is left out.
        std::optional<std::string> first = toCp936Exactly(firstLine(sourceName));
        // Without a name the line holds ASCII and the em dash alone, which code page 936 has, so
        // this second result can be dereferenced.
        if (!first)
            first = toCp936Exactly(firstLine({}));
        return first->append(*cp936);
    }
    return firstLine(sourceName).append(links);
}

} // namespace bookmarks
