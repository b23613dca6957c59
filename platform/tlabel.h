#pragma once

#include "keys.h"
#include "tcolor.h"
#include "tcontrol.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantorel::platform {

/// A one-line text label.
///
/// The caption is code page 936 text, drawn as plain text with one rule: a
/// single "&" is not drawn and underlines the character after it, "&&"
/// draws one "&". Never wrapped or shortened. With AutoSize on, the label
/// fits its caption and font after every change.
///
/// A label is an accessible object: static text, or a link with a press
/// action when it has a click handler. It takes the keyboard focus only when
/// the program gives it (setFocus), never by Tab or a click, and shows the
/// focus as a frame in its font colour inside its bounds.
class TLabel : public TControl {
public:
    explicit TLabel(TForm& owner);
    ~TLabel() override;

    const std::string& Caption() const;
    void setCaption(std::string_view caption);

    void setAutoSize(bool on);

    void setFontColor(TColor color);
    TColor FontColor() const;

    /// Called with the label when it is clicked; empty for none.
    std::function<void(TLabel*)> OnClick;
    /// Runs OnClick as a click of the left button does.
    void click();

    /// Keys pressed while the label has the focus, in the way of TEdit: each
    /// key first goes to OnKeyDown with its virtual-key code, then, when it
    /// produces characters, to OnKeyPress with its character (the first byte
    /// of its code page 936 form); setting either to 0 swallows the key. A
    /// key that neither swallows goes on to the control that has the focus
    /// then, as the window system sends a typed character to the control
    /// focused at that moment.
    std::function<void(TLabel*, int& key)> OnKeyDown;
    std::function<void(TLabel*, char& key)> OnKeyPress;
    /// The modifier keys held with the key being handled, for OnKeyDown.
    TShiftState KeyModifiers() const;
};

} // namespace vantorel::platform
