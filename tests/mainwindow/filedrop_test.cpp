// Files dropped onto the window: taken anywhere on it (the input box
// included), handed to the import once the drop is over, the outcome shown
// in a message, then the home list as at start.

#include "formfixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <fstream>
#include <iterator>

using namespace vantorel;

namespace {

/// The calls the window made to the import, answered with `outcome`.
struct ImportRecorder {
    // One call's arguments, copied so that they can be compared after the import has returned.
    struct Call {
        std::vector<std::filesystem::path> sources;
        std::filesystem::path programFolder;
    };
    std::vector<Call> calls;
    // Read when the import is called, so it may be set before or after function(). In the tests
    // status 0 goes with the information icon and status 1 with the critical one.
    bookmarks::ImportOutcome outcome;

    // The returned function keeps a pointer to this recorder, so the recorder must stay alive and
    // in place for as long as the form may call it.
    BookmarkImport function() {
        return [this](const std::vector<std::filesystem::path>& sources,
                      const std::filesystem::path& programFolder) {
            calls.push_back({sources, programFolder});
            return outcome;
        };
    }
};

/// Drags `data` over the window to the middle of `control`, as the window
/// system hands a drag to the window, and drops it there when the window
/// takes it; whether it did.
bool dropOnto(TForm1& form, const platform::TControl& control, const QMimeData& data) {
    // The window must have been shown before, since windowHandle() is null until the native window
    // exists.
    QWidget& window = widgetOf(form);
    const QWidget& target = widgetOf(control);
    // The events carry window coordinates, so the middle of the control is translated from its
    // own.
    const QPointF at = target.mapTo(&window, target.rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    // Sent to the QWindow and not to the control, so that Qt itself picks the widget under the
    // point. This is what puts the input box's own drop handling to the test.
    QCoreApplication::sendEvent(window.windowHandle(), &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &move);
    // The answer to the move decides, as it is the last one before the button is let go. A refused
    // drag ends with a leave event and no drop, which keeps the window from staying in a drag.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window.windowHandle(), &leave);
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &drop);
    return drop.isAccepted();
}

// A path made from char8_t text is read as UTF-8 on every platform, while one made from a plain
// string follows the native narrow encoding, which on Windows need not be UTF-8.
std::filesystem::path utf8Path(const std::string& utf8) {
    return std::u8string(utf8.begin(), utf8.end());
}

// The caller owns the result; the tests hold it in a unique_ptr until the drop has been delivered.
QMimeData* filesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Captions come as title, then address, so these two strings are one record.
const QStringList kHomeList{"Home", "http://home.example/"};

} // namespace

// Qt Test runs the private slots as tests, each with a fixture of its own. The first two put a
// recorder in the import's place; the last runs the real import on a real file.
class FileDropTest : public QObject {
    Q_OBJECT
private slots:
    void droppedFilesAreImportedAndTheHomeListShown_data();
    void droppedFilesAreImportedAndTheHomeListShown();
    void onlyLocalFilesAreTaken();
    void aDroppedBookmarksFileComesIntoTheLibrary();
};

// Qt Test pairs this with the slot of the same name without _data and runs that slot once for each
// row. The icons are stored as int, a type the test data can hold without registration.
void FileDropTest::droppedFilesAreImportedAndTheHomeListShown_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<int>("icon");
    QTest::newRow("done, onto the list") << 0 << "list" << int(QMessageBox::Information);
    QTest::newRow("done, onto the input box") << 0 << "box" << int(QMessageBox::Information);
    QTest::newRow("failed") << 1 << "list" << int(QMessageBox::Critical);
}

void FileDropTest::droppedFilesAreImportedAndTheHomeListShown() {
    QFETCH(int, status);
    QFETCH(QString, onto);
    QFETCH(int, icon);
    test::FormFixture fixture;
    // The library file is empty and the catalog names "more", so the search below can find its
    // record only by way of more.txt.
    fixture.write("vtsy.txt", "Home\r\nhttp://home.example/\r\n");
    fixture.write("vtwzk.txt", "");
    fixture.write("vtml.txt", "more\r\n");
    fixture.write("more.txt", "Debian news\r\nhttp://www.debian.org/News/\r\n");
    QVERIFY(fixture.createShown(QRect(0, 0, 1000, 700)));
    TForm1& form = *fixture.form;
    ImportRecorder import;
    import.outcome = {status, status == 0 ? "2 links from 书签.html into bookmarks.txt"
                                          : "书签.html: not a bookmarks file"};
    form.ImportBookmarks = import.function();
    // A search result is shown when the files come.
    form.Edit1->setText("debian");
    // Return runs the search. Its result must be on screen first, or the home list at the end
    // would prove no change.
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    QCOMPARE(fixture.captions(), QStringList({"Debian news", "http://www.debian.org/News/"}));

    test::ReportCatcher reports;
    // Neither dropped file is created, as the recorder only notes paths. The Chinese name and the
    // space show that paths come through the file URLs unaltered.
    const QString file = QString::fromStdString(fixture.folder.path("书签.html"));
    const std::unique_ptr<QMimeData> data(filesData({file, "/tmp/other file.json"}));
    // The cast gives both branches one type, the common base, which the conditional operator
    // needs.
    const platform::TControl& target = onto == "box"
                                           ? static_cast<const platform::TControl&>(*form.Edit1)
                                           : *form.LabelSlots.at(1);
    QVERIFY(dropOnto(form, target, *data));

    // Waits, because the import runs after the drop event has returned and so needs the event loop
    // to turn.
    QTRY_COMPARE(reports.reports.size(), std::size_t{1});
    QCOMPARE(reports.reports[0].text, QString::fromStdString(import.outcome.message));
    QCOMPARE(int(reports.reports[0].icon), icon);
    QCOMPARE(reports.reports[0].buttons, QMessageBox::Ok);
    // Both files arrive in a single call, in the order they were dropped, not in one call for
    // each.
    QCOMPARE(import.calls.size(), std::size_t{1});
    QCOMPARE(import.calls[0].sources,
             (std::vector<std::filesystem::path>{utf8Path(fixture.folder.path("书签.html")),
                                                 "/tmp/other file.json"}));
    QCOMPARE(import.calls[0].programFolder, utf8Path(fixture.folder.dir()));
    // Waited for as well, since the list is shown again only after the message. ListCount is then
    // 1 for two captions, because it counts records.
    QTRY_COMPARE(fixture.captions(), kHomeList);
    QCOMPARE(fixture.state->ListCount, 1);
}

