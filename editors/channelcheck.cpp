/*
 * Normalises what a user typed into a channel-table cell, then applies the row rules that follow
 * from it. CheckChannelRow is the entry point. It picks the normaliser by the edited column and
 * writes the result back into the table. It fills defaults for a channel that just got a receive
 * frequency and sets the encode tone to the None word when transmit is missing. It empties the row
 * once the receive frequency is blank. A normaliser either returns a text or, through notANumber,
 * the text that conversionErrorMessage quotes.
 */
#include "editors/channelcheck.h"

#include "editors/dtmfsettings.h"
#include "editors/optionalfeatures.h"
#include "editors/vocabulary.h"

namespace korvel {

namespace {

/**
 * Writes a non-negative value with a fixed number of decimals, rounding half
 * away from zero. The value is first written with 12 decimals so that a typed
 * 100.05 (held as 100.0499999...) rounds as it was written.
 */
QString fixedHalfAway(double value, int decimals)
{
    const QString s = QString::number(value, 'f', 12);
    const int dot = s.indexOf(QLatin1Char('.'));
    // Take value 100.05 with 1 decimal. s is "100.050000000000", and n joins "100" with the next
    // two digits "05" to make 10005. Adding 5 and dividing by 10 gives 1001, which is printed as
    // "100.1".
    qint64 n = (s.left(dot) + s.mid(dot + 1, decimals + 1)).toLongLong();
    n = (n + 5) / 10;
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return QStringLiteral("%1.%2").arg(n / scale).arg(n % scale, decimals, 10, QLatin1Char('0'));
}

Normalized failed(const QString &text)
{
    return {QString(), text};
}

const QString kLowestTone = QStringLiteral("50.0");

/** The tone number pattern: one decimal, clamped to 50.0..254.1. */
Normalized toneNumber(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return failed(text);
    // Clamping comes before rounding, so 254.16 gives "254.1" directly.
    if (v > 254.1)
        return {QStringLiteral("254.1"), {}};
    if (v < 50.0)
        return {kLowestTone, {}};
    return {fixedHalfAway(v, 1), {}};
}

int countLetters(const QString &text)
{
    int n = 0;
    for (QChar ch : text)
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
            (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))
            ++n;
    return n;
}

/** Exactly one "D", first; exactly one `end`, last; no "." and no other end letter. */
bool isDqtForm(const QString &text, QChar end)
{
    const QChar other = end == QLatin1Char('N') ? QLatin1Char('I') : QLatin1Char('N');
    return text.count(QLatin1Char('D')) == 1 && text.startsWith(QLatin1Char('D')) && text.count(end) == 1 &&
           text.endsWith(end) && !text.contains(QLatin1Char('.')) && !text.contains(other);
}

/** Letters or more than one point give the lowest tone, anything else the number pattern. */
Normalized letterOrNumber(const QString &text)
{
    if (countLetters(text) > 0 || text.count(QLatin1Char('.')) > 1)
        return {kLowestTone, {}};
    return toneNumber(text);
}

} // namespace

Normalized NormalizeFrequency(const QString &text)
{
    if (text.isEmpty())
        return {};
    int points = 0;
    // Only digits and points pass. Any other character, such as a sign or a blank, gives an empty
    // Normalized with ok() true, and CheckChannelRow writes that empty text into the cell.
    for (QChar ch : text) {
        if (ch == QLatin1Char('.'))
            ++points;
        else if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return {};
    }
    if (points > 1)
        return {};
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok)
        return failed(text); // a lone "."
    // Out-of-range values are clamped, not rejected: 99 becomes "100.00000" and 700 becomes
    // "600.00000".
    if (v < 100.0)
        v = 100.0;
    else if (v > 600.0)
        v = 600.0;
    return {fixedHalfAway(v, 5), {}};
}

