/*
 * Converts between this layer's handles, texts, fonts and key states and those of Windows. The
 * text functions go through wideFrom or narrowFrom, which take the code page, so UTF-16 is the
 * step between code page 936 and UTF-8.
 */
#include "native.h"

namespace vantorel::platform {

namespace {

constexpr UINT kCodePage936 = 936;

std::wstring wideFrom(UINT codePage, std::string_view text) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered first.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // Without a buffer the call only measures. The size is given, so no terminator is counted; a
    // failure gives 0 and thus an empty result.
    const int length = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string narrowFrom(UINT codePage, std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

} // namespace

HWND layerHandle(::HWND window) {
    return static_cast<HWND>(::HandleToUlong(window));
}

::HWND nativeWindow(HWND handle) {
    // The signed LONG brings about the sign extension: on a 64-bit system 0x80010002 becomes
    // 0xFFFFFFFF80010002 again, not 0x0000000080010002.
    return static_cast<::HWND>(::LongToHandle(static_cast<LONG>(handle)));
}

HICON layerIcon(::HICON icon) {
    return static_cast<HICON>(::HandleToUlong(icon));
}

::HICON nativeIcon(HICON handle) {
    return static_cast<::HICON>(::LongToHandle(static_cast<LONG>(handle)));
}

std::wstring wideFromCp936(std::string_view text) {
    return wideFrom(kCodePage936, text);
}

std::string cp936FromWide(std::wstring_view text) {
    return narrowFrom(kCodePage936, text);
}

// A two-byte character gives its lead byte: U+4E2D is D6 D0 in code page 936, so the result is
// 0xD6.
char firstCp936Byte(wchar_t character) {
    const std::string encoded = cp936FromWide(std::wstring_view(&character, 1));
    return encoded.empty() ? '?' : encoded.front();
}

std::wstring wideFromUtf8(std::string_view text) {
    return wideFrom(CP_UTF8, text);
}

std::string utf8FromWide(std::wstring_view text) {
    return narrowFrom(CP_UTF8, text);
}

TShiftState keyModifiers() {
    TShiftState state = 0;
    // The high bit, which makes the value negative, means the key is down; the low bit only tells
    // its toggle state.
    if (::GetKeyState(VK_SHIFT) < 0)
        state |= ssShift;
    if (::GetKeyState(VK_MENU) < 0)
        state |= ssAlt;
    if (::GetKeyState(VK_CONTROL) < 0)
        state |= ssCtrl;
    return state;
}

void registerWindowClass(const wchar_t* name, WNDPROC procedure, UINT style) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    ::RegisterClassExW(&windowClass);
}

// A Height of 12 at 144 dpi gives MulDiv(12, 144, 96) = 18 and so an lfHeight of -18.
HFONT createFont(const TFont& font, int dpi) {
    LOGFONTW description{};
    // A negative height asks for the character height, without the
    // internal leading, as the font's size in pixels means.
    description.lfHeight = -::MulDiv(font.Height, dpi, 96);
    description.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = font.Charset;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = wideFromCp936(font.Name);
    // copy() adds no terminator. It writes at most 31 characters, and the zeroed structure
    // supplies the end.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&description);
}

int lineHeight(const TFont& font) {
    HDC screen = ::GetDC(nullptr);
    HFONT handle = createFont(font, 96);
    // The former font is kept to be put back, since a font must not be deleted while a device
    // context holds it.
    HGDIOBJ old = ::SelectObject(screen, handle);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    ::SelectObject(screen, old);
    ::DeleteObject(handle);
    ::ReleaseDC(nullptr, screen);
    return metrics.tmHeight;
}

} // namespace vantorel::platform
