#pragma once

// Waiting for what a change queued, for the tests, the soak and the benchmarks.

#include <QApplication>

// Runs what a change of the series queues: the refresh, the layout it causes, the repaint.
inline void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}
