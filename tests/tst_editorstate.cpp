/*
 * Checks the defaults of a fresh EditorState, the size and order of the tone list, and the two
 * setting tables that map dialog controls to data file lines. Both tables are checked through one
 * shared line map, so a line used twice across the feature and DTMF dialogs is caught. In the end
 * the map must cover every line from FirstFeatureLine up to FirstAutodialLine with no gaps.
 */
#include "testenv.h"

#include "editors/captions.h"
#include "editors/editorstate.h"
#include "editors/optionalfeatures.h"
#include "editors/settingfields.h"
#include "editors/vocabulary.h"

using namespace korvel;

class TestEditorState : public QObject
{
    Q_OBJECT
private slots:
    void freshStateMatchesDesign();
    void toneListShape();
    void settingListsCoverEveryLineOnce();
};

void TestEditorState::freshStateMatchesDesign()
{
    EditorState s;
    // Row 0 holds the column captions, and channel rows start empty.
    QCOMPARE(s.channels.cell(0, 0), QStringLiteral("信道"));
    QCOMPARE(s.channels.cell(3, 0), QStringLiteral("QT/DQT解码"));
    QVERIFY(s.channels.cell(1, 1).isEmpty());
    QCOMPARE(s.chineseFeatures.pttIdTiming, QStringLiteral("发射开始"));
    QCOMPARE(s.englishFeatures.pttIdTiming, QStringLiteral("BOT"));
    QVERIFY(s.chineseFeatures.pttIdBeginEnabled);
    QVERIFY(!s.chineseFeatures.pttIdEndEnabled);
    QVERIFY(!s.chineseFeatures.voxGainLevelEnabled);
    QCOMPARE(s.dtmf.callAlertItems, QStringList({"常规", "连续", "关"}));
    QCOMPARE(s.dtmf.idCode, QStringLiteral("000"));
    QVERIFY(!s.dtmf.stunTypeEnabled);
}

void TestEditorState::toneListShape()
{
    // The list has 217 tones, with None first, D023N at index 51 and D754I last.
    QCOMPARE(vocab::toneList(Language::Chinese).size(), 217);
    QCOMPARE(vocab::toneList(Language::English).first(), QStringLiteral("None"));
    QCOMPARE(vocab::toneList(Language::English).at(51), QStringLiteral("D023N"));
    QCOMPARE(vocab::toneList(Language::English).last(), QStringLiteral("D754I"));
}

/** A setting reached by id is that setting, each data file line of the two dialogs holds exactly one setting,
 * and every setting but the message lines has a caption in both languages. */
void TestEditorState::settingListsCoverEveryLineOnce()
{
    QMap<int, QString> lines;
    auto check = [&](const auto &list, const QList<captions::Caption> &captionList) {
        for (const auto &f : list) {
            // Comparing addresses proves that fields::field hands back the table entry itself.
            QCOMPARE(&fields::field(f.id), &f);
            QVERIFY2(!lines.contains(f.line), f.control);
            lines.insert(f.line, QLatin1String(f.control));
            // Check fields carry check and not text, and every other kind carries text and not
            // check.
            QVERIFY2(f.kind == fields::Kind::Check ? f.check && !f.text : f.text && !f.check, f.control);
            const QString name = QLatin1String(f.control);
            // Edit3 and Edit4 are the only controls exempt from the caption check.
            if (name != "Edit3" && name != "Edit4")
                for (Language language : {Language::Chinese, Language::English})
                    QVERIFY2(!captions::captionOf(captionList, name, language).isEmpty(), f.control);
        }
    };
    check(fields::featureFields(), captions::featureCaptions());
    check(fields::dtmfFields(), captions::dtmfCaptions());
    // A count equal to the span, with no duplicates and the right first and last keys, leaves no
    // line uncovered.
    QCOMPARE(lines.size(), fields::FirstAutodialLine - fields::FirstFeatureLine);
    QCOMPARE(lines.firstKey(), fields::FirstFeatureLine);
    QCOMPARE(lines.lastKey(), fields::FirstAutodialLine - 1);
    for (const auto &f : fields::featureFields())
        QVERIFY2(f.line < fields::FirstDtmfLine, f.control);
}

KORVEL_TEST_MAIN(TestEditorState)
#include "tst_editorstate.moc"
