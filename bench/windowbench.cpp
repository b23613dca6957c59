// vantorel-windowbench: the window on the offscreen platform, in process.
// For each case of bench/cases.txt that names "window" on the library of
// VANTOREL_BENCH_MIX, Enter pressed until the rows that fit are drawn
// (vantorel-benchmarks times the search alone).

#include "benchcases.h"

#include "mainwindow/unit1.h"
#include "platform/linux/widgetof.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using namespace vantorel;
using bench::BenchCase;

void enterToList(benchmark::State& bench, const BenchCase& row) {
    LinkState state;
    TForm1 form{state, bench::benchLibraryDir()};
    form.show();
    QCoreApplication::processEvents();
    form.Edit1->setText(row.first); // the box's text is one keyword
    QWidget& box = platform::widgetOf(*form.Edit1);
    for (auto _ : bench) {
        // As the keyboard sends it, then until the window has drawn.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(&box, &enter);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(state.ListCount);
    }
    bench::checkSelected(bench, row, state.ListCount);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return bench::benchmarkMain(argc, argv, "window", "BM_EnterToList", enterToList);
}
