// Run by bench_ladder in a fresh process, so that it can be held to some of the cores
// (`taskset`): a click on «Моделировать» to the painted chart, with the angle step given as the
// field's text. Prints the median of three clicks in seconds and the number of points.
#include "SweepSetup.h"
#include "platform/TApplication.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    QLocale::setDefault(QLocale::c());
    if (argc < 2)
        return 2;
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    Settle();
    form.Edit3->setText(QStringLiteral("30"));
    form.Edit4->setText(QString::fromLocal8Bit(argv[1]));
    std::vector<double> seconds;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(form.Button1, Qt::LeftButton, {}, QPoint(), 60'000);
        Settle();
        form.Chart1->grab();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.4f %d\n", seconds[1], form.Series1->Count());
    return 0;
}
