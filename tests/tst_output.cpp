// What leaves the program as a picture: PNG at each scale, SVG, PDF saved and printed, each
// rendered by a rasteriser of its own and the curve's stroke measured on the pixels.
#include "ChartFixture.h"
#include "ChartUser.h"
#include "FormFixture.h"
#include "app/BatchMode.h"
#include "app/FallWindow.h"
#include "platform/SaveDialog.h"
#include "platform/chart/ChartExport.h"
#include "platform/chart/ChartInspector.h"
#include "platform/chart/ChartOutput.h"
#include "views/FallView.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

enum class Output
{
    Png,
    Svg,
    PdfSaved,
    PdfPrinted,
};

// A rasteriser's pixels per inch for the PDFs, as a user's viewer or printer driver might.
constexpr int PdfDpi = 300;
// The SVG is rendered this many times its own size, as a zoomed viewer shows it.
constexpr int SvgZoom = 4;

// The colour most of the image has: the chart's panel or the paper.
QRgb Ground(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int highest = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > highest) {
            highest = it.value();
            most = it.key();
        }
    }
    return most;
}

// Whether a line of `colour` covers at least half of the pixel over `ground`: the pixel lies
// that far from the ground towards the colour, and near the line between them.
bool Covers(QRgb pixel, QColor colour, QRgb ground)
{
    const double toward[3] = {double(colour.red() - qRed(ground)),
                              double(colour.green() - qGreen(ground)),
                              double(colour.blue() - qBlue(ground))};
    const double seen[3] = {double(qRed(pixel) - qRed(ground)),
                            double(qGreen(pixel) - qGreen(ground)),
                            double(qBlue(pixel) - qBlue(ground))};
    double along = 0;
    double length = 0;
    for (int i = 0; i < 3; ++i) {
        along += seen[i] * toward[i];
        length += toward[i] * toward[i];
    }
    if (length == 0)
        return false;
    const double share = along / length;
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off += std::pow(seen[i] - share * toward[i], 2);
    return share >= 0.5 && std::sqrt(off) <= 40;
}

const QColor CurveColour(Qt::red);
// The envelope's dark blue.
const QColor EnvelopeColour(0, 0, 160);

// The longest run of false in `flags`.
int LongestGap(const std::vector<bool> &flags)
{
    int longest = 0;
    int run = 0;
    for (const bool flag : flags) {
        run = flag ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// The grid's vertical lines: the columns with a long run of the grid's colour, grouped where they
// touch. Their width is the grid's weight, the distance between them the output's scale.
struct Grid
{
    double thickness = 0;
    double spacing = 0;
};

template <typename T> T Median(std::vector<T> values)
{
    if (values.empty())
        return T();
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

Grid MeasureGrid(const QImage &image, const QColor &colour)
{
    const QRgb ground = Ground(image);
    const auto isGrid = [&](QRgb pixel) { return Covers(pixel, colour, ground); };
    std::vector<int> longest(image.width(), 0);
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = isGrid(image.pixel(x, y)) ? run + 1 : 0;
            longest[x] = std::max(longest[x], run);
        }
    }
    const int threshold = *std::max_element(longest.begin(), longest.end()) / 3;
    std::vector<int> widths;
    std::vector<double> centres;
    for (int x = 0; x < image.width();) {
        if (threshold == 0 || longest[x] < threshold) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < image.width() && longest[x] >= threshold)
            ++x;
        widths.push_back(x - start);
        centres.push_back((start + x - 1) / 2.0);
    }
    Grid grid;
    grid.thickness = Median(widths);
    std::vector<double> steps;
    for (std::size_t i = 1; i < centres.size(); ++i)
        steps.push_back(centres[i] - centres[i - 1]);
    grid.spacing = Median(steps);
    return grid;
}

struct Stroke
{
    // Across the line: the median of its runs along the columns or the rows, each as the line
    // runs there.
    double thickness = 0;
    // The share of the columns between its ends, and of the rows, that hold some of it.
    double columnsHeld = 0;
    double rowsHeld = 0;
    // The longest runs of columns and of rows between its ends without any of it.
    int columnGap = 0;
    int rowGap = 0;
};

