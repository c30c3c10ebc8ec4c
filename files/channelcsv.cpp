/*
 * Converts the radio's channel table to and from CSV text. Export walks the channel rows, checks
 * each cell and writes our own header layout in UTF-8, stopping at the first cell it cannot write.
 * Import decodes UTF-8, reads the records and picks the layout from the header: either our own, or
 * a layout that starts with Location. A RowReader then turns each row into a ChannelInput, and
 * typeChannel types that input into a copy of the table, checking the row after each cell. The
 * first problem found becomes a refusal with a line and column, while smaller losses are gathered
 * as notes.
 */
#include "files/channelcsv.h"

#include "editors/channelcheck.h"
#include "editors/vocabulary.h"
#include "files/csvrecords.h"
#include "files/outputfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>

namespace korvel {

namespace {

using Col = ChannelTable::Column;
// Rows 1 to ChannelCount of the table are channels. Export walks them in that range, and import
// uses the same range to size the per-channel line record.
constexpr int ChannelCount = ChannelTable::RowCount - 1;

// Picks one of two UTF-8 literals: the English one for Language::English, and the Chinese one for
// any other language.
QString tr2(Language language, const char *chinese, const char *english)
{
    return QString::fromUtf8(language == Language::English ? english : chinese);
}

// Wraps a value in the quote marks of the message language, so refusals show exactly what the
// field held, including blanks or spaces.
QString quotedValue(const QString &text, Language language)
{
    return tr2(language, "“%1”", "\"%1\"").arg(text);
}

enum class Joiner { And, Or };

/** "a and b", "a, b and c" (Chinese "a、b 和 c"); likewise with "or". */
QString listed(const QStringList &items, Language language, Joiner joiner)
{
    // An empty list gives an empty string and a single item gives that item alone, so no separator
    // or joining word appears.
    if (items.size() < 2)
        return items.join(QString());
    const QString head = items.mid(0, items.size() - 1).join(tr2(language, "、", ", "));
    const QString last =
        joiner == Joiner::And ? tr2(language, " 和 ", " and ") : tr2(language, " 或 ", " or ");
    return head + last + items.last();
}

// --- Values -----------------------------------------------------------------

/** The words our layout writes for the pick-list columns, in the order of the table's lists. */
const QStringList &pickWords(int column)
{
    // Each list's position must match the position of the same entry in vocab::channelEntries for
    // the column, because export and import carry values between the two by index alone.
    static const QStringList power = {"High", "Low"};
    static const QStringList bandwidth = {"Wide", "Narrow"};
    static const QStringList scan = {"Yes", "No"};
    static const QStringList signal = {"None", "DTMF"};
    static const QStringList pttId = {"Off", "On"};
    static const QStringList none;
    // Any column that is not a pick list gets the empty list, so csvEntry falls through to
    // cellEntry and usually finds nothing.
    switch (column) {
    case Col::ColPower:
        return power;
    case Col::ColBandwidth:
        return bandwidth;
    case Col::ColScan:
        return scan;
    case Col::ColSignal:
        return signal;
    case Col::ColPttId:
        return pttId;
    default:
        return none;
    }
}

/** The list position of a pick-list cell text of either language, or -1. */
int cellEntry(int column, const QString &text)
{
    // Cell texts are compared exactly, in Chinese first and then English, so a table written in
    // either language exports the same way.
    for (Language language : {Language::Chinese, Language::English})
        if (const int at = vocab::channelEntries(column, language).indexOf(text); at >= 0)
            return at;
    return -1;
}

/** The list position of a CSV word: one of ours in any case, or a cell text of either language. */
int csvEntry(int column, const QString &word)
{
    // Our CSV words match in any letter case ("high" finds position 0 of Power). Only when none
    // matches is the text tried as a cell text of either language.
    const QStringList &words = pickWords(column);
    for (int at = 0; at < words.size(); ++at)
        if (words.at(at).compare(word, Qt::CaseInsensitive) == 0)
            return at;
    return cellEntry(column, word);
}

// The Chinese none word must match exactly, while the English one may be in any case, because
// checkTone passes it upper-cased.
bool isNoneWord(const QString &text)
{
    return text == vocab::noneWord(Language::Chinese) ||
           text.compare(vocab::noneWord(Language::English), Qt::CaseInsensitive) == 0;
}

/** Frequencies are handled in units of 1e-9 MHz, exact for every decimal a channel list holds. */
constexpr qint64 Unit = 1'000'000'000;
// Nine decimals of MHz, so megahertzText always writes nine digits after the point.
constexpr int UnitDecimals = 9;
// Bounds of the accepted frequency range, inclusive at both ends, in the units above: 100 and 600
// MHz.
constexpr qint64 LowestFrequency = 100 * Unit;
constexpr qint64 HighestFrequency = 600 * Unit;

/**
 * A decimal number of MHz (digits with at most one point) in units; nothing
 * for any other text. Digits beyond the ninth decimal are rounded; a value
 * far too large for a radio frequency is held as one that is still too large.
 */
std::optional<qint64> parseMegahertz(const QString &text)
{
    // The whole part and the decimals are both optional digit runs, so "145", "145." and ".5" all
    // match. Signs, exponents and spaces do not.
    static const QRegularExpression form(QStringLiteral("^([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = form.match(text);
    // A lone point and the empty text also match the pattern, but they hold no digits, so they are
    // refused here.
    if (!match.hasMatch() || text == QLatin1String(".") || text.isEmpty())
        return std::nullopt;
    QString whole = match.captured(1);
    // Leading zeros are stripped so that the length test below counts only digits that carry
    // value. A single "0" is kept.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // More than six whole digits cannot fit a radio frequency. Returning a million MHz keeps the
    // value out of range without parsing digits that might overflow qint64.
    if (whole.size() > 6)
        return 1'000'000 * Unit;
    QString decimals = match.captured(2);
    // Rounding looks only at the tenth decimal digit. For example, "1.0000000005" has '5' there
    // and rounds up by one unit.
    const bool roundUp = decimals.size() > UnitDecimals && decimals.at(UnitDecimals) >= QLatin1Char('5');
    // The decimals are cut or padded to exactly nine digits, so "145.5" gives "500000000" and
    // "145.5" becomes 145 * Unit + 500000000.
    decimals = decimals.left(UnitDecimals).leftJustified(UnitDecimals, QLatin1Char('0'));
    return whole.toLongLong() * Unit + decimals.toLongLong() + (roundUp ? 1 : 0);
}

QString megahertzText(qint64 units)
{
    // The whole MHz are followed by the remainder, padded to nine digits. For example,
    // 145000000000 units is written as "145.000000000". Callers pass only values that are not
    // negative and are within range.
    return QStringLiteral("%1.%2").arg(units / Unit).arg(units % Unit, UnitDecimals, 10, QLatin1Char('0'));
}

bool inFrequencyRange(qint64 units)
{
    // Both limits are inclusive, so exactly 100 or 600 MHz passes.
    return units >= LowestFrequency && units <= HighestFrequency;
}

/** A CTCSS tone as a decimal number of hertz within the range the table holds. */
enum class ToneForm { Valid, NoTone, OutOfRange };
ToneForm checkToneNumber(const QString &text)
{
    // Accepts decimal hertz such as "67", "67.", "67.0" or ".5". Any other text counts as no tone
    // at all, not as a value out of range.
    static const QRegularExpression form(QStringLiteral("^(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!form.match(text).hasMatch())
        return ToneForm::NoTone;
    const double hertz = text.toDouble();
    // The number is checked against 50.0 to 254.1 Hz, inclusive at both ends. Text in the right
    // form but outside this range is reported separately, so the refusal can name the range.
    return hertz >= 50.0 && hertz <= 254.1 ? ToneForm::Valid : ToneForm::OutOfRange;
}

/** A DCS tone: "D", one to three octal digits, "N" or "I". */
bool isDcsTone(const QString &text)
{
    // The letters are upper case only, so callers must upper-case tone text first. "D23N" and
    // "D023I" both pass.
    static const QRegularExpression form(QStringLiteral("^D[0-7]{1,3}[NI]$"));
    return form.match(text).hasMatch();
}

/** Any tone text of our layout, upper-cased: empty and the None words mean no tone. */
ToneForm checkTone(const QString &text)
{
    // Callers pass upper-cased text. An empty text, a none word or a DCS code are all accepted
    // before the numeric check.
    if (text.isEmpty() || isNoneWord(text) || isDcsTone(text))
        return ToneForm::Valid;
    // Whatever is left must be a tone number in hertz.
    return checkToneNumber(text);
}

// --- Export -------------------------------------------------------------------

QString exportedFrequency(const QString &cell, bool *ok)
{
    // A blank frequency is written as an empty field and leaves ok as the caller set it, so an
    // empty transmit frequency exports as receive-only.
    if (isBlank(cell))
        return QString();
    const std::optional<qint64> units = parseMegahertz(cell);
    *ok = units && inFrequencyRange(*units);
    // The cell text is written as it stands, without being reformatted into nine decimals. ok, set
    // just above, tells the caller whether the text is a parseable frequency in range.
    return cell;
}

QString exportedTone(const QString &cell, bool *ok)
{
    // Both a blank cell and a none word export as an empty field, which import reads back as no
    // tone.
    if (isBlank(cell) || isNoneWord(cell))
        return QString();
    *ok = checkTone(cell) == ToneForm::Valid;
    // Tone cells are written unchanged. The check runs on the cell text exactly as stored, not
    // upper-cased.
    return cell;
}

} // namespace

const QStringList &channelCsvHeader()
{
    // The order of these names is the order of the table columns, because export writes fields by
    // column index and import matches this list in order.
    static const QStringList header = {"Channel", "RX MHz",    "TX MHz", "Decode tone", "Encode tone",
                                       "Power",   "Bandwidth", "Scan",   "Signalling",  "PTT ID"};
    return header;
}

ChannelCsvExport exportChannelsCsv(const ChannelTable &table, Language language)
{
    ChannelCsvExport result;
    // The header record comes first, and every channel row follows it even when the row is empty.
    QString text = csv::writeRecord(channelCsvHeader());
    // Channels are written in order, and an empty channel still writes a record that holds only
    // its number.
    for (int row = 1; row <= ChannelCount; ++row) {
        QStringList fields(ChannelTable::ColumnCount);
        fields[Col::ColChannel] = QString::number(row);
        // A row without receive frequency is no channel, whatever its other cells hold.
        if (!isBlank(table.cell(Col::ColRx, row))) {
            // The loop walks from ColRx through ColPttId in table order, so it relies on those
            // columns being contiguous.
            for (int col = Col::ColRx; col <= Col::ColPttId; ++col) {
                const QString cell = table.cell(col, row);
                // ok starts true, so a blank frequency or tone, which leaves ok unchanged, counts
                // as valid.
                bool ok = true;
                if (col == Col::ColRx || col == Col::ColTx) {
                    fields[col] = exportedFrequency(cell, &ok);
                } else if (col == Col::ColDecode || col == Col::ColEncode) {
                    fields[col] = exportedTone(cell, &ok);
                } else {
                    // A pick-list cell is turned into its list position and written as our English
                    // CSV word, whatever language the cell is in.
                    const int entry = cellEntry(col, cell);
                    ok = entry >= 0;
                    if (ok)
                        fields[col] = pickWords(col).at(entry);
                }
                // The first cell that cannot be written stops the export. No bytes are produced,
                // and the channel and column tell the caller where to look.
                if (!ok) {
                    const QString header =
                        vocab::channelHeaders(language == Language::English ? vocab::HeaderSet::English
                                                                            : vocab::HeaderSet::Chinese)
                            .at(col);
                    // These fields locate the bad cell as a table row and column, not as a CSV
                    // line.
                    result.channel = row;
                    result.column = col;
                    result.message = tr2(language, "信道 %1 的“%2”为%3，不是可导出的值。请先改正再导出。",
                                         "Channel %1, \"%2\": %3 is not a valid value. Correct it, then "
                                         "export again.")
                                         .arg(row)
                                         .arg(header, quotedValue(cell, language));
                    return result;
                }
            }
        }
        // csv::writeRecord is expected to end each record with its own line break, since the
        // records are simply appended here.
        text += csv::writeRecord(fields);
    }
    result.ok = true;
    // The text is encoded as UTF-8 with no byte order mark added here.
    result.bytes = text.toUtf8();
    return result;
}

ChannelCsvExport saveChannelsCsv(const ChannelTable &table, const QString &fileName, Language language)
{
    // Export runs in full before any file is touched, so a bad cell never leaves a partly written
    // file.
    ChannelCsvExport result = exportChannelsCsv(table, language);
    if (!result.ok)
        return result;
    // When the write fails, ok is cleared and the message explains the failure, while bytes still
    // hold the export.
    if (const OutputResult written = writeOutputFile(fileName, result.bytes, language); !written) {
        result.ok = false;
        result.message = outputFailureMessage(fileName, written.error, language);
    }
    return result;
}

namespace {

// --- Import -------------------------------------------------------------------

/** Where and why the import stops. */
struct Refusal
{
    // This is the physical CSV line, which may differ from the record's first line when a quoted
    // field spans several lines.
    int line = 0;
    int column = 0; // field from 1; 0 for the whole line or file
    QString message;
};

/** What one CSV row types into its channel: a text per table column, or nothing where it sets none. */
struct ChannelInput
{
    // An empty optional means the row leaves that column as it is, while an empty string means the
    // row types an empty cell.
    std::array<std::optional<QString>, ChannelTable::ColumnCount> cells;
    // Each entry is the CSV field that a table cell came from, so a refusal raised while typing
    // can point at the right column of the file.
    std::array<int, ChannelTable::ColumnCount> fields{}; // the field (from 0) behind each cell
    int line = 0;
};

// Columns of the other tools' layout.
const QString Location = QStringLiteral("Location");
const QString Name = QStringLiteral("Name");
const QString Frequency = QStringLiteral("Frequency");
const QString Duplex = QStringLiteral("Duplex");
const QString Offset = QStringLiteral("Offset");
const QString ToneMode = QStringLiteral("Tone");
const QString RToneFreq = QStringLiteral("rToneFreq");
const QString CToneFreq = QStringLiteral("cToneFreq");
const QString DtcsCode = QStringLiteral("DtcsCode");
const QString DtcsPolarity = QStringLiteral("DtcsPolarity");
const QString RxDtcsCode = QStringLiteral("RxDtcsCode");
const QString CrossMode = QStringLiteral("CrossMode");
const QString Mode = QStringLiteral("Mode");
const QString TStep = QStringLiteral("TStep");
const QString Skip = QStringLiteral("Skip");
const QString Comment = QStringLiteral("Comment");

// Every one of these names must appear in a Location header, in any order and any case. CrossMode
// and RxDtcsCode are optional and are looked up only when used.
const QStringList &toolColumns()
{
    static const QStringList columns = {Location, Name,      Frequency, Duplex,   Offset,
                                        ToneMode, RToneFreq, CToneFreq, DtcsCode, DtcsPolarity,
                                        Mode,     TStep,     Skip,      Comment};
    return columns;
}

/** Columns of the other layout whose values this radio cannot hold. */
const QStringList &droppedColumns()
{
    // A row whose value in one of these columns is not empty causes one combined note after the
    // import, instead of one note per row.
    static const QStringList columns = {Name, TStep, Comment};
    return columns;
}

/** Reads rows against one header and turns them into channel inputs; stops at the first refusal. */
class RowReader
{
public:
    // Header names are trimmed once here, so both column lookups and width checks use the trimmed
    // list.
    RowReader(const csv::Record &header, Language language) : m_language(language)
    {
        for (const QString &name : header.fields)
            m_names << name.trimmed();
    }

    std::optional<Refusal> refusal() const { return m_refusal; }
    QStringList notes() const { return m_notes; }

    /** The field of a named column (case-insensitive), or -1. */
    int column(const QString &name) const
    {
        // The first match wins when a header repeats a name.
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    /** False (and a refusal) when the record's field count differs from the header's. */
    bool checkWidth(const csv::Record &record)
    {
        // Every record must have exactly as many fields as the header, or later field access by
        // index could go out of range.
        if (record.fields.size() == m_names.size())
            return true;
        m_refusal = Refusal{record.line(), 0,
                            tr2(m_language, "第 %1 行有 %2 个字段，表头有 %3 个。",
                                "Line %1 has %2 fields where the header has %3.")
                                .arg(record.line())
                                .arg(record.fields.size())
                                .arg(m_names.size())};
        return false;
    }

    /** Our own layout: the channel a row names (1-16), or 0 after a refusal. */
    int ownChannel(const csv::Record &record)
    {
        // Field 0 is the Channel column of our layout.
        const QString text = record.fields.at(0).trimmed();
        // At most two digits, so a text such as "007" is refused instead of being read as 7.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
        const int channel = digits.match(text).hasMatch() ? text.toInt() : 0;
        // Channel numbers outside 1 to ChannelCount, including 0 from text that is not a number,
        // are refused.
        if (channel < 1 || channel > ChannelCount) {
            refuse(record, 0,
                   tr2(m_language, "%1不是 1 到 16 的信道号。", "%1 is not a channel number from 1 to 16.")
                       .arg(quotedValue(text, m_language)));
            return 0;
        }
        // Each channel's slot holds the line that first named it, and 0 means not yet seen. A
        // repeat is refused and names that earlier line.
        if (const int earlier = m_channelLines[channel]) {
            refuse(record, 0,
                   tr2(m_language, "信道 %1 已在第 %2 行出现过。", "channel %1 already appears on line %2.")
                       .arg(channel)
                       .arg(earlier));
            return 0;
        }
        // The line is recorded only for an accepted channel, so a refused row does not block a
        // later one.
        m_channelLines[channel] = record.line();
        return channel;
    }

    /** Our own layout: the texts a row types into its channel. */
    std::optional<ChannelInput> ownRow(const csv::Record &record, int channel)
    {
        ChannelInput input;
        input.line = record.line();
        auto field = [&](int col) { return record.fields.at(col).trimmed(); };
        // A row without a receive frequency types nothing. Any other values are dropped, with one
        // note, and the channel stays empty.
        if (field(Col::ColRx).isEmpty()) {
            for (int col = Col::ColTx; col <= Col::ColPttId; ++col) {
                if (!field(col).isEmpty()) {
                    note(tr2(m_language, "第 %1 行（信道 %2）没有接收频率，其余的值未导入。",
                             "Line %1 (channel %2) has no receive frequency; its other values were left out.")
                             .arg(record.line())
                             .arg(channel));
                    break;
                }
            }
            // The returned input has no cells, so typeChannel only clears the row.
            return input;
        }
        for (int col = Col::ColRx; col <= Col::ColPttId; ++col) {
            std::optional<QString> text;
            // Frequencies are checked for form and range. For an empty transmit field, an empty
            // string is typed instead of going through frequency().
            if (col == Col::ColRx || col == Col::ColTx) {
                // An empty transmit frequency is a channel that only receives.
                text = col == Col::ColTx && field(col).isEmpty() ? std::optional<QString>(QString())
                                                                 : frequency(record, col);
            } else if (col == Col::ColDecode || col == Col::ColEncode) {
                text = tone(record, col);
            } else if (!field(col).isEmpty()) {
                text = pick(record, col, col);
            } else {
                continue; // the new-channel default stays
            }
            if (!text)
                return std::nullopt;
            // A pick-list column left empty in the CSV is skipped above, so the channel keeps the
            // default that the receive frequency brought.
            input.cells[col] = *text;
            input.fields[col] = col;
        }
        return input;
    }

    /** The other tools' layout: the texts a row types into its channel. */
    std::optional<ChannelInput> toolRow(const csv::Record &record)
    {
        ChannelInput input;
        input.line = record.line();
        // A column that is missing gives an empty text, so optional columns read as empty.
        auto field = [&](const QString &name) {
            const int at = column(name);
            return at < 0 ? QString() : record.fields.at(at).trimmed();
        };
        // Records the text for a table column together with the CSV field it came from, for
        // placing any later refusal.
        auto set = [&](int tableColumn, const QString &text, const QString &from) {
            input.cells[tableColumn] = text;
            input.fields[tableColumn] = column(from);
        };

        // Frequency is a required column, so this index is never -1.
        const int frequencyField = column(Frequency);
        if (field(Frequency).isEmpty()) {
            refuse(record, frequencyField, tr2(m_language, "没有频率。", "the row has no frequency."));
            return std::nullopt;
        }
        // frequency() returns the trimmed text unchanged, so the receive cell keeps the file's own
        // decimals.
        const std::optional<QString> rx = frequency(record, frequencyField);
        if (!rx)
            return std::nullopt;
        set(Col::ColRx, *rx, Frequency);

        // Transmit frequency.
        const QString duplex = field(Duplex).toLower();
        // For "+" and "-", Offset is a distance from the receive frequency. For "split", Offset
        // holds the transmit frequency itself.
        if (duplex == QLatin1String("+") || duplex == QLatin1String("-") ||
            duplex == QLatin1String("split")) {
            const int offsetField = column(Offset);
            const std::optional<qint64> offset = parseMegahertz(field(Offset));
            if (!offset) {
                refuse(record, offsetField,
                       tr2(m_language, "%1不是以 MHz 为单位的数。", "%1 is not a number of MHz.")
                           .arg(quotedValue(field(Offset), m_language)));
                return std::nullopt;
            }
            // This parse cannot fail, because frequency() has already accepted the same text.
            const qint64 receive = *parseMegahertz(*rx);
            // For example, Frequency 145.600, Duplex "-" and Offset 0.600 give 145.0 MHz, which
            // megahertzText writes as "145.000000000".
            const qint64 transmit = duplex == QLatin1String("split")
                                        ? *offset
                                        : receive + (duplex == QLatin1String("+") ? 1 : -1) * *offset;
            // The result of the offset is checked against the same 100 to 600 MHz range as the
            // receive frequency, and a failure is placed on the Offset field.
            if (!inFrequencyRange(transmit)) {
                refuse(record, offsetField,
                       tr2(m_language, "发射频率 %1 MHz 超出 100-600 MHz 的范围。",
                           "the transmit frequency %1 MHz is outside 100-600 MHz.")
                           .arg(QString::number(double(transmit) / Unit, 'f', 5)));
                return std::nullopt;
            }
            set(Col::ColTx, megahertzText(transmit), Offset);
        } else if (duplex == QLatin1String("off")) {
            set(Col::ColTx, QString(), Duplex); // receive only: the table's empty transmit frequency
        } else if (!duplex.isEmpty()) {
            refuse(record, column(Duplex),
                   tr2(m_language, "%1不是 Duplex 的值（空、+、-、split 或 off）。",
                       "%1 is not a Duplex value (empty, +, -, split or off).")
                       .arg(quotedValue(field(Duplex), m_language)));
            return std::nullopt;
        }

        // Tones: which kind goes out (encode) and which is listened for (decode).
        const QString mode = field(ToneMode);
        // The kinds are "tone", "tsql" or "dtcs", and they decide which CSV columns feed each tone
        // cell below.
        QString encodeKind, decodeKind; // empty for no tone
        if (mode.isEmpty()) {
            // no tones either way
        } else if (mode.compare(QLatin1String("Tone"), Qt::CaseInsensitive) == 0) {
            encodeKind = QStringLiteral("tone");
        } else if (mode.compare(QLatin1String("TSQL"), Qt::CaseInsensitive) == 0) {
            // Tone squelch and DTCS use the same kind of tone in both directions.
            encodeKind = decodeKind = QStringLiteral("tsql");
        } else if (mode.compare(QLatin1String("DTCS"), Qt::CaseInsensitive) == 0) {
            encodeKind = decodeKind = QStringLiteral("dtcs");
        } else if (mode.compare(QLatin1String("Cross"), Qt::CaseInsensitive) == 0) {
            const int crossField = column(CrossMode);
            if (crossField < 0) {
                refuse(record, column(ToneMode),
                       tr2(m_language, "Cross 需要 CrossMode 列说明发射和接收各用哪种亚音。",
                           "Cross needs a CrossMode column saying which tone goes each way."));
                return std::nullopt;
            }
            // Either side may be empty, meaning no tone that way. For example, "Tone->DTCS" sends
            // a tone and listens for a DCS code, while "DTCS->" sends DCS and listens for nothing.
            static const QRegularExpression cross(QStringLiteral("^(Tone|DTCS)?->(Tone|DTCS)?$"),
                                                  QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch match = cross.match(field(CrossMode));
            if (!match.hasMatch()) {
                refuse(record, crossField,
                       tr2(m_language, "%1不是本机可用的 CrossMode（例如 Tone->Tone、DTCS->、Tone->DTCS）。",
                           "%1 is not a CrossMode this radio can hold (such as Tone->Tone, DTCS-> or "
                           "Tone->DTCS).")
                           .arg(quotedValue(field(CrossMode), m_language)));
                return std::nullopt;
            }
            // The captures are lower-cased so they match the kind names set by the other modes.
            encodeKind = match.captured(1).toLower();
            decodeKind = match.captured(2).toLower();
        } else {
            refuse(record, column(ToneMode),
                   tr2(m_language, "%1不是 Tone 的值（空、Tone、TSQL、DTCS 或 Cross）。",
                       "%1 is not a Tone value (empty, Tone, TSQL, DTCS or Cross).")
                       .arg(quotedValue(mode, m_language)));
            return std::nullopt;
        }
        const bool crossed = mode.compare(QLatin1String("Cross"), Qt::CaseInsensitive) == 0;
        // Decode is handled before encode, so a refusal on a decode field is reported first.
        for (const bool encode : {false, true}) {
            const QString kind = encode ? encodeKind : decodeKind;
            const int tableColumn = encode ? Col::ColEncode : Col::ColDecode;
            if (kind.isEmpty()) {
                set(tableColumn, vocab::noneWord(m_language), ToneMode);
                continue;
            }
            if (kind == QLatin1String("dtcs")) {
                // Only the receive side of a crossed mode reads RxDtcsCode, and only when that
                // column exists. Every other DCS side reads DtcsCode.
                const QString codeColumn =
                    !encode && crossed && column(RxDtcsCode) >= 0 ? RxDtcsCode : DtcsCode;
                // DtcsPolarity letter 0 is for transmit and letter 1 for receive.
                const std::optional<QString> text = dcsTone(record, codeColumn, encode ? 0 : 1);
                if (!text)
                    return std::nullopt;
                set(tableColumn, *text, codeColumn);
                continue;
            }
            // A plain "Tone" and the transmit side of a crossed one send rToneFreq; tone squelch and a
            // crossed receive tone use cToneFreq.
            const QString freqColumn = kind == QLatin1String("tsql") || !encode ? CToneFreq : RToneFreq;
            // Both tone frequency columns are required, so this index is always valid.
            const int at = column(freqColumn);
            const QString text = record.fields.at(at).trimmed();
            const ToneForm form = checkToneNumber(text);
            if (form != ToneForm::Valid) {
                refuse(record, at, toneRefusal(text, form));
                return std::nullopt;
            }
            set(tableColumn, text, freqColumn);
        }

        // FM maps to the first bandwidth entry and NFM to the second, matching the Wide and Narrow
        // order of the pick list.
        const QString bandwidth = field(Mode);
        if (!bandwidth.isEmpty()) {
            int entry = -1;
            // Mode names match in any case.
            if (bandwidth.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0)
                entry = 0;
            else if (bandwidth.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0)
                entry = 1;
            if (entry < 0) {
                refuse(record, column(Mode),
                       tr2(m_language, "%1不是本机可用的模式（FM 或 NFM）。",
                           "%1 is not a mode this radio has (FM or NFM).")
                           .arg(quotedValue(bandwidth, m_language)));
                return std::nullopt;
            }
            set(Col::ColBandwidth, vocab::channelEntries(Col::ColBandwidth, m_language).at(entry), Mode);
        }

        const QString skip = field(Skip);
        // An empty Skip or "P" puts the channel in scan (entry 0). "S" leaves it out (entry 1).
        if (skip.isEmpty() || skip.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0) {
            set(Col::ColScan, vocab::channelEntries(Col::ColScan, m_language).at(0), Skip);
        } else if (skip.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
            set(Col::ColScan, vocab::channelEntries(Col::ColScan, m_language).at(1), Skip);
        } else {
            refuse(
                record, column(Skip),
                tr2(m_language, "%1不是 Skip 的值（空、S 或 P）。", "%1 is not a Skip value (empty, S or P).")
                    .arg(quotedValue(skip, m_language)));
            return std::nullopt;
        }

        // Each dropped column is recorded once, however many rows hold values in it.
        for (const QString &name : droppedColumns())
            if (!field(name).isEmpty() && !m_dropped.contains(name))
                m_dropped << name;
        return input;
    }

    /** The one note for the other layout's columns that held values and were left out. */
    void noteDroppedColumns()
    {
        if (m_dropped.isEmpty())
            return;
        // The names are ordered by droppedColumns(), not by the row where each was first seen, so
        // the note reads the same for any file.
        QStringList ordered;
        for (const QString &name : droppedColumns())
            if (m_dropped.contains(name))
                ordered << name;
        note(tr2(m_language, "本机的信道没有存放 %1 的位置，这些值未导入。",
                 "This radio's channels have no place for %1; their values were left out.")
                 .arg(listed(ordered, m_language, Joiner::And)));
    }

    void note(const QString &text) { m_notes << text; }

    /** Places a refusal on a field (from 0) of a record. */
    void refuse(const csv::Record &record, int field, const QString &why)
    {
        // A field outside the header gives an empty name instead of an out-of-range access.
        const QString name = field < m_names.size() ? m_names.at(field) : QString();
        // Each field has its own line, so a refusal in a later field of a record that spans
        // several lines points at the line that field starts on.
        const int line = field < record.lines.size() ? record.lines.at(field) : record.line();
        // The stored column counts from 1. Only the most recent refusal is kept, so callers stop
        // at the first one.
        m_refusal = Refusal{line, field + 1,
                            tr2(m_language, "第 %1 行第 %2 列（%3）：%4", "Line %1, column %2 (%3): %4")
                                .arg(line)
                                .arg(field + 1)
                                .arg(name, why)};
    }

private:
    /** A frequency field checked for form and range; the text to type. */
    std::optional<QString> frequency(const csv::Record &record, int field)
    {
        // The text is trimmed before parsing, so padded fields such as " 145.5 " are accepted.
        const QString text = record.fields.at(field).trimmed();
        const std::optional<qint64> units = parseMegahertz(text);
        if (!units) {
            refuse(record, field,
                   tr2(m_language, "%1不是以 MHz 为单位的频率。", "%1 is not a frequency in MHz.")
                       .arg(quotedValue(text, m_language)));
            return std::nullopt;
        }
        if (!inFrequencyRange(*units)) {
            refuse(record, field,
                   tr2(m_language, "%1超出 100-600 MHz 的范围。", "%1 is outside 100-600 MHz.")
                       .arg(quotedValue(text, m_language)));
            return std::nullopt;
        }
        // The trimmed text itself is returned, not a reformatted value.
        return text;
    }

    QString toneRefusal(const QString &text, ToneForm form) const
    {
        // A tone text in the right form but outside the range gets a message naming the range. Any
        // other text gets the examples of valid tones.
        if (form == ToneForm::OutOfRange)
            return tr2(m_language, "%1超出 50.0-254.1 Hz 的范围。", "%1 is outside 50.0-254.1 Hz.")
                .arg(quotedValue(text, m_language));
        return tr2(m_language, "%1不是亚音（亚音写作 67.0、D023N 或 D023I，无亚音留空）。",
                   "%1 is no tone (a tone is written like 67.0, D023N or D023I, no tone as nothing).")
            .arg(quotedValue(text, m_language));
    }

    /** A tone field of our layout; the text to type (the None word for no tone). */
    std::optional<QString> tone(const csv::Record &record, int field)
    {
        // The raw text is kept for the refusal message, so the user sees what they wrote and not
        // the upper-cased copy.
        const QString raw = record.fields.at(field).trimmed();
        // Upper-casing lets "d023n" pass as a DCS code.
        const QString text = raw.toUpper();
        const ToneForm form = checkTone(text);
        if (form != ToneForm::Valid) {
            refuse(record, field, toneRefusal(raw, form));
            return std::nullopt;
        }
        // Empty text and either none word become the none word of the import language. Any other
        // tone is typed upper-cased.
        return text.isEmpty() || isNoneWord(raw) ? vocab::noneWord(m_language) : text;
    }

    /** A pick-list field (our words, or a cell text of either language); the entry of the language. */
    std::optional<QString> pick(const csv::Record &record, int field, int tableColumn)
    {
        const QString word = record.fields.at(field).trimmed();
        // The table column decides which list to search. In our layout it equals the field index.
        const int entry = csvEntry(tableColumn, word);
        if (entry < 0) {
            refuse(record, field,
                   tr2(m_language, "%1不是 %2 之一。", "%1 is not one of %2.")
                       .arg(quotedValue(word, m_language),
                            listed(pickWords(tableColumn), m_language, Joiner::Or)));
            return std::nullopt;
        }
        // The entry is typed in the language of the import, whichever language or word the file
        // used.
        return vocab::channelEntries(tableColumn, m_language).at(entry);
    }

    /** A DCS tone from a code column and one letter (0 transmit, 1 receive) of DtcsPolarity. */
    std::optional<QString> dcsTone(const csv::Record &record, const QString &codeColumn, int letter)
    {
        // DtcsCode is required, and RxDtcsCode is passed only when present, so this index is
        // valid.
        const int codeField = column(codeColumn);
        const QString code = record.fields.at(codeField).trimmed();
        static const QRegularExpression octal(QStringLiteral("^[0-7]{1,3}$"));
        if (!octal.match(code).hasMatch()) {
            refuse(record, codeField,
                   tr2(m_language, "%1不是 DCS 码（三位八进制数字）。",
                       "%1 is not a DCS code (three octal digits).")
                       .arg(quotedValue(code, m_language)));
            return std::nullopt;
        }
        const int polarityField = column(DtcsPolarity);
        // The polarity is upper-cased, so "nr" reads the same as "NR".
        const QString polarity = record.fields.at(polarityField).trimmed().toUpper();
        static const QRegularExpression letters(QStringLiteral("^[NR]{2}$"));
        if (!letters.match(polarity).hasMatch()) {
            refuse(record, polarityField,
                   tr2(m_language, "%1不是 DCS 极性（两个字母 N 或 R，先发射后接收）。",
                       "%1 is not a DCS polarity (two letters N or R, transmit then receive).")
                       .arg(quotedValue(record.fields.at(polarityField).trimmed(), m_language)));
            return std::nullopt;
        }
        const QChar end = polarity.at(letter) == QLatin1Char('R') ? QLatin1Char('I') : QLatin1Char('N');
        // The code is padded to three digits, which fits the D plus three octal digits form that
        // isDcsTone accepts in our layout.
        return QLatin1Char('D') + code.rightJustified(3, QLatin1Char('0')) + end;
    }

    // The language of messages, notes and the entries that are typed.
    Language m_language;
    // Trimmed header names, in field order.
    QStringList m_names;
    // Notes about values left out, in the order they arose.
    QStringList m_notes;
    // Dropped-column names seen so far, without duplicates.
    QStringList m_dropped;
    // The line on which each channel number was first accepted, indexed by channel, with 0 for a
    // channel not yet seen.
    std::array<int, ChannelCount + 1> m_channelLines{};
    // Set by the first problem. Callers check it after each row and stop the import.
    std::optional<Refusal> m_refusal;
};

/**
 * Types a row's texts into its channel, cell by cell in column order, each
 * followed by the row check, as a user typing them would; the row starts
 * empty, so the first receive frequency brings the new-channel defaults.
 */
void typeChannel(ChannelTable &table, int row, const ChannelInput &input, RowReader &reader,
                 const csv::Record &record, Language language)
{
    // The row is cleared first, so the first receive frequency is typed into an empty row and
    // brings the new-channel defaults.
    for (int col = Col::ColRx; col <= Col::ColPttId; ++col)
        table.setCell(col, row, QString());
    // Cells are typed in column order, because the row check for one cell may depend on the cells
    // before it, such as the transmit frequency before the encode tone.
    for (int col = Col::ColRx; col <= Col::ColPttId; ++col) {
        if (!input.cells[col])
            continue;
        table.setCell(col, row, *input.cells[col]);
        // The first error from the row check becomes the refusal, placed on the CSV field the cell
        // came from. Later cells are not typed.
        if (const std::optional<QString> error = CheckChannelRow(table, col, row, language)) {
            reader.refuse(record, input.fields[col], *error);
            return;
        }
    }
    // The row check gives a channel that does not transmit no encode tone.
    const std::optional<QString> &encode = input.cells[Col::ColEncode];
    const QString none = vocab::noneWord(language);
    if (encode && *encode != none && table.cell(Col::ColEncode, row) == none)
        reader.note(tr2(language, "第 %1 行（信道 %2）不发射，编码亚音 %3 未导入。",
                        "Line %1 (channel %2) does not transmit; its encode tone %3 was left out.")
                        .arg(input.line)
                        .arg(row)
                        .arg(*encode));
}

enum class Layout { Own, Tool };

// Builds a failed import: the line and column locate the problem, with 0 for a whole line or file,
// and the table is left as the result type's default.
ChannelCsvImport refused(int line, int column, const QString &message)
{
    ChannelCsvImport result;
    result.line = line;
    result.column = column;
    result.error = message;
    return result;
}

/**
 * The line (from 1) of the first line of bytes that is not UTF-8; 0 when all
 * are. CR and LF never occur inside a UTF-8 sequence, so lines decode alone.
 */
int firstNonUtf8Line(const QByteArray &bytes)
{
    // Lines count from 1. start marks the first byte of the current line.
    int line = 1;
    qsizetype start = 0;
    // The loop runs one step past the end, so the last line is decoded even when no line break
    // ends it.
    for (qsizetype at = 0; at <= bytes.size(); ++at) {
        if (at < bytes.size() && bytes.at(at) != '\r' && bytes.at(at) != '\n')
            continue;
        // A new decoder for each line, so an error can be blamed only on the line being decoded.
        QStringDecoder decoder(QStringConverter::Utf8);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(start, at - start));
        if (decoder.hasError())
            return line;
        // CR followed by LF counts as one line break, so line numbers match editors that use CRLF.
        if (at + 1 < bytes.size() && bytes.at(at) == '\r' && bytes.at(at + 1) == '\n')
            ++at;
        ++line;
        start = at + 1;
    }
    return 0;
}

} // namespace

ChannelCsvImport importChannelsCsv(const QByteArray &bytes, const ChannelTable &current, Language language)
{
    // A copy is made, so the byte order mark can be removed without touching the caller's bytes.
    QByteArray body = bytes;
    // The UTF-8 byte order mark is dropped, so the first header name matches without it.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(body);
    // A NUL character inside valid UTF-8 also marks the file as not text.
    if (decoder.hasError() || text.contains(QChar(0))) {
        const int line = decoder.hasError() ? firstNonUtf8Line(body) : 0;
        return refused(line, 0,
                       line > 0 ? tr2(language, "第 %1 行不是 UTF-8 文本；信道列表须以 UTF-8 保存。",
                                      "Line %1 is not UTF-8 text; save the channel list as UTF-8.")
                                      .arg(line)
                                : tr2(language, "文件不是文本，不是信道列表。",
                                      "The file is not text; it is no channel list."));
    }

    // The CSV reader reports at most one structural error with its line, either an unclosed quote
    // or text after a closing quote.
    const csv::ReadResult read = csv::readRecords(text);
    if (!read.ok()) {
        return refused(read.errorLine, 0,
                       read.error == csv::ReadError::UnclosedQuote
                           ? tr2(language, "第 %1 行：引号中的字段没有结束引号。",
                                 "Line %1: a quoted field has no closing quote.")
                                 .arg(read.errorLine)
                           : tr2(language, "第 %1 行：结束引号后还有文字；字段中的引号须写成两个。",
                                 "Line %1: text follows a closing quote; a quote inside a field is written "
                                 "twice.")
                                 .arg(read.errorLine));
    }
    // Blank records are dropped before the header is taken, so leading blank lines do not hide the
    // header.
    QList<csv::Record> records;
    for (const csv::Record &record : read.records)
        if (!record.isBlank())
            records << record;
    if (records.isEmpty())
        return refused(
            0, 0, tr2(language, "文件是空的，不是信道列表。", "The file is empty; it is no channel list."));

    // The header tells the layout.
    const csv::Record header = records.takeFirst();
    // Header names are trimmed, so spaces around commas do not break layout detection.
    QStringList names;
    for (const QString &name : header.fields)
        names << name.trimmed();
    Layout layout;
    auto sameNames = [](const QStringList &a, const QStringList &b) {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (a.at(i).compare(b.at(i), Qt::CaseInsensitive) != 0)
                return false;
        return true;
    };
    // Our layout needs exactly our names, in order and in any case.
    if (sameNames(names, channelCsvHeader())) {
        layout = Layout::Own;
    } else if (!names.isEmpty() && names.first().compare(Location, Qt::CaseInsensitive) == 0) {
        // The other layout is recognised by Location as its first name, and then every required
        // column is checked, in any order.
        layout = Layout::Tool;
        for (const QString &required : toolColumns()) {
            bool found = false;
            for (const QString &name : names)
                found = found || name.compare(required, Qt::CaseInsensitive) == 0;
            if (!found)
                return refused(header.line(), 0,
                               tr2(language, "第 %1 行：表头以 Location 开始，但缺少 %2 列。",
                                   "Line %1: the header starts with Location but has no %2 column.")
                                   .arg(header.line())
                                   .arg(required));
        }
    } else {
        return refused(
            header.line(), 0,
            tr2(language,
                "文件不是信道列表：第 %1 行既不是本程序的表头（%2），也不是以 Location,Name,Frequency "
                "开始的表头。",
                "The file is not a channel list: line %1 is neither this program's header (%2) nor "
                "a header that starts with Location,Name,Frequency.")
                .arg(header.line())
                .arg(channelCsvHeader().join(QLatin1Char(','))));
    }

    // The import works on a copy of the current table with its channels cleared. Channels that no
    // row names end empty, and the caller's table is left as it was.
    ChannelTable table = current;
    table.clearChannels();
    RowReader reader(header, language);
    int rowsUsed = 0;
    // Rows are read one by one. The first refusal returns at once and discards the table built so
    // far.
    for (const csv::Record &record : records) {
        int row = 0;
        if (layout == Layout::Tool) {
            // The other layout fills channels in file order and stops once every channel is used.
            // The later rows are not checked at all.
            if (rowsUsed == ChannelCount)
                break;
            row = rowsUsed + 1;
        }
        // The width is checked before any field is read by index.
        if (!reader.checkWidth(record)) {
            const Refusal r = *reader.refusal();
            return refused(r.line, r.column, r.message);
        }
        std::optional<ChannelInput> input;
        // In our layout the row comes from the record's channel number, so rows may come in any
        // order. A refused number leaves input empty, and the refusal below ends the import.
        if (layout == Layout::Own) {
            row = reader.ownChannel(record);
            if (row > 0)
                input = reader.ownRow(record, row);
        } else {
            input = reader.toolRow(record);
        }
        // typeChannel may itself set a refusal, which is caught by the same check below.
        if (input)
            typeChannel(table, row, *input, reader, record, language);
        if (const std::optional<Refusal> r = reader.refusal())
            return refused(r->line, r->column, r->message);
        ++rowsUsed;
    }

    ChannelCsvImport result;
    if (layout == Layout::Tool) {
        // The note names how many rows were left out and the line of the first of them.
        if (records.size() > ChannelCount) {
            const int leftOut = int(records.size()) - ChannelCount;
            reader.note(
                tr2(language, "文件有 %1 行信道，本机只有 16 个信道：最后 %2 行（自第 %3 行起）未导入。",
                    "The file has %1 channel rows and the radio 16 channels: the last %2 (from line %3 "
                    "on) were left out.")
                    .arg(records.size())
                    .arg(leftOut)
                    .arg(records.at(ChannelCount).line()));
        }
        // The dropped-column note comes after the overflow note, so notes keep this order.
        reader.noteDroppedColumns();
    }
    // A file with a header and no rows is accepted. The note warns that every channel is now
    // empty.
    if (records.isEmpty())
        reader.note(tr2(language, "文件中没有信道：16 个信道现在全部为空。",
                        "The file holds no channels: all 16 channels are empty now."));
    // On success, the line, column and error stay at their defaults, and the table holds every
    // typed row.
    result.table = table;
    result.notes = reader.notes();
    return result;
}

ChannelCsvImport loadChannelsCsv(const QString &fileName, const ChannelTable &current, Language language)
{
    QFile file(fileName);
    QByteArray bytes;
    // One byte more than the limit is read, so a file that is too large is recognised without
    // reading all of it.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(ChannelCsvMaxFileSize + 1);
    // A failed open and a read error both give the same message, with the error text of the file.
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        return refused(0, 0,
                       tr2(language, "无法读取文件“%1”：%2", "Cannot read the file \"%1\": %2")
                           .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // The size is checked before decoding, so a large file never reaches the CSV reader.
    if (bytes.size() > ChannelCsvMaxFileSize)
        return refused(0, 0,
                       tr2(language, "文件“%1”太大，不是信道列表。",
                           "The file \"%1\" is far too large for a channel list.")
                           .arg(QDir::toNativeSeparators(fileName)));
    return importChannelsCsv(bytes, current, language);
}

} // namespace korvel
