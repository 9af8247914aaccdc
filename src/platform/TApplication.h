#pragma once

// The application object and the guard every entry from Qt runs in.

#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <memory>

class QApplication;
class QWidget;

// The application object: owns the Qt application and the main form, runs the message loop and
// is the one place where failures are shown.
class TApplication
{
public:
    // Receives the caption and the final text of an error box.
    using ErrorHandler = std::function<void(const QString &caption, const QString &text)>;

    TApplication(int &argc, char **argv);
    ~TApplication();

    void Initialize() {}

    // Creates the form; the first one becomes the main form, which the application owns.
    template <class Form> void CreateForm(Form *&reference)
    {
        reference = new Form();
        if (!mainForm_)
            mainForm_.reset(reference);
    }

    QWidget *MainForm() const { return mainForm_.get(); }

    // Shows the main form and runs the message loop until the main form is closed.
    int Run();

    // The title that captions the error boxes; by default the executable's name.
    QString Title() const;

    // Runs an entry from Qt into the program's code: any failure goes to the error path and the
    // event is abandoned. Nothing escapes into Qt.
    template <class Function> void Guard(Function &&function) noexcept
    {
        try {
            function();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }

    // The error path: the message in a modal box, with a full stop appended where it needs one.
    void HandleException(std::exception_ptr exception) noexcept;
    void ShowError(const QString &message) noexcept;

    // Told of every error before it is shown, e.g. to stop an animation; returns the listener's
    // key for RemoveErrorListener.
    int AddErrorListener(std::function<void()> listener);
    void RemoveErrorListener(int key);

    // Tests put their own receiver here in place of the modal box; an empty one restores it.
    void SetErrorHandler(ErrorHandler handler);

    // The text of the error box for a message.
    static QString ErrorText(const QString &message);

private:
    static void ShowErrorBox(const QString &caption, const QString &text);

    std::unique_ptr<QApplication> qtApplication_;
    std::unique_ptr<QWidget> mainForm_;
    ErrorHandler errorHandler_;
    std::map<int, std::function<void()>> errorListeners_;
    int nextListener_ = 0;
};

// The one application object of the program, made by the main block.
extern TApplication *Application;
