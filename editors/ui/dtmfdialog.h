#pragma once
// The DTMF settings dialog: one instance for both languages, a view bound to
// the DtmfSettings of the application state. Its lists, grid headers and
// captions follow that data, which the language switch rewrites in place; its
// controls are made from the dialog's setting list.

#include "app/appstate.h"
#include "editors/keyrules.h"

#include "editors/ui/fieldcontrols.h"
#include "editors/ui/settingsdialog.h"
#include <QHash>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvel::ui {

class KeyPreview;
class PickList;

class DtmfDialog : public SettingsDialog, public FieldControls<DtmfId, DtmfFieldCount>
{
    Q_OBJECT
public:
    explicit DtmfDialog(AppState &state, QWidget *parent = nullptr);

    void reload() override;

    /** The Default button: restores the defaults of the current language. */
    void restoreDefaults();
    /** The caption exchange: swaps every caption with its second text. */
    void swapDtmfCaptions();

    QTableWidget *autodialGrid = nullptr;
    QPushButton *defaultButton = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    bool event(QEvent *event) override;
    void leaveControl(QWidget *control) override;

private:
    void buildControls();
    void applyCaptions();
    void reloadGrid();
    keys::KeyDecision keyRule(QWidget *receiver, QChar ch) const;

    AppState &m_state;
    DtmfSettings &m_data;
    QHash<QString, QWidget *> m_captioned;
    KeyPreview *m_keys = nullptr;
};

} // namespace korvel::ui
