#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <span>

class QPainter;
class TChart;

// The picture and the text of what a chart shows, for the clipboard and for anything else that
// takes a chart out of the window. The picture never has the readout on it.

// The chart as it shows, at the screen's pixel density.
QImage ChartImage(TChart &chart);

// Paints the chart as it shows into `target` of the painter's device, scaled to fill it.
void PaintChart(TChart &chart, QPainter &painter, const QRectF &target);

// A line "x<Tab>y" a point, every value in the shortest form that reads back to it, with the
// locale's decimal separator.
QByteArray DataText(std::span<const QPointF> points);
