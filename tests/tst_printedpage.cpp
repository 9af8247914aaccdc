// The printed page is drawn as the saved PDF is: lines and text, no picture of the page, at any
// printer resolution and through the print dialog; read from the PDF's own objects.
#include "ChartFixture.h"
#include "ChartUser.h"
#include "FormFixture.h"
#include "PdfContents.h"
#include "platform/chart/ChartExport.h"
#include "platform/chart/ChartInspector.h"

#include <QBuffer>
#include <QFile>
#include <QGraphicsEffect>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

namespace {
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WithoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QByteArray SavedPdf(TChart &chart)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteImage(chart, ImageFormat::Pdf, 1, buffer, chart.PageBackground());
    return buffer.data();
}

// The printed PDF holds what the saved one does, as drawing and text: no image, the title and
// every other text in the same order, the same fonts, and, unless `anySize`, about the same size.
void CompareWithSaved(TChart &chart, const QByteArray &printedBytes, bool anySize = false)
{
    const QByteArray savedBytes = SavedPdf(chart);
    const PdfContents printed(printedBytes);
    const PdfContents saved(savedBytes);
    QVERIFY(printed.ObjectCount() > 0);
    QCOMPARE(saved.Images().size(), 0);
    for (const PdfContents::Image &image : printed.Images())
        QFAIL(qPrintable(QStringLiteral("an image of %1 × %2 pixels on the printed page")
                             .arg(image.width)
                             .arg(image.height)));
    // A narrow chart (the window on a small screen at 2×) elides the end of its title.
    QVERIFY2(saved.Text().contains(WithoutSpaces(chart.Title()).left(10)),
             qPrintable(saved.Text()));
    QCOMPARE(printed.Text(), saved.Text());
    // Every glyph where the saved page has it, once the pages' scale and offset are taken out
    // (fitted to the first glyph, the title's, and the last, the caption's).
    const QList<PdfContents::Glyph> printedGlyphs = printed.Glyphs();
    const QList<PdfContents::Glyph> savedGlyphs = saved.Glyphs();
    QCOMPARE(printedGlyphs.size(), savedGlyphs.size());
    QVERIFY(savedGlyphs.size() > 2);
    const QPointF printedSpan = printedGlyphs.back().origin - printedGlyphs.front().origin;
    const QPointF savedSpan = savedGlyphs.back().origin - savedGlyphs.front().origin;
    const double scale =
        std::hypot(printedSpan.x(), printedSpan.y()) / std::hypot(savedSpan.x(), savedSpan.y());
    const double tolerance = 0.002 * std::hypot(printedSpan.x(), printedSpan.y());
    for (qsizetype i = 0; i < savedGlyphs.size(); ++i) {
        const QPointF expected = printedGlyphs.front().origin +
                                 (savedGlyphs[i].origin - savedGlyphs.front().origin) * scale;
        const QPointF miss = printedGlyphs[i].origin - expected;
        QVERIFY2(std::hypot(miss.x(), miss.y()) < tolerance &&
                     std::abs(printedGlyphs[i].size - savedGlyphs[i].size * scale) <
                         0.01 * printedGlyphs[i].size,
                 qPrintable(QStringLiteral("glyph %1 «%2» at (%3, %4) size %5, expected (%6, %7) "
                                           "size %8")
                                .arg(i)
                                .arg(printedGlyphs[i].text)
                                .arg(printedGlyphs[i].origin.x())
                                .arg(printedGlyphs[i].origin.y())
                                .arg(printedGlyphs[i].size)
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(savedGlyphs[i].size * scale)));
    }
    QVERIFY(saved.FontCount() >= 2);
    QCOMPARE(printed.FontCount(), saved.FontCount());
    // The page's own size and the printer's settings add a little.
    QVERIFY2(anySize || printedBytes.size() < savedBytes.size() * 3 / 2 + 4096,
             qPrintable(QStringLiteral("printed %1 bytes, saved %2")
                            .arg(printedBytes.size())
                            .arg(savedBytes.size())));
}
} // namespace

