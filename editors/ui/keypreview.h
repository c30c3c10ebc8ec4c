#pragma once
// Gives a window the first look at every character typed into any of its
// controls, before the control itself sees it, and applies the window's key
// rule: discard the character, replace it, or move the focus.

#include "editors/keyrules.h"

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace korvel::ui {

class KeyPreview : public QObject
{
    Q_OBJECT
public:
    /** The rule of the window for a character typed into `receiver` (one of its controls or their parts). */
    using Rule = std::function<keys::KeyDecision(QWidget *receiver, QChar ch)>;

    /** Installs the rule for every control of `window`; `first` receives the focus on FocusMove::First. */
    KeyPreview(QWidget *window, QWidget *first, Rule rule);

    bool eventFilter(QObject *watched, QEvent *event) override;

    /** The typed character of a key event: Backspace and Enter by key, others by text; null for no character.
     */
    static QChar typedCharacter(const QKeyEvent *event);

private:
    QWidget *m_window;
    QWidget *m_first;
    Rule m_rule;
    bool m_resending = false;
};

/** Moves the focus from `from` to the next control in tab order of its window, wrapping after the last. */
void focusNextControl(QWidget *from);

} // namespace korvel::ui
