#pragma once

// For the start-up benchmark: once the window has painted its first frame, writes the monotonic
// clock in nanoseconds to the descriptor named by LADDER_FIRST_PAINT_FD and quits.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The first widget painted starts the window's first update; the frame is complete and
        // flushed when that update ends, before the zero timer fires.
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!seen_ && event->type() == QEvent::Paint && widget && widget->window() == window_) {
            seen_ = true;
            QTimer::singleShot(0, this, &FirstPaint::Report);
        }
        return false;
    }

private:
    void Report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t nanoseconds = int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        if (const char *fd = std::getenv("LADDER_FIRST_PAINT_FD")) {
            if (write(std::atoi(fd), &nanoseconds, sizeof nanoseconds) != sizeof nanoseconds)
                std::_Exit(2);
        }
        QApplication::quit();
    }

    QWidget *window_;
    bool seen_ = false;
};
