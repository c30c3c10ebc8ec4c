// The core of editing: the undo history with its unsaved-changes mark, the
// channel operations (copy, paste, clear, move) on the plain table, the
// status notes about what the table check changed, and byte-counted text limits.

#include "testenv.h"

#include "editors/channelcheck.h"
#include "editors/channelclipboard.h"
#include "editors/editorhistory.h"
#include "editors/textlimits.h"
#include "editors/vocabulary.h"

using namespace korvel;

namespace {
using T = ChannelTable;

/** Types `text` into (col, row) as the grid commits it. */
void commit(ChannelTable &t, int col, int row, const QString &text, Language language = Language::Chinese)
{
    // QVERIFY inside this helper returns only from the helper, so a failed check is logged and the
    // calling test carries on; the check must come back false for the typed text to count as
    // accepted.
    t.setCell(col, row, text);
    QVERIFY(!CheckChannelRow(t, col, row, language));
}

/** Sixteen channels as users enter them: every list value, QT and DQT tones, one without TX. */
ChannelTable sixteenChannels(Language language = Language::Chinese)
{
    ChannelTable t;
    t.writeChannelNumbers();
    // Eight tones, picked by row % 8 for decode and (row + 3) % 8 for encode: row 1 gets 67.0 and
    // 254.1, and row 8 gets 无 for decode, which the paste test checks later.
    const QStringList tones = {"无", "67.0", "D023N", "D754I", "254.1", "101.0", "D024N", "50.0"};
    for (int row = 1; row <= 16; ++row) {
        // RX climbs by 20 MHz per row, from 156.125 on row 1 to 456.125 on row 16.
        commit(t, T::ColRx, row, QString::number(136 + row * 20) + ".125", language);
        commit(t, T::ColDecode, row, tones.at(row % tones.size()), language);
        commit(t, T::ColEncode, row, tones.at((row + 3) % tones.size()), language);
        // Each bit of the row number switches one list column, counting from ColPower, to its
        // second entry: row 5 (binary 101) sets ColPower and the column two to its right, while
        // row 1 sets only ColPower.
        for (int col = T::ColPower; col <= T::ColPttId; ++col)
            if ((row >> (col - T::ColPower)) & 1) {
                t.setCell(col, row, vocab::channelEntries(col, language).at(1));
                // Unlike in commit, the check's result is not verified here.
                CheckChannelRow(t, col, row, language);
            }
    }
    commit(t, T::ColTx, 7, "", language); // receive only
    // Row 9 gets a TX that differs from its RX of 316.125.
    commit(t, T::ColTx, 9, "439.5", language);
    return t;
}

/** Columns 1-9 of a channel row. */
QStringList rowOf(const ChannelTable &t, int row)
{
    // Column 0 holds the channel numbers and is left out, so rows compare by content alone;
    // callers expect nine cells.
    QStringList cells;
    for (int col = 1; col < ChannelTable::ColumnCount; ++col)
        cells << t.cell(col, row);
    return cells;
}

} // namespace

class TestEditorHistory : public QObject
{
    Q_OBJECT
private slots:
    void undoRedoRestoresEachStep();
    void unsavedChangesFollowTheSavedState();
    void copyPasteRoundTripIsExact_data();
    void copyPasteRoundTripIsExact();
    void pasteGoesThroughTheTableCheck();
    void badPasteChangesNothing_data();
    void badPasteChangesNothing();
    void clearAndMoveChannels();
    void commitNotes_data();
    void commitNotes();
    void bytesCountedAsStored_data();
    void bytesCountedAsStored();
};

