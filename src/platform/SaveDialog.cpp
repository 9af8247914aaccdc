// The save dialog, the folder it remembers, and the seam where tests answer it.
#include "platform/SaveDialog.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {
// While this is empty, AskWhereToSave opens the real dialog.
SaveDialogHandler dialogHandler;
// Where the last file was saved this run.
QString lastFolder;
const QString FolderKey = QStringLiteral("save/folder");

QString NameFilter(const FileType &type)
{
    return QStringLiteral("%1 (*.%2)").arg(type.label, type.extension);
}

std::optional<SaveChoice> RunDialog(QWidget *parent, const SaveRequest &request)
{
    QFileDialog dialog(parent, request.caption, request.path);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const FileType &type : request.types)
        filters << NameFilter(type);
    dialog.setNameFilters(filters);
    // The index was clamped by AskWhereToSave, so it names one of the filters just built.
    dialog.selectNameFilter(filters.value(request.type));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf gives -1 for a filter that is not in the list, which becomes type 0; of two
    // identical filters the first is reported.
    return SaveChoice{dialog.selectedFiles().front(),
                      int(std::max(qsizetype(0), filters.indexOf(dialog.selectedNameFilter())))};
}
} // namespace

std::optional<SaveChoice> AskWhereToSave(QWidget *parent, const QString &caption,
                                         const QString &baseName, const QList<FileType> &types,
                                         int type)
{
    // The folder remembered, else the one of this run, else the working folder.
    QString folder = QDir::currentPath();
    // With the settings off or unusable the first entry is empty, so lastFolder still carries the
    // folder through the run. A folder that no longer exists is passed over.
    for (const QString &earlier : {Settings::Value(FolderKey).toString(), lastFolder}) {
        if (!earlier.isEmpty() && QFileInfo(earlier).isDir()) {
            folder = earlier;
            break;
        }
    }
    // The list must hold at least one type: with none the upper bound would be -1, below the
    // lower.
    type = std::clamp(type, 0, int(types.size()) - 1);
    const SaveRequest request{
        caption, QDir(folder).filePath(baseName + u'.' + types[type].extension), types, type};
    std::optional<SaveChoice> choice =
        dialogHandler ? dialogHandler(request) : RunDialog(parent, request);
    if (!choice || choice->path.isEmpty())
        return std::nullopt;
    // A handler may answer with any index, and it is used to look up the extension below.
    choice->type = std::clamp(choice->type, 0, int(types.size()) - 1);
    // With type "png", "plot" becomes "plot.png", while "plot.txt" stays as typed.
    if (QFileInfo(choice->path).suffix().isEmpty())
        choice->path += u'.' + types[choice->type].extension;
    // Remembered as soon as a path is chosen, before the caller has written anything there.
    lastFolder = QFileInfo(choice->path).absolutePath();
    Settings::SetValue(FolderKey, lastFolder);
    return choice;
}

void SetSaveDialogHandler(SaveDialogHandler handler)
{
    dialogHandler = std::move(handler);
}
