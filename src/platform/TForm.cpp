#include "platform/TForm.h"

#include "platform/Background.h"
#include "platform/Settings.h"
#include "platform/TApplication.h"

#include <QAbstractButton>
#include <QHideEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {
// Room for a window manager's frame and title bar, before the window has them.
const QSize UnframedAllowance(16, 48);
constexpr std::chrono::milliseconds FramingPoll(50);
constexpr int FramingPolls = 20;
} // namespace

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

void TForm::SetDefaultButton(QAbstractButton *button)
{
    // Outside dialogs Qt has no default button; a field's Return is its returnPressed.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        connect(field, &QLineEdit::returnPressed, button, &QAbstractButton::click);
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
    // Qt learns the frame from the window manager without an event of its own: it is looked for
    // a few times over the first second.
    auto *framing = new QTimer(this);
    framing->setInterval(FramingPoll);
    connect(framing, &QTimer::timeout, this, [this, framing, polls = 0]() mutable {
        RefitToFrame();
        if (++polls >= FramingPolls)
            framing->deleteLater();
    });
    framing->start();
    restored_ = RestoreGeometry();
}

void TForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (shown_ && !geometryKey_.isEmpty() && !event->spontaneous())
        Settings::SetValue(geometryKey_, saveGeometry());
}

bool TForm::RestoreGeometry()
{
    if (geometryKey_.isEmpty())
        return false;
    const QVariant saved = Settings::Value(geometryKey_);
    if (saved.typeId() != QMetaType::QByteArray || !restoreGeometry(saved.toByteArray()))
        return false;
    // Qt brings a window that would be off every screen back onto one; a window larger than
    // the screen's available area is made to fit it, its title bar on the screen.
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        const QSize frame = frameGeometry().size() - geometry().size();
        resize(size().boundedTo(available.size() - frame));
        const QRect outer = frameGeometry();
        move(std::clamp(outer.left(), available.left(),
                        std::max(available.left(), available.right() + 1 - outer.width())),
             std::clamp(outer.top(), available.top(),
                        std::max(available.top(), available.bottom() + 1 - outer.height())));
    }
    return true;
}

void TForm::SetGrowing(QWidget *control)
{
    growing_ = control;
    grownFrom_ = control->size();
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!growing_ || outerSize_.isEmpty())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    growing_->resize((grownFrom_ + size() - (outerSize_ - frame)).expandedTo({1, 1}));
}

void TForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    RefitToFrame();
}

// A window manager frames the window after it is shown, sometimes after its last move: the size
// and the place are fitted again to the frame it got, as long as the user has not resized it.
void TForm::RefitToFrame()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    if (shown_ && !restored_ && frame != fittedFrame_ && size() == fittedSize_ &&
        !outerSize_.isEmpty()) {
        FitOuterSize();
        PlaceOnScreen();
    }
}

void TForm::FitOuterSize()
{
    if (outerSize_.isEmpty())
        return;
    // The frame is known only once the window system has decorated the window; until then the
    // whole outer size goes to the client area.
    const QSize frame = frameGeometry().size() - geometry().size();
    fittedFrame_ = frame;
    QSize room = outerSize_;
    if (const QScreen *screen = this->screen())
        room = room.boundedTo(screen->availableGeometry().size());
    // Fixed-position controls are whole at the form's own size; a screen too small for what
    // the controls need takes the window at its size.
    const QSize needed = layout() ? layout()->totalMinimumSize() : outerSize_ - frame;
    // Until the window is framed its frame is not known: a minimum of the whole area would leave
    // the window manager no room for the frame, so it is kept clear of a frame's room.
    const QSize frameRoom = frame.isEmpty() ? UnframedAllowance : frame;
    setMinimumSize(needed.boundedTo(room - frameRoom));
    fittedSize_ = room - frame;
    resize(fittedSize_);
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
