/*
 * Tests the File menu commands beyond plain open and save: drag and drop, the recent files list,
 * the window title, the folders the dialogs start in, and export and import of channel lists as
 * CSV. Handlers record every message box and file dialog request; a box offering Yes is answered
 * Yes, so New goes ahead, and file dialogs return m_nextFile. newWindow builds a fresh window on
 * the same settings file, which lets a test check what lasts from one run to the next. cleanup
 * also puts Qt's own translation back to English.
 */
#include "testenv.h"

#include "app/ui/filedialogs.h"
#include "app/ui/mainwindow.h"
#include "app/ui/messagebox.h"
#include "app/ui/qttranslation.h"
#include "editors/ui/channelgrid.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace korvel;
using namespace korvel::ui;

/** The File menu beyond Open and Save: dropped files, recent files, title, folders, channel lists. */
class TestFileCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dropOpensDataFile_data();
    void dropOpensDataFile();
    void recentFilesOrderAndLimit();
    void missingRecentFileIsDropped_data();
    void missingRecentFileIsDropped();
    void titleFollowsDocumentAndLanguage();
    void dialogsStartInLastFolder();
    void exportThenImportChannels();
    void importWithNotes_data();
    void importWithNotes();
    void importErrorChangesNothing();
    void channelCommandCaptionsFollowLanguage();
    void qtTranslationFollowsLanguage();

private:
    /** A copy of the Chinese test data file at `name` in the temporary folder. */
    QString dataFileCopy(const QString &name);
    // Writes the bytes as given to a file in the temporary folder and returns its path.
    QString writeFile(const QString &name, const QByteArray &bytes);
    void newWindow();

    // Recreated by newWindow, and destroyed before m_dir.
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<MessageRequest> m_messages;
    QList<FileDialogRequest> m_fileRequests;
    // Returned by the next file dialog; an empty value means the dialog was cancelled.
    std::optional<QString> m_nextFile;
};

void TestFileCommands::init()
{
    m_messages.clear();
    m_fileRequests.clear();
    m_nextFile.reset();
    setMessageHandler([this](const MessageRequest &request) {
        m_messages.append(request);
        // Confirms New in either language.
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    setFileDialogHandler([this](const FileDialogRequest &request) {
        m_fileRequests.append(request);
        return m_nextFile;
    });
    m_dir = std::make_unique<QTemporaryDir>();
    newWindow();
}

void TestFileCommands::cleanup()
{
    m_form.reset();
    m_dir.reset();
    setMessageHandler({});
    setFileDialogHandler({});
    // A test that installed Qt's Chinese translation must not leave it in place for the next one.
    applyQtTranslation(Language::English);
}

void TestFileCommands::newWindow()
{
    // The old window is destroyed before the new one is built on the same settings file.
    m_form.reset();
    m_form = std::make_unique<MainWindow>(nullptr, m_dir->filePath("settings.ini"));
    m_form->createDialogs();
}

QString TestFileCommands::dataFileCopy(const QString &name)
{
    const QString path = m_dir->filePath(name);
    // Names may include folders, which are created first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(KORVEL_TEST_DATA "/chinese-state.rk"), path))
        qWarning("cannot copy the test data file to %s", qPrintable(path));
    return path;
}

QString TestFileCommands::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // A failure only warns, which leaves the test's later checks to fail.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void TestFileCommands::dropOpensDataFile_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    // clang-format off
    QTest::newRow("one data file")       << QStringList{"drop.rk"}          << true;
    // The suffix is matched without regard to case; another suffix, or more than one file, is
    // refused both at drag enter and at drop.
    QTest::newRow("upper-case suffix")   << QStringList{"DROP.RK"}          << true;
    QTest::newRow("not a data file name") << QStringList{"drop.csv"}        << false;
    QTest::newRow("two files")           << QStringList{"a.rk", "b.rk"}     << false;
    // clang-format on
}

void TestFileCommands::dropOpensDataFile()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QList<QUrl> urls;
    for (const QString &name : names)
        urls << QUrl::fromLocalFile(dataFileCopy(name));
    QMimeData mime;
    mime.setUrls(urls);
    const EditorState before = m_form->state().editors;

    // The drag enter and the drop are each sent straight to the window, and both must match the
    // row's expectation.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &drop);
    QCOMPARE(drop.isAccepted(), accepted);

    if (accepted) {
        // Opened as File > Open opens: loaded, shown, named in the title, listed.
        QTRY_COMPARE(m_form->state().editors.channels.cell(5, 1), QStringLiteral("高"));
        QCOMPARE(m_form->grid()->model()->index(2, 1).data().toString(), QStringLiteral("146.02500"));
        // The title shows only the file name, while the recent list, the open name and the last
        // folder use the full path.
        QCOMPARE(m_form->windowTitle(), names.first() + QStringLiteral(" - Korvel写频软件 V1.0"));
        QCOMPARE(m_form->recentFiles(), QStringList{m_dir->filePath(names.first())});
        QCOMPARE(m_form->openFileName(), m_dir->filePath(names.first()));
        QCOMPARE(m_form->lastFolder(), m_dir->path());
    } else {
        // A short wait gives any queued work a chance to run before the state is compared.
        QTest::qWait(20);
        QVERIFY(m_form->state().editors == before);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Korvel写频软件 V1.0"));
    }
    QVERIFY(m_messages.isEmpty());
}

