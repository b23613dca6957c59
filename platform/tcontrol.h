#pragma once

#include "tfont.h"
#include "trect.h"

#include <memory>
#include <string_view>

namespace vantorel::platform {

class TForm;

/// A control placed on a form's client area at client coordinates.
///
/// A control belongs to the form it was created for: the form deletes those
/// still there when it goes, and the program may delete one earlier, which
/// takes it off the form at once. A control created before its form is
/// first shown appears with it; one created later, once show() is called.
/// Texts are code page 936.
class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TForm& Owner() const { return owner_; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    TRect BoundsRect() const;
    void setBounds(const TRect& bounds);
    void move(int left, int top);
    void resize(int width, int height);

    void show();
    void hide();
    /// Hidden by the program; a shown control of a hidden form is not hidden.
    bool isHidden() const;

    /// Gives the control the keyboard focus, whatever it takes by Tab or a click.
    void setFocus();
    bool hasFocus() const;

    /// The name that finds the control in the window's tree.
    void setName(std::string_view name);
    void setFont(const TFont& font);
    /// What assistive technologies call the control and add to its name;
    /// neither is shown on the screen.
    void setAccessibleName(std::string_view text);
    void setAccessibleDescription(std::string_view text);

    /// The backend's side of the control.
    class Impl;
    Impl& impl() const { return *impl_; }

protected:
    explicit TControl(TForm& owner);
    /// Called once by the derived class's constructor.
    void attach(std::unique_ptr<Impl> impl);
    /// Called first by the derived class's destructor: the backend's side,
    /// which calls the control's handlers, goes while the control is whole.
    void detach();

private:
    TForm& owner_;
    std::unique_ptr<Impl> impl_;
};

} // namespace vantorel::platform
