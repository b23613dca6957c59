// One program per folder: the mutex's name, and a later start handing over
// to the window of the first.

#include "formfixture.h"

#include "platform/windows/singleinstance.h"

namespace vantorel::test {
namespace {

TEST(InstanceName, IsTheFoldersOwnInTheSessionNamespace) {
    const std::wstring name = platform::instanceName(L"C:\\PROGRAMS\\VANTOREL\\");
    EXPECT_EQ(name.rfind(L"Local\\Vantorel-", 0), 0u);
    EXPECT_EQ(name.size(), std::wstring(L"Local\\Vantorel-").size() + 64);
    EXPECT_EQ(name, platform::instanceName(L"C:\\PROGRAMS\\VANTOREL\\"));
    EXPECT_NE(name, platform::instanceName(L"C:\\PROGRAMS\\VANTOREL2\\"));
}

using SingleInstanceTest = FormTest;

TEST_F(SingleInstanceTest, ALaterStartAsksTheFirstsWindowToComeForward) {
    const std::wstring folder = L"C:\\VANTOREL-TEST-" + std::to_wstring(::GetCurrentProcessId());
    platform::SingleInstance first(folder);
    ASSERT_TRUE(first.isFirst());
    int asked = 0;
    first.serve(*form, [&asked] { ++asked; });

    const platform::SingleInstance later(folder);
    EXPECT_FALSE(later.isFirst());
    EXPECT_EQ(asked, 1);

    const platform::SingleInstance elsewhere(folder + L"\\OTHER");
    EXPECT_TRUE(elsewhere.isFirst());
    EXPECT_EQ(asked, 1);
    first.withdraw();
}

TEST_F(SingleInstanceTest, BringingForwardRestoresTheWindowFromTheTray) {
    ::SendMessageW(window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_FALSE(::IsWindowVisible(window()));
    form->BringToFront({});
    EXPECT_TRUE(::IsWindowVisible(window()));
    EXPECT_TRUE(::IsZoomed(window()));
    ASSERT_EQ(trayCalls.size(), 2u);
    EXPECT_EQ(trayCalls[1].first, NIM_DELETE);
}

} // namespace
} // namespace vantorel::test
