#pragma once
// The optional features dialog. One class serves both instances: the Chinese one with
// Chinese captions and lists, the English one with English ones. Each is a view bound
// to its own OptionalFeatures value set in the application state; its controls are
// made from the dialog's setting list.

#include "app/appstate.h"
#include "editors/keyrules.h"

#include "editors/ui/fieldcontrols.h"
#include "editors/ui/settingsdialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvel::ui {

class KeyPreview;
class PickList;

class OptionalFeaturesForm : public SettingsDialog, public FieldControls<FeatureId, FeatureFieldCount>
{
    Q_OBJECT
public:
    /** The instance of `instanceLanguage`, bound to state.editors.features(instanceLanguage). */
    OptionalFeaturesForm(AppState &state, Language instanceLanguage, QWidget *parent = nullptr);

    /** Language of this instance's captions and lists. */
    Language instanceLanguage() const { return m_language; }
    void reload() override;

    /** The Default button: restores the defaults and runs the three refreshes. */
    void restoreDefaults();

    QPushButton *defaultButton = nullptr;
    QPushButton *closeButton = nullptr;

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
