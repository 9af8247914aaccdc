// The figures of `make bench`, printed as one table: the sweep beside a bare loop of its
// arithmetic, the data's tilts in the chart's order beside the fast sweep, painting the chart
// after sweeps of different sizes, the data's CSV on all cores beside one, a click to the painted
// chart, the peak memory of the largest sweep, and the start-up beside a minimal chart program,
// then the fall's view: an animation frame with every toggle on, and a click with every step's path
// on beside one without. The memory and the start-up run other programs of this folder as child
// processes.
#include "SweepSetup.h"
#include "model/ParallelSweep.h"
#include "model/SweepOrder.h"
#include "platform/TApplication.h"
#include "platform/chart/ChartExport.h"
#include "platform/chart/ChartInspector.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineSeries>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
constexpr long long ClickPoints = 1'000'001;
// The program's largest sweep, and the text of the step that gives it from 30 degrees.
constexpr long long LargeClickPoints = MaxSweepPoints;
const char *const LargeClickStep = "0.0000060000003";
constexpr long long ScalingPoints = 6'000'001;
constexpr long long MemoryPoints = MaxSweepPoints;
constexpr int StartUpRuns = 151;
// The longest sweep the program makes.
constexpr long long FramePoints = MaxSweepPoints;
constexpr long long TiltPoints = MaxSweepPoints;
// The data's CSV of a small sweep and of the largest.
constexpr long long DataCsvRows[] = {1'000, MaxSweepPoints};
// Sweeps of one to ten chunks, on all cores beside one: where more cores start to pay.
constexpr long long ChunkedPoints[] = {5'000, 10'000, 15'000, 20'000, 30'000, 40'000, 80'000};

// A new window, shown and exposed, for the rest of the process.
TForm1 *NewShownWindow()
{
    auto *window = new TForm1();
    ShowExposed(*window, "the window");
    return window;
}

TForm1 &Window()
{
    static TForm1 *form = [] {
        TForm1 *window = NewShownWindow();
        Settle();
        return window;
    }();
    return *form;
}

// The sweep's arithmetic and nothing more: the same long double operations and one sincosl a
// tilt, into two vectors reserved ahead.
void BareLoop(long long points)
{
    const Extended step = StepFor(points);
    const Extended stepDistance = 7 * 0.2L;
    const Extended freeLength = 2 - stepDistance;
    std::vector<double> xs, ys;
    xs.reserve(static_cast<size_t>(points));
    ys.reserve(static_cast<size_t>(points));
    for (Extended a = 30; a <= 90; a = a + step) {
        Extended sine, cosine;
        sincosl(a * 3.141593L / 180, &sine, &cosine);
        xs.push_back(static_cast<double>(sine * freeLength));
        ys.push_back(static_cast<double>(cosine * stepDistance));
    }
    benchmark::DoNotOptimize(xs.data());
    benchmark::DoNotOptimize(ys.data());
    benchmark::ClobberMemory();
}

// The seconds `work` takes.
template <typename Work> double Timed(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Two runs by turns, so that both meet the same load on the machine: the first's time is the
// iteration's, the second's the counter `beside` (in ms an iteration). Each returns its seconds.
template <typename Measured, typename Beside>
void ByTurns(benchmark::State &state, const char *beside, Measured measured, Beside besideRun)
{
    double besideTime = 0;
    for (auto _ : state) {
        state.SetIterationTime(measured());
        besideTime += besideRun();
    }
    state.counters[beside] =
        benchmark::Counter(besideTime * 1000, benchmark::Counter::kAvgIterations);
}

// The cores this machine gives the program.
int AllCores()
{
    return QThread::idealThreadCount();
}

// Simulate on the cores of the second argument and the bare loop by turns, so that both meet the
// same load on the machine; the bare loop's time is the counter BareLoop.
void Sweep(benchmark::State &state)
{
    TForm1 &form = Window();
    const long long points = state.range(0);
    SetSweep(form, points);
    form.SweepCores = static_cast<int>(state.range(1));
    ByTurns(
        state, "BareLoop",
        [&] {
            form.Series1->Clear();
            return Timed([&] { form.Simulate(); });
        },
        [&] { return Timed([&] { BareLoop(points); }); });
    if (form.Series1->Count() != points)
        state.SkipWithError("the sweep made another number of points");
    form.Series1->Clear();
    form.SweepCores = AllCores();
    Settle();
}

// The model's sweep in chunks into a plain array, on all cores and on one by turns, below and
// above the size from which Simulate takes more than one core; the one-core time is the counter
// OneCore.
void SweepCores(benchmark::State &state)
{
    const long long points = state.range(0);
    const model::Sweep sweep{30, StepFor(points)};
    const model::Ladder ladder(2, 0.2L, 7);
    std::vector<QPointF> store(static_cast<size_t>(points));
    const auto run = [&](int cores) {
        return Timed([&] {
            model::RunInChunks(
                sweep, ladder, sweep.MostPoints(), cores,
                [&store](int i, double x, double y) {
                    store[static_cast<size_t>(i)] = {x, y};
                },
                [](int, int) {}, [] {});
            benchmark::DoNotOptimize(store.data());
        });
    };
    ByTurns(
        state, "OneCore", [&] { return run(AllCores()); }, [&] { return run(1); });
}

// The tilts of the data's first column, in the chart's order, for the largest sweep, and the
// fast sweep of the same tilts on one core by turns; the latter's time is the counter FastSweep.
void CurveTilts(benchmark::State &state)
{
    const long long points = state.range(0);
    const model::Sweep sweep{30, StepFor(points)};
    const model::Ladder ladder(2, 0.2L, 7);
    const model::FastSweep fast(ladder);
    ByTurns(
        state, "FastSweep",
        [&] {
            return Timed([&] {
                Extended tilts = 0;
                model::TiltsInAscendingX(ladder, sweep, static_cast<int>(points),
                                         [&tilts](Extended tilt, double) { tilts += tilt; });
                benchmark::DoNotOptimize(tilts);
            });
        },
        [&] {
            return Timed([&] {
                double xs = 0;
                std::optional<model::Point> last;
                model::RunRounded(
                    fast, sweep, static_cast<int>(points), [&xs](double x, double) { xs += x; },
                    last);
                benchmark::DoNotOptimize(xs);
            });
        });
}

// A window of its own for each sweep size, shown, swept and drawn.
TForm1 &SweptWindow(long long points)
{
    static std::map<long long, TForm1 *> windows;
    TForm1 *&window = windows[points];
    if (!window) {
        window = NewShownWindow();
        SetSweep(*window, points);
        window->Series1->Clear();
        window->Simulate();
        Settle();
    }
    return *window;
}

// The chart after the sweep and the chart after 61 points by turns; the latter's time is the
// counter Paint61.
void Paint(benchmark::State &state)
{
    TForm1 &swept = SweptWindow(state.range(0));
    TForm1 &small = SweptWindow(61);
    const auto paint = [](TForm1 &form) {
        return Timed([&] { benchmark::DoNotOptimize(form.Chart1->grab()); });
    };
    ByTurns(
        state, "Paint61", [&] { return paint(swept); }, [&] { return paint(small); });
    state.counters["drawn"] = ChartInspector(*swept.Chart1).DrawnSeries(0)->count();
    if (swept.Series1->Count() != state.range(0))
        state.SkipWithError("the sweep made another number of points");
}

// A device that takes every byte and keeps none: the save's work without the disk's.
class DiscardingDevice : public QIODevice
{
public:
    DiscardingDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override { return size; }
};

// The data's CSV after a sweep, with its tilt column, as «Сохранить данные…» writes it, on all
// cores and on one by turns; the one-core time is the counter Serial.
void DataCsv(benchmark::State &state)
{
    TForm1 &form = SweptWindow(state.range(0));
    const auto save = [&form](int cores) {
        DiscardingDevice device;
        return Timed(
            [&] { WriteDataCsv(form.Series1->Points(), form.Chart1->SavedColumn, device, cores); });
    };
    ByTurns(
        state, "Serial", [&] { return save(AllCores()); }, [&] { return save(1); });
    if (form.Series1->Count() != state.range(0))
        state.SkipWithError("the sweep made another number of points");
}

void ClickToPainted(benchmark::State &state)
{
    TForm1 &form = Window();
    // 60 / 0.00005999997 tilts and a half from 30 degrees: 1,000,001 points.
    form.Edit3->setText(QStringLiteral("30"));
    form.Edit4->setText(QStringLiteral("0.00005999997"));
    for (auto _ : state) {
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        Settle();
        benchmark::DoNotOptimize(form.Chart1->grab());
    }
    if (form.Series1->Count() != ClickPoints)
        state.SkipWithError("the click made another number of points");
    form.Series1->Clear();
    Settle();
}

// 1, 2, 4, 8 and all cores, as far as the machine has them.
std::vector<int> ScalingCores()
{
    std::vector<int> cores;
    for (const int c : {1, 2, 4, 8})
        if (c < AllCores())
            cores.push_back(c);
    cores.push_back(AllCores());
    return cores;
}

// A window swept as SweptWindow's with every toggle of the fall's view on, five earlier curves
// to compare with, and the animation shown.
TForm1 &FallWindow(long long points)
{
    static std::map<long long, TForm1 *> windows;
    TForm1 *&window = windows[points];
    if (!window) {
        window = &SweptWindow(points);
        FallView &fall = *window->Fall;
        for (const FallView::Command command :
             {FallView::Command::EqualScale, FallView::Command::Animation,
              FallView::Command::EveryStep, FallView::Command::Envelope,
              FallView::Command::Equation, FallView::Command::Compare})
            fall.Action(command)->trigger();
        const model::Sweep sweep{window->StartAngle, window->AngleStep};
        const SweepRun run{{window->LadderLength, window->StepSpacing, window->StepNumber},
                           window->StepCount,
                           window->StepNumber,
                           sweep,
                           static_cast<int>(points)};
        // The curve as it is, once more and kept as an earlier one each time.
        for (int i = 0; i < FallView::MostEarlierRuns; ++i) {
            fall.ClearRun();
            fall.SetRun(run);
        }
        Settle();
    }
    return *window;
}

// The next frame of the animation painted, with the longest sweep and with 61 points by turns;
// the latter's time is the counter Frame61.
void AnimationFrame(benchmark::State &state)
{
    TForm1 &swept = FallWindow(state.range(0));
    TForm1 &small = FallWindow(61);
    const auto frame = [](TForm1 &form) {
        return Timed([&] {
            FallAnimation &animation = form.Fall->Animation();
            if (animation.Frame() + 1 >= animation.Frames()->Count())
                animation.GoToStart();
            // The frames of the long sweep are spaced like the short one's.
            animation.Step(std::max(1, animation.Frames()->Count() / 61));
            benchmark::DoNotOptimize(form.Chart1->grab());
        });
    };
    ByTurns(
        state, "Frame61", [&] { return frame(swept); }, [&] { return frame(small); });
    if (swept.Series1->Count() != state.range(0))
        state.SkipWithError("the sweep made another number of points");
}

// A click to the painted chart with every step's path on, and one on a window without it by
// turns; the latter's time is the counter Plain.
void ClickWithEveryStep(benchmark::State &state)
{
    static TForm1 *windows[2] = {};
    for (TForm1 *&window : windows)
        if (!window) {
            window = NewShownWindow();
            window->Edit3->setText(QStringLiteral("30"));
            window->Edit4->setText(QStringLiteral("0.00005999997"));
        }
    if (!windows[0]->Fall->Action(FallView::Command::EveryStep)->isChecked())
        windows[0]->Fall->Action(FallView::Command::EveryStep)->trigger();
    const auto click = [](TForm1 &form) {
        return Timed([&] {
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            Settle();
            benchmark::DoNotOptimize(form.Chart1->grab());
        });
    };
    ByTurns(
        state, "Plain", [&] { return click(*windows[0]); }, [&] { return click(*windows[1]); });
    if (windows[0]->Series1->Count() != ClickPoints)
        state.SkipWithError("the click made another number of points");
}

void Register()
{
    const auto common = [](benchmark::internal::Benchmark *benchmark) {
        benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
        return benchmark;
    };
    for (const long long points : {61LL, 60'001LL, 600'001LL})
        common(benchmark::RegisterBenchmark("Sweep", Sweep))
            ->Args({points, AllCores()})
            ->UseManualTime();
    for (const int cores : ScalingCores())
        common(benchmark::RegisterBenchmark("Sweep", Sweep))
            ->Args({ScalingPoints, cores})
            ->UseManualTime();
    for (const long long points : ChunkedPoints)
        common(benchmark::RegisterBenchmark("SweepCores", SweepCores))
            ->Arg(points)
            ->UseManualTime();
    common(benchmark::RegisterBenchmark("CurveTilts", CurveTilts))
        ->Arg(TiltPoints)
        ->UseManualTime();
    for (const long long points : {61LL, 600'001LL, 6'000'001LL})
        common(benchmark::RegisterBenchmark("Paint", Paint))->Arg(points)->UseManualTime();
    for (const long long rows : DataCsvRows)
        common(benchmark::RegisterBenchmark("DataCsv", DataCsv))->Arg(rows)->UseManualTime();
    common(benchmark::RegisterBenchmark("ClickToPainted", ClickToPainted))
        ->Iterations(3)
        ->UseRealTime();
    common(benchmark::RegisterBenchmark("AnimationFrame", AnimationFrame))
        ->Arg(FramePoints)
        ->UseManualTime();
    // Twenty pairs a repetition: the feature's cost is a fiftieth of a 9 ms click, and three
    // pairs left a noise as large as the target's margin.
    common(benchmark::RegisterBenchmark("ClickWithEveryStep", ClickWithEveryStep))
        ->Iterations(20)
        ->UseManualTime();
}

// Keeps each benchmark's median, and says on stderr what has run.
class Collector : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
                failed = true;
            }
            if (run.aggregate_name != "median")
                continue;
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            milliseconds[key] = run.GetAdjustedRealTime();
            std::fprintf(stderr, "%-24s %12.3f ms", key.c_str(), milliseconds[key]);
            for (const auto &[name, counter] : run.counters) {
                milliseconds[name + "/" + run.run_name.args] = counter.value;
                std::fprintf(stderr, "  %s %.3f", name.c_str(), counter.value);
            }
            std::fprintf(stderr, "\n");
        }
    }

    std::map<std::string, double> milliseconds;
    bool failed = false;
};

QString Sibling(const char *name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

struct Memory
{
    double bytesPerPoint = NAN;
    double idleMegabytes = NAN;
    QString peakSince;
};

Memory PeakMemory()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(Sibling("bench_memory"), {QString::number(MemoryPoints)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 4)
        return {};
    const double idle = fields[0].toDouble();
    const double peak = fields[1].toDouble();
    return {(peak - idle) * 1024 / fields[2].toDouble(), idle / 1024,
            fields[3] == "reset" ? QString() : QStringLiteral(", peak since start")};
}

struct Click
{
    double seconds = NAN;
    long long points = 0;
};

// bench_click's click of the largest sweep, in a fresh process started through `launcher`
// (nothing, or taskset with its cores).
Click LargeClick(QStringList launcher)
{
    launcher << Sibling("bench_click") << QString::fromLatin1(LargeClickStep);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(launcher.takeFirst(), launcher);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 2)
        return {};
    return {fields[0].toDouble(), fields[1].toLongLong()};
}

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// From just before the child is spawned to the moment it reports its first painted frame.
double StartUpMilliseconds(const QString &program)
{
    int channel[2];
    if (pipe(channel) != 0)
        return NAN;
    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    environment.push_back("LADDER_FIRST_PAINT_FD=" + std::to_string(channel[1]));
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const QByteArray path = program.toLocal8Bit();
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};

    const int64_t start = MonotonicNanoseconds();
    pid_t pid = 0;
    const bool spawned =
        posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, envp.data()) == 0;
    close(channel[1]);
    int64_t painted = 0;
    const bool reported = spawned && read(channel[0], &painted, sizeof painted) == sizeof painted;
    close(channel[0]);
    if (spawned)
        waitpid(pid, nullptr, 0);
    return reported ? (painted - start) / 1e6 : NAN;
}

