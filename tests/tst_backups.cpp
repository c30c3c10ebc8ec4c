// Automatic backups, the comparison of a write with its read-back, and the
// words a user gets after a session that did not finish.

#include "testenv.h"

#include "files/backupstore.h"
#include "image/imagecheck.h"
#include "imagedump.h"
#include "link/sessionoutcome.h"

#include <QTemporaryDir>

using namespace korvel;

// Registers both enums with Qt's meta-type system, which QTest::addColumn and QFETCH need before a
// data row can carry a value of that type, as outcomeWords_data does with SessionOutcome.
Q_DECLARE_METATYPE(korvel::SessionOutcome)
Q_DECLARE_METATYPE(korvel::Language)

namespace {

// Every test starts from the same hand-made image in tests/data; if the dump cannot be read,
// loadDump has already failed the test and returns an empty array.
ReadImage canonical()
{
    return ReadImage::fromByteArray(test::loadDump(QStringLiteral("canonical.hex")));
}

// Timestamps are written in ISO form without an offset, so they parse as local time; the backup
// names checked below are built from these same clock fields.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

// Each `_data` slot fills a QTest table that the slot of the same name without `_data` runs once
// per row.
class TestBackups : public QObject
{
    Q_OBJECT
private slots:
    void backupIsTheExactImageNamedByTimeAndModel();
    void listShowsNewestFirstAndSkipsOtherFiles();
    void onlyTheNewestAreKept();
    void unwritableFolderIsAFailureWithAMessage();
    void loadRefusesAFileOfTheWrongSize();

    void comparisonNamesWhatDiffers_data();
    void comparisonNamesWhatDiffers();
    void unsentAddressesAreNotCompared();

    void outcomeWords_data();
    void outcomeWords();
};

// Traces the naming rule: 2026-12-12T18:40:05 becomes 2026-12-12_18-40-05, followed by the model
// read from the image and then .bin.
void TestBackups::backupIsTheExactImageNamedByTimeAndModel()
{
    QTemporaryDir dir;
    // The nested folder does not exist yet, so save has to create the whole path before it writes.
    const BackupStore store(dir.path() + "/nested/backups"); // the folder is created on first use
    const ReadImage image = canonical();
    const BackupResult saved = store.save(image, at("2026-12-12T18:40:05"));
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(QFileInfo(saved.path).fileName(), QStringLiteral("2026-12-12_18-40-05_3207.bin"));
    const BackupLoad loaded = BackupStore::load(saved.path);
    QVERIFY(loaded.image);
    QCOMPARE(loaded.image->toByteArray(), image.toByteArray());

    // A second backup within the same second never replaces the first.
    ReadImage other = image;
    // The model in the file name comes from the image bytes, so changing this one byte alone turns
    // 3207 into unknown.
    other.setByte(0x1B9, '9'); // no known model any more
    const BackupResult second = store.save(other, at("2026-12-12T18:40:05"));
    QVERIFY(second.ok);
    QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("2026-12-12_18-40-05_unknown.bin"));
    const BackupResult third = store.save(image, at("2026-12-12T18:40:05"));
    // Same second and same model as the first backup, so the name gains -2 instead of overwriting
    // the file already saved.
    QCOMPARE(QFileInfo(third.path).fileName(), QStringLiteral("2026-12-12_18-40-05_3207-2.bin"));
    // Reloading the first file proves that neither later save touched it.
    QCOMPARE(BackupStore::load(saved.path).image->toByteArray(), image.toByteArray());
    // Neither pattern may match anything: save must leave only finished .bin files and no
    // temporary or hidden files behind.
    QVERIFY(!QDir(store.folder()).entryList({"*.tmp", ".*"}, QDir::Files | QDir::Hidden).size());
}

