// The chart drawn for another device: PNG, SVG, PDF and the printer; its data as text and CSV.
#include "platform/chart/ChartExport.h"

#include "core/CsvWriter.h"
#include "core/Errors.h"
#include "core/Extended.h"
#include "core/NumberText.h"
#include "core/ParallelCsv.h"
#include "platform/chart/ChartOutput.h"
#include "platform/chart/TChart.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The chart's own pixels at the desktop's usual density, for the physical size of a file.
constexpr double ScreenDpi = 96;
constexpr double PointsPerInch = 72;
constexpr double InchesPerMetre = 1 / 0.0254;
// The resolution of a PDF page; what the line is reduced for.
constexpr int PdfDpi = 1200;
// A page's chart is this much larger than the screen's: about 15 cm across for the window's,
// with its text at a book's size.
constexpr double PageScale = 1.25;
// Around the figure on a PDF's page of its own, and between the chart and its caption, in the
// chart's pixels.
constexpr double PageMargin = 24;
constexpr double CaptionGap = 8;

// Brings the chart back to the screen when the picture is done, whatever happens meanwhile.
class PictureScope
{
public:
    PictureScope(TChart &chart, const QTransform &chartToDevice, bool vector = false,
                 Background background = Background::Screen)
        : chart_(chart)
    {
        chart_.BeginPicture(chartToDevice, vector, background);
    }
    ~PictureScope() { chart_.EndPicture(); }
    PictureScope(const PictureScope &) = delete;
    PictureScope &operator=(const PictureScope &) = delete;

private:
    TChart &chart_;
};

[[noreturn]] void DeviceFailed(QIODevice &device)
{
    throw EError(device.errorString());
}

// The chart's font in pixels, which the painter's scale takes to the page with the chart.
QFont CaptionFont(const TChart &chart)
{
    QFont font = chart.font();
    if (font.pixelSize() <= 0)
        font.setPixelSize(qRound(font.pointSizeF() * ScreenDpi / PointsPerInch));
    return font;
}

// The chart with its caption under it, in the chart's pixels.
class Figure
{
public:
    explicit Figure(TChart &chart)
        : chart_(chart), caption_(chart.PictureCaption ? chart.PictureCaption() : QString()),
          font_(CaptionFont(chart))
    {
        if (!caption_.isEmpty())
            captionHeight_ = QFontMetricsF(font_)
                                 .boundingRect(QRectF(0, 0, chart.width(), 1e6),
                                               Qt::AlignLeft | Qt::TextWordWrap, caption_)
                                 .height();
    }

    QSizeF Size() const
    {
        return {double(chart_.width()),
                chart_.height() + (caption_.isEmpty() ? 0 : CaptionGap + captionHeight_)};
    }

    // Into `target`, which has the figure's shape.
    void Paint(QPainter &painter, const QRectF &target, Background background) const
    {
        const double scale = target.width() / Size().width();
        PaintChart(chart_, painter, QRectF(target.topLeft(), QSizeF(chart_.size()) * scale),
                   background);
        if (caption_.isEmpty())
            return;
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(scale, scale);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, chart_.height() + CaptionGap, chart_.width(), captionHeight_),
                         Qt::AlignLeft | Qt::TextWordWrap, caption_);
        painter.restore();
    }

private:
    TChart &chart_;
    QString caption_;
    QFont font_;
    double captionHeight_ = 0;
};
} // namespace

QImage ChartImage(TChart &chart)
{
    const qreal ratio = chart.devicePixelRatioF();
    const PictureScope picture(chart, QTransform::fromScale(ratio, ratio));
    return chart.grab().toImage();
}

void PaintChart(TChart &chart, QPainter &painter, const QRectF &target, Background background)
{
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / chart.width(), target.height() / chart.height());
    {
        const bool vector = painter.paintEngine()->type() != QPaintEngine::Raster;
        const PictureScope picture(chart, painter.deviceTransform(), vector, background);
        if (background == Background::White)
            painter.fillRect(chart.rect(), Qt::white);
        const bool panelColour = background == Background::Screen;
        if (painter.device()->devType() == QInternal::Printer)
            chart.PaintPicture(painter, panelColour);
        else
            chart.render(&painter, {}, {},
                         panelColour ? QWidget::DrawWindowBackground | QWidget::DrawChildren
                                     : QWidget::RenderFlags(QWidget::DrawChildren));
    }
    painter.restore();
}

ImageFormat ImageFormatOf(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"png")
        return ImageFormat::Png;
    if (extension == u"svg")
        return ImageFormat::Svg;
    if (extension == u"pdf")
        return ImageFormat::Pdf;
    throw EError(QCoreApplication::translate(
                     "ChartExport",
                     "Неизвестный тип файла «%1»: изображение сохраняется в PNG, SVG "
                     "или PDF")
                     .arg(QDir::toNativeSeparators(fileName)));
}

Background DefaultBackground(ImageFormat format)
{
    return format == ImageFormat::Pdf ? Background::White : Background::Screen;
}

