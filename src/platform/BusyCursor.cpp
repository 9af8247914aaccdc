// The wait cursor put up once a long command has run for a while, and taken down after it.
#include "platform/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

BusyCursor::BusyCursor(const Clock &clock) : clock_(clock), start_(clock()) {}

BusyCursor::~BusyCursor()
{
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

void BusyCursor::Poll()
{
    const bool due = clock_() - start_ >= ShowAfter;
    if (shown_ || !due)
        return;
    // The platform changes the cursor at once; no event loop needs to run.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
}

std::chrono::milliseconds SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}