// Two real backups sit next to two decoys: one has a backup-shaped name but only 5 bytes, the
// other has 1024 bytes but no backup-shaped name; list has to skip both.
void TestBackups::listShowsNewestFirstAndSkipsOtherFiles()
{
    QTemporaryDir dir;
    const BackupStore store(dir.path());
    ReadImage image = canonical();
    QVERIFY(store.save(image, at("2026-01-02T03:04:05")).ok);
    // A default ReadImage has no known model, which is why the newest entry lists unknown.
    QVERIFY(store.save(ReadImage(), at("2026-05-01T00:00:00")).ok);
    QFile stray(dir.filePath("2026-06-01_00-00-00_3207.bin")); // right name, wrong size
    QVERIFY(stray.open(QIODevice::WriteOnly) && stray.write("short") == 5);
    stray.close();
    QFile notes(dir.filePath("notes.bin"));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write(image.toByteArray()) == 1024);
    notes.close();

    const QList<BackupEntry> entries = store.list();
    QCOMPARE(entries.size(), 2);
    // Newest first: the May backup comes before the January one even though it was saved second.
    QCOMPARE(entries.at(0).taken, at("2026-05-01T00:00:00"));
    QCOMPARE(entries.at(0).model, QStringLiteral("unknown"));
    QCOMPARE(entries.at(1).model, QStringLiteral("3207"));
    // The listed frequencies are firstFrequencies of the image with the same count, and for the
    // canonical image the first one is not empty.
    QCOMPARE(entries.at(1).frequencies, firstFrequencies(image, BackupStore::ListedFrequencies));
    QCOMPARE(entries.at(1).frequencies.size(), BackupStore::ListedFrequencies);
    QVERIFY(!entries.at(1).frequencies.first().isEmpty());
}

// Kept + 3 backups are saved one second apart at offsets 0 to Kept + 2; afterwards the list must
// run from offset Kept + 2 down to offset 3, so the three oldest are gone.
void TestBackups::onlyTheNewestAreKept()
{
    QTemporaryDir dir;
    const BackupStore store(dir.path());
    const QDateTime first = at("2026-01-01T00:00:00");
    for (int i = 0; i < BackupStore::Kept + 3; ++i)
        QVERIFY(store.save(ReadImage(), first.addSecs(i)).ok);
    const QList<BackupEntry> entries = store.list();
    QCOMPARE(entries.size(), BackupStore::Kept);
    QCOMPARE(entries.first().taken, first.addSecs(BackupStore::Kept + 2));
    QCOMPARE(entries.last().taken, first.addSecs(3));
}

void TestBackups::unwritableFolderIsAFailureWithAMessage()
{
    // A file where the folder should be stops even a process running as root.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("backups"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Creating the folder fails because a plain file already holds its path.
    const BackupResult result = BackupStore(dir.filePath("backups")).save(canonical());
    QVERIFY(!result.ok);
    QVERIFY(result.path.isEmpty());
    // The message has to name the folder, so the user can see where the backup could not be
    // written.
    QVERIFY(result.message.contains(dir.filePath("backups")));
}

