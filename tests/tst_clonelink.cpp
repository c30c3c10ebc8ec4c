// Read and write sessions end to end: the main window, the real serial port
// component and the radio simulator on a pseudo-terminal.

#include "testenv.h"

#include "app/ui/filedialogs.h"
#include "app/ui/languagedialog.h"
#include "app/ui/mainwindow.h"
#include "app/ui/restoredialog.h"
#include "common/ui/messagebox.h"
#include "editors/optionalfeatures.h"
#include "files/backupstore.h"
#include "image/imagecheck.h"
#include "image/transfer.h"
#include "link/serialport.h"
#include "link/ui/clonewindowhost.h"
#include "link/ui/progresswindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

using namespace korvel;
using namespace korvel::ui;

namespace {

/** Radio memory with a different byte at every address, so any misplaced byte shows. */
QByteArray patternImage()
{
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 37 + 11) & 0xFF);
    return bytes;
}

/** Two channels and a few settings, as a user would enter them. */
void fillEditors(EditorState &editors)
{
    const QStringList one = {"136.12500", "136.12500", "67.0", "D023N", "高", "宽带", "有", "DTMF", "开"};
    const QStringList two = {"400.00000", "", "无", "无", "低", "窄带", "无", "无", "关"};
    for (int col = 1; col <= 9; ++col) {
        editors.channels.setCell(col, 1, one.at(col - 1));
        editors.channels.setCell(col, 5, two.at(col - 1));
    }
    editors.chineseFeatures.messageLine1 = QStringLiteral("HELLO");
    editors.chineseFeatures.voxFunction = true; // VOX on
    editors.dtmf.setAutodial(1, QStringLiteral("123"));
}

/** The 1024 bytes a radio holds after a write of writeImage over base. */
QByteArray laidOver(const QByteArray &base, const WriteImage &writeImage)
{
    QByteArray result = base;
    for (int a = 0; a < 1024; ++a)
        if (writePosition(a))
            result[a] = char(writeImage.byteAt(a));
    return result;
}

/** What a radio of model code `model` holds after a write of fillEditors' editors over the pattern. */
QByteArray filledRadio(int model)
{
    EditorState source;
    fillEditors(source);
    WriteImage image;
    encodeImage(source, ReadImage::fromByteArray(patternImage()), model, image, Language::Chinese);
    return laidOver(patternImage(), image);
}

/** Counts how often a window was enabled and hidden: a window that comes back between two phases shows here.
 */
class WindowWatch : public QObject
{
public:
    int enabled = 0;
    int hidden = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget *>(watched)->isEnabled())
            ++enabled;
        if (event->type() == QEvent::Hide)
            ++hidden;
        return false;
    }
};

} // namespace

