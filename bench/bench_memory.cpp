// Run by bench_ladder in a fresh process: the peak memory of one sweep beyond the idle window.
// Prints the idle resident set, the peak during the sweep and its drawing (both in kB), and the
// number of points.
#include "SweepSetup.h"
#include "platform/TApplication.h"

#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {
long long StatusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

// From here on VmHWM is the peak since now, not since the process started.
bool ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}
} // namespace

int main(int argc, char *argv[])
{
    const long long points = argc > 1 ? std::atoll(argv[1]) : MaxSweepPoints;
    TApplication application(argc, argv);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    Settle();
    form.Chart1->grab();

    const long long idle = StatusKilobytes("VmRSS:");
    const bool reset = ResetPeak();
    SetSweep(form, points);
    form.Series1->Clear();
    form.Simulate();
    Settle();
    form.Chart1->grab();
    const long long peak = StatusKilobytes("VmHWM:");
    std::printf("%lld %lld %d %s\n", idle, peak, form.Series1->Count(),
                reset ? "reset" : "since-start");
    return form.Series1->Count() == points ? 0 : 1;
}