void TestEditorHistory::undoRedoRestoresEachStep()
{
    EditorSnapshot s;
    EditorHistory history(s);
    // Built from the starting snapshot, the history has nothing to undo yet.
    QVERIFY(!history.canUndo());
    QVERIFY(!history.record(s)); // nothing changed: no step

    commit(s.editors.channels, T::ColRx, 3, "145.5");
    QVERIFY(history.record(s));
    // Kept to compare the state after the first step with what undo and redo return.
    const EditorSnapshot afterFirst = s;
    // Two changes recorded by one record call make a single step, and they are undone together
    // below.
    s.editors.dtmf.idCode = "123";
    s.editors.chineseFeatures.voxFunction = true;
    QVERIFY(history.record(s));
    // A language change on its own counts as a step.
    s.language = Language::English;
    QVERIFY(history.record(s));

    // Undo returns the snapshot from before the last step: still Chinese, with the DTMF change
    // kept.
    std::optional<EditorSnapshot> back = history.undo();
    QVERIFY(back && back->language == Language::Chinese && back->editors.dtmf.idCode == "123");
    back = history.undo();
    QVERIFY(back && back->editors == afterFirst.editors);
    back = history.undo();
    // The third undo reaches the starting snapshot, whose editors equal a default EditorState.
    QVERIFY(back && back->editors == EditorState());
    QVERIFY(!history.canUndo());
    // Undo past the start yields an empty optional.
    QVERIFY(!history.undo());

    // Redo replays the first step.
    std::optional<EditorSnapshot> forward = history.redo();
    QVERIFY(forward && forward->editors == afterFirst.editors);
    // A new change after undo drops the steps that could be redone.
    EditorSnapshot other = *forward;
    other.editors.dtmf.stunCode = "9";
    QVERIFY(history.record(other));
    QVERIFY(!history.canRedo());

    // The channel number column is the window's: rewriting it is no step.
    other.editors.channels.writeChannelNumbers();
    QVERIFY(!history.record(other));
}

void TestEditorHistory::unsavedChangesFollowTheSavedState()
{
    EditorSnapshot s;
    EditorHistory history(s);
    // isModified compares the given snapshot with the one last marked saved, and at first that is
    // the one the history was built from.
    QVERIFY(!history.isModified(s));
    commit(s.editors.channels, T::ColRx, 1, "430");
    history.record(s);
    QVERIFY(history.isModified(s));
    // Marking saved moves that reference point, so the same snapshot no longer counts as unsaved.
    history.markSaved(s);
    QVERIFY(!history.isModified(s));
    // Clearing RX again is a change against the saved state, even though it returns to the
    // starting content.
    commit(s.editors.channels, T::ColRx, 1, "");
    history.record(s);
    QVERIFY(history.isModified(s));
    // Undoing back to the saved state leaves nothing unsaved.
    const std::optional<EditorSnapshot> back = history.undo();
    QVERIFY(back);
    QVERIFY(!history.isModified(*back));
}

void TestEditorHistory::copyPasteRoundTripIsExact_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Chinese") << false;
    QTest::newRow("English") << true;
}

void TestEditorHistory::copyPasteRoundTripIsExact()
{
    QFETCH(bool, english);
    const Language language = english ? Language::English : Language::Chinese;
    const ChannelTable original = sixteenChannels(language);
    QList<int> all;
    for (int row = 1; row <= 16; ++row)
        all << row;
    // Sixteen rows are copied, and each line ends with a newline, so there are 16 of them.
    const QString text = channelsToText(original, all);
    QCOMPARE(text.count('\n'), 16);
    // Line index 6 is row 7, the receive-only channel: its empty TX still takes a field, so the
    // line has nine tab-separated fields.
    QCOMPARE(text.section('\n', 6, 6).split('\t').size(), 9);

    ChannelTable pasted;
    // The comparison below also covers column 0 and row 0, so the target gets the same channel
    // numbers the original was built with.
    pasted.writeChannelNumbers();
    const PasteResult result = pasteChannels(pasted, 1, text, language);
    QVERIFY2(result.ok, qPrintable(result.error));
    // result.rows lists the rows written, here 1 to 16.
    QCOMPARE(result.rows, all);
    for (int row = 0; row < T::RowCount; ++row)
        for (int col = 0; col < T::ColumnCount; ++col)
            QCOMPARE(pasted.cell(col, row), original.cell(col, row));

    // Copied in one language, pasted in the other: the list values are converted.
    ChannelTable other;
    const Language otherLanguage = english ? Language::Chinese : Language::English;
    QVERIFY(pasteChannels(other, 1, text, otherLanguage).ok);
    // Row 1 had ColPower set to its second list entry, which comes back as the second entry of the
    // other language's list.
    QCOMPARE(other.cell(T::ColPower, 1), vocab::channelEntries(T::ColPower, otherLanguage).at(1));
    // Row 8's decode was 无, which becomes the other language's word for none.
    QCOMPARE(other.cell(T::ColDecode, 8), vocab::noneWord(otherLanguage));
}

