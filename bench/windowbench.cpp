// Enter-to-list in the window, next to the core search alone and the least
// work any search must do (FloorWork, in memory already used once), on the
// offscreen platform: building and drawing the ten rows of labels should
// add little to the search itself. The library is generated into a
// temporary folder, or read from VANTOREL_BENCH_LIBRARY when that names one
// (bench/window_compare.sh times grep over the same files).

#include "floorwork.h"
#include "librarygen.h"

#include "linkdata/search.h"
#include "mainwindow/unit1.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>

namespace {

using namespace vantorel;

std::string gLibraryDir; // ends with '/'

/// A window on its own state, shown and drawn once.
struct ShownWindow {
    LinkState state;
    TForm1 form{state, gLibraryDir};

    ShownWindow() {
        form.show();
        QCoreApplication::processEvents();
    }
};

/// Times the common-keyword search on `state`, one search per iteration.
void timeSearches(benchmark::State& bench, LinkState& state) {
    for (auto _ : bench) {
        SearchLibrary(state, bench::kCommonKeyword, {});
        benchmark::DoNotOptimize(state.ListCount);
    }
    bench.counters["matches"] = state.ListCount;
}

void BM_CoreSearch(benchmark::State& bench) {
    LinkState state;
    state.ProgramDir = gLibraryDir;
    timeSearches(bench, state);
}

void BM_CoreSearchBesideWindow(benchmark::State& bench) {
    // The same search on the state of a window that is up, as the window's
    // own search runs, but with no key, no list and no drawing.
    ShownWindow window;
    timeSearches(bench, window.state);
}

void BM_EnterToList(benchmark::State& bench) {
    ShownWindow window;
    window.form.Edit1->setText(bench::kCommonKeyword);
    for (auto _ : bench) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(window.form.Edit1, &enter);
        QCoreApplication::processEvents(); // lay out and draw the new rows
        benchmark::DoNotOptimize(window.state.ListCount);
    }
    bench.counters["matches"] = window.state.ListCount;
}

void BM_ListBuildAndDraw(benchmark::State& bench) {
    // The view's share of Enter-to-list: ten rows of the same results
    // cleared, built and drawn again, without the search.
    ShownWindow window;
    SearchLibrary(window.state, bench::kCommonKeyword, {});
    for (auto _ : bench) {
        window.form.ClearList();
        window.form.ShowList(window.state.ResultTable);
        QCoreApplication::processEvents();
    }
}

void timeFloor(benchmark::State& bench, bench::FloorWork::Split split) {
    bench::FloorWork work(split);
    for (auto _ : bench)
        if (work.run(gLibraryDir) <= 0)
            bench.SkipWithError("the floor read no records");
}

void BM_FloorInProcess(benchmark::State& bench) {
    timeFloor(bench, bench::FloorWork::Split::Memchr);
}

void BM_FloorMarksInProcess(benchmark::State& bench) {
    timeFloor(bench, bench::FloorWork::Split::Marks);
}

BENCHMARK(BM_CoreSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreSearchBesideWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterToList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBuildAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMarksInProcess)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const QByteArray given = qgetenv("VANTOREL_BENCH_LIBRARY");
    if (!given.isEmpty()) {
        gLibraryDir = given.toStdString() + "/";
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantorel-wbench-XXXXXX").string();
        gLibraryDir = std::string(::mkdtemp(pattern.data())) + "/";
        vantorel::bench::WriteLibrary(gLibraryDir, vantorel::bench::LibraryOptions{});
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (given.isEmpty())
        std::filesystem::remove_all(gLibraryDir);
    return 0;
}
