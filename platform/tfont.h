#pragma once

#include "winapi.h"

#include <cstdint>
#include <string>

#ifndef _WIN32
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t GB2312_CHARSET = 134;
#endif

namespace vantorel::platform {

/// A font as the window code asks for it. The backend finds the nearest
/// face that it has: where the named one is missing, faces of the same
/// style with the charset's characters stand in for it.
struct TFont {
    std::string Name;  ///< the face name, code page 936
    int Height = 0;    ///< the character height in pixels
    bool Bold = false; ///< bold, or of normal weight
    std::uint8_t Charset = DEFAULT_CHARSET;

    bool operator==(const TFont&) const = default;
};

/// The height of a line of text in `font`, in pixels.
int lineHeight(const TFont& font);

} // namespace vantorel::platform
