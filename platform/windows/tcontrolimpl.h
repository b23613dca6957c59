#pragma once

#include "platform/tcolor.h"
#include "platform/tcontrol.h"
#include "tformimpl.h"

#include <string>

namespace vantorel::platform {

/// A control on Windows: the child window that stands for it, which goes
/// with the control, and what the control keeps of its own.
class TControl::Impl {
public:
    enum class Kind { Edit, Label, Announcer };

    /// Takes `window`, a child window of the form's.
    Impl(TControl& control, Kind kind, ::HWND window);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// The control of one of this backend's child windows, or nullptr.
    static Impl* of(::HWND window);

    TControl& control() const { return control_; }
    Kind kind() const { return kind_; }
    ::HWND window() const { return window_; }
    TForm::Impl& form() const { return control_.Owner().impl(); }

    const TRect& bounds() const { return bounds_; }
    void setBounds(const TRect& bounds);
    /// Puts the window where the bounds and the form's scroll position say.
    void place();
    /// Sizes a label to its caption when AutoSize is on.
    void fit();

    const TFont& font() const { return font_; }
    void setFont(const TFont& font);
    /// Makes the font anew at the form's present density.
    void applyFont();
    HFONT fontHandle() const { return fontHandle_; }

    TColor fontColor = 0;
    std::wstring accessibleName;
    std::wstring accessibleDescription;

    // A label's own.
    std::string caption;
    std::wstring shownCaption; ///< the caption decoded from code page 936
    bool autoSize = false;

    // An input box's own.
    bool autoSelect = true;
    WNDPROC editProcedure = nullptr;

private:
    TControl& control_;
    Kind kind_;
    ::HWND window_;
    TRect bounds_;
    TFont font_;
    HFONT fontHandle_ = nullptr;
};

/// Creates a child window of `owner`'s client area: shown with the form when
/// it is made before the form is, else hidden until shown.
::HWND createChildWindow(TForm& owner, const wchar_t* windowClass, DWORD style);

/// Takes the character that the key message being handled typed out of
/// the queue, so that the key's handlers decide whether it is typed: false
/// when the key typed none.
bool takeTypedCharacter(::HWND window, MSG& typed);

} // namespace vantorel::platform
