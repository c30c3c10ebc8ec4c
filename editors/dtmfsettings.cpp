#include "editors/dtmfsettings.h"

#include "editors/vocabulary.h"

namespace korvel {

using vocab::DtmfList;

DtmfSettings dtmfDesignState()
{
    DtmfSettings d;
    const Language zh = Language::Chinese;
    d.cb5Items = vocab::dtmfEntries(DtmfList::cb5, zh);
    d.cb6Items = vocab::dtmfEntries(DtmfList::cb6, zh);
    d.cb7Items = vocab::dtmfEntries(DtmfList::cb7, zh);
    d.cb8Items = vocab::dtmfDesignCb8();
    d.cb9Items = vocab::dtmfEntries(DtmfList::cb9, zh);
    d.sg2[0][0] = QStringLiteral("编号");
    d.sg2[1][0] = QStringLiteral("自动拨号存储器");
    writeAutodialNumbers(d);
    d.Cb10Enabled = false;
    d.captionsEnglish = false;
    restoreDtmfDefaults(d, zh);
    return d;
}

void restoreDtmfDefaults(DtmfSettings &d, Language language)
{
    d.cb1 = QStringLiteral("6");
    d.cb2 = QStringLiteral("0");
    d.cb3 = QStringLiteral("100");
    d.cb4 = QStringLiteral("0");
    d.cb7 = QStringLiteral("10");
    d.Cb10 = QStringLiteral("TX Inhibit");
    d.CheckB1 = true;
    d.CheckB2 = false;
    d.Edit1 = QStringLiteral("000");
    d.Edit2.clear();
    if (language == Language::English) {
        d.cb5 = QStringLiteral("D Code");
        d.cb6 = QStringLiteral("Off");
        d.cb8 = QStringLiteral("Normal");
        d.cb9 = QStringLiteral("Off");
    } else {
        d.cb5 = QStringLiteral("D码");
        d.cb6 = QStringLiteral("关");
        d.cb8 = QStringLiteral("常规");
        d.cb9 = QStringLiteral("关");
    }
    for (int row = 1; row <= 8; ++row)
        d.sg2[1][row].clear();
}

void writeAutodialNumbers(DtmfSettings &d)
{
    for (int row = 1; row <= 8; ++row)
        d.sg2[0][row] = QString::number(row);
}

namespace {

/** Replaces the first entry of a list; the shown text follows only when it was that entry. */
void replaceFirst(QStringList &items, QString &shown, const QString &from, const QString &to)
{
    if (!items.isEmpty())
        items.removeFirst();
    items.prepend(to);
    if (shown == from)
        shown = to;
}

/** Rebuilds a three-entry list; a shown text that was one of the old entries becomes its counterpart. */
void rebuild(QStringList &items, QString &shown, const QStringList &from, const QStringList &to)
{
    items = to;
    const int i = from.indexOf(shown);
    if (i >= 0)
        shown = to.at(i);
}

void convertLists(DtmfSettings &d, Language target)
{
    const Language source = target == Language::English ? Language::Chinese : Language::English;
    auto first = [](DtmfList list, Language l) { return vocab::dtmfEntries(list, l).first(); };
    replaceFirst(d.cb5Items, d.cb5, first(DtmfList::cb5, source), first(DtmfList::cb5, target));
    replaceFirst(d.cb6Items, d.cb6, first(DtmfList::cb6, source), first(DtmfList::cb6, target));
    replaceFirst(d.cb7Items, d.cb7, first(DtmfList::cb7, source), first(DtmfList::cb7, target));
    rebuild(d.cb8Items, d.cb8, vocab::dtmfEntries(DtmfList::cb8, source),
            vocab::dtmfEntries(DtmfList::cb8, target));
    rebuild(d.cb9Items, d.cb9, vocab::dtmfEntries(DtmfList::cb9, source),
            vocab::dtmfEntries(DtmfList::cb9, target));
    if (target == Language::English) {
        d.sg2[0][0] = QStringLiteral("NO.");
        d.sg2[1][0] = QStringLiteral("Autodial Memory");
    } else {
        d.sg2[0][0] = QStringLiteral("编号");
        d.sg2[1][0] = QStringLiteral("自动拨号存储器");
    }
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

void Edit1Exit(DtmfSettings &d)
{
    if (d.Edit1.size() < 3)
        d.Edit1 = QStringLiteral("000");
}

void Edit2Exit(DtmfSettings &d)
{
    if (d.Edit2.size() < 3)
        d.Edit2.clear();
}

void limitAutodialText(DtmfSettings &d, int row)
{
    if (row < 1 || row > 8)
        return;
    if (d.sg2[1][row].size() > kAutodialLength)
        d.sg2[1][row].truncate(kAutodialLength);
}

} // namespace korvel
