// Editing the channel table as a user does: keys through the main window's
// key filter into the grid, undo and redo of every kind of change, channel
// copy and paste through the clipboard, the question about unsaved changes,
// the status note and the byte limit of the embedded message.

#include "testenv.h"
#include "widgettest.h"

#include "app/ui/filedialogs.h"
#include "app/ui/languagedialog.h"
#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"
#include "editors/channelcheck.h"
#include "editors/channelclipboard.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/dtmfdialog.h"
#include "editors/ui/keypreview.h"
#include "editors/ui/optionalfeaturesform.h"
#include "files/datafile.h"
#include "image/transfer.h"
#include "link/ui/clonewindowhost.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QWindow>

using namespace korvel;
using namespace korvel::test;
using namespace korvel::ui;

namespace {
using T = ChannelTable;
} // namespace

class TestChannelEditing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void secondClickThenQuickTypingStaysInCell();
    void typingReplacesTone_data();
    void typingReplacesTone();
    void shortcutsReachCellEditor();
    void undoRedoCommittedCell();
    void undoRowClearedByCheck();
    void undoPasteOfSeveralRows();
    void copyPasteAllChannelsExact();
    void badPasteChangesNothing();
    void undoDialogFieldAndLanguage();
    void undoOpen();
    void undoRead();
    void exportKeepsUnsavedChanges();
    void exportNeverOffersTheImportedFile();
    void exitAsksOnlyWithUnsavedChanges_data();
    void exitAsksOnlyWithUnsavedChanges();
    void statusNoteBesidePanels();
    void messageStopsAt32Bytes();

private:
    std::unique_ptr<MainWindow> m_form;
    QList<MessageRequest> m_messages;
    QMessageBox::StandardButton m_answer = QMessageBox::Cancel;
    QTemporaryDir m_dir;

    ChannelGrid *grid() { return m_form->grid(); }
    ChannelTable &table() { return m_form->state().editors.channels; }
    void clickCell(int col, int row)
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, col));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    /** Types into the cell (col, row) from the grid, as a user does, and commits with Enter. */
    void typeIntoCell(int col, int row, const QString &text)
    {
        grid()->setCurrentCell(col, row);
        focus(grid());
        typeIntoFocus(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        focus(grid());
    }
    void startWindow(const QString &settings = {})
    {
        m_form = std::make_unique<MainWindow>(nullptr, settings);
        m_form->createDialogs();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
};

void TestChannelEditing::init()
{
    m_messages.clear();
    m_answer = QMessageBox::Cancel;
    setMessageHandler([this](const MessageRequest &request) {
        m_messages.append(request);
        return m_answer;
    });
    startWindow();
}

void TestChannelEditing::cleanup()
{
    m_form.reset();
    setMessageHandler({});
    setFileDialogHandler({});
}

// The cell is opened and edited once first so that row 16 holds a committed value; if the quick
// typing landed back in the previously edited cell, row 16 would change instead of row 8.
void TestChannelEditing::secondClickThenQuickTypingStaysInCell()
{
    typeIntoCell(T::ColRx, 16, "145");
    clickCell(T::ColRx, 8);
    // The wait runs past the double-click interval so that the next click counts as a second
    // single click on the current cell, not as a double click.
    QTest::qWait(QApplication::styleHints()->mouseDoubleClickInterval() + 200);
    clickCell(T::ColRx, 8); // the cell already has the cursor: its editor opens after a delay
    typeIntoFocus("150");   // typed before the delay is over
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Committed frequencies are stored with five decimals: "150" becomes "150.00000".
    QCOMPARE(table().cell(T::ColRx, 8), QStringLiteral("150.00000"));
    QCOMPARE(table().cell(T::ColRx, 16), QStringLiteral("145.00000"));
    // The cursor must still be on row 8 after the commit.
    QCOMPARE(grid()->Row(), 8);
}

// Columns 3 and 4 are the decode and encode tones, and column 1 is RX. In each row a value is
// typed over what the check put there after RX was set. Typed DQT codes come out upper-cased and
// padded to three digits, so "d3i" becomes "D003I".
void TestChannelEditing::typingReplacesTone_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    // clang-format off
    QTest::newRow("67 over 无")       << false << 3 << "67"   << "67.0";
    QTest::newRow("67 over None")     << true  << 3 << "67"   << "67.0";
    QTest::newRow("DQT over 无")      << false << 4 << "d23n" << "D023N";
    QTest::newRow("DQT over None")    << true  << 4 << "d3i"  << "D003I";
    QTest::newRow("100 over None")    << true  << 3 << "100"  << "100.0";
    QTest::newRow("RX retyped")       << false << 1 << "146"  << "146.00000";
    // clang-format on
}