void TestFileCommands::recentFilesOrderAndLimit()
{
    QStringList opened;
    for (int i = 1; i <= 10; ++i) {
        // Files f1 to f10 are opened in turn, and each is put at the front of the expected list.
        opened.prepend(dataFileCopy(QStringLiteral("f%1.rk").arg(i)));
        m_nextFile = opened.first();
        m_form->openFile();
    }
    // A saved file is listed too.
    m_nextFile = m_dir->filePath("saved.rk");
    m_form->saveFile();
    // After the save the expected list is saved.rk, then f10 down to f1, and the window keeps only
    // the first eight.
    opened.prepend(*m_nextFile);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_form->recentFiles(), opened.mid(0, 8));

    // Reopening a listed file moves it to the front without repeating it.
    const QString older = opened.at(5);
    m_form->openNamedFile(older);
    opened.removeAll(older);
    opened.prepend(older);
    QCOMPARE(m_form->recentFiles(), opened.mid(0, 8));

    // The menu lists them, numbered, and each entry opens its file.
    const QList<QAction *> entries = m_form->recentFilesMenu->actions();
    QCOMPARE(entries.size(), 8);
    // Entries are numbered from &1 and show the path with native separators.
    QCOMPARE(entries.first()->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(older));
    QVERIFY(m_form->recentFilesMenu->isEnabled());
    m_form->state().editors = EditorState();
    // Entry 1 is saved.rk, which holds the data loaded from the copies, so power 高 comes back;
    // that file then moves to the front.
    entries.at(1)->trigger();
    QCOMPARE(m_form->state().editors.channels.cell(5, 1), QStringLiteral("高"));
    QCOMPARE(m_form->recentFiles().first(), opened.at(1));

    // The list outlives the run and leaves the three original values alone.
    const QStringList kept = m_form->recentFiles();
    // A new window on the same settings file lists the same files, and the port, language and
    // password values are still COM1, 0 and the state's stored password.
    newWindow();
    QCOMPARE(m_form->recentFiles(), kept);
    QCOMPARE(m_form->settings().read(SettingsStore::PortValue).toString(), QStringLiteral("COM1"));
    QCOMPARE(m_form->settings().read(SettingsStore::LanguageValue).toInt(), 0);
    QCOMPARE(m_form->settings().read(SettingsStore::PasswordValue).toString(),
             m_form->state().StoredPassword);
}

void TestFileCommands::missingRecentFileIsDropped_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << false << QStringLiteral("提示") << QStringLiteral("已不存在");
    // In English the warning box has no caption.
    QTest::newRow("English") << true << QString() << QStringLiteral("no longer exists");
}

void TestFileCommands::missingRecentFileIsDropped()
{
    QFETCH(bool, english);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    const QString kept = dataFileCopy("kept.rk");
    const QString gone = dataFileCopy("gone.rk");
    m_form->openNamedFile(kept);
    // gone.rk is opened last, so it heads the list before it is deleted.
    m_form->openNamedFile(gone);
    QVERIFY(QFile::remove(gone));
    if (english)
        m_form->chooseLanguage(Language::English);
    m_form->state().editors.channels.setCell(1, 1, "430.00000");
    const EditorState before = m_form->state().editors;

    // Picking the missing entry gives a warning with its name, removes it from the menu and from
    // RecentFilesValue, and loads nothing.
    m_form->recentFilesMenu->actions().first()->trigger();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().icon, QMessageBox::Warning);
    QCOMPARE(m_messages.first().caption, caption);
    QVERIFY2(m_messages.first().text.contains(text), qPrintable(m_messages.first().text));
    QVERIFY(m_messages.first().text.contains(QStringLiteral("gone.rk")));
    QCOMPARE(m_form->recentFiles(), QStringList{kept});
    QCOMPARE(m_form->recentFilesMenu->actions().size(), 1);
    QCOMPARE(m_form->settings().read(SettingsStore::RecentFilesValue).toStringList(), QStringList{kept});
    QVERIFY(m_form->state().editors == before); // nothing was loaded
}