class PrintedPageTest : public QObject
{
    Q_OBJECT

private slots:
    void vectorPictureKeepsEveryPoint_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("pixelsPerPixel");
        // The saved PDF's page is 1200 dpi with the chart a quarter larger than the screen's.
        QTest::newRow("window's chart, saved PDF") << QSize(458, 425) << 1200 / 96. * 1.25;
        QTest::newRow("window's chart, 4800 dpi") << QSize(458, 425) << 4800 / 96. * 1.25;
        QTest::newRow("wide chart, saved PDF") << QSize(1400, 700) << 1200 / 96. * 1.25;
        QTest::newRow("wide chart, 4800 dpi") << QSize(1400, 700) << 4800 / 96. * 1.25;
    }
    // On a vector device a sparse curve keeps every point, each in a pixel column of its own
    // however fine the device, up to the plot's right end.
    void vectorPictureKeepsEveryPoint()
    {
        QFETCH(QSize, size);
        QFETCH(double, pixelsPerPixel);
        // 1001 points a thousandth of the range apart: a few chart pixels and more between
        // neighbours, so that a reduction for pixels finer than the chart's keeps them all.
        QList<QPointF> points;
        for (int i = 0; i <= 1000; ++i)
            points.append({i / 1000., std::sqrt(1 - i / 1000.)});
        ChartFixture chart(points, size);
        chart->BeginPicture(QTransform::fromScale(pixelsPerPixel, pixelsPerPixel), true,
                            Background::White);
        const QList<QPointF> drawn = ChartInspector(*chart).DrawnSeries(0)->points();
        chart->EndPicture();
        QCOMPARE(drawn.size(), points.size());
        // In plot units: the last point at the plot's right end and its foot.
        QCOMPARE(drawn.back(), QPointF(1, 0));
        QCOMPARE(drawn[drawn.size() - 2].x(), 0.999);
    }

    void printedPageIsDrawing_data()
    {
        QTest::addColumn<QPrinter::PrinterMode>("mode");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<bool>("screenLook");
        QTest::newRow("high resolution") << QPrinter::HighResolution << 0 << false;
        QTest::newRow("high resolution, screen look") << QPrinter::HighResolution << 0 << true;
        QTest::newRow("4800 dpi") << QPrinter::HighResolution << 4800 << false;
        QTest::newRow("screen resolution") << QPrinter::ScreenResolution << 0 << false;
    }
    // Printed into a PDF file as the dialog's «print to file» sets the printer up.
    void printedPageIsDrawing()
    {
        QFETCH(QPrinter::PrinterMode, mode);
        QFETCH(int, resolution);
        QFETCH(bool, screenLook);
        SimulatedForm form;
        TChart &chart = form.Chart();
        Command(chart, QStringLiteral("Фон как на экране"))->setChecked(screenLook);
        QTemporaryDir folder;
        QPrinter printer(mode);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
        if (resolution > 0)
            printer.setResolution(resolution);
        PrintChart(chart, printer, chart.PageBackground());
        CompareWithSaved(chart, ReadAll(printer.outputFileName()));
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // Ctrl+P, «Print to File (PDF)», a name and the dialog's print button.
    void printDialogPrintsDrawing()
    {
        SimulatedForm form;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("printed.pdf"));
        PdfPrintAnswer user(path);
        QTest::keyClick(form->Edit1, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(user.printed);
        CompareWithSaved(form.Chart(), ReadAll(path));
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // The print preview's page, drawn from the pictures it recorded onto a PDF of its own, is
    // the chart's lines and text too.
    void previewShowsDrawing()
    {
        SimulatedForm form;
        QByteArray shown;
        int polls = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            // One more round once it shows, for its pages to be drawn.
            if (!dialog || !dialog->isVisible() || ++polls < 3)
                return;
            QGraphicsScene *page = dialog->findChild<QGraphicsView *>()->scene();
            // The page keeps a pixmap of itself for the screen, and its shadow is drawn
            // through one: the pictures it recorded are drawn here as they are.
            for (QGraphicsItem *item : page->items()) {
                item->setCacheMode(QGraphicsItem::NoCache);
                if (QGraphicsEffect *effect = item->graphicsEffect())
                    effect->setEnabled(false);
            }
            QBuffer buffer(&shown);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            pdf.setResolution(1200);
            QPainter painter(&pdf);
            page->render(&painter);
            painter.end();
            dialog->reject();
        });
        poll.start(5);
        Command(form.Chart(), QStringLiteral("Предварительный просмотр…"))->trigger();
        poll.stop();
        QVERIFY(!shown.isEmpty());
        CompareWithSaved(form.Chart(), shown, true);
        QCOMPARE(form.TakeErrors(), QStringList());
    }
};

LADDER_TEST_MAIN(PrintedPageTest)
#include "tst_printedpage.moc"
