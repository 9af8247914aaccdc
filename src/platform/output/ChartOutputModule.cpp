// The module of the outputs that need Qt Svg and Qt Print Support: SVG pictures, the print
// dialog and the print preview.
#include "platform/chart/ChartOutput.h"

#include <QAction>
#include <QCheckBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSvgGenerator>
#include <QVBoxLayout>

namespace {
// Keeps no state, so one shared instance serves every call.
class Output : public ChartOutput
{
public:
    void WriteSvg(QIODevice &device, QSize size, int dotsPerInch, const QString &title,
                  const Paint &paint) const override
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setSize(size);
        // The view box equals the size, so paint draws in its units; 800 of them at 96 dots per
        // inch make about 212 mm.
        svg.setViewBox(QRect(QPoint(), size));
        svg.setResolution(dotsPerInch);
        svg.setTitle(title);
        QPainter painter(&svg);
        paint(painter);
        // Ending the painter is what writes the document to the device, so it is complete on
        // return.
        painter.end();
    }

    void Print(QWidget *parent, QAction &screenLook, const QString &pageTitle,
               const PrintPages &print) const override
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, parent);
        auto *page = new QWidget();
        page->setWindowTitle(pageTitle);
        auto *box = new QCheckBox(screenLook.text(), page);
        box->setChecked(screenLook.isChecked());
        // The action follows the box at once, before print runs, and keeps the choice when the
        // dialog is cancelled.
        QObject::connect(box, &QCheckBox::toggled, &screenLook, &QAction::setChecked);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(box);
        layout->addStretch();
        // From here the dialog owns the page.
        dialog.setOptionTabs({page});
        if (dialog.exec() == QDialog::Accepted)
            print(printer);
    }

    void Preview(QWidget *parent, const QRect &geometry, const PrintPages &print) const override
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, parent);
        // Emitted each time the preview needs its pages, so print may run repeatedly, but not
        // after exec returns and its reference ends.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter *target) { print(*target); });
        preview.setGeometry(geometry);
        if (auto *view = preview.findChild<QPrintPreviewWidget *>())
            view->setZoomMode(QPrintPreviewWidget::FitInView);
        preview.exec();
    }
};
} // namespace

// Unmangled, so it can be looked up by name; callers must not delete the result.
extern "C" Q_DECL_EXPORT const ChartOutput *LadderChartOutput()
{
    static const Output output;
    return &output;
}