void TestChannelEditing::typingReplacesTone()
{
    QFETCH(bool, english);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    // EnglishMode -1 selects English and 0 selects Chinese; every test in these files sets it this
    // way.
    m_form->state().EnglishMode = english ? -1 : 0;
    typeIntoCell(T::ColRx, 3, "430");
    // Setting RX runs the row check. In the tone columns the cell then holds that language's text
    // for no tone, and that is the text the typing must replace.
    QCOMPARE(table().cell(column, 3), column == 1
                                          ? QStringLiteral("430.00000")
                                          : (english ? QStringLiteral("None") : QStringLiteral("无")));
    typeIntoCell(column, 3, typed);
    QCOMPARE(table().cell(column, 3), cell);
}

// F2 opens the RX editor with the committed text. The test then checks that Ctrl+A, Ctrl+C and
// Ctrl+V act inside the line edit, and that a pasted text with a comma is refused.
void TestChannelEditing::shortcutsReachCellEditor()
{
    typeIntoCell(T::ColRx, 2, "145.5");
    grid()->setCurrentCell(T::ColRx, 2);
    focus(grid());
    QTest::keyClick(grid(), Qt::Key_F2); // keeps the text for editing
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("145.50000"));
    // The editor may open with its text selected, so the selection is dropped first; the Ctrl+A
    // result then proves that the key itself selected the text.
    edit->deselect();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); // no longer swallowed by the key filter
    QCOMPARE(edit->selectedText(), QStringLiteral("145.50000"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("145.50000"));
    // A pasted text the frequency editor cannot hold is refused, not committed.
    QGuiApplication::clipboard()->setText(QStringLiteral("146,52"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // The refused paste leaves the text exactly as it was, so the next paste starts from the same
    // state.
    QCOMPARE(edit->text(), QStringLiteral("145.50000"));
    QGuiApplication::clipboard()->setText(QStringLiteral("146.52"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(table().cell(T::ColRx, 2), QStringLiteral("146.52000"));
    QVERIFY(m_form->isVisible()); // Ctrl+C never reached Exit
}

// One typed RX makes one undo step that fills the whole row through the check; the decode edit is
// a second step. The test walks both steps back and then forward again with each redo shortcut.
void TestChannelEditing::undoRedoCommittedCell()
{
    typeIntoCell(T::ColRx, 1, "145.5");
    // Snapshot of the row after the check filled it from the single RX value.
    const QStringList filled = rowOf(table(), 1);
    typeIntoCell(T::ColDecode, 1, "67");
    QCOMPARE(table().cell(T::ColDecode, 1), QStringLiteral("67.0"));

    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowOf(table(), 1), filled);
    // The grid's model is compared as well, so the displayed cell must follow the undo and not
    // only the table.
    QCOMPARE(grid()->model()->index(1, T::ColDecode).data().toString(), QStringLiteral("无"));
    m_form->undoAction->trigger();
    // The second undo takes the table back to its starting point, so there is nothing left to undo
    // and no unsaved change.
    QCOMPARE(rowOf(table(), 1), QStringList(9, QString())); // the whole row the check filled
    QVERIFY(!m_form->undoAction->isEnabled());
    QVERIFY(!m_form->hasUnsavedChanges());
    // Back at the start the channel numbers stay: a Save now must write them.
    for (int row = 1; row <= 16; ++row)
        QCOMPARE(table().cell(T::ColChannel, row), QString::number(row));

    // Ctrl+Y and Ctrl+Shift+Z are both redo. After the two redos both steps are reapplied, so redo
    // is disabled.
    QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rowOf(table(), 1), filled);
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(table().cell(T::ColDecode, 1), QStringLiteral("67.0"));
    QVERIFY(!m_form->redoAction->isEnabled());
}

// Clearing RX makes the check empty the entire row, encode and power included. One undo must bring
// all of it back, which shows that the clearing is recorded as a single step.
void TestChannelEditing::undoRowClearedByCheck()
{
    typeIntoCell(T::ColRx, 4, "430");
    typeIntoCell(T::ColEncode, 4, "d23n");
    typeIntoCell(T::ColPower, 4, ""); // nothing typed in a list column
    const QStringList before = rowOf(table(), 4);
    grid()->setCurrentCell(T::ColRx, 4);
    focus(grid());
    // F2 opens the RX editor, its text is cleared and Return commits the empty value.
    QTest::keyClick(grid(), Qt::Key_F2);
    qobject_cast<QLineEdit *>(QApplication::focusWidget())->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(rowOf(table(), 4), QStringList(9, QString()));
    QCOMPARE(m_form->editNote(), QStringLiteral("信道4已清空：没有接收频率"));
    m_form->undoAction->trigger();
    QCOMPARE(rowOf(table(), 4), before);
}

// Row 5 gets an RX value first, so the undo has to restore an existing value rather than only
// clear cells. The clipboard holds three tab-separated lines: a full nine-field channel, an RX
// alone, and an RX with an empty TX followed by a tone.
void TestChannelEditing::undoPasteOfSeveralRows()
{
    typeIntoCell(T::ColRx, 5, "400");
    const ChannelTable before = table();
    QGuiApplication::clipboard()->setText("145.5\t145.5\t67.0\t无\t低\t宽带\t有\t无\t关\n"
                                          "146\n"
                                          "147.25\t\tD023N\n");
    // The cursor is in the decode column, yet row 4 is filled from RX onwards: pasted channels
    // start at the current row, not at the current column.
    grid()->setCurrentCell(T::ColDecode, 4);
    focus(grid());
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rowOf(table(), 4),
             (QStringList{"145.50000", "145.50000", "67.0", "无", "低", "宽带", "有", "无", "关"}));
    QCOMPARE(table().cell(T::ColRx, 5), QStringLiteral("146.00000"));
    // The empty TX field in the third line stays empty and is not filled from RX.
    QCOMPARE(table().cell(T::ColTx, 6), QString());
    QCOMPARE(grid()->selectedChannelRows(), (QList<int>{4, 5, 6}));
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(table() == before); // one step for the whole paste
}

// Each RX is 100 + 31·row with ".12345" appended, so row 1 gets 131.12345 and row 16 gets
// 596.12345. The decode tone cycles through the six tones by row % 6, power alternates (odd rows
// 高), and every third row gets DTMF signalling.
void TestChannelEditing::copyPasteAllChannelsExact()
{
    const QStringList tones = {"无", "67.0", "D023N", "D754I", "254.1", "101.0"};
    for (int row = 1; row <= 16; ++row) {
        table().setCell(T::ColRx, row, QString::number(100 + row * 31) + ".12345");
        // Running the check by hand fills the row's other columns, as the grid would do when RX is
        // typed.
        CheckChannelRow(table(), T::ColRx, row, Language::Chinese);
        table().setCell(T::ColDecode, row, tones.at(row % tones.size()));
        table().setCell(T::ColPower, row, row % 2 ? "高" : "低");
        table().setCell(T::ColSignal, row, row % 3 ? "无" : "DTMF");
    }
    // Row 9 gets an empty TX and no encode tone, so the round trip must also carry empty fields.
    table().setCell(T::ColTx, 9, "");
    table().setCell(T::ColEncode, 9, "无");
    // The table was written directly, so the window is told about the change before anything is
    // copied.
    m_form->notifyEditorsChanged();
    const ChannelTable original = table();

    grid()->selectAll();
    focus(grid());
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    const QString text = QGuiApplication::clipboard()->text();
    // Sixteen rows give sixteen newlines: every line, the last one included, ends with '\n'.
    QCOMPARE(text.count('\n'), 16);
    // Row 1: the decode tone is tones[1 % 6] = "67.0", power is 高 because 1 is odd, and signal is
    // 无 because 1 % 3 is not 0. The remaining fields are the check's defaults.
    QCOMPARE(text.section('\n', 0, 0), original.cell(1, 1) + "\t" + original.cell(2, 1) + "\t" +
                                           original.cell(3, 1) + "\t无\t高\t宽带\t有\t无\t关");
    m_form->clearChannelsAction->trigger(); // Delete
    QCOMPARE(rowOf(table(), 16), QStringList(9, QString()));
    grid()->clearSelection();
    grid()->setCurrentCell(T::ColRx, 1);
    m_form->pasteChannelsAction->trigger();
    // Pasting at row 1 restores all sixteen rows exactly, and no message is shown, so every copied
    // text passes the paste check.
    QVERIFY(table() == original);
    QVERIFY(m_messages.isEmpty());
}

// The first pasted line is valid, but the second has a comma in its RX. The whole paste is refused
// and the first line is not applied either.
void TestChannelEditing::badPasteChangesNothing()
{
    typeIntoCell(T::ColRx, 2, "430");
    const ChannelTable before = table();
    // The paste starts at row 1, so the bad second line is reported as channel 2.
    QGuiApplication::clipboard()->setText("145\t145\t无\n146,52\t146\n");
    grid()->setCurrentCell(T::ColRx, 1);
    m_form->pasteChannelsAction->trigger();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().text.contains("信道2的“接收频率”"), qPrintable(m_messages.first().text));
    QVERIFY(m_messages.first().text.contains("146,52"));
    QVERIFY(table() == before);
    // Cut leaves the channel on the clipboard and the row empty; a paste brings it back.
    grid()->setCurrentCell(T::ColTx, 2);
    m_form->cutChannelsAction->trigger();
    QCOMPARE(rowOf(table(), 2), QStringList(9, QString()));
    m_form->pasteChannelsAction->trigger();
    QVERIFY(table() == before);
}

