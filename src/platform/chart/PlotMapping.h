#pragma once

#include <QPointF>
#include <QRectF>

// The ranges of the two axes.
struct PlotBounds
{
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;

    double SpanX() const { return maxX - minX; }
    double SpanY() const { return maxY - minY; }
    bool operator==(const PlotBounds &) const = default;
};

// Where the axes' ranges land on the paint device. `plot` is always in device pixels: the view's
// coordinates times the device's pixel ratio. Whole pixels between the view and the device do
// not change which pixels a line lights; the ratio of a high-density screen does.
//
// Qt Charts puts a value at ((x - minX) * (width / spanX), height - (y - minY) * (height / spanY))
// in the plot, and adds the plot's top left corner to that; PlotScale does the same, to the bit.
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
        return {minX + (pixel.x() - plot.left()) * SpanX() / plot.width(),
                maxY - (pixel.y() - plot.top()) * SpanY() / plot.height()};
    }
    // Bounds of these spans that put `value` at `pixel`.
    PlotBounds Placing(QPointF value, QPointF pixel, double spanX, double spanY) const
    {
        const double left = value.x() - (pixel.x() - plot.left()) * spanX / plot.width();
        const double top = value.y() + (pixel.y() - plot.top()) * spanY / plot.height();
        return {left, left + spanX, top - spanY, top};
    }
    bool operator==(const PlotMapping &) const = default;
};

// A mapping from values to pixels with its scales worked out once, for loops over many points.
class PlotScale
{
public:
    explicit PlotScale(const PlotMapping &mapping)
        : mapping_(mapping), scaleX_(mapping.plot.width() / mapping.SpanX()),
          scaleY_(mapping.plot.height() / mapping.SpanY())
    {
    }

    const PlotMapping &Mapping() const { return mapping_; }

    // Where the value lies from the plot's top left corner.
    QPointF Local(QPointF value) const
    {
        return {(value.x() - mapping_.minX) * scaleX_,
                mapping_.plot.height() - (value.y() - mapping_.minY) * scaleY_};
    }
    QPointF LocalToPixel(QPointF local) const { return local + mapping_.plot.topLeft(); }
    QPointF ToPixel(QPointF value) const { return LocalToPixel(Local(value)); }
    double Column(double x) const { return (x - mapping_.minX) * scaleX_ + mapping_.plot.left(); }
    double Row(double y) const
    {
        return mapping_.plot.height() - (y - mapping_.minY) * scaleY_ + mapping_.plot.top();
    }

private:
    PlotMapping mapping_;
    double scaleX_;
    double scaleY_;
};
