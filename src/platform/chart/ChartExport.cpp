#include "platform/chart/ChartExport.h"

#include "core/CsvWriter.h"
#include "core/Errors.h"
#include "core/Extended.h"
#include "core/NumberText.h"
#include "platform/chart/TChart.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

namespace {
// The chart's own pixels at the desktop's usual density, for the physical size of a file.
constexpr double ScreenDpi = 96;
constexpr double PointsPerInch = 72;
constexpr double InchesPerMetre = 1 / 0.0254;
// The resolution of a PDF page; what the line is reduced for.
constexpr int PdfDpi = 1200;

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
        if (background == Background::White) {
            painter.fillRect(chart.rect(), Qt::white);
            chart.render(&painter, {}, {}, QWidget::DrawChildren);
        } else {
            chart.render(&painter, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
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
    throw EError(QStringLiteral("Неизвестный тип файла «%1»: изображение сохраняется в PNG, SVG "
                                "или PDF")
                     .arg(QDir::toNativeSeparators(fileName)));
}

void WriteImage(TChart &chart, ImageFormat format, int scale, QIODevice &device)
{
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
            PaintChart(chart, painter, QRectF(QPointF(), image.size()));
        }
        if (!image.save(&buffer, "PNG"))
            throw EError(
                QCoreApplication::translate("ChartExport", "Не удалось сжать изображение в PNG"));
        break;
    }
    case ImageFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(), size));
        svg.setResolution(int(ScreenDpi));
        svg.setTitle(chart.Title());
        QPainter painter(&svg);
        PaintChart(chart, painter, QRectF(QPointF(), size));
        painter.end();
        break;
    }
    case ImageFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PdfDpi);
        pdf.setPageSize(QPageSize(QSizeF(size) * (PointsPerInch / ScreenDpi), QPageSize::Point));
        pdf.setPageMargins({});
        pdf.setTitle(chart.Title());
        QPainter painter(&pdf);
        PaintChart(chart, painter, QRectF(0, 0, pdf.width(), pdf.height()));
        painter.end();
        break;
    }
    }
    if (device.write(bytes) != bytes.size())
        DeviceFailed(device);
}

void PrintChart(TChart &chart, QPrinter &printer)
{
    QPainter painter(&printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF fitted = QSizeF(chart.size()).scaled(page.size(), Qt::KeepAspectRatio);
    PaintChart(chart, painter, QRectF(QPointF(), fitted));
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

void WriteDataCsv(std::span<const QPointF> points, const DataColumn &leading, QIODevice &device)
{
    CsvWriter csv(device);
    if (!leading.name.isEmpty())
        csv.Text(leading.name.constData());
    csv.Text("x");
    csv.Text("y");
    csv.EndRow();
    const auto row = [&](size_t index) {
        csv.Number(points[index].x());
        csv.Number(points[index].y());
        csv.EndRow();
    };
    if (leading.name.isEmpty()) {
        for (size_t index = 0; index < points.size(); ++index)
            row(index);
    } else {
        size_t index = 0;
        leading.values([&](long double value) {
            if (index == points.size())
                throw EError(QStringLiteral("The data column has more values than points"));
            csv.Number(Extended(value));
            row(index++);
        });
        if (index != points.size())
            throw EError(QStringLiteral("The data column has fewer values than points"));
    }
    csv.Finish();
}
