/*
 * Moves channel rows between the table and tab-separated text, and also clears and reorders them.
 * channelsToText writes RX through PTT ID for each row. pasteChannels reads such text into a copy
 * of the table line by line through pasteRow, which checks each field and reuses CheckChannelRow.
 * The copy replaces the table only if every line succeeds. describeCommit compares what was typed
 * with what the table check left, to produce the note shown after an edit.
 */
#include "editors/channelclipboard.h"

#include "editors/channelcheck.h"
#include "editors/vocabulary.h"

#include <QRegularExpression>

namespace korvel {

namespace {

using T = ChannelTable;

constexpr int FieldCount = T::ColPttId; // columns 1-9

QString pasteError(const ChannelTable &table, int col, int row, const QString &value, Language language)
{
    // Row 0 holds the column captions, so the message names the column as its header shows it.
    const QString column = table.cell(col, 0);
    if (language == Language::English)
        return QStringLiteral("Channel %1, %2: \"%3\" cannot be pasted; nothing was changed.")
            .arg(row)
            .arg(column, value);
    return QStringLiteral("信道%1的“%2”：“%3”无法粘贴，未作任何修改。").arg(row).arg(column, value);
}

/** A tone text is pasted only if it could have been typed or picked: the None word or tone characters. */
bool isToneText(const QString &text)
{
    static const QRegularExpression toneCharacters(QStringLiteral("^[0-9.DIN]+$"));
    return toneCharacters.match(text).hasMatch();
}

bool isNoneWord(const QString &text)
{
    return text == vocab::noneWord(Language::Chinese) || text == vocab::noneWord(Language::English);
}

/** Writes one pasted line into `row` of `table`; an error message when a value does not convert. */
std::optional<QString> pasteRow(ChannelTable &table, int row, QStringList fields, Language language)
{
    // Taken before padding. For example, "438.5" alone gets TX 438.50000 through the table check,
    // while "438.5" followed by a tab leaves TX empty.
    const bool hasTx = fields.size() > 1; // a missing TX follows RX, an empty one means receive only
    while (fields.size() < FieldCount)
        fields << QString();
    const auto field = [&fields](int col) { return fields.at(col - 1).trimmed(); };
    const auto fail = [&](int col) {
        return std::optional<QString>(pasteError(table, col, row, field(col), language));
    };
    // The row is emptied first, so the RX check sees an empty PTT ID and fills the new-channel
    // defaults, which later fields then overwrite.
    for (int col = T::ColRx; col <= T::ColPttId; ++col)
        table.setCell(col, row, QString());
    if (field(T::ColRx).isEmpty())
        return std::nullopt; // a channel without receive frequency does not exist

    // Frequencies: as typed, then the table check.
    for (int col : {int(T::ColRx), int(T::ColTx)}) {
        const QString text = field(col);
        if (col == T::ColTx && !hasTx)
            continue;
        if (text.isEmpty() && col == T::ColTx) {
            table.setCell(col, row, QString());
        } else {
            const Normalized n = NormalizeFrequency(text);
            // A field that NormalizeFrequency empties because of bad characters counts as a
            // failure here.
            if (!n.ok() || n.text.isEmpty())
                return fail(col);
            // The raw text is stored and CheckChannelRow normalises it, so a pasted cell follows
            // the same rules as a typed one.
            table.setCell(col, row, text);
        }
        if (CheckChannelRow(table, col, row, language))
            return fail(col);
    }
    // Tones: the None word of either language, or a text of tone characters.
    for (int col : {int(T::ColDecode), int(T::ColEncode)}) {
        const QString text = field(col);
        if (text.isEmpty())
            continue; // keeps the new-channel default
        if (isNoneWord(text)) {
            table.setCell(col, row, vocab::noneWord(language));
        } else {
            if (!isToneText(text) || !NormalizeTone(text, language).ok())
                return fail(col);
            table.setCell(col, row, text);
        }
        if (CheckChannelRow(table, col, row, language))
            return fail(col);
    }
    // Lists: an entry of the column's list in either language, written in the current one.
    for (int col = T::ColPower; col <= T::ColPttId; ++col) {
        const QString text = field(col);
        if (text.isEmpty())
            continue;
        // The exact text is looked up in the current language first, then in the other one. The
        // cell gets the current language's entry at the index found.
        int index = vocab::channelEntries(col, language).indexOf(text);
        if (index < 0) {
            const Language other = language == Language::English ? Language::Chinese : Language::English;
            index = vocab::channelEntries(col, other).indexOf(text);
        }
        if (index < 0)
            return fail(col);
        table.setCell(col, row, vocab::channelEntries(col, language).at(index));
        // The result is ignored: for list columns, CheckChannelRow reaches no branch that returns
        // a message.
        CheckChannelRow(table, col, row, language);
    }
    return std::nullopt;
}

QString noteTarget(const QString &result, Language language)
{
    if (!result.isEmpty())
        return result;
    return language == Language::English ? QStringLiteral("(empty)") : QStringLiteral("（空）");
}

} // namespace

QString channelsToText(const ChannelTable &table, const QList<int> &rows)
{
    QString text;
    for (int row : rows) {
        QStringList fields;
        for (int col = T::ColRx; col <= T::ColPttId; ++col)
            fields << table.cell(col, row);
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

PasteResult pasteChannels(ChannelTable &table, int firstRow, const QString &text, Language language)
{
    PasteResult result;
    // All three line-end styles are accepted. Trailing blank lines, such as the final newline
    // channelsToText writes, are dropped before counting.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const bool english = language == Language::English;
    if (lines.isEmpty()) {
        result.error = english ? QStringLiteral("The clipboard holds no channels.")
                               : QStringLiteral("剪贴板中没有信道。");
        return result;
    }
    // The whole block must fit: 3 lines from row 5 use rows 5 to 7, and the last row must stay
    // below RowCount.
    if (firstRow < 1 || firstRow + lines.size() - 1 >= T::RowCount) {
        result.error =
            english
                ? QStringLiteral("%1 channels do not fit from channel %2 on; nothing was changed.")
                      .arg(lines.size())
                      .arg(firstRow)
                : QStringLiteral("从信道%2起放不下%1个信道，未作任何修改。").arg(lines.size()).arg(firstRow);
        return result;
    }
    // All work goes into a copy, and every error returns before the assignment below, so the table
    // keeps its contents as the messages say.
    ChannelTable scratch = table;
    for (int i = 0; i < lines.size(); ++i) {
        const int row = firstRow + i;
        QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        // With ten fields the first is dropped. Nine or fewer are taken as starting at RX and are
        // padded by pasteRow.
        if (fields.size() == FieldCount + 1)
            fields.removeFirst(); // the channel number column copied along
        if (fields.size() > FieldCount + 1) {
            result.error = english ? QStringLiteral("Channel %1: %2 columns, at most %3 expected; nothing "
                                                    "was changed.")
                                         .arg(row)
                                         .arg(fields.size())
                                         .arg(FieldCount + 1)
                                   : QStringLiteral("信道%1：有%2列，最多应为%3列，未作任何修改。")
                                         .arg(row)
                                         .arg(fields.size())
                                         .arg(FieldCount + 1);
            return result;
        }
        if (const std::optional<QString> error = pasteRow(scratch, row, fields, language)) {
            result.error = *error;
            return result;
        }
        result.rows << row;
    }
    table = scratch;
    result.ok = true;
    return result;
}

void clearChannelRows(ChannelTable &table, const QList<int> &rows)
{
    // Rows outside 1..RowCount-1 are skipped, so the captions in row 0 stay.
    for (int row : rows)
        if (row >= 1 && row < T::RowCount)
            for (int col = T::ColRx; col <= T::ColPttId; ++col)
                table.setCell(col, row, QString());
}

bool moveChannel(ChannelTable &table, int row, int delta)
{
    const int other = row + delta;
    // Moving past either end or by zero returns false with nothing swapped. For example, row 1
    // with delta -1 gives other 0.
    if (row < 1 || row >= T::RowCount || other < 1 || other >= T::RowCount || row == other)
        return false;
    for (int col = T::ColRx; col <= T::ColPttId; ++col) {
        const QString text = table.cell(col, row);
        table.setCell(col, row, table.cell(col, other));
        table.setCell(col, other, text);
    }
    return true;
}

QString describeCommit(const ChannelTable &after, int col, int row, const QString &typed, bool hadChannel,
                       Language language)
{
    const bool english = language == Language::English;
    // A blank RX after the check means the row was cleared. There is no note when the row held no
    // channel and nothing was typed.
    if (isBlank(after.cell(T::ColRx, row))) {
        if (!hadChannel && isBlank(typed))
            return {};
        return english ? QStringLiteral("Channel %1 cleared: no receive frequency").arg(row)
                       : QStringLiteral("信道%1已清空：没有接收频率").arg(row);
    }
    const QString result = after.cell(col, row);
    if (result == typed)
        return {};
    QString bound;
    bool number = false;
    const double value = typed.toDouble(&number);
    // Bound labels are added only for numbers outside the clamp ranges: typing 700 in RX gives
    // "700 → 600.00000 (highest)".
    if (number) {
        const bool frequency = col == T::ColRx || col == T::ColTx;
        const double lowest = frequency ? 100.0 : 50.0, highest = frequency ? 600.0 : 254.1;
        if (frequency || col == T::ColDecode || col == T::ColEncode) {
            if (value < lowest)
                bound = english ? QStringLiteral(" (lowest)") : QStringLiteral("（最低）");
            else if (value > highest)
                bound = english ? QStringLiteral(" (highest)") : QStringLiteral("（最高）");
        }
    } else if (result.size() == 5 && result.mid(1, 3) == QLatin1String("777") && typed != result) {
        // A DQT code clamped at 777: typing "D999N" gives "D999N → D777N (highest)".
        bound = english ? QStringLiteral(" (highest)") : QStringLiteral("（最高）");
    }
    if (isBlank(typed) && (col == T::ColDecode || col == T::ColEncode))
        return {}; // an emptied tone reads as the None word, which is what it means
    // Retyping the None word of either language gives no note, even when the check writes it in
    // the other language.
    if ((col == T::ColDecode || col == T::ColEncode) && isNoneWord(typed) && isNoneWord(result))
        return {};
    // noteTarget shows an emptied result as "(empty)", so the arrow always points at some text.
    return QStringLiteral("%1 → %2%3").arg(typed, noteTarget(result, language), bound);
}

} // namespace korvel
