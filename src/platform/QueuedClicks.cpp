// The clicks that waited in the queue while a command ran, told by their events' time stamps.
#include "platform/QueuedClicks.h"

#include <QAbstractButton>
#include <QInputEvent>

#include <algorithm>

QueuedClicks::QueuedClicks(QAbstractButton *button, const BusyCursor::Clock &clock)
    : QObject(button), clock_(clock)
{
    button->installEventFilter(this);
}

bool QueuedClicks::eventFilter(QObject *, QEvent *event)
{
    // The events a click comes from: the mouse's release, the keys' press (Enter) and release
    // (Space).
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        clickStamp_ = static_cast<QInputEvent *>(event)->timestamp();
        break;
    default:
        break;
    }
    return false;
}

bool QueuedClicks::WasQueued() const
{
    return clickStamp_ && lastEnd_ && *clickStamp_ < *lastEnd_;
}

QueuedClicks::Command::Command(QueuedClicks &clicks) : clicks_(clicks), startClock_(clicks.clock_())
{
    if (clicks_.clickStamp_)
        startStamp_ = std::max(*clicks_.clickStamp_, clicks_.lastEnd_.value_or(0));
    clicks_.clickStamp_.reset();
}

QueuedClicks::Command::~Command()
{
    clicks_.lastEnd_.reset();
    if (startStamp_)
        clicks_.lastEnd_ =
            *startStamp_ + static_cast<quint64>((clicks_.clock_() - startClock_).count());
}
