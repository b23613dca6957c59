// Data files saved as UTF-8 or as UTF-16 ("Unicode"): the window shows their
// texts as it shows those of the same files in code page 936.

#include "formfixture.h"

#include "support/utf16.h"

#include <QTest>

using namespace vantorel;

namespace {

// Runs two scenarios, the home list and a library search, once for each encoding row. writeAs
// stores the same UTF-8 literal in the row's encoding, the fixture then builds the window, and the
// captions are compared with one expected list, so a row fails as soon as its encoding changes
// what is shown. The data file has to be written before the window is created.
const std::string kBom = "\xEF\xBB\xBF";

/// Writes `utf8` text to the data file `name` in the encoding of the test row.
void writeAs(test::FormFixture& fixture, const QString& encoding, const std::string& name,
             const std::string& utf8) {
    // The row's text selects the branch, so it must match these strings exactly. Text that matches
    // none of them ends in the last branch and is written with a byte-order mark.
    if (encoding == "code page 936")
        fixture.write(name, utf8); // FormFixture::write stores code page 936
    else if (encoding == "UTF-16 little endian")
        fixture.folder.write(name, test::utf16LeFile(utf8));
    else if (encoding == "UTF-16 big endian")
        fixture.folder.write(name, test::utf16BeFile(utf8));
    else
        fixture.folder.write(name, encoding == "UTF-8" ? utf8 : kBom + utf8);
}

} // namespace

class Utf8DataFilesTest : public QObject {
    Q_OBJECT
private slots:
    void homeListShownAlike_data();
    void homeListShownAlike();
    void searchShowsUtf8LibraryTitles_data();
    void searchShowsUtf8LibraryTitles();
};

void Utf8DataFilesTest::homeListShownAlike_data() {
    QTest::addColumn<QString>("encoding");
    QTest::newRow("code page 936") << QStringLiteral("code page 936");
    QTest::newRow("UTF-8") << QStringLiteral("UTF-8");
    QTest::newRow("UTF-8 with a byte-order mark") << QStringLiteral("UTF-8 with a byte-order mark");
    QTest::newRow("UTF-16 little endian") << QStringLiteral("UTF-16 little endian");
    QTest::newRow("UTF-16 big endian") << QStringLiteral("UTF-16 big endian");
}

void Utf8DataFilesTest::homeListShownAlike() {
    QFETCH(QString, encoding);
    test::FormFixture fixture;
    // The quotes, the middle dot and é all exist in code page 936 too, so the first row can hold
    // the same text as the others.
    writeAs(
        fixture, encoding, "vtsy.txt",
        "- 首页\r\n中文标题\r\nhttp://a.example/\r\n\r\n“Quoted” · Café\r\nhttp://b.example/\r\n");
    fixture.create();
    QCOMPARE(fixture.captions(), QStringList({"中文标题", "http://a.example/", "“Quoted” · Café",
                                              "http://b.example/"}));
    // Four captions but two entries: each entry shows a title and an address.
    QCOMPARE(fixture.state->ListCount, 2);
}

void Utf8DataFilesTest::searchShowsUtf8LibraryTitles_data() {
    homeListShownAlike_data();
}

void Utf8DataFilesTest::searchShowsUtf8LibraryTitles() {
    QFETCH(QString, encoding);
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "");
    writeAs(fixture, encoding, "vtwzk.txt",
            "新闻 首页\nhttp://news/\n体育 Guide\nhttp://sport/\n新闻 Guide\nhttp://zh/\n");
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    // The box takes code page 936 bytes in every row, so a hit shows that the library text was
    // matched whatever its file's encoding. Of the three pairs, only 体育 Guide lacks the word and
    // drops out.
    form.Edit1->setText(cp936::fromUtf8("新闻"));
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    QCOMPARE(fixture.captions(),
             QStringList({"新闻 首页", "http://news/", "新闻 Guide", "http://zh/"}));
}

QTEST_MAIN(Utf8DataFilesTest)
#include "utf8datafiles_test.moc"