void TestBackups::loadRefusesAFileOfTheWrongSize()
{
    QTemporaryDir dir;
    // 0, 1023 and 1025 bytes sit on either side of the 1024-byte image; Truncate makes each pass
    // rewrite the same file at exactly that size.
    for (const int size : {0, 1023, 1025}) {
        QFile file(dir.filePath("b.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(size, '\xFF'));
        file.close();
        const BackupLoad loaded = BackupStore::load(file.fileName());
        QVERIFY(!loaded.image);
        QVERIFY(loaded.message.contains("not a backup"));
    }
    // A file that does not exist is refused as well; only the missing image is checked here, not
    // the message.
    QVERIFY(!BackupStore::load(dir.filePath("missing.bin")).image);
}

// Each row flips the listed addresses and names the settings expected to differ. Channel n takes
// the 16 bytes from 0x10·n, so 0x01F is the last byte of channel 1, and 0x0F0 and 0x0F3 both
// belong to channel 15, which is named once.
void TestBackups::comparisonNamesWhatDiffers_data()
{
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    // clang-format off
    QTest::newRow("channel byte 15")   << QList<int>{0x01F}               << "Channel 1"                  << "信道 1";
    QTest::newRow("two bytes, one ch") << QList<int>{0x0F0, 0x0F3}        << "Channel 15"                 << "信道 15";
    QTest::newRow("squelch")           << QList<int>{0x134}               << "Optional Features, Squelch Level" << "可选功能，静噪电平";
    QTest::newRow("pf2 key")           << QList<int>{0x11E}               << "Optional Features, PF2"     << "可选功能，PF2";
    QTest::newRow("id code")           << QList<int>{0x125}               << "DTMF, ID Code"              << "DTMF，ID码";
    QTest::newRow("stun code")         << QList<int>{0x1F3}               << "DTMF, Stun Code"            << "DTMF，遥毙码";
    QTest::newRow("autodial 3")        << QList<int>{0x22F}               << "DTMF, Autodial Memory 3"    << "DTMF，自动拨号存储器 3";
    QTest::newRow("message line 2")    << QList<int>{0x33F}               << "Optional Features, Embedded Message 2" << "可选功能，嵌入信息 2";
    QTest::newRow("carried byte")      << QList<int>{0x16A}               << "Fixed settings"             << "固定设置";
    QTest::newRow("model block")       << QList<int>{0x1BC}               << "Model data"                 << "机型数据";
    // Channel 2 is expected first although 0x17F is listed first, so the names do not follow the
    // order the addresses are given in.
    QTest::newRow("ch 2 and scan")     << QList<int>{0x17F, 0x020}        << "Channel 2, Scan Add (channels 9-16)" << "信道 2, 扫描添加（信道 9-16）";
    // clang-format on
}

void TestBackups::comparisonNamesWhatDiffers()
{
    QFETCH(QList<int>, addresses);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    const ReadImage radio = canonical();
    const WriteImage sent = WriteImage::sentFrom(radio);
    // An unchanged read-back must compare equal; otherwise every difference counted below would be
    // off.
    QVERIFY(compareWritten(sent, radio).isEmpty());

    ReadImage readBack = radio;
    for (const int address : addresses)
        readBack.setByte(address, std::uint8_t(radio.byte(address) ^ 0x5A));
    const QList<ImageDifference> differences = compareWritten(sent, readBack);
    QCOMPARE(differences.size(), addresses.size());
    for (const ImageDifference &d : differences) {
        QVERIFY(addresses.contains(d.address));
        // Each difference reports the byte that was sent, taken from the original radio image, and
        // the byte that was read back.
        QCOMPARE(d.sent, radio.byte(d.address));
        QCOMPARE(d.found, readBack.byte(d.address));
    }
    QCOMPARE(differingSettings(differences, Language::English).join(", "), english);
    QCOMPARE(differingSettings(differences, Language::Chinese).join(", "), chinese);
}

// Fully inverting four addresses outside the sent set must go unnoticed. The loop then flips one
// address at a time across all 1024, so the total counts how many addresses the comparison covers:
// 776, which leaves 248 uncompared.
void TestBackups::unsentAddressesAreNotCompared()
{
    const ReadImage radio = canonical();
    ReadImage readBack = radio;
    for (const int address : {0x180, 0x1B7, 0x340, 0x3FF})
        readBack.setByte(address, std::uint8_t(radio.byte(address) ^ 0xFF));
    QVERIFY(compareWritten(WriteImage::sentFrom(radio), readBack).isEmpty());
    // Every one of the 776 sent bytes is compared.
    int compared = 0;
    for (int address = 0; address < ReadImage::Size; ++address) {
        ReadImage changed = radio;
        changed.setByte(address, std::uint8_t(radio.byte(address) ^ 1));
        compared += int(compareWritten(WriteImage::sentFrom(radio), changed).size());
    }
    QCOMPARE(compared, 776);
}

// A row lists the session facts and word fragments the message must contain in each language; only
// containment is checked, never the whole text.
void TestBackups::outcomeWords_data()
{
    QTest::addColumn<SessionOutcome>("outcome");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("endSent");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QStringList>("englishParts");
    QTest::addColumn<QStringList>("chineseParts");
    // The facts carry a full path, yet the rows expect only the file name
    // 2026-12-12_18-40-05_3207.bin in the text.
    const QString backup = QStringLiteral("/x/backups/2026-12-12_18-40-05_3207.bin");
    // clang-format off
    QTest::newRow("no answer")          << SessionOutcome::NoAnswer     << true  << 0  << false << backup
        << QStringList{"Nothing was sent", "cable", "switched on"} << QStringList{"没有向它发送任何数据", "连线", "对讲机已打开"};
    QTest::newRow("read stopped")       << SessionOutcome::ReadStopped  << false << 0  << false << QString()
        << QStringList{"radio was not changed"} << QStringList{"对讲机没有被改动"};
    // 17 blocks sent before a stop must read as 17 of 49; with a backup, the message also points
    // to the file and to restoring from it.
    QTest::newRow("stopped, backup")    << SessionOutcome::WriteStopped << true  << 17 << false << backup
        << QStringList{"after 17 of 49 blocks", "mix of new and old", "2026-12-12_18-40-05_3207.bin", "Restore radio from backup"}
        << QStringList{"第 17 块（共 49 块）", "新旧混合", "2026-12-12_18-40-05_3207.bin", "从备份恢复对讲机"};
    // With no backup path the advice is to write again, not to restore.
    QTest::newRow("stopped, no backup") << SessionOutcome::WriteStopped << true  << 3  << false << QString()
        << QStringList{"after 3 of 49 blocks", "Write again."} << QStringList{"第 3 块（共 49 块）", "请重新写频。"};
    QTest::newRow("cancelled, blocks")  << SessionOutcome::Cancelled    << true  << 30 << false << backup
        << QStringList{"You cancelled", "after 30 of 49 blocks", "2026-12-12_18-40-05_3207.bin"}
        << QStringList{"您取消", "第 30 块（共 49 块）", "2026-12-12_18-40-05_3207.bin"};
    QTest::newRow("cancelled, none")    << SessionOutcome::Cancelled    << true  << 0  << false << backup
        << QStringList{"You cancelled", "Nothing was written"} << QStringList{"您取消", "没有向对讲机写入任何数据"};
    QTest::newRow("not confirmed")      << SessionOutcome::NotConfirmed << true  << 49 << false << backup
        << QStringList{"sent and acknowledged", "did not confirm", "verify"} << QStringList{"得到对讲机确认", "没有确认写频结束", "校验"};
    QTest::newRow("verified")           << SessionOutcome::Verified     << true  << 49 << false << QString()
        << QStringList{"Verified"} << QStringList{"已校验"};
    // A cancel that comes after all 49 blocks and the end were sent is worded like NotConfirmed,
    // not like an early cancel.
    QTest::newRow("cancelled, end sent") << SessionOutcome::Cancelled << true << 49 << true << backup
        << QStringList{"You cancelled", "sent and acknowledged", "did not confirm"}
        << QStringList{"您取消", "得到对讲机确认", "没有确认写频结束"};
    QTest::newRow("verify incomplete") << SessionOutcome::VerifyIncomplete << true << 49 << false << QString()
        << QStringList{"did not finish", "not confirmed"} << QStringList{"没有完成", "无法确认"};
    QTest::newRow("restored")          << SessionOutcome::Restored << true << 49 << false << backup
        << QStringList{"2026-12-12_18-40-05_3207.bin", "editors were not changed"}
        << QStringList{"2026-12-12_18-40-05_3207.bin", "编辑中的数据没有改变"};
    // clang-format on
}

void TestBackups::outcomeWords()
{
    QFETCH(SessionOutcome, outcome);
    QFETCH(bool, write);
    QFETCH(int, blocks);
    QFETCH(bool, endSent);
    QFETCH(QString, backup);
    QFETCH(QStringList, englishParts);
    QFETCH(QStringList, chineseParts);
    // OutcomeFacts is filled from the row field by field, and both languages are built from the
    // same facts.
    OutcomeFacts facts;
    facts.write = write;
    facts.blocksSent = blocks;
    facts.endSent = endSent;
    facts.backup = backup;
    const QString english = outcomeText(outcome, facts, Language::English);
    const QString chinese = outcomeText(outcome, facts, Language::Chinese);
    for (const QString &part : englishParts)
        QVERIFY2(english.contains(part), qPrintable(english));
    for (const QString &part : chineseParts)
        QVERIFY2(chinese.contains(part), qPrintable(chinese));
    // The old catch-all words are gone from every outcome: each says what happened.
    QVERIFY(!chinese.contains("请检查所有连线和端口设置"));
    // No '%' may remain, which rules out an unfilled %1-style placeholder in either language.
    QVERIFY(!english.contains('%') && !chinese.contains('%'));
    // U+2E80 is where the CJK radicals start, so this keeps Chinese characters out of the English
    // text.
    QVERIFY(std::none_of(english.begin(), english.end(), [](QChar c) { return c.unicode() >= 0x2E80; }));
}

// Builds main with the private XDG folders set up first; this suite gets a QApplication because
// KORVEL_TEST_CORE is not defined.
KORVEL_TEST_MAIN(TestBackups)
#include "tst_backups.moc"
