#include "testenv.h"

#include "editors/editorstate.h"
#include "editors/optionalfeatures.h"
#include "editors/vocabulary.h"

using namespace korvel;

class TestEditorState : public QObject
{
    Q_OBJECT
private slots:
    void freshStateMatchesDesign();
    void toneListShape();
};

void TestEditorState::freshStateMatchesDesign()
{
    EditorState s;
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
    QCOMPARE(vocab::toneList(Language::Chinese).size(), 217);
    QCOMPARE(vocab::toneList(Language::English).first(), QStringLiteral("None"));
    QCOMPARE(vocab::toneList(Language::English).at(51), QStringLiteral("D023N"));
    QCOMPARE(vocab::toneList(Language::English).last(), QStringLiteral("D754I"));
}

KORVEL_TEST_MAIN(TestEditorState)
#include "tst_editorstate.moc"
