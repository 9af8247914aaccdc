#include "platform/TForm.h"

#include "platform/TApplication.h"

#include <QScreen>

TForm::TForm(QWidget *parent) : QWidget(parent) {}

void TForm::SetColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

void TForm::SetOuterSize(const QSize &size)
{
    outerSize_ = size;
    FitOuterSize();
}

void TForm::DoCreate()
{
    if (OnCreate)
        Application->Guard([this] { OnCreate(this); });
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FitOuterSize();
    MoveToScreenCentre();
}

void TForm::FitOuterSize()
{
    if (outerSize_.isEmpty())
        return;
    // The frame is known only once the window system has decorated the window; until then the
    // whole outer size goes to the client area.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(outerSize_ - frame);
}

void TForm::MoveToScreenCentre()
{
    if (const QScreen *screen = this->screen()) {
        QRect outer = frameGeometry();
        outer.moveCenter(screen->availableGeometry().center());
        move(outer.topLeft());
    }
}
