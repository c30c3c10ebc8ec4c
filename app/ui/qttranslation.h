#pragma once
// Qt's own texts (file, print and page setup dialogs, standard buttons) in
// the interface language: Qt's Chinese translation is installed while the
// interface is Chinese and removed while it is English.

#include "editors/editorstate.h"

#include <QString>

namespace korvel::ui {

/** Installs Qt's Chinese translation for Chinese, removes it for English; true when it is installed after. */
bool applyQtTranslation(Language language);
/** True while Qt's Chinese translation is installed. */
bool qtTranslationInstalled();
/** The translation file looked for (qtbase_zh_CN.qm in Qt's translations folder). */
QString qtTranslationFile();

} // namespace korvel::ui
