// Enter-to-list in the window for each case of bench/cases.txt that names
// "window" on the library of VANTOREL_BENCH_MIX, next to the core search
// beside a window and the least work any search must do (FloorWork, in
// memory already used once), and Page Down through the rows of the case
// named "common", on the offscreen platform: building and drawing the rows
// that fit the window should add little to the search itself.

#include "floorwork.h"
#include "inprocess.h"

#include "codepage/cp936.h"
#include "linkdata/search.h"
#include "mainwindow/unit1.h"
#include "platform/linux/widgetof.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace vantorel;
using platform::clientAreaOf;
using platform::widgetOf;

std::unique_ptr<bench::BenchLibrary> gLibrary;
std::string gCommon; ///< the keyword of the library's case "common"

/// A window on its own state, shown and drawn once.
struct ShownWindow {
    LinkState state;
    TForm1 form{state, gLibrary->dir()};

    ShownWindow() {
        form.show();
        QCoreApplication::processEvents();
    }
};

void BM_CoreSearchBesideWindow(benchmark::State& bench) {
    // The common keyword's search on the state of a window that is up, as
    // the window's own search runs, but with no key, no list and no drawing.
    ShownWindow window;
    for (auto _ : bench) {
        SearchLibrary(window.state, gCommon, {});
        benchmark::DoNotOptimize(window.state.ListCount);
    }
    bench.counters["matches"] = window.state.ListCount;
}

void enterToList(benchmark::State& bench, const bench::BenchCase& row) {
    ShownWindow window;
    window.form.Edit1->setText(row.first); // the box's text is one keyword
    for (auto _ : bench) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(&widgetOf(*window.form.Edit1), &enter);
        QCoreApplication::processEvents(); // lay out and draw the new rows
        benchmark::DoNotOptimize(window.state.ListCount);
    }
    bench::checkSelected(bench, row, window.state.ListCount);
}

/// Sends a key to the control of `window` that has the focus, as the
/// keyboard would.
void press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(window.focusWidget(), &event);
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

/// Searches for the common keyword and puts the focus on the first row.
void toFirstRow(ShownWindow& window) {
    window.form.Edit1->setText(gCommon);
    window.form.Edit1->setFocus();
    press(widgetOf(window.form), Qt::Key_Return);
    QCoreApplication::processEvents();
    press(widgetOf(window.form), Qt::Key_Down);
    QCoreApplication::processEvents();
}

void BM_PageDown(benchmark::State& bench) {
    // One Page Down in the rows of the common keyword's results, until the
    // new page is drawn; from the last row the walk starts again at the first.
    ShownWindow window;
    toFirstRow(window);
    QWidget* last = nullptr;
    int pages = 0;
    for (auto _ : bench) {
        press(widgetOf(window.form), Qt::Key_PageDown);
        QCoreApplication::processEvents();
        ++pages;
        if (widgetOf(window.form).focusWidget() == last) {
            bench.PauseTiming();
            press(widgetOf(window.form), Qt::Key_Home, Qt::ControlModifier);
            QCoreApplication::processEvents();
            last = nullptr;
            bench.ResumeTiming();
        } else {
            last = widgetOf(window.form).focusWidget();
        }
    }
    bench.counters["matches"] = window.state.ListCount;
    bench.counters["page_pixels"] = window.form.visibleClientRect().Height();
    bench.counters["pages"] = pages;
}