void TestEditorHistory::pasteGoesThroughTheTableCheck()
{
    ChannelTable t;
    // Windows line ends, a spreadsheet's channel number column, a short line and a blank RX.
    const QString text = "3\t145.5\t\t67\tD23N\tLow\t窄带\tNo\tDTMF\tOn\r\n"
                         "99\r\n"
                         "\t146\t无\r\n";
    // Pasted at row 14, the three lines fill rows 14 to 16; the leading 3 on the first line is a
    // channel number column and is dropped, which leaves nine fields.
    const PasteResult result = pasteChannels(t, 14, text, Language::Chinese);
    QVERIFY2(result.ok, qPrintable(result.error));
    // Each cell goes through the table check: 145.5 gains five decimals, 67 becomes 67.0, the
    // English Low, No and On become 低, 无 and 开, and the encode cell ends up 无 while TX is empty.
    QCOMPARE(rowOf(t, 14), (QStringList{"145.50000", "", "67.0", "无", "低", "窄带", "无", "DTMF", "开"}));
    // The lone 99 is raised to the lowest frequency, 100.00000, TX also becomes 100.00000, and the
    // remaining columns take the values shown.
    QCOMPARE(rowOf(t, 15),
             (QStringList{"100.00000", "100.00000", "无", "无", "高", "宽带", "有", "无", "关"}));
    // A blank RX leaves the whole row empty, and the 146 and 无 given after it are dropped.
    QCOMPARE(rowOf(t, 16), QStringList(9, QString()));
}

void TestEditorHistory::badPasteChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("named");
    // clang-format off
    QTest::newRow("comma in RX")      << "146,52"                          << 2  << "信道2的“接收频率”";
    QTest::newRow("bad TX, 2nd line") << "145\n146\t1.2.3"                 << 2  << "信道3的“发射频率”";
    QTest::newRow("tone word")        << "145\t145\tNone67"                << 5  << "信道5的“QT/DQT解码”";
    QTest::newRow("unknown power")    << "145\t145\t无\t无\tMedium"         << 5  << "信道5的“发射功率”";
    // Three lines pasted from row 15 run past channel 16, and the error names channel 15.
    QTest::newRow("past channel 16")  << "145\n146\n147"                   << 15 << "信道15";
    // Eleven fields are one more than a channel number column plus the nine channel columns.
    QTest::newRow("too many columns") << "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11" << 1  << "信道1";
    // A paste holding only an empty line is reported against the clipboard.
    QTest::newRow("empty clipboard")  << "\n"                              << 1  << "剪贴板";
    // clang-format on
}

void TestEditorHistory::badPasteChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, named);
    ChannelTable t = sixteenChannels();
    const ChannelTable before = t;
    const PasteResult result = pasteChannels(t, row, text, Language::Chinese);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(named), qPrintable(result.error));
    // The table stays unchanged even when the lines before the bad one were valid, as in the
    // second-line case.
    QVERIFY(t == before);
}

