/*
 * Runs the main window's Open, Save and language commands without real dialogs. init installs
 * handlers that record every message box and file dialog request, answer each box with Ok and
 * answer each file dialog with m_nextFile. Each test gets a new window whose settings file lives
 * in a new temporary folder, so stored settings such as the language start fresh. The tests then
 * compare the state, the saved bytes, the grid model and the texts of menus, buttons and titles
 * after each command.
 */
#include "testenv.h"

#include "app/ui/filedialogs.h"
#include "app/ui/languagedialog.h"
#include "app/ui/mainwindow.h"
#include "app/ui/messagebox.h"
#include "editors/ui/channelgrid.h"
#include "editors/ui/optionalfeaturesform.h"
#include "files/datafile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

using namespace korvel;
using namespace korvel::ui;

/** The File commands and the language dialog as the main window runs them. */
class TestFileAndLanguage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveThenOpenGivesTheSameTable();
    void dialogsRememberNames();
    void wrongTypeBox_data();
    void wrongTypeBox();
    void unencodableTextRefusedOnSave();
    void cancelledOpenStillRefreshes();
    void chineseFileOpenedInEnglish();
    void switchToEnglishAndBack();
    void choosingLanguageInForceWritesNothing();
    void languageDialogKeys();
    void languageDialogShowsWholeLabel_data();
    void languageDialogShowsWholeLabel();
    void languageItemStaysHidden();
    void saveCommitsVisibleDialogAndSwitchHidesIt();

private:
    /** Picks `language` in the language dialog and presses OK. */
    void chooseLanguage(const QString &entry);

    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Every message box request, in order.
    QList<MessageRequest> m_messages;
    // Every file dialog request, in order, with its kind and initial name.
    QList<FileDialogRequest> m_fileRequests;
    // What the next file dialog returns; an empty value means the dialog was cancelled.
    std::optional<QString> m_nextFile;
};

void TestFileAndLanguage::init()
{
    m_messages.clear();
    m_fileRequests.clear();
    m_nextFile.reset();
    setMessageHandler([this](const MessageRequest &request) {
        m_messages.append(request);
        return QMessageBox::Ok;
    });
    setFileDialogHandler([this](const FileDialogRequest &request) {
        m_fileRequests.append(request);
        return m_nextFile;
    });
    m_dir = std::make_unique<QTemporaryDir>();
    // The settings file sits inside the temporary folder, so each test starts without stored
    // settings.
    m_form = std::make_unique<MainWindow>(nullptr, m_dir->filePath("settings.ini"));
}

void TestFileAndLanguage::cleanup()
{
    // The window goes before the folder that holds its settings file.
    m_form.reset();
    m_dir.reset();
    // Empty handlers replace the lambdas, which capture this.
    setMessageHandler({});
    setFileDialogHandler({});
}

void TestFileAndLanguage::languageDialogShowsWholeLabel_data()
{
    // EnglishMode 0 is Chinese, and any nonzero value, here -1, is English.
    QTest::addColumn<int>("englishMode");
    QTest::addColumn<QString>("label");
    QTest::newRow("Chinese") << 0 << QStringLiteral("语言模式");
    QTest::newRow("English") << -1 << QStringLiteral("Language Modal");
}

void TestFileAndLanguage::languageDialogShowsWholeLabel()
{
    QFETCH(int, englishMode);
    QFETCH(QString, label);
    // Set directly on the state, so prepare shows the label for that mode.
    m_form->state().EnglishMode = englishMode;
    LanguageDialog *dialog = m_form->languageDialog();
    dialog->prepare();
    QCOMPARE(dialog->languageLabel->text(), label);
    // The label's whole text shows, and the list stands beside it inside the dialog.
    const QRect text = dialog->languageLabel->geometry();
    const QRect list = dialog->languageList->geometry();
    QVERIFY(text.width() >= dialog->languageLabel->sizeHint().width());
    // The list starts to the right of the label and ends inside the dialog, at no less than its
    // minimum width.
    QVERIFY(list.left() > text.right());
    QVERIFY(list.right() < dialog->width());
    QVERIFY(list.width() >= dialog->languageList->minimumSizeHint().width());
}

