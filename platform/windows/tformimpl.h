#pragma once

#include "platform/tform.h"

#include <vector>

namespace vantorel::platform {

/// A form on Windows: a top-level window whose client area holds the
/// controls as child windows.
///
/// Controls keep their bounds in layout pixels (96 per inch); the window
/// places them at the screen's density, less the scroll position, so the
/// client area is a larger surface of which the window shows a part.
class TForm::Impl {
public:
    Impl(TForm& form, ::HWND window);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// Makes the window of `form`, before its Impl exists.
    static ::HWND createWindow(TForm& form);

    TForm& form() const { return form_; }
    ::HWND window() const { return window_; }
    int dpi() const { return dpi_; }
    int toDevice(int layout) const { return ::MulDiv(layout, dpi_, 96); }
    int toLayout(int device) const { return ::MulDiv(device, 96, dpi_); }
    /// The scroll position in device pixels.
    POINT scroll() const { return scroll_; }
    const TFont& font() const { return font_; }
    void setFont(const TFont& font) { font_ = font; }
    TColor color() const { return color_; }
    void setColor(TColor color);
    HBRUSH background() const { return background_; }

    void updateScrollRange();
    void fitClientArea();
    void ensureVisibleVertically(const TRect& bounds);
    void scrollTo(int x, int y);
    void reserveClientHeight(int height);
    TRect visibleClientRect() const;
    /// Scrolls by a key that a control passed on: arrows by a line, Page
    /// Up and Page Down by a page.
    void scrollByKey(int virtualKey);

    void setTabOrder(TControl& first, TControl& second);
    /// Moves the focus by Tab from `from` (nullptr: from outside the order).
    void tab(const TControl* from, bool backwards);
    /// The control to focus when the window is next active.
    void rememberFocus(::HWND control) { savedFocus_ = control; }
    ::HWND rememberedFocus() const { return savedFocus_; }
    void forgetControl(const TControl& control);

    /// After this the window no longer calls the form's hooks: it is going.
    void formGone() { formGone_ = true; }

private:
    static ::LRESULT CALLBACK windowProc(::HWND window, UINT message, ::WPARAM wParam,
                                         ::LPARAM lParam);
    ::LRESULT handle(UINT message, ::WPARAM wParam, ::LPARAM lParam);
    void placeControls();
    void scrollByBar(int bar, int request);
    void changeDpi(int dpi, const RECT& suggested);
    void clientViewChanged();

    TForm& form_;
    ::HWND window_;
    int dpi_ = 96;
    TFont font_;
    TColor color_;
    HBRUSH background_ = nullptr;
    POINT scroll_{0, 0};
    int reservedHeight_ = 0;
    bool fitPending_ = false;
    bool fitting_ = false;
    int wheelRest_ = 0;
    std::vector<TControl*> tabOrder_;
    ::HWND savedFocus_ = nullptr;
    bool formGone_ = false;
};

} // namespace vantorel::platform
