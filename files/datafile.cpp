#include "files/datafile.h"

#include "editors/captions.h"
#include "editors/optionalfeatures.h"
#include "editors/settingfields.h"
#include "files/delimitedrow.h"
#include "files/gbk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <span>

namespace korvel {

namespace {

using fields::FirstAutodialLine;
using fields::FirstDtmfLine;
using fields::FirstFeatureLine;

constexpr int FirstRowLine = 2; // table rows 0-16 on lines 2-18
// A valid file is a few kilobytes; reading stops well before memory runs out.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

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

QString checkText(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

/** Writes the line of every setting of one dialog. */
template <typename Settings, typename Field>
void writeFields(QStringList &lines, const Settings &settings, std::span<const Field> list)
{
    for (const Field &field : list)
        lines[field.line] =
            field.kind == fields::Kind::Check ? checkText(settings.*field.check) : settings.*field.text;
}

/** Reads the setting of every line of one dialog. */
template <typename Settings, typename Field>
void readFields(const QStringList &lines, Settings &settings, std::span<const Field> list)
{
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
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c.unicode() == 0)
            return std::nullopt;
    return encodeGbk(text);
}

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
    for (int row = 0; row < ChannelTable::RowCount; ++row) {
        QStringList cells;
        for (int col = 0; col < ChannelTable::ColumnCount; ++col)
            cells << e.channels.cell(col, row);
        lines << writeDelimitedRow(cells);
    }
    for (int line = FirstFeatureLine; line < FirstAutodialLine; ++line)
        lines << QString();
    writeFields(lines, e.features(language), fields::featureFields());
    writeFields(lines, e.dtmf, fields::dtmfFields());
    const DtmfSettings &d = e.dtmf;
    for (int memory = 1; memory <= 8; ++memory)
        lines << d.autodial(memory);
    return lines;
}

SaveResult encodeDataFile(const EditorState &editors, Language language)
{
    SaveResult result;
    const QStringList lines = dataFileLines(editors, language);
    QByteArray bytes;
    for (int line = 0; line < lines.size(); ++line) {
        std::optional<QByteArray> encoded = encodeText(lines.at(line));
        if (!encoded) {
            // Name the control (for a grid row, the first cell that fails).
            QString text = lines.at(line);
            int column = 0;
            if (line >= FirstRowLine && line < FirstFeatureLine) {
                for (column = 0; column < ChannelTable::ColumnCount; ++column) {
                    text = editors.channels.cell(column, line - FirstRowLine);
                    if (!encodeText(text))
                        break;
                }
            }
            result.message = tr2(language, "%1中的文字“%2”含有数据文件无法保存的字符。文件未保存。",
                                 "The text \"%2\" of %1 holds characters that a data file cannot store. "
                                 "The file was not saved.")
                                 .arg(controlName(line, column, language), text);
            return result;
        }
        bytes += *encoded;
        bytes += "\r\n";
    }
    result.ok = true;
    result.bytes = bytes;
    return result;
}

SaveResult SaveDataFile(const AppState &state, const QString &fileName)
{
    const Language language = state.language();
    SaveResult result = encodeDataFile(state.editors, language);
    if (!result.ok)
        return result;
    auto failed = [&](const QString &why) {
        result.ok = false;
        result.message =
            tr2(language, "无法保存文件“%1”：%2\n原有文件未被改动。",
                "Cannot save the file \"%1\": %2\nAn existing file of that name was left as it was.")
                .arg(quoted(fileName), why);
        return result;
    };
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    if (file.write(result.bytes) != result.bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(why);
    }
    if (!file.commit())
        return failed(file.errorString());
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
    for (qsizetype at = 0; at < bytes.size() && raw.size() < DataFileLineCount; ++at) {
        const char c = bytes.at(at);
        if (c != '\r' && c != '\n')
            continue;
        raw << bytes.mid(start, at - start);
        if (c == '\r' && at + 1 < bytes.size() && bytes.at(at + 1) == '\n')
            ++at;
        start = at + 1;
    }
    if (raw.size() < DataFileLineCount && start < bytes.size())
        raw << bytes.mid(start);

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
    if (lines)
        *lines = decoded;
    result.status = LoadStatus::Loaded;
    return result;
}

std::optional<ConversionResult> applyDataFileLines(AppState &state, const QStringList &lines)
{
    EditorState &e = state.editors;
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
    readFields(lines, e.dtmf, fields::dtmfFields());
    for (int memory = 1; memory <= 8; ++memory)
        e.dtmf.setAutodial(memory, lines.at(FirstAutodialLine + memory - 1));

    if (state.EnglishMode != 0 && fileLanguage == QLatin1String("0"))
        return ConvertToEnglish(e, captions::ConversionVariant::Load);
    if (state.EnglishMode == 0 && fileLanguage == QLatin1String("1"))
        return ConvertToChinese(e, captions::ConversionVariant::Load);
    return std::nullopt;
}

LoadResult LoadDataFile(AppState &state, const QString &fileName)
{
    const Language current = state.language();
    LoadResult result;
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(MaxFileSize + 1);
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
    result = parseDataFile(bytes, current, fileName, &lines);
    if (!result.ok())
        return result;
    result.conversion = applyDataFileLines(state, lines);
    return result;
}

void refreshAfterOpen(AppState &state)
{
    const Language language = state.language();
    refreshFeatureStates(state.editors.features(language), language);
}

} // namespace korvel
