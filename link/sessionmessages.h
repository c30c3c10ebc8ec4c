#pragma once
// The messages a clone session asks its host to show, in the style of the
// current language.

#include "editors/editorstate.h"

#include <QString>
#include <QStringList>

namespace korvel {

/** Which kind of session a start handler begins; also names its toolbar button. */
enum class SessionKind { Read, Write };

/** A message the session asks the host to show, in the style of the current language. */
struct SessionMessage
{
    enum class Icon { Information, Error };
    enum class Buttons { Ok, RetryCancel };

    Icon icon = Icon::Information;
    /** True: a box with its own caption (Chinese style); false: a caption-less message dialog. */
    bool captioned = true;
    QString caption;
    QString text;
    /** Extra lines under the text (the reason a port did not open, the failed settings). */
    QString informativeText;
    Buttons buttons = Buttons::Ok;
};

/** The question after the radio did not answer in time (Retry or Cancel). */
SessionMessage timeoutMessage(Language language);
/** The message after a session ended with the radio's confirmation. */
SessionMessage successMessage(SessionKind kind, Language language);
/** The box shown when the port did not open; Chinese in both languages, with the reason below. */
SessionMessage openFailureMessage(const QString &reason);
/** The box listing the settings that stop a write before anything is sent. */
SessionMessage validationMessage(const QStringList &failures, Language language);

} // namespace korvel