class TestCloneLink : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_sim;
    std::unique_ptr<MainWindow> m_form;
    QList<MessageRequest> m_messages;
    QMessageBox::StandardButton m_timeoutAnswer = QMessageBox::Cancel;

    QString imagePath() const { return m_dir.filePath("radio.bin"); }

    /** Starts the simulator over an image file and a main window whose port is the simulator's. */
    bool startRadio(const QByteArray &image, const QStringList &options = {})
    {
        QFile file(imagePath());
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
            return false;
        file.close();
        m_sim = std::make_unique<QProcess>();
        m_sim->start(QStringLiteral(KORVEL_RADIOSIM_PATH), QStringList{"--image", imagePath()} + options);
        if (!m_sim->waitForStarted() || !m_sim->waitForReadyRead(5000))
            return false;
        const QString device = QString::fromLocal8Bit(m_sim->readLine()).trimmed();
        m_form = std::make_unique<MainWindow>(nullptr, m_dir.filePath("settings"));
        m_form->createDialogs();
        m_form->state().PortName = device;
        return device.startsWith('/');
    }
    /** Stops the simulator, which saves its image, and returns that image. */
    QByteArray stopRadio()
    {
        m_sim->terminate();
        m_sim->waitForFinished(5000);
        QFile file(imagePath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    bool waitForMessage(const QString &text, int ms = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        while (m_messages.isEmpty() || m_messages.last().text != text) {
            if (clock.elapsed() > ms)
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    CloneSession &session() { return m_form->clone()->session(); }

private slots:
    void init()
    {
        m_messages.clear();
        m_timeoutAnswer = QMessageBox::Cancel;
        QDir(BackupStore::defaultFolder()).removeRecursively(); // each test counts its own backups
        setMessageHandler([this](const MessageRequest &request) {
            m_messages << request;
            if (request.buttons.testFlag(QMessageBox::Discard))
                return QMessageBox::Discard; // unsaved changes before New, Open or a read
            return request.buttons.testFlag(QMessageBox::Retry) ? m_timeoutAnswer : QMessageBox::Ok;
        });
    }
    void cleanup()
    {
        m_form.reset();
        if (m_sim && m_sim->state() != QProcess::NotRunning) {
            m_sim->kill();
            m_sim->waitForFinished();
        }
        m_sim.reset();
        setMessageHandler({});
    }

    void readFillsEditors();
    void writeWithoutReadKeepsRadioBytes_data();
    void writeWithoutReadKeepsRadioBytes();
    void writeSendsEncodedBytesOnly();
    void readThenWriteGivesBackRadioBytes();
    void radioBytesSurviveLanguageAndFiles_data();
    void radioBytesSurviveLanguageAndFiles();
    void pulledCableDuringWrite();
    void openFailureExplained_data();
    void openFailureExplained();
    void closingProgressCancels_data();
    void closingProgressCancels();
    void verifyAfterWrite_data();
    void verifyAfterWrite();
    void restoreFromBackup();
    void restoreThatStoppedLeavesNextWriteAlone();
};

void TestCloneLink::readFillsEditors()
{
    // A radio image that a write could have produced, over the pattern.
    const QByteArray radio = filledRadio(1);
    QVERIFY(startRadio(radio)); // paced at the line's real speed

    EditorState expected = m_form->state().editors;
    decodeImage(ReadImage::fromByteArray(radio), expected, Language::Chinese);
    refreshFeatureStates(expected.chineseFeatures, Language::Chinese);

    m_form->startRead();
    QVERIFY(!m_form->isEnabled());
    QVERIFY(m_form->clone()->progressWindow()->isVisible());
    QVERIFY(waitForMessage(QStringLiteral("读取成功！")));
    QTRY_COMPARE(m_form->state().editors.channels.cell(1, 1), QStringLiteral("136.12500"));
    QCOMPARE(m_form->clone()->readImage().toByteArray(), radio);
    QVERIFY(m_form->state().editors == expected);
    QCOMPARE(m_form->state().editors.channels.cell(4, 1), QStringLiteral("D023N"));
    // VOX came on with the read: its gain follows at once, not after the next click.
    QVERIFY(m_form->state().editors.chineseFeatures.voxFunction);
    QVERIFY(m_form->state().editors.chineseFeatures.voxGainLevelEnabled);
    QVERIFY(m_form->isEnabled());
    QVERIFY(!m_form->readButton->isChecked());
    QVERIFY(!m_form->clone()->progressWindow()->isVisible());
    QVERIFY(!m_form->serialPort->isOpen());
}

void TestCloneLink::writeWithoutReadKeepsRadioBytes_data()
{
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<bool>("backupBlocked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");
    // clang-format off
    QTest::newRow("read first, then write") << QStringList{}                << false << "写入成功！"                                   << true;
    QTest::newRow("no answer to the read")  << QStringList{"--drop", "1"}   << false << "对讲机没有应答，没有向它发送任何数据。请检查连线和端口设置，并确认对讲机已打开。" << false;
    QTest::newRow("backup folder blocked")  << QStringList{}                << true  << "无法保存"                                     << false;
    // clang-format on
}

void TestCloneLink::writeWithoutReadKeepsRadioBytes()
{
    // Editors from a data file, a radio with its own carried bytes and model
    // block: a write with no read earlier in the run reads the radio first.
    QFETCH(QStringList, simulator);
    QFETCH(bool, backupBlocked);
    QFETCH(QString, message);
    QFETCH(bool, written);
    QByteArray before = patternImage();
    for (int a = layout::CarriedFirst; a <= layout::CarriedLast; ++a)
        before[a] = char(0xC0 + a - layout::CarriedFirst);
    for (int n = 1; n <= layout::ChannelCount; ++n)
        before[layout::channelAddress(n) + layout::channel::Carried] = char(0x40 + n);
    QVERIFY(startRadio(before, QStringList{"--no-pace", "--model", "9999"} + simulator));
    fillEditors(m_form->state().editors);
    const EditorState editors = m_form->state().editors;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    auto restoreHome = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    if (backupBlocked) {
        QVERIFY(QDir().mkpath(m_dir.filePath("blocked")));
        QFile blocker(m_dir.filePath("blocked/korvel-cps"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", m_dir.filePath("blocked").toLocal8Bit());
    }
    // The read, the write and the read-back share one progress window; the
    // main window stays disabled until the last of them has ended.
    WindowWatch mainWatch;
    WindowWatch progressWatch;
    m_form->installEventFilter(&mainWatch);
    m_form->progressWindow()->installEventFilter(&progressWatch);
    m_form->startWrite();
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty() && m_messages.last().text.contains(message), 20000);
    QTRY_VERIFY(m_form->isEnabled());
    QTest::qWait(200);
    QCOMPARE(mainWatch.enabled, 1);
    QCOMPARE(progressWatch.hidden, 1);
    QVERIFY(!m_form->progressWindow()->isVisible());
    const QByteArray after = stopRadio();
    // The read changed nothing in the editors.
    QVERIFY(m_form->state().editors == editors);
    if (!written) {
        QCOMPARE(after, before);
        return;
    }
    WriteImage expected = WriteImage::sentFrom(ReadImage::fromByteArray(before));
    encodeImage(editors, ReadImage::fromByteArray(before), 0, expected, Language::Chinese);
    QCOMPARE(after, laidOver(before, expected));
    QCOMPARE(after.mid(layout::CarriedFirst, 7), before.mid(layout::CarriedFirst, 7));
    QCOMPARE(after.mid(layout::ModelBlock, 8), before.mid(layout::ModelBlock, 8));
    QVERIFY(after != before);
    QFile backup(m_form->clone()->lastBackup());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), before);
}

void TestCloneLink::writeSendsEncodedBytesOnly()
{
    const QByteArray before = patternImage();
    QVERIFY(startRadio(before, {"--no-pace"}));
    fillEditors(m_form->state().editors);
    m_form->startWrite();
    QVERIFY(waitForMessage(QStringLiteral("写入成功！")));
    const QByteArray after = stopRadio();
    QCOMPARE(after.size(), 1024);

    const WriteImage &sent = m_form->clone()->writeImage();
    int written = 0;
    for (int a = 0; a < 1024; ++a) {
        const bool untouched = (a >= 0x180 && a <= 0x1B7) || a >= 0x340;
        QVERIFY2(untouched == !writePosition(a).has_value(), qPrintable(QString::number(a, 16)));
        QCOMPARE(quint8(after.at(a)), untouched ? quint8(before.at(a)) : sent.byteAt(a));
        written += untouched ? 0 : 1;
    }
    QCOMPARE(written, 776);
    QCOMPARE(session().modelCode(), 1);
    QVERIFY(m_form->isEnabled());
    QVERIFY(!m_form->writeButton->isChecked());
}

void TestCloneLink::readThenWriteGivesBackRadioBytes()
{
    const QByteArray radio = filledRadio(2);
    QVERIFY(startRadio(radio, {"--no-pace", "--model", "2207"}));

    m_form->startRead();
    QVERIFY(waitForMessage(QStringLiteral("读取成功！")));
    QTRY_VERIFY(m_form->isEnabled());
    m_messages.clear();
    m_form->startWrite();
    QVERIFY(waitForMessage(QStringLiteral("写入成功！")));
    QCOMPARE(stopRadio(), radio);
}

void TestCloneLink::radioBytesSurviveLanguageAndFiles_data()
{
    QTest::addColumn<QStringList>("steps");
    // clang-format off
    QTest::newRow("switch to English") << QStringList{"English"};
    QTest::newRow("English file opened in Chinese") << QStringList{"English", "save", "中文", "new", "open"};
    // clang-format on
}

void TestCloneLink::radioBytesSurviveLanguageAndFiles()
{
    // What a read put into the editors reaches the radio unchanged after the
    // language switch and the data file have carried it.
    QFETCH(QStringList, steps);
    const QByteArray radio = filledRadio(1);
    QVERIFY(startRadio(radio, {"--no-pace"}));
    const QString file = m_dir.filePath("carried.rk");
    setFileDialogHandler([&](const FileDialogRequest &) { return std::optional<QString>(file); });
    auto cleanupHandler = qScopeGuard([] { setFileDialogHandler({}); });

    m_form->startRead();
    QVERIFY(waitForMessage(QStringLiteral("读取成功！")));
    QTRY_VERIFY(m_form->isEnabled());
    for (const QString &step : steps) {
        if (step == QLatin1String("save")) {
            m_form->saveFile();
        } else if (step == QLatin1String("new")) {
            m_form->newData();
            QCOMPARE(m_form->state().editors.channels.cell(1, 1), QString());
        } else if (step == QLatin1String("open")) {
            m_form->openFile();
        } else {
            LanguageDialog *dialog = m_form->languageDialog();
            dialog->prepare();
            dialog->languageList->setCurrentIndex(dialog->languageList->findText(step));
            dialog->applyChoice();
        }
    }
    m_messages.clear();
    m_form->startWrite();
    const bool english = m_form->state().language() == Language::English;
    QVERIFY(waitForMessage(english ? QStringLiteral("Write Succeed!") : QStringLiteral("写入成功！")));
    QCOMPARE(stopRadio(), radio);
}

void TestCloneLink::pulledCableDuringWrite()
{
    // The read before the write takes the program's first 36 messages (handshake,
    // identity request, acknowledge, 16 requests each acknowledged, end); the
    // write's own handshake is the 37th and its 17th block the 56th.
    QVERIFY(startRadio(patternImage(), {"--no-pace", "--hangup-after", "56"}));
    m_form->startWrite();
    QTRY_VERIFY_WITH_TIMEOUT(m_messages.size() >= 2, 15000);
    // The retry question stays as it was; the words after it say what the radio holds.
    QCOMPARE(m_messages.at(0).text, QStringLiteral("请检查所有连线和端口设置"));
    QCOMPARE(m_messages.last().caption, QStringLiteral("错误"));
    const QString backup = m_form->clone()->lastBackup();
    QVERIFY(QFile::exists(backup));
    QVERIFY2(m_messages.last().text.contains(QStringLiteral("写频在第 17 块（共 49 块）后中断")) &&
                 m_messages.last().text.contains(QFileInfo(backup).fileName()),
             qPrintable(m_messages.last().text));
    QFile kept(backup);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), patternImage());
    QTRY_VERIFY(m_form->isEnabled());
    QVERIFY(!m_form->writeButton->isChecked());
    QVERIFY(!m_form->readButton->isChecked());
    QVERIFY(!m_form->clone()->progressWindow()->isVisible());
    QVERIFY(!m_form->serialPort->isOpen());
    QCOMPARE(session().phase(), CloneSession::Phase::Idle);
}

