#pragma once

// A one-line edit field with a change handler.

#include <QLineEdit>

#include <exception>
#include <functional>

// A one-line edit field. OnChange runs on every change of the text, typed, pasted or set by code,
// and not when a text equal to the current one is set.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    using ChangeHandler = std::function<void(QObject *sender)>;

    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    // Sets the text from code. The change handler runs at once, nested in the caller, and a
    // failure in it is thrown back to the caller. The inherited setText runs the handler under
    // the application's guard instead, as a typed change does: the failure ends in an error box.
    void SetTextRethrowing(const QString &text);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    ChangeHandler OnChange;

private:
    void Changed();

    int settingText_ = 0;
    std::exception_ptr nestedFailure_;
};
