// The Linux backend's form: who owns the controls, which control has the
// focus, and the hooks through which the form hears of its window.

#include "platform/linux/widgetof.h"
#include "platform/tedit.h"
#include "platform/tform.h"
#include "platform/tlabel.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace vantorel::platform;

namespace {

/// A label that counts its own destruction.
class CountedLabel : public TLabel {
public:
    CountedLabel(TForm& owner, int& destroyed) : TLabel(owner), destroyed_(destroyed) {}
    ~CountedLabel() override { ++destroyed_; }

private:
    int& destroyed_;
};

/// A form that counts its hooks' calls.
class CountingForm : public TForm {
public:
    int resized = 0;
    int viewChanged = 0;

protected:
    void Resize() override { ++resized; }
    void ClientViewChanged() override { ++viewChanged; }
};

} // namespace

class TFormTest : public QObject {
    Q_OBJECT
private slots:
    void theFormDeletesTheControlsLeft();
    void focusedControl();
    void hooksFollowTheWindow();
    void onCloseRunsWhenTheWindowCloses();
};

void TFormTest::theFormDeletesTheControlsLeft() {
    int destroyed = 0;
    QPointer<QWidget> keptWidget;
    {
        auto form = std::make_unique<TForm>();
        auto* early = new CountedLabel(*form, destroyed);
        auto* kept = new CountedLabel(*form, destroyed);
        new TEdit(*form);
        keptWidget = &widgetOf(*kept);
        QCOMPARE(labelsOn(*form).size(), size_t(2));

        delete early; // taken off the form at once
        QCOMPARE(destroyed, 1);
        QCOMPARE(labelsOn(*form), std::vector<TLabel*>{kept});
        QVERIFY(keptWidget);
    }
    QCOMPARE(destroyed, 2); // the one left went with the form, once
    QVERIFY(!keptWidget);
}

void TFormTest::focusedControl() {
    TForm form;
    auto* edit = new TEdit(form);
    auto* label = new TLabel(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&widgetOf(form)));
    edit->setFocus();
    QCOMPARE(form.focusedControl(), edit);
    QVERIFY(edit->hasFocus());
    label->setFocus(); // a label takes the focus from the program alone
    QCOMPARE(form.focusedControl(), label);
    QVERIFY(!edit->hasFocus());
    delete label;
    QVERIFY(form.focusedControl() != label);
}

void TFormTest::hooksFollowTheWindow() {
    CountingForm form;
    form.setBounds(TRect::Sized(0, 0, 400, 300));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widgetOf(form)));
    QTRY_VERIFY(form.resized > 0);
    const int resized = form.resized;
    widgetOf(form).resize(500, 200);
    QTRY_VERIFY(form.resized > resized);

    // A control below the window makes the client area scroll; scrolling
    // moves the part seen.
    auto* low = new TLabel(form);
    low->setBounds(TRect::Sized(0, 1000, 50, 20));
    low->show();
    form.updateScrollRange();
    QTRY_VERIFY(form.visibleClientRect().Height() > 0);
    QCoreApplication::processEvents();
    const int changed = form.viewChanged;
    form.ensureVisibleVertically(*low);
    QVERIFY(form.viewChanged > changed);
    QVERIFY(form.visibleClientRect().Top > 0);
    QVERIFY(form.visibleClientRect().Bottom >= 1020);
    form.scrollClientToTop();
    QCOMPARE(form.visibleClientRect().Top, 0);
}

void TFormTest::onCloseRunsWhenTheWindowCloses() {
    TForm form;
    int closed = 0;
    form.OnClose = [&closed] { ++closed; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widgetOf(form)));
    SendMessageA(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    QCOMPARE(closed, 1);
    QVERIFY(form.isHidden());
}

QTEST_MAIN(TFormTest)
#include "tform_test.moc"