void TestCloneLink::openFailureExplained_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("mentions");
    // clang-format off
    QTest::newRow("missing") << false << QStringLiteral("没有这个设备：/nonexistent/ttyKORVEL");
    QTest::newRow("held by another program") << true << QStringLiteral("正被另一个程序占用");
    // clang-format on
}

void TestCloneLink::openFailureExplained()
{
    QFETCH(bool, busy);
    QFETCH(QString, mentions);
    QVERIFY(startRadio(patternImage(), {"--no-pace"}));
    SerialPort other; // another program on the same port
    if (busy) {
        other.setPortName(m_form->state().PortName);
        QVERIFY(other.open());
    } else {
        m_form->state().PortName = QStringLiteral("/nonexistent/ttyKORVEL");
    }
    m_form->startRead();
    QVERIFY(!m_messages.isEmpty());
    QCOMPARE(m_messages.last().caption, QStringLiteral("错误"));
    QCOMPARE(m_messages.last().text, QStringLiteral("打开串口失败"));
    QVERIFY2(m_messages.last().informativeText.contains(mentions),
             qPrintable(m_messages.last().informativeText));
    QVERIFY(m_form->isEnabled());
    QVERIFY(!m_form->readButton->isChecked());
    other.close();
}

void TestCloneLink::closingProgressCancels_data()
{
    QTest::addColumn<bool>("duringWrite");
    QTest::addColumn<bool>("english");
    // clang-format off
    QTest::newRow("reading before the write") << false << false;
    QTest::newRow("sending blocks")           << true  << false;
    QTest::newRow("sending blocks, English")  << true  << true;
    // clang-format on
}

