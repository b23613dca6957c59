// vantorel-windowbench: the window on the offscreen platform, in process.
// For each case of bench/cases.txt that names "window" on the library of
// VANTOREL_BENCH_MIX, Enter pressed until the rows that fit are drawn; with
// the case named "common", the rows alone, Page Down, and a walk to the
// list's end with its memory: building and drawing the rows that fit should
// add little to the search itself (vantorel-benchmarks times it alone).

#include "benchcases.h"

#include "linkdata/search.h"
#include "mainwindow/unit1.h"
#include "platform/linux/widgetof.h"

#include <QApplication>
#include <QKeyEvent>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace vantorel;
using bench::BenchCase;
using platform::clientAreaOf;
using platform::widgetOf;

/// A window on its own state, shown and drawn once.
struct ShownWindow {
    LinkState state;
    TForm1 form{state, bench::benchLibrary().dir};

    ShownWindow() {
        form.show();
        QCoreApplication::processEvents();
    }
    QWidget* focus() { return widgetOf(form).focusWidget(); }
};

/// Sends a key to `target`, as the keyboard would, and lets the window draw.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers,
                    key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QCoreApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
}

/// Resident memory of this process in KiB.
double residentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024;
}

/// Searches for the case's keyword and puts the focus on the first row.
void toFirstRow(ShownWindow& window, const BenchCase& row) {
    window.form.Edit1->setText(row.first);
    window.form.Edit1->setFocus();
    press(window.focus(), Qt::Key_Return);
    press(window.focus(), Qt::Key_Down);
}

void enterToList(benchmark::State& bench, const BenchCase& row) {
    ShownWindow window;
    window.form.Edit1->setText(row.first); // the box's text is one keyword
    for (auto _ : bench) {
        press(&widgetOf(*window.form.Edit1), Qt::Key_Return);
        benchmark::DoNotOptimize(window.state.ListCount);
    }
    bench::checkSelected(bench, row, window.state.ListCount);
}

void listBuildAndDraw(benchmark::State& bench, const BenchCase& row) {
    // The view's share of Enter to rows: the rows of the same results
    // cleared, built and drawn again, without the search.
    ShownWindow window;
    SearchLibrary(window.state, row.first, {});
    for (auto _ : bench) {
        window.form.ClearList();
        window.form.ShowList(window.state.ResultTable);
        QCoreApplication::processEvents();
    }
}

void pageDown(benchmark::State& bench, const BenchCase& row) {
    // One Page Down in the rows of the results, until the new page is
    // drawn; from the last row the walk starts again at the first.
    ShownWindow window;
    toFirstRow(window, row);
    QWidget* last = nullptr;
    int pages = 0;
    for (auto _ : bench) {
        press(window.focus(), Qt::Key_PageDown);
        ++pages;
        if (window.focus() == last) {
            bench.PauseTiming();
            press(window.focus(), Qt::Key_Home, Qt::ControlModifier);
            last = nullptr;
            bench.ResumeTiming();
        } else {
            last = window.focus();
        }
    }
    bench.counters["matches"] = window.state.ListCount;
    bench.counters["page_pixels"] = window.form.visibleClientRect().Height();
    bench.counters["pages"] = pages;
}

void walkToTheEnd(benchmark::State& bench, const BenchCase& row) {
    // Page Down from the first row of the results to the last, each page
    // drawn; memory before and after.
    for (auto _ : bench) {
        bench.PauseTiming();
        ShownWindow window;
        toFirstRow(window, row);
        const double tenRows = residentKiB();
        bench.ResumeTiming();
        int pages = 0;
        for (QWidget* last = nullptr; window.focus() != last; ++pages) {
            last = window.focus();
            press(window.focus(), Qt::Key_PageDown);
        }
        bench.PauseTiming();
        bench.counters["pages"] = pages;
        bench.counters["rss_ten_rows_KiB"] = tenRows;
        bench.counters["rss_at_the_end_KiB"] = residentKiB();
        bench.counters["labels"] =
            double(clientAreaOf(window.form).findChildren<platform::LabelWidget*>().size());
        bench.ResumeTiming();
    }
}

benchmark::internal::Benchmark* add(const std::string& name,
                                    void (*run)(benchmark::State&, const BenchCase&),
                                    const BenchCase& row, benchmark::TimeUnit unit) {
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [run, row](benchmark::State& bench) { run(bench, row); })
        ->Unit(unit);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return bench::benchmarkMain(argc, argv, "window", [](const BenchCase& row) {
        if (!row.second.empty())
            throw std::runtime_error(row.id() + ": the window searches one keyword");
        if (row.name == "common") {
            add("BM_ListBuildAndDraw", listBuildAndDraw, row, benchmark::kMicrosecond);
            add("BM_PageDown", pageDown, row, benchmark::kMillisecond);
            add("BM_WalkToTheEnd", walkToTheEnd, row, benchmark::kMillisecond)->Iterations(1);
        }
        add("BM_EnterToList/" + row.id(), enterToList, row, benchmark::kMillisecond);
    });
}
