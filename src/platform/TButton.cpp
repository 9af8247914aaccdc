// The push button: its click handler under the guard, Enter and Return clicking as Space does.
#include "platform/TButton.h"

#include "platform/TApplication.h"

#include <QKeyEvent>

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            Application->Guard([this] { OnClick(this); });
    });
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    // Outside dialogs QPushButton answers only Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
