/*
 * Builds a small modal dialog with a bold, centred version line above a default OK button that
 * accepts it. The title and version text come from the language source. The constructor sets them
 * once, and they are set again on every exec, so a language change between showings appears the
 * next time the box opens.
 */
#include "print/ui/aboutbox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel::ui {

AboutBox::AboutBox(LanguageSource language, QWidget *parent)
    : QDialog(parent), m_language(std::move(language))
{
    setObjectName(QStringLiteral("TForm12"));
    setModal(true);
    versionLabel = new QLabel(this);
    versionLabel->setObjectName(QStringLiteral("Label1"));
    versionLabel->setAlignment(Qt::AlignCenter);
    QFont bold = versionLabel->font();
    bold.setBold(true);
    versionLabel->setFont(bold);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("Button1"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->setSpacing(20);
    layout->addWidget(versionLabel);
    layout->addWidget(okButton, 0, Qt::AlignCenter);
    setCaptions();
    // The size is fixed after the captions are set, so it fits the current text but is never
    // smaller than 260 by 140.
    setFixedSize(sizeHint().expandedTo(QSize(260, 140)));
}

void AboutBox::setCaptions()
{
    const bool english = m_language() == Language::English;
    setWindowTitle(english ? QStringLiteral("About") : QStringLiteral("关于"));
    versionLabel->setText(english ? QStringLiteral("Version 1.0") : QStringLiteral("版本 1.0"));
}

int AboutBox::exec()
{
    // The language may have changed since the box was built or last shown, so the captions are
    // read again just before it appears.
    setCaptions();
    return QDialog::exec();
}

} // namespace korvel::ui
