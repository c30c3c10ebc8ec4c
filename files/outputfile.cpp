#include "files/outputfile.h"

#include "files/filesync.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace korvel {

namespace {

QString tr2(Language language, const char *chinese, const char *english)
{
    return QString::fromUtf8(language == Language::English ? english : chinese);
}

/** Abandons the temporary file (removed when `file` goes) and reports `why`; the target is not touched. */
OutputResult abandon(QSaveFile &file, const QString &why)
{
    file.cancelWriting();
    return {false, why};
}

} // namespace

std::optional<QString> refuseOutputTarget(const QString &path, Language language)
{
    // Follows a symbolic link: what counts is the file that would be replaced.
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return std::nullopt;
    if (info.isDir())
        return tr2(language, "这是一个文件夹，不是文件。", "it is a folder, not a file.");
    // Replacing a device, a pipe or a socket with a regular file would break
    // it (as root, /dev/full would become a file); writing into it is not
    // saving a file either.
    return tr2(language, "它不是普通文件，而是设备、管道或套接字。",
               "it is not a regular file but a device, a pipe or a socket.");
}

QString outputFailureMessage(const QString &path, const QString &why, Language language)
{
    return tr2(language, "无法保存文件“%1”：%2\n原有文件未被改动。",
               "Cannot save the file \"%1\": %2\nAn existing file of that name was left as it was.")
        .arg(QDir::toNativeSeparators(path), why);
}

OutputResult writeOutputFile(const QString &path, QByteArrayView bytes, Language language)
{
    if (std::optional<QString> refusal = refuseOutputTarget(path, language))
        return {false, *refusal};

    QSaveFile file(path);
    // Never write straight onto the target when no temporary file can be made beside it.
    file.setDirectWriteFallback(false);
    // Unbuffered: each write reaches the system here and its failure is seen
    // here. A buffered write is only flushed inside commit(), and commit()
    // ignores a failure of that last flush: on a full disk it renamed the
    // short temporary file over the target and reported success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return abandon(file, file.errorString());
        written += qsizetype(n);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return abandon(file, file.errorString());
    // Some file systems report a lack of space or an I/O error only when the
    // data reaches the disk; commit() ignores the result of its own sync.
    if (const std::optional<QString> failure = syncFileToDisk(file.handle()))
        return abandon(file, *failure);
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace korvel
