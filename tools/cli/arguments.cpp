/*
 * Holds the command table of korvel-cli and splits an argument list against one entry of it. The
 * table is built once and kept, and `findCommand` and `parseCommand` work from it, so pointers
 * into it stay valid for the life of the program. `parseCommand` works in three passes: a scan for
 * help, then a walk that sorts words into positionals and option values, then checks of positional
 * count and required options. The usage, command help and overview texts are built from the same
 * table, so the parser and the help never list different commands.
 */
#include "arguments.h"

namespace korvel::cli {

namespace {

// A short name of 0 becomes a null QChar, which `findOption` reads as no short form; an empty
// `allowed` list accepts any value.
OptionSyntax option(const char *longName, char shortName, const char *valueName, QStringList allowed = {})
{
    return {QString::fromLatin1(longName), shortName ? QChar::fromLatin1(shortName) : QChar(),
            QString::fromLatin1(valueName), allowed};
}

// The four output options share the long name "output" and the short 'o' but differ in the value
// name shown in messages, so each command lists only the one that fits its file type.
const OptionSyntax OutputRk = option("output", 'o', "FILE.rk");
const OptionSyntax OutputBin = option("output", 'o', "RADIO.bin");
const OptionSyntax OutputPdf = option("output", 'o', "LIST.pdf");
const OptionSyntax Lang = option("lang", 0, "zh|en", {QStringLiteral("zh"), QStringLiteral("en")});
const OptionSyntax Base = option("base", 0, "RADIO.bin");
const OptionSyntax OutputCsv = option("output", 'o', "CHANNELS.csv");
const OptionSyntax BaseRk = option("base", 0, "FILE.rk");
// An empty value name makes these switches: they take no value, and "--verify=x" is refused.
const OptionSyntax NoBackup = option("no-backup", 0, "");
const OptionSyntax Verify = option("verify", 0, "");

// Each entry gives, in order, the name, synopsis, positional names, options, required option long
// names and help text. Each required name here is "output", and each such command also lists an
// option with that long name, which the required-option check in `parseCommand` looks up.
QList<CommandSyntax> buildCommands()
{
    // The long name listed among required options, matching the "output" long name of the output
    // options.
    const QString output = QStringLiteral("output");
    return {
        {QStringLiteral("read"),
         QStringLiteral("PORT -o FILE.rk [--image RADIO.bin] [--lang zh|en] [--no-backup]"),
         {QStringLiteral("PORT")},
         {OutputRk, option("image", 0, "RADIO.bin"), Lang, NoBackup},
         {output},
         QStringLiteral(
             "Reads the radio's memory over the serial port PORT (such as /dev/ttyUSB0 or COM1)\n"
             "and saves its settings as a data file in the chosen language, as the program\n"
             "would right after start-up.\n"
             "\n"
             "  -o, --output FILE.rk   the data file to write\n"
             "  --image RADIO.bin      also keep the 1024 bytes read, as a backup\n"
             "  --lang zh|en           language of the data file and the messages (default zh)\n"
             "  --no-backup            do not keep the image read among the automatic backups\n")},
        {QStringLiteral("write"),
         QStringLiteral("PORT FILE.rk [--base RADIO.bin] [--verify] [--no-backup]"),
         {QStringLiteral("PORT"), QStringLiteral("FILE.rk")},
         {Base, Verify, NoBackup},
         {},
         QStringLiteral(
             "Checks the settings of a data file and, when all of them convert, writes them to\n"
             "the radio on PORT. Nothing is sent when a setting is wrong: every failure is listed\n"
             "with its place. The bytes a write carries over from the radio come from --base;\n"
             "without it the radio is read first, its memory kept as an automatic backup, and\n"
             "its own bytes are carried. When the backup cannot be saved nothing is written.\n"
             "\n"
             "  --base RADIO.bin   a 1024-byte image of this radio to carry bytes from\n"
             "  --verify           read the radio back after the write and compare\n"
             "  --no-backup        do not keep the image read first among the automatic backups\n")},
        {QStringLiteral("restore"),
         QStringLiteral("PORT BACKUP.bin [--yes] [--verify] [--no-backup] [--lang zh|en]"),
         {QStringLiteral("PORT"), QStringLiteral("BACKUP.bin")},
         {option("yes", 'y', ""), Verify, NoBackup, Lang},
         {},
         QStringLiteral(
             "Writes a backup (a 1024-byte image, such as one listed by \"backups\") back to the\n"
             "radio on PORT exactly: every byte a write sends comes from the backup. The radio's\n"
             "memory is read and kept as a fresh backup first.\n"
             "\n"
             "  -y, --yes          do not ask for confirmation\n"
             "  --verify           read the radio back after the write and compare\n"
             "  --no-backup        do not read and keep the radio's memory first\n"
             "  --lang zh|en       language of the messages (default zh)\n")},
        {QStringLiteral("backups"),
         QString(),
         {},
         {},
         {},
         QStringLiteral("Lists the automatic backups of radios read, newest first: date, time, model,\n"
                        "the first channels' receive frequencies and the file.\n")},
        {QStringLiteral("decode"),
         QStringLiteral("RADIO.bin -o FILE.rk [--lang zh|en]"),
         {QStringLiteral("RADIO.bin")},
         {OutputRk, Lang},
         {output},
         QStringLiteral("Turns a 1024-byte memory image into a data file, exactly as a read session right\n"
                        "after start-up followed by Save would.\n"
                        "\n"
                        "  -o, --output FILE.rk   the data file to write\n"
                        "  --lang zh|en           language of the data file (default zh)\n")},
        {QStringLiteral("encode"),
         QStringLiteral("FILE.rk -o RADIO.bin [--base RADIO.bin] [--model 0|1|2]"),
         {QStringLiteral("FILE.rk")},
         {OutputBin, Base,
          option("model", 0, "0|1|2", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})},
         {output},
         QStringLiteral("Turns a data file into the 1024-byte image the radio would hold after a write:\n"
                        "the bytes a write sends, laid over the base image at their radio addresses.\n"
                        "\n"
                        "  -o, --output RADIO.bin   the image to write\n"
                        "  --base RADIO.bin         the radio's image before the write (default all zeros)\n"
                        "  --model 0|1|2            the model the radio names itself as: 1 for 3207,\n"
                        "                           2 for 2207, 0 for neither (default 0)\n")},
        {QStringLiteral("check"),
         QStringLiteral("FILE.rk"),
         {QStringLiteral("FILE.rk")},
         {},
         {},
         QStringLiteral("Loads a data file and checks that every setting converts for the radio.\n"
                        "Prints \"ok\", or every failure with its place (exit status 1).\n")},
        {QStringLiteral("print"),
         QStringLiteral("FILE.rk -o LIST.pdf"),
         {QStringLiteral("FILE.rk")},
         {OutputPdf},
         {output},
         QStringLiteral("Prints the channel list of a data file to a PDF file (A4).\n"
                        "\n"
                        "  -o, --output LIST.pdf   the PDF file to write\n")},
        {QStringLiteral("export"),
         QStringLiteral("FILE.rk -o CHANNELS.csv"),
         {QStringLiteral("FILE.rk")},
         {OutputCsv},
         {output},
         QStringLiteral("Writes the 16 channels of a data file as a CSV channel list (UTF-8, one row a\n"
                        "channel, empty channels included) that reads the same in either language.\n"
                        "\n"
                        "  -o, --output CHANNELS.csv   the channel list to write\n")},
        {QStringLiteral("import"),
         QStringLiteral("CHANNELS.csv -o FILE.rk [--base FILE.rk] [--lang zh|en]"),
         {QStringLiteral("CHANNELS.csv")},
         {OutputRk, BaseRk, Lang},
         {output},
         QStringLiteral(
             "Reads a CSV channel list, as export writes it or in the layout of common multi-radio\n"
             "programming tools (header Location,Name,Frequency,...), into the 16 channels of a data\n"
             "file. Every value is checked as if typed into the channel table; when one does not\n"
             "convert, its line and column are named and nothing is written. Notes about rows or\n"
             "columns left out go to standard error.\n"
             "\n"
             "  -o, --output FILE.rk   the data file to write\n"
             "  --base FILE.rk         the data file whose other settings to keep (opened in the\n"
             "                         --lang language, translated if it was saved in the other);\n"
             "                         default the settings of a freshly started program\n"
             "  --lang zh|en           language of the data file and the messages (default zh)\n")},
        {QStringLiteral("ports"),
         QString(),
         {},
         {},
         {},
         QStringLiteral("Lists the serial ports of this computer, one a line, each with the adapter\n"
                        "behind it when the system names one; USB adapters first.\n")},
    };
}

// Compares whole words only: "--output=x" is split before it gets here. The returned pointer
// points into `syntax.options`. For example, "-o" matches short 'o', but "--o" matches nothing.
const OptionSyntax *findOption(const CommandSyntax &syntax, const QString &word)
{
    // word is "--name" or "-x"
    for (const OptionSyntax &option : syntax.options) {
        // Long names need exactly two dashes.
        if (word == QLatin1String("--") + option.longName)
            return &option;
        // Skips options whose short name is null, so a lone "-" never matches an option with no
        // short form.
        if (!option.shortName.isNull() && word == QLatin1Char('-') + option.shortName)
            return &option;
    }
    // No match makes the caller report "unknown option".
    return nullptr;
}

/** "a or b", "a, b or c". */
QString choices(const QStringList &values)
{
    // Joins all but the last with commas and puts "or" before the last: {"zh","en"} gives "zh or
    // en", {"0","1","2"} gives "0, 1 or 2". One value is returned as is, and none gives an empty
    // text.
    return values.size() < 2 ? values.join(QString())
                             : values.mid(0, values.size() - 1).join(QStringLiteral(", ")) +
                                   QStringLiteral(" or ") + values.last();
}

// Always the long form, even when the user typed "-o", so messages name the option rather than the
// word typed.
QString optionLabel(const OptionSyntax &option)
{
    return QLatin1String("--") + option.longName;
}

} // namespace