void TestCloneLink::closingProgressCancels()
{
    // The user closing the progress window is no silent radio: the session ends
    // at once, no retry question comes, and the words say what the radio holds.
    QFETCH(bool, duringWrite);
    QFETCH(bool, english);
    QVERIFY(startRadio(patternImage())); // paced, so the session can be caught part-way
    if (english) {
        LanguageDialog *dialog = m_form->languageDialog();
        dialog->prepare();
        dialog->languageList->setCurrentIndex(dialog->languageList->findText(QStringLiteral("English")));
        dialog->applyChoice();
    }
    fillEditors(m_form->state().editors);
    m_form->startWrite();
    ProgressWindow *progress = m_form->clone()->progressWindow();
    // The read is the write's first phase: the window and the pressed button say so.
    QVERIFY(m_form->clone()->readingBeforeWrite());
    QCOMPARE(progress->statusText->text(),
             english ? QStringLiteral("Reading the radio before writing...Please wait")
                     : QStringLiteral("写频前先读取对讲机...请稍等"));
    QCOMPARE(progress->windowTitle(),
             english ? QStringLiteral("Write Data To Radio") : QStringLiteral("向对讲机写入数据"));
    QVERIFY(m_form->writeButton->isChecked());
    QVERIFY(!m_form->readButton->isChecked());
    if (duringWrite)
        QTRY_VERIFY_WITH_TIMEOUT(session().session() == SessionKind::Write && session().blockIndex() >= 5,
                                 20000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(session().readStep() >= 3, 10000);
    const int sent = duringWrite ? session().blockIndex() : 0;
    progress->close();
    QTRY_VERIFY(!m_messages.isEmpty());
    const QString text = m_messages.last().text;
    for (const MessageRequest &m : std::as_const(m_messages))
        QVERIFY2(!m.buttons.testFlag(QMessageBox::Retry), qPrintable(m.text));
    QVERIFY2(text.startsWith(english ? QStringLiteral("You cancelled the session.")
                                     : QStringLiteral("会话已被您取消。")),
             qPrintable(text));
    if (duringWrite) {
        const QString backup = QFileInfo(m_form->clone()->lastBackup()).fileName();
        QVERIFY(!backup.isEmpty());
        const QString mixed = english ? QStringLiteral("The write stopped after %1 of 49 blocks").arg(sent)
                                      : QStringLiteral("写频在第 %1 块（共 49 块）后中断").arg(sent);
        QVERIFY2(text.contains(mixed) && text.contains(backup), qPrintable(text));
    } else {
        QVERIFY2(text.contains(english ? QStringLiteral("Nothing was written")
                                       : QStringLiteral("没有向对讲机写入任何数据")),
                 qPrintable(text));
    }
    QCOMPARE(session().phase(), CloneSession::Phase::Idle);
    QVERIFY(m_form->isEnabled());
    QVERIFY(!m_form->writeButton->isChecked());
    QVERIFY(!m_form->readButton->isChecked());
    QVERIFY(!m_form->serialPort->isOpen());
    const int shown = m_messages.size();
    QTest::qWait(800); // no timeout question follows later either
    QCOMPARE(m_messages.size(), shown);
    const QByteArray after = stopRadio();
    if (!duringWrite)
        QCOMPARE(after, patternImage());
}

void TestCloneLink::verifyAfterWrite_data()
{
    QTest::addColumn<int>("corrupt");
    QTest::newRow("radio stores what it was sent") << -1;
    QTest::newRow("radio stores one byte wrong") << 0x010;
}

void TestCloneLink::verifyAfterWrite()
{
    QFETCH(int, corrupt);
    QStringList options = {"--no-pace"};
    if (corrupt >= 0)
        options << "--corrupt-store" << QString::number(corrupt);
    QVERIFY(startRadio(patternImage(), options));
    fillEditors(m_form->state().editors);
    const EditorState editors = m_form->state().editors;
    QVERIFY(m_form->verifyWriteAction->isChecked());
    m_form->startWrite();
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty() && !m_form->clone()->verifying() &&
                                 session().phase() == CloneSession::Phase::Idle && m_form->isEnabled(),
                             20000);
    QTest::qWait(100);
    QCOMPARE(m_messages.size(), 1); // neither read's success is news of its own
    const MessageRequest &shown = m_messages.last();
    if (corrupt < 0) {
        QCOMPARE(shown.text, QStringLiteral("写入成功！"));
        QCOMPARE(shown.informativeText, QStringLiteral("已校验：对讲机中的数据与写入的完全一致。"));
    } else {
        QCOMPARE(shown.icon, QMessageBox::Critical);
        QVERIFY2(shown.text.contains(settingName(corrupt, Language::Chinese)), qPrintable(shown.text));
    }
    // The read-back leaves the editors alone and keeps no backup of its own.
    QVERIFY(m_form->state().editors == editors);
    QCOMPARE(BackupStore().list().size(), 1);
    QVERIFY(!m_form->writeButton->isChecked());
    QVERIFY(!m_form->readButton->isChecked());
    stopRadio();
}

