#pragma once

// The one mapping between the data's values and the plot's pixels.

#include "core/Extended.h"

#include <QPointF>
#include <QRectF>

// The ranges of the two axes, in the data's values.
struct PlotBounds
{
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;

    // In extended precision, where a span of any two doubles fits.
    Extended SpanX() const { return Extended(maxX) - minX; }
    Extended SpanY() const { return Extended(maxY) - minY; }
    bool operator==(const PlotBounds &) const = default;
};

// Where the axes' ranges land on the paint device. `plot` is always in device pixels: the view's
// coordinates times the device's pixel ratio. Whole pixels between the view and the device do
// not change which pixels a line lights; the ratio of a high-density screen does.
//
// Qt Charts is handed the points in plot units, 0 to 1 along each axis's range, and its own axes
// run from 0 to 1, so that data of any scale, from the denormals to spans that overflow a double,
// reach it as numbers it draws faithfully. It puts a unit point at (u * width, height - v *
// height) in the plot, and adds the plot's top left corner to that; PlotScale does the same, to
// the bit.
struct PlotMapping : PlotBounds
{
    QRectF plot;

    // Whether the plot has an area and both axes a range, so that values have pixels.
    bool HasArea() const
    {
        return plot.width() > 0 && plot.height() > 0 && maxX > minX && maxY > minY;
    }
    // The value at a point of the device.
    QPointF ToValue(QPointF pixel) const
    {
        return {double(minX + (pixel.x() - plot.left()) * SpanX() / plot.width()),
                double(maxY - (pixel.y() - plot.top()) * SpanY() / plot.height())};
    }
    // Bounds of these spans that put `value` at `pixel`.
    PlotBounds Placing(QPointF value, QPointF pixel, Extended spanX, Extended spanY) const
    {
        const Extended left = value.x() - (pixel.x() - plot.left()) * spanX / plot.width();
        const Extended top = value.y() + (pixel.y() - plot.top()) * spanY / plot.height();
        return {double(left), double(left + spanX), double(top - spanY), double(top)};
    }
    bool operator==(const PlotMapping &) const = default;
};

// A mapping from values to plot units and pixels with its scales worked out once, for loops over
// many points.
class PlotScale
{
public:
    explicit PlotScale(const PlotMapping &mapping)
        : mapping_(mapping), perX_(1 / mapping.SpanX()), perY_(1 / mapping.SpanY())
    {
    }

    const PlotMapping &Mapping() const { return mapping_; }

    // What Qt Charts is handed for the value.
    double UnitX(double x) const { return double((x - Extended(mapping_.minX)) * perX_); }
    double UnitY(double y) const { return double((y - Extended(mapping_.minY)) * perY_); }
    QPointF Units(QPointF value) const { return {UnitX(value.x()), UnitY(value.y())}; }

    // Where the value lies from the plot's top left corner.
    QPointF Local(QPointF value) const
    {
        return {UnitX(value.x()) * mapping_.plot.width(),
                mapping_.plot.height() - UnitY(value.y()) * mapping_.plot.height()};
    }
    QPointF LocalToPixel(QPointF local) const { return local + mapping_.plot.topLeft(); }
    QPointF ToPixel(QPointF value) const { return LocalToPixel(Local(value)); }
    double Column(double x) const
    {
        return UnitX(x) * mapping_.plot.width() + mapping_.plot.left();
    }
    double Row(double y) const
    {
        return mapping_.plot.height() - UnitY(y) * mapping_.plot.height() + mapping_.plot.top();
    }

private:
    PlotMapping mapping_;
    Extended perX_;
    Extended perY_;
};