void TestFileCommands::titleFollowsDocumentAndLanguage()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Korvel写频软件 V1.0"));
    m_nextFile = m_dir->filePath("mine"); // typed without extension
    m_form->saveFile();
    // Save adds .rk, and the title puts the file name before the application caption.
    QCOMPARE(m_form->documentFileName(), m_dir->filePath("mine.rk"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("mine.rk - Korvel写频软件 V1.0"));

    m_form->chooseLanguage(Language::English);
    // The language switch changes the caption part and keeps the file name.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("mine.rk - Torvik Write Freq V1.2"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Torvik Write Freq V1.2"));

    // A failed save keeps the document it had.
    m_nextFile = m_dir->filePath("no-such-folder/other.rk");
    m_form->saveFile();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("mine.rk - Torvik Write Freq V1.2"));

    // New data belongs to no file.
    m_form->newData();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Torvik Write Freq V1.2"));
    QVERIFY(m_form->documentFileName().isEmpty());
}

void TestFileCommands::dialogsStartInLastFolder()
{
    const QString folderA = m_dir->filePath("a");
    const QString folderB = m_dir->filePath("b");
    QVERIFY(QDir().mkpath(folderA) && QDir().mkpath(folderB));
    // Request 0 saves into folder a, and request 1, a cancelled open, starts there.
    m_nextFile = folderA + "/one.rk";
    m_form->saveFile();
    m_nextFile.reset();
    m_form->openFile();
    QCOMPARE(m_fileRequests.size(), 2);
    QCOMPARE(m_fileRequests.at(1).kind, FileDialogRequest::Kind::Open);
    QCOMPARE(m_fileRequests.at(1).folder, folderA);

    // Request 2, the export, still starts in folder a; writing list.csv into folder b then makes b
    // the last folder.
    m_nextFile = folderB + "/list.csv";
    m_form->exportChannels();
    QCOMPARE(m_fileRequests.at(2).kind, FileDialogRequest::Kind::ExportChannels);
    QCOMPARE(m_fileRequests.at(2).folder, folderA);

    // The next run's dialogs start where this one left off, the save dialog too.
    newWindow();
    m_nextFile.reset();
    m_form->saveFile();
    m_form->importChannels();
    // In the new window the cancelled save starts in b with no name, and the import starts in b
    // too.
    QCOMPARE(m_fileRequests.at(3).kind, FileDialogRequest::Kind::Save);
    QCOMPARE(m_fileRequests.at(3).folder, folderB);
    QVERIFY(m_fileRequests.at(3).initialName.isEmpty());
    QCOMPARE(m_fileRequests.at(4).kind, FileDialogRequest::Kind::ImportChannels);
    QCOMPARE(m_fileRequests.at(4).folder, folderB);
    QVERIFY(m_messages.isEmpty());
}

void TestFileCommands::exportThenImportChannels()
{
    ChannelTable &table = m_form->state().editors.channels;
    const QStringList channel = {"1",  "145.50000", "145.50000", "无", "D023N",
                                 "高", "宽带",      "有",        "无", "关"};
    for (int col = 0; col < channel.size(); ++col)
        table.setCell(col, 1, channel.at(col));
    m_nextFile = m_dir->filePath("list"); // the extension is added
    m_form->exportChannels();
    QVERIFY2(m_messages.isEmpty(), m_messages.isEmpty() ? "" : qPrintable(m_messages.first().text));
    QVERIFY(QFile::exists(m_dir->filePath("list.csv")));

    // The handler answers Yes to New, which empties the table.
    m_form->newData();
    QCOMPARE(table.cell(1, 1), QString());
    m_messages.clear();
    m_nextFile = m_dir->filePath("list.csv");
    m_form->importChannels();
    QVERIFY(m_messages.isEmpty());
    // The import restores columns 1 to 9; column 0 is left out of the comparison.
    for (int col = 1; col < channel.size(); ++col)
        QCOMPARE(table.cell(col, 1), channel.at(col));
    // The views reloaded.
    QCOMPARE(m_form->grid()->model()->index(1, 4).data().toString(), QStringLiteral("D023N"));
}

void TestFileCommands::importWithNotes_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("power");
    QTest::newRow("Chinese") << false << QStringLiteral("导入信道") << QStringLiteral("高");
    QTest::newRow("English") << true << QString() << QStringLiteral("High");
}