Normalized NormalizeTone(const QString &text, Language language)
{
    if (text.isEmpty() || text == QLatin1String(" ") || text == QStringLiteral("无"))
        return {vocab::noneWord(language), {}};
    for (QChar ch : text)
        if (ch.unicode() >= 128)
            return {vocab::noneWord(language), {}};

    const QChar N = QLatin1Char('N'), I = QLatin1Char('I');
    const int length = text.size();
    // From six characters on, only the end letter counts: "D1234N" becomes "D023N".
    if (length >= 6) {
        if (text.endsWith(N))
            return {QStringLiteral("D023N"), {}};
        if (text.endsWith(I))
            return {QStringLiteral("D023I"), {}};
        return letterOrNumber(text);
    }
    if (length == 5) {
        for (QChar end : {I, N}) {
            if (!isDqtForm(text, end))
                continue;
            // In a five-character DQT form, middle is the three code digits. A non-digit there, as
            // in "DX12N", is reported as not a number, and codes above 777 clamp, so "D999I" gives
            // "D777I".
            const QString middle = text.mid(1, 3);
            for (QChar ch : middle)
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                    return failed(middle);
            if (middle.toInt() > 777)
                return {QStringLiteral("D777") + end, {}};
            return {text, {}};
        }
        // A text that starts with its only D but is no DQT form, such as "D12.3", gives the lowest
        // tone.
        if (text.count(QLatin1Char('D')) == 1 && text.startsWith(QLatin1Char('D')))
            return {kLowestTone, {}};
        return letterOrNumber(text);
    }
    if (length == 4) {
        if (text == QLatin1String("None"))
            return {text, {}};
        // Short DQT forms are padded with zeros after the D: "D54N" becomes "D054N", and at length
        // 3 "D5I" becomes "D005I".
        for (QChar end : {I, N})
            if (isDqtForm(text, end))
                return {QStringLiteral("D0") + text.right(3), {}};
        return letterOrNumber(text);
    }
    if (length == 3) {
        for (QChar end : {I, N})
            if (isDqtForm(text, end))
                return {QStringLiteral("D00") + text.right(2), {}};
        return letterOrNumber(text);
    }
    if (length == 2)
        return letterOrNumber(text);
    // A single character of any kind gives the lowest tone.
    return {kLowestTone, {}};
}

QString conversionErrorMessage(const QString &text, Language language)
{
    if (language == Language::English)
        return QStringLiteral("'%1' is not a valid number.").arg(text);
    return QStringLiteral("“%1”不是有效的数字。").arg(text);
}

std::optional<QString> CheckChannelRow(ChannelTable &t, int c, int r, Language language)
{
    // Row 0 holds the captions and column 0 the channel numbers; neither is edited.
    if (r < 1 || r >= ChannelTable::RowCount || c < 1 || c >= ChannelTable::ColumnCount)
        return std::nullopt;
    using T = ChannelTable;
    auto rx = [&] { return t.cell(T::ColRx, r); };
    auto tx = [&] { return t.cell(T::ColTx, r); };

    // A transmit edit is normalised only when both frequencies are present. On a row without a
    // receive frequency, the edited transmit text is wiped by the last step.
    if (c == T::ColTx && !isBlank(rx()) && !isBlank(tx())) {
        const Normalized n = NormalizeFrequency(tx());
        if (!n.ok())
            return conversionErrorMessage(*n.notANumber, language);
        t.setCell(T::ColTx, r, n.text);
    }
    if (c == T::ColRx && !isBlank(rx())) {
        const Normalized n = NormalizeFrequency(rx());
        if (!n.ok())
            return conversionErrorMessage(*n.notANumber, language);
        t.setCell(T::ColRx, r, n.text);
        // A new row gets the receive frequency as its transmit frequency too, so typing "438.5"
        // into receive fills both cells with "438.50000".
        if (isBlank(tx()))
            t.setCell(T::ColTx, r, n.text);
        // A channel that already has settings keeps them when its frequency is retyped.
        if (isBlank(t.cell(T::ColPttId, r)))
            for (int col = T::ColDecode; col <= T::ColPttId; ++col)
                t.setCell(col, r, vocab::newChannelDefault(col, language));
    }
    // Only the edited tone column is normalised, and only on a row with a receive frequency. A
    // failure returns before the later steps run.
    for (int toneCol : {int(T::ColDecode), int(T::ColEncode)}) {
        if (c != toneCol || isBlank(rx()))
            continue;
        const Normalized n = NormalizeTone(t.cell(toneCol, r), language);
        if (!n.ok())
            return conversionErrorMessage(*n.notANumber, language);
        t.setCell(toneCol, r, n.text);
    }
    // A channel without transmit frequency has no encode tone.
    if (tx().isEmpty() || rx() == QLatin1String(" ")) {
        const QString none = vocab::noneWord(language);
        if (t.cell(T::ColEncode, r) != none)
            t.setCell(T::ColEncode, r, none);
    }
    // A channel exists only while it has a receive frequency.
    if (isBlank(rx())) {
        // The edited cell is cleared even when it lies outside the RX..PTT ID columns.
        t.setCell(c, r, QString());
        for (int col = T::ColRx; col <= T::ColPttId; ++col)
            t.setCell(col, r, QString());
    }
    return std::nullopt;
}

NewCommandTexts newCommandTexts(Language language)
{
    if (language == Language::English)
        return {QString(), QStringLiteral("All Data Will Be Cleared?")};
    return {QStringLiteral("提示"), QStringLiteral("所有数据将被清空?")};
}

void applyNewCommand(EditorState &state, Language language)
{
    // Only the features instance of the given language is reset.
    restoreDtmfDefaults(state.dtmf, language);
    state.channels.clearChannels();
    restoreFeatureDefaults(state.features(language), language);
}

} // namespace korvel
