/*
 * Persists the port, language and scrambled password, plus other named values, through QSettings:
 * in the native registry format on Windows and in an INI file elsewhere. Each operation opens a
 * fresh QSettings on the store's location, so no handle is kept between calls. load either seeds a
 * missing store with defaults or reads the port and password into the AppState. The writers share
 * one path that checks the store can be read, sets the value, syncs, and reports any failure as a
 * SettingsProblem whose reason is worded for the user.
 */
#include "app/settingsstore.h"

#include "app/password.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace korvel {

namespace {

#ifdef Q_OS_WIN
constexpr bool NativeStore = true;
#else
constexpr bool NativeStore = false;
#endif

QSettings::Format storeFormat()
{
    return NativeStore ? QSettings::NativeFormat : QSettings::IniFormat;
}

/** Best explanation of why the file cannot be read or written. */
QString accessReason(const QString &path, SettingsProblem::Operation operation)
{
    // The checks run from most to least specific, and the first one that fits supplies the reason.
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("it is a folder, not a file");
    const QFileInfo folder(file.absolutePath());
    if (operation == SettingsProblem::Operation::Write) {
        if (folder.exists() && !folder.isDir())
            return QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder.filePath()));
        if (!folder.exists())
            return QStringLiteral("the folder %1 cannot be created")
                .arg(QDir::toNativeSeparators(folder.filePath()));
        if (file.exists() && !file.isWritable())
            return QStringLiteral("permission denied (the file is read-only)");
        if (!file.exists() && !folder.isWritable())
            return QStringLiteral("permission denied (the folder is not writable)");
    } else if (file.exists() && !file.isReadable()) {
        return QStringLiteral("permission denied");
    }
    // When no check explains the failure, an actual open is tried so the system's own error text
    // can be shown; Append mode does not truncate an existing file.
    QFile probe(path);
    if (!probe.open(operation == SettingsProblem::Operation::Write ? QIODevice::Append : QIODevice::ReadOnly))
        return probe.errorString();
    // Reached when the probe open succeeds even though QSettings reported an access error.
    return QStringLiteral("the file could not be accessed");
}

// Only an access error asks the file system for a reason. On Windows the registry has no file to
// inspect, so a plain "access denied" is given instead.
SettingsResult problemOf(const QSettings &settings, const QString &location, SettingsProblem::Operation op)
{
    switch (settings.status()) {
    case QSettings::NoError:
        return std::nullopt;
    case QSettings::FormatError:
        return SettingsProblem{op, location, QStringLiteral("the contents are not in the settings format")};
    case QSettings::AccessError:
        break;
    }
    return SettingsProblem{op, location,
                           NativeStore ? QStringLiteral("access denied") : accessReason(location, op)};
}

// Only the port, password and language are reset; the password is kept scrambled, the same as a
// value read from the store.
void applyDefaults(AppState &state)
{
    state.PortName = QString::fromLatin1(SettingsStore::DefaultPort);
    state.StoredPassword = ScramblePassword(QString::fromLatin1(SettingsStore::DefaultPassword));
    state.EnglishMode = 0;
}

} // namespace

// In both languages the location sits on its own line and the reason follows after a blank line.
QString SettingsProblem::message(Language language) const
{
    const QString where = QDir::toNativeSeparators(location);
    if (language == Language::English) {
        return (operation == Operation::Read
                    ? QStringLiteral("Cannot read the settings file\n%1\n\nReason: %2")
                    : QStringLiteral("Cannot write the settings file\n%1\n\nReason: %2"))
            .arg(where, reason);
    }
    return (operation == Operation::Read ? QStringLiteral("无法读取设置文件\n%1\n\n原因：%2")
                                         : QStringLiteral("无法写入设置文件\n%1\n\n原因：%2"))
        .arg(where, reason);
}

QString SettingsStore::defaultLocation()
{
    if (NativeStore)
        return QStringLiteral("HKEY_CURRENT_USER\\QXDV1.0_writereg");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/QXDV1.0_writereg.ini");
}

// An empty location, including the default argument, selects defaultLocation().
SettingsStore::SettingsStore(const QString &location)
    : m_location(location.isEmpty() ? defaultLocation() : location)
{
}

// On Windows a key with no values counts as missing, so load() writes the defaults into an emptied
// key again.
bool SettingsStore::exists() const
{
    if (NativeStore)
        return !QSettings(m_location, storeFormat()).allKeys().isEmpty();
    return QFileInfo::exists(m_location);
}

SettingsResult SettingsStore::load(AppState &state)
{
    // load never reads the stored language value; on the read path EnglishMode is left as the
    // caller had it.
    if (!exists()) {
        // First start: fill the store with the defaults.
        applyDefaults(state);
        QSettings settings(m_location, storeFormat());
        settings.setValue(QLatin1String(LanguageValue), 0);
        settings.setValue(QLatin1String(PortValue), state.PortName);
        settings.setValue(QLatin1String(PasswordValue), state.StoredPassword);
        settings.sync();
        // sync() flushes the writes so that status() tells whether they reached the store; a
        // failure is reported as a write problem.
        return problemOf(settings, m_location, SettingsProblem::Operation::Write);
    }

    QSettings settings(m_location, storeFormat());
    // A status other than NoError right after opening means the existing store could not be read
    // or parsed.
    if (SettingsResult problem = problemOf(settings, m_location, SettingsProblem::Operation::Read)) {
        // Run on the defaults but leave the unreadable store as it is.
        applyDefaults(state);
        return problem;
    }
    // A value missing from the store reads as an empty string, not as the default.
    state.PortName = settings.value(QLatin1String(PortValue)).toString();
    state.StoredPassword = settings.value(QLatin1String(PasswordValue)).toString();
    return std::nullopt;
}

SettingsResult SettingsStore::writeString(const char *name, const QString &value)
{
    return write(name, value);
}

SettingsResult SettingsStore::writeInteger(const char *name, int value)
{
    return write(name, value);
}

SettingsResult SettingsStore::writeStringList(const char *name, const QStringList &value)
{
    return write(name, value);
}

// A fresh QSettings on each call, so values written through another SettingsStore object are seen.
QVariant SettingsStore::read(const char *name) const
{
    return QSettings(m_location, storeFormat()).value(QLatin1String(name));
}

SettingsResult SettingsStore::write(const char *name, const QVariant &value)
{
    QSettings settings(m_location, storeFormat());
    // The read status is checked first, so an unreadable or malformed store is reported before
    // anything is set; the problem is relabelled as a write because a write was asked for.
    if (SettingsResult problem = problemOf(settings, m_location, SettingsProblem::Operation::Read))
        return SettingsProblem{SettingsProblem::Operation::Write, problem->location, problem->reason};
    settings.setValue(QLatin1String(name), value);
    settings.sync();
    // The status after sync tells whether the value reached the store.
    return problemOf(settings, m_location, SettingsProblem::Operation::Write);
}

} // namespace korvel
