#pragma once

// The waits of the tests, the soak and the benchmarks: for a window to be exposed, and for what
// a change queued.

#include <QApplication>
#include <QTest>
#include <QWidget>

// Shows the widget and waits for the window system to expose it; one never exposed ends the
// program, `what` naming it.
inline void ShowExposed(QWidget &widget, const char *what)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        qFatal("%s was never exposed", what);
}

// Runs what a change of the series queues: the refresh, the layout it causes, the repaint.
inline void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}
