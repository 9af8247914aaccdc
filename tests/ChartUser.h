#pragma once

// What a user does with a chart's commands: a command found by its text, the icon strip shown,
// the save dialogs and the print dialog answered.

#include "platform/SaveDialog.h"
#include "platform/chart/ChartInspector.h"
#include "platform/chart/TChart.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

inline QAction *Command(TChart &chart, const QString &text)
{
    for (QAction *action : chart.actions()) {
        if (action->text() == text)
            return action;
    }
    qFatal("no command %s", qPrintable(text));
}

// The mouse enters the chart near its top left corner: its icon strip, which should now show.
inline QWidget *EnterChart(TChart &chart)
{
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), chart.mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(&chart, &enter);
    return ChartInspector(chart).IconStrip();
}

// While it lives, answers the save dialogs with a file of its scratch folder (or another, where
// the name is absolute) and a type, or cancels them while the name is empty; keeps the requests.
class SaveAnswers
{
public:
    explicit SaveAnswers(const QString &fileName = {}, int fileType = 0)
        : name(fileName), type(fileType)
    {
        SetSaveDialogHandler([this](const SaveRequest &request) -> std::optional<SaveChoice> {
            requests << request;
            if (name.isEmpty())
                return std::nullopt;
            return SaveChoice{QDir::isAbsolutePath(name) ? name : folder.filePath(name), type};
        });
    }
    ~SaveAnswers() { SetSaveDialogHandler({}); }

    QTemporaryDir folder;
    QString name;
    int type = 0;
    QList<SaveRequest> requests;
};

// While it lives, answers the next print dialog as a user printing to a file: «Print to File
// (PDF)» among the printers (chosen by name, should the machine have printers too), the file's
// name typed, then `choose` sets what else the test wants on the dialog, and its print button.
// Where the PDF printer or what `choose` looks for is missing, the dialog is cancelled.
class PdfPrintAnswer
{
public:
    explicit PdfPrintAnswer(
        const QString &path,
        std::function<bool(QPrintDialog &)> choose = [](QPrintDialog &) { return true; })
    {
        QObject::connect(&user_, &QTimer::timeout, [this, path, choose] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            user_.stop();
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            const int pdfPrinter = printers->findText(QStringLiteral("Print to File (PDF)"));
            if (pdfPrinter < 0) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(pdfPrinter);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            name->selectAll();
            QTest::keyClicks(name, path);
            if (!choose(*dialog)) {
                dialog->reject();
                return;
            }
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            printed = true;
        });
        user_.start(5);
    }

    // Whether the dialog came and was told to print.
    bool printed = false;

private:
    QTimer user_;
};
