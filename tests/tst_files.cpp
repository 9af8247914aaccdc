// The chart's files and printing from the window: each format written and read back, the CSV
// with each point's tilt, the failures, the commands' shortcuts, menu and icon strip.
#include "ChartFixture.h"
#include "ChartUser.h"
#include "FileFaults.h"
#include "FormFixture.h"
#include "platform/SaveDialog.h"
#include "platform/chart/ChartCommands.h"
#include "platform/chart/ChartExport.h"
#include "platform/chart/PointReduction.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

namespace {
double ParsedDouble(const QByteArray &text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        qFatal("not a double: %s", text.constData());
    return value;
}

long double ParsedExtended(const QByteArray &text)
{
    long double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        qFatal("not a number: %s", text.constData());
    return value;
}

// The rows of a CSV file without the line ends, which must all be CRLF.
QList<QByteArray> CsvRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QByteArray text = file.readAll();
    if (!text.endsWith("\r\n") || text.count('\n') != text.count("\r\n"))
        qFatal("not CRLF lines");
    QList<QByteArray> rows = text.split('\n');
    rows.removeLast();
    for (QByteArray &row : rows)
        row.chop(1);
    return rows;
}

// The step on the ladder at a tilt, straight from the ladder's geometry: what a row's tilt must
// give to be that row's point.
QPointF StepAtTilt(long double length, long double stepDistance, long double degrees)
{
    const long double radians = degrees * 3.141593L / 180;
    return {double(std::sin(radians) * (length - stepDistance)),
            double(std::cos(radians) * stepDistance)};
}

