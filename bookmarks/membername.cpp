/*
 * Makes a file name from arbitrary text. The text is first cut by visibleText, then mapped
 * character by character, trimmed, and compared with the reserved names, so "My Links (2)" passes
 * through "mylinks_2_" and ends as "mylinks_2".
 */
#include "membername.h"

#include "cp936text.h"
#include "visibletext.h"

#include <array>

namespace bookmarks {

std::string memberNameFrom(std::string_view text) {
    const std::string visible = visibleText(text);
    std::string name;
    for (std::size_t i = 0; i < visible.size();) {
        const auto byte = static_cast<unsigned char>(visible[i]);
        if (byte < 0x80) {
            const char c = visible[i++];
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                c == '.')
                name += c;
            else if (c >= 'A' && c <= 'Z')
                name += static_cast<char>(c - 'A' + 'a');
            else if (c != ' ')
                name += '_';
            continue;
        }
        // The lead byte alone gives the length, because visibleText returns only valid UTF-8.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        const std::string_view character = std::string_view(visible).substr(i, length);
        // A character that code page 936 lacks becomes one "_", however many bytes it has.
        name += toCp936Exactly(character) ? std::string(character) : std::string("_");
        i += length;
    }
    const std::size_t first = name.find_first_not_of("._");
    name = first == std::string::npos ? std::string() : name.substr(first);
    // For an empty name the search gives npos, and npos + 1 is 0, so nothing is erased.
    name.erase(name.find_last_not_of("._") + 1);
    if (name.empty())
        return "bookmarks";
    constexpr std::array<std::string_view, 25> kTaken{
        "vtsy", "vtwzk", "vtml", "con",  "prn",  "aux",  "nul",  "com1", "com2",
        "com3", "com4",  "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2",
        "lpt3", "lpt4",  "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
    // The name is in lower case by now, so "CON" matches "con" and becomes "con-bookmarks".
    const std::string_view base = std::string_view(name).substr(0, name.find('.'));
    for (const std::string_view taken : kTaken)
        if (base == taken)
            return name + "-bookmarks";
    return name;
}

} // namespace bookmarks
