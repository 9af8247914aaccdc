#include "platform/chart/ChartIconStrip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

namespace {
constexpr int IconSize = 16;
// From the corner, clear of the frame.
constexpr int Margin = 2;
} // namespace

ChartIconStrip::ChartIconStrip(const QList<QAction *> &actions, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QAction *action : actions) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setIconSize({IconSize, IconSize});
        // The chart keeps the focus a click gave it; the strip is for the mouse.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    adjustSize();
    hide();
}

void ChartIconStrip::PlaceAt(const QRect &area)
{
    move(area.right() + 1 - Margin - width(), area.top() + Margin);
}
