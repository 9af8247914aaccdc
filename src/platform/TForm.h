#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

// A top-level window of fixed-position controls. Its outer size counts the frame and title bar
// that the window system adds; it opens centred in the screen's available area, and one larger
// than the area keeps its top-left corner, and with it the title bar, inside it.
class TForm : public QWidget
{
    Q_OBJECT

public:
    using CreateHandler = std::function<void(QObject *sender)>;

    explicit TForm(QWidget *parent = nullptr);

    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    void SetColor(const QColor &color);
    void SetOuterSize(const QSize &size);

    // A control of the form, named, at its place; the form owns it.
    template <class Control> Control *Place(const char *name, const QRect &geometry)
    {
        auto *control = new Control(this);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(geometry);
        return control;
    }

    CreateHandler OnCreate;

protected:
    // Runs OnCreate; the form calls it once its controls exist.
    void DoCreate();
    void showEvent(QShowEvent *event) override;

private:
    void FitOuterSize();
    void PlaceOnScreen();

    QSize outerSize_;
    bool shown_ = false;
};