void WriteImage(TChart &chart, ImageFormat format, int scale, QIODevice &device,
                std::optional<Background> background)
{
    const Background look = background.value_or(DefaultBackground(format));
    // Drawn into memory, which cannot fail halfway, and then written in one piece whose
    // failure is ours to say: the image libraries would print their own lines about a failing
    // device.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = chart.size();
    switch (format) {
    case ImageFormat::Png: {
        QImage image(size * scale, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(ScreenDpi * scale * InchesPerMetre);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        {
            QPainter painter(&image);
            PaintChart(chart, painter, QRectF(QPointF(), image.size()), look);
        }
        if (!image.save(&buffer, "PNG"))
            throw EError(
                QCoreApplication::translate("ChartExport", "Не удалось сжать изображение в PNG"));
        break;
    }
    case ImageFormat::Svg:
        LoadedChartOutput().WriteSvg(
            buffer, size, int(ScreenDpi), chart.Title(),
            [&](QPainter &painter) { PaintChart(chart, painter, QRectF(QPointF(), size), look); });
        break;
    case ImageFormat::Pdf: {
        const Figure figure(chart);
        const QSizeF page = figure.Size() + QSizeF(2 * PageMargin, 2 * PageMargin);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PdfDpi);
        pdf.setPageSize(
            QPageSize(page * (PageScale * PointsPerInch / ScreenDpi), QPageSize::Point));
        pdf.setPageMargins({});
        pdf.setTitle(chart.Title());
        QPainter painter(&pdf);
        const double perPixel = pdf.width() / page.width();
        figure.Paint(painter,
                     QRectF(QPointF(PageMargin, PageMargin) * perPixel, figure.Size() * perPixel),
                     look);
        painter.end();
        break;
    }
    }
    if (device.write(bytes) != bytes.size())
        DeviceFailed(device);
}

void PrintChart(TChart &chart, QPagedPaintDevice &printer, Background background)
{
    const Figure figure(chart);
    QPainter painter(&printer);
    // A printer's logical density is its resolution.
    const int resolution = printer.logicalDpiX();
    const QSizeF page = printer.pageLayout().paintRectPixels(resolution).size();
    QSizeF size = figure.Size() * (PageScale * resolution / ScreenDpi);
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page, Qt::KeepAspectRatio);
    figure.Paint(painter, QRectF(QPointF((page.width() - size.width()) / 2, 0), size), background);
}

QByteArray DataText(std::span<const QPointF> points)
{
    const QChar separator = DecimalSeparator();
    QByteArray text;
    // Most values take up to 17 digits, a sign and a point.
    text.reserve(qsizetype(points.size()) * 40);
    for (const QPointF &point : points) {
        AppendShortest(text, point.x(), separator);
        text.append('\t');
        AppendShortest(text, point.y(), separator);
        text.append('\n');
    }
    return text;
}

void WriteDataCsv(std::span<const QPointF> points, const DataColumn &leading, QIODevice &device,
                  int cores)
{
    const size_t chunks = (points.size() + DataCsvChunkRows - 1) / DataCsvChunkRows;
    // No thread for a file of one chunk, and none that would find no chunk of its own.
    const size_t helpers = std::min(size_t(std::max(cores, 1) - 1), chunks > 0 ? chunks - 1 : 0);
    core::ParallelCsv csv(device, int(helpers));
    // A double takes at most 24 characters, a long double 28, each with its comma or the row's end.
    constexpr qsizetype MostRowBytes = 2 * 25 + 1;
    constexpr qsizetype MostLeadingRowBytes = MostRowBytes + 29;
    const QByteArray name = leading.name;
    csv.Post([name](CsvText &header) {
        if (!name.isEmpty())
            header.Text(name.constData());
        header.Text("x");
        header.Text("y");
        header.EndRow();
    });
    // The rows from `first` on, each after its leading value if there are any.
    const auto rows = [points](size_t first, size_t end, std::vector<long double> values) {
        return [points, first, end, values = std::move(values)](CsvText &text) {
            const bool withLeading = !values.empty();
            text.Reserve(qsizetype(end - first) *
                         (withLeading ? MostLeadingRowBytes : MostRowBytes));
            for (size_t index = first; index < end; ++index) {
                if (withLeading)
                    text.Number(Extended(values[index - first]));
                text.Number(points[index].x());
                text.Number(points[index].y());
                text.EndRow();
            }
        };
    };
    if (leading.name.isEmpty()) {
        for (size_t first = 0; first < points.size(); first += DataCsvChunkRows)
            csv.Post(rows(first, std::min(first + DataCsvChunkRows, points.size()), {}));
    } else {
        // The column's values come one by one on this thread; each chunk of them goes to the
        // threads with its rows.
        std::vector<long double> values;
        size_t first = 0;
        size_t index = 0;
        leading.values([&](long double value) {
            if (index == points.size())
                throw EError(QCoreApplication::translate(
                    "ChartExport", "В столбце данных больше значений, чем точек"));
            if (values.empty())
                values.reserve(DataCsvChunkRows);
            values.push_back(value);
            if (++index - first == DataCsvChunkRows) {
                csv.Post(rows(first, index, std::exchange(values, {})));
                first = index;
            }
        });
        if (index != points.size())
            throw EError(QCoreApplication::translate(
                "ChartExport", "В столбце данных меньше значений, чем точек"));
        if (index > first)
            csv.Post(rows(first, index, std::exchange(values, {})));
    }
    csv.Finish();
}
