/*
 * Builds the messages a clone session hands its host. Each builder returns a SessionMessage filled
 * in order: icon, captioned flag, caption, text, informative text and buttons. The English form is
 * a caption-less dialog with an empty caption, while the other form is a captioned box.
 */
#include "link/sessionmessages.h"

namespace korvel {

SessionMessage timeoutMessage(Language language)
{
    // Both language forms use Retry and Cancel buttons.
    if (language == Language::English)
        return {SessionMessage::Icon::Error,
                false,
                QString(),
                QStringLiteral("Please check the connection and the port setting"),
                QString(),
                SessionMessage::Buttons::RetryCancel};
    return {SessionMessage::Icon::Error,
            true,
            QStringLiteral("错误"),
            QStringLiteral("请检查所有连线和端口设置"),
            QString(),
            SessionMessage::Buttons::RetryCancel};
}

SessionMessage successMessage(SessionKind kind, Language language)
{
    // Success messages leave out the buttons, so they keep the default Ok.
    const bool read = kind == SessionKind::Read;
    if (language == Language::English)
        return {SessionMessage::Icon::Information, false, QString(),
                read ? QStringLiteral("Read Succeed!") : QStringLiteral("Write Succeed!"), QString()};
    return {SessionMessage::Icon::Information, true, QStringLiteral("提示"),
            read ? QStringLiteral("读取成功！") : QStringLiteral("写入成功！"), QString()};
}

// Takes no language, so the same captioned box is built whatever the current language is.
SessionMessage openFailureMessage(const QString &reason)
{
    // This box is Chinese in both languages.
    return {SessionMessage::Icon::Error, true, QStringLiteral("错误"), QStringLiteral("打开串口失败"),
            reason};
}

SessionMessage validationMessage(const QStringList &failures, Language language)
{
    // The failures become the informative text, one per line; an empty list gives empty
    // informative text.
    const QString list = failures.join(QLatin1Char('\n'));
    if (language == Language::English)
        return {SessionMessage::Icon::Error, false, QString(),
                QStringLiteral("Some settings are not valid. Nothing was written to the radio."), list};
    return {SessionMessage::Icon::Error, true, QStringLiteral("错误"),
            QStringLiteral("以下设置有误，没有向对讲机写入任何数据。"), list};
}

} // namespace korvel
