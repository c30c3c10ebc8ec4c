#pragma once
// Automatic backups of the radio's memory. Every image read from a radio is
// kept as a 1024-byte file named by the time it was taken and the radio's
// model ("2026-12-12_18-40-05_3207.bin"), written through a temporary file
// and committed only when complete; the newest backups are kept, the oldest
// removed. The folder is shared by the window program and korvel-cli.

#include "image/memoryimage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

/** One backup file and what it shows of the radio it came from. */
struct BackupEntry
{
    QString path;
    QDateTime taken;
    /** "3207", "2207" or "unknown". */
    QString model;
    /** Receive frequencies of the first channels, to recognise the radio by. */
    QStringList frequencies;
};

/** The outcome of saving a backup: its path, or a message saying why there is none. */
struct BackupResult
{
    bool ok = false;
    QString path;
    QString message;
};

/** A backup read back from its file, or why it cannot be used. */
struct BackupLoad
{
    std::optional<ReadImage> image;
    QString message;
};

class BackupStore
{
public:
    /** Backups kept; saving one more removes the oldest. */
    static constexpr int Kept = 100;
    /** Channels whose frequencies a listing shows. */
    static constexpr int ListedFrequencies = 3;

    /** A store in the given folder; empty: the user's data folder, korvel-cps/backups. */
    explicit BackupStore(QString folder = QString());

    /** The folder shared by both programs (the data location of korvel-cps, then "backups"). */
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    /** Saves an image taken at `when`; the model is read from the image's model block. */
    BackupResult save(const ReadImage &image, const QDateTime &when = QDateTime::currentDateTime()) const;
    /** Every backup in the folder, newest first; files that are not backups are left out. */
    QList<BackupEntry> list() const;
    /** Reads a backup file: exactly 1024 bytes. */
    static BackupLoad load(const QString &path);

    /** The file name of a backup taken at `when` of a `model` radio, without a folder. */
    static QString fileName(const QDateTime &when, const QString &model);

private:
    void prune() const;

    QString m_folder;
};

} // namespace korvel
