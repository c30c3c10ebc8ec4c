// Output files that cannot be written, through korvel-cli: a full file
// system, a file size limit, a read-only folder, a missing folder, a folder,
// a device node and a named pipe as the target of every kind of output. Each
// must exit 1 with a message that names the reason, and leave whatever was
// there before exactly as it was, without stray temporary files.

#include "testenv.h"

#include "clirun.h"

#include "imagedump.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace korvel;

namespace {

/** Every file under a folder with its contents, to see that nothing was added, removed or changed. */
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, it.fileInfo().isFile() ? readFile(path) : QByteArray("(special)"));
    }
    return files;
}

const QByteArray OldContents = "the old file, which must survive\n";

} // namespace

class TestOutputFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void failedOutputLeavesTheOldFile_data();
    void failedOutputLeavesTheOldFile();
    void refusalSpeaksTheLanguage_data();
    void refusalSpeaksTheLanguage();
    void encodeKeepsTheBytesAWriteKeeps();

private:
    /** A fresh folder for one case. */
    QString newFolder(const QString &name);
    /** Mounts a tmpfs of `size` bytes on `folder` (root only, in the test's own mount namespace). */
    bool mountTmpfs(const QString &folder, qint64 size);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_image; // a 1024-byte memory image
    QString m_data;  // the English data file decoded from it
    bool m_canMount = false;
    QStringList m_mounts;
    QStringList m_lockedFolders;
    int m_case = 0;
};

void TestOutputFaults::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_image = m_dir->filePath("radio.bin");
    QVERIFY(writeFile(m_image, test::loadDump("canonical.hex")));
    m_data = m_dir->filePath("radio.rk");
    const CliRun run = runCli({"decode", m_image, "-o", m_data, "--lang", "en"});
    QCOMPARE(run.exitCode, 0);

    // As root, full and read-only file systems are real tmpfs mounts in a
    // mount namespace of this process's own, which the CLI inherits and which
    // ends with the test.
    m_canMount = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void TestOutputFaults::cleanup()
{
    for (const QString &folder : std::as_const(m_lockedFolders))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_lockedFolders.clear();
    for (const QString &folder : std::as_const(m_mounts))
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    m_mounts.clear();
}

QString TestOutputFaults::newFolder(const QString &name)
{
    const QString folder = m_dir->filePath(QStringLiteral("%1-%2").arg(name).arg(++m_case));
    return QDir().mkpath(folder) ? folder : QString();
}

bool TestOutputFaults::mountTmpfs(const QString &folder, qint64 size)
{
    const QByteArray options = "size=" + QByteArray::number(size);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return false;
    m_mounts << folder;
    return true;
}

void TestOutputFaults::failedOutputLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason"); // a pattern the message matches
    // clang-format off
    const QList<std::pair<QString, QString>> targets = {
        {"full file system", "No space left on device"},
        {"file size limit",  "File too large"},
        {"read-only folder", "is not writable|Read-only file system|Permission denied"},
        {"missing folder",   "No such file or directory"},
        {"folder",           "it is a folder, not a file"},
        {"device node",      "it is not a regular file"},
        {"named pipe",       "it is not a regular file"},
    };
    // clang-format on
    for (const QString kind : {"data file", "image", "PDF", "CSV", "read image"})
        for (const auto &[target, reason] : targets)
            QTest::addRow("%s to %s", qPrintable(kind), qPrintable(target)) << kind << target << reason;
}