// Across the line where it runs flatter than 45° from the columns' runs, elsewhere from the rows'.
void AddThicknesses(const std::vector<int> &count, const std::vector<double> &sum,
                    std::vector<double> &across)
{
    for (std::size_t i = 1; i + 1 < count.size(); ++i) {
        if (count[i - 1] == 0 || count[i] == 0 || count[i + 1] == 0)
            continue;
        const double slope = (sum[i + 1] / count[i + 1] - sum[i - 1] / count[i - 1]) / 2;
        if (std::abs(slope) < 1)
            across.push_back(count[i] / std::sqrt(1 + slope * slope));
    }
}

// The share of `flags` between the first and the last true that is true, and the longest run of
// false there.
void Held(const std::vector<bool> &flags, double &share, int &gap)
{
    const auto first = std::find(flags.begin(), flags.end(), true);
    if (first == flags.end())
        return;
    const auto last = std::find(flags.rbegin(), flags.rend(), true).base();
    const std::vector<bool> between(first, last);
    share = double(std::count(between.begin(), between.end(), true)) / double(between.size());
    gap = LongestGap(between);
}

Stroke MeasureCurve(const QImage &image)
{
    const QRgb ground = Ground(image);
    const int width = image.width();
    const int height = image.height();
    std::vector<int> inColumn(width, 0);
    std::vector<int> inRow(height, 0);
    std::vector<double> columnSum(width, 0);
    std::vector<double> rowSum(height, 0);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (Covers(line[x], CurveColour, ground)) {
                ++inColumn[x];
                ++inRow[y];
                columnSum[x] += y;
                rowSum[y] += x;
            }
        }
    }
    Stroke stroke;
    const auto any = [](const std::vector<int> &counts) {
        std::vector<bool> flags(counts.size());
        for (std::size_t i = 0; i < counts.size(); ++i)
            flags[i] = counts[i] > 0;
        return flags;
    };
    Held(any(inColumn), stroke.columnsHeld, stroke.columnGap);
    Held(any(inRow), stroke.rowsHeld, stroke.rowGap);
    std::vector<double> across;
    AddThicknesses(inColumn, columnSum, across);
    AddThicknesses(inRow, rowSum, across);
    stroke.thickness = Median(across);
    return stroke;
}

// The envelope's dashes along the columns of the middle half of its extent: the number of gaps
// and the share of columns that hold it.
struct Dashes
{
    int gaps = 0;
    double held = 0;
};

Dashes MeasureDashes(const QImage &image)
{
    const QRgb ground = Ground(image);
    std::vector<bool> columns(image.width(), false);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (Covers(line[x], EnvelopeColour, ground))
                columns[x] = true;
    }
    const auto first = std::find(columns.begin(), columns.end(), true);
    if (first == columns.end())
        return {};
    const auto last = std::find(columns.rbegin(), columns.rend(), true).base();
    const auto span = last - first;
    const std::vector<bool> middle(first + span / 4, last - span / 4);
    Dashes dashes;
    for (std::size_t i = 1; i < middle.size(); ++i)
        dashes.gaps += middle[i - 1] && !middle[i];
    dashes.held = double(std::count(middle.begin(), middle.end(), true)) / double(middle.size());
    return dashes;
}

// What one of poppler's tools makes of a PDF.
QByteArray Poppler(const char *tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty())
        qFatal("%s (poppler-utils) is missing: scripts/install-deps installs it", tool);
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", tool, process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

