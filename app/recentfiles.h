#pragma once
// The File menu's list of data files opened or saved lately, newest first.

#include <QString>
#include <QStringList>

namespace korvel {

class RecentFiles
{
public:
    /** The list never grows beyond this. */
    static constexpr int MaxEntries = 8;

    /** A list from stored entries (cleaned up: absolute paths, no repeats, at most MaxEntries). */
    explicit RecentFiles(const QStringList &entries = {});

    /** The paths, newest first. */
    const QStringList &entries() const { return m_entries; }

    /** Puts `path` first (moving it up when listed already) and drops the oldest beyond MaxEntries. */
    void add(const QString &path);
    /** Takes `path` out of the list; false when it was not listed. */
    bool remove(const QString &path);

    /** The form a path is listed in: absolute and cleaned. */
    static QString normalised(const QString &path);

private:
    QStringList m_entries;
};

} // namespace korvel
