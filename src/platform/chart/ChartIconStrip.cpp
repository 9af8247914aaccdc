// The icon strip: its buttons laid out at the chart's top right, shown while the mouse is over it.
#include "platform/chart/ChartIconStrip.h"

#include <QAction>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int IconSize = 16;
// From the corner, clear of the frame.
constexpr int Margin = 2;
} // namespace

ChartIconStrip::ChartIconStrip(const QList<QList<QAction *>> &rows, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const QList<QAction *> &actions : rows) {
        auto *row = new QHBoxLayout();
        row->setSpacing(0);
        // A shorter row keeps to the right, under the corner.
        row->addStretch();
        for (QAction *action : actions) {
            auto *button = new QToolButton(this);
            // A checkable action makes its button a toggle that shows its state.
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setIconSize({IconSize, IconSize});
            // The chart keeps the focus a click gave it; the strip is for the mouse.
            button->setFocusPolicy(Qt::NoFocus);
            row->addWidget(button);
        }
        layout->addLayout(row);
    }
    adjustSize();
    // Placed now, so that the mask finds the buttons where they will be.
    layout->setGeometry(rect());
    // Beside a shorter row the mouse and the paint reach the chart.
    setMask(childrenRegion());
    hide();
}

void ChartIconStrip::PlaceAt(const QRect &area, const QGraphicsView &view)
{
    QList<QRect> texts;
    const QList<QGraphicsItem *> items =
        view.scene() ? view.scene()->items() : QList<QGraphicsItem *>();
    for (const QGraphicsItem *item : items) {
        const auto *text = qgraphicsitem_cast<const QGraphicsTextItem *>(item);
        if (text && text->isVisible() && !text->toPlainText().isEmpty())
            texts << view.mapFromScene(text->sceneBoundingRect())
                         .boundingRect()
                         .translated(view.pos());
    }
    QRect place(QPoint(area.right() + 1 - Margin - width(), area.top() + Margin), size());
    // Each step down clears one text for good, so this ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect &text : texts) {
            if (place.intersects(text)) {
                place.moveTop(text.bottom() + 1 + Margin);
                moved = true;
            }
        }
    }
    move(place.topLeft());
}
