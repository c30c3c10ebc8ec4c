#include "link/ui/portdialog.h"

#include "link/portlist.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace korvel::ui {

PortDialog::PortDialog(QString &portName, LanguageSource language, PortNameWriter writer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_portName(portName), m_language(std::move(language)), m_writer(std::move(writer)),
      m_source([] { return listSerialPorts(); })
{
    setObjectName(QStringLiteral("TForm6"));
    setFixedSize(238, 111);

    portLabel = new QLabel(this);
    portLabel->setObjectName(QStringLiteral("Label1"));
    portLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    portLabel->setGeometry(8, 24, 72, 21);

    portList = new QComboBox(this);
    portList->setObjectName(QStringLiteral("Port"));
    portList->setEditable(true);
    // Typed text is the choice itself; it never becomes a list item.
    portList->setInsertPolicy(QComboBox::NoInsert);
    portList->setGeometry(88, 22, 138, 24);
    portLabel->setBuddy(portList);

    okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("Button1"));
    okButton->setGeometry(38, 72, 75, 25);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("Button2"));
    cancelButton->setGeometry(126, 72, 75, 25);
    for (QPushButton *b : {okButton, cancelButton})
        b->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &PortDialog::storePort);
    connect(cancelButton, &QPushButton::clicked, this, &PortDialog::cancel);
    setCaptions();
}

void PortDialog::setPortSource(PortSource source)
{
    m_source = std::move(source);
}

void PortDialog::fillPortList()
{
    // A list that cannot be read leaves the items as they were.
    const std::optional<QStringList> ports = m_source ? m_source() : std::nullopt;
    if (!ports)
        return;
    const QString text = portList->currentText();
    portList->clear();
    portList->addItems(*ports);
    portList->setEditText(text);
}

void PortDialog::preselect()
{
    // The current port when it is listed, else the first listed port; with
    // no items the text stays as it was.
    const QString wanted = trimPortName(m_portName);
    for (int i = 0; i < portList->count(); ++i) {
        if (trimPortName(portList->itemText(i)) == wanted) {
            portList->setEditText(m_portName);
            return;
        }
        portList->setEditText(portList->itemText(0));
    }
}

void PortDialog::setCaptions()
{
    const bool english = m_language() == Language::English;
    setWindowTitle(english ? QStringLiteral("Port Setup") : QStringLiteral("端口设置"));
    portLabel->setText(english ? QStringLiteral("Port Setup") : QStringLiteral("通信端口"));
    okButton->setText(english ? QStringLiteral("OK") : QStringLiteral("确定"));
    cancelButton->setText(english ? QStringLiteral("Cancel") : QStringLiteral("取消"));
}

void PortDialog::prepare(const QWidget *mainWindow)
{
    fillPortList();
    preselect();
    setCaptions();
    if (mainWindow != nullptr)
        move(mainWindow->frameGeometry().topLeft() + QPoint(200, 200));
}

int PortDialog::showModalFor(const QWidget *mainWindow)
{
    prepare(mainWindow);
    return exec();
}

void PortDialog::storePort()
{
    // The name is not checked: a session reports a port that cannot be opened.
    m_portName = trimPortName(portList->currentText());
    if (m_writer)
        m_writer(m_portName);
    accept();
}

void PortDialog::cancel()
{
    reject();
}

} // namespace korvel::ui
