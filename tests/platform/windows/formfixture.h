#pragma once

// Shared set-up of the Windows backend's tests: a program folder with a
// home list, TForm1 shown maximized on it, recorders in place of the shell
// and the tray, and the form's messages delivered as the event loop would.

#include "mainwindow/unit1.h"
#include "platform/shell.h"
#include "platform/trayicon.h"
#include "platform/windows/native.h"
#include "platform/windows/tcontrolimpl.h"
#include "support/tempfolder.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <oleacc.h>
#include <string>
#include <utility>
#include <vector>

namespace vantorel::test {

/// A home list of `records` records; the odd ones have web addresses,
/// http and https by turns (1, 5, 9 ... http), unless `links` is false.
inline std::string homeList(int records, bool links = true) {
    std::string text;
    for (int i = 1; i <= records; ++i) {
        const std::string scheme = i % 4 == 1 ? "http://" : "https://";
        text += "Title " + std::to_string(i) + "\r\n" +
                (links && i % 2 ? scheme + "example.org/" + std::to_string(i)
                                : "no link " + std::to_string(i)) +
                "\r\n";
    }
    return text;
}

/// Delivers every message waiting for this thread.
inline void pumpMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

class FormTest : public ::testing::Test {
protected:
    /// A home list of `records` records; none at all for a negative number.
    explicit FormTest(int records = 12, bool links = true) {
        if (records >= 0)
            folder_.write("vtsy.txt", homeList(records, links));
    }

    void SetUp() override {
        previousShell_ = platform::setShellExecuteHandler(
            [this](const platform::ShellExecuteCall& call) -> std::intptr_t {
                shellCalls.push_back(call);
                return 42;
            });
        previousTray_ = platform::setNotifyIconHandler(
            [this](std::uint32_t message, const platform::NotifyIconData& data) {
                trayCalls.emplace_back(message, data);
                return true;
            });
        form = std::make_unique<TForm1>(*state_, folder_.dir());
        form->showMaximized();
        // Where no window manager hands it over, the window takes the
        // keyboard itself, as a start from the desktop gives it.
        ::SetForegroundWindow(window());
        ::SetActiveWindow(window());
        pumpMessages();
    }

    void TearDown() override {
        form.reset();
        pumpMessages();
        platform::setShellExecuteHandler(previousShell_);
        platform::setNotifyIconHandler(previousTray_);
    }

    ::HWND window() const { return platform::nativeWindow(form->Handle()); }
    static ::HWND windowOf(const platform::TControl* control) { return control->impl().window(); }
    /// The label in slot `slot` of the list view.
    platform::TLabel* slot(int slot) const {
        return form->LabelSlots.at(static_cast<std::size_t>(slot));
    }
    ::HWND linkRow(int record) const { return windowOf(slot(2 * record)); }

    /// A key pressed and released on the focused window, through the
    /// event loop's translation into characters.
    static void press(UINT virtualKey) {
        const ::HWND focused = ::GetFocus();
        ASSERT_NE(focused, nullptr);
        const UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
        ::PostMessageW(focused, WM_KEYDOWN, virtualKey, static_cast<::LPARAM>(1 | scan << 16));
        ::PostMessageW(focused, WM_KEYUP, virtualKey,
                       static_cast<::LPARAM>(1 | scan << 16 | 0xC0000000u));
        pumpMessages();
    }

    /// Characters typed into the focused window.
    static void type(std::wstring_view text) {
        for (const wchar_t character : text) {
            ::SendMessageW(::GetFocus(), WM_CHAR, character, 1);
            pumpMessages();
        }
    }

    const TempFolder& folder() const { return folder_; }

    std::vector<platform::ShellExecuteCall> shellCalls;
    std::vector<std::pair<std::uint32_t, platform::NotifyIconData>> trayCalls;
    std::unique_ptr<TForm1> form;

private:
    TempFolder folder_;
    std::unique_ptr<LinkState> state_ = std::make_unique<LinkState>();
    platform::ShellExecuteHandler previousShell_;
    platform::NotifyIconHandler previousTray_;
};

/// A message box as it was shown.
struct ShownBox {
    std::wstring title;
    std::wstring text;
    ::HWND owner = nullptr;
};

/// Records each message box this thread opens and answers it with OK.
class BoxWatcher {
public:
    BoxWatcher() {
        current_ = this;
        hook_ = ::SetWindowsHookExW(WH_CBT, &BoxWatcher::watch, nullptr, ::GetCurrentThreadId());
    }
    ~BoxWatcher() {
        ::UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    std::vector<ShownBox> shown;

private:
    static ::LRESULT CALLBACK watch(int code, ::WPARAM wParam, ::LPARAM lParam) {
        const auto box = reinterpret_cast<::HWND>(wParam);
        if (code == HCBT_ACTIVATE && current_ && isNewBox(box)) {
            current_->seen_.push_back(box);
            // Read once the box has its texts, from its own event loop.
            ::SetTimer(box, 1, 0, &BoxWatcher::read);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK read(::HWND box, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(box, timer);
        std::array<wchar_t, 256> title{};
        ::GetWindowTextW(box, title.data(), static_cast<int>(title.size()));
        // A message box's text is its static control 0xFFFF.
        std::array<wchar_t, 1024> text{};
        ::GetDlgItemTextW(box, 0xFFFF, text.data(), static_cast<int>(text.size()));
        if (current_)
            current_->shown.push_back({title.data(), text.data(), ::GetWindow(box, GW_OWNER)});
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    }

    /// A dialog of the system's class that was not seen before; a box is
    /// activated more than once, and other windows are activated too.
    static bool isNewBox(::HWND window) {
        std::array<wchar_t, 16> name{};
        ::GetClassNameW(window, name.data(), static_cast<int>(name.size()));
        return std::wstring(name.data()) == L"#32770" &&
               std::find(current_->seen_.begin(), current_->seen_.end(), window) ==
                   current_->seen_.end();
    }

    static inline BoxWatcher* current_ = nullptr;
    HHOOK hook_ = nullptr;
    std::vector<::HWND> seen_;
};

/// The client object that Windows's accessibility hands to screen readers for `window`.
class Accessible {
public:
    explicit Accessible(::HWND window) {
        ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                     __uuidof(IAccessible), reinterpret_cast<void**>(&object_));
    }
    ~Accessible() {
        if (object_)
            object_->Release();
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    IAccessible* operator->() const { return object_; }

    static VARIANT self() {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = CHILDID_SELF;
        return child;
    }
    long role() const {
        VARIANT role{};
        object_->get_accRole(self(), &role);
        return role.vt == VT_I4 ? role.lVal : -1;
    }
    long state() const {
        VARIANT state{};
        object_->get_accState(self(), &state);
        return state.vt == VT_I4 ? state.lVal : 0;
    }
    std::wstring name() const { return text(&IAccessible::get_accName); }
    std::wstring description() const { return text(&IAccessible::get_accDescription); }
    std::wstring defaultAction() const { return text(&IAccessible::get_accDefaultAction); }

private:
    std::wstring text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR value = nullptr;
        (object_->*get)(self(), &value);
        std::wstring result = value ? std::wstring(value, ::SysStringLen(value)) : L"";
        ::SysFreeString(value);
        return result;
    }

    IAccessible* object_ = nullptr;
};

} // namespace vantorel::test
