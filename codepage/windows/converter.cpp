// Converter on Windows: the system's code pages, through UTF-16
// (MultiByteToWideChar, WideCharToMultiByte).

#include "codepage/converter.h"

#include <string>
#include <windows.h>

namespace vantorel::cp936 {

namespace {

/// The code pages of one direction.
struct CodePages {
    UINT from;
    UINT to;
};

/// The code page of an iconv name this program uses, or 0.
UINT codePageNamed(std::string_view name) {
    if (name == "CP936")
        return 936;
    if (name == "UTF-8")
        return CP_UTF8;
    return 0;
}

/// The UTF-16 form of `bytes`, all whole characters of `page`; false when
/// the system takes some byte sequence for no character.
bool toUtf16(UINT page, std::string_view bytes, std::wstring& wide) {
    const int size = static_cast<int>(bytes.size());
    const int length =
        ::MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    return ::MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(),
                                 length) == length;
}

/// Appends `wide` in `page` to `out`; false, appending nothing, when the
/// code page lacks some character of it. A character is taken to be in the
/// code page only when its code decodes to it again: Wine writes U+F8F5 as
/// 0xFF but refuses 0xFF when decoding, and a data file saved as UTF-8 is
/// converted by what decoding gives (utf8file.h).
bool fromUtf16(UINT page, const std::wstring& wide, std::string& out) {
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    // UTF-8 holds every character, and the system takes no default character for it.
    BOOL* const lacking = page == CP_UTF8 ? nullptr : &usedDefault;
    const DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int length =
        ::WideCharToMultiByte(page, flags, wide.data(), size, nullptr, 0, nullptr, lacking);
    if (length <= 0 || usedDefault)
        return false;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(length));
    std::wstring back;
    if (::WideCharToMultiByte(page, flags, wide.data(), size, out.data() + at, length, nullptr,
                              nullptr) == length &&
        (page == CP_UTF8 ||
         (toUtf16(page, std::string_view(out).substr(at), back) && back == wide)))
        return true;
    out.resize(at);
    return false;
}

/// The bytes of the character or broken sequence at the start of `text`, in
/// `page`, and whether it must end a run converted in one call: a code page
/// 936 lead byte with no second byte after it, which the system would
/// otherwise join to the next byte, whatever it is.
struct Character {
    std::size_t size;
    bool endsRun;
};

Character characterAt(UINT page, std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80)
        return {1, false};
    if (page == CP_UTF8) {
        std::size_t size = 1;
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        while (size < length && size < text.size() &&
               (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
            ++size;
        return {size, false};
    }
    const bool isLead = lead >= 0x81 && lead <= 0xFE;
    if (!isLead)
        return {1, false};
    const auto trail = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
    const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE);
    return isTrail ? Character{2, false} : Character{1, true};
}

/// Converts one run of whole characters; false, appending nothing, when the
/// system refuses a character of it.
bool convertRun(const CodePages& pages, std::string_view run, std::wstring& wide,
                std::string& out) {
    return toUtf16(pages.from, run, wide) && fromUtf16(pages.to, wide, out);
}

/// Runs are at most this long: a text that stops at many characters (a
/// UTF-8 file of every character) tries a run after each, so a run costs
/// the text's length only once per this many bytes.
constexpr std::size_t kLongestRun = 1024;

} // namespace

Converter::Converter(const char* to, const char* from) {
    const CodePages pages{codePageNamed(from), codePageNamed(to)};
    open_ = pages.from != 0 && pages.to != 0;
    handle_ = open_ ? new CodePages(pages) : nullptr;
    if (!open_)
        sayClosed(to, from);
}

Converter::~Converter() {
    delete static_cast<CodePages*>(handle_);
}

bool Converter::convert(std::string_view& in, std::string& out) {
    const auto& pages = *static_cast<const CodePages*>(handle_);
    std::wstring wide;
    while (!in.empty()) {
        // A run of characters in one call, as a rule; where the system
        // refuses it, its characters one by one, to stop at the one refused.
        std::size_t run = 0;
        for (bool ended = false; !ended && run < in.size() && run < kLongestRun;) {
            const Character character = characterAt(pages.from, in.substr(run));
            run += character.size;
            ended = character.endsRun;
        }
        if (!convertRun(pages, in.substr(0, run), wide, out)) {
            for (std::size_t at = 0; at < run;) {
                const std::size_t size = characterAt(pages.from, in.substr(at)).size;
                if (!convertRun(pages, in.substr(at, size), wide, out)) {
                    in.remove_prefix(at);
                    return false;
                }
                at += size;
            }
        }
        in.remove_prefix(run);
    }
    return true;
}

} // namespace vantorel::cp936
