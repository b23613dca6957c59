// Keys as Windows delivers them, through the event loop's translation into
// characters: the input boxes' handlers, Tab, and the link rows.

#include "formfixture.h"

namespace vantorel::test {
namespace {

using KeyboardTest = FormTest;

std::wstring textOf(::HWND window) {
    std::wstring text(256, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TEST_F(KeyboardTest, TypedKeysGoThroughTheBoxHandlers) {
    const ::HWND edit1 = windowOf(form->Edit1);
    // The first key replaces the start text; Esc and the backquote empty
    // the box and never reach it.
    press('X');
    EXPECT_EQ(textOf(edit1), L"x");
    type(L"y`");
    EXPECT_EQ(textOf(edit1), L"");
    type(L"ab");
    press(VK_ESCAPE);
    EXPECT_EQ(textOf(edit1), L"");
    // Chinese text reaches the box whole.
    type(L"\u7ef4\u57fa");
    EXPECT_EQ(form->Edit1->Text(), std::string("\xce\xac\xbb\xf9"));
}

TEST_F(KeyboardTest, EnterRunsCommandsAndTabKeepsToTheBoxes) {
    // "2" shows the second box; Tab goes between the two boxes only.
    type(L"2");
    press(VK_RETURN);
    EXPECT_TRUE(::IsWindowVisible(windowOf(form->Edit2)));
    EXPECT_EQ(textOf(windowOf(form->Edit1)), L"") << "Enter never reaches the box";
    press(VK_TAB);
    EXPECT_EQ(::GetFocus(), windowOf(form->Edit2));
    press(VK_TAB);
    EXPECT_EQ(::GetFocus(), windowOf(form->Edit1));
    press(VK_DOWN);
    press(VK_TAB);
    EXPECT_EQ(::GetFocus(), windowOf(form->Edit1)) << "Tab from a link row goes to the boxes";
}

TEST_F(KeyboardTest, LinkRowsTakeTheFocusFromTheKeyboard) {
    // Down goes from the box to the first link row, on to the next link
    // row past a record without one, and Up back; the focused row draws
    // its frame and the box gets the characters typed there.
    press(VK_DOWN);
    EXPECT_EQ(::GetFocus(), linkRow(1));
    press(VK_DOWN);
    EXPECT_EQ(::GetFocus(), linkRow(3));
    press(VK_UP);
    EXPECT_EQ(::GetFocus(), linkRow(1));
    press(VK_END);
    EXPECT_EQ(::GetFocus(), linkRow(1)) << "End alone is no key of the rows";
    press(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), windowOf(form->Edit1));
    press(VK_DOWN);
    press('Q');
    EXPECT_EQ(::GetFocus(), windowOf(form->Edit1));
    EXPECT_EQ(textOf(windowOf(form->Edit1)), L"q");
    EXPECT_TRUE(trayCalls.empty());
}

TEST_F(KeyboardTest, EnterOnALinkRowOpensItsAddressAndHidesToTheTray) {
    press(VK_DOWN);
    press(VK_DOWN);
    press(VK_RETURN);
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].file, "https://example.org/3");
    EXPECT_EQ(shellCalls[0].operation, "open");
    EXPECT_EQ(shellCalls[0].owner, 0u);
    EXPECT_EQ(shellCalls[0].showCommand, SW_SHOWNORMAL);
    ASSERT_EQ(trayCalls.size(), 1u);
    EXPECT_EQ(trayCalls[0].first, NIM_ADD);
    EXPECT_FALSE(::IsWindowVisible(window()));
}

TEST_F(KeyboardTest, MinimizeGoesToTheTrayAndAPressOnTheIconComesBack) {
    ::SendMessageW(window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(::IsWindowVisible(window()));
    EXPECT_FALSE(::IsIconic(window())) << "the window is hidden, not minimized";
    ASSERT_EQ(trayCalls.size(), 1u);
    const platform::NotifyIconData added = trayCalls[0].second;
    EXPECT_EQ(added.cbSize(), 88u);
    EXPECT_EQ(added.hWnd(), form->Handle());
    EXPECT_EQ(platform::nativeWindow(added.hWnd()), window()) << "the handle is Windows's own";
    EXPECT_EQ(added.uID(), 0u);
    EXPECT_EQ(added.uFlags(), 7u);
    EXPECT_EQ(added.uCallbackMessage(), 0x4C8u);
    EXPECT_EQ(added.hIcon(), form->IconHandle());
    EXPECT_EQ(added.szTip(), "Vantorel");

    // Moving over the icon and other buttons do nothing; the left button's press restores.
    for (const ::LPARAM ignored : {WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONDOWN})
        ::SendMessageW(window(), 0x4C8, 0, ignored);
    EXPECT_FALSE(::IsWindowVisible(window()));
    ::SendMessageW(window(), 0x4C8, 0, WM_LBUTTONDOWN);
    EXPECT_TRUE(::IsWindowVisible(window()));
    EXPECT_TRUE(::IsZoomed(window())) << "back in the size state it had";
    ASSERT_EQ(trayCalls.size(), 2u);
    EXPECT_EQ(trayCalls[1].first, NIM_DELETE);
    EXPECT_EQ(trayCalls[1].second.bytes(), added.bytes());
}

TEST_F(KeyboardTest, OtherSystemCommandsGoToTheDefaultWindowProcedure) {
    // A minimize with low bits set is an ordinary one; restore and maximize
    // work as for any window.
    ::SendMessageW(window(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(::IsZoomed(window()));
    // Restored, the window lies wholly inside the work area, frame included.
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame{};
    ::GetWindowRect(window(), &frame);
    RECT common{};
    ::IntersectRect(&common, &frame, &area);
    EXPECT_TRUE(::EqualRect(&common, &frame));
    EXPECT_GT(frame.right - frame.left, (area.right - area.left) / 2);
    ::SendMessageW(window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(::IsZoomed(window()));
    ::SendMessageW(window(), WM_SYSCOMMAND, SC_MINIMIZE | 2, 0);
    EXPECT_TRUE(::IsIconic(window()));
    EXPECT_TRUE(trayCalls.empty());
}

TEST_F(KeyboardTest, TheShellTakesTheRecordAsTheSystemLaysItOut) {
    // The real shell (Wine's tray here): the 88-byte record becomes the
    // 64-bit shell's earliest one; one icon per window and number.
    platform::setNotifyIconHandler({});
    std::array<char, platform::NotifyIconData::kTipSize> tip{'V', 'a', 'n', 't',
                                                             'o', 'r', 'e', 'l'};
    const platform::NotifyIconData record(form->Handle(), 0, NIF_MESSAGE | NIF_ICON | NIF_TIP,
                                          0x4C8, form->IconHandle(), tip);
    EXPECT_TRUE(platform::Shell_NotifyIconA(NIM_ADD, record));
    EXPECT_FALSE(platform::Shell_NotifyIconA(NIM_ADD, record)) << "the icon is there already";
    EXPECT_TRUE(platform::Shell_NotifyIconA(NIM_DELETE, record));
}

TEST(TrayIcon, RefusesARecordOfAnotherLength) {
    std::array<std::byte, platform::NotifyIconData::kSize> bytes{};
    bytes[0] = std::byte{168};
    EXPECT_FALSE(platform::Shell_NotifyIconA(NIM_ADD, platform::NotifyIconData(bytes)));
}

} // namespace
} // namespace vantorel::test
