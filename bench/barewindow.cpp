// A bare Qt window, shown maximized: the yardstick for the program's memory
// after start-up.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.showMaximized();
    return application.exec();
}