void TestCloneLink::restoreFromBackup()
{
    // Read (a backup of the radio as it was), write other settings, restore the
    // backup from the File menu: the radio is back byte for byte, verified.
    const QByteArray original = filledRadio(1);
    QVERIFY(startRadio(original, {"--no-pace"}));
    m_form->startRead();
    QVERIFY(waitForMessage(QStringLiteral("读取成功！")));
    QTRY_VERIFY(m_form->isEnabled());
    const QString first = m_form->clone()->lastBackup();
    m_form->state().editors.channels.setCell(1, 1, QStringLiteral("145.50000"));
    m_form->state().editors.channels.setCell(1, 2, QStringLiteral("145.50000"));
    m_messages.clear();
    m_form->startWrite();
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty() && m_form->isEnabled() && !m_form->clone()->verifying(),
                             20000);
    QCOMPARE(m_messages.last().text, QStringLiteral("写入成功！"));

    QList<BackupEntry> offered;
    setBackupChoiceHandler([&](const QList<BackupEntry> &backups) {
        offered = backups;
        return std::optional<QString>(first);
    });
    auto resetChoice = qScopeGuard([] { setBackupChoiceHandler({}); });
    const EditorState editors = m_form->state().editors;
    m_messages.clear();
    m_form->restoreBackupAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m_messages.size() >= 2 && m_form->isEnabled() && !m_form->clone()->verifying() &&
                                 session().phase() == CloneSession::Phase::Idle,
                             20000);
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered.first().path, first);
    QVERIFY(m_messages.first().text.contains(QFileInfo(first).fileName())); // the confirmation
    QCOMPARE(m_messages.last().text, QStringLiteral("写入成功！"));
    QCOMPARE(m_messages.last().informativeText,
             QStringLiteral("对讲机已恢复为备份 %1 中的数据；编辑中的数据没有改变。\n"
                            "已校验：对讲机中的数据与写入的完全一致。")
                 .arg(QFileInfo(first).fileName()));
    QVERIFY(m_form->state().editors == editors);
    // A fresh backup of the radio as the write had left it came first.
    const QList<BackupEntry> now = BackupStore().list();
    QCOMPARE(now.size(), 2);
    QFile fresh(now.first().path);
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    QVERIFY(fresh.readAll() != original);
    QCOMPARE(stopRadio(), original);
}