QImage Rasterised(const QString &pdf, int dpi = PdfDpi)
{
    const QString prefix = pdf + QStringLiteral(".raster");
    Poppler("pdftoppm", {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// A PDF's text without its spaces and line breaks, which the layout puts where it likes.
QString PdfText(const QString &pdf)
{
    QString text = QString::fromUtf8(Poppler("pdftotext", {pdf, QStringLiteral("-")}));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The share of the image in the chart's own sky blue.
double SkyBlueShare(const QImage &image)
{
    qint64 blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            blue += std::abs(qRed(line[x]) - 166) <= 8 && std::abs(qGreen(line[x]) - 202) <= 8 &&
                    std::abs(qBlue(line[x]) - 240) <= 8;
    }
    return double(blue) / (double(image.width()) * image.height());
}

// The chart printed through the printer's own path into a PDF file, on what the chart's
// commands say.
void PrintToPdf(TChart &chart, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintChart(chart, printer, chart.PageBackground());
}

QByteArray Written(TChart &chart, ImageFormat format, int scale)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteImage(chart, format, scale, buffer);
    return buffer.data();
}

} // namespace

class OutputTest : public QObject
{
    Q_OBJECT

private slots:
    void curveKeepsItsWeight_data()
    {
        QTest::addColumn<Output>("output");
        QTest::addColumn<int>("scale");
        QTest::newRow("PNG 1x") << Output::Png << 1;
        QTest::newRow("PNG 2x") << Output::Png << 2;
        QTest::newRow("PNG 4x") << Output::Png << 4;
        QTest::newRow("SVG zoomed 4x") << Output::Svg << SvgZoom;
        QTest::newRow("PDF saved") << Output::PdfSaved << 0;
        QTest::newRow("PDF printed") << Output::PdfPrinted << 0;
    }
    // Rendered anew, the curve is as heavy beside the grid as on the screen, unbroken, and the
    // envelope keeps its dashes.
    void curveKeepsItsWeight()
    {
        QFETCH(Output, output);
        QFETCH(int, scale);
        FormFixture form;
        form->Fall->Action(FallView::Command::EqualScale)->trigger();
        form->Fall->Action(FallView::Command::Envelope)->trigger();
        form.ClickSimulate();
        Settle();
        TChart &chart = *form->Chart1;
        const QColor grid = ChartInspector(chart).AxisX()->gridLinePen().color();

        const QImage screen = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage image;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        switch (output) {
        case Output::Png:
            image = QImage::fromData(Written(chart, ImageFormat::Png, scale), "PNG");
            QCOMPARE(image.size(), chart.size() * scale);
            break;
        case Output::Svg: {
            QSvgRenderer svg(Written(chart, ImageFormat::Svg, 1));
            QVERIFY(svg.isValid());
            image = QImage(chart.size() * scale, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            svg.render(&painter);
            break;
        }
        case Output::PdfSaved: {
            const QString path = dir.filePath(QStringLiteral("saved.pdf"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Written(chart, ImageFormat::Pdf, 1));
            file.close();
            image = Rasterised(path);
            break;
        }
        case Output::PdfPrinted: {
            const QString path = dir.filePath(QStringLiteral("printed.pdf"));
            PrintToPdf(chart, path);
            image = Rasterised(path);
            break;
        }
        }
        image = image.convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        if (output == Output::Png || output == Output::Svg) {
            // Each axis label's text is in the picture, where the chart draws it.
            const ChartInspector inspect(chart);
            const QPointF view = inspect.View()->pos();
            for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
                for (const DrawnAxes::DrawnLabel &label : inspect.DrawnLabels(orientation)) {
                    const QRect box =
                        QRectF((label.box.topLeft() + view) * scale, label.box.size() * scale)
                            .toAlignedRect() &
                        image.rect();
                    int dark = 0;
                    for (int y = box.top(); y <= box.bottom(); ++y)
                        for (int x = box.left(); x <= box.right(); ++x)
                            dark += qGray(image.pixel(x, y)) < 128;
                    QVERIFY2(dark > 0, qPrintable(label.text));
                }
            }
        }
        const Grid screenGrid = MeasureGrid(screen, grid);
        const Stroke onScreen = MeasureCurve(screen);
        QVERIFY(screenGrid.thickness > 0 && screenGrid.spacing > 0 && onScreen.thickness > 0);

        const Grid imageGrid = MeasureGrid(image, grid);
        const Stroke stroke = MeasureCurve(image);
        const double scaleSeen = imageGrid.spacing / screenGrid.spacing;
        const QString seen =
            QStringLiteral("curve %1 px, grid %2 px at %3x (screen: %4, %5), columns %6, rows "
                           "%7, gaps %8/%9")
                .arg(stroke.thickness)
                .arg(imageGrid.thickness)
                .arg(scaleSeen)
                .arg(onScreen.thickness)
                .arg(screenGrid.thickness)
                .arg(stroke.columnsHeld)
                .arg(stroke.rowsHeld)
                .arg(stroke.columnGap)
                .arg(stroke.rowGap);
        // As heavy beside the grid as on the screen, and as the output's scale makes it.
        // As heavy beside the grid as on the screen, to the pixel a rasteriser may round either
        // line to, and as the output's scale makes it.
        QVERIFY2(stroke.thickness + 1 >=
                     imageGrid.thickness * onScreen.thickness / screenGrid.thickness,
                 qPrintable(seen));
        QVERIFY2(stroke.thickness >= 0.9 * scaleSeen * onScreen.thickness, qPrintable(seen));
        QVERIFY2(stroke.columnsHeld >= 0.98 && stroke.rowsHeld >= 0.98, qPrintable(seen));
        QVERIFY2(std::max(stroke.columnGap, stroke.rowGap) <= stroke.thickness, qPrintable(seen));
        const Dashes dashes = MeasureDashes(image);
        QVERIFY2(dashes.gaps >= 4 && dashes.held < 0.9,
                 qPrintable(QStringLiteral("%1 gaps, %2 held").arg(dashes.gaps).arg(dashes.held)));
    }

    // Printing and a PDF are on white paper unless asked for the screen's look (the chart's
    // command «Фон как на экране», the batch mode's --background); PNG and SVG look like the
    // screen unless the batch mode is told white.
    void backgroundIsPaperForPages_data()
    {
        QTest::addColumn<Output>("output");
        QTest::addColumn<QString>("background"); // the option, or none
        QTest::addColumn<bool>("screenLook");
        QTest::newRow("PNG") << Output::Png << QString() << true;
        QTest::newRow("PNG, white") << Output::Png << QStringLiteral("white") << false;
        QTest::newRow("SVG") << Output::Svg << QString() << true;
        QTest::newRow("SVG, white") << Output::Svg << QStringLiteral("white") << false;
        QTest::newRow("PDF saved") << Output::PdfSaved << QString() << false;
        QTest::newRow("PDF saved, screen") << Output::PdfSaved << QStringLiteral("screen") << true;
        QTest::newRow("PDF saved, white") << Output::PdfSaved << QStringLiteral("white") << false;
        QTest::newRow("PDF printed") << Output::PdfPrinted << QString() << false;
        QTest::newRow("PDF printed, screen")
            << Output::PdfPrinted << QStringLiteral("screen") << true;
    }
    void backgroundIsPaperForPages()
    {
        QFETCH(Output, output);
        QFETCH(QString, background);
        QFETCH(bool, screenLook);
        QTemporaryDir dir;
        QImage image;
        if (output == Output::PdfPrinted) {
            FormFixture form;
            form.ClickSimulate();
            Settle();
            QAction *screen = Command(*form->Chart1, QStringLiteral("Фон как на экране"));
            QVERIFY(screen->isCheckable() && !screen->isChecked());
            if (background == u"screen")
                screen->trigger();
            const QString path = dir.filePath(QStringLiteral("printed.pdf"));
            PrintToPdf(*form->Chart1, path);
            image = Rasterised(path, 50);
        } else {
            const QString extension = output == Output::Png   ? QStringLiteral("png")
                                      : output == Output::Svg ? QStringLiteral("svg")
                                                              : QStringLiteral("pdf");
            const QString path = dir.filePath(QStringLiteral("chart.") + extension);
            QStringList arguments{QStringLiteral("ladder"), QStringLiteral("--save-image"), path};
            if (!background.isEmpty())
                arguments << QStringLiteral("--background") << background;
            QString said;
            QTextStream out(&said);
            QCOMPARE(RunBatch(arguments, out, out), 0);
            QCOMPARE(said, QString());
            if (output == Output::Png) {
                image = QImage(path);
            } else if (output == Output::Svg) {
                QSvgRenderer svg(path);
                image = QImage(svg.defaultSize(), QImage::Format_RGB32);
                image.fill(Qt::black);
                QPainter painter(&image);
                svg.render(&painter);
            } else {
                image = Rasterised(path, 50);
            }
        }
        image = image.convertToFormat(QImage::Format_RGB32);
        const double blue = SkyBlueShare(image);
        if (screenLook)
            QVERIFY2(blue > 0.05, qPrintable(QString::number(blue)));
        else
            QCOMPARE(blue, 0.0);
    }

    // Without its module the program cannot draw an SVG or print: each such command says why in
    // the error box, opens nothing and writes nothing; the module found again, they work.
    void withoutTheOutputModuleEachCommandSaysWhy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("svg") << QString();
        QTest::newRow("print") << QStringLiteral("Печать…");
        QTest::newRow("preview") << QStringLiteral("Предварительный просмотр…");
    }
    void withoutTheOutputModuleEachCommandSaysWhy()
    {
        QFETCH(QString, command);
        FormFixture form;
        form.ClickSimulate();
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("libladder_output.so"));
        SetChartOutputPath(missing);
        const auto run = [&] {
            if (command.isEmpty())
                Application->Guard([&] { Written(*form->Chart1, ImageFormat::Svg, 1); });
            else
                Command(*form->Chart1, command)->trigger();
        };
        run();
        SetChartOutputPath({});
        const QStringList errors = form.TakeErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.front().startsWith(u"SVG и печать недоступны: ") &&
                     errors.front().contains(missing),
                 qPrintable(errors.front()));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        if (command.isEmpty())
            QVERIFY(QSvgRenderer(Written(*form->Chart1, ImageFormat::Svg, 1)).isValid());
    }

    // The print dialog offers the same choice among its options: checked there, the page keeps
    // the screen's look, and the menu's command shows it on.
    void printDialogOffersTheScreenBackground()
    {
        FormFixture form;
        form.ClickSimulate();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        PdfPrintAnswer user(path, [](QPrintDialog &dialog) {
            QCheckBox *screenLook = nullptr;
            for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
                if (box->text() == u"Фон как на экране")
                    screenLook = box;
            if (!screenLook)
                return false;
            QTest::mouseClick(screenLook, Qt::LeftButton, {}, QPoint(4, screenLook->height() / 2));
            return true;
        });
        QTest::keyClick(form->Edit1, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(user.printed);
        QVERIFY(Command(*form->Chart1, QStringLiteral("Фон как на экране"))->isChecked());
        QVERIFY(SkyBlueShare(Rasterised(path, 50)) > 0.05);
        QVERIFY(form.errors.isEmpty());
    }

    // The save dialog offers the PDF on the screen's background as a type of its own; the plain
    // PDF is paper.
    void saveDialogOffersThePdfOnTheScreensLook_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("screenLook");
        QTest::newRow("PDF") << QStringLiteral("PDF") << false;
        QTest::newRow("PDF on the screen's background")
            << QStringLiteral("PDF, фон как на экране") << true;
    }
    void saveDialogOffersThePdfOnTheScreensLook()
    {
        QFETCH(QString, type);
        QFETCH(bool, screenLook);
        FormFixture form;
        form.ClickSimulate();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        SetSaveDialogHandler([&](const SaveRequest &request) -> std::optional<SaveChoice> {
            for (int i = 0; i < request.types.size(); ++i)
                if (request.types[i].label == type)
                    return SaveChoice{path, i};
            return std::nullopt;
        });
        Command(*form->Chart1, QStringLiteral("Сохранить изображение…"))->trigger();
        SetSaveDialogHandler({});
        QVERIFY(QFile::exists(path));
        QCOMPARE(SkyBlueShare(Rasterised(path, 50)) > 0.05, screenLook);
        QVERIFY(form.errors.isEmpty());
    }

    void backgroundOptionRefusesOtherWords()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.png"));
        QString said;
        QTextStream out(&said);
        QCOMPARE(RunBatch({QStringLiteral("ladder"), QStringLiteral("--save-image"), path,
                           QStringLiteral("--background"), QStringLiteral("grey")},
                          out, out),
                 1);
        QCOMPARE(said.trimmed(), QStringLiteral("--background: «grey» не white и не screen."));
        QVERIFY(!QFile::exists(path));
    }

    // A page's line under the chart names the run, and the real fall's conditions while its
    // path shows: read back from the PDF's own text.
    void pageCaptionNamesTheRun_data()
    {
        QTest::addColumn<Output>("output");
        QTest::addColumn<bool>("realFall");
        QTest::newRow("PDF saved") << Output::PdfSaved << false;
        QTest::newRow("PDF printed") << Output::PdfPrinted << false;
        QTest::newRow("PDF saved, real fall") << Output::PdfSaved << true;
        QTest::newRow("PDF printed, real fall") << Output::PdfPrinted << true;
    }
    void pageCaptionNamesTheRun()
    {
        QFETCH(Output, output);
        QFETCH(bool, realFall);
        FormFixture form;
        form.Retype(form->Edit3, QStringLiteral("40"));
        form.ClickSimulate();
        if (realFall) {
            form->RealFallAction->trigger();
            QVERIFY(form->RealFallAction->isChecked());
        }
        Settle();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        if (output == Output::PdfSaved) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Written(*form->Chart1, ImageFormat::Pdf, 1));
        } else {
            PrintToPdf(*form->Chart1, path);
        }
        const QString text = PdfText(path);
        const QString point = QLocale().decimalPoint();
        QVERIFY2(text.contains(QStringLiteral("L=2;N=10;k=7;θ₀=40°;Δθ=1°")), qPrintable(text));
        const QString conditions =
            QStringLiteral("μостену=0;μопол=0;g=9") + point + QStringLiteral("81м/с²");
        QCOMPARE(text.contains(conditions), realFall);
        QCOMPARE(text.contains(u'μ'), realFall);
        QVERIFY(form.errors.isEmpty());
    }

    // A page of a graph of the fall's window names the ladder and the conditions of the fall.
    void fallGraphPageNamesTheFall()
    {
        FormFixture form;
        form.ClickSimulate();
        form->FallWindowAction->trigger();
        TFallWindow &window = form->FallWindow();
        form.Retype(window.FloorFrictionEdit,
                    QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("2"));
        QTest::mouseClick(window.CalculateButton, Qt::LeftButton);
        Settle();
        auto *graph = window.findChild<TChart *>(QStringLiteral("TiltChart"));
        QVERIFY(graph);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("graph.pdf"));
        PrintToPdf(*graph, path);
        const QString text = PdfText(path);
        const QString point = QLocale().decimalPoint();
        QVERIFY2(text.contains(QStringLiteral("μопол0") + point + QStringLiteral("2,g=9") + point +
                               QStringLiteral("81м/с²")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("L=2м,θ₀=30°")), qPrintable(text));
        window.close();
        QVERIFY(form.errors.isEmpty());
    }

    // On a 1280 × 800 screen (tests/smallscreen.json) the print preview takes most of it, and
    // the page is fitted to the view: whole, and as large as the view lets it be.
    void previewFillsMostOfTheScreen()
    {
        FormFixture form;
        form.ClickSimulate();
        const QRect available = form->screen()->availableGeometry();
        QRect dialogFrame;
        QSizeF page;
        QSize viewport;
        int polls = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            // One more round once it shows, for its first layout and zoom.
            if (!dialog || !dialog->isVisible() || ++polls < 3)
                return;
            dialogFrame = dialog->frameGeometry();
            const auto *preview = dialog->findChild<QPrintPreviewWidget *>();
            const auto *view = preview->findChild<QGraphicsView *>();
            const QSizeF points = dialog->printer()->pageLayout().fullRectPoints().size();
            page = points / 72.0 * preview->logicalDpiX() * preview->zoomFactor();
            viewport = view->viewport()->size();
            dialog->reject();
        });
        poll.start(5);
        Command(*form->Chart1, QStringLiteral("Предварительный просмотр…"))->trigger();
        poll.stop();
        QVERIFY(dialogFrame.isValid());
        const QString seen = QStringLiteral("dialog %1x%2 on %3x%4, page %5x%6 in %7x%8")
                                 .arg(dialogFrame.width())
                                 .arg(dialogFrame.height())
                                 .arg(available.width())
                                 .arg(available.height())
                                 .arg(page.width())
                                 .arg(page.height())
                                 .arg(viewport.width())
                                 .arg(viewport.height());
        QVERIFY2(available.contains(dialogFrame), qPrintable(seen));
        QVERIFY2(3 * dialogFrame.width() >= 2 * available.width() &&
                     3 * dialogFrame.height() >= 2 * available.height() &&
                     3.0 * dialogFrame.width() * dialogFrame.height() >=
                         2.0 * available.width() * available.height(),
                 qPrintable(seen));
        QVERIFY2(page.width() <= viewport.width() + 1 && page.height() <= viewport.height() + 1,
                 qPrintable(seen));
        QVERIFY2(page.width() >= 0.8 * viewport.width() || page.height() >= 0.8 * viewport.height(),
                 qPrintable(seen));
        QVERIFY(form.errors.isEmpty());
    }
};

LADDER_TEST_MAIN(OutputTest)
#include "tst_output.moc"
