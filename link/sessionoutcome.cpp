/*
 * Turns a session's ending into lines for the user by picking entries from one table of texts, one
 * entry per line in both languages. The caller gives outcomeLines the outcome and the known facts.
 * For a stopped or cancelled session, radioState adds what the radio's memory now holds. The words
 * function fills in the numbers and the backup name or other detail. unfinishedOutcome maps the
 * step where a session stopped to an outcome, and outcomeText joins the lines.
 */
#include "link/sessionoutcome.h"

#include <QFileInfo>

namespace korvel {

namespace {

/** One line of an outcome message; %1 to %3 are filled from the facts where the line says so. */
enum class Line {
    NoAnswer,
    ReadStopped,
    Cancelled,
    NothingWritten,
    MixedState,
    WriteAgain,
    WriteAgainOrRestore,
    NotConfirmed,
    BackupFailed,
    Verified,
    VerifyDiffers,
    VerifyIncomplete,
    Restored,
};

// One table entry: the line it stands for and its UTF-8 text in each language.
struct Words
{
    Line line;
    const char *chinese;
    const char *english;
};

// clang-format off
constexpr Words Table[] = {
    {Line::NoAnswer,
     "对讲机没有应答，没有向它发送任何数据。请检查连线和端口设置，并确认对讲机已打开。",
     "The radio did not answer. Nothing was sent to it. Check the cable and the port setting, and that the radio is switched on."},
    {Line::ReadStopped,
     "读频没有完成。对讲机没有被改动，编辑中的数据保持不变。请检查连线后再读一次。",
     "The read did not finish. The radio was not changed and the editors keep their contents. Check the cable and read again."},
    {Line::Cancelled,
     "会话已被您取消。",
     "You cancelled the session."},
    {Line::NothingWritten,
     "没有向对讲机写入任何数据。",
     "Nothing was written to the radio."},
    {Line::MixedState,
     "写频在第 %1 块（共 %2 块）后中断：对讲机中现在是新旧混合的设置。",
     "The write stopped after %1 of %2 blocks: the radio now holds a mix of new and old settings."},
    {Line::WriteAgain,
     "请重新写频。",
     "Write again."},
    {Line::WriteAgainOrRestore,
     "请重新写频，或用“文件 > 从备份恢复对讲机…”恢复写频前的备份 %3。",
     "Write again, or restore the backup taken just before the write, %3, with File > Restore radio from backup…"},
    {Line::NotConfirmed,
     "所有数据均已发送并得到对讲机确认，但对讲机没有确认写频结束。建议校验（读回并比较）。",
     "All data was sent and acknowledged, but the radio did not confirm the end of the write. A verify (read back and compare) is recommended."},
    {Line::BackupFailed,
     "无法保存对讲机数据的备份（%3），没有向对讲机写入任何数据。",
     "The backup of the radio's memory could not be saved (%3). Nothing was written to the radio."},
    {Line::Verified,
     "已校验：对讲机中的数据与写入的完全一致。",
     "Verified: the radio holds exactly what was written."},
    {Line::VerifyDiffers,
     "校验发现对讲机中的以下设置与写入的不一致：%3。请重新写频。",
     "The verify found these settings different in the radio from what was written: %3. Write again."},
    {Line::Restored,
     "对讲机已恢复为备份 %3 中的数据；编辑中的数据没有改变。",
     "The radio now holds backup %3; the editors were not changed."},
    {Line::VerifyIncomplete,
     "校验（读回并比较）没有完成，无法确认对讲机中的数据。可以再读一次对讲机核对。",
     "The verify (read back and compare) did not finish, so what the radio holds is not confirmed. Read the radio again to check."},
};
// clang-format on

QString words(Line line, const OutcomeFacts &facts, Language language, const QString &detail = QString())
{
    // A linear search by line value, so the table's order does not matter. A line with no entry
    // gives an empty string.
    for (const Words &w : Table) {
        if (w.line != line)
            continue;
        QString text = QString::fromUtf8(language == Language::English ? w.english : w.chinese);
        // Only MixedState has %1 and %2. For example, blocksSent 12 gives "after 12 of 49 blocks".
        if (text.contains(QLatin1String("%1")))
            text = text.arg(facts.blocksSent).arg(WriteBlockCount);
        // %3 is replaced as plain text rather than through arg(), so a detail that contains
        // percent signs stays as it is.
        if (text.contains(QLatin1String("%3")))
            text.replace(QLatin1String("%3"), detail);
        return text;
    }
    return {};
}

/** What a write that stopped after some blocks leaves, and what to do about it. */
QStringList radioState(const OutcomeFacts &facts, Language language)
{
    // A read never changes the radio. A write with no acknowledged block has also left it as it
    // was.
    if (!facts.write || facts.blocksSent == 0)
        return {words(Line::NothingWritten, facts, language)};
    // Every block went out and only the end confirmation is missing, so the memory is not treated
    // as mixed.
    if (facts.endSent)
        return {words(Line::NotConfirmed, facts, language)};
    const QStringList lines = {words(Line::MixedState, facts, language)};
    if (facts.backup.isEmpty())
        return lines + QStringList{words(Line::WriteAgain, facts, language)};
    // Only the backup's file name is shown, not its folder. For example, "/data/b.bin" becomes
    // "b.bin".
    return lines +
           QStringList{words(Line::WriteAgainOrRestore, facts, language, QFileInfo(facts.backup).fileName())};
}

} // namespace

QStringList outcomeLines(SessionOutcome outcome, const OutcomeFacts &facts, Language language)
{
    switch (outcome) {
    case SessionOutcome::NoAnswer:
        return {words(Line::NoAnswer, facts, language)};
    case SessionOutcome::ReadStopped:
        return {words(Line::ReadStopped, facts, language)};
    case SessionOutcome::WriteStopped:
        return radioState(facts, language);
    case SessionOutcome::Cancelled:
        // The cancellation line comes first, followed by the radio's state. A cancelled write
        // after 12 blocks with a backup gives three lines; a cancelled read gives two, the second
        // saying that nothing was written.
        return QStringList{words(Line::Cancelled, facts, language)} + radioState(facts, language);
    case SessionOutcome::NotConfirmed:
        return {words(Line::NotConfirmed, facts, language)};
    case SessionOutcome::BackupFailed:
        return {words(Line::BackupFailed, facts, language, facts.reason)};
    case SessionOutcome::Verified:
        return {words(Line::Verified, facts, language)};
    case SessionOutcome::VerifyIncomplete:
        return {words(Line::VerifyIncomplete, facts, language)};
    case SessionOutcome::Restored:
        return {words(Line::Restored, facts, language, QFileInfo(facts.backup).fileName())};
    case SessionOutcome::VerifyDiffers: {
        // Each language has its own list separator for the names of the settings that differ.
        const QString separator = language == Language::English ? QStringLiteral(", ") : QStringLiteral("、");
        return {words(Line::VerifyDiffers, facts, language, facts.differences.join(separator))};
    }
    }
    return {};
}

SessionOutcome unfinishedOutcome(bool write, int step)
{
    // Step 0 wins even for a write: nothing was sent yet.
    if (step == 0)
        return SessionOutcome::NoAnswer;
    if (!write)
        return SessionOutcome::ReadStopped;
    // For a write, only step 4 means the end message was sent. Step 2, for example, gives
    // WriteStopped.
    return step == 4 ? SessionOutcome::NotConfirmed : SessionOutcome::WriteStopped;
}

QString outcomeText(SessionOutcome outcome, const OutcomeFacts &facts, Language language)
{
    // The lines are joined with newlines into one message text.
    return outcomeLines(outcome, facts, language).join(QLatin1Char('\n'));
}

} // namespace korvel
