#pragma once
// Small helpers the widget suites share: typing as a user does, and reading
// a channel row back.

#include "editors/editorstate.h"

#include <QApplication>
#include <QStringList>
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

/** Columns 1-9 of a channel row. */
inline QStringList rowOf(const ChannelTable &t, int row)
{
    QStringList cells;
    for (int col = 1; col < ChannelTable::ColumnCount; ++col)
        cells << t.cell(col, row);
    return cells;
}

} // namespace korvel::test
