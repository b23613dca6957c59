// A bare Qt window, shown maximized: the yardstick for the program's memory
// and start-up time.
//
//   vantorel-barewindow           the window alone: no text, so Qt never reads
//                                 the font configuration or a font
//   vantorel-barewindow --text    with one line of Chinese text in the list's
//                                 font (SungtiL GB through "宋体", 20 px): the
//                                 least that any window showing the program's
//                                 texts pays for fonts

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* line = new QLabel(QStringLiteral("中文网址大全 http://www.example.com/"), &window);
        QFont font = QApplication::font();
        font.setFamily(QStringLiteral("宋体"));
        font.setPixelSize(20);
        line->setFont(font);
        line->move(30, 120);
    }
    window.showMaximized();
    return application.exec();
}