void BM_WalkToTheEnd(benchmark::State& bench) {
    // Page Down from the first row of the common keyword's results to the
    // last, each page drawn; memory before and after.
    for (auto _ : bench) {
        bench.PauseTiming();
        ShownWindow window;
        toFirstRow(window);
        const double tenRows = residentKiB();
        int pages = 0;
        bench.ResumeTiming();
        for (QWidget* last = nullptr; widgetOf(window.form).focusWidget() != last; ++pages) {
            last = widgetOf(window.form).focusWidget();
            press(widgetOf(window.form), Qt::Key_PageDown);
            QCoreApplication::processEvents();
        }
        bench.PauseTiming();
        bench.counters["pages"] = pages;
        bench.counters["rss_ten_rows_KiB"] = tenRows;
        bench.counters["rss_at_the_end_KiB"] = residentKiB();
        bench.counters["labels"] =
            double(clientAreaOf(window.form).findChildren<platform::LabelWidget*>().size());
        // A second walk draws nothing new: what it adds is the rows' own.
        press(widgetOf(window.form), Qt::Key_Home, Qt::ControlModifier);
        QCoreApplication::processEvents();
        for (QWidget* last = nullptr; widgetOf(window.form).focusWidget() != last;) {
            last = widgetOf(window.form).focusWidget();
            press(widgetOf(window.form), Qt::Key_PageDown);
            QCoreApplication::processEvents();
        }
        bench.counters["rss_after_a_second_walk_KiB"] = residentKiB();
        // What of that is free heap that the C library keeps, not live data.
        ::malloc_trim(0);
        bench.counters["rss_after_malloc_trim_KiB"] = residentKiB();
        bench.ResumeTiming();
    }
}

void BM_TextsDrawnAlone(benchmark::State& bench) {
    // The floor under the walk's memory: every title and address of the same
    // results drawn once in the rows' font into an image the window's size,
    // with no label at all. What that adds is Qt's glyph cache and the font's
    // data, which any view that shows these texts pays. Run it in a process
    // of its own (--benchmark_filter), as the walk, so that neither finds the
    // other's glyphs cached.
    for (auto _ : bench) {
        bench.PauseTiming();
        ShownWindow window;
        toFirstRow(window);
        const auto* row = clientAreaOf(window.form).findChild<platform::LabelWidget*>();
        QImage page(widgetOf(window.form).size(), QImage::Format_RGB32);
        page.fill(Qt::white); // counted before, as the window's own pixels are
        QPainter painter(&page);
        painter.setFont(row->font());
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

void BM_ListBuildAndDraw(benchmark::State& bench) {
    // The view's share of Enter-to-list: ten rows of the same results
    // cleared, built and drawn again, without the search.
    ShownWindow window;
    SearchLibrary(window.state, gCommon, {});
    for (auto _ : bench) {
        window.form.ClearList();
        window.form.ShowList(window.state.ResultTable);
        QCoreApplication::processEvents();
    }
}

void timeFloor(benchmark::State& bench, bench::FloorWork::Split split) {
    bench::FloorWork work(split);
    for (auto _ : bench)
        if (work.run(gLibrary->dir()) <= 0)
            bench.SkipWithError("the floor read no records");
}

void BM_FloorInProcess(benchmark::State& bench) {
    timeFloor(bench, bench::FloorWork::Split::Memchr);
}

void BM_FloorMarksInProcess(benchmark::State& bench) {
    timeFloor(bench, bench::FloorWork::Split::Marks);
}

BENCHMARK(BM_CoreSearchBesideWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBuildAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextsDrawnAlone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloorInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMarksInProcess)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        gLibrary = std::make_unique<vantorel::bench::BenchLibrary>();
        for (const auto& row : vantorel::bench::casesOf(gLibrary->name(), "window")) {
            if (!row.second.empty())
                throw std::runtime_error(row.id() + ": the window searches one keyword");
            if (row.name == "common")
                gCommon = row.first;
            benchmark::RegisterBenchmark(
                ("BM_EnterToList/" + row.id()).c_str(),
                [row](benchmark::State& bench) { enterToList(bench, row); })
                ->Unit(benchmark::kMillisecond);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantorel-windowbench: %s\n", error.what());
        return 1;
    }
    if (gCommon.empty()) {
        std::fprintf(stderr,
                     "vantorel-windowbench: bench/cases.txt has no window case \"common\" on %s\n",
                     gLibrary->name().c_str());
        return 1;
    }
    const int status = vantorel::bench::runBenchmarks(argc, argv);
    gLibrary.reset();
    return status;
}