void TestFileAndLanguage::chooseLanguage(const QString &entry)
{
    LanguageDialog *dialog = m_form->languageDialog();
    dialog->prepare();
    // findText gives -1 for an entry that is not listed, which leaves no item current; applyChoice
    // then takes the place of pressing OK.
    dialog->languageList->setCurrentIndex(dialog->languageList->findText(entry));
    dialog->applyChoice();
}

void TestFileAndLanguage::saveThenOpenGivesTheSameTable()
{
    AppState &state = m_form->state();
    state.editors.channels.writeChannelNumbers();
    // All ten columns of channel 1, channel number included, in stored Chinese form.
    const QStringList channel = {"1",  "145.50000", "145.50000", "无", "D023N",
                                 "高", "宽带",      "有",        "无", "关"};
    for (int col = 0; col < channel.size(); ++col)
        state.editors.channels.setCell(col, 1, channel.at(col));
    state.editors.chineseFeatures.pf1Key = "扫描";
    state.editors.dtmf.setAutodial(3, "555");
    const EditorState saved = state.editors;

    m_nextFile = m_dir->filePath("table"); // typed without extension
    m_form->saveFile();
    QVERIFY(m_messages.isEmpty());
    // Save adds the .rk extension and raises no box.
    QVERIFY(QFile::exists(m_dir->filePath("table.rk")));

    // The state is wiped and the views are told, so the open below must bring everything back.
    state.editors = EditorState();
    m_form->notifyEditorsChanged();
    m_nextFile = m_dir->filePath("table.rk");
    m_form->openFile();
    QVERIFY(m_messages.isEmpty());
    for (int col = 0; col < channel.size(); ++col)
        QCOMPARE(state.editors.channels.cell(col, 1), channel.at(col));
    // An empty channel cell reads back as a single space after the load.
    QCOMPARE(state.editors.channels.cell(1, 2), QStringLiteral(" "));
    QCOMPARE(state.editors.chineseFeatures, saved.chineseFeatures);
    QCOMPARE(state.editors.dtmf.autodial(3), QStringLiteral("555"));
    // The grid shows what was loaded.
    QCOMPARE(m_form->grid()->model()->index(1, 5).data().toString(), QStringLiteral("高"));
}

void TestFileAndLanguage::dialogsRememberNames()
{
    // Request 0 saves a.rk, request 1 is a second, cancelled save that starts from that name, and
    // request 2 is the first open.
    m_nextFile = m_dir->filePath("a.rk");
    m_form->saveFile();
    m_nextFile.reset();
    m_form->saveFile();
    m_form->openFile();
    QCOMPARE(m_fileRequests.size(), 3);
    QCOMPARE(m_fileRequests.at(1).kind, FileDialogRequest::Kind::Save);
    QCOMPARE(m_fileRequests.at(1).initialName, m_dir->filePath("a.rk"));
    QCOMPARE(m_fileRequests.at(2).kind, FileDialogRequest::Kind::Open);
    QVERIFY(m_fileRequests.at(2).initialName.isEmpty()); // each dialog keeps its own name

    // After resetFileNames, both dialogs start with a single space as their name.
    m_form->resetFileNames();
    m_form->saveFile();
    m_form->openFile();
    QCOMPARE(m_fileRequests.at(3).initialName, QStringLiteral(" "));
    QCOMPARE(m_fileRequests.at(4).initialName, QStringLiteral(" "));
}

void TestFileAndLanguage::wrongTypeBox_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << false << "错误"
                             << "类 型 错 误！";
    // The English box has an empty caption.
    QTest::newRow("English") << true << ""
                             << "Error Type ！";
}

