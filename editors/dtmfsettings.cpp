/*
 * Builds and updates the DTMF dialog's state without a window. The design state fills every
 * list-bearing field with its Chinese entries, writes the autodial headers and numbers, and then
 * applies the defaults. The language switch walks the DTMF field table and, depending on each
 * field's translation kind, either replaces only the first list entry or swaps in the whole list.
 * A shown value moves to its counterpart in the new list. The leave checks reset short ID and stun
 * codes, and autodial edits are cut to the field length.
 */
#include "editors/dtmfsettings.h"

#include "editors/settingfields.h"
#include "editors/vocabulary.h"

namespace korvel {

using fields::Translation;

namespace {

void writeAutodialHeaders(DtmfSettings &d, Language language)
{
    if (language == Language::English) {
        d.autodialGrid[0][0] = QStringLiteral("NO.");
        d.autodialGrid[1][0] = QStringLiteral("Autodial Memory");
    } else {
        d.autodialGrid[0][0] = QStringLiteral("编号");
        d.autodialGrid[1][0] = QStringLiteral("自动拨号存储器");
    }
}

} // namespace

DtmfSettings dtmfDesignState()
{
    DtmfSettings d;
    const Language zh = Language::Chinese;
    for (const fields::DtmfField &field : fields::dtmfFields())
        if (field.items)
            d.*field.items = vocab::dtmfEntries(field.id, zh);
    d.callAlertItems = vocab::dtmfDesignCallAlert();
    writeAutodialHeaders(d, zh);
    writeAutodialNumbers(d);
    d.stunTypeEnabled = false;
    d.captionsEnglish = false;
    restoreDtmfDefaults(d, zh);
    return d;
}

void restoreDtmfDefaults(DtmfSettings &d, Language language)
{
    fields::restoreDefaults(d, fields::dtmfFields(), vocab::dtmfEntries, language);
    // Only column 1, rows 1-8, is cleared, so the header row and the number column survive a
    // Default.
    for (int memory = 1; memory <= 8; ++memory)
        d.autodialGrid[1][memory].clear();
}

void writeAutodialNumbers(DtmfSettings &d)
{
    for (int row = 1; row <= 8; ++row)
        d.autodialGrid[0][row] = QString::number(row);
}

namespace {

/** Replaces the first entry of a list; the shown text follows only when it was that entry. */
void replaceFirst(QStringList &items, QString &shown, const QString &from, const QString &to)
{
    // The guard lets an empty list end up holding just `to`.
    if (!items.isEmpty())
        items.removeFirst();
    items.prepend(to);
    // A shown value that was any other entry, or typed text, is left untouched.
    if (shown == from)
        shown = to;
}

/** Rebuilds a list; a shown text that was one of the old entries becomes its counterpart. */
void rebuild(QStringList &items, QString &shown, const QStringList &from, const QStringList &to)
{
    items = to;
    // The lists are paired by index, so `to` needs at least as many entries as `from`; a shown
    // text that is not an old entry (index -1) is kept.
    const int i = from.indexOf(shown);
    if (i >= 0)
        shown = to.at(i);
}

void convertLists(DtmfSettings &d, Language target)
{
    // With two languages, the source is always the other one.
    const Language source = target == Language::English ? Language::Chinese : Language::English;
    for (const fields::DtmfField &field : fields::dtmfFields()) {
        const QStringList &from = vocab::dtmfEntries(field.id, source);
        const QStringList &to = vocab::dtmfEntries(field.id, target);
        // Fields of any other translation kind keep both list and text. FirstEntryOnly relies on
        // both vocabulary lists being non-empty.
        if (field.translation == Translation::FirstEntryOnly)
            replaceFirst(d.*field.items, d.*field.text, from.first(), to.first());
        else if (field.translation == Translation::WholeList)
            rebuild(d.*field.items, d.*field.text, from, to);
    }
    writeAutodialHeaders(d, target);
}

} // namespace

void dtmfListsToEnglish(DtmfSettings &d)
{
    convertLists(d, Language::English);
}

void dtmfListsToChinese(DtmfSettings &d)
{
    convertLists(d, Language::Chinese);
}

void swapDtmfCaptions(DtmfSettings &d)
{
    d.captionsEnglish = !d.captionsEnglish;
}

void checkIdCode(DtmfSettings &d)
{
    // Empty or 1-2 character codes become "000"; 3 or more are kept, e.g. "12" → "000".
    if (d.idCode.size() < 3)
        d.idCode = QStringLiteral("000");
}

void checkStunCode(DtmfSettings &d)
{
    if (d.stunCode.size() < 3)
        d.stunCode.clear();
}

void limitAutodialText(DtmfSettings &d, int memory)
{
    // This also keeps the index inside the grid's 9 rows; row 0 is the header.
    if (memory < 1 || memory > 8)
        return;
    if (d.autodialGrid[1][memory].size() > fields::AutodialLength)
        d.autodialGrid[1][memory].truncate(fields::AutodialLength);
}

} // namespace korvel
