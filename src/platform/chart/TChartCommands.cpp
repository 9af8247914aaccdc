// TChart's own commands: the picture and the data to the clipboard and to files, printing,
// resetting the zoom.
#include "platform/chart/TChart.h"

#include "platform/SafeFile.h"
#include "platform/SaveDialog.h"
#include "platform/Settings.h"
#include "platform/TApplication.h"
#include "platform/chart/ChartCommands.h"
#include "platform/chart/ChartExport.h"
#include "platform/chart/ChartOutput.h"
#include "platform/chart/TLineSeries.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

#include <span>

namespace {
// PNG at each of its scales, then the vector formats, the PDF also on the screen's background; a
// name's extension decides the format.
QList<FileType> ImageTypes()
{
    // The order matters, because the chosen entry's index comes back as the save choice's type:
    // the first three must line up with PngScales and the last with ScreenPdfType. A new entry put
    // in front of them shifts both.
    return {
        {QStringLiteral("PNG, 1×"), QStringLiteral("png")},
        {QStringLiteral("PNG, 2×"), QStringLiteral("png")},
        {QStringLiteral("PNG, 4×"), QStringLiteral("png")},
        {QStringLiteral("SVG"), QStringLiteral("svg")},
        {QStringLiteral("PDF"), QStringLiteral("pdf")},
        {TChart::tr("PDF, фон как на экране"), QStringLiteral("pdf")},
    };
}
// Indexed by the image type; a type of 3 or more has no PNG scale.
constexpr int PngScales[] = {1, 2, 4};
constexpr int ScreenPdfType = 5;
// The type and the PNG scale of the last image saved, this run or an earlier one.
const QString ImageFormatKey = QStringLiteral("save/imageFormat");
const QString ImageScaleKey = QStringLiteral("save/imageScale");

// Finds the entry to preselect from the stored extension and scale. "png" with 2 gives 1, and
// "svg" gives 3 whatever the scale. "pdf" gives 4 and never 5, since both PDF entries share the
// extension and the first match wins. With nothing stored, the empty format matches no entry and
// the result is 0.
int RememberedImageType()
{
    const QString format = Settings::Value(ImageFormatKey).toString();
    const int scale = Settings::Value(ImageScaleKey).toInt();
    const QList<FileType> types = ImageTypes();
    for (int type = 0; type < int(types.size()); ++type) {
        if (types[type].extension == format &&
            (type >= int(std::size(PngScales)) || PngScales[type] == scale))
            return type;
    }
    return 0;
}
const QList<FileType> DataTypes = {{QStringLiteral("CSV"), QStringLiteral("csv")}};
// The print preview's share of the screen's width and height.
constexpr double PreviewShare = 0.85;
} // namespace

// Has to run before anything is printed or saved as PDF: it sets screenBackground_, which
// PageBackground and Print dereference without a check.
void TChart::AddCommands()
{
    using Group = ChartCommands::Group;
    // Works only while the chart or one of its children has the focus, so that other widgets of
    // the window keep the standard copy key for themselves.
    commands_->Add({Group::Output, tr("Копировать изображение"), QKeySequence::Copy,
                    Qt::WidgetWithChildrenShortcut},
                   [this] { CopyImage(); });
    commands_->Add({Group::Output, tr("Копировать данные")}, [this] { CopyData(); });
    commands_->Add({Group::Output, tr("Сохранить изображение…"), QKeySequence::Save,
                    Qt::WindowShortcut, QStringLiteral(":/icons/save-image.svg"),
                    tr("Сохранить изображение в PNG, SVG или PDF")},
                   [this] { SaveImage(); });
    commands_->Add({Group::Output, tr("Сохранить данные…"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), Qt::WindowShortcut,
                    QStringLiteral(":/icons/save-data.svg"), tr("Сохранить точки в CSV")},
                   [this] { SaveData(); });
    commands_->Add({Group::Output, tr("Печать…"), QKeySequence::Print, Qt::WindowShortcut,
                    QStringLiteral(":/icons/print.svg"), tr("Напечатать график")},
                   [this] { Print(); });
    commands_->Add({Group::Output, tr("Предварительный просмотр…")}, [this] { PrintPreview(); });
    // The handler is empty because the tick itself is the state: PageBackground reads it whenever
    // a page is drawn.
    screenBackground_ = commands_->Add(
        {.group = Group::Output, .text = tr("Фон как на экране"), .checkable = true}, [] {});
    screenBackground_->setToolTip(
        tr("Печать и PDF на фоне графика, как на экране, а не на белой бумаге"));
    commands_->Add({Group::Zoom,
                    tr("Сбросить масштаб"),
                    {},
                    Qt::WindowShortcut,
                    QStringLiteral(":/icons/reset-zoom.svg"),
                    tr("Вернуть масштаб по данным")},
                   [this] { ResetZoom(); });
}

