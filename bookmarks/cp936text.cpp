#include "cp936text.h"

#include "codepage/converter.h"

namespace bookmarks {

std::optional<std::string> toCp936Exactly(std::string_view utf8) {
    static vantorel::cp936::Converter encoder("CP936", "UTF-8");
    std::string out;
    // Plain ASCII is the same in both, and the most of what is written.
    bool ascii = true;
    for (const char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return std::string(utf8);
    if (!encoder.isOpen() || !encoder.convert(utf8, out) || !utf8.empty())
        return std::nullopt;
    return out;
}

} // namespace bookmarks
