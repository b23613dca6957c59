#pragma once

#include <QColor>
#include <cstdint>

namespace vantorel::platform {

/// A colour value written 0xBBGGRR: blue in the high byte, red in the low byte.
using TColor = std::uint32_t;

/// The colour that a 0xBBGGRR value stands for.
inline QColor toQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace vantorel::platform
