#pragma once

#include <string>
#include <string_view>

namespace vantorel::cp936 {

/// One direction of the system's character converter, opened once and
/// kept: every label, box and catalog name goes through one, so opening one
/// per call would cost more than the conversion. Named as iconv names code
/// pages ("CP936", "UTF-8").
///
/// The system's: iconv on Linux (posix/converter.cpp); on Windows the code
/// page functions through UTF-16 (windows/converter.cpp), which know "CP936"
/// and "UTF-8" only. Where a build cannot read a byte sequence, its first
/// byte becomes U+FFFD and reading goes on at the next byte (decodeWith).
///
/// Where the two builds agree: the characters of GBK (0xA2F1 is U+2160,
/// U+2015 is 0xA844); the euro sign is 0x80 both ways; a lone 0xFF is no
/// character; a lead byte before a line end, a DEL (0x7F) or the end of the
/// text is no character, and the byte after it is read on its own;
/// characters that code page 936 lacks (U+1E3F, the yen sign) are written
/// as "?".
///
/// Where they differ: glibc has no character in the user-defined areas
/// (AAA1-AFFE, F8A1-FEFE, A140-A7A0) nor for GBK's unassigned codes, so on
/// Linux each such code is bytes that form no character (0xAAA1 reads as
/// two U+FFFD, 0xA140 as U+FFFD and "@") and the private-use characters
/// U+E000 up are written as "?". Windows reads those codes as private-use
/// characters (0xAAA1 as U+E000, 0xF8A1 as U+E234, 0xA140 as
/// U+E4C6, 0xA2AB as U+E766) and writes those characters back as the same
/// codes. On Windows a character counts as encoded only when its code
/// decodes back to it: Wine writes U+F8F5 as 0xFF but cannot read 0xFF, so
/// U+F8F5 is written as "?" there too.
///
/// A converter that cannot be opened says so once on the standard error
/// and stays closed; text through it then keeps its ASCII and replaces
/// everything else (see decodeWith, encodeWith).
class Converter {
public:
    Converter(const char* to, const char* from);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool isOpen() const { return open_; }

    /// Converts as much of `in` as it can, appending to `out`; returns false
    /// at a byte sequence it cannot convert, leaving `in` at that sequence.
    /// Only for an open converter.
    bool convert(std::string_view& in, std::string& out);

private:
    /// Says once, on the standard error, that the system has no converter.
    static void sayClosed(const char* to, const char* from);

    void* handle_;
    bool open_;
};

/// Code page 936 bytes as UTF-8 through `decoder`: bytes that form no
/// character become U+FFFD. With a closed decoder, every byte from 0x80 up
/// does.
std::string decodeWith(Converter& decoder, std::string_view text);

/// UTF-8 as code page 936 through `encoder`: characters the code page lacks,
/// and invalid UTF-8, become "?". With a closed encoder, every character
/// beyond ASCII does.
std::string encodeWith(Converter& encoder, std::string_view text);

} // namespace vantorel::cp936
