/*
 * Lets screen readers read and operate a form's controls. When a control's window gets
 * WM_GETOBJECT for its client object, answerGetObject wraps the standard object of Windows in a
 * ControlAccessible and hands that to the client. Name, description, role, state and default
 * action of the control itself (child CHILDID_SELF) can come from its Impl, which is looked up by
 * window at each call rather than stored. The remaining questions, and those about child elements,
 * go to the standard object.
 */
#include "controlaccessible.h"

#include "platform/tlabel.h"

#include <oleacc.h>

namespace vantorel::platform {

namespace {

// What a link does by default, as screen readers offer it: "跳转" (jump).
constexpr wchar_t kJumpAction[] = L"\u8df3\u8f6c";

// Another type or number names an element inside the window, which is the standard object's to
// answer for.
bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The client that receives the BSTR owns it and frees it. An empty text gives an empty BSTR, not a
// null one.
BSTR copyOf(const std::wstring& text) {
    return ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

/// The accessible client object of one control's window: Windows's standard
/// object for the window, which knows its place, its parent, its focus and
/// its value, with the control's role, name, description and action.
class ControlAccessible final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to `standard` without an AddRef; the destructor gives it
    // back.
    ControlAccessible(::HWND window, IAccessible* standard)
        : window_(window), standard_(standard) {}
    // A copy would release `standard_` a second time, and the reference count belongs to one heap
    // object.
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        // Both bases derive from IUnknown, so one of them has to stand for it each time: COM
        // clients tell whether two pointers mean the same object by comparing their IUnknown
        // pointers.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible))
            *object = static_cast<IAccessible*>(this);
        else if (id == __uuidof(IOleWindow))
            *object = static_cast<IOleWindow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because `references_` is gone after `delete this`.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: that of the standard object.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception,
                                 argumentError);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(::HWND* window) override {
        if (!window)
            return E_POINTER;
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible: the control's own answers about itself, the standard
    // object's for the rest.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        const TControl::Impl* control = controlOf(child);
        // There is no control for two reasons: the child is an element inside the window, whose
        // name the standard object knows, or the control has ended, and then the call fails rather
        // than give a name for it.
        if (!control)
            return isSelf(child) ? E_FAIL : standard_->get_accName(child, name);
        if (!name)
            return E_POINTER;
        if (control->kind() == TControl::Impl::Kind::Label)
            *name = copyOf(drawnCaption(control->shownCaption));
        else if (!control->accessibleName.empty())
            *name = copyOf(control->accessibleName);
        else
            return standard_->get_accName(child, name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        const TControl::Impl* control = controlOf(child);
        // An empty description counts as none, so the standard object answers, as it does for a
        // child element or an ended control.
        if (!control || control->accessibleDescription.empty())
            return standard_->get_accDescription(child, description);
        if (!description)
            return E_POINTER;
        *description = copyOf(control->accessibleDescription);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        const TControl::Impl* control = controlOf(child);
        // An edit keeps the role the standard object gives it; the kinds below get theirs from
        // what the control does.
        if (!control || control->kind() == TControl::Impl::Kind::Edit)
            return standard_->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        role->vt = VT_I4;
        if (control->kind() == TControl::Impl::Kind::Announcer)
            role->lVal = ROLE_SYSTEM_ALERT;
        else
            role->lVal = isLink(*control) ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATICTEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The standard object answers first, because the code below only changes single bits of
        // its state, leaving others such as invisible or focused as they are. A failure, or a
        // state that is not a VT_I4 number, goes back untouched.
        const HRESULT result = standard_->get_accState(child, state);
        const TControl::Impl* control = controlOf(child);
        if (FAILED(result) || !control || control->kind() != TControl::Impl::Kind::Label ||
            state->vt != VT_I4)
            return result;
        // A link row takes the focus from the keyboard; static text is read only.
        if (isLink(*control))
            state->lVal |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED;
        else
            state->lVal = (state->lVal & ~STATE_SYSTEM_FOCUSABLE) | STATE_SYSTEM_READONLY;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        const TControl::Impl* control = controlOf(child);
        if (!control || control->kind() != TControl::Impl::Kind::Label)
            return standard_->get_accDefaultAction(child, action);
        if (!action)
            return E_POINTER;
        *action = isLink(*control) ? ::SysAllocString(kJumpAction) : nullptr;
        // S_FALSE with a null string tells the client that a label without a click handler has no
        // default action.
        return isLink(*control) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const TControl::Impl* control = controlOf(child);
        if (!control || control->kind() != TControl::Impl::Kind::Label)
            return standard_->accDoDefaultAction(child);
        // Matches get_accDefaultAction, which offers no action for such a label.
        if (!isLink(*control))
            return DISP_E_MEMBERNOTFOUND;
        // The client waits for the answer; the click runs once it has it.
        postLabelClick(window_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that the object can live only on the heap and ends through Release().
    ~ControlAccessible() { standard_->Release(); }

    /// The control when `child` is the object itself and the control is
    /// still there; a client may hold the object past the control's end.
    const TControl::Impl* controlOf(const VARIANT& child) const {
        return isSelf(child) ? TControl::Impl::of(window_) : nullptr;
    }

    // The cast holds only for a control that is a TLabel, so callers sort out other kinds first; a
    // new kind needs its own branch in get_accRole before this is reached. OnClick is read at each
    // question, so a label that gains or loses its handler changes between link and static text
    // for objects already handed out.
    static bool isLink(const TControl::Impl& control) {
        return bool(static_cast<const TLabel&>(control.control()).OnClick);
    }

    ::HWND window_;
    IAccessible* standard_;
    // Starts at 1 for the creator, answerGetObject, which releases it once the client's answer is
    // made.
    ULONG references_ = 1;
};

} // namespace

::LRESULT answerGetObject(TControl::Impl& control, ::WPARAM wParam, ::LPARAM lParam) {
    // Object ids are signed 32-bit numbers. OBJID_CLIENT is -4 and may arrive in a 64-bit lParam
    // as 0x00000000FFFFFFFC, which equals -4 only after the cast.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(::CreateStdAccessibleObject(control.window(), OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&standard))))
        return 0;
    auto* object = new ControlAccessible(control.window(), standard);
    const ::LRESULT answer =
        ::LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // LresultFromObject holds a reference of its own when it succeeds, so the object lives on for
    // the client. When it fails, this is the last reference, and the standard object is released
    // along with it.
    object->Release();
    // A failure comes back as a negative HRESULT; as 0 it makes the window procedure go on to its
    // default handling instead of returning an error code as an object.
    return answer > 0 ? answer : 0;
}

void notifyAccessibleChange(::HWND window, DWORD event) {
    ::NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

std::wstring drawnCaption(std::wstring_view caption) {
    // DrawText draws a last "&", which has no character to underline.
    std::wstring drawn;
    drawn.reserve(caption.size());
    // For "A&&B&" the first "&" is skipped and the second added, and the last stays because
    // nothing follows it: "A&B&". "&Open" gives "Open".
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size())
            ++i;
        drawn += caption[i];
    }
    return drawn;
}

} // namespace vantorel::platform