// Two undoable changes are made in a row: a DTMF dialog field, then a language switch. Each undo
// reverts one of them, newest first.
void TestChannelEditing::undoDialogFieldAndLanguage()
{
    m_form->dtmfAction->trigger();
    DtmfDialog *dtmf = m_form->dtmfForm();
    QVERIFY(QTest::qWaitForWindowActive(dtmf));
    const bool before = m_form->state().editors.dtmf.sideTone;
    // The click lands 4 pixels in from the check box's left edge, halfway down, which toggles the
    // side tone.
    QTest::mouseClick(dtmf->checkBox(DtmfId::SideTone), Qt::LeftButton, {}, QPoint(4, dtmf->checkBox(DtmfId::SideTone)->height() / 2));
    QCOMPARE(m_form->state().editors.dtmf.sideTone, !before);
    dtmf->hide();
    // Activation goes back to the main window so that its actions and shortcuts apply again.
    QApplication::setActiveWindow(m_form.get());

    const EditorState chinese = m_form->state().editors;
    const QString title = m_form->windowTitle();
    emit m_form->languageDialog()->languageChanged(applyLanguageChoice(m_form->state().editors, m_form->state().EnglishMode, Language::English));
    QCOMPARE(m_form->state().language(), Language::English);
    // Row 0 holds the column headings, which follow the language.
    QCOMPARE(table().cell(T::ColRx, 0), QStringLiteral("RX Frequency"));

    m_form->undoAction->trigger(); // the language switch
    QCOMPARE(m_form->state().language(), Language::Chinese);
    // After the undo the editor state is equal to the snapshot taken before the switch; undoing
    // the language is not a second translation.
    QVERIFY(m_form->state().editors == chinese);
    // The undo action's own text is back in Chinese.
    QCOMPARE(m_form->undoAction->text(), QStringLiteral("撤销（&U）"));
    m_form->undoAction->trigger(); // the DTMF field
    QCOMPARE(m_form->state().editors.dtmf.sideTone, before);
    // Undoing the field also updates the dialog's check box, not only the state.
    QCOMPARE(dtmf->checkBox(DtmfId::SideTone)->isChecked(), before);
    Q_UNUSED(title);
}

