// The edit field's change handler: run on every change, under the guard or back to the caller.
#include "platform/TEdit.h"

#include "platform/TApplication.h"

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // A field the user cannot type into shows the start of what it is given, not its end.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!isEnabled())
            setCursorPosition(0);
    });
    connect(this, &QLineEdit::textChanged, this, &TEdit::Changed);
}

void TEdit::SetTextRethrowing(const QString &text)
{
    ++settingText_;
    setText(text);
    --settingText_;
    if (nestedFailure_)
        std::rethrow_exception(std::exchange(nestedFailure_, nullptr));
}

void TEdit::Changed()
{
    if (!OnChange)
        return;
    if (settingText_ > 0) {
        // Qt is between SetTextRethrowing and this handler: carry the failure past it.
        try {
            OnChange(this);
        } catch (...) {
            nestedFailure_ = std::current_exception();
        }
        return;
    }
    Application->Guard([this] { OnChange(this); });
}
