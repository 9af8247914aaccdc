#include "platform/SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {
SaveDialogHandler dialogHandler;
// Where the last file was saved; the working folder until then.
QString lastFolder;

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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice{dialog.selectedFiles().front(),
                      int(std::max(qsizetype(0), filters.indexOf(dialog.selectedNameFilter())))};
}
} // namespace

std::optional<SaveChoice> AskWhereToSave(QWidget *parent, const QString &caption,
                                         const QString &baseName, const QList<FileType> &types)
{
    if (lastFolder.isEmpty())
        lastFolder = QDir::currentPath();
    const SaveRequest request{
        caption, QDir(lastFolder).filePath(baseName + u'.' + types.front().extension), types};
    std::optional<SaveChoice> choice =
        dialogHandler ? dialogHandler(request) : RunDialog(parent, request);
    if (!choice || choice->path.isEmpty())
        return std::nullopt;
    choice->type = std::clamp(choice->type, 0, int(types.size()) - 1);
    if (QFileInfo(choice->path).suffix().isEmpty())
        choice->path += u'.' + types[choice->type].extension;
    lastFolder = QFileInfo(choice->path).absolutePath();
    return choice;
}

void SetSaveDialogHandler(SaveDialogHandler handler)
{
    dialogHandler = std::move(handler);
}
