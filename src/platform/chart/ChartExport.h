#pragma once

// The chart's picture on any device, its files and printing, and its data as text and CSV.

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>
#include <span>

class QIODevice;
class QPainter;
class QPagedPaintDevice;
class TChart;

// The picture and the data of what a chart shows, for the clipboard, files and the printer. A
// picture is the chart as it shows now, zoom included, without the readout and the icon strip,
// with the line reduced for the pixels of the device it is painted on.

// What a picture is on: the panel's colour and frame as on the screen, or white paper.
enum class Background
{
    Screen,
    White,
};

// The chart as it shows, at the screen's pixel density.
QImage ChartImage(TChart &chart);

// Paints the chart into `target` of the painter's device, scaled to fill it, on `background`.
void PaintChart(TChart &chart, QPainter &painter, const QRectF &target,
                Background background = Background::Screen);

enum class ImageFormat
{
    Png,
    Svg,
    Pdf,
};

// The format a file name's extension names; throws EError naming the file for any other.
ImageFormat ImageFormatOf(const QString &fileName);

// The background a format takes unless told: PNG and SVG look like the screen, a PDF is paper.
Background DefaultBackground(ImageFormat format);

// PNG: the chart at its size with `scale` pixels to each of the chart's (and the density to
// match). SVG: the chart at its size as vector drawing. PDF: a page of its own with the chart a
// quarter larger than on the screen, its caption (TChart::PictureCaption) under it and a margin
// around. On the format's own background unless `background` says.
void WriteImage(TChart &chart, ImageFormat format, int scale, QIODevice &device,
                std::optional<Background> background = {});

// The chart with its caption under it on the printer's page, a quarter larger than on the screen
// or as large as fits, centred at the top, at the printer's resolution; on white paper unless
// `background` says.
void PrintChart(TChart &chart, QPagedPaintDevice &printer,
                Background background = Background::White);

// A column written before x and y: its header, and what hands over its value for each point,
// in the points' order.
struct DataColumn
{
    QByteArray name;
    std::function<void(const std::function<void(long double value)> &each)> values;
};

// A line "x<Tab>y" a point, every value in the shortest form that reads back to it, with the
// locale's decimal separator: for a spreadsheet.
QByteArray DataText(std::span<const QPointF> points);

// The rows of the data's CSV formatted together on one thread, written to the device in order.
inline constexpr size_t DataCsvChunkRows = 8192;

// CSV (RFC 4180): a header row, then a row a point with the leading column if it has a name;
// every value in the shortest form that reads back to it, with a decimal point whatever the
// locale: for programs. The rows are formatted on up to `cores` threads, the column's values
// taken on this one. Throws EError when the device fails or the column does not hand over one
// value a point.
void WriteDataCsv(std::span<const QPointF> points, const DataColumn &leading, QIODevice &device,
                  int cores = QThread::idealThreadCount());
