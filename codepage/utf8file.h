#pragma once

#include <cstddef>
#include <string_view>

namespace vantorel::cp936 {

/// True when `bytes`, the whole of a data file, are to be read as UTF-8:
/// they are valid UTF-8 throughout and hold at least one character written
/// in three or four bytes other than a byte-order mark. Code page 936 text
/// almost never forms valid UTF-8 with such a character, while a file with
/// Chinese text saved as UTF-8 always does.
bool isUtf8File(std::string_view bytes);

/// When `bytes`, the whole of a data file, pass isUtf8File, rewrites them in
/// place as code page 936 (a byte-order mark at the start dropped, a
/// character the code page lacks as "?") and returns their new size, which
/// is never larger. Otherwise leaves them as they are and returns `size`.
std::size_t decodeUtf8File(char* bytes, std::size_t size);

} // namespace vantorel::cp936
