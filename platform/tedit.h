#pragma once

#include "tcolor.h"
#include "tcontrol.h"

#include <functional>
#include <string>

namespace vantorel::platform {

/// A one-line input box whose text is code page 936.
///
/// Every key press that produces characters (printable ones, Enter, Esc,
/// Backspace, control characters, text committed by an input method) first
/// goes to OnKeyPress with its character; setting the character to 0
/// swallows it, so the box never sees it. Keys that produce no character
/// (arrows, Home, Shift, Tab) do not reach OnKeyPress. Before that, every
/// key but Tab goes to OnKeyDown with its virtual-key code (keys.h).
class TEdit : public TControl {
public:
    explicit TEdit(TForm& owner);
    ~TEdit() override;

    std::string Text() const;
    void setText(const std::string& text);

    /// Off: entering the box with Tab selects nothing.
    void setAutoSelect(bool on);
    /// Off: a selection stays when the box loses the focus.
    void setHideSelection(bool on);
    /// Off: the box draws no border and its text starts at its left edge.
    void setFrame(bool on);
    void setFontColor(TColor color);

    /// Called before the box takes a key's character; the character is the
    /// first byte of its code page 936 form.
    std::function<void(char& key)> OnKeyPress;

    /// Called with the box and the key's virtual-key code before anything
    /// else sees a key; setting the code to 0 swallows the key, and
    /// OnKeyPress then does not run.
    std::function<void(TEdit*, int& key)> OnKeyDown;
};

} // namespace vantorel::platform
