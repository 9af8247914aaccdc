#pragma once

// The clicks made on a button while the command of an earlier one ran.

#include "platform/BusyCursor.h"

#include <QObject>

#include <optional>

class QAbstractButton;

// Tells the clicks on a button that were made while the command of an earlier click ran. The
// user-interface thread was busy, so they waited in the queue and arrive after it. The window
// system stamps each input event with the time it happened; the command's end is carried into
// that time by the clock, from the stamp of the click that started it (or the end of the command
// before, if that click itself waited).
class QueuedClicks : public QObject
{
public:
    QueuedClicks(QAbstractButton *button, const BusyCursor::Clock &clock);

    // The click being handled: whether it was made before the last command ended. A click with
    // no input event of its own (one made by the program) never was.
    bool WasQueued() const;
    // The click being handled is dropped: it starts no command.
    void Drop() { clickStamp_.reset(); }

    // The click's command, from here to the end of the scope.
    class Command
    {
    public:
        explicit Command(QueuedClicks &clicks);
        ~Command();
        Command(const Command &) = delete;
        Command &operator=(const Command &) = delete;

    private:
        QueuedClicks &clicks_;
        std::optional<quint64> startStamp_;
        std::chrono::milliseconds startClock_;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const BusyCursor::Clock &clock_;
    // The stamp of the input event that made the click now being handled.
    std::optional<quint64> clickStamp_;
    // The last command's end, in the stamps' time.
    std::optional<quint64> lastEnd_;
};
