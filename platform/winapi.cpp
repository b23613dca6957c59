/*
 * Packs the tray notify record into its byte array and reads it back. The constructor and the
 * header's accessors share the same fixed offsets, so a field moved in one must move in the other.
 */
#include "winapi.h"

#include <cstring>

namespace vantorel::platform {

NotifyIconData::NotifyIconData(HWND window, std::uint32_t id, std::uint32_t flags,
                               std::uint32_t callbackMessage, HICON icon,
                               const std::array<char, kTipSize>& tip) {
    setField(0, kSize);
    setField(4, window);
    setField(8, id);
    setField(12, flags);
    setField(16, callbackMessage);
    setField(20, icon);
    std::memcpy(bytes_.data() + 24, tip.data(), kTipSize);
}

std::uint32_t NotifyIconData::field(std::size_t offset) const {
    std::uint32_t value = 0;
    // Shifts fix the byte order whatever the host's: bytes 58 00 00 00 (hex) give 88.
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::to_integer<std::uint32_t>(bytes_[offset + i]) << (8 * i);
    return value;
}

void NotifyIconData::setField(std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

std::string_view NotifyIconData::szTip() const {
    const char* tip = reinterpret_cast<const char*>(bytes_.data() + 24);
    // A tip without a zero byte yields all 64 characters; the view is valid only while the record
    // lives.
    return std::string_view(tip, strnlen(tip, kTipSize));
}

} // namespace vantorel::platform
