#pragma once
// The language dialog: pick Chinese or English, OK applies, Cancel closes.

#include "app/languageswitch.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvel::ui {

class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(AppState &state, QWidget *parent = nullptr);

    /** Captions and the shown C1 entry by the language in force (done each time before the dialog is shown).
     */
    void prepare();

    QLabel *Label1 = nullptr;
    QComboBox *C1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

signals:
    /** The language changed: the editors were converted; the main window shows the rest. */
    void languageChanged(const korvel::LanguageChoice &choice);

public slots:
    /** OK: applies the choice when it differs from the language in force, then closes. */
    void Button1Click();
    /** Cancel: closes. */
    void Button2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppState &m_state;
};

} // namespace korvel::ui
