#pragma once
// The one way the program writes a file: data files, memory images, PDF
// reports and CSV lists all go through writeOutputFile. The new contents go
// to a temporary file beside the target; every step (write, flush, sync) is
// checked, and only a file that was written completely is renamed over the
// target. Any failure leaves the old file as it was and says why.

#include "editors/editorstate.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace korvel {

/** The outcome of writing a file; on failure `error` says why, without the file's name. */
struct OutputResult
{
    bool ok = false;
    QString error;

    explicit operator bool() const { return ok; }
};

/** Why `path` cannot take an output file (it is a folder, a device, a pipe...), in `language`; nullopt if
 * it is a regular file or does not exist yet. */
std::optional<QString> refuseOutputTarget(const QString &path, Language language);

/** Replaces `path` with `bytes` through a checked temporary file; a failure leaves an existing file as it
 * was. */
OutputResult writeOutputFile(const QString &path, QByteArrayView bytes, Language language);

/** "Cannot save the file <path>: <why>", saying that an existing file was left as it was, in `language`. */
QString outputFailureMessage(const QString &path, const QString &why, Language language);

} // namespace korvel
