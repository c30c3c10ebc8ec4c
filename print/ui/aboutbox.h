#pragma once
// The about box: a small modal window with the program's version line.

#include "editors/editorstate.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvel::ui {

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(LanguageSource language, QWidget *parent = nullptr);

    /** Shows the box modally in the current language. */
    int exec() override;
    /** Sets the title and version line in the current language. */
    void setCaptions();

    QLabel *versionLabel;  // version line, bold
    QPushButton *okButton; // OK

private:
    LanguageSource m_language;
};

} // namespace korvel::ui
