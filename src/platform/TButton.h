#pragma once

// A push button with a click handler.

#include <QPushButton>

#include <functional>

// A push button. OnClick runs on a mouse click and, with the focus, on Space, Enter and Return.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    using ClickHandler = std::function<void(QObject *sender)>;

    explicit TButton(QWidget *parent = nullptr);

    void SetCaption(const QString &caption) { setText(caption); }

    ClickHandler OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
