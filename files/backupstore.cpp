/*
 * Saves each read image as a file named by time and model, and lists only the files whose name
 * matches the pattern and whose size is exact. save picks a free name, writes the file through
 * QSaveFile, then calls prune. prune relies on the newest-first order of list to choose what to
 * delete, and list calls load on each file to get its first channel frequencies.
 */
#include "files/backupstore.h"

#include "image/imagecheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace korvel {

namespace {

// Shared by fileName and list, so a name written by save parses back into the same time.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// Date, time, model and, for a second backup within the same second, a count.
const QRegularExpression &namePattern()
{
    // Group 1 is the time, group 2 the model, group 3 the optional count; a name ending
    // "_3207-2.bin" matches with count 2.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})_(3207|2207|unknown)(?:-(\\d+))?\\.bin$"));
    return pattern;
}

} // namespace

BackupStore::BackupStore(QString folder) : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

QString BackupStore::defaultFolder()
{
    // The window program names itself after its title and the command-line tool
    // after itself; both must find the same backups, so the folder is fixed.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/korvel-cps/backups");
}

QString BackupStore::fileName(const QDateTime &when, const QString &model)
{
    return QStringLiteral("%1_%2.bin").arg(when.toString(TimeFormat), model);
}

BackupResult BackupStore::save(const ReadImage &image, const QDateTime &when) const
{
    BackupResult result;
    if (!QDir().mkpath(m_folder)) {
        result.message = QStringLiteral("%1: the folder cannot be created").arg(m_folder);
        return result;
    }
    const QDir dir(m_folder);
    const QString base = fileName(when, imageModel(image));
    // While the name is taken, "-2", "-3" and so on are inserted before the four-character ".bin"
    // suffix until a free name is found.
    QString path = dir.filePath(base);
    // Never replace an earlier backup, even one taken within the same second.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QString(base).insert(base.size() - 4, QStringLiteral("-%1").arg(n)));

    const QByteArray bytes = image.toByteArray();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and only commit() replaces the target, so a failed or
    // short write leaves no partial backup.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.message = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    result.ok = true;
    result.path = path;
    prune();
    return result;
}

QList<BackupEntry> BackupStore::list() const
{
    struct Named
    {
        QString path;
        QDateTime taken;
        QString model;
        int count;
    };
    QList<Named> named;
    const QDir dir(m_folder);
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files)) {
        const QRegularExpressionMatch match = namePattern().match(info.fileName());
        // Files with a matching name but the wrong size are skipped, so prune never deletes them.
        if (!match.hasMatch() || info.size() != ReadImage::Size)
            continue;
        const QDateTime taken = QDateTime::fromString(match.captured(1), TimeFormat);
        // The pattern accepts impossible times such as month 13; fromString rejects them here.
        if (!taken.isValid())
            continue;
        named.append({info.filePath(), taken, match.captured(2), match.captured(3).toInt()});
    }
    std::sort(named.begin(), named.end(), [](const Named &a, const Named &b) {
        // Newest first; within one second the higher count comes first, and a name without a count
        // sorts last because an empty capture converts to 0.
        return a.taken != b.taken ? a.taken > b.taken : a.count > b.count;
    });
    QList<BackupEntry> entries;
    for (const Named &n : named) {
        BackupEntry entry{n.path, n.taken, n.model, {}};
        if (const BackupLoad loaded = load(n.path); loaded.image)
            entry.frequencies = firstFrequencies(*loaded.image, ListedFrequencies);
        entries.append(entry);
    }
    return entries;
}

BackupLoad BackupStore::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("%1: %2").arg(path, file.errorString())};
    // Reading one byte more than Size tells an oversize file from an exact one without reading the
    // whole file.
    const QByteArray bytes = file.read(ReadImage::Size + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, QStringLiteral("%1: %2").arg(path, file.errorString())};
    if (bytes.size() != ReadImage::Size)
        return {std::nullopt,
                QStringLiteral("%1: not a backup: it holds %2 bytes, a backup %3")
                    .arg(path)
                    .arg(bytes.size() > ReadImage::Size ? QStringLiteral("more than %1").arg(ReadImage::Size)
                                                        : QString::number(bytes.size()))
                    .arg(ReadImage::Size)};
    return {ReadImage::fromByteArray(bytes), QString()};
}

void BackupStore::prune() const
{
    const QList<BackupEntry> entries = list();
    // Entries from index Kept onward are the oldest, so at most 100 recognised backups remain.
    for (qsizetype i = Kept; i < entries.size(); ++i)
        QFile::remove(entries.at(i).path);
}

} // namespace korvel