// A data file holding one RX in row 3 is written, and the file dialog handler always returns that
// path. Opening it over an edit asks first. The unsaved flag then follows the undo position: set
// after undoing the open, clear again after redoing it.
void TestChannelEditing::undoOpen()
{
    EditorState fileState;
    fileState.channels.setCell(T::ColRx, 3, "440.00000");
    AppState fileApp;
    fileApp.editors = fileState;
    const QString path = m_dir.filePath("three.rk");
    // SaveDataFile reports success through ok.
    QVERIFY(SaveDataFile(fileApp.editors, fileApp.language(), path).ok);
    setFileDialogHandler([path](const FileDialogRequest &) { return std::optional<QString>(path); });

    typeIntoCell(T::ColRx, 1, "145");
    const ChannelTable edited = table();
    // Discard answers the question about the unsaved edit, so the open goes ahead without saving.
    m_answer = QMessageBox::Discard;
    m_form->openAction->trigger();
    QCOMPARE(m_messages.size(), 1); // the unsaved edit: save, discard or cancel
    QCOMPARE(m_messages.first().buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(table().cell(T::ColRx, 3), QStringLiteral("440.00000"));
    QVERIFY(!m_form->hasUnsavedChanges());

    m_form->undoAction->trigger();
    QVERIFY(table() == edited);
    QVERIFY(m_form->hasUnsavedChanges());
    m_form->redoAction->trigger();
    QCOMPARE(table().cell(T::ColRx, 3), QStringLiteral("440.00000"));
    QVERIFY(!m_form->hasUnsavedChanges());
}

void TestChannelEditing::undoRead()
{
    // A radio holding one channel, over the simulator on a pseudo-terminal.
    EditorState radioState;
    // The radio image holds a single channel, put into form by the row check.
    radioState.channels.setCell(T::ColRx, 1, "136.12500");
    CheckChannelRow(radioState.channels, T::ColRx, 1, Language::Chinese);
    WriteImage written;
    // The state is encoded over a 1024-byte image filled with 0xFF. Only the addresses that
    // writePosition accepts are copied into the file image; every other byte stays 0xFF.
    encodeImage(radioState, ReadImage::fromByteArray(QByteArray(1024, char(0xFF))), 1, written,
                Language::Chinese);
    QByteArray radio(1024, char(0xFF));
    for (int a = 0; a < 1024; ++a)
        if (writePosition(a))
            radio[a] = char(written.byteAt(a));
    const QString imagePath = m_dir.filePath("radio.bin");
    QFile file(imagePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(radio);
    file.close();
    QProcess sim;
    // The simulator serves the image file; it is started with --no-pace.
    sim.start(QStringLiteral(KORVEL_RADIOSIM_PATH), {"--image", imagePath, "--no-pace"});
    // The test waits until the simulator has output a line, because that first line is used as the
    // serial port name.
    QVERIFY(sim.waitForStarted() && sim.waitForReadyRead(5000));
    m_form->state().PortName = QString::fromLocal8Bit(sim.readLine()).trimmed();

    typeIntoCell(T::ColRx, 7, "433");
    const EditorState edited = m_form->state().editors;
    m_answer = QMessageBox::Discard;
    m_form->startRead();
    // So far only the question about the unsaved edit has been asked; Discard lets the read start.
    QCOMPARE(m_messages.size(), 1);
    // Any box shown later in the read is answered with Ok.
    m_answer = QMessageBox::Ok;
    // The read can take a while, so the first channel is polled for up to 15 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(table().cell(T::ColRx, 1), QStringLiteral("136.12500"), 15000);
    // The window is polled until it is enabled again before the table is checked further.
    QTRY_VERIFY(m_form->isEnabled());
    // Row 7 is empty: the read replaced the whole table, including the edit.
    QCOMPARE(table().cell(T::ColRx, 7), QString());
    QVERIFY(!m_form->hasUnsavedChanges());

    m_form->undoAction->trigger();
    QVERIFY(m_form->state().editors == edited);
    sim.terminate();
    sim.waitForFinished(5000);
}

void TestChannelEditing::exportKeepsUnsavedChanges()
{
    // The CSV holds the channels only: a changed setting is still unsaved after
    // an export, and Exit still asks.
    m_form->dtmfAction->trigger();
    DtmfDialog *dtmf = m_form->dtmfForm();
    QVERIFY(QTest::qWaitForWindowActive(dtmf));
    QCheckBox *sideTone = dtmf->checkBox(DtmfId::SideTone);
    QTest::mouseClick(sideTone, Qt::LeftButton, {}, QPoint(4, sideTone->height() / 2));
    dtmf->hide();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(m_form->hasUnsavedChanges());
    const QString path = m_dir.filePath("channels.csv");
    setFileDialogHandler([path](const FileDialogRequest &) { return std::optional<QString>(path); });
    m_form->exportChannelsAction->trigger();
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(m_form->hasUnsavedChanges());
    m_answer = QMessageBox::Cancel;
    // The single message is the exit question, so the export itself showed nothing. Cancel keeps
    // the window open.
    m_form->close();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_form->isVisible());
}

void TestChannelEditing::exportNeverOffersTheImportedFile()
{
    // Another program's CSV, imported: Enter in the export dialog must not replace it.
    const QString imported = m_dir.filePath("other-program.csv");
    QFile csv(imported);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
              "Comment\r\n1,Home,145.500000,,0.600000,,88.5,88.5,023,NN,FM,5.00,,\r\n");
    csv.close();
    QList<FileDialogRequest> requests;
    // Only the import request gets the file. The export request gets no file, which cancels the
    // export, but it is still recorded, so its suggested name can be checked.
    setFileDialogHandler([&](const FileDialogRequest &request) {
        requests << request;
        return request.kind == FileDialogRequest::Kind::ImportChannels ? std::optional<QString>(imported)
                                                                       : std::nullopt;
    });
    m_answer = QMessageBox::Ok; // the note about the dropped name
    m_form->importChannelsAction->trigger();
    // The imported "145.500000" is stored with five decimals.
    QCOMPARE(table().cell(T::ColRx, 1), QStringLiteral("145.50000"));
    m_form->exportChannelsAction->trigger();
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests.last().initialName != imported);
}

