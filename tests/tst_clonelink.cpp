// Read and write sessions end to end: the main window, the real serial port
// component and the radio simulator on a pseudo-terminal.

#include "testenv.h"

#include "app/ui/filedialogs.h"
#include "app/ui/languagedialog.h"
#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"
#include "editors/optionalfeatures.h"
#include "image/transfer.h"
#include "link/serialport.h"
#include "link/ui/clonewindowhost.h"
#include "link/ui/progresswindow.h"

#include <QComboBox>
#include <QElapsedTimer>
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
    void writeSendsEncodedBytesOnly();
    void readThenWriteGivesBackRadioBytes();
    void radioBytesSurviveLanguageAndFiles_data();
    void radioBytesSurviveLanguageAndFiles();
    void pulledCableDuringWrite();
    void openFailureExplained_data();
    void openFailureExplained();
};

void TestCloneLink::readFillsEditors()
{
    // A radio image that a write could have produced, over the pattern.
    EditorState source;
    fillEditors(source);
    WriteImage written;
    encodeImage(source, ReadImage::fromByteArray(patternImage()), 1, written, Language::Chinese);
    const QByteArray radio = laidOver(patternImage(), written);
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
    EditorState source;
    fillEditors(source);
    WriteImage image;
    encodeImage(source, ReadImage::fromByteArray(patternImage()), 2, image, Language::Chinese);
    const QByteArray radio = laidOver(patternImage(), image);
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
    EditorState source;
    fillEditors(source);
    WriteImage image;
    encodeImage(source, ReadImage::fromByteArray(patternImage()), 1, image, Language::Chinese);
    const QByteArray radio = laidOver(patternImage(), image);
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
    QVERIFY(startRadio(patternImage(), {"--no-pace", "--hangup-after", "20"}));
    m_form->startWrite();
    QVERIFY(waitForMessage(QStringLiteral("请检查所有连线和端口设置"), 5000));
    QCOMPARE(m_messages.last().caption, QStringLiteral("错误"));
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

KORVEL_TEST_MAIN(TestCloneLink)
#include "tst_clonelink.moc"