void TestEditorHistory::clearAndMoveChannels()
{
    ChannelTable t = sixteenChannels();
    const ChannelTable before = t;
    // Moving row 3 by -1 swaps its nine cells with those of row 2.
    QVERIFY(moveChannel(t, 3, -1));
    QCOMPARE(rowOf(t, 2), rowOf(before, 3));
    QCOMPARE(rowOf(t, 3), rowOf(before, 2));
    QCOMPARE(t.cell(0, 2), QStringLiteral("2")); // channel numbers stay
    // Moves past row 1 or row 16 are refused and return false.
    QVERIFY(!moveChannel(t, 1, -1));
    QVERIFY(!moveChannel(t, 16, 1));
    // Clearing empties columns 1 to 9 of the listed rows only; row 7 keeps its receive-only
    // content.
    clearChannelRows(t, {5, 6});
    QCOMPARE(rowOf(t, 5), QStringList(9, QString()));
    QCOMPARE(rowOf(t, 6), QStringList(9, QString()));
    QCOMPARE(rowOf(t, 7), rowOf(before, 7));
}

void TestEditorHistory::commitNotes_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("note");
    // clang-format off
    QTest::newRow("form")            << 1 << "145.5"     << false << "145.5 → 145.50000";
    QTest::newRow("lowest")          << 1 << "99"        << false << "99 → 100.00000（最低）";
    QTest::newRow("highest en")      << 1 << "601"       << true  << "601 → 600.00000 (highest)";
    QTest::newRow("as typed")        << 1 << "145.50000" << false << "";
    // Where the row had a channel, an unreadable or emptied RX clears it and the note says so; an
    // emptied tone gives no note.
    QTest::newRow("unreadable RX")   << 1 << "1.2.3"     << false << "信道3已清空：没有接收频率";
    QTest::newRow("emptied RX en")   << 1 << ""          << true  << "Channel 3 cleared: no receive frequency";
    QTest::newRow("tone")            << 3 << "67"        << false << "67 → 67.0";
    QTest::newRow("tone lowest")     << 3 << "12"        << true  << "12 → 50.0 (lowest)";
    QTest::newRow("DQT highest")     << 4 << "D800N"     << false << "D800N → D777N（最高）";
    QTest::newRow("tone emptied")    << 3 << ""          << false << "";
    // clang-format on
}

void TestEditorHistory::commitNotes()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(bool, english);
    QFETCH(QString, note);
    const Language language = english ? Language::English : Language::Chinese;
    ChannelTable t;
    // Channel 3 gets an RX first, so hadChannel is true and the clearing cases can report the
    // cleared channel.
    commit(t, T::ColRx, 3, "430", language);
    const bool hadChannel = !isBlank(t.cell(T::ColRx, 3));
    t.setCell(column, 3, typed);
    QVERIFY(!CheckChannelRow(t, column, 3, language));
    // describeCommit is given the text as typed together with the table as the check left it.
    QCOMPARE(describeCommit(t, column, 3, typed, hadChannel, language), note);
}

void TestEditorHistory::bytesCountedAsStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("first32");
    const QString chinese16 = QString("信道").repeated(8);
    // clang-format off
    QTest::newRow("ASCII")         << "HELLO"                         << 5  << "HELLO";
    QTest::newRow("Chinese")       << "信道"                          << 4  << "信道";
    QTest::newRow("17 Chinese")    << chinese16 + "无"                << 34 << chinese16;
    // 31 bytes plus a two-byte character make 33; cutting at 32 drops the whole character, never
    // half of it, and leaves 31.
    QTest::newRow("split at 32")   << QString(31, 'a') + "信"         << 33 << QString(31, 'a');
    // A character outside GBK counts as 2 bytes here and is kept by truncation.
    QTest::newRow("not in GBK")    << QString::fromUtf8("\xF0\x9F\x98\x80") << 2 << QString::fromUtf8("\xF0\x9F\x98\x80");
    // clang-format on
}

void TestEditorHistory::bytesCountedAsStored()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QString, first32);
    QCOMPARE(storedByteLength(text), bytes);
    QCOMPARE(truncateToBytes(text, 32), first32);
}

KORVEL_TEST_MAIN(TestEditorHistory)
#include "tst_editorhistory.moc"
