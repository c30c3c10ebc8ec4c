#include "commands.h"

#include "console.h"
#include "app/appstate.h"
#include "editors/languageswitch.h"
#include "files/backupstore.h"
#include "files/channelcsv.h"
#include "files/datafile.h"
#include "files/outputfile.h"
#include "image/imagecheck.h"
#include "image/transfer.h"
#include "link/portlist.h"
#include "link/sessionoutcome.h"
#include "print/channellistreport.h"
#include "terminalhost.h"

#include <QFile>

#include <optional>

namespace korvel::cli {

namespace {

const QString OutputOption = QStringLiteral("output");

void fail(const QString &path, const QString &message)
{
    printError(QStringLiteral("korvel-cli: %1: %2").arg(path, message));
}

Language languageOption(const ParsedCommand &parsed)
{
    return parsed.value(QStringLiteral("lang")) == QLatin1String("en") ? Language::English
                                                                       : Language::Chinese;
}

/**
 * The editors of a freshly started program in a language: the design-time
 * state, the channel numbers the main window writes when it first shows, and
 * for English the language dialog's switch.
 */
AppState freshState(Language language)
{
    AppState state;
    state.editors.channels.writeChannelNumbers();
    if (language == Language::English)
        applyLanguageChoice(state.editors, state.EnglishMode, Language::English);
    return state;
}

/** A data file opened as a program freshly started in the file's own language opens it. */
std::optional<AppState> openDataFile(const QString &path)
{
    AppState state = freshState(Language::Chinese);
    LoadResult result = LoadDataFile(state.editors, state.language(), path);
    if (result.ok() && result.conversion) {
        // Written in English: open it in an English program, so that nothing is translated.
        state = freshState(Language::English);
        result = LoadDataFile(state.editors, state.language(), path);
    }
    if (!result.ok()) {
        QString message = result.message;
        if (result.status == LoadStatus::WrongType)
            message += QStringLiteral(" (not a data file: its first line is not \"%1\")").arg(DataFileMark);
        fail(path, message);
        return std::nullopt;
    }
    refreshAfterOpen(state.editors, state.language());
    return state;
}

bool saveDataFile(const AppState &state, const QString &path)
{
    const SaveResult result = SaveDataFile(state.editors, state.language(), path);
    if (!result.ok)
        fail(path, result.message);
    else if (!result.warning.isEmpty())
        fail(path, result.warning); // written all the same: a warning, not a failure
    return result.ok;
}

/** A memory image file: exactly the radio's 1024 bytes. */
std::optional<ReadImage> loadImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.read(ReadImage::Size + 1);
    if (file.error() != QFileDevice::NoError) {
        fail(path, file.errorString());
        return std::nullopt;
    }
    if (bytes.size() != ReadImage::Size) {
        fail(path,
             QStringLiteral("not a memory image: it holds %1 bytes, a memory image %2")
                 .arg(bytes.size() > ReadImage::Size ? QStringLiteral("more than %1").arg(ReadImage::Size)
                                                     : QString::number(bytes.size()))
                 .arg(ReadImage::Size));
        return std::nullopt;
    }
    return ReadImage::fromByteArray(bytes);
}

/** Replaces a file through the checked writer; a failure leaves an existing file as it was. */
bool saveBytes(const QString &path, const QByteArray &bytes, Language language)
{
    if (const OutputResult written = writeOutputFile(path, bytes, language); !written) {
        fail(path, outputFailureMessage(path, written.error, language));
        return false;
    }
    return true;
}

/** The radio's memory after a write: the sent bytes at their addresses, the base everywhere else. */
QByteArray imageAfterWrite(const ReadImage &base, const WriteImage &written)
{
    QByteArray bytes = base.toByteArray();
    for (int address = 0; address < ReadImage::Size; ++address)
        if (writePosition(address))
            bytes[address] = char(written.byteAt(address));
    return bytes;
}

QStringList failureLines(const QList<TransferFailure> &failures, Language language)
{
    QStringList lines;
    for (const TransferFailure &failure : failures)
        lines << describeFailure(failure, language);
    return lines;
}

/** Keeps an image just read among the automatic backups, unless --no-backup; the outcome either way. */
BackupResult keepBackup(const ParsedCommand &parsed, const ReadImage &image)
{
    if (parsed.has(QStringLiteral("no-backup")))
        return {true, QString(), QString()};
    const BackupResult result = BackupStore().save(image);
    if (result.ok)
        printError(QStringLiteral("Backup: %1").arg(result.path));
    return result;
}

/** Prints the words of an outcome, a failure after "korvel-cli: ". */
void printOutcome(SessionOutcome outcome, const OutcomeFacts &facts, Language language)
{
    const QStringList lines = outcomeLines(outcome, facts, language);
    for (qsizetype i = 0; i < lines.size(); ++i)
        printError(i == 0 && isFailure(outcome) ? QStringLiteral("korvel-cli: ") + lines.at(i) : lines.at(i));
}

/** Reads the radio without touching the editors; the read's own messages say why it failed. */
bool readRadio(TerminalHost &host)
{
    host.setDecodeAfterRead(false);
    const bool ok = host.run(SessionKind::Read);
    host.setDecodeAfterRead(true);
    return ok;
}

/**
 * Reads the radio before a write and keeps what it held as a backup. False
 * when the read failed or the backup could not be saved: nothing may be sent then.
 */
bool readBeforeWrite(const ParsedCommand &parsed, TerminalHost &host)
{
    printError(QStringLiteral("Reading the radio first, to carry over the bytes it keeps."));
    if (!readRadio(host)) {
        printError(QStringLiteral("korvel-cli: the radio could not be read; nothing was written."));
        return false;
    }
    const BackupResult backup = keepBackup(parsed, host.readImage());
    if (!backup.ok) {
        OutcomeFacts facts;
        facts.reason = backup.message;
        printOutcome(SessionOutcome::BackupFailed, facts, host.language());
        return false;
    }
    host.setBackupPath(backup.path);
    return true;
}

/** The write session, then with --verify a read-back compared with every byte it sent. */
int writeAndVerify(const ParsedCommand &parsed, TerminalHost &host)
{
    if (!host.run(SessionKind::Write))
        return ExitFailed;
    if (!parsed.has(QStringLiteral("verify")))
        return ExitDone;
    const WriteImage sent = host.writeImage();
    if (!readRadio(host)) {
        printError(
            QStringLiteral("korvel-cli: the radio could not be read back; the write is not verified."));
        return ExitFailed;
    }
    keepBackup(parsed, host.readImage()); // the read-back is a backup like any read; its loss stops nothing
    OutcomeFacts facts;
    facts.differences = differingSettings(compareWritten(sent, host.readImage()), host.language());
    const SessionOutcome outcome =
        facts.differences.isEmpty() ? SessionOutcome::Verified : SessionOutcome::VerifyDiffers;
    printOutcome(outcome, facts, host.language());
    return isFailure(outcome) ? ExitFailed : ExitDone;
}

/** Asks on the terminal whether to go on; anything but y or yes is no. */
bool confirmed(const QString &question)
{
    printErrorRaw(question + QStringLiteral(" [y/N] "));
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

// ---------------------------------------------------------------------------
// The commands

int runRead(const ParsedCommand &parsed)
{
    AppState state = freshState(languageOption(parsed));
    // A target that can never take the files is refused before the radio is read.
    QStringList outputs{parsed.value(OutputOption)};
    if (parsed.has(QStringLiteral("image")))
        outputs << parsed.value(QStringLiteral("image"));
    for (const QString &output : outputs) {
        if (const std::optional<QString> refusal = refuseOutputTarget(output, state.language())) {
            fail(output, outputFailureMessage(output, *refusal, state.language()));
            return ExitFailed;
        }
    }
    state.PortName = parsed.positionals.at(0);
    SerialPort comm;
    TerminalHost host({state.editors, state.PortName, state.languageSource()}, comm);
    if (!host.run(SessionKind::Read))
        return ExitFailed;
    // The raw bytes first: they are the backup if the data file cannot be written.
    const BackupResult backup = keepBackup(parsed, host.readImage());
    if (!backup.ok)
        printError(QStringLiteral("korvel-cli: the backup could not be saved: %1").arg(backup.message));
    bool ok = backup.ok;
    if (parsed.has(QStringLiteral("image")))
        ok = saveBytes(parsed.value(QStringLiteral("image")), host.readImage().toByteArray(),
                       state.language()) &&
             ok;
    ok = saveDataFile(state, parsed.value(OutputOption)) && ok;
    return ok ? ExitDone : ExitFailed;
}

int runWrite(const ParsedCommand &parsed)
{
    const QString path = parsed.positionals.at(1);
    std::optional<AppState> state = openDataFile(path);
    if (!state)
        return ExitFailed;
    state->PortName = parsed.positionals.at(0);
    SerialPort comm;
    TerminalHost host({state->editors, state->PortName, state->languageSource()}, comm);

    // Check before the radio is touched at all, also before the read that carries its bytes.
    const QStringList failures = host.validateEditors();
    if (!failures.isEmpty()) {
        host.inform(validationMessage(failures, host.language()));
        return ExitFailed;
    }
    if (parsed.has(QStringLiteral("base"))) {
        const std::optional<ReadImage> base = loadImage(parsed.value(QStringLiteral("base")));
        if (!base)
            return ExitFailed;
        host.readImage() = *base;
    } else if (!readBeforeWrite(parsed, host)) {
        // Without a base the bytes a write carries over come from the radio itself,
        // so the write never puts zeros where the radio had data.
        return ExitFailed;
    }
    // Bytes the encode leaves as they were must be the radio's, never zeros.
    host.seedWriteImageFromRead();
    return writeAndVerify(parsed, host);
}

int runRestore(const ParsedCommand &parsed)
{
    const QString path = parsed.positionals.at(1);
    const BackupLoad backup = BackupStore::load(path);
    if (!backup.image) {
        printError(QStringLiteral("korvel-cli: ") + backup.message);
        return ExitFailed;
    }
    AppState state = freshState(languageOption(parsed));
    state.PortName = parsed.positionals.at(0);
    if (!parsed.has(QStringLiteral("yes")) &&
        !confirmed(QStringLiteral("Write %1 to the radio on %2, replacing all its settings?")
                       .arg(path, state.PortName))) {
        printError(QStringLiteral("korvel-cli: nothing was written."));
        return ExitFailed;
    }
    SerialPort comm;
    TerminalHost host({state.editors, state.PortName, state.languageSource()}, comm);
    if (!parsed.has(QStringLiteral("no-backup")) && !readBeforeWrite(parsed, host))
        return ExitFailed;
    // Every byte a write sends comes from the backup, none from the editors.
    host.setFixedWriteImage(WriteImage::sentFrom(*backup.image));
    return writeAndVerify(parsed, host);
}

int runBackups(const ParsedCommand &)
{
    for (const BackupEntry &entry : BackupStore().list())
        printOutput(QStringLiteral("%1  %2  %3  %4")
                        .arg(entry.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                             entry.model.leftJustified(7),
                             entry.frequencies.join(QLatin1Char(' ')).leftJustified(29), entry.path));
    return ExitDone;
}

int runDecode(const ParsedCommand &parsed)
{
    const std::optional<ReadImage> image = loadImage(parsed.positionals.at(0));
    if (!image)
        return ExitFailed;
    const Language language = languageOption(parsed);
    AppState state = freshState(language);
    // The end of a read session, through the same driver a session uses, without a port.
    SerialPort comm;
    TerminalHost host({state.editors, state.PortName, state.languageSource()}, comm);
    host.readImage() = *image;
    host.refreshFeatureStates();
    host.decode();
    return saveDataFile(state, parsed.value(OutputOption)) ? ExitDone : ExitFailed;
}

int runEncode(const ParsedCommand &parsed)
{
    const QString path = parsed.positionals.at(0);
    const std::optional<AppState> state = openDataFile(path);
    if (!state)
        return ExitFailed;
    ReadImage base; // all zeros unless given
    if (parsed.has(QStringLiteral("base"))) {
        const std::optional<ReadImage> loaded = loadImage(parsed.value(QStringLiteral("base")));
        if (!loaded)
            return ExitFailed;
        base = *loaded;
    }
    const int modelCode =
        parsed.has(QStringLiteral("model")) ? parsed.value(QStringLiteral("model")).toInt() : 0;
    // Seeded from the base as a write seeds it from the radio it read: bytes
    // the encode leaves alone (the model block for model 0, an identity the
    // write does not know) keep the base's values instead of becoming zeros.
    WriteImage written = WriteImage::sentFrom(base);
    const Language language = state->language();
    const QList<TransferFailure> failures = encodeImage(state->editors, base, modelCode, written, language);
    if (!failures.isEmpty()) {
        fail(path, QStringLiteral("these settings do not convert; no image was written:"));
        for (const QString &line : failureLines(failures, language))
            printError(QStringLiteral("  ") + line);
        return ExitFailed;
    }
    return saveBytes(parsed.value(OutputOption), imageAfterWrite(base, written), language) ? ExitDone
                                                                                           : ExitFailed;
}

int runCheck(const ParsedCommand &parsed)
{
    const std::optional<AppState> state = openDataFile(parsed.positionals.at(0));
    if (!state)
        return ExitFailed;
    const Language language = state->language();
    const QStringList failures = failureLines(validateForWrite(state->editors, language), language);
    if (failures.isEmpty()) {
        printOutput(QStringLiteral("ok"));
        return ExitDone;
    }
    for (const QString &line : failures)
        printOutput(line);
    return ExitFailed;
}

int runPrint(const ParsedCommand &parsed)
{
    const std::optional<AppState> state = openDataFile(parsed.positionals.at(0));
    if (!state)
        return ExitFailed;
    const QString output = parsed.value(OutputOption);
    const ReportResult result = printChannelListPdf(state->editors.channels, state->language(), output);
    if (!result.ok) {
        fail(output, result.message);
        return ExitFailed;
    }
    return ExitDone;
}

int runExport(const ParsedCommand &parsed)
{
    const std::optional<AppState> state = openDataFile(parsed.positionals.at(0));
    if (!state)
        return ExitFailed;
    const QString output = parsed.value(OutputOption);
    const ChannelCsvExport result = saveChannelsCsv(state->editors.channels, output, state->language());
    if (!result.ok) {
        fail(result.channel > 0 ? parsed.positionals.at(0) : output, result.message);
        return ExitFailed;
    }
    return ExitDone;
}

int runImport(const ParsedCommand &parsed)
{
    const QString path = parsed.positionals.at(0);
    const Language language = languageOption(parsed);
    AppState state = freshState(language);
    if (parsed.has(QStringLiteral("base"))) {
        // Opened as the program in the chosen language opens it: a file of the other language is translated.
        const QString base = parsed.value(QStringLiteral("base"));
        const LoadResult loaded = LoadDataFile(state.editors, state.language(), base);
        if (!loaded.ok()) {
            QString message = loaded.message;
            if (loaded.status == LoadStatus::WrongType)
                message +=
                    QStringLiteral(" (not a data file: its first line is not \"%1\")").arg(DataFileMark);
            fail(base, message);
            return ExitFailed;
        }
        refreshAfterOpen(state.editors, state.language());
    }
    const ChannelCsvImport result = loadChannelsCsv(path, state.editors.channels, language);
    if (!result.ok()) {
        fail(path, result.error);
        return ExitFailed;
    }
    for (const QString &note : result.notes)
        printError(QStringLiteral("korvel-cli: %1: %2").arg(path, note));
    state.editors.channels = *result.table;
    return saveDataFile(state, parsed.value(OutputOption)) ? ExitDone : ExitFailed;
}

int runPorts(const ParsedCommand &)
{
    // One port a line, named by its adapter, USB adapters first.
    for (const PortInfo &port : sortedPorts(availablePorts()))
        printOutput(portLabel(port));
    return ExitDone;
}

} // namespace

bool needsGui(const QString &command)
{
    return command == QLatin1String("print");
}

int runCommand(const QString &command, const ParsedCommand &parsed)
{
    using Runner = int (*)(const ParsedCommand &);
    static const QList<std::pair<QString, Runner>> runners = {
        {QStringLiteral("read"), runRead},       {QStringLiteral("write"), runWrite},
        {QStringLiteral("decode"), runDecode},   {QStringLiteral("encode"), runEncode},
        {QStringLiteral("check"), runCheck},     {QStringLiteral("print"), runPrint},
        {QStringLiteral("export"), runExport},   {QStringLiteral("import"), runImport},
        {QStringLiteral("ports"), runPorts},     {QStringLiteral("restore"), runRestore},
        {QStringLiteral("backups"), runBackups},
    };
    for (const auto &[name, runner] : runners)
        if (name == command)
            return runner(parsed);
    return ExitUsage;
}

} // namespace korvel::cli