void TestFileAndLanguage::wrongTypeBox()
{
    QFETCH(bool, english);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    if (english)
        chooseLanguage("English");
    const QString path = m_dir->filePath("other.rk");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a data file\r\n");
    file.close();
    // A cell is set so that a load that replaced the table would show.
    m_form->state().editors.channels.setCell(1, 1, "145.50000");
    const EditorState before = m_form->state().editors;
    const QString title = m_form->windowTitle();

    m_nextFile = path;
    m_form->openFile();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().icon, QMessageBox::Critical);
    QCOMPARE(m_messages.first().caption, caption);
    QCOMPARE(m_messages.first().text, text);
    // Only the channels and DTMF parts are compared, and the title must not change.
    QVERIFY(m_form->state().editors.channels == before.channels);
    QVERIFY(m_form->state().editors.dtmf == before.dtmf);
    QCOMPARE(m_form->windowTitle(), title);
}

void TestFileAndLanguage::unencodableTextRefusedOnSave()
{
    m_form->state().editors.chineseFeatures.messageLine1 = QString::fromUtf8("안녕");
    const QString path = m_dir->filePath("keep.rk");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("previous");
    file.close();
    m_nextFile = path;
    m_form->saveFile();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().caption, QStringLiteral("错误"));
    QVERIFY2(m_messages.first().text.contains("嵌入信息"), qPrintable(m_messages.first().text));
    // The existing file keeps its bytes, so the refusal comes before anything is written.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("previous"));
}

void TestFileAndLanguage::cancelledOpenStillRefreshes()
{
    OptionalFeatures &f = m_form->state().editors.chineseFeatures;
    f.voxFunction = true; // set without its refresh, as a load would
    QVERIFY(!f.voxGainLevelEnabled);
    m_form->openFile(); // cancelled
    QVERIFY(m_messages.isEmpty());
    // Even a cancelled open runs the refresh that enables the VOX gain level once VOX is on.
    QVERIFY(f.voxGainLevelEnabled);
}

