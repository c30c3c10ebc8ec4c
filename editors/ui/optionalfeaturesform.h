#pragma once
// The optional features dialog. One class serves both instances: the Chinese one with
// Chinese captions and lists, the English one with English ones. Each is a view bound
// to its own OptionalFeatures value set in the application state.

#include "editors/editorstate.h"
#include "editors/keyrules.h"

#include "editors/ui/settingsdialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::ui {

class KeyPreview;
class PickList;

class OptionalFeaturesForm : public SettingsDialog
{
    Q_OBJECT
public:
    /** The instance of `instanceLanguage`, bound to editors.features(instanceLanguage). */
    OptionalFeaturesForm(EditorState &editors, Language instanceLanguage, QWidget *parent = nullptr);

    /** Language of this instance's captions and lists. */
    Language instanceLanguage() const { return m_language; }
    void reload() override;

    /** The Default button: restores the defaults and runs the three refreshes. */
    void restoreDefaults();

    // Controls, named as in the design.
    PickList *c1, *c2, *c3, *c4, *c5, *c6, *c7, *c8, *c9, *C10, *C11;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QPushButton *Button1, *Button2;

protected:
    void leaveControl(QWidget *control) override;

private:
    void buildControls();
    void applyEnableStates();
    keys::KeyDecision keyRule(QWidget *receiver, QChar ch) const;

    OptionalFeatures &m_data;
    const Language m_language;
    KeyPreview *m_keys = nullptr;
};

} // namespace korvel::ui
