#pragma once
// Small helpers the widget suites share: typing as a user does, and reading
// a channel row back.

#include "channelrows.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

namespace korvel::test {

/** Types `text` into whatever control has the keyboard focus, one key at a time. */
inline void typeIntoFocus(const QString &text)
{
    for (QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

/** Gives `w` the keyboard focus and waits until it has it. */
inline void focus(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

} // namespace korvel::test