void TestCloneLink::restoreThatStoppedLeavesNextWriteAlone()
{
    // A restore whose read never got an answer sent nothing; the next write
    // must send the editors, not the backup the restore had in hand.
    const QByteArray original = filledRadio(1);
    // A read takes 36 answers: the restore's handshake is the 37th.
    QVERIFY(startRadio(original, {"--no-pace", "--drop", "37"}));
    m_form->startRead();
    QVERIFY(waitForMessage(QStringLiteral("读取成功！")));
    QTRY_VERIFY(m_form->isEnabled());
    const QString backup = m_form->clone()->lastBackup();
    setBackupChoiceHandler([&](const QList<BackupEntry> &) { return std::optional<QString>(backup); });
    auto resetChoice = qScopeGuard([] { setBackupChoiceHandler({}); });
    m_messages.clear();
    m_form->restoreBackupAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m_messages.size() >= 3 && m_form->isEnabled() &&
                                 session().phase() == CloneSession::Phase::Idle,
                             20000);
    QVERIFY(m_messages.at(1).buttons.testFlag(QMessageBox::Retry)); // the restore's read timed out

    m_form->state().editors.channels.setCell(1, 1, QStringLiteral("145.50000"));
    m_form->state().editors.channels.setCell(2, 1, QStringLiteral("145.50000"));
    const EditorState editors = m_form->state().editors;
    m_messages.clear();
    m_form->startWrite();
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty() && m_form->isEnabled() && !m_form->clone()->verifying(),
                             20000);
    QCOMPARE(m_messages.last().text, QStringLiteral("写入成功！"));
    WriteImage expected = WriteImage::sentFrom(ReadImage::fromByteArray(original));
    encodeImage(editors, ReadImage::fromByteArray(original), 1, expected, Language::Chinese);
    const QByteArray after = stopRadio();
    QCOMPARE(after.mid(layout::channelAddress(1), 16),
             laidOver(original, expected).mid(layout::channelAddress(1), 16));
    QVERIFY(after != original);
}

KORVEL_TEST_MAIN(TestCloneLink)
#include "tst_clonelink.moc"
