// Draws the window offscreen after a Simulate click with the stored values and saves it as PNG,
// pixel for pixel at the device's resolution: under QT_SCALE_FACTOR=2 the image is twice the
// window's size each way.
#include "Unit1.h"
#include "platform/TApplication.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot OUTPUT.png\n");
        return 2;
    }
    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 1;
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QApplication::processEvents();
    if (!Form1->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
