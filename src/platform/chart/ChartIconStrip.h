#pragma once

#include <QList>
#include <QWidget>

class QAction;

// Rows of small icon buttons for some of a chart's commands, right-aligned at its top-right
// corner; a toggle's button shows whether it is on. The chart shows the strip while the mouse is
// over it and keeps it out of its pictures.
class ChartIconStrip : public QWidget
{
    Q_OBJECT

public:
    ChartIconStrip(const QList<QList<QAction *>> &rows, QWidget *parent);

    // To the top-right corner of `area`, in the parent's coordinates.
    void PlaceAt(const QRect &area);
};
