#pragma once
// A drop-down list the user can only pick from. It still shows a text that
// is none of its entries (a value read from a radio or a data file), so the
// working copy is never altered just by being displayed.

#include <QComboBox>

namespace korvel::ui {

class PickList : public QComboBox
{
    Q_OBJECT
public:
    explicit PickList(QWidget *parent = nullptr);

    /** Replaces the entries; the shown text stays. */
    void setEntries(const QStringList &entries);
    /** Shows `text`, selecting its entry when the list has one. */
    void setShownText(const QString &text);
    /** The text shown, entry or not. */
    QString shownText() const { return m_shown; }

signals:
    /** The user picked an entry (mouse, arrow keys or wheel). */
    void picked(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_shown;
};

} // namespace korvel::ui
