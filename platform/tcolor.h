#pragma once

#include <cstdint>

namespace vantorel::platform {

/// A colour value written 0xBBGGRR: blue in the high byte, red in the low byte.
using TColor = std::uint32_t;

} // namespace vantorel::platform
