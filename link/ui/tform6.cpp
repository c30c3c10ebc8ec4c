/*
 * A fixed-size dialog for choosing the serial port. prepare refreshes the editable list from the
 * port source, preselects the stored PortName, sets the captions for the current language and
 * places the dialog 200 pixels right of and below the main window's corner. OK stores the shown
 * text, passed through trimPortName, in PortName and hands it to the writer. Cancel changes
 * nothing.
 */
#include "link/ui/tform6.h"

#include "link/portlist.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace korvel::ui {

TForm6::TForm6(AppState &state, PortNameWriter writer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_state(state), m_writer(std::move(writer)), m_source([] { return listSerialPorts(); })
{
    setObjectName(QStringLiteral("TForm6"));
    setFixedSize(238, 111);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(8, 24, 72, 21);

    Port = new QComboBox(this);
    Port->setObjectName(QStringLiteral("Port"));
    Port->setEditable(true);
    // Typed text is the choice itself; it never becomes a list item.
    Port->setInsertPolicy(QComboBox::NoInsert);
    Port->setGeometry(88, 22, 138, 24);
    Label1->setBuddy(Port);

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(38, 72, 75, 25);
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(126, 72, 75, 25);
    for (QPushButton *b : {Button1, Button2})
        b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
    setCaptions();
}

void TForm6::setPortSource(PortSource source)
{
    m_source = std::move(source);
}

void TForm6::fillPortList()
{
    // A list that cannot be read leaves the items as they were.
    const std::optional<QStringList> ports = m_source ? m_source() : std::nullopt;
    if (!ports)
        return;
    // The typed text is saved before clear() and put back afterwards, so a refresh keeps what the
    // user typed.
    const QString text = Port->currentText();
    Port->clear();
    Port->addItems(*ports);
    Port->setEditText(text);
}

void TForm6::preselect()
{
    // The current port when it is listed, else the first listed port; with
    // no items the text stays as it was.
    const QString wanted = trimPortName(m_state.PortName);
    // Both sides pass through trimPortName before they are compared. On a match, the stored
    // PortName itself is shown, not the item's text.
    for (int i = 0; i < Port->count(); ++i) {
        if (trimPortName(Port->itemText(i)) == wanted) {
            Port->setEditText(m_state.PortName);
            return;
        }
        // Each item that does not match shows the first item's text, and a later match overwrites
        // it. So with no match the first port remains, and with no items the loop never runs.
        Port->setEditText(Port->itemText(0));
    }
}

void TForm6::setCaptions()
{
    const bool english = m_state.language() == Language::English;
    setWindowTitle(english ? QStringLiteral("Port Setup") : QStringLiteral("端口设置"));
    Label1->setText(english ? QStringLiteral("Port Setup") : QStringLiteral("通信端口"));
    Button1->setText(english ? QStringLiteral("OK") : QStringLiteral("确定"));
    Button2->setText(english ? QStringLiteral("Cancel") : QStringLiteral("取消"));
}

void TForm6::prepare(const QWidget *mainWindow)
{
    // The order matters: preselect reads the items that fillPortList has just loaded.
    fillPortList();
    preselect();
    setCaptions();
    if (mainWindow != nullptr)
        move(mainWindow->frameGeometry().topLeft() + QPoint(200, 200));
}

int TForm6::showModalFor(const QWidget *mainWindow)
{
    prepare(mainWindow);
    return exec();
}

void TForm6::Button1Click()
{
    // The name is not checked: a session reports a port that cannot be opened.
    m_state.PortName = trimPortName(Port->currentText());
    // The writer is optional; without one, PortName is set but not persisted.
    if (m_writer)
        m_writer(m_state.PortName);
    accept();
}

void TForm6::Button2Click()
{
    reject();
}

} // namespace korvel::ui
