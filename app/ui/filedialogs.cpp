#include "app/ui/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace korvel::ui {

namespace {

FileDialogHandler &handler()
{
    static FileDialogHandler current;
    return current;
}

constexpr char Suffix[] = "rk";

std::optional<QString> runDialog(QWidget *parent, const FileDialogRequest &request)
{
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("*.rk (*.rk)"));
    dialog.setDefaultSuffix(QLatin1String(Suffix));
    // An existing file is replaced without asking, as the program always did.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.initialName.trimmed().isEmpty())
        dialog.selectFile(request.initialName);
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
    if (QFileInfo(*chosen).suffix().isEmpty())
        *chosen += QLatin1Char('.') + QLatin1String(Suffix);
    return chosen;
}

FileDialogHandler setFileDialogHandler(FileDialogHandler next)
{
    FileDialogHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace korvel::ui
