// The chart laid out again after a change of its size or of its range (a wheel notch), to the
// painted frame, with the window's curve: run by hand, or under callgrind for its instructions.
#include "SweepSetup.h"
#include "platform/TApplication.h"
#include "platform/chart/ChartInspector.h"

#include <QTest>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

namespace {
// The window after a click on «Моделировать» with the stored values.
TForm1 &ShownForm()
{
    static TForm1 *form = [] {
        auto *made = new TForm1();
        made->show();
        if (!QTest::qWaitForWindowExposed(made))
            std::abort();
        QTest::mouseClick(made->Button1, Qt::LeftButton);
        Settle();
        return made;
    }();
    return *form;
}

// The chart resized to one of two sizes in turn, as a window's edge dragged back and forth.
void Resize(benchmark::State &state)
{
    TChart &chart = *ShownForm().Chart1;
    const QSize size = chart.size();
    bool smaller = true;
    for (auto _ : state) {
        chart.resize(size - (smaller ? QSize(37, 23) : QSize()));
        smaller = !smaller;
        Settle();
        chart.repaint();
    }
    chart.resize(size);
    Settle();
}
BENCHMARK(Resize)->Iterations(40)->Unit(benchmark::kMillisecond);

// A wheel notch in and one out in turn over the plot's centre.
void WheelZoom(benchmark::State &state)
{
    TChart &chart = *ShownForm().Chart1;
    QWidget *viewport = ChartInspector(chart).View()->viewport();
    const QPoint centre = ChartInspector(chart).PlotInView().center().toPoint();
    int delta = 120;
    for (auto _ : state) {
        QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        delta = -delta;
        Settle();
        chart.repaint();
    }
}
BENCHMARK(WheelZoom)->Iterations(40)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
