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
/// and "UTF-8" only. The two agree on the characters of GBK, the euro sign
/// 0x80, a lone 0xFF (no character) and a lead byte without a second byte
/// (no character; the byte after it is read on its own). They differ where
/// glibc has no character: the user-defined areas (AAA1-AFFE, F8A1-FEFE,
/// A140-A7A0) and GBK's unassigned codes are read by Windows as private-use
/// characters (U+E000 up) and written back so, but are bytes that form no
/// character for glibc. On Windows a character counts as encoded only when
/// its code decodes back to it (Wine writes U+F8F5 as 0xFF but cannot read
/// 0xFF). tests/codepage/systemconverter_test.cpp holds each build's answers.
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
