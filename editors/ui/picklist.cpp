/*
 * A combo box that keeps the text it shows apart from its selection: setShownText selects the
 * matching entry or none, setEntries keeps that text across a refill, and paintEvent draws the
 * stored text in every case.
 */
#include "editors/ui/picklist.h"

#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace korvel::ui {

PickList::PickList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(16);
    // activated fires only when the user chooses an entry, so index changes made from code never
    // emit picked.
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_shown = itemText(index);
        update();
        emit picked(m_shown);
    });
}

void PickList::setEntries(const QStringList &entries)
{
    const QSignalBlocker block(this);
    clear();
    addItems(entries);
    setShownText(m_shown);
}

void PickList::setShownText(const QString &text)
{
    const QSignalBlocker block(this);
    m_shown = text;
    // findText returns -1 when no entry matches, so the selection is cleared while m_shown still
    // holds the text that is painted.
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    update();
}

void PickList::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = m_shown;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace korvel::ui