// A function-local static, built on the first call; the reference returned and any pointer into it
// stay valid until the program ends.
const QList<CommandSyntax> &commands()
{
    static const QList<CommandSyntax> list = buildCommands();
    return list;
}

// Exact, case-sensitive match on the command word; the first entry of that name wins.
const CommandSyntax *findCommand(const QString &name)
{
    for (const CommandSyntax &syntax : commands())
        if (syntax.name == name)
            return &syntax;
    return nullptr;
}

// Either fills `parsed` or sets `*error` and returns nothing; it never returns a partly filled
// result.
std::optional<ParsedCommand> parseCommand(const CommandSyntax &syntax, const QStringList &args,
                                          QString *error)
{
    ParsedCommand parsed;
    // Stores the message and returns an empty optional, so each check can end the parse in one
    // statement.
    auto fail = [&](const QString &message) {
        *error = message;
        return std::nullopt;
    };
    // --help wins over everything else on the line, mistakes included.
    for (const QString &word : args) {
        // Words after "--" are data, so a "--help" there is a positional and not a request for
        // help.
        if (word == QLatin1String("--"))
            break;
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            parsed.help = true;
            // Returns with only `help` set: positionals and values stay empty, and no other check
            // runs.
            return parsed;
        }
    }
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        // A word is positional after "--", when it lacks a leading dash, or when it is a lone "-".
        // So "-- -x" yields the positional "-x".
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            parsed.positionals << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = word;
        std::optional<QString> attached;
        // Only the long form takes "=": "-o=x" is looked up whole and fails as unknown. The value
        // is everything after the first "=", so "--output=a=b" gives "a=b".
        if (word.startsWith(QLatin1String("--")) && word.contains(QLatin1Char('='))) {
            name = word.section(QLatin1Char('='), 0, 0);
            attached = word.section(QLatin1Char('='), 1);
        }
        const OptionSyntax *option = findOption(syntax, name);
        if (!option)
            return fail(QStringLiteral("unknown option %1").arg(name));
        QString value;
        if (!option->valueName.isEmpty()) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                // Takes the next word whatever it is, even one that starts with a dash: "-o
                // --lang" gives "-o" the value "--lang". The index moves past it so it is not read
                // again.
                value = args.at(++i);
            } else {
                return fail(QStringLiteral("%1 needs a value (%2)").arg(name, option->valueName));
            }
            // Refuses an empty value, both "--output=" and an empty next word.
            if (value.isEmpty())
                return fail(QStringLiteral("%1 needs a value (%2)").arg(name, option->valueName));
            // Checks against the allowed list, such as "--lang fr" giving "--lang takes zh or en,
            // not fr".
            if (!option->allowed.isEmpty() && !option->allowed.contains(value))
                return fail(QStringLiteral("%1 takes %2, not %3")
                                .arg(optionLabel(*option), choices(option->allowed), value));
        } else if (attached) {
            // A switch given as "--verify=yes" is refused instead of having its text dropped.
            return fail(QStringLiteral("%1 takes no value").arg(name));
        }
        // Duplicates are keyed by long name, so "-o a --output b" is refused as given twice.
        if (parsed.values.contains(option->longName))
            return fail(QStringLiteral("%1 given twice").arg(optionLabel(*option)));
        // A switch is stored with an empty value; `has` tests only that the name is present.
        parsed.values.insert(option->longName, value);
    }
    // Counts are checked only after every word is read, since options and positionals may come in
    // any order. "write /dev/ttyUSB0" alone reports "missing FILE.rk", the first name not given.
    if (parsed.positionals.size() < syntax.positionalNames.size())
        return fail(QStringLiteral("missing %1").arg(syntax.positionalNames.at(parsed.positionals.size())));
    // Names the first extra word, the one at the index one past the last declared name.
    if (parsed.positionals.size() > syntax.positionalNames.size())
        return fail(QStringLiteral("unexpected argument %1")
                        .arg(parsed.positionals.at(syntax.positionalNames.size())));
    for (const QString &required : syntax.requiredOptions) {
        if (!parsed.has(required)) {
            // Looks up the option again by long name to find its value name for the message, such
            // as "missing --output FILE.rk".
            const OptionSyntax *option = findOption(syntax, QLatin1String("--") + required);
            return fail(QStringLiteral("missing %1 %2").arg(optionLabel(*option), option->valueName));
        }
    }
    return parsed;
}