// Each row gives whether a cell is edited, the language, the answer to the exit question, and
// whether the question is expected and whether the window closes. "save cancelled" answers Save,
// but the file dialog returns no file, so nothing is saved and the window stays open.
void TestChannelEditing::exitAsksOnlyWithUnsavedChanges_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    // clang-format off
    QTest::newRow("nothing to lose")  << false << false << int(QMessageBox::Cancel)  << false << true;
    QTest::newRow("zh cancel")        << true  << false << int(QMessageBox::Cancel)  << true  << false;
    QTest::newRow("en discard")       << true  << true  << int(QMessageBox::Discard) << true  << true;
    QTest::newRow("save cancelled")   << true  << false << int(QMessageBox::Save)    << true  << false;
    // clang-format on
}

void TestChannelEditing::exitAsksOnlyWithUnsavedChanges()
{
    QFETCH(bool, edited);
    QFETCH(bool, english);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    m_form->state().EnglishMode = english ? -1 : 0;
    m_answer = QMessageBox::StandardButton(answer);
    setFileDialogHandler(
        [](const FileDialogRequest &) { return std::optional<QString>(); }); // save cancelled
    if (edited)
        typeIntoCell(T::ColRx, 1, "145");
    // The window title ends with " *" exactly when there are unsaved changes.
    QCOMPARE(m_form->windowHandle()->title().endsWith(" *"), edited);
    QTest::keyClick(grid(), Qt::Key_X, Qt::ControlModifier); // Exit
    QCOMPARE(m_messages.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_messages.first().text, english
                                              ? QStringLiteral("The data has been changed. Save the changes?")
                                              : QStringLiteral("数据已修改，是否保存？"));
        // The Chinese question has a caption; the English one has none.
        QCOMPARE(m_messages.first().caption.isEmpty(), english);
    }
    QCOMPARE(m_form->isVisible(), !closed);
    if (!closed)
        QCOMPARE(table().cell(T::ColRx, 1), QStringLiteral("145.00000"));
}

