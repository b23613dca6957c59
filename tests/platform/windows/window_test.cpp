// The main window as Windows sees it: the top-level window, the input
// boxes, the labels and the scrolling client area.

#include "formfixture.h"

#include "platform/tfont.h"
#include "platform/tlabel.h"

#include <array>

namespace vantorel::test {
namespace {

/// What `paint` leaves at (x, y) of a small bitmap.
template <typename Paint> COLORREF paintedPixel(Paint paint, int x, int y) {
    HDC screen = ::GetDC(nullptr);
    HDC canvas = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = ::SelectObject(canvas, bitmap);
    paint(canvas);
    const COLORREF pixel = ::GetPixel(canvas, x, y);
    ::SelectObject(canvas, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(canvas);
    ::ReleaseDC(nullptr, screen);
    return pixel;
}

LOGFONTW fontOf(::HWND window) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    ::GetObjectW(handle, sizeof font, &font);
    return font;
}

std::wstring classOf(::HWND window) {
    std::array<wchar_t, 64> name{};
    ::GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return name.data();
}

RECT placeInForm(::HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

using WindowTest = FormTest;

TEST_F(WindowTest, OpensMaximizedWithAFrameOnTheGreyBackground) {
    EXPECT_TRUE(::IsZoomed(window()));
    const auto style = ::GetWindowLongPtrW(window(), GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    std::array<wchar_t, 64> caption{};
    ::GetWindowTextW(window(), caption.data(), static_cast<int>(caption.size()));
    EXPECT_EQ(std::wstring(caption.data()), L"Vantorel2013\u9884\u89c8\u7248");
    EXPECT_NE(form->IconHandle(), 0u);
    EXPECT_NE(::SendMessageW(window(), WM_GETICON, ICON_BIG, 0), 0);
    // The window fills its background with 0xF7F7F7 (red, green and blue 247).
    const COLORREF background = paintedPixel(
        [this](HDC canvas) {
            ::SendMessageW(window(), WM_ERASEBKGND, reinterpret_cast<::WPARAM>(canvas), 0);
        },
        5, 5);
    EXPECT_EQ(background, RGB(247, 247, 247));
}

TEST_F(WindowTest, InputBoxesAreBorderlessEditControlsInBoldSongTypeface) {
    for (const platform::TEdit* box : {form->Edit1, form->Edit2}) {
        const ::HWND edit = windowOf(box);
        EXPECT_EQ(classOf(edit), L"Edit");
        const auto style = ::GetWindowLongPtrW(edit, GWL_STYLE);
        EXPECT_FALSE(style & WS_BORDER);
        EXPECT_FALSE(::GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_TRUE(style & ES_AUTOHSCROLL);
        EXPECT_TRUE(style & ES_NOHIDESEL) << "a selection stays when the box loses the focus";
        EXPECT_EQ(::SendMessageW(edit, EM_GETMARGINS, 0, 0), 0) << "text from the left edge";
        const LOGFONTW font = fontOf(edit);
        EXPECT_EQ(font.lfHeight, -20);
        EXPECT_EQ(font.lfWeight, FW_BOLD);
        EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"\u5b8b\u4f53");
        // Its text in mid grey 0x848284 on the system's window colour.
        const COLORREF text = paintedPixel(
            [this, edit](HDC canvas) {
                ::SendMessageW(window(), WM_CTLCOLOREDIT, reinterpret_cast<::WPARAM>(canvas),
                               reinterpret_cast<::LPARAM>(edit));
                ::SetPixel(canvas, 0, 0, ::GetTextColor(canvas));
            },
            0, 0);
        EXPECT_EQ(text, RGB(132, 130, 132));
    }
    std::array<wchar_t, 32> text{};
    ::GetWindowTextW(windowOf(form->Edit1), text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(std::wstring(text.data()), L"\u641c\u7d22\uff0c\u4ece\u8eab\u8fb9\u5f00\u59cb");
    EXPECT_TRUE(::IsWindowVisible(windowOf(form->Edit1)));
    EXPECT_FALSE(::IsWindowVisible(windowOf(form->Edit2)));
    EXPECT_EQ(::GetFocus(), windowOf(form->Edit1));
    // Placed in the client area where the layout says, at 96 pixels per inch.
    const RECT edit1 = placeInForm(windowOf(form->Edit1));
    EXPECT_EQ(edit1.top, 100);
    EXPECT_EQ(edit1.right - edit1.left, 800);
    EXPECT_EQ(edit1.left, form->Edit1->Left());
}

TEST_F(WindowTest, LabelsDrawTheCaptionByTheAmpersandRule) {
    // A single "&" is not drawn and "&&" draws one; DrawText draws a last
    // "&", which has nothing to underline. The label is as wide as the text
    // drawn, and screen readers hear that text.
    struct Case {
        const char* caption;
        const char* drawn;
        const wchar_t* name;
    };
    const std::array<Case, 4> cases{{
        {"A&B", "AB", L"AB"},
        {"A&&B", "A&B", nullptr},
        {"AB&", "AB&", L"AB&"},
        {"&&&x", "&x", L"&x"},
    }};
    const platform::TFont font{"Arial", 20, false, DEFAULT_CHARSET};
    for (const Case& test : cases) {
        platform::TLabel label(*form);
        label.setFont(font);
        label.setAutoSize(true);
        label.setCaption(test.caption);
        platform::TLabel plain(*form);
        plain.setFont(font);
        plain.setAutoSize(true);
        // "&&" drawn alone: the plain label's caption doubles it.
        std::string escaped;
        for (const char c : std::string(test.drawn))
            escaped += c == '&' ? std::string("&&") : std::string(1, c);
        plain.setCaption(escaped);
        EXPECT_EQ(label.Width(), plain.Width()) << test.caption;
        EXPECT_GT(label.Width(), 0) << test.caption;
        EXPECT_EQ(label.Caption(), test.caption) << "the caption reads back as it was set";
        if (test.name) {
            const Accessible object(windowOf(&label));
            ASSERT_TRUE(object) << test.caption;
            EXPECT_EQ(object.name(), test.name) << test.caption;
        }
    }
}

TEST_F(WindowTest, LayoutScalesWithTheScreensDensity) {
    // Moved to a screen of 144 pixels per inch, the window draws its layout
    // half as large again; the layout's own numbers stay.
    RECT frame{};
    ::GetWindowRect(window(), &frame);
    ::SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                   reinterpret_cast<::LPARAM>(&frame));
    const RECT edit1 = placeInForm(windowOf(form->Edit1));
    EXPECT_EQ(edit1.top, 150);
    EXPECT_EQ(edit1.right - edit1.left, 1200);
    EXPECT_EQ(fontOf(windowOf(form->Edit1)).lfHeight, -30);
    EXPECT_EQ(placeInForm(linkRow(1)).top, 270);
    EXPECT_EQ(form->Edit1->Top(), 100);
    EXPECT_EQ(form->Edit1->Width(), 800);
    EXPECT_EQ(slot(2)->Top(), 180);

    ::SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<::LPARAM>(&frame));
    EXPECT_EQ(placeInForm(linkRow(1)).top, 180);
    EXPECT_EQ(fontOf(windowOf(form->Edit1)).lfHeight, -20);
}

class LongListTest : public FormTest {
protected:
    LongListTest() : FormTest(40) {}
};

TEST_F(LongListTest, ClientAreaScrollsWhenRowsReachPastTheWindow) {
    pumpMessages();
    EXPECT_TRUE(::GetWindowLongPtrW(window(), GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO range{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(window(), SB_VERT, &range));
    // The range holds the whole list: the last address line at 40 * 60 + 120.
    EXPECT_GE(range.nMax, 40 * 60 + 120);
    const ::HWND firstAddress = linkRow(1);
    EXPECT_EQ(placeInForm(firstAddress).top, 180);
    ::SendMessageW(window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    pumpMessages();
    const platform::TRect seen = form->visibleClientRect();
    EXPECT_EQ(seen.Top, static_cast<int>(range.nPage));
    // The rows moved up with the client area, and those now seen are built.
    EXPECT_EQ(placeInForm(firstAddress).top, 180 - seen.Top);
    const int lastSeen = (seen.Bottom - 120) / 60;
    ASSERT_NE(slot(2 * lastSeen - 1), nullptr);
    EXPECT_EQ(placeInForm(windowOf(slot(2 * lastSeen - 1))).top,
              (2 * lastSeen - 1) * 30 + 120 - seen.Top);
    // The wheel scrolls back, three lines of 20 pixels a notch.
    ::SendMessageW(window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(form->visibleClientRect().Top, seen.Top - 60);
    ::SendMessageW(window(), WM_MOUSEWHEEL, MAKEWPARAM(0, 100 * WHEEL_DELTA), 0);
    EXPECT_EQ(form->visibleClientRect().Top, 0);
}

class LongListWithoutLinksTest : public FormTest {
protected:
    LongListWithoutLinksTest() : FormTest(40, false) {}
};

TEST_F(LongListWithoutLinksTest, KeysInTheBoxScrollTheWindowWhenNoRowTakesThem) {
    // Down and Up by a line of 20 pixels, Page Down and Page Up by the
    // window's height; the box keeps the focus.
    pumpMessages();
    press(VK_DOWN);
    EXPECT_EQ(form->visibleClientRect().Top, 20);
    EXPECT_EQ(::GetFocus(), windowOf(form->Edit1));
    press(VK_NEXT);
    EXPECT_EQ(form->visibleClientRect().Top, 20 + form->visibleClientRect().Height());
    press(VK_PRIOR);
    press(VK_UP);
    EXPECT_EQ(form->visibleClientRect().Top, 0);
    EXPECT_EQ(::GetFocus(), windowOf(form->Edit1));
}

} // namespace
} // namespace vantorel::test