void TestFileCommands::importWithNotes()
{
    QFETCH(bool, english);
    QFETCH(QString, caption);
    QFETCH(QString, power);
    if (english)
        m_form->chooseLanguage(Language::English);
    // A CSV in another tool's column layout: 146.52 MHz with a + duplex of 0.6 MHz and a Tone of
    // 100.0.
    m_nextFile =
        writeFile("tool.csv", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                              "DtcsPolarity,Mode,TStep,Skip,Comment\r\n"
                              "0,Repeater,146.520000,+,0.600000,Tone,100.0,88.5,023,NN,FM,5.00,,\r\n");
    m_form->importChannels();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().icon, QMessageBox::Information);
    // The English information box has an empty caption.
    QCOMPARE(m_messages.first().caption, caption);
    // The notes come as the box's details, in the interface language.
    QVERIFY(!m_messages.first().informativeText.isEmpty());
    const ChannelTable &table = m_form->state().editors.channels;
    // RX keeps 146.52000, TX is 146.52 + 0.6 = 147.12000, the encode column gets the 100.0 tone,
    // and power comes in the interface language.
    QCOMPARE(table.cell(1, 1), QStringLiteral("146.52000"));
    QCOMPARE(table.cell(2, 1), QStringLiteral("147.12000"));
    QCOMPARE(table.cell(4, 1), QStringLiteral("100.0"));
    QCOMPARE(table.cell(5, 1), power);
    QCOMPARE(m_form->grid()->model()->index(1, 2).data().toString(), QStringLiteral("147.12000"));
}

void TestFileCommands::importErrorChangesNothing()
{
    m_form->state().editors.channels.setCell(1, 1, "430.00000");
    const EditorState before = m_form->state().editors;
    m_nextFile =
        writeFile("bad.csv", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                             "DtcsPolarity,Mode,TStep,Skip,Comment\r\n"
                             "0,,146.520000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,\r\n"
                             "1,,999.000000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,\r\n");
    m_form->importChannels();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().icon, QMessageBox::Critical);
    QCOMPARE(m_messages.first().caption, QStringLiteral("错误"));
    QVERIFY2(m_messages.first().text.contains(QLatin1Char('3')),
             qPrintable(m_messages.first().text)); // line 3
    // The good first row is not applied either, because the whole import is refused.
    QVERIFY(m_form->state().editors == before);

    // An export that cannot be written says so, in the interface language.
    m_messages.clear();
    m_form->chooseLanguage(Language::English);
    m_nextFile = m_dir->filePath("no-such-folder/list.csv");
    m_form->exportChannels();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().icon, QMessageBox::Critical);
    // In English the error box has no caption but still has a text.
    QVERIFY(m_messages.first().caption.isEmpty());
    QVERIFY(!m_messages.first().text.isEmpty());
}

void TestFileCommands::channelCommandCaptionsFollowLanguage()
{
    QCOMPARE(m_form->exportChannelsAction->text(), QStringLiteral("导出信道…"));
    QCOMPARE(m_form->importChannelsAction->text(), QStringLiteral("导入信道…"));
    QCOMPARE(m_form->recentFilesMenu->title(), QStringLiteral("最近的文件"));
    QVERIFY(!m_form->recentFilesMenu->isEnabled()); // nothing listed yet
    m_form->chooseLanguage(Language::English);
    QCOMPARE(m_form->exportChannelsAction->text(), QStringLiteral("Export channels…"));
    QCOMPARE(m_form->importChannelsAction->text(), QStringLiteral("Import channels…"));
    QCOMPARE(m_form->recentFilesMenu->title(), QStringLiteral("Recent files"));
    // Switching back restores the Chinese texts.
    m_form->chooseLanguage(Language::Chinese);
    QCOMPARE(m_form->exportChannelsAction->text(), QStringLiteral("导出信道…"));
    QCOMPARE(m_form->recentFilesMenu->title(), QStringLiteral("最近的文件"));
}

void TestFileCommands::qtTranslationFollowsLanguage()
{
    if (!QFile::exists(qtTranslationFile()))
        QSKIP("Qt's Chinese translation is not installed (qt6-translations-l10n)");
    // Qt's own Cancel text shows which Qt translation is active.
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QVERIFY(applyQtTranslation(Language::Chinese));
    QVERIFY(qtTranslationInstalled());
    QCOMPARE(cancel(), QStringLiteral("取消"));
    QVERIFY(applyQtTranslation(Language::Chinese)); // installed once, not twice

    // Choosing English removes Qt's translation, and choosing Chinese installs it again.
    m_form->chooseLanguage(Language::English);
    QVERIFY(!qtTranslationInstalled());
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
    m_form->chooseLanguage(Language::Chinese);
    QVERIFY(qtTranslationInstalled());
    QCOMPARE(cancel(), QStringLiteral("取消"));
    m_form->chooseLanguage(Language::English);
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
}

KORVEL_TEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