void TChart::CopyImage()
{
    QApplication::clipboard()->setImage(ChartImage(*this));
}

// Copies the points of the first series only, as the source holds them and not as reduced for the
// screen. Without any series the text is made from an empty span.
void TChart::CopyData()
{
    auto *data = new QMimeData();
    data->setData(
        QStringLiteral("text/plain"),
        DataText(series_.empty() ? std::span<const QPointF>() : series_.front().source->Points()));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

void TChart::SaveImage()
{
    const std::optional<SaveChoice> choice = AskWhereToSave(
        this, tr("Сохранить изображение"), SavedName, ImageTypes(), RememberedImageType());
    if (!choice)
        return;
    // The path decides the format, not the entry picked in the dialog, so the two may disagree and
    // the lines below allow for it.
    const ImageFormat format = ImageFormatOf(choice->path);
    // The entry gives the scale only if it is a PNG one: type 2 gives 4, while a .png name typed
    // under the SVG entry, type 3, gives 1 instead of reading past the array.
    const int scale = format == ImageFormat::Png && choice->type < int(std::size(PngScales))
                          ? PngScales[choice->type]
                          : 1;
    // Lower case, because RememberedImageType compares it exactly with the entries' extensions:
    // "PNG" is stored as "png". A cancelled dialog has returned before this and leaves the
    // remembered choice alone.
    Settings::SetValue(ImageFormatKey, QFileInfo(choice->path).suffix().toLower());
    Settings::SetValue(ImageScaleKey, scale);
    Background background = DefaultBackground(format);
    // The second PDF entry forces the screen's background; a PDF saved under another entry follows
    // the menu's tick. Other formats keep their default.
    if (format == ImageFormat::Pdf)
        background = choice->type == ScreenPdfType ? Background::Screen : PageBackground();
    SafeFile file(choice->path);
    file.Write([&](QIODevice &device) { WriteImage(*this, format, scale, device, background); });
    file.Commit();
}

void TChart::SaveData()
{
    const std::optional<SaveChoice> choice =
        AskWhereToSave(this, tr("Сохранить данные"), SavedName, DataTypes);
    if (!choice)
        return;
    SafeFile file(choice->path);
    file.Write([&](QIODevice &device) {
        WriteDataCsv(series_.empty() ? std::span<const QPointF>()
                                     : series_.front().source->Points(),
                     SavedColumn, device);
    });
    file.Commit();
}

void TChart::Print()
{
    // The page's background among the dialog's options, the same choice as the menu's.
    LoadedChartOutput().Print(
        this, *screenBackground_, tr("Страница"),
        [this](QPagedPaintDevice &printer) { PrintChart(*this, printer, PageBackground()); });
}

void TChart::PrintPreview()
{
    // Most of the screen, with the whole page in view: the dialog's own size shows a strip.
    const QRect available =
        (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // On an available area of 1920 by 1040 this gives 1632 by 884. It is then moved to the area's
    // centre, which need not lie near the origin when there are several screens.
    QRect frame(QPoint(), available.size() * PreviewShare);
    frame.moveCenter(available.center());
    LoadedChartOutput().Preview(this, frame, [this](QPagedPaintDevice &printer) {
        // Called back whenever the preview needs its pages, so the background is read anew each
        // time instead of being captured once.
        Application->Guard([&] { PrintChart(*this, printer, PageBackground()); });
    });
}

Background TChart::PageBackground() const
{
    return screenBackground_->isChecked() ? Background::Screen : Background::White;
}
