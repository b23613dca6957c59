// The error report as Windows shows it: a message box with the program's
// title, the message with its full stop, and the main window as its owner
// once that is on screen.

#include "formfixture.h"

namespace vantorel::test {
namespace {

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
