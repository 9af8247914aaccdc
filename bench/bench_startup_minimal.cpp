// The yardstick for start-up: a window of the program's size holding one empty chart view.
#include "FirstPaint.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QChartView(new QChart()));
    window.resize(680, 476);
    FirstPaint probe(&window);
    window.show();
    return QApplication::exec();
}
