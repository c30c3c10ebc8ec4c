#pragma once
// The language dialog: pick Chinese or English, OK applies, Cancel closes.

#include "app/appstate.h"
#include "editors/languageswitch.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvel::ui {

class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LanguageDialog(AppState &state, QWidget *parent = nullptr);

    /** Captions and the shown languageList entry by the language in force (done each time before the dialog
     * is shown).
     */
    void prepare();

    QLabel *languageLabel = nullptr;
    QComboBox *languageList = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

signals:
    /** The language changed: the editors were converted; the main window shows the rest. */
    void languageChanged(const korvel::LanguageChoice &choice);

public slots:
    /** OK: applies the choice when it differs from the language in force, then closes. */
    void applyChoice();
    /** Cancel: closes. */
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppState &m_state;
};

} // namespace korvel::ui