int PdfPages(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page>") +
               pdf.count("/Type /Page/") + pdf.count("/Type /Page "));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSet<QPoint> RedPixels(const QImage &image)
{
    QSet<QPoint> red;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::red))
                red.insert({x, y});
    return red;
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Ctrl+S from a field, the type chosen in the dialog, the file read back.
    void imageReadsBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("scale");
        QTest::newRow("PNG 1x") << 0 << "chart.png" << 1;
        QTest::newRow("PNG 2x") << 1 << "chart.png" << 2;
        QTest::newRow("PNG 4x, no extension typed") << 2 << "chart" << 4;
        QTest::newRow("SVG") << 3 << "chart.svg" << 1;
        QTest::newRow("PDF") << 4 << "chart.pdf" << 1;
        QTest::newRow("SVG typed, PNG chosen") << 1 << "chart.SVG" << 1;
    }
    void imageReadsBack()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(int, scale);
        FormFixture form;
        form.ClickSimulate();
        SaveAnswers answers;
        answers.name = name;
        answers.type = type;
        form.Retype(form->Edit1, QStringLiteral("2"));
        QTest::keyClick(form->Edit1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.requests.size(), 1);
        QCOMPARE(form.TakeErrors(), QStringList());
        const QStringList files = QDir(answers.folder.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString path = answers.folder.filePath(files.front());
        const QSize size(458, 425);

        if (path.endsWith(u".png")) {
            QImage image(path);
            QCOMPARE(image.size(), size * scale);
            // 96 dots an inch at 1x.
            QCOMPARE(image.dotsPerMeterX(), qRound(96 * scale / 0.0254));
            QVERIFY(!RedPixels(image).isEmpty());
            if (scale == 1) {
                LeaveChart(*form->Chart1);
                QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
                         form->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32));
            }
        } else if (path.endsWith(u".svg", Qt::CaseInsensitive)) {
            QSvgRenderer svg(path);
            QVERIFY(svg.isValid());
            QCOMPARE(svg.viewBoxF(), QRectF(QPointF(), size));
            QImage image(size, QImage::Format_RGB32);
            QPainter painter(&image);
            svg.render(&painter);
            QVERIFY(!RedPixels(image).isEmpty());
        } else {
            const QByteArray pdf = ReadAll(path);
            QVERIFY(pdf.startsWith("%PDF-1."));
            QVERIFY(pdf.trimmed().endsWith("%%EOF"));
            QCOMPARE(PdfPages(pdf), 1);
        }
    }

    // At 2x the line lights the pixels all its points light when Qt draws them at 2x, two
    // device pixels wide, not those of the points kept for the screen.
    void scaledLineIsExact()
    {
        QList<QPointF> points;
        for (int i = 0; i <= 20000; ++i) {
            const double t = i / 20000.0;
            points << QPointF(t, std::sin(40 * t) * std::exp(-t) + 1e-3 * std::sin(7919.0 * t));
        }
        ChartFixture chart(points);
        const auto paint = [&] {
            QImage image(chart->size() * 2, QImage::Format_RGB32);
            QPainter painter(&image);
            PaintChart(*chart, painter, QRectF(QPointF(), image.size()));
            return image;
        };
        const QImage reduced = paint();
        // Every point handed to Qt Charts, drawn the same way.
        QImage all(chart->size() * 2, QImage::Format_RGB32);
        {
            QPainter painter(&all);
            painter.scale(2, 2);
            chart->BeginPicture(painter.deviceTransform());
            for (QXYSeries *line : ChartInspector(*chart).DrawnLines(0))
                line->replace(InPlotUnits(points, ChartInspector(*chart).Mapping()));
            chart->render(&painter, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
            chart->EndPicture();
        }
        QVERIFY(RedPixels(all).size() > 1000);
        QCOMPARE(RedPixels(reduced), RedPixels(all));
    }

    // Header, then a row a point in the series' order, the doubles bit for bit with a point
    // whatever the locale, and each tilt the one that gives its point.
    void dataReadBack_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("texts"); // Edit1 to Edit4, Edit6
        QTest::addColumn<bool>("integerTilts");
        QTest::newRow("start-up") << QLocale::c() << QStringList{"2", "10", "30", "1", "7"} << true;
        QTest::newRow("comma locale")
            << QLocale(QLocale::German) << QStringList{"2,5", "10", "30", "1", "7"} << true;
        // The step beyond the top: x falls as the tilt grows, so the order is the sweep's
        // reversed.
        QTest::newRow("k > N") << QLocale::c() << QStringList{"2", "10", "30", "1", "12"} << true;
        // Past the right angle of the six-decimal pi the curve turns back: a tiny step puts
        // the last points between earlier ones.
        QTest::newRow("near 90, tiny step")
            << QLocale::c() << QStringList{"2", "10", "89.99998", "0.000000002", "7"} << false;
    }
    void dataReadBack()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, texts);
        QFETCH(bool, integerTilts);
        QLocale::setDefault(locale);
        FormFixture form;
        TEdit *const fields[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit6};
        // The step number first, while the count still allows it.
        form.Retype(form->Edit2, QStringLiteral("20"));
        form.Retype(form->Edit6, texts[4]);
        for (int i = 0; i < 4; ++i)
            form.Retype(fields[i], texts[i]);
        form.ClickSimulate();
        QCOMPARE(form.TakeErrors(), QStringList());
        const TLineSeries &series = *form->Series1;
        QVERIFY(series.Count() > 60);

        SaveAnswers answers;
        answers.name = QStringLiteral("points.csv");
        QTest::keyClick(form->Edit1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form.TakeErrors(), QStringList());
        const QList<QByteArray> rows = CsvRows(answers.folder.filePath(answers.name));
        QCOMPARE(rows.front(), QByteArray("tilt,x,y"));
        QCOMPARE(rows.size(), series.Count() + 1);

        const long double length = form->LadderLength;
        const long double stepDistance = form->StepNumber * form->StepSpacing;
        std::set<long double> tilts;
        bool interleaved = false;
        for (int i = 0; i < series.Count(); ++i) {
            const QList<QByteArray> values = rows[i + 1].split(',');
            QCOMPARE(values.size(), 3);
            QCOMPARE(std::bit_cast<uint64_t>(ParsedDouble(values[1])),
                     std::bit_cast<uint64_t>(series.XValue(i)));
            QCOMPARE(std::bit_cast<uint64_t>(ParsedDouble(values[2])),
                     std::bit_cast<uint64_t>(series.YValue(i)));
            const long double tilt = ParsedExtended(values[0]);
            const QPointF point = StepAtTilt(length, stepDistance, tilt);
            QCOMPARE(point.x(), series.XValue(i));
            QCOMPARE(point.y(), series.YValue(i));
            if (integerTilts) {
                const bool ascending = stepDistance <= length;
                QCOMPARE(tilt, ascending ? 30.0L + i : 90.0L - i);
            }
            interleaved = interleaved || (!tilts.empty() && tilt < *tilts.rbegin());
            tilts.insert(tilt);
        }
        QCOMPARE(int(tilts.size()), series.Count());
        if (!integerTilts)
            QVERIFY(interleaved);
    }

    // The file and the reason in one box; no file where the save failed.
    void failedSaveNamesFileAndReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("reason");
        // A regular file in place of the folder stops root too.
        QTest::newRow("folder is a file") << "file/chart.png" << true << "Часть пути не папка";
        QTest::newRow("no such folder") << "missing/points.csv" << false << "Нет такой папки";
        QTest::newRow("bad extension") << "chart.bmp" << true << "PNG, SVG или PDF";
        QTest::newRow("read-only folder, image")
            << "read-only/chart.png" << true << "Нет прав на запись";
        QTest::newRow("read-only folder, data")
            << "read-only/points.csv" << false << "Нет прав на запись";
        QTest::newRow("a FIFO") << "fifo.csv" << false << "Это не обычный файл";
        QTest::newRow("a link to itself") << "loop.png" << true << "Это не обычный файл";
        QTest::newRow("a folder") << "folder.csv" << false << "Это папка";
    }
    void failedSaveNamesFileAndReason()
    {
        QFETCH(QString, name);
        QFETCH(bool, image);
        QFETCH(QString, reason);
        FormFixture form;
        form.ClickSimulate();
        SaveAnswers answers;
        QFile(answers.folder.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
        QCOMPARE(
            mkfifo(QFile::encodeName(answers.folder.filePath(QStringLiteral("fifo.csv"))), 0600),
            0);
        QVERIFY(QDir(answers.folder.path()).mkdir(QStringLiteral("folder.csv")));
        QVERIFY(QFile::link(QStringLiteral("loop.png"),
                            answers.folder.filePath(QStringLiteral("loop.png"))));
        // A file of that name in the read-only folder, from before, stays as it was.
        const QString readOnly = answers.folder.filePath(QStringLiteral("read-only"));
        QVERIFY(QDir().mkdir(readOnly));
        const QString earlier = answers.folder.filePath(name);
        if (QFileInfo(earlier).absolutePath() == readOnly) {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier\n");
        }
        const auto readAndList = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                 QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(readOnly, readAndList));
        QVERIFY(
            QFile::setPermissions(answers.folder.path(), readAndList | QFileDevice::WriteOwner));
        answers.name = name;
        {
            const OrdinaryUserFiles ordinary;
            Command(*form->Chart1, image ? QStringLiteral("Сохранить изображение…")
                                         : QStringLiteral("Сохранить данные…"))
                ->trigger();
        }
        QVERIFY(QFile::setPermissions(readOnly, readAndList | QFileDevice::WriteOwner));
        const QStringList errors = form.TakeErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.front().contains(QDir::toNativeSeparators(answers.folder.filePath(name))),
                 qPrintable(errors.front()));
        QVERIFY2(errors.front().contains(reason), qPrintable(errors.front()));
        QCOMPARE(QDir(answers.folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"file"});
        // The FIFO and the link are what they were.
        QCOMPARE(QDir(answers.folder.path())
                     .entryList(QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"fifo.csv", "loop.png"}));
        QVERIFY(QFileInfo(answers.folder.filePath(QStringLiteral("loop.png"))).isSymLink());
        const QStringList left = QDir(readOnly).entryList(QDir::Files | QDir::Hidden);
        if (QFileInfo(earlier).absolutePath() == readOnly) {
            QCOMPARE(left, QStringList{QFileInfo(earlier).fileName()});
            QCOMPARE(ReadAll(earlier), QByteArray("earlier\n"));
        } else {
            QCOMPARE(left, QStringList());
        }
    }

    // A failure the file device reports without a system error is told by its kind in our
    // words, the device's own text only after it.
    void deviceFailureIsToldInOurWords()
    {
        QTemporaryDir folder;
        // QSaveFile calls a folder in its place a write error.
        QSaveFile file(folder.path());
        QVERIFY(!file.open(QIODevice::WriteOnly));
        const QString reason = SafeFile::DeviceReason(file);
        QVERIFY2(reason.startsWith(QStringLiteral("Ошибка записи (")), qPrintable(reason));
        QVERIFY2(reason.endsWith(file.errorString() + u')'), qPrintable(reason));
    }

    // A save that fails halfway or at its last byte, as on a full disk or past a file-size
    // limit, leaves the earlier file as it was, byte for byte, with nothing beside it, and says
    // why in one box. The size it fails at is a part of what a save of the same chart writes.
    void failedWriteKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sizeLimit"); // else a device of a fixed room
        QTest::addColumn<int>(
            "ofWhole"); // the room in 1/1000 of the whole file, -1: all but a byte
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("tiltStep"); // a few thousand rows, or many chunks of them
        const QString data = QStringLiteral("Сохранить данные…");
        const QString image = QStringLiteral("Сохранить изображение…");
        const QString tooLarge = QStringLiteral("Файл больше, чем позволено");
        const QString full = QStringLiteral("Нет места на диске");
        const QString fine = QStringLiteral("0.01");
        const QString finest = QStringLiteral("0.0002");
        QTest::newRow("data, size limit 0")
            << data << 0 << "points.csv" << true << 0 << tooLarge << fine;
        QTest::newRow("data, size limit halfway")
            << data << 0 << "points.csv" << true << 500 << tooLarge << fine;
        QTest::newRow("data, no room") << data << 0 << "points.csv" << false << 0 << full << fine;
        QTest::newRow("data, no room for the last byte")
            << data << 0 << "points.csv" << false << -1 << full << fine;
        QTest::newRow("data of many chunks, size limit halfway")
            << data << 0 << "points.csv" << true << 500 << tooLarge << finest;
        QTest::newRow("data of many chunks, no room a few chunks in")
            << data << 0 << "points.csv" << false << 100 << full << finest;
        QTest::newRow("data of many chunks, no room for the last byte")
            << data << 0 << "points.csv" << false << -1 << full << finest;
        for (const auto &[type, name] :
             {std::pair{1, "chart.png"}, {3, "chart.svg"}, {4, "chart.pdf"}}) {
            QTest::addRow("%s, size limit halfway", name)
                << image << type << name << true << 500 << tooLarge << fine;
            QTest::addRow("%s, no room halfway", name)
                << image << type << name << false << 500 << full << fine;
            QTest::addRow("%s, no room for the last byte", name)
                << image << type << name << false << -1 << full << fine;
        }
    }
    void failedWriteKeepsTheEarlierFile()
    {
        QFETCH(QString, command);
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(bool, sizeLimit);
        QFETCH(int, ofWhole);
        QFETCH(QString, reason);
        QFETCH(QString, tiltStep);
        FormFixture form;
        form.Retype(form->Edit4, tiltStep);
        form.ClickSimulate();
        SaveAnswers answers;
        answers.type = type;
        answers.name = QStringLiteral("whole-") + name;
        Command(*form->Chart1, command)->trigger();
        QCOMPARE(form.TakeErrors(), QStringList());
        const qint64 whole = QFileInfo(answers.folder.filePath(answers.name)).size();
        QVERIFY(whole > 1000);
        QVERIFY(QFile::remove(answers.folder.filePath(answers.name)));

        answers.name = name;
        const QString path = answers.folder.filePath(name);
        const QByteArray earlier = QByteArray("earlier\n").repeated(1000);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), earlier.size());
        }
        const qint64 room = ofWhole < 0 ? whole - 1 : whole * ofWhole / 1000;
        {
            std::optional<FileSizeLimit> limit;
            std::optional<FixedRoom> device;
            if (sizeLimit)
                limit.emplace(room);
            else
                device.emplace(room);
            Command(*form->Chart1, command)->trigger();
        }
        const QStringList errors = form.TakeErrors();
        QCOMPARE(errors, QStringList{QStringLiteral("Не удалось сохранить файл «%1»: %2.")
                                         .arg(QDir::toNativeSeparators(path), reason)});
        QCOMPARE(ReadAll(path), earlier);
        QCOMPARE(
            QDir(answers.folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{name});
    }

    // The next dialog opens where the last file went; a cancel changes nothing.
    void dialogRemembersTheFolder()
    {
        FormFixture form;
        SaveAnswers answers;
        QVERIFY(QDir(answers.folder.path()).mkdir(QStringLiteral("sub")));
        answers.name = QStringLiteral("sub/a.csv");
        QAction *saveData = Command(*form->Chart1, QStringLiteral("Сохранить данные…"));
        saveData->trigger();
        answers.name.clear();
        saveData->trigger();
        Command(*form->Chart1, QStringLiteral("Сохранить изображение…"))->trigger();
        QCOMPARE(answers.requests.size(), 3);
        const QString sub = answers.folder.filePath(QStringLiteral("sub"));
        QCOMPARE(QFileInfo(answers.requests[1].path).absolutePath(), sub);
        QCOMPARE(QFileInfo(answers.requests[2].path).absolutePath(), sub);
        QCOMPARE(answers.requests[2].types.size(), 6);
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // The printed page is the chart, at the printer's resolution.
    void printsToPdf()
    {
        FormFixture form;
        form.ClickSimulate();
        QTemporaryDir folder;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
        PrintChart(*form->Chart1, printer);
        const QByteArray pdf = ReadAll(printer.outputFileName());
        QVERIFY(pdf.startsWith("%PDF-1."));
        QCOMPARE(PdfPages(pdf), 1);
        QVERIFY(pdf.size() > 2000);
    }

    // What a user does to print to a PDF file: Ctrl+P, «Print to File (PDF)», a file name, the
    // dialog's print button; the page is the chart.
    void printsThroughTheDialogToAPdfPrinter()
    {
        FormFixture form;
        form.ClickSimulate();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("printed.pdf"));
        PdfPrintAnswer user(path);
        QTest::keyClick(form->Edit1, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(user.printed);
        const QByteArray pdf = ReadAll(path);
        QVERIFY(pdf.startsWith("%PDF-1."));
        QCOMPARE(PdfPages(pdf), 1);
        QVERIFY(pdf.size() > 2000);
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // Ctrl+P from a field opens the print dialog, the menu the preview; each closes again.
    void printDialogsOpenAndClose()
    {
        FormFixture form;
        form.ClickSimulate();
        QStringList opened;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened << QLatin1String(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        closer.start(5);
        form->Edit3->setFocus();
        QTest::keyClick(form->Edit3, Qt::Key_P, Qt::ControlModifier);
        Command(*form->Chart1, QStringLiteral("Предварительный просмотр…"))->trigger();
        QCOMPARE(opened, (QStringList{"QPrintDialog", "QPrintPreviewDialog"}));
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // A field keeps its own copy, paste and undo; the chart's copy works while it has the focus.
    void fieldsKeepTheirEditingKeys()
    {
        FormFixture form;
        SaveAnswers answers;
        form->Edit1->setFocus();
        form->Edit1->selectAll();
        QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2"));
        form->Edit1->end(false);
        QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->Edit1->text(), QStringLiteral("22"));
        QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Edit1->text(), QStringLiteral("2"));
        QVERIFY(answers.requests.isEmpty());

        QWidget *view = ChartInspector(*form->Chart1).View();
        QTest::mouseClick(view->focusProxy() ? view->focusProxy() : view, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->image().size(), form->Chart1->size());
    }

    // Each entry shows its shortcut; a view command brings the submenu «Вид» between the
    // output and the zoom.
    void menuGroupsAndShortcuts()
    {
        ChartFixture chart({{0, 0}, {1, 1}});
        QCOMPARE(Command(*chart, QStringLiteral("Сохранить изображение…"))->shortcut(),
                 QKeySequence(QKeySequence::Save));
        QCOMPARE(Command(*chart, QStringLiteral("Сохранить данные…"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QCOMPARE(Command(*chart, QStringLiteral("Печать…"))->shortcut(),
                 QKeySequence(QKeySequence::Print));
        chart->Commands().Add({ChartCommands::Group::View, QStringLiteral("Пример"),
                               QKeySequence(QStringLiteral("Ctrl+E"))},
                              [] {});
        QMenu *menu = chart->Commands().Menu();
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{"Копировать изображение", "Копировать данные",
                                     "Сохранить изображение…", "Сохранить данные…", "Печать…",
                                     "Предварительный просмотр…", "Фон как на экране", "", "Вид",
                                     "", "Сбросить масштаб"}));
        QMenu *view = menu->actions()[8]->menu();
        QVERIFY(view);
        QCOMPARE(view->actions().size(), 1);
        QCOMPARE(view->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    }

    // The strip shows while the mouse is over the chart, a tooltip a button, and stays out of
    // the tab order and the pictures.
    void iconStripShowsUnderTheMouse()
    {
        FormFixture form;
        form.ClickSimulate();
        TChart &chart = *form->Chart1;
        LeaveChart(chart);
        const QImage plain = chart.grab().toImage();
        QVERIFY(!ChartInspector(chart).IconStrip() ||
                !ChartInspector(chart).IconStrip()->isVisible());
        QWidget *strip = EnterChart(chart);
        QVERIFY(strip && strip->isVisible());
        QStringList tips;
        for (const QToolButton *button : strip->findChildren<QToolButton *>()) {
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            tips << button->toolTip();
        }
        QCOMPARE(tips,
                 (QStringList{"Сохранить изображение в PNG, SVG или PDF (Ctrl+S)",
                              "Сохранить точки в CSV (Ctrl+Shift+S)", "Напечатать график (Ctrl+P)",
                              "Вернуть масштаб по данным",
                              "Равный масштаб: оси в одной длине на пиксель, стена и пол (Ctrl+1)",
                              "Анимация падения лестницы (Ctrl+2)", "Пути всех ступенек (Ctrl+3)",
                              "Огибающая положений лестницы (Ctrl+4)",
                              "Силы на лестнице в весах, в анимации и у точки кривой; в покое "
                              "трение пола берёт, сколько может, трение стены — остальное (Ctrl+9)",
                              "Реальное падение: путь ступеньки под тяжестью, с отрывом от стены "
                              "(Ctrl+7)",
                              "Пуск и пауза анимации (Space)"}));
        // In the top right corner, inside the frame.
        QVERIFY(strip->geometry().right() < chart.width() - 2);
        QVERIFY(strip->geometry().top() >= 2);
        QVERIFY(strip->geometry().left() > chart.width() / 2);
        QVERIFY(chart.grab().toImage() != plain);
        QCOMPARE(ChartImage(chart).convertToFormat(plain.format()), plain);

        form->Edit1->setFocus();
        QStringList order;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"Edit2", "Edit3", "Edit4", "Edit6", "Button1", "Edit1"}));
        QCOMPARE(ChartInspector(chart).View()->focusPolicy(), Qt::ClickFocus);

        LeaveChart(chart);
        QVERIFY(!strip->isVisible());
    }

private:
    static void LeaveChart(TChart &chart)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&chart, &leave);
    }
};

LADDER_TEST_MAIN(TestFiles)
#include "tst_files.moc"
