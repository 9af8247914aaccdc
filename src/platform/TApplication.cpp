// The application object: the Qt application with the forms' font as its default, the main form,
// the message loop and the guard that shows failures.
#include "platform/TApplication.h"

#include "core/Extended.h"
#include "platform/ErrorBox.h"
#include "platform/FontFamilies.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <new>
#include <utility>

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv)
{
    // A test runner may have made the Qt application already.
    if (!QApplication::instance())
        qtApplication_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setFont(DefaultFont());
    Application = this;
}

TApplication::~TApplication()
{
    mainForm_.reset();
    if (Application == this)
        Application = nullptr;
}

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->show();
    return QApplication::exec();
}

QString TApplication::Title() const
{
    return QCoreApplication::applicationName();
}

void TApplication::HandleException(std::exception_ptr exception) noexcept
{
    try {
        std::rethrow_exception(exception);
    } catch (const EError &error) {
        ShowError(error.Message());
    } catch (const std::bad_alloc &) {
        ShowError(QCoreApplication::translate("TApplication", "Недостаточно памяти"));
    } catch (const std::exception &error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(QCoreApplication::translate("TApplication", "Неизвестная ошибка"));
    }
}

int TApplication::AddErrorListener(std::function<void()> listener)
{
    errorListeners_.emplace(nextListener_, std::move(listener));
    return nextListener_++;
}

void TApplication::RemoveErrorListener(int key)
{
    errorListeners_.erase(key);
}

void TApplication::ShowError(const QString &message) noexcept
{
    try {
        for (const auto &[key, listener] : errorListeners_)
            listener();
        const QString text = ErrorText(message);
        if (errorHandler_)
            errorHandler_(Title(), text);
        else
            ShowErrorBox(Title(), text);
    } catch (...) {
        // A failure while reporting a failure has nowhere left to go.
    }
}

void TApplication::SetErrorHandler(ErrorHandler handler)
{
    errorHandler_ = std::move(handler);
}

QString TApplication::ErrorText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::ShowErrorBox(const QString &caption, const QString &text)
{
    // The user goes on typing where the box interrupted: give the focus back once it is closed,
    // whether or not the window system reactivates the window.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    ErrorBox box(caption, text, QApplication::activeWindow());
    box.exec();
    if (focus) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
}
