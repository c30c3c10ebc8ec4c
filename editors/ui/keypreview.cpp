/*
 * Filters key presses application-wide for one window, turns each into a typed character, and asks
 * the window's rule what to do with it. Depending on the decision, the event passes unchanged, is
 * swallowed, moves the focus, or is replaced by another key event sent to the same receiver.
 * focusNextControl walks the window's focus chain to carry out the Next move.
 */
#include "editors/ui/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace korvel::ui {

KeyPreview::KeyPreview(QWidget *window, QWidget *first, Rule rule)
    : QObject(window), m_window(window), m_first(first), m_rule(std::move(rule))
{
    // Qt has no key preview; an application filter sees each key event before its receiver does.
    qApp->installEventFilter(this);
}

QChar KeyPreview::typedCharacter(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QChar(keys::Backspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(keys::Enter);
    default:
        break;
    }
    const QString text = event->text();
    // Empty text, several characters or a non-printable character yield a null QChar; Backspace
    // and Enter are mapped above because their text is not printable.
    if (text.size() != 1 || !text.at(0).isPrint())
        return {}; // navigation keys, shortcuts: not a typed character
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    return text.at(0);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    // m_resending lets the replacement event sent below reach its receiver instead of being judged
    // by the rule a second time.
    if (event->type() != QEvent::KeyPress || m_resending || !watched->isWidgetType())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    if (receiver->window() != m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QChar typed = typedCharacter(key);
    if (typed.isNull())
        return false;

    const keys::KeyDecision decision = m_rule(receiver, typed);
    switch (decision.focus) {
    case keys::FocusMove::Next:
        focusNextControl(receiver);
        break;
    case keys::FocusMove::First:
        if (m_first)
            m_first->setFocus(Qt::TabFocusReason);
        break;
    case keys::FocusMove::Stay:
        break;
    }
    // Once the focus has moved, the character is swallowed even if the rule kept it.
    if (decision.discarded() || decision.focus != keys::FocusMove::Stay)
        return true;
    if (decision.ch == typed)
        return false;

    // The rule replaced the character (a -> A): deliver the replacement instead.
    const QChar ch = decision.ch;
    // A letter's key code is counted from Qt::Key_A (for example, 'C' gives Key_A + 2, which is
    // Key_C); other characters use their Unicode value. Shift is dropped because the text already
    // carries the case.
    const int code = ch.isLetter() ? Qt::Key_A + (ch.unicode() - 'A') : ch.unicode();
    QKeyEvent replacement(QEvent::KeyPress, code, key->modifiers() & ~Qt::ShiftModifier, QString(ch),
                          key->isAutoRepeat(), key->count());
    m_resending = true;
    QCoreApplication::sendEvent(receiver, &replacement);
    m_resending = false;
    return true;
}

void focusNextControl(QWidget *from)
{
    if (!from)
        return;
    QWidget *window = from->window();
    // The walk stops when the chain returns to from, so it makes at most one lap; it skips other
    // windows, controls without tab focus, disabled or hidden controls, proxied parts and children
    // of from.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // Parts of a control (the edit field of a list) hand the focus back to it.
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(window) || w->focusProxy() || from->isAncestorOf(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

} // namespace korvel::ui
