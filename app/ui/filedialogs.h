#pragma once
// The open and save dialogs of the data file commands and of the channel list
// export and import. Tests answer them through a handler instead of a user,
// as with the message boxes.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace korvel::ui {

/** What the File menu asks for. */
struct FileDialogRequest
{
    /** Open and Save take data files (*.rk); ExportChannels and ImportChannels take channel lists (*.csv). */
    enum class Kind { Open, Save, ExportChannels, ImportChannels };
    Kind kind = Kind::Open;
    /** The name the dialog starts with: the last one chosen, or one blank after New. */
    QString initialName;
    /** The folder the dialog starts in when it has no name to start with: the folder last used. */
    QString folder;
};

/**
 * Runs the dialog of the request's kind (filter "*.rk" or "*.csv"); the chosen
 * name with the kind's extension added when it has none.
 */
std::optional<QString> runFileDialog(QWidget *parent, const FileDialogRequest &request);

/** Answers the file dialogs in place of the user: a name, or nullopt for Cancel. */
using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest &)>;
/** Replaces the interactive dialogs (tests); an empty handler restores them. Returns the previous one. */
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

} // namespace korvel::ui
