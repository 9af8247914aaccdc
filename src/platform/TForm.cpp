#include "platform/TForm.h"

#include "platform/Background.h"
#include "platform/TApplication.h"

#include <QScreen>

#include <algorithm>

TForm::TForm(QWidget *parent) : QWidget(parent) {}

void TForm::SetColor(const QColor &color)
{
    SetBackgroundColor(*this, color);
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
    PlaceOnScreen();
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

void TForm::PlaceOnScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // A window larger than the screen keeps its title bar there, or it could not be moved.
    const QRect available = screen->availableGeometry();
    QRect outer = frameGeometry();
    outer.moveCenter(available.center());
    move(std::max(outer.left(), available.left()), std::max(outer.top(), available.top()));
}
