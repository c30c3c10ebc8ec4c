#pragma once
// Moving settings between the memory images and the editors' working copy.
//
// decodeImage fills the editors from the read image after a read session;
// encodeImage builds the write image from the editors before a write session
// sends it. One procedure per direction serves both languages: the language
// only picks the texts written and compared, and the optional features
// instance (one Chinese, one English).
//
// A write session calls validateForWrite before it opens the port and sends
// nothing when it reports a failure; encodeImage is then only ever given
// editors that convert.

#include "editors/editorstate.h"
#include "image/conversion.h"
#include "image/memoryimage.h"

#include <QList>
#include <QString>

namespace korvel {

/** A text that does not convert into its bytes, and where it sits. */
struct TransferFailure
{
    enum class Editor { ChannelTable, OptionalFeatures, Dtmf };

    Editor editor = Editor::ChannelTable;
    /** Channel table: the channel (1-16); DTMF autodial grid: the memory (1-8); otherwise 0. */
    int row = 0;
    /** Channel table: the column (1-9); autodial grid: 1; otherwise 0. */
    int column = 0;
    /** The dialog control ("c1", "cb3", "Edit1", "sg2"); empty for the channel table. */
    QString control;
    /** The text as the editor holds it. */
    QString text;
    ConversionError error = ConversionError::None;

    bool operator==(const TransferFailure &other) const = default;
};

/** One line for a message box: place, text and reason in the given language. */
QString describeFailure(const TransferFailure &failure, Language language);

/**
 * Fills the channel table, the optional features instance of the language and
 * the DTMF dialog from the read image. A stored value that has no text leaves
 * its cell or control as it was; enable states are not touched.
 */
void decodeImage(const ReadImage &image, EditorState &editors, Language language);

/**
 * Builds the write image from the editors. Carried bytes come from readImage;
 * modelCode 1 or 2 writes its model block, 0 leaves the block as it was.
 * Bytes whose control shows a text outside its list keep their previous
 * value. A text field whose text is as readImage holds it, ended there by
 * 0x00, gets the read image's bytes after the text (writeText). Returns every text that did not convert
 * (empty on success); the bytes of such a field keep their previous value and the image must not be sent.
 */
QList<TransferFailure> encodeImage(const EditorState &editors, const ReadImage &readImage, int modelCode,
                                   WriteImage &writeImage, Language language);

/** Every failure encodeImage would report for these editors, found on scratch images. */
QList<TransferFailure> validateForWrite(const EditorState &editors, Language language);

} // namespace korvel