// The value below which the given share of the values lies.
double Quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? NAN : values[size_t(share * double(values.size() - 1))];
}

// Lower quartiles and medians, in milliseconds. What slows a start-up down only adds to it, and
// on a shared machine it does so in bursts that can take half the runs of either program: the
// lower quartile stays with the runs that went undisturbed.
struct StartUp
{
    double program = NAN;
    double minimal = NAN;
    double programMedian = NAN;
    double minimalMedian = NAN;
};

StartUp StartUpTimes()
{
    const QString program = Sibling("bench_startup_ladder");
    const QString minimal = Sibling("bench_startup_minimal");
    // One run each to warm the caches, then the two alternately. The program's own cache too: the
    // warm-up leaves the font stand-ins in the user's cache folder, so each run timed is a start
    // after the first, as a user's are.
    StartUpMilliseconds(program);
    StartUpMilliseconds(minimal);
    std::vector<double> programRuns, minimalRuns;
    for (int i = 0; i < StartUpRuns; ++i) {
        programRuns.push_back(StartUpMilliseconds(program));
        minimalRuns.push_back(StartUpMilliseconds(minimal));
    }
    return {Quantile(programRuns, 0.25), Quantile(minimalRuns, 0.25), Quantile(programRuns, 0.5),
            Quantile(minimalRuns, 0.5)};
}

