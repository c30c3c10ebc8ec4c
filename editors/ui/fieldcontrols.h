#pragma once
// What both settings dialogs do with the controls made from their setting
// lists: reach a setting's control by its id, show a setting's value in its
// control, and run the leave check of the control the focus left.

#include "editors/settingfields.h"
#include "editors/ui/picklist.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <array>
#include <span>

namespace korvel::ui {

/** The controls of a dialog's settings, indexed by setting id. */
template <typename Id, int Count>
class FieldControls
{
public:
    /** The control of a setting; nullptr when the setting is shown by another kind of control. */
    QWidget *control(Id setting) const { return m_controls[int(setting)]; }
    PickList *pickList(Id setting) const { return qobject_cast<PickList *>(control(setting)); }
    QCheckBox *checkBox(Id setting) const { return qobject_cast<QCheckBox *>(control(setting)); }
    QLineEdit *lineEdit(Id setting) const { return qobject_cast<QLineEdit *>(control(setting)); }

protected:
    /** Shows a setting's text or check state, and its enable state where the refreshes keep one. */
    template <typename Settings>
    void showValue(const fields::Field<Settings, Id> &f, const Settings &data) const
    {
        switch (f.kind) {
        case fields::Kind::Pick:
            pickList(f.id)->setShownText(data.*f.text);
            break;
        case fields::Kind::Check: {
            const QSignalBlocker block(control(f.id));
            checkBox(f.id)->setChecked(data.*f.check);
            break;
        }
        case fields::Kind::Text:
            if (lineEdit(f.id)->text() != data.*f.text)
                lineEdit(f.id)->setText(data.*f.text);
            break;
        }
        if (f.enabled)
            control(f.id)->setEnabled(data.*f.enabled);
    }

    /** Runs the leave check of the setting whose control was `left`; false when it has none. */
    template <typename Settings>
    bool checkLeft(std::span<const fields::Field<Settings, Id>> list, QWidget *left, Settings &data) const
    {
        for (const auto &f : list) {
            if (control(f.id) == left && f.leaveCheck) {
                f.leaveCheck(data);
                return true;
            }
        }
        return false;
    }

    /** An edit box for a text setting: its length limit, its characters (typed or pasted), its value kept
     * in `data` as it is typed. */
    template <typename Settings>
    static QLineEdit *newLineEdit(QWidget *parent, const fields::Field<Settings, Id> &f, Settings &data)
    {
        auto *edit = new QLineEdit(parent);
        edit->setMaxLength(f.maxLength);
        if (f.chars != fields::Chars::Any)
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(fields::charsPattern(f.chars)), edit));
        QObject::connect(edit, &QLineEdit::textEdited, parent,
                         [&data, f](const QString &text) { data.*f.text = text; });
        return edit;
    }

    /** Names a setting's control after the setting and keeps it under the setting's id. */
    template <typename Field>
    void keep(QWidget *widget, const Field &f)
    {
        widget->setObjectName(QLatin1String(f.control));
        m_controls[int(f.id)] = widget;
    }

    std::array<QWidget *, Count> m_controls{};
};

} // namespace korvel::ui
