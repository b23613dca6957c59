// The error report as Windows shows it: a message box with the program's
// title, the message with its full stop, and the main window as its owner
// once that is on screen.

#include "formfixture.h"

#include <algorithm>
#include <array>

namespace vantorel::test {
namespace {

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
        std::array<wchar_t, 256> text{};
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

class ErrorReportTest : public FormTest {
protected:
    ErrorReportTest() : FormTest(-1) {}
    BoxWatcher boxes; // made before the form, which reports at its creation
};

TEST_F(ErrorReportTest, AMissingHomeListIsReportedAndTheWindowOpensAllTheSame) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The program file's name without its folder and from its first ".".
    EXPECT_EQ(boxes.shown[0].title, L"platform_windows_tests");
    EXPECT_EQ(boxes.shown[0].text, L"File not found.");
    EXPECT_EQ(boxes.shown[0].owner, nullptr) << "the window is not yet on screen";
    EXPECT_TRUE(::IsWindowVisible(window()));
    EXPECT_TRUE(::IsWindowVisible(windowOf(form->Edit1)));

    // Enter in the empty box reads the home list again: the report is now
    // the main window's.
    press(VK_RETURN);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, L"File not found.");
    EXPECT_EQ(boxes.shown[1].owner, window());
    EXPECT_TRUE(::IsWindowEnabled(window())) << "the box gave the window back";
}

} // namespace
} // namespace vantorel::test