void FileDropTest::onlyLocalFilesAreTaken() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "Home\r\nhttp://home.example/\r\n");
    QVERIFY(fixture.createShown(QRect(0, 0, 1000, 700)));
    TForm1& form = *fixture.form;
    ImportRecorder import;
    form.ImportBookmarks = import.function();

    // Text that merely looks like an address carries no URL, and the second case carries a URL
    // that is not a local file. Both must be refused while dragging.
    QMimeData text;
    text.setText("http://dragged.example/");
    QVERIFY(!dropOnto(form, *form.LabelSlots.at(1), text));
    QMimeData remote;
    remote.setUrls({QUrl("https://dragged.example/bookmarks.html")});
    QVERIFY(!dropOnto(form, *form.LabelSlots.at(1), remote));
    // An import would start only after the drop, so the loop runs for 50 ms; checked at once, the
    // list of calls would be empty in any case.
    QTest::qWait(50);
    QVERIFY(import.calls.empty());
}

void FileDropTest::aDroppedBookmarksFileComesIntoTheLibrary() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "Home\r\nhttp://home.example/\r\n");
    fixture.write("vtwzk.txt", "");
    fixture.write("vtml.txt", "more\r\n");
    fixture.write("more.txt", "Debian news\r\nhttp://www.debian.org/News/\r\n");
    // A folder apart from the program's, so the file comes from outside the library it is imported
    // into.
    test::TempFolder downloads;
    downloads.write("书签.html", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                                 "<DT><H3>新闻</H3>\n<DL><p>\n"
                                 "<DT><A HREF=\"https://news.example/\">每日新闻</A>\n</DL><p>\n"
                                 "<DT><A HREF=\"javascript:void(0)\">Bookmarklet</A>\n</DL><p>\n");
    QVERIFY(fixture.createShown(QRect(0, 0, 1000, 700)));
    TForm1& form = *fixture.form;
    form.ImportBookmarks = bookmarks::importBookmarks;

    test::ReportCatcher reports;
    const std::unique_ptr<QMimeData> data(
        filesData({QString::fromStdString(downloads.path("书签.html"))}));
    QVERIFY(dropOnto(form, *form.LabelSlots.at(1), *data));
    QTRY_COMPARE(reports.reports.size(), std::size_t{1});
    QCOMPARE(reports.reports[0].icon, QMessageBox::Information);
    const QString message = reports.reports[0].text;
    // The message names both the source and the text file made from it, 书签.html and 书签.txt.
    QVERIFY2(message.contains("书签.html") && message.contains("书签.txt"), qPrintable(message));
    QTRY_COMPARE(fixture.captions(), kHomeList);

    // The catalog's line is added in its own line ending, and the link is
    // found by a word of its title.
    std::ifstream catalog(fixture.folder.path("vtml.txt"), std::ios::binary);
    // Opened as binary above, so that CR LF is compared byte for byte and not turned into LF on
    // Windows. The new name is in code page 936, two bytes for each character: 6 bytes of old
    // text, 4 of name and 2 of line end make 12.
    const std::string catalogText{std::istreambuf_iterator<char>(catalog), {}};
    QCOMPARE(catalogText, "more\r\n" + cp936::fromUtf8("书签") + "\r\n");
    form.Edit1->setText(cp936::fromUtf8("新闻"));
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    // One record, title and address, found through the catalog line just added without restarting
    // the program.
    QCOMPARE(fixture.captions().size(), 2);
    QCOMPARE(fixture.captions().at(1), "https://news.example/");
    // Still the import's message alone: the search over the new file raised no error box.
    QCOMPARE(reports.reports.size(), std::size_t{1});
}

// Supplies main() with a QApplication. The moc output is included below it because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_MAIN(FileDropTest)
#include "filedrop_test.moc"
