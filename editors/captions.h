#pragma once
// Captions of the two settings dialogs in both languages, as data. Each entry
// names the control that shows it: a group box, check box or button by its
// own name, a label by the name of the control it stands beside. The DTMF
// dialog's caption exchange swaps every entry between its two texts.

#include "editors/editorstate.h"

#include <QList>
#include <QString>

namespace korvel::captions {

struct Caption
{
    QString control;
    QString chinese;
    QString english;

    QString text(Language language) const { return language == Language::English ? english : chinese; }
};

/** Window title of the optional features dialog instance of a language. */
QString featuresTitle(Language language);
/** Group boxes, labels, check boxes and buttons of the optional features dialog. */
const QList<Caption> &featureCaptions();
/** Group boxes, labels (the check boxes' included) and buttons of the DTMF dialog. */
const QList<Caption> &dtmfCaptions();
/** The caption of `control` in `list`; empty when it has none. */
QString captionOf(const QList<Caption> &list, const QString &control, Language language);
/** The name a user knows a dialog control by: its caption without trailing blanks (the embedded
 * message lines after their group); the control's own name when it has no caption. */
QString controlLabel(const QList<Caption> &list, const QString &control, Language language);

} // namespace korvel::captions