void TestOutputFaults::failedOutputLeavesTheOldFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    const QString suffix = kind == "PDF"         ? ".pdf"
                           : kind == "CSV"       ? ".csv"
                           : kind == "data file" ? ".rk"
                                                 : ".bin";

    // The target, and what must be there unchanged afterwards.
    QString folder = newFolder("target");
    QVERIFY(!folder.isEmpty());
    QString output = folder + "/out" + suffix;
    std::function<void()> inChild;
    bool oldFile = true;
    if (target == "full file system") {
        if (!m_canMount)
            QSKIP("a full file system needs root (for a tmpfs); the file size limit stands in for it");
        QVERIFY(mountTmpfs(folder, 64 * 1024));
        QVERIFY(writeFile(output, OldContents));
        // Fill what is left, a page at a time, until the file system says no.
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) {
        }
        filler.close();
    } else if (target == "file size limit") {
        QVERIFY(writeFile(output, OldContents));
        inChild = [] {
            ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead of killing
            const rlimit limit{200, 200};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        };
    } else if (target == "read-only folder") {
        if (m_canMount) {
            QVERIFY(mountTmpfs(folder, 64 * 1024));
            QVERIFY(writeFile(output, OldContents));
            QCOMPARE(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                             nullptr),
                     0);
        } else {
            if (::geteuid() == 0)
                QSKIP("root writes into any folder and cannot mount one read-only here");
            QVERIFY(writeFile(output, OldContents));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            m_lockedFolders << folder;
        }
    } else if (target == "missing folder") {
        output = folder + "/missing/out" + suffix;
        oldFile = false;
    } else if (target == "folder") {
        output = folder;
        QVERIFY(writeFile(folder + "/inside", OldContents));
        oldFile = false;
    } else if (target == "device node") {
        // A node of its own (the null device's numbers), so that a fault cannot harm the system's.
        if (::mknod(QFile::encodeName(output).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        oldFile = false;
    } else if (target == "named pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(output).constData(), 0666), 0);
        oldFile = false;
    }
    struct stat before
    {
    };
    QCOMPARE(::lstat(QFile::encodeName(output).constData(), &before) == 0, target != "missing folder");
    const QMap<QString, QByteArray> filesBefore = snapshot(folder);

    CliRun run;
    if (kind == "data file") {
        run = runCli({"decode", m_image, "-o", output, "--lang", "en"}, {}, inChild);
    } else if (kind == "image") {
        run = runCli({"encode", m_data, "-o", output}, {}, inChild);
    } else if (kind == "PDF") {
        run = runCli({"print", m_data, "-o", output}, {}, inChild);
    } else if (kind == "CSV") {
        run = runCli({"export", m_data, "-o", output}, {}, inChild);
    } else if (kind == "read image") {
        const QString radio = m_dir->filePath(QStringLiteral("radio-%1.bin").arg(m_case));
        QVERIFY(QFile::copy(m_image, radio));
        RadioSim sim;
        QVERIFY(sim.start(radio));
        const QString dataFile = m_dir->filePath(QStringLiteral("read-%1.rk").arg(m_case));
        run = runCli({"read", sim.device(), "-o", dataFile, "--image", output, "--lang", "en"}, {}, inChild);
        sim.stop();
    }

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains(QStringLiteral("Cannot save the file \"%1\"").arg(output)),
             qPrintable(run.errText()));
    QVERIFY2(run.errText().contains(QRegularExpression(reason)), qPrintable(run.errText()));
    QVERIFY2(run.out.isEmpty(), qPrintable(run.out));

    // The target is what it was: the same kind of file, the same bytes, no temporary files beside it.
    struct stat after
    {
    };
    QCOMPARE(::lstat(QFile::encodeName(output).constData(), &after) == 0, target != "missing folder");
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    if (oldFile)
        QCOMPARE(readFile(output), OldContents);
    QCOMPARE(snapshot(folder), filesBefore);
    QVERIFY(!QFileInfo::exists(folder + "/missing"));
}

void TestOutputFaults::refusalSpeaksTheLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("zh folder") << "zh" << false << "无法保存文件“%1”：这是一个文件夹，不是文件。\n原有文件未被改动。";
    QTest::newRow("zh pipe")   << "zh" << true  << "无法保存文件“%1”：它不是普通文件，而是设备、管道或套接字。";
    QTest::newRow("en folder") << "en" << false << "Cannot save the file \"%1\": it is a folder, not a file.\n";
    QTest::newRow("en pipe")   << "en" << true  << "Cannot save the file \"%1\": it is not a regular file but a device, a pipe or a socket.";
    // clang-format on
}

void TestOutputFaults::refusalSpeaksTheLanguage()
{
    QFETCH(QString, lang);
    QFETCH(bool, pipe);
    QFETCH(QString, message);
    QString output = newFolder("refused");
    if (pipe) {
        output += "/pipe";
        QCOMPARE(::mkfifo(QFile::encodeName(output).constData(), 0666), 0);
    }
    const CliRun run = runCli({"decode", m_image, "-o", output, "--lang", lang});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains(message.arg(output)), qPrintable(run.errText()));
}

void TestOutputFaults::encodeKeepsTheBytesAWriteKeeps()
{
    // A radio whose identity names no known model keeps its model block on a
    // write; encode with model 0 and that radio's image as base must give the
    // very bytes the radio holds after the write.
    const QByteArray base = readFile(m_image);
    QVERIFY(base.mid(0x1B8, 8) != QByteArray(8, '\0'));
    const QString encoded = m_dir->filePath("encoded.bin");
    const CliRun run = runCli({"encode", m_data, "-o", encoded, "--model", "0", "--base", m_image});
    QCOMPARE(run.exitCode, 0);

    const QString radio = m_dir->filePath("unknown-model.bin");
    QVERIFY(QFile::copy(m_image, radio));
    RadioSim sim;
    QVERIFY(sim.start(radio, {"--model", "9999"}));
    const CliRun write = runCli({"write", sim.device(), m_data, "--base", m_image});
    sim.stop();
    QCOMPARE(write.exitCode, 0);

    QCOMPARE(readFile(encoded).mid(0x1B8, 8), base.mid(0x1B8, 8));
    QCOMPARE(readFile(encoded), readFile(radio));
}

KORVEL_TEST_MAIN(TestOutputFaults)
#include "tst_outputfaults.moc"