QString usageLine(const CommandSyntax &syntax)
{
    // The program name in the usage text is fixed here rather than taken from the command line.
    QString line = QStringLiteral("Usage: korvel-cli ") + syntax.name;
    // Commands with no synopsis, such as "backups", get no trailing space.
    if (!syntax.synopsis.isEmpty())
        line += QLatin1Char(' ') + syntax.synopsis;
    return line;
}

QString commandHelp(const CommandSyntax &syntax)
{
    // Every command's help ends with the help option, which `parseCommand` handles the same way
    // for every command.
    return usageLine(syntax) + QStringLiteral("\n\n") + syntax.help +
           QStringLiteral("\n  -h, --help   show this text\n");
}

QString overviewHelp()
{
    QString text =
        QStringLiteral("Usage: korvel-cli COMMAND [ARGUMENTS]\n"
                       "\n"
                       "Reads and writes the radio's memory, turns memory images into data files and back,\n"
                       "checks and prints data files, all without windows.\n"
                       "\n"
                       "Commands:\n");
    // Lists every command in table order, each with its synopsis.
    for (const CommandSyntax &syntax : commands())
        text += QStringLiteral("  korvel-cli %1 %2\n").arg(syntax.name, syntax.synopsis);
    // These exit codes and the stderr rule describe how the rest of the tool behaves; this text
    // only states them.
    text += QStringLiteral("\n"
                           "Options:\n"
                           "  -h, --help   show this text; after a command, that command's help\n"
                           "  --version    show the version\n"
                           "\n"
                           "Exit status: 0 done, 1 the job failed, 2 the command line is wrong.\n"
                           "Messages go to standard error; only restore asks a question (--yes answers it).\n");
    return text;
}

} // namespace korvel::cli
