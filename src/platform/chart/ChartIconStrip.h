#pragma once

// The icons of the chart's commands at its top right corner.

#include <QList>
#include <QWidget>

class QAction;
class QGraphicsView;

// Rows of small icon buttons for some of a chart's commands, right-aligned at its top-right
// corner; a toggle's button shows whether it is on. The chart shows the strip while the mouse is
// over it and keeps it out of its pictures; the strip never covers a text of the chart.
class ChartIconStrip : public QWidget
{
    Q_OBJECT

public:
    ChartIconStrip(const QList<QList<QAction *>> &rows, QWidget *parent);

    // To the top-right corner of `area`, in the parent's coordinates, or as far below it as keeps
    // clear of every text `view` shows (the chart's title and its axes' labels).
    void PlaceAt(const QRect &area, const QGraphicsView &view);
};