void TestFileAndLanguage::chineseFileOpenedInEnglish()
{
    chooseLanguage("English");
    m_nextFile = QStringLiteral(KORVEL_TEST_DATA "/chinese-state.rk");
    m_form->openFile();
    QVERIFY(m_messages.isEmpty());
    // After this load the English caption reads Meridan Write Freq V1.2, not the Torvik caption a
    // plain switch gives, and it also becomes the application name.
    QCOMPARE(m_form->windowCaption(), QStringLiteral("Meridan Write Freq V1.2"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("chinese-state.rk - Meridan Write Freq V1.2"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Meridan Write Freq V1.2"));
    // The file's 高 for channel 1 power loads as High.
    QCOMPARE(m_form->state().editors.channels.cell(5, 1), QStringLiteral("High"));
    QCOMPARE(m_form->state().editors.englishFeatures.pf1Key, QStringLiteral("Monitor"));
    QCOMPARE(m_form->openAction->text(), QStringLiteral("Open(&O)"));
    QVERIFY(m_form->state().EnglishMode != 0);
}

void TestFileAndLanguage::switchToEnglishAndBack()
{
    AppState &state = m_form->state();
    state.editors.channels.setCell(5, 1, "高");
    chooseLanguage("English");
    QVERIFY(state.EnglishMode != 0);
    // The choice is stored as LanguageValue 1 for English and 0 for Chinese.
    QCOMPARE(m_form->settings().read(SettingsStore::LanguageValue).toInt(), 1);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Torvik Write Freq V1.2"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Torvik Write Freq V1.2"));
    QCOMPARE(m_form->fileMenu->title(), QStringLiteral("File(&F)"));
    QCOMPARE(m_form->previewAction->text(), QStringLiteral("Print Preview(&V)"));
    QCOMPARE(m_form->writeButton->toolTip(), QStringLiteral("Write Freq"));
    QCOMPARE(m_form->dtmfAction->text(), QStringLiteral("DTMF"));
    // Cells already in the table are converted, along with the grid's data and its header row.
    QCOMPARE(state.editors.channels.cell(5, 1), QStringLiteral("High"));
    QCOMPARE(m_form->grid()->model()->index(1, 5).data().toString(), QStringLiteral("High"));
    QCOMPARE(m_form->grid()->model()->index(0, 1).data().toString(), QStringLiteral("RX Frequency"));

    chooseLanguage("中文");
    QCOMPARE(state.EnglishMode, 0);
    QCOMPARE(m_form->settings().read(SettingsStore::LanguageValue).toInt(), 0);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Korvel写频软件 V1.0"));
    QCOMPARE(m_form->fileMenu->title(), QStringLiteral("文件(&F)"));
    QCOMPARE(m_form->setupMenu->title(), QStringLiteral("设置(&S)"));
    QCOMPARE(m_form->writeButton->toolTip(), QStringLiteral("写频"));
    QCOMPARE(state.editors.channels.cell(5, 1), QStringLiteral("高"));
    // After the switch back, the column 3 caption carries a space, unlike the fresh state's
    // QT/DQT解码.
    QCOMPARE(state.editors.channels.cell(3, 0), QStringLiteral("QT/DQT 解码"));
}

void TestFileAndLanguage::choosingLanguageInForceWritesNothing()
{
    // The stored language is set to 7 beforehand.
    QVERIFY(!m_form->settings().writeInteger(SettingsStore::LanguageValue, 7));
    const EditorState before = m_form->state().editors;
    const QString title = m_form->windowTitle();
    // Choosing the language already in force keeps the stored 7, the editors and the title, though
    // the File menu title takes full-width parentheses.
    chooseLanguage("中文");
    QCOMPARE(m_form->settings().read(SettingsStore::LanguageValue).toInt(), 7);
    QVERIFY(m_form->state().editors == before);
    QCOMPARE(m_form->windowTitle(), title);
    QCOMPARE(m_form->fileMenu->title(), QStringLiteral("文件（&F）"));
}

void TestFileAndLanguage::languageDialogKeys()
{
    LanguageDialog *dialog = m_form->languageDialog();
    dialog->prepare();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("语言设置"));
    QCOMPARE(dialog->cancelButton->text(), QStringLiteral("取消"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->activateWindow();
    dialog->languageList->setFocus();
    QTest::keyClick(dialog->languageList, Qt::Key_E);
    QCOMPARE(dialog->languageList->currentText(), QStringLiteral("中文")); // typing does not pick
    QTest::keyClick(dialog->languageList, Qt::Key_Return);
    QVERIFY(dialog->isVisible()); // Enter moves on instead of pressing OK
    QCOMPARE(QApplication::focusWidget(), dialog->okButton);
    // Cancel hides the dialog and leaves the language as it was.
    dialog->cancel();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_form->state().EnglishMode, 0);
}

void TestFileAndLanguage::languageItemStaysHidden()
{
    chooseLanguage("English");
    // In English the Language item stays hidden even though its text is translated, and the Help
    // menu is hidden too.
    QVERIFY(!m_form->languageAction->isVisible());
    QCOMPARE(m_form->languageAction->text(), QStringLiteral("Language Setup(&L)"));
    QVERIFY(!m_form->helpMenu->menuAction()->isVisible());
}

void TestFileAndLanguage::saveCommitsVisibleDialogAndSwitchHidesIt()
{
    // Parented to the window, so the form is deleted along with it.
    auto *form5 = new OptionalFeaturesForm(m_form->state(), Language::Chinese, m_form.get());
    form5->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(form5));
    form5->activateWindow();
    form5->lineEdit(FeatureId::PttIdBegin)->setFocus();
    form5->lineEdit(FeatureId::PttIdBegin)->selectAll();
    QTest::keyClick(form5->lineEdit(FeatureId::PttIdBegin),
                    Qt::Key_Backspace); // an emptied PTT ID, still being edited
    // The emptied text is already in the state while the field still has focus.
    QCOMPARE(m_form->state().editors.chineseFeatures.pttIdBegin, QString());

    m_nextFile = m_dir->filePath("committed.rk");
    m_form->saveFile();
    QFile file(*m_nextFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Split on \n, each line keeps the \r of its CRLF end; 12345 rather than an empty line shows
    // that the leave check filled the field before the save wrote it.
    QCOMPARE(file.readAll().split('\n').at(38), QByteArray("12345\r")); // the leave check ran first

    chooseLanguage("English");
    // Switching language hides the open form.
    QVERIFY(!form5->isVisible());
}

KORVEL_TEST_MAIN(TestFileAndLanguage)
#include "tst_fileandlanguage.moc"
