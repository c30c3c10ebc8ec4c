// The program builds on Windows and macOS as well as Linux: code that needs a
// platform's own headers lives in files named *_unix.cpp / *_win.cpp, which
// the build picks by platform. This checks the source tree for platform
// headers anywhere else. tests/, bench/ and tools/radiosim/ are exempt: they
// run on Unix only and need openpty() and friends for their pseudo-terminals.

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Headers of POSIX, Linux, BSD or Windows that Qt's portable API replaces.
const QRegularExpression &platformInclude()
{
    // Anchored at line start through MultilineOption, so a line beginning with "//" never matches.
    // Blanks are allowed before and after "#" and before the bracket, as in "  #  include
    // <sys/ioctl.h>". A folder such as sys/ or net/ must come right after the bracket, so
    // "link/sys.h" is not flagged while any header under those folders is. CaseInsensitiveOption
    // lets <Windows.h> match the windows\.h entry.
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*#\\s*include\\s*[<\"]"
            "((sys|linux|asm|arpa|netinet|net|mach|IOKit)/[^>\"]+"
            "|termios\\.h|termio\\.h|unistd\\.h|fcntl\\.h|pty\\.h|util\\.h|libutil\\.h|poll\\.h"
            "|spawn\\.h|dlfcn\\.h|pwd\\.h|grp\\.h|dirent\\.h|syslog\\.h|netdb\\.h|pthread\\.h|utmp\\.h"
            "|windows\\.h|winsock2?\\.h|io\\.h|direct\\.h|process\\.h|setupapi\\.h|devguid\\.h"
            ")[>\"]"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    // Function-local static, built on the first call and reused for every line of every file
    // scanned.
    return re;
}

// Compared with a folder's whole path relative to the scan root, "/"-separated. So
// "tools/radiosim" is skipped while "tools" itself and "tools/other" are still scanned.
const QStringList ExemptFolders{QStringLiteral("tests"), QStringLiteral("bench"),
                                QStringLiteral("tools/radiosim")};

// Depth-first walk: subfolders first, then this folder's source files, both in name order,
// appending one message per hit to found. relative is the path below root and is empty for root
// itself.
void scanFolder(const QString &root, const QString &relative, QStringList &found)
{
    const QDir dir(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
    // Gives reports relative to root, e.g. "link/port.h:1: …"; the test checks that each report
    // starts with the written path.
    const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString sub = prefix + entry.fileName();
        // Hidden folders, build trees (a CMakeCache.txt) and the exempt folders are skipped.
        if (entry.fileName().startsWith(QLatin1Char('.')) || entry.isSymLink() ||
            QFileInfo::exists(entry.filePath() + QStringLiteral("/CMakeCache.txt")) ||
            ExemptFolders.contains(sub))
            continue;
        // Symlinked folders are skipped too, so a link cannot lead the walk back into a tree it is
        // already in. The relative path passed down is what ExemptFolders is matched against.
        scanFolder(root, sub, found);
    }
    // Only these suffixes are read. The _unix/_win exemption below applies only to .cpp names, so
    // a header such as x_unix.h is still scanned.
    const QStringList sources{"*.cpp", "*.h", "*.hpp", "*.c", "*.cc", "*.mm"};
    for (const QFileInfo &entry : dir.entryInfoList(sources, QDir::Files, QDir::Name)) {
        const QString name = entry.fileName();
        if (name.endsWith(QStringLiteral("_unix.cpp")) || name.endsWith(QStringLiteral("_win.cpp")))
            continue;
        QFile file(entry.filePath());
        // An unreadable file counts as a finding, so the tree check fails instead of passing over
        // it.
        if (!file.open(QIODevice::ReadOnly)) {
            found.append(prefix + name + QStringLiteral(": cannot be read"));
            continue;
        }
        // Split on "\n" only. The "\r" of a CRLF line sits after the closing bracket, which the
        // pattern does not anchor, so it still matches; trimmed() drops it from the report.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // i is zero-based; the report adds 1, so a hit on the first line reads "link/port.cpp:1:
        // #include <termios.h>".
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (platformInclude().match(lines.at(i)).hasMatch())
                found.append(
                    QStringLiteral("%1%2:%3: %4").arg(prefix, name).arg(i + 1).arg(lines.at(i).trimmed()));
    }
}

