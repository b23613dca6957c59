#pragma once

#include <cstddef>
#include <string_view>

namespace vantorel::cp936 {

// Data files are code page 936 text, but editors on Linux save UTF-8. A file
// is taken as UTF-8 when it is valid UTF-8 throughout and holds at least one
// character from U+0800 up (written in three or four bytes) other than
// U+FEFF, the byte-order mark. Any such character counts, not only Chinese
// ones: a Latin title with curly quotes, a dash or a euro sign saved as
// UTF-8 must be converted as much as a Chinese one. Code page 936 text with
// Chinese characters almost never forms valid UTF-8 throughout, while a
// file with Chinese text saved as UTF-8 always does; a file of ASCII alone,
// or with two-byte characters only, is read as it stands.

/// True when `bytes`, the whole of a data file, are to be read as UTF-8 by
/// the rule above. A byte-order mark at the start is allowed and does not
/// count as a character. Stops at the first byte that is not valid UTF-8,
/// which in code page 936 text is almost always within its first Chinese
/// character; runs of ASCII are skipped 16 bytes at a time.
bool isUtf8File(std::string_view bytes);

/// When `bytes`, the whole of a data file, pass isUtf8File, rewrites them in
/// place as code page 936 (a byte-order mark at the start dropped, a
/// character the code page lacks as "?") and returns their new size, which
/// is never larger. Otherwise leaves them as they are and returns `size`.
/// A code page 936 file costs the scan of isUtf8File up to its first
/// non-UTF-8 byte; an ASCII file is scanned once, to its end. A file that
/// passes is converted as fromUtf8 converts text, through a table that the
/// first such file learns from the system's converter (a few milliseconds).
std::size_t decodeUtf8File(char* bytes, std::size_t size);

// Windows editors also save "Unicode": UTF-16, little endian after the mark
// FF FE or big endian after FE FF. Neither pair begins code page 936 text
// (0xFF is no lead byte, and no trail byte either), so a file that begins
// with one is taken as UTF-16 when it is valid UTF-16 throughout: a whole
// number of two-byte units, every surrogate in a pair. Such a file is
// converted whatever it holds, ASCII alone too, and its mark is dropped.
// As for UTF-8, a file that breaks the rule (a byte left over at the end, a
// lone surrogate) is read as its bytes stand, and a character the code page
// lacks becomes "?". A file without a mark is never guessed to be UTF-16.

/// True when `bytes`, the whole of a data file, are to be read as UTF-16 by
/// the rule above.
bool isUtf16File(std::string_view bytes);

/// When `bytes`, the whole of a data file, pass isUtf16File, rewrites them in
/// place as code page 936 (the mark dropped, a character the code page lacks
/// as "?", as decodeUtf8File writes them) and returns their new size, which
/// is never larger. Otherwise leaves them as they are and returns `size`.
std::size_t decodeUtf16File(char* bytes, std::size_t size);

/// What a data file's bytes become before they are read: decodeUtf16File for
/// a file that begins with a UTF-16 mark, else decodeUtf8File. The mark test
/// is all that a code page 936 or UTF-8 file pays for UTF-16.
std::size_t decodeUnicodeFile(char* bytes, std::size_t size);

} // namespace vantorel::cp936
