/*
 * Builds a fixed-size modal dialog with a bold, centred version line and a default OK button that
 * accepts it. The language comes from the application state it is given, and the captions are set
 * again on every exec, so a language change between showings appears the next time it opens.
 */
#include "print/ui/tform12.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel::ui {

TForm12::TForm12(const AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("TForm12"));
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->setSpacing(20);
    layout->addWidget(Label1);
    layout->addWidget(Button1, 0, Qt::AlignCenter);
    setCaptions();
    // The size is fixed once the captions are in place, so it fits that text but never goes below
    // 260 by 140.
    setFixedSize(sizeHint().expandedTo(QSize(260, 140)));
}

void TForm12::setCaptions()
{
    const bool english = m_state.language() == Language::English;
    setWindowTitle(english ? QStringLiteral("About") : QStringLiteral("关于"));
    Label1->setText(english ? QStringLiteral("Version 1.0") : QStringLiteral("版本 1.0"));
}

int TForm12::exec()
{
    // The language is read again here because it may have changed since construction or the last
    // showing.
    setCaptions();
    return QDialog::exec();
}

} // namespace korvel::ui