// "file:line: #include <...>" for every platform header outside the platform files.
QStringList platformHeaders(const QString &root)
{
    QStringList found;
    // An empty relative path starts at root itself, so every report is relative to root.
    scanFolder(root, QString(), found);
    return found;
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Parent folders are created first, so rows can name nested paths such as "app/ui/main.cpp".
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A QVERIFY failure here records the failure and returns from this helper only.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestPortableHeaders : public QObject
{
    Q_OBJECT
private slots:
    void findsPlatformHeaders_data();
    void findsPlatformHeaders();
    void sourceTreeIsPortable();
};

// Each row writes one file under a fresh temporary root and states whether exactly one report is
// expected.
void TestPortableHeaders::findsPlatformHeaders_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("reported");
    // clang-format off
    QTest::newRow("termios in core")        << "link/port.cpp"          << QByteArray("#include <termios.h>\n")      << true;
    QTest::newRow("sys header, spaced")     << "app/ui/main.cpp"        << QByteArray("  #  include <sys/ioctl.h>\n") << true;
    QTest::newRow("linux header in a .h")   << "link/port.h"            << QByteArray("#include \"linux/serial.h\"\n") << true;
    QTest::newRow("unistd in a tool")       << "tools/cli/host.cpp"     << QByteArray("#include <unistd.h>\n")       << true;
    QTest::newRow("fcntl")                  << "files/x.cpp"            << QByteArray("#include <fcntl.h>\n")        << true;
    QTest::newRow("pty")                    << "link/x.cpp"             << QByteArray("#include <pty.h>\n")          << true;
    QTest::newRow("windows")                << "link/x.cpp"             << QByteArray("#include <Windows.h>\n")      << true;
    QTest::newRow("unix file")              << "link/port_unix.cpp"     << QByteArray("#include <termios.h>\n")      << false;
    QTest::newRow("windows file")           << "link/port_win.cpp"      << QByteArray("#include <windows.h>\n")      << false;
    QTest::newRow("tests")                  << "tests/tst_x.cpp"        << QByteArray("#include <pty.h>\n")          << false;
    QTest::newRow("bench")                  << "bench/bench_x.cpp"      << QByteArray("#include <sys/wait.h>\n")     << false;
    QTest::newRow("simulator")              << "tools/radiosim/main.cpp" << QByteArray("#include <pty.h>\n")         << false;
    QTest::newRow("other tool")             << "tools/other/main.cpp"   << QByteArray("#include <pty.h>\n")          << true;
    // Skipped because the test places a CMakeCache.txt in build/, marking it as a build tree.
    QTest::newRow("build tree")             << "build/gen/x.cpp"        << QByteArray("#include <unistd.h>\n")       << false;
    // Three lines, none a platform header: "link/sys.h" has its sys folder below link/, not right
    // after the bracket.
    QTest::newRow("portable headers")       << "link/x.cpp"             << QByteArray("#include <cstdio>\n#include <QSerialPort>\n#include \"link/sys.h\"\n") << false;
    QTest::newRow("commented out")          << "link/x.cpp"             << QByteArray("// #include <unistd.h>\n")    << false;
    // clang-format on
}

void TestPortableHeaders::findsPlatformHeaders()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, reported);
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    // CMakeCache.txt is not a source suffix, so this marker never produces a report of its own.
    writeFile(root + "/build/CMakeCache.txt", "");
    writeFile(root + "/" + file, content);
    const QStringList found = platformHeaders(root);
    // Every row's content holds at most one platform include, so the count is 0 or 1.
    QCOMPARE(found.size(), reported ? 1 : 0);
    if (reported)
        QVERIFY2(found.first().startsWith(file + ":"), qPrintable(found.first()));
}

void TestPortableHeaders::sourceTreeIsPortable()
{
    // The source root is taken two folders above the test data folder. The two existence checks
    // make sure the real tree is scanned; an empty or wrong folder would otherwise give no
    // findings and pass.
    const QString root = QFileInfo(QStringLiteral(KORVEL_TEST_DATA "/../..")).canonicalFilePath();
    QVERIFY(QFileInfo::exists(root + "/CMakeLists.txt"));
    QVERIFY(QFileInfo::exists(root + "/link/portfailure_unix.cpp"));
    const QStringList found = platformHeaders(root);
    QVERIFY2(found.isEmpty(),
             qPrintable("platform headers outside *_unix.cpp / *_win.cpp:\n" + found.join('\n')));
}

KORVEL_TEST_MAIN(TestPortableHeaders)
#include "tst_portableheaders.moc"
