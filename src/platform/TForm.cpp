// The window of fixed-position controls: its size and place on the screen, its scrolling client
// area, and the geometry it remembers.
#include "platform/TForm.h"

#include "platform/Background.h"
#include "platform/Settings.h"
#include "platform/TApplication.h"

#include <QAbstractButton>
#include <QHideEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {
// Room for a window manager's frame and title bar, before the window has them.
const QSize UnframedAllowance(16, 48);
constexpr std::chrono::milliseconds FramingPoll(50);
constexpr int FramingPolls = 20;
} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent), scroller_(new QScrollArea(this)), client_(new QWidget)
{
    client_->setObjectName(QStringLiteral("Client"));
    // The area adds no frame, colour or stop of the keyboard of its own: the form looks as its
    // controls alone would.
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidget(client_);
    scroller_->viewport()->setAutoFillBackground(false);
    client_->setAutoFillBackground(false);
    client_->installEventFilter(this);
}

void TForm::ShowControl(QWidget *control)
{
    // The innermost area first: an area of the form's own inside the client area scrolls too.
    for (QWidget *area = control->parentWidget(); area && area != this;
         area = area->parentWidget()) {
        if (auto *scroller = qobject_cast<QScrollArea *>(area))
            scroller->ensureWidgetVisible(control, 0, 0);
    }
}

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

bool TForm::event(QEvent *event)
{
    // A window is polished on its first show once it exists, before its controls are shown:
    // fitted here, they are laid out once, at the size they open with, and not again when the
    // form's own show event would change it. A layout counts its controls only once they are
    // shown, so a form with one is fitted at its show.
    if (event->type() == QEvent::Polish && !shown_ && !client_->layout() &&
        testAttribute(Qt::WA_WState_Created)) {
        FitForShow();
        fittedBeforeShow_ = true;
    }
    return QWidget::event(event);
}

void TForm::FitForShow()
{
    FitOuterSize();
    PlaceOnScreen();
    restored_ = RestoreGeometry();
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    if (!fittedBeforeShow_)
        FitForShow();
    // Qt learns the frame from the window manager without an event of its own: it is looked for
    // a few times over the first second.
    auto *framing = new QTimer(this);
    framing->setInterval(FramingPoll);
    connect(framing, &QTimer::timeout, this, [this, framing, polls = 0]() mutable {
        RefitToFrame();
        if (++polls >= FramingPolls) {
            framing_ = false;
            framing->deleteLater();
        }
    });
    framing_ = true;
    framing->start();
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
    KeepOnScreen();
    return true;
}

// Qt brings a window that would be off every screen back onto one; a window larger than the
// screen's available area is made to fit it, its title bar on the screen.
void TForm::KeepOnScreen()
{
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
}

void TForm::SetGrowing(QWidget *control, QSize least)
{
    growing_ = control;
    grownFrom_ = control->size();
    leastGrowing_ = least;
    FitClientMinimum();
}

void TForm::FitClientMinimum()
{
    if (client_->layout()) {
        FitClient();
        return;
    }
    if (!growing_) {
        client_->setMinimumSize(ownClient_);
        FitClient();
        return;
    }
    // As much room after the controls as before them.
    QRect controls(growing_->pos(), leastGrowing_);
    for (QWidget *control : client_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != growing_)
            controls |= control->geometry();
    }
    client_->setMinimumSize(controls.bottomRight().x() + 1 + controls.left(),
                            controls.bottomRight().y() + 1 + controls.top());
    FitClient();
}

// The client area takes the room the scroll bars leave it and is never smaller than its least.
// The scroll area's own fitting would give a layout with text that wraps its preferred height
// for the width, and so a scroll bar where its least would fit.
void TForm::FitClient()
{
    const QSize least =
        client_->layout() ? client_->layout()->totalMinimumSize() : client_->minimumSize();
    QSize room = scroller_->maximumViewportSize();
    const int acrossBar = scroller_->horizontalScrollBar()->sizeHint().height();
    const int downBar = scroller_->verticalScrollBar()->sizeHint().width();
    bool across = least.width() > room.width();
    bool down = least.height() > room.height();
    // Either bar takes room the other direction may then lack.
    down = down || (across && least.height() > room.height() - acrossBar);
    across = across || (down && least.width() > room.width() - downBar);
    if (across)
        room.rheight() -= acrossBar;
    if (down)
        room.rwidth() -= downBar;
    client_->resize(room.expandedTo(least));
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scroller_->setGeometry(rect());
    FitClient();
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client_ && event->type() == QEvent::LayoutRequest)
        FitClient();
    if (watched == client_ && event->type() == QEvent::Resize && growing_ && !client_->layout())
        growing_->resize((grownFrom_ + client_->size() - ownClient_).expandedTo(leastGrowing_));
    return QWidget::eventFilter(watched, event);
}

void TForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    RefitToFrame();
}

// A window manager frames the window after it is shown, sometimes after its last move: the size
// and the place are fitted again to the frame it got, as long as the user has not resized it. A
// remembered place and size, brought back before the frame was known, are kept within the
// screen again with it (openbox left a frame's bottom edge below the screen). The frame adds
// only to the right and the bottom of a place brought back within the screen; a place above or
// left of the screen is the moment of framing where Qt sees the window at its frame's corner
// of the parent, and is left alone.
void TForm::RefitToFrame()
{
    if (!shown_)
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (restored_) {
        const QScreen *screen = this->screen();
        if (!framing_ || frame.isEmpty() || !screen)
            return;
        const QRect available = screen->availableGeometry(), outer = frameGeometry();
        const bool passing = outer.left() < available.left() || outer.top() < available.top();
        if (!passing && !available.contains(outer))
            KeepOnScreen();
    } else if (frame != fittedFrame_ && size() == fittedSize_ && !outerSize_.isEmpty()) {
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
    // the controls need takes the window at its size, and the client area scrolls.
    const QSize needed =
        client_->layout() ? client_->layout()->totalMinimumSize() : outerSize_ - frame;
    ownClient_ = outerSize_ - frame;
    FitClientMinimum();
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
