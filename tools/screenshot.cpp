// Draws the window offscreen after a Simulate click with the stored values and saves it as PNG,
// pixel for pixel at the device's resolution: under QT_SCALE_FACTOR=2 the image is twice the
// window's size each way. The chart's commands named after the file are chosen first, in order,
// each as often as a "*N" after its text says: `screenshot fall.png "Анимация падения" "Шаг
// вперёд*30"`.
#include "Unit1.h"
#include "platform/TApplication.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot OUTPUT.png [COMMAND[*N]]...\n");
        return 2;
    }
    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 1;
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QApplication::processEvents();
    for (int i = 2; i < argc; ++i) {
        const QStringList command = QString::fromLocal8Bit(argv[i]).split(u'*');
        const QList<QAction *> actions = Form1->Chart1->actions();
        const auto found = std::find_if(actions.begin(), actions.end(), [&](QAction *action) {
            return action->text() == command.front();
        });
        if (found == actions.end()) {
            std::fprintf(stderr, "screenshot: no command %s\n", argv[i]);
            return 2;
        }
        for (int times = command.size() > 1 ? command[1].toInt() : 1; times > 0; --times)
            (*found)->trigger();
        QApplication::processEvents();
    }
    if (!Form1->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
