#pragma once

// Between this layer's values and Windows's own: handles, texts and keys.

#include "platform/keys.h"
#include "platform/tcolor.h"
#include "platform/tfont.h"
#include "platform/winapi.h"

#include <string>
#include <string_view>

namespace vantorel::platform {

/// A window handle of Windows as this layer's 32-bit value, and back. The
/// 64-bit system keeps 32 significant bits in its window and icon handles
/// and extends them by sign, so the round trip is exact.
HWND layerHandle(::HWND window);
::HWND nativeWindow(HWND handle);
HICON layerIcon(::HICON icon);
::HICON nativeIcon(HICON handle);

/// Code page 936 text as UTF-16, and back.
std::wstring wideFromCp936(std::string_view text);
std::string cp936FromWide(std::wstring_view text);
/// The first byte of `character`'s code page 936 form; "?" for one that
/// the code page cannot hold.
char firstCp936Byte(wchar_t character);

/// UTF-8 text as UTF-16, and back.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

/// The modifier keys held with the key message being handled.
TShiftState keyModifiers();

/// A colour written 0xBBGGRR is Windows's COLORREF as it stands.
inline COLORREF colorRef(TColor color) {
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

/// Registers a window class of this program with the arrow cursor and no
/// background of its own; a class already registered stays as it is.
void registerWindowClass(const wchar_t* name, WNDPROC procedure, UINT style = 0);

/// `font` at `dpi` pixels per inch (the layout is designed for 96); the
/// caller deletes the font it gets.
HFONT createFont(const TFont& font, int dpi);

} // namespace vantorel::platform
