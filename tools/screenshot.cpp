// Draws the window offscreen after a Simulate click with the stored values and saves it as PNG,
// pixel for pixel at the device's resolution: under QT_SCALE_FACTOR=2 the image is twice the
// window's size each way. The chart's commands named after the file are chosen first, in order,
// each as often as a "*N" after its text says: `screenshot fall.png "Анимация падения" "Шаг
// вперёд*30"`. A "--fall-window FALL.png" at the end saves the window «Падение во времени» too,
// once the commands have opened it: `screenshot real.png "Реальное падение" "Падение во времени"
// --fall-window window.png`.
#include "app/Unit1.h"
#include "platform/TApplication.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: screenshot OUTPUT.png [COMMAND[*N]]... [--fall-window FALL.png]\n");
        return 2;
    }
    const char *fallWindowPath = nullptr;
    if (argc >= 4 && std::strcmp(argv[argc - 2], "--fall-window") == 0) {
        fallWindowPath = argv[argc - 1];
        argc -= 2;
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
    const auto save = [](QWidget &window, const char *path) {
        if (window.grab().save(QString::fromLocal8Bit(path)))
            return true;
        std::fprintf(stderr, "screenshot: cannot write %s\n", path);
        return false;
    };
    if (!save(*Form1, argv[1]))
        return 1;
    if (fallWindowPath) {
        if (!Form1->RealFall().MadeWindow() ||
            !QTest::qWaitForWindowExposed(Form1->RealFall().MadeWindow())) {
            std::fprintf(stderr, "screenshot: the window «Падение во времени» is not open\n");
            return 2;
        }
        if (!save(*Form1->RealFall().MadeWindow(), fallWindowPath))
            return 1;
    }
    return 0;
}
