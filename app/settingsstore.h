#pragma once
// The settings store: the three values that outlive a run (port, language last
// chosen, scrambled password), and the File menu's recent files and folder.
// On Windows they sit in the registry under HKEY_CURRENT_USER\QXDV1.0_writereg;
// elsewhere in an INI file named after that key in the user's configuration
// folder.

#include "app/appstate.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace korvel {

/** Why the store could not be used: the file (or registry key) and the reason. */
struct SettingsProblem
{
    enum class Operation { Read, Write };
    Operation operation = Operation::Read;
    QString location;
    QString reason;

    /** A message for the user in the given language. */
    QString message(Language language) const;
};

/** Outcome of a store operation: empty when it worked. */
using SettingsResult = std::optional<SettingsProblem>;

class SettingsStore
{
public:
    static constexpr const char *PortValue = "temp1";
    static constexpr const char *LanguageValue = "temp2";
    static constexpr const char *PasswordValue = "temp4";
    /** The File menu's recent data files, newest first (a list of paths). */
    static constexpr const char *RecentFilesValue = "RecentFiles";
    /** The folder the file dialogs last went to. */
    static constexpr const char *LastFolderValue = "LastFolder";
    /** 0 when the user turned off the read-back after a write (Program menu); missing means on. */
    static constexpr const char *VerifyAfterWriteValue = "VerifyAfterWrite";
    static constexpr const char *DefaultPort = "COM1";
    static constexpr const char *DefaultPassword = "481937";

    /** The store's location on this system (INI file path, or registry key on Windows). */
    static QString defaultLocation();

    /** A store at `location`; the default location when empty. */
    explicit SettingsStore(const QString &location = {});

    QString location() const { return m_location; }

    /** True when the store already exists (it is not the very first start). */
    bool exists() const;

    /**
     * Start of a run: reads "temp1"/"temp4" into PortName/StoredPassword, or on the
     * first start writes the defaults. On failure the state holds the defaults for
     * this run and nothing is overwritten.
     */
    SettingsResult load(AppState &state);

    /** Writes one string value, creating the store if missing. */
    SettingsResult writeString(const char *name, const QString &value);
    /** Writes one integer value, creating the store if missing. */
    SettingsResult writeInteger(const char *name, int value);
    /** Writes one list of strings, creating the store if missing. */
    SettingsResult writeStringList(const char *name, const QStringList &value);

    /** Reads one value (tests and diagnostics); an invalid QVariant when absent. */
    QVariant read(const char *name) const;

private:
    SettingsResult write(const char *name, const QVariant &value);

    QString m_location;
};

} // namespace korvel
