#pragma once
// The text data file: 64 GBK lines holding the editors' display texts in the
// language the program was in when it saved. Loading reads and checks the
// whole file before it changes anything; saving replaces the old file only
// once the new one is completely written.

#include "editors/editorstate.h"
#include "editors/languageswitch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

/** Line 0 of every data file. */
inline const QString DataFileMark = QStringLiteral("rk_mrq52bV1.1");
/** Lines written; lines after the last are ignored when reading. */
inline constexpr int DataFileLineCount = 64;

/** The 64 lines for the editors as they stand; lines 19-41 from the optional features instance of `language`.
 */
QStringList dataFileLines(const EditorState &editors, Language language);

/** The result of encoding or saving: on failure a message in the current language. */
struct SaveResult
{
    bool ok = false;
    QString message;
    QByteArray bytes; // the encoded file (encodeDataFile)
    /** Set when the file was written with a placeholder for bytes it cannot hold: names their controls. */
    QString warning;
};
/** The file's bytes: GBK, CR LF after every line; refuses texts a data file cannot hold, naming their
 * control. Bytes kept as the radio had them (stand-ins) are written as "?" and named in `warning`. */
SaveResult encodeDataFile(const EditorState &editors, Language language);
/** Writes the editors, as shown in `language`, to `fileName` through a temporary file; a failure leaves an
 * existing file as it was. */
SaveResult SaveDataFile(const EditorState &editors, Language language, const QString &fileName);

/** Why a file was not loaded. */
enum class LoadStatus {
    Loaded,
    WrongType,  // line 0 is not the mark: the "类 型 错 误！" box
    Unreadable, // cannot be opened or read
    TooShort,   // fewer than 64 lines
    NotText,    // a line is not GBK text, or the file is far too large
};

/** The outcome of a load; on failure the editors are unchanged and `message` says why. */
struct LoadResult
{
    LoadStatus status = LoadStatus::Unreadable;
    QString message;
    /** Set when the file was in the other language and the editors were converted (load variant). */
    std::optional<ConversionResult> conversion;

    bool ok() const { return status == LoadStatus::Loaded; }
};

/** Splits file bytes into lines at CR, LF or CR LF and checks mark, length and encoding; nothing is applied.
 */
LoadResult parseDataFile(const QByteArray &bytes, Language current, const QString &fileName,
                         QStringList *lines);
/** Puts checked lines into the editors as they stand, then converts a file of the other language than
 * `current`. */
std::optional<ConversionResult> applyDataFileLines(EditorState &editors, Language current,
                                                   const QStringList &lines);
/** Reads, checks and applies a data file; `current` is the language in force (messages, conversion). */
LoadResult LoadDataFile(EditorState &editors, Language current, const QString &fileName);

/** The refresh after Open: the enable states of the current language's optional features instance. */
void refreshAfterOpen(EditorState &editors, Language current);

} // namespace korvel
