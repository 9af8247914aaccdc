#pragma once

// Where to save a file: the file dialog, or a test's answer in its place.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Where to save a file: the file dialog, or what a test puts in its place. The dialog opens in
// the folder of the last file chosen, this run or, through the settings, an earlier one.

struct FileType
{
    QString label;     // "PNG, 2×"
    QString extension; // "png"
};

struct SaveRequest
{
    QString caption;
    // The folder and the name the dialog proposes.
    QString path;
    QList<FileType> types;
    // The type the dialog proposes.
    int type = 0;
};

struct SaveChoice
{
    QString path;
    // The index of the type chosen in the dialog, which may differ from the extension typed.
    int type = 0;
};

// Nothing when the user cancels. A name without an extension gets that of the type chosen. The
// dialog proposes `type`; the folder is remembered in the settings.
std::optional<SaveChoice> AskWhereToSave(QWidget *parent, const QString &caption,
                                         const QString &baseName, const QList<FileType> &types,
                                         int type = 0);

// Tests answer here in place of the dialog; an empty handler brings the dialog back.
using SaveDialogHandler = std::function<std::optional<SaveChoice>(const SaveRequest &request)>;
void SetSaveDialogHandler(SaveDialogHandler handler);
