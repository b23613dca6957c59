#pragma once

// The few window-system numbers and types that the window code speaks in:
// messages, system commands, show commands and the tray notify record, with
// their Windows values, so that handlers compare and pass the same numbers
// everywhere. On Windows the numbers are those of <windows.h> itself; every
// other system gets constants of the same names and values. Either way the
// code spells them unqualified (WM_SYSCOMMAND, never platform::WM_SYSCOMMAND),
// as <windows.h> makes them macros.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// Shell_NotifyIcon's numbers; the lean <windows.h> leaves the shell out.
#include <shellapi.h>
#else
inline constexpr std::uint32_t WM_USER = 0x400;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x112;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x204;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x207;

inline constexpr std::uint32_t SC_SIZE = 0xF000;
inline constexpr std::uint32_t SC_MOVE = 0xF010;
inline constexpr std::uint32_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr std::uint32_t SC_CLOSE = 0xF060;
inline constexpr std::uint32_t SC_RESTORE = 0xF120;

inline constexpr int SW_SHOWNORMAL = 1;

inline constexpr std::uint32_t NIM_ADD = 0;
inline constexpr std::uint32_t NIM_DELETE = 2;
inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;
#endif

namespace vantorel::platform {

// Handles and message parameters are this layer's own 32-bit values on
// every system; a window handle of Windows fits them, as its 64-bit form
// keeps only 32 significant bits.
using HWND = std::uint32_t;  ///< handle of a window known to this layer; 0 is none
using HICON = std::uint32_t; ///< handle of an icon known to this layer; 0 is none
using WPARAM = std::uint32_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;

/// A window message as handlers receive it; Result starts at 0.
struct TMessage {
    std::uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

/// The tray notify record in its 88-byte layout: cbSize, hWnd, uID, uFlags,
/// uCallbackMessage and hIcon as little-endian 32-bit fields, then a 64-byte
/// tip.
class NotifyIconData {
public:
    static constexpr std::size_t kSize = 88;
    static constexpr std::size_t kTipSize = 64;

    NotifyIconData(HWND window, std::uint32_t id, std::uint32_t flags,
                   std::uint32_t callbackMessage, HICON icon,
                   const std::array<char, kTipSize>& tip);

    /// The record as raw bytes, from a caller that filled them itself.
    explicit NotifyIconData(const std::array<std::byte, kSize>& bytes) : bytes_(bytes) {}

    const std::array<std::byte, kSize>& bytes() const { return bytes_; }

    std::uint32_t cbSize() const { return field(0); }
    HWND hWnd() const { return field(4); }
    std::uint32_t uID() const { return field(8); }
    std::uint32_t uFlags() const { return field(12); }
    std::uint32_t uCallbackMessage() const { return field(16); }
    HICON hIcon() const { return field(20); }
    /// The tip up to its first zero byte.
    std::string_view szTip() const;

private:
    std::uint32_t field(std::size_t offset) const;
    void setField(std::size_t offset, std::uint32_t value);

    std::array<std::byte, kSize> bytes_{};
};

} // namespace vantorel::platform
