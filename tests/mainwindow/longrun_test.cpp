// Long runs: many searches, walks down long lists, home reloads and trips
// into the tray in a row must leave no label, icon or memory behind, and
// the program must write nothing anywhere.

#include "formfixture.h"

#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace vantorel;

namespace {

/// Resident memory of this process in KiB.
long residentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// A library of `count` records spread over the library file and 20 member
/// files, titles mixing Chinese and Latin words.
void writeLibrary(const test::TempFolder& folder, int count) {
    const char* words[] = {"Qt", "cmake", "新闻", "地图", "Debian", "字典", "Guide", "编程"};
    std::string catalog;
    std::vector<std::string> files(21);
    for (int i = 0; i < count; ++i) {
        std::string title = words[i % 8];
        title += " ";
        title += words[(i / 8) % 8];
        title += " " + std::to_string(i);
        files[size_t(i % 21)] +=
            cp936::fromUtf8(title) + "\r\nhttp://example.org/" + std::to_string(i) + "\r\n";
    }
    folder.write("vtwzk.txt", files[0]);
    for (int f = 1; f <= 20; ++f) {
        catalog += "part" + std::to_string(f) + "\n";
        folder.write("part" + std::to_string(f) + ".txt", files[size_t(f)]);
    }
    folder.write("vtml.txt", catalog);
}

/// Every file below `root` with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>
snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                        entry.last_write_time()};
    return files;
}

int repeat(const char* name, int normal) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? normal : value.toInt();
}

} // namespace

class LongRunTest : public QObject {
    Q_OBJECT
private slots:
    void searchesAndReloadsKeepMemoryFlat();
    void trayCyclesLeaveNothingBehind();
    void writesNothing();
};

void LongRunTest::searchesAndReloadsKeepMemoryFlat() {
    const int rounds = repeat("VANTOREL_LONGRUN_SEARCHES", 1000);
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("home", 10));
    writeLibrary(fixture.folder, 100000);
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;

    const char* keywords[] = {"QT", "新闻", "guide 1", "nothing at all", ""};
    long afterFirst = 0;
    for (int round = 0; round < rounds; ++round) {
        form.Edit1->setText(cp936::fromUtf8(keywords[round % 5]));
        QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
        if (round % 5 == 0) {
            // Down the whole list and back: rows are built and released on the way.
            QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QCoreApplication::processEvents(); // as the running program's event loop would
        if (round == 4)
            afterFirst = residentKiB(); // every kind of action has run once
    }
    form.Edit1->setText(cp936::fromUtf8("QT"));
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    int expected = 0; // titles whose first or second word is "Qt"
    for (int i = 0; i < 100000; ++i)
        expected += i % 8 == 0 || (i / 8) % 8 == 0;
    QCOMPARE(fixture.state->ListCount, expected);
    // The rows that fit the window, however long the list.
    QVERIFY(fixture.listLabels().size() >= size_t(20));
    QVERIFY(fixture.listLabels().size() <= size_t(200));
    const long afterLast = residentKiB();
    qInfo("resident after the first round of actions %ld KiB, after %d: %ld KiB", afterFirst,
          rounds, afterLast);
    QVERIFY2(afterLast <= afterFirst * 105 / 100, "memory grew over the run");
}

void LongRunTest::trayCyclesLeaveNothingBehind() {
    const int cycles = repeat("VANTOREL_LONGRUN_CYCLES", 1000);
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("home", 3));
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    long afterFirst = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        platform::SendMessageA(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        QVERIFY(form.isHidden());
        platform::SendMessageA(form.Handle(), TrayCallbackMessage, 0, WM_LBUTTONDOWN);
        QVERIFY(widgetOf(form).isVisible());
        fixture.tray.calls.clear();        // the recorder's memory is not the program's
        QCoreApplication::processEvents(); // as the running program's event loop would
        if (cycle == 0)
            afterFirst = residentKiB();
    }
    QCOMPARE(fixture.tray.icons, 0);
    QCOMPARE(fixture.listLabels().size(), size_t(6));
    const long afterLast = residentKiB();
    qInfo("resident after the first cycle %ld KiB, after %d: %ld KiB", afterFirst, cycles,
          afterLast);
    QVERIFY(afterLast <= afterFirst * 105 / 100);
}

void LongRunTest::writesNothing() {
    // Fresh places where a program might keep settings or caches.
    test::TempFolder home;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(variable, QByteArray::fromStdString(home.dir() + variable));

    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("home", 3));
    writeLibrary(fixture.folder, 300);
    const auto before = snapshot(fixture.folder.dir());
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    for (const char* typed : {"qt", "", "5", "3", "2", "guide", "1", "b"}) {
        form.Edit1->setText(typed);
        QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    }
    QTest::mouseClick(fixture.listLabels().at(1), Qt::LeftButton);
    fixture.form.reset();

    QVERIFY(snapshot(fixture.folder.dir()) == before);
    QVERIFY(std::filesystem::is_empty(home.dir()));
}

QTEST_MAIN(LongRunTest)
#include "longrun_test.moc"