QString CpuModel()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name"))
                return QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
        }
    }
    return QStringLiteral("unknown CPU");
}

QString Grouped(long long number)
{
    QString digits = QString::number(number);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

QString Fixed(double value, int decimals)
{
    return std::isnan(value) ? QStringLiteral("n/a") : QString::number(value, 'f', decimals);
}

class Table
{
public:
    void Row(const QString &figure, const QString &measured, const QString &beside = {},
             double ratio = NAN, const QString &target = {}, bool met = true)
    {
        const QString verdict = target.isEmpty() ? QString() : met ? "pass" : "FAIL";
        unmeasured_ = unmeasured_ || measured.startsWith(QLatin1String("n/a"));
        std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(figure), qPrintable(measured),
                    qPrintable(beside), std::isnan(ratio) ? "" : qPrintable(Fixed(ratio, 2)),
                    qPrintable(target), qPrintable(verdict));
    }
    bool Unmeasured() const { return unmeasured_; }

private:
    bool unmeasured_ = false;
};
} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    // Number texts in the fields with a decimal point, whatever the environment says.
    QLocale::setDefault(QLocale::c());
    benchmark::Initialize(&argc, argv);
    Register();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::fprintf(stderr, "peak memory of a %s-point sweep...\n", qPrintable(Grouped(MemoryPoints)));
    const Memory memory = PeakMemory();
    std::fprintf(stderr, "start-up, %d runs of each program...\n", StartUpRuns);
    const StartUp startUp = StartUpTimes();
    std::fprintf(stderr, "click to painted, %s points, all cores, then two...\n",
                 qPrintable(Grouped(LargeClickPoints)));
    const Click largeClick = LargeClick({});
    const Click twoCoreClick = LargeClick({"taskset", "-c", "0,1"});

    const auto time = [&](const std::string &key) {
        const auto found = collector.milliseconds.find(key);
        return found == collector.milliseconds.end() ? NAN : found->second;
    };
    std::printf("Лестница, %s build, Qt %s: %s, %u cores\n\n", LADDER_BUILD_TYPE, qVersion(),
                qPrintable(CpuModel()), std::thread::hardware_concurrency());
    std::printf("| Figure | Measured | Beside it | Ratio | Target | |\n");
    std::printf("|---|---|---|---|---|---|\n");
    Table table;
    const std::string all = std::to_string(AllCores());
    for (const long long points : {61LL, 60'001LL, 600'001LL}) {
        const std::string arg = std::to_string(points) + "/" + all;
        const double sweep = time("Sweep/" + arg);
        const double bare = time("BareLoop/" + arg);
        table.Row("Sweep (Simulate), " + Grouped(points) + " points, all cores",
                  Fixed(sweep, 3) + " ms", "bare loop on one core " + Fixed(bare, 3) + " ms",
                  sweep / bare);
    }
    for (const int cores : ScalingCores()) {
        const std::string arg = std::to_string(ScalingPoints) + "/" + std::to_string(cores);
        const double sweep = time("Sweep/" + arg);
        const double share = time("BareLoop/" + arg) / cores;
        table.Row("Sweep (Simulate), " + Grouped(ScalingPoints) + " points, " +
                      QString::number(cores) + (cores == 1 ? " core" : " cores"),
                  Fixed(sweep, 3) + " ms",
                  "bare loop ÷ " + QString::number(cores) + " " + Fixed(share, 3) + " ms",
                  sweep / share, cores == 1 ? "≤ 0.25" : "≤ 1.35",
                  sweep / share <= (cores == 1 ? 0.25 : 1.35));
    }
    for (const long long points : ChunkedPoints) {
        const std::string arg = std::to_string(points);
        table.Row("Sweep in chunks, " + Grouped(points) + " points, all cores",
                  Fixed(time("SweepCores/" + arg), 3) + " ms",
                  "one core " + Fixed(time("OneCore/" + arg), 3) + " ms",
                  time("SweepCores/" + arg) / time("OneCore/" + arg));
    }
    const std::string tiltArg = std::to_string(TiltPoints);
    table.Row("The data's tilts in the chart's order, " + Grouped(TiltPoints) + " points, one core",
              Fixed(time("CurveTilts/" + tiltArg), 3) + " ms",
              "the fast sweep " + Fixed(time("FastSweep/" + tiltArg), 3) + " ms",
              time("CurveTilts/" + tiltArg) / time("FastSweep/" + tiltArg));
    for (const long long points : {61LL, 600'001LL, 6'000'001LL}) {
        const std::string arg = std::to_string(points);
        const double paint = time("Paint/" + arg);
        const double small = time("Paint61/" + arg);
        const bool judged = points == 6'000'001;
        table.Row("Paint the chart after " + Grouped(points) + " points (" +
                      Grouped(static_cast<long long>(time("drawn/" + arg))) + " drawn)",
                  Fixed(paint, 3) + " ms", "after 61 points " + Fixed(small, 3) + " ms",
                  paint / small, judged ? "≤ 2.00" : "", !judged || paint / small <= 2);
    }
    for (const long long rows : DataCsvRows) {
        const std::string arg = std::to_string(rows);
        table.Row("Save the data's CSV, " + Grouped(rows) + " rows with the tilts, all cores",
                  Fixed(time("DataCsv/" + arg), 3) + " ms",
                  "one core " + Fixed(time("Serial/" + arg), 3) + " ms",
                  time("DataCsv/" + arg) / time("Serial/" + arg));
    }
    const double click = time("ClickToPainted/") / 1000;
    table.Row("Click to painted, " + Grouped(ClickPoints) + " points", Fixed(click, 3) + " s", {},
              NAN, "≤ 0.5 s", click <= 0.5);
    table.Row("Click to painted, " + Grouped(LargeClickPoints) + " points, all cores",
              Fixed(largeClick.seconds, 3) + " s", {}, NAN, "≤ 0.15 s on 15 cores",
              largeClick.points == LargeClickPoints && largeClick.seconds <= 0.15);
    table.Row("Click to painted, " + Grouped(LargeClickPoints) + " points, 2 cores (taskset)",
              Fixed(twoCoreClick.seconds, 3) + " s", {}, NAN, "≤ 3 s on 2 cores",
              twoCoreClick.points == LargeClickPoints && twoCoreClick.seconds <= 3);
    table.Row("Peak memory of a " + Grouped(MemoryPoints) + "-point sweep",
              Fixed(memory.bytesPerPoint, 1) + " bytes/point",
              "idle " + Fixed(memory.idleMegabytes, 1) + " MB" + memory.peakSince, NAN, "≤ 17",
              memory.bytesPerPoint <= 17);
    table.Row("Start-up to first painted frame",
              Fixed(startUp.program, 1) + " ms (median " + Fixed(startUp.programMedian, 1) + " ms)",
              "minimal chart program " + Fixed(startUp.minimal, 1) + " ms (median " +
                  Fixed(startUp.minimalMedian, 1) + " ms)",
              startUp.program / startUp.minimal, "≤ 1.20",
              startUp.program / startUp.minimal <= 1.2);
    const std::string frameArg = std::to_string(FramePoints);
    const double frame = time("AnimationFrame/" + frameArg);
    const double smallFrame = time("Frame61/" + frameArg);
    table.Row("Animation frame, every toggle on, " + Grouped(FramePoints) + " points",
              Fixed(frame, 3) + " ms", "61 points " + Fixed(smallFrame, 3) + " ms",
              frame / smallFrame, "≤ 2.00, < 8 ms", frame / smallFrame <= 2 && frame < 8);
    const double everyStep = time("ClickWithEveryStep/");
    const double plain = time("Plain/");
    table.Row("Click to painted, " + Grouped(ClickPoints) + " points, «Все ступеньки» on",
              Fixed(everyStep / 1000, 3) + " s", "off " + Fixed(plain / 1000, 3) + " s",
              everyStep / plain, "≤ 1.05", everyStep / plain <= 1.05);
    // A missed target is in the table; only a figure that could not be measured fails the run.
    return collector.failed || table.Unmeasured() ? 1 : 0;
}
