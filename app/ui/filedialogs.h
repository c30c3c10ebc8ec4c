#pragma once
// The open and save dialogs of the data file commands. Tests answer them
// through a handler instead of a user, as with the message boxes.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace korvel::ui {

/** What the File menu asks for. */
struct FileDialogRequest
{
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    /** The name the dialog starts with: the last one chosen, or one blank after New. */
    QString initialName;
};

/** Runs the open or save dialog (filter "*.rk"); the chosen name with ".rk" added when it has no extension.
 */
std::optional<QString> runFileDialog(QWidget *parent, const FileDialogRequest &request);

/** Answers the file dialogs in place of the user: a name, or nullopt for Cancel. */
using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest &)>;
/** Replaces the interactive dialogs (tests); an empty handler restores them. Returns the previous one. */
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

} // namespace korvel::ui
