/*
 * Saves the editors to the fixed-line GBK data file and loads them back. dataFileLines lays out
 * the lines in memory: the mark, a language flag, one delimited row per channel-table row, the
 * feature and DTMF settings at the lines their field tables name, then the eight autodial
 * memories. encodeDataFile encodes them line by line, and SaveDataFile writes the bytes. Loading
 * runs in two stages: parseDataFile splits and decodes the whole file without touching the
 * editors, and only after it succeeds does applyDataFileLines fill the editors and convert them if
 * the file was saved in the other language.
 */
#include "files/datafile.h"

#include "editors/captions.h"
#include "editors/optionalfeatures.h"
#include "editors/settingfields.h"
#include "files/delimitedrow.h"
#include "files/gbk.h"
#include "files/outputfile.h"
#include "image/memoryimage.h"

#include <QDir>
#include <QFile>

#include <span>

namespace korvel {

namespace {

using fields::FirstAutodialLine;
using fields::FirstDtmfLine;
using fields::FirstFeatureLine;

constexpr int FirstRowLine = 2; // table rows 0-16 on lines 2-18
// A valid file is a few kilobytes; reading stops well before memory runs out.
constexpr qint64 MaxFileSize = qint64(16) * 1024 * 1024;

// Only English picks the English text; every other language gets the Chinese one. Both literals
// are read as UTF-8.
QString tr2(Language language, const char *chinese, const char *english)
{
    return QString::fromUtf8(language == Language::English ? english : chinese);
}

/** A caption in the quotation marks of the language, without the blank some captions end in. */
QString quoteLabel(const QString &label, Language language)
{
    return tr2(language, "“%1”", "\"%1\"").arg(label.trimmed());
}

/** Names the control behind a line (and, for a grid row, the cell) in the user's language. */
QString controlName(int line, int column, Language language)
{
    if (line >= FirstRowLine && line < FirstFeatureLine) {
        const int row = line - FirstRowLine;
        const QString header = captions::gridHeaders(captions::captionSetOf(language)).at(column);
        if (row == 0)
            return tr2(language, "表头“%1”", "header \"%1\"").arg(header);
        return tr2(language, "信道 %1 的“%2”", "channel %1, \"%2\"").arg(row).arg(header);
    }
    // Lines outside the grid are looked up first as a feature field, then as a DTMF field; any
    // other line is taken as an autodial memory, numbered from 1 at FirstAutodialLine.
    if (const fields::FeatureField *field = fields::featureOnLine(line))
        return quoteLabel(
            captions::controlLabel(captions::featureCaptions(), QLatin1String(field->control), language),
            language);
    if (const fields::DtmfField *field = fields::dtmfOnLine(line))
        return quoteLabel(
            captions::controlLabel(captions::dtmfCaptions(), QLatin1String(field->control), language),
            language);
    return tr2(language, "自动拨号存储器 %1", "Autodial Memory %1").arg(line - FirstAutodialLine + 1);
}

// readFields takes only the exact text "1" as checked, so this pair reads back as written.
QString checkText(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

/** Writes the line of every setting of one dialog. */
template <typename Settings, typename Field>
void writeFields(QStringList &lines, const Settings &settings, std::span<const Field> list)
{
    // Assigns by index, so `lines` must already reach every field's line; dataFileLines fills the
    // settings block with empty lines before calling.
    for (const Field &field : list)
        lines[field.line] =
            field.kind == fields::Kind::Check ? checkText(settings.*field.check) : settings.*field.text;
}

/** Reads the setting of every line of one dialog. */
template <typename Settings, typename Field>
void readFields(const QStringList &lines, Settings &settings, std::span<const Field> list)
{
    // "0", an empty line or any other text leaves a box unchecked; text fields take the line
    // unchanged.
    for (const Field &field : list) {
        if (field.kind == fields::Kind::Check)
            settings.*field.check = lines.at(field.line) == QLatin1String("1");
        else
            settings.*field.text = lines.at(field.line);
    }
}

/** A text that a data file line can hold: GBK, and no line break or NUL that would split or end the line. */
std::optional<QByteArray> encodeText(const QString &text)
{
    // A CR or LF would be read back as a line break and shift every later line, so such a text is
    // refused here. Otherwise the outcome of encodeGbk is passed on as it is.
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c.unicode() == 0)
            return std::nullopt;
    return encodeGbk(text);
}

// Only turns the separators into the platform's own; the quotation marks come from the message
// texts.
QString quoted(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

QStringList dataFileLines(const EditorState &e, Language language)
{
    QStringList lines;
    lines.reserve(DataFileLineCount);
    lines << DataFileMark << (language == Language::English ? QStringLiteral("1") : QStringLiteral("0"));
    // Every table row, the header row included, becomes one delimited line.
    for (int row = 0; row < ChannelTable::RowCount; ++row) {
        QStringList cells;
        for (int col = 0; col < ChannelTable::ColumnCount; ++col)
            cells << e.channels.cell(col, row);
        lines << writeDelimitedRow(cells);
    }
    // Empty lines hold the settings block so that writeFields can assign by line number; lines
    // that no field names stay empty.
    for (int line = FirstFeatureLine; line < FirstAutodialLine; ++line)
        lines << QString();
    // Features come from the instance of `language`; the DTMF settings are shared by both
    // languages.
    writeFields(lines, e.features(language), fields::featureFields());
    writeFields(lines, e.dtmf, fields::dtmfFields());
    const DtmfSettings &d = e.dtmf;
    // Memories 1-8 are appended after the settings block, memory 1 on FirstAutodialLine.
    for (int memory = 1; memory <= 8; ++memory)
        lines << d.autodial(memory);
    return lines;
}

SaveResult encodeDataFile(const EditorState &editors, Language language)
{
    SaveResult result;
    const QStringList lines = dataFileLines(editors, language);
    // A grid line's first cell that matches, to name the control.
    const auto cellWhere = [&](int line, auto matches) {
        for (int column = 0; column < ChannelTable::ColumnCount; ++column)
            if (matches(editors.channels.cell(column, line - FirstRowLine)))
                return column;
        return 0;
    };
    const auto isGridLine = [](int line) { return line >= FirstRowLine && line < FirstFeatureLine; };
    QStringList placeholderControls;
    QByteArray bytes;
    // Lines are checked and encoded in order. The first line that cannot be encoded ends with a
    // message and no bytes, so nothing partial ever reaches a file.
    for (int line = 0; line < lines.size(); ++line) {
        // Bytes that only the radio can hold (kept in the editors as read) get a placeholder.
        const QString text = withPlaceholders(lines.at(line));
        std::optional<QByteArray> encoded = encodeText(text);
        if (!encoded) {
            // Name the control (for a grid row, the first cell that fails).
            QString shown = text;
            int column = 0;
            // For a grid row, each cell is encoded on its own to find the one that fails, and the
            // message shows that cell as the editor holds it rather than the whole row.
            if (isGridLine(line)) {
                column =
                    cellWhere(line, [](const QString &cell) { return !encodeText(withPlaceholders(cell)); });
                shown = editors.channels.cell(column, line - FirstRowLine);
            }
            result.message = tr2(language, "%1中的文字“%2”含有数据文件无法保存的字符。文件未保存。",
                                 "The text \"%2\" of %1 holds characters that a data file cannot store. "
                                 "The file was not saved.")
                                 .arg(controlName(line, column, language), quotableText(shown));
            return result;
        }
        // A line changed by withPlaceholders is still saved; its control is only gathered for the
        // warning.
        if (text != lines.at(line)) {
            const int column =
                isGridLine(line)
                    ? cellWhere(line, [](const QString &cell) { return cell != withPlaceholders(cell); })
                    : 0;
            placeholderControls << controlName(line, column, language);
        }
        // CR LF follows every line, the last one included.
        bytes += *encoded;
        bytes += "\r\n";
    }
    result.ok = true;
    result.bytes = bytes;
    if (!placeholderControls.isEmpty())
        result.warning =
            tr2(language,
                "%1：数据文件无法保存的字节（换行符或不是 GBK 字符的字节）已保存为“?”。"
                "编辑器中仍保留电台原有的字节。",
                "%1: bytes that a data file cannot store (line breaks or bytes that are no GBK character) "
                "were saved as \"?\". The editors keep the bytes as the radio had them.")
                .arg(placeholderControls.join(tr2(language, "、", ", ")));
    return result;
}

SaveResult SaveDataFile(const EditorState &editors, Language language, const QString &fileName)
{
    // Writing begins only once the whole file has encoded, so a refused text never touches the
    // file on disk.
    SaveResult result = encodeDataFile(editors, language);
    if (!result.ok)
        return result;
    // On a write failure the encoded bytes stay in the result, but `ok` turns false and the
    // message names the file.
    if (const OutputResult written = writeOutputFile(fileName, result.bytes, language); !written) {
        result.ok = false;
        result.message = outputFailureMessage(fileName, written.error, language);
    }
    return result;
}

LoadResult parseDataFile(const QByteArray &bytes, Language current, const QString &fileName,
                         QStringList *lines)
{
    LoadResult result;
    auto fail = [&](LoadStatus status, const QString &message) {
        result.status = status;
        result.message = message;
        return result;
    };

    // CR, LF and CR LF each end a line. Splitting the bytes is safe: no GBK
    // character contains the byte of CR or LF.
    QList<QByteArray> raw;
    qsizetype start = 0;
    // Splitting stops after DataFileLineCount lines, so later lines are never looked at.
    // "a\r\nb\rc\n" gives the three lines a, b and c.
    for (qsizetype at = 0; at < bytes.size() && raw.size() < DataFileLineCount; ++at) {
        const char c = bytes.at(at);
        if (c != '\r' && c != '\n')
            continue;
        raw << bytes.mid(start, at - start);
        // CR LF is taken as a single line end, not as a line end followed by an empty line.
        if (c == '\r' && at + 1 < bytes.size() && bytes.at(at + 1) == '\n')
            ++at;
        start = at + 1;
    }
    // Bytes after the last line end form one more line; a file that ends in a line end adds no
    // empty line.
    if (raw.size() < DataFileLineCount && start < bytes.size())
        raw << bytes.mid(start);

    // The mark is checked before the length, so a short file with a wrong first line is reported
    // as the wrong type.
    if (raw.isEmpty() || raw.first() != DataFileMark.toLatin1())
        return fail(LoadStatus::WrongType, current == Language::English ? QStringLiteral("Error Type ！")
                                                                        : QStringLiteral("类 型 错 误！"));
    if (raw.size() < DataFileLineCount)
        return fail(LoadStatus::TooShort,
                    tr2(current, "文件“%1”不完整：只有 %2 行，数据文件应有 %3 行。未载入任何数据。",
                        "The file \"%1\" is incomplete: it has %2 lines where a data file has %3. "
                        "Nothing was loaded.")
                        .arg(quoted(fileName))
                        .arg(raw.size())
                        .arg(DataFileLineCount));

    QStringList decoded;
    // Every line is decoded before anything is handed back; the first line that fails is reported,
    // counting from 1.
    for (int line = 0; line < DataFileLineCount; ++line) {
        std::optional<QString> text = decodeGbk(raw.at(line));
        if (!text)
            return fail(LoadStatus::NotText,
                        tr2(current, "文件“%1”第 %2 行不是有效的 GBK 文本。未载入任何数据。",
                            "Line %2 of the file \"%1\" is not valid GBK text. Nothing was loaded.")
                            .arg(quoted(fileName))
                            .arg(line + 1));
        decoded << *text;
    }
    // With a null `lines` the call only checks the file.
    if (lines)
        *lines = decoded;
    result.status = LoadStatus::Loaded;
    return result;
}

std::optional<ConversionResult> applyDataFileLines(EditorState &e, Language current, const QStringList &lines)
{
    // All rows, the header included, are overwritten. Cells the line does not reach become empty
    // strings, and empty fields become a single space (readDelimitedRow).
    for (int row = 0; row < ChannelTable::RowCount; ++row) {
        const QStringList cells = readDelimitedRow(lines.at(FirstRowLine + row), ChannelTable::ColumnCount);
        for (int col = 0; col < ChannelTable::ColumnCount; ++col)
            e.channels.setCell(col, row, cells.at(col));
    }

    // Lines 19-41 go to the instance of the file's language; a file that
    // names neither language keeps both instances as they are.
    const QString &fileLanguage = lines.at(1);
    OptionalFeatures *f = nullptr;
    if (fileLanguage == QLatin1String("1"))
        f = &e.englishFeatures;
    else if (fileLanguage == QLatin1String("0"))
        f = &e.chineseFeatures;
    if (f)
        readFields(lines, *f, fields::featureFields());
    // DTMF settings and autodial memories load whatever the language flag says.
    readFields(lines, e.dtmf, fields::dtmfFields());
    for (int memory = 1; memory <= 8; ++memory)
        e.dtmf.setAutodial(memory, lines.at(FirstAutodialLine + memory - 1));

    // Conversion runs only when the flag names the other language; the same language, or a flag
    // other than "0" or "1", gives nullopt.
    if (current == Language::English && fileLanguage == QLatin1String("0"))
        return ConvertToEnglish(e, captions::ConversionVariant::Load);
    if (current == Language::Chinese && fileLanguage == QLatin1String("1"))
        return ConvertToChinese(e, captions::ConversionVariant::Load);
    return std::nullopt;
}

LoadResult LoadDataFile(EditorState &editors, Language current, const QString &fileName)
{
    LoadResult result;
    QFile file(fileName);
    QByteArray bytes;
    // At most MaxFileSize + 1 bytes are read, so one byte over the limit is enough to spot a file
    // that is too large without reading all of it.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(MaxFileSize + 1);
    // A failed open and a read error both count as Unreadable and show Qt's error string.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        result.status = LoadStatus::Unreadable;
        result.message = tr2(current, "无法读取文件“%1”：%2", "Cannot read the file \"%1\": %2")
                             .arg(quoted(fileName), file.errorString());
        return result;
    }
    if (bytes.size() > MaxFileSize) {
        result.status = LoadStatus::NotText;
        result.message = tr2(current, "文件“%1”太大，不是数据文件。未载入任何数据。",
                             "The file \"%1\" is far too large for a data file. Nothing was loaded.")
                             .arg(quoted(fileName));
        return result;
    }
    QStringList lines;
    // The editors change only after parseDataFile has succeeded; a refused file leaves them as
    // they were.
    result = parseDataFile(bytes, current, fileName, &lines);
    if (!result.ok())
        return result;
    result.conversion = applyDataFileLines(editors, current, lines);
    return result;
}

void refreshAfterOpen(EditorState &editors, Language current)
{
    // Only the feature instance of the current language is refreshed.
    refreshFeatureStates(editors.features(current), current);
}

} // namespace korvel
