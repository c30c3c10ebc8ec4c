#pragma once
// The command line of korvel-cli: a command word, then positional arguments
// and options in any order. Options take the forms "-o FILE", "--output FILE"
// and "--output=FILE"; "--" ends the options. Nothing here prints or exits:
// a mistake comes back as a message, and main turns it into exit status 2.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel::cli {

/** One option a command accepts. */
struct OptionSyntax
{
    QString longName;    // without the dashes, such as "output"
    QChar shortName;     // such as 'o'; null when there is none
    QString valueName;   // such as "FILE"; empty for a switch
    QStringList allowed; // the values it accepts; empty for any value
};

/** What a command accepts, and the text its --help shows. */
struct CommandSyntax
{
    QString name;
    QString synopsis; // the arguments after the command word, for the usage line
    QStringList positionalNames;
    QList<OptionSyntax> options;
    QStringList requiredOptions; // long names
    QString help;                // the description under the usage line
};

/** A command line split up against its CommandSyntax. */
struct ParsedCommand
{
    QStringList positionals;
    QMap<QString, QString> values; // long name -> value (switches map to an empty text)
    bool help = false;

    bool has(const QString &longName) const { return values.contains(longName); }
    QString value(const QString &longName) const { return values.value(longName); }
};

/** The commands korvel-cli knows, in the order the overview help lists them. */
const QList<CommandSyntax> &commands();
/** The command of that name, or nothing. */
const CommandSyntax *findCommand(const QString &name);

/** Splits args (the words after the command word); on a mistake returns nothing and sets error. */
std::optional<ParsedCommand> parseCommand(const CommandSyntax &syntax, const QStringList &args,
                                          QString *error);

/** "Usage: korvel-cli NAME SYNOPSIS". */
QString usageLine(const CommandSyntax &syntax);
/** The full --help text of a command. */
QString commandHelp(const CommandSyntax &syntax);
/** The --help text of the program itself. */
QString overviewHelp();

} // namespace korvel::cli
