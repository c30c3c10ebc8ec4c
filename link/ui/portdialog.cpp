#include "link/ui/portdialog.h"

#include "link/portlist.h"
#include "link/serialsettings.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace korvel::ui {

PortDialog::PortDialog(QString &portName, LanguageSource language, PortNameWriter writer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_portName(portName), m_language(std::move(language)), m_writer(std::move(writer)),
      m_source([] { return sortedPorts(availablePorts()); })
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
    // Enter after typing or picking a port confirms it.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &PortDialog::storePort);
    connect(cancelButton, &QPushButton::clicked, this, &PortDialog::cancel);
    setCaptions();
}

void PortDialog::setPortSource(PortSource source)
{
    m_source = std::move(source);
}

namespace {

// Item data: the port name that is stored, and whether the port is a USB adapter.
constexpr int NameRole = Qt::UserRole;
constexpr int UsbRole = Qt::UserRole + 1;

} // namespace

void PortDialog::fillPortList()
{
    // A list that cannot be read leaves the items as they were.
    const std::optional<QList<PortInfo>> ports = m_source ? m_source() : std::nullopt;
    if (!ports)
        return;
    const QString text = portList->currentText();
    portList->clear();
    for (const PortInfo &port : *ports) {
        portList->addItem(korvel::portLabel(port), port.name);
        portList->setItemData(portList->count() - 1, port.isUsb(), UsbRole);
    }
    portList->setEditText(text);
}

void PortDialog::preselect()
{
    // The current port when it is listed (by its name, or as the device its
    // name maps to, e.g. COM1 for /dev/ttyS0 on Unix); else the one USB
    // adapter when there is exactly one; else the first listed port. With no
    // items the text stays as it was. Nothing is stored until OK.
    if (portList->count() == 0)
        return;
    auto choose = [this](int i) {
        portList->setCurrentIndex(i);
        portList->setEditText(portList->itemText(i));
    };
    const QString wanted = trimPortName(m_portName);
    const QString wantedDevice = systemPortName(wanted);
    int mapped = -1;
    int usb = -1;
    int usbCount = 0;
    for (int i = 0; i < portList->count(); ++i) {
        const QString name = trimPortName(portList->itemData(i, NameRole).toString());
        if (name == wanted) {
            // An item shown by its bare name keeps the stored text as it was.
            if (portList->itemText(i) == portList->itemData(i, NameRole).toString())
                portList->setEditText(m_portName);
            else
                choose(i);
            return;
        }
        if (mapped < 0 && !wanted.isEmpty() && systemPortName(name) == wantedDevice)
            mapped = i;
        if (portList->itemData(i, UsbRole).toBool()) {
            usb = i;
            ++usbCount;
        }
    }
    if (mapped >= 0)
        portList->setEditText(m_portName);
    else
        choose(usbCount == 1 ? usb : 0);
}

QString PortDialog::chosenPortName() const
{
    // A listed item stores its port name, not the label it is shown with.
    const QString text = portList->currentText();
    for (int i = 0; i < portList->count(); ++i)
        if (portList->itemText(i) == text)
            return trimPortName(portList->itemData(i, NameRole).toString());
    return trimPortName(text);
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
    m_portName = chosenPortName();
    if (m_writer)
        m_writer(m_portName);
    emit portStored(m_portName);
    accept();
}

void PortDialog::cancel()
{
    reject();
}

} // namespace korvel::ui
