#pragma once
// The application-wide state that the windows share for the whole run. The
// main window owns the one instance; every dialog is given a reference.

#include "editors/editorstate.h"

#include <QString>

#include <cstdint>

namespace korvel {

struct AppState
{
    /** 0 while the user interface is Chinese, any other value (all bits set) while English. */
    std::int32_t EnglishMode = 0;
    /** Serial port used by every clone session, such as "COM1". */
    QString PortName;
    /** The access password in its scrambled form, as the settings store keeps it. */
    QString StoredPassword;
    /** 1 once the password prompt accepted the password. */
    std::int32_t PasswordAccepted = 0;
    /** The editors' working copy. */
    EditorState editors;

    Language language() const { return languageOf(EnglishMode); }
    /** The language in force whenever asked; the state must outlive whatever keeps the source. */
    LanguageSource languageSource() const
    {
        return [this] { return language(); };
    }
};

} // namespace korvel
