// What screen readers learn of the window through Windows's accessibility
// (AccessibleObjectFromWindow, as a screen reader asks from outside).

#include "formfixture.h"

namespace vantorel::test {
namespace {

using AccessibilityTest = FormTest;

TEST_F(AccessibilityTest, LinkRowsAreFocusableLinksWithTheirPlace) {
    // Record n's address sits in slot 2n, so record 1 is slot 2, just after its title in slot 1.
    const Accessible link(linkRow(1));
    // Accessible's getters use the object pointer unchecked, so the test has to stop here if
    // Windows gave none.
    ASSERT_TRUE(link);
    EXPECT_EQ(link.role(), ROLE_SYSTEM_LINK);
    EXPECT_EQ(link.name(), L"http://example.org/1");
    // The 12 is FormTest's default record count; a fixture with another count changes this text.
    EXPECT_EQ(link.description(), L"\u7b2c 1 \u6761\uff0c\u5171 12 \u6761");
    // Masking and comparing demands both bits; a bare truth test would pass with either one.
    EXPECT_EQ(link.state() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED);
    EXPECT_FALSE(link.state() & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(link.defaultAction().empty());

    press(VK_DOWN);
    // The state is asked anew at each call, so the object obtained before the key press shows the
    // focus move.
    EXPECT_TRUE(link.state() & STATE_SYSTEM_FOCUSED);

    // The default action clicks the row, once its caller has the answer.
    EXPECT_EQ(link->accDoDefaultAction(Accessible::self()), S_OK);
    EXPECT_TRUE(shellCalls.empty());
    pumpMessages();
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].file, "http://example.org/1");
}

TEST_F(AccessibilityTest, HttpsRowsAreLinksPressedLikeTheOthers) {
    // Record 3 is odd, so it has a link, and 3 % 4 is not 1, so homeList gives it https.
    const Accessible link(linkRow(3));
    ASSERT_TRUE(link);
    EXPECT_EQ(link.role(), ROLE_SYSTEM_LINK);
    EXPECT_EQ(link.name(), L"https://example.org/3");
    EXPECT_TRUE(link.state() & STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(link->accDoDefaultAction(Accessible::self()), S_OK);
    pumpMessages();
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].file, "https://example.org/3");
    // Opening a link also puts the window away: one icon is added and the window hidden.
    ASSERT_EQ(trayCalls.size(), 1u);
    EXPECT_EQ(trayCalls[0].first, NIM_ADD);
    EXPECT_FALSE(::IsWindowVisible(window()));
}

TEST_F(AccessibilityTest, OtherRowsAndTheTitleAreStaticText) {
    // Slot 4 is the address line of record 2, an even one, which homeList fills with "no link 2".
    for (const platform::TLabel* label : {form->Label1, slot(1), slot(4)}) {
        const Accessible text(windowOf(label));
        ASSERT_TRUE(text);
        EXPECT_EQ(text.role(), ROLE_SYSTEM_STATICTEXT);
        EXPECT_FALSE(text.state() & STATE_SYSTEM_FOCUSABLE);
        EXPECT_EQ(text->accDoDefaultAction(Accessible::self()), DISP_E_MEMBERNOTFOUND);
    }
    EXPECT_EQ(Accessible(windowOf(slot(1))).name(), L"Title 1");
    EXPECT_EQ(Accessible(windowOf(slot(4))).name(), L"no link 2");
}

TEST_F(AccessibilityTest, BoxesAreTextFieldsWithTheirNames) {
    const Accessible edit1(windowOf(form->Edit1));
    ASSERT_TRUE(edit1);
    EXPECT_EQ(edit1.role(), ROLE_SYSTEM_TEXT);
    EXPECT_EQ(edit1.name(), L"\u641c\u7d22\u5173\u952e\u8bcd");
    EXPECT_EQ(Accessible(windowOf(form->Edit2)).name(),
              L"\u7b2c\u4e8c\u4e2a\u641c\u7d22\u5173\u952e\u8bcd");
}

TEST_F(AccessibilityTest, TheListsLengthIsAnAlert) {
    // The one child of the form that is neither box nor label.
    ::HWND announcer = nullptr;
    // Walks the form's direct children only, in their stacking order.
    for (::HWND child = ::GetWindow(window(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        std::array<wchar_t, 64> name{};
        ::GetClassNameW(child, name.data(), static_cast<int>(name.size()));
        if (std::wstring(name.data()) == L"VantorelAnnouncer")
            announcer = child;
    }
    // A null handle here means no child had that class, and there is nothing to query.
    ASSERT_NE(announcer, nullptr);
    const Accessible alert(announcer);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert.role(), ROLE_SYSTEM_ALERT);
    EXPECT_EQ(alert.name(), L"\u5171 12 \u6761");
}

} // namespace
} // namespace vantorel::test
