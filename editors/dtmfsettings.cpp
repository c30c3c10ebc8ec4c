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
    dtmfFormActivate(d);
    d.Cb10Enabled = false;
    d.captionsEnglish = false;
    dtmfButton1Click(d, zh);
    return d;
}

void dtmfButton1Click(DtmfSettings &d, Language language)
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

void dtmfFormActivate(DtmfSettings &d)
{
    for (int row = 1; row <= 8; ++row)
        d.sg2[0][row] = QString::number(row);
}

} // namespace korvel
