#pragma once

#include "tcontrolimpl.h"

#include <string>
#include <string_view>

namespace vantorel::platform {

/// Answers WM_GETOBJECT for a control's window: for its client object,
/// Windows's standard accessible object of the window with what the control
/// says of itself put over it (ControlAccessible); 0 for any other object,
/// which the window then leaves to its default handling.
///
/// What a control says: an input box its name and description over the
/// standard edit object; a label its caption as drawn, as role static text,
/// or as role link with its description, focusable, with a default action
/// that clicks it when it has a click handler; an announcer role alert and
/// its message as its name.
::LRESULT answerGetObject(TControl::Impl& control, ::WPARAM wParam, ::LPARAM lParam);

/// Tells accessible clients that the control's client object changed.
void notifyAccessibleChange(::HWND window, DWORD event);

/// A caption as DrawText draws it: a single "&" dropped, "&&" as one "&",
/// and a last "&", with no character after it, as it stands.
std::wstring drawnCaption(std::wstring_view caption);

/// Clicks a label from the event loop, for an accessible client's default action.
void postLabelClick(::HWND window);

} // namespace vantorel::platform
