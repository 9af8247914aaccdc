#pragma once

#include <QList>
#include <QWidget>

class QAction;

// A row of small icon buttons for some of a chart's commands, at its top-right corner. The chart
// shows it while the mouse is over it and keeps it out of its pictures.
class ChartIconStrip : public QWidget
{
    Q_OBJECT

public:
    ChartIconStrip(const QList<QAction *> &actions, QWidget *parent);

    // To the top-right corner of `area`, in the parent's coordinates.
    void PlaceAt(const QRect &area);
};
