// vantorel-windowbench: the window on the offscreen platform, in process.
// For each case of bench/cases.txt that names "window" on the library of
// VANTOREL_BENCH_MIX, Enter pressed until the rows that fit are drawn; with
// the case named "common", the search alone beside a window, the rows alone,
// Page Down, a walk to the list's end and its memory: building and drawing
// the rows that fit should add little to the search itself.

#include "benchcases.h"

#include "codepage/cp936.h"
#include "linkdata/search.h"
#include "mainwindow/unit1.h"
#include "platform/linux/widgetof.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <cstdio>
#include <malloc.h>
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
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024;
}

/// Searches for the case's keyword and puts the focus on the first row.
void toFirstRow(ShownWindow& window, const BenchCase& row) {
    window.form.Edit1->setText(row.first);
    window.form.Edit1->setFocus();
    press(window.focus(), Qt::Key_Return);
    press(window.focus(), Qt::Key_Down);
}

/// Page Down from the focused row until the focus stays; gives the pages.
int pageToTheEnd(ShownWindow& window) {
    int pages = 0;
    for (QWidget* last = nullptr; window.focus() != last; ++pages) {
        last = window.focus();
        press(window.focus(), Qt::Key_PageDown);
    }
    return pages;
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

void coreSearchBesideWindow(benchmark::State& bench, const BenchCase& row) {
    // The search on the state of a window that is up, as the window's own
    // search runs, but with no key, no list and no drawing.
    ShownWindow window;
    for (auto _ : bench) {
        SearchLibrary(window.state, row.first, {});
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
        const int pages = pageToTheEnd(window);
        bench.PauseTiming();
        bench.counters["pages"] = pages;
        bench.counters["rss_ten_rows_KiB"] = tenRows;
        bench.counters["rss_at_the_end_KiB"] = residentKiB();
        bench.counters["labels"] =
            double(clientAreaOf(window.form).findChildren<platform::LabelWidget*>().size());
        // A second walk draws nothing new: what it adds is the rows' own.
        press(window.focus(), Qt::Key_Home, Qt::ControlModifier);
        pageToTheEnd(window);
        bench.counters["rss_after_a_second_walk_KiB"] = residentKiB();
        // What of that is free heap that the C library keeps, not live data.
        ::malloc_trim(0);
        bench.counters["rss_after_malloc_trim_KiB"] = residentKiB();
        bench.ResumeTiming();
    }
}

void textsDrawnAlone(benchmark::State& bench, const BenchCase& row) {
    // The floor under the walk's memory: every title and address of the same
    // results drawn once in the rows' font into an image the window's size,
    // with no label at all. What that adds is Qt's glyph cache and the font's
    // data, which any view that shows these texts pays. Run it in a process
    // of its own (--benchmark_filter), as the walk, so that neither finds the
    // other's glyphs cached.
    for (auto _ : bench) {
        bench.PauseTiming();
        ShownWindow window;
        toFirstRow(window, row);
        const auto* label = clientAreaOf(window.form).findChild<platform::LabelWidget*>();
        QImage page(widgetOf(window.form).size(), QImage::Format_RGB32);
        page.fill(Qt::white); // counted before, as the window's own pixels are
        QPainter painter(&page);
        painter.setFont(label->font());
        const double tenRows = residentKiB();
        const LinkTable& results = window.state.ResultTable;
        bench.ResumeTiming();
        for (int record = 0; record < window.state.ListCount; ++record) {
            for (std::string_view text : {std::string_view(results[record].Title),
                                          std::string_view(results[record].Address)})
                painter.drawText(QPoint(8, 40), QString::fromStdString(cp936::toUtf8(text)));
        }
        bench.PauseTiming();
        painter.end();
        bench.counters["rss_ten_rows_KiB"] = tenRows;
        bench.counters["rss_after_the_texts_KiB"] = residentKiB();
        ::malloc_trim(0);
        bench.counters["rss_after_malloc_trim_KiB"] = residentKiB();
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
            add("BM_CoreSearchBesideWindow", coreSearchBesideWindow, row, benchmark::kMillisecond);
            add("BM_ListBuildAndDraw", listBuildAndDraw, row, benchmark::kMicrosecond);
            add("BM_PageDown", pageDown, row, benchmark::kMillisecond);
            add("BM_WalkToTheEnd", walkToTheEnd, row, benchmark::kMillisecond)->Iterations(1);
            add("BM_TextsDrawnAlone", textsDrawnAlone, row, benchmark::kMillisecond)->Iterations(1);
        }
        add("BM_EnterToList/" + row.id(), enterToList, row, benchmark::kMillisecond);
    });
}
