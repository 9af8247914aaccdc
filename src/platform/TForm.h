#pragma once

// A top-level window of controls at fixed places, sized to its frame and the screen.

#include <QSize>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QScrollArea;

// A top-level window of fixed-position controls. Its outer size counts the frame and title bar
// that the window system adds; it opens centred in the screen's available area, no larger than
// that area, and can be made no smaller than its controls need or than that area, whichever is
// smaller. Where the window is smaller than its controls need, its client area scrolls, so that
// every control can still be reached whole; otherwise no scroll bar shows.
class TForm : public QWidget
{
    Q_OBJECT

public:
    using CreateHandler = std::function<void(QObject *sender)>;

    explicit TForm(QWidget *parent = nullptr);

    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    void SetColor(const QColor &color);
    void SetOuterSize(const QSize &size);
    // Enter in any of the form's fields clicks it.
    void SetDefaultButton(QAbstractButton *button);
    // The control that takes the room the form gains beyond its own size, and gives up what a
    // screen smaller than the form takes down to `least`; the other controls stay where they
    // are. Below that the client area scrolls.
    void SetGrowing(QWidget *control, QSize least);

    // The form's place and size are remembered under `key` in the settings when it is hidden,
    // and it opens there again, kept within the screen, in place of its own size and place.
    void RememberGeometryAs(const QString &key) { geometryKey_ = key; }

    // What the form's controls and its layout, if it has one, are placed in: the client area,
    // never smaller than they need.
    QWidget *Client() const { return client_; }
    // Scrolls the client area, where the window is too small to show it whole, until the
    // control is in view; and so any scroll area of the form's own that holds the control.
    void ShowControl(QWidget *control);

    // A control of the form, named, at its place in the client area; the form owns it.
    template <class Control> Control *Place(const char *name, const QRect &geometry)
    {
        auto *control = new Control(client_);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(geometry);
        return control;
    }

    CreateHandler OnCreate;

protected:
    // Runs OnCreate; the form calls it once its controls exist.
    void DoCreate();
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The size, place or remembered geometry the form opens with.
    void FitForShow();
    void FitOuterSize();
    // The least client area that shows every control whole: the fixed ones, and the growing
    // one at its least.
    void FitClientMinimum();
    void FitClient();
    void RefitToFrame();
    void PlaceOnScreen();

    // The remembered geometry, taken in place of the form's own.
    bool RestoreGeometry();
    void KeepOnScreen();

    QScrollArea *scroller_;
    QWidget *client_;
    QSize outerSize_;
    bool shown_ = false;
    // Whether FitForShow ran when the window was polished, just before its first show.
    bool fittedBeforeShow_ = false;
    // While the window manager may still be framing the window.
    bool framing_ = false;
    QString geometryKey_;
    bool restored_ = false;
    // The frame the window was last fitted with, until the window system has framed it.
    QSize fittedFrame_;
    QSize fittedSize_;
    // The client area at the form's own size.
    QSize ownClient_;
    QWidget *growing_ = nullptr;
    // Its size at the form's own size, and the least it gives up room to.
    QSize grownFrom_;
    QSize leastGrowing_;
};