// 99 is held to 100.00000 and 601 to 600.00000. The note states the change in the current
// language, and the three status panels stay visible beside it.
void TestChannelEditing::statusNoteBesidePanels()
{
    typeIntoCell(T::ColRx, 3, "99");
    QCOMPARE(table().cell(T::ColRx, 3), QStringLiteral("100.00000"));
    QCOMPARE(m_form->editNote(), QStringLiteral("99 → 100.00000（最低）"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_form->statusPanel(i)->isVisible());
    m_form->state().EnglishMode = -1;
    typeIntoCell(T::ColTx, 3, "601");
    QCOMPARE(m_form->editNote(), QStringLiteral("601 → 600.00000 (highest)"));
}

// The first message line is limited to 32 bytes, and each Chinese character counts as two.
void TestChannelEditing::messageStopsAt32Bytes()
{
    m_form->featuresAction->trigger();
    OptionalFeaturesForm *form = m_form->featuresForm(Language::Chinese);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QLineEdit *edit = form->lineEdit(FeatureId::MessageLine1);
    focus(edit);
    edit->clear();
    // Each character goes as its own key press with Qt::Key_unknown and only the text, so the
    // limit must hold one key at a time.
    const auto type = [edit](const QString &text) {
        for (QChar ch : text) { // one key per character, as an input method delivers them
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    };
    type(QString("信道").repeated(12)); // 24 characters, 48 bytes
    // Only 8 pairs (16 characters, 32 bytes) are kept. The "a" that follows is refused because the
    // line is full.
    QCOMPARE(edit->text(), QString("信道").repeated(8));
    type("a");
    QCOMPARE(edit->text(), QString("信道").repeated(8));
    edit->clear();
    type(QString(31, 'A') + "信A");
    // 31 bytes of 'A' leave room for one byte. 信 needs two, so it is dropped, while the final 'A'
    // still fits.
    QCOMPARE(edit->text(), QString(31, 'A') + "A");
    // Moving focus on commits the line edit's text to the state.
    focusNextControl(edit);
    QCOMPARE(m_form->state().editors.chineseFeatures.messageLine1, QString(31, 'A') + "A");
}

KORVEL_TEST_MAIN(TestChannelEditing)
#include "tst_channelediting.moc"
