#pragma once

// A fresh ladder window per test, shown offscreen, with the error path recording what it would
// have shown instead of opening a modal box; or that window with the stored values' curve drawn.

#include "ChartFixture.h"
#include "app/Unit1.h"
#include "platform/ErrorBox.h"
#include "platform/TApplication.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class FormFixture
{
public:
    FormFixture() : form_(std::make_unique<TForm1>())
    {
        Application->SetErrorHandler([this](const QString &caption, const QString &text) {
            captions << caption;
            errors << text;
        });
        ShowExposed(*form_, "the window");
    }
    ~FormFixture() { Application->SetErrorHandler({}); }

    TForm1 &operator*() const { return *form_; }
    TForm1 *operator->() const { return form_.get(); }

    // Replaces a field's text the way a user does: select all, then type.
    void Retype(TEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    void ClickSimulate()
    {
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The errors since the last call.
    QStringList TakeErrors() { return std::exchange(errors, {}); }

    QStringList errors;
    QStringList captions;

private:
    std::unique_ptr<TForm1> form_;
};

// The window after a click on «Моделировать» with the stored values, the curve on its chart.
class SimulatedForm : public FormFixture
{
public:
    SimulatedForm()
    {
        ClickSimulate();
        Settle();
    }

    TChart &Chart() const { return *(**this).Chart1; }
    QWidget *Viewport() const { return ChartInspector(Chart()).View()->viewport(); }
};

// Lets the real modal error boxes come up while it lives, and closes each with its OK button,
// keeping what it showed; `inspect` sees each box before it closes.
class RealErrorBoxes
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
    };

    RealErrorBoxes()
    {
        Application->SetErrorHandler({});
        QObject::connect(&poll_, &QTimer::timeout, [this] { CloseBox(); });
        poll_.start(5);
    }

    QList<Box> shown;
    std::function<void(ErrorBox &)> inspect;

private:
    // The style's error icon, or none.
    static QMessageBox::Icon IconOf(const ErrorBox &box)
    {
        const QImage critical =
            box.style()
                ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                .pixmap(box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box))
                .toImage();
        for (const QLabel *label : box.findChildren<QLabel *>()) {
            if (!label->pixmap().isNull() && label->pixmap().toImage() == critical)
                return QMessageBox::Critical;
        }
        return QMessageBox::NoIcon;
    }

    void CloseBox()
    {
        auto *box = qobject_cast<ErrorBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (inspect)
            inspect(*box);
        auto *buttons = box->findChild<QDialogButtonBox *>();
        Box seen{box->windowTitle(), box->Text(), IconOf(*box), {}};
        for (QAbstractButton *button : buttons->buttons())
            seen.buttons << QMessageBox::StandardButton(buttons->standardButton(button));
        shown << seen;
        buttons->button(QDialogButtonBox::Ok)->click();
    }

    QTimer poll_;
};

// The program's application object around the test runner's Qt application.
#define LADDER_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
