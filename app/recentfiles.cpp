/*
 * Keeps a bounded, newest-first list of paths. Every add and remove normalises the path first, so
 * one file reached by different spellings is listed once.
 */
#include "app/recentfiles.h"

#include <QDir>
#include <QFileInfo>

namespace korvel {

RecentFiles::RecentFiles(const QStringList &entries)
{
    // Oldest first, so that each add() puts the newer one in front.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (!it->trimmed().isEmpty())
            add(*it);
}

QString RecentFiles::normalised(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void RecentFiles::add(const QString &path)
{
    const QString entry = normalised(path);
    // Removing before prepending moves a path that is already listed to the front instead of
    // duplicating it; with eight entries, adding a ninth drops the oldest.
    m_entries.removeAll(entry);
    m_entries.prepend(entry);
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
}

bool RecentFiles::remove(const QString &path)
{
    return m_entries.removeAll(normalised(path)) > 0;
}

} // namespace korvel
