/*
 * Asks the user for the path of a data file (.rk) or a channel list (.csv), either through a
 * QFileDialog or through a replaceable handler used in its place. runFileDialog sends every
 * request to the handler when one is set and to the dialog otherwise. It then appends the kind's
 * suffix when the chosen name has none. setFileDialogHandler swaps the handler and hands back the
 * previous one, so the caller can put it back.
 */
#include "app/ui/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace korvel::ui {

namespace {

// A function-local static, so the handler exists before its first use; an empty handler means the
// real dialog runs.
FileDialogHandler &handler()
{
    static FileDialogHandler current;
    return current;
}

bool isCsv(FileDialogRequest::Kind kind)
{
    return kind == FileDialogRequest::Kind::ExportChannels || kind == FileDialogRequest::Kind::ImportChannels;
}

QString suffixOf(FileDialogRequest::Kind kind)
{
    return isCsv(kind) ? QStringLiteral("csv") : QStringLiteral("rk");
}

std::optional<QString> runDialog(QWidget *parent, const FileDialogRequest &request)
{
    const bool save = request.kind == FileDialogRequest::Kind::Save ||
                      request.kind == FileDialogRequest::Kind::ExportChannels;
    const QString suffix = suffixOf(request.kind);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("*.%1 (*.%1)").arg(suffix));
    dialog.setDefaultSuffix(suffix);
    // A data file is replaced without asking, as the program always did; an
    // export asks, since the file may be a spreadsheet the user keeps.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !isCsv(request.kind));
    // A non-blank initial name takes precedence; the folder is used only when no name is given and
    // the folder is an existing directory.
    if (!request.initialName.trimmed().isEmpty())
        dialog.selectFile(request.initialName);
    else if (!request.folder.isEmpty() && QFileInfo(request.folder).isDir())
        dialog.setDirectory(request.folder);
    // Cancel, or acceptance with nothing selected, gives no path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> runFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    std::optional<QString> chosen = handler() ? handler()(request) : runDialog(parent, request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // For example, an export request that returns "backup" becomes "backup.csv"; a name that
    // already has any suffix is left as it is.
    if (QFileInfo(*chosen).suffix().isEmpty())
        *chosen += QLatin1Char('.') + suffixOf(request.kind);
    return chosen;
}

FileDialogHandler setFileDialogHandler(FileDialogHandler next)
{
    FileDialogHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace korvel::ui
