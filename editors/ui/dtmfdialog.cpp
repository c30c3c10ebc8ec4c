#include "editors/ui/dtmfdialog.h"

#include "editors/captions.h"
#include "editors/dtmfsettings.h"
#include "editors/ui/keypreview.h"
#include "editors/ui/picklist.h"
#include "editors/vocabulary.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvel::ui {

using vocab::DtmfList;

namespace {

struct ListField
{
    PickList *DtmfDialog::*widget;
    QString DtmfSettings::*value;
    QStringList DtmfSettings::*items; // null: the list does not change with the language
    DtmfList list;
    const char *name;
};

const ListField kLists[] = {
    {&DtmfDialog::cb1, &DtmfSettings::cb1, nullptr, DtmfList::cb1, "cb1"},
    {&DtmfDialog::cb2, &DtmfSettings::cb2, nullptr, DtmfList::cb2, "cb2"},
    {&DtmfDialog::cb3, &DtmfSettings::cb3, nullptr, DtmfList::cb3, "cb3"},
    {&DtmfDialog::cb4, &DtmfSettings::cb4, nullptr, DtmfList::cb4, "cb4"},
    {&DtmfDialog::cb5, &DtmfSettings::cb5, &DtmfSettings::cb5Items, DtmfList::cb5, "cb5"},
    {&DtmfDialog::cb6, &DtmfSettings::cb6, &DtmfSettings::cb6Items, DtmfList::cb6, "cb6"},
    {&DtmfDialog::cb7, &DtmfSettings::cb7, &DtmfSettings::cb7Items, DtmfList::cb7, "cb7"},
    {&DtmfDialog::cb8, &DtmfSettings::cb8, &DtmfSettings::cb8Items, DtmfList::cb8, "cb8"},
    {&DtmfDialog::cb9, &DtmfSettings::cb9, &DtmfSettings::cb9Items, DtmfList::cb9, "cb9"},
    {&DtmfDialog::Cb10, &DtmfSettings::Cb10, nullptr, DtmfList::Cb10, "Cb10"},
};

constexpr int kGridRows = 9;
constexpr int kRowHeight = 23;
constexpr int kNumberWidth = 65;
constexpr int kMemoryWidth = 160;

/** Autodial cells take at most 16 DTMF characters, typed or pasted. */
class AutodialDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setMaxLength(kAutodialLength);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-D*#]*")), edit));
        return edit;
    }
};

} // namespace

DtmfDialog::DtmfDialog(DtmfSettings &dtmf, LanguageSource language, QWidget *parent)
    : SettingsDialog(parent), m_language(std::move(language)), m_data(dtmf)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("DTMF"));
    buildControls();
    finishWindow();
    m_keys = new KeyPreview(this, cb1, [this](QWidget *receiver, QChar ch) { return keyRule(receiver, ch); });
    // Created in English mode: lists and captions turn English (once; the data may already be English).
    if (m_language() == Language::English && !m_data.captionsEnglish) {
        dtmfListsToEnglish(m_data);
        korvel::swapDtmfCaptions(m_data);
    }
    reload();
}

void DtmfDialog::buildControls()
{
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label_") + QLatin1String(name));
        m_captioned.insert(QLatin1String(name), l);
        return l;
    };
    auto group = [this](const char *name) {
        auto *box = new QGroupBox(this);
        box->setObjectName(QLatin1String(name));
        m_captioned.insert(QLatin1String(name), box);
        return box;
    };

    // Controls are created in tab order, so the focus chain follows it.
    QHash<QString, PickList *> lists;
    for (const ListField &f : kLists) {
        auto *list = new PickList(this);
        list->setObjectName(QLatin1String(f.name));
        this->*f.widget = list;
        lists.insert(QLatin1String(f.name), list);
        connect(list, &PickList::picked, this, [this, f](const QString &text) { m_data.*f.value = text; });
    }
    CheckB1 = new QCheckBox(this);
    CheckB1->setObjectName(QStringLiteral("CheckB1"));
    CheckB2 = new QCheckBox(this);
    CheckB2->setObjectName(QStringLiteral("CheckB2"));
    connect(CheckB1, &QCheckBox::clicked, this, [this](bool on) { m_data.CheckB1 = on; });
    connect(CheckB2, &QCheckBox::clicked, this, [this](bool on) { m_data.CheckB2 = on; });

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kIdCodeLength);
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(kStunCodeLength);
    Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-D*#]*")), Edit2));
    for (QLineEdit *edit : {Edit1, Edit2})
        watchLeaving(edit);
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &text) { m_data.Edit1 = text; });
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString &text) { m_data.Edit2 = text; });

    sg2 = new QTableWidget(kGridRows, 2, this);
    sg2->setObjectName(QStringLiteral("sg2"));
    sg2->horizontalHeader()->hide();
    sg2->verticalHeader()->hide();
    sg2->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg2->verticalHeader()->setDefaultSectionSize(kRowHeight);
    sg2->setColumnWidth(0, kNumberWidth);
    sg2->setColumnWidth(1, kMemoryWidth);
    sg2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg2->setSelectionMode(QAbstractItemView::SingleSelection);
    sg2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
    sg2->setItemDelegate(new AutodialDelegate(sg2));
    const int frame = 2 * sg2->frameWidth();
    sg2->setFixedSize(kNumberWidth + kMemoryWidth + frame, kGridRows * kRowHeight + frame);
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < 2; ++col) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (row == 0 || col == 0) { // the fixed header row and number column
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            sg2->setItem(row, col, item);
        }
    }
    sg2->setCurrentCell(1, 1);
    connect(sg2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->row() < 1 || item->column() != 1)
            return;
        m_data.setAutodial(item->row(), item->text());
        limitAutodialText(m_data, item->row());
        if (item->text() != m_data.autodial(item->row())) {
            const QSignalBlocker block(sg2);
            item->setText(m_data.autodial(item->row()));
        }
    });

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    m_captioned.insert(QStringLiteral("Button1"), Button1);
    m_captioned.insert(QStringLiteral("Button2"), Button2);
    connect(Button1, &QPushButton::clicked, this, &DtmfDialog::restoreDefaults);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);

    const QList<QWidget *> order = {cb1, cb2, cb3,     cb4,   cb5,  CheckB1, Edit1,   cb6,    cb7,
                                    cb8, cb9, CheckB2, Edit2, Cb10, sg2,     Button1, Button2};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Encode group above decode group on the left; stun, grid and buttons on the right.
    auto row = [&](QGridLayout *grid, int r, const char *name, QWidget *control) {
        QLabel *l = label(name);
        l->setBuddy(control);
        grid->addWidget(l, r, 0);
        grid->addWidget(control, r, 1);
    };
    auto *encode = group("GroupBox2");
    auto *encodeGrid = new QGridLayout(encode);
    int r = 0;
    for (const char *name : {"cb1", "cb2", "cb3", "cb4", "cb5"})
        row(encodeGrid, r++, name, lists.value(QLatin1String(name)));
    row(encodeGrid, r++, "CheckB1", CheckB1);

    auto *decode = group("GroupBox5");
    auto *decodeGrid = new QGridLayout(decode);
    r = 0;
    row(decodeGrid, r++, "Edit1", Edit1);
    for (const char *name : {"cb6", "cb7", "cb8", "cb9"})
        row(decodeGrid, r++, name, lists.value(QLatin1String(name)));
    row(decodeGrid, r++, "CheckB2", CheckB2);

    auto *stun = group("GroupBox1");
    auto *stunGrid = new QGridLayout(stun);
    row(stunGrid, 0, "Edit2", Edit2);
    row(stunGrid, 1, "Cb10", Cb10);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *left = new QVBoxLayout;
    left->addWidget(encode);
    left->addWidget(decode);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(stun);
    right->addWidget(sg2);
    right->addStretch();
    right->addLayout(buttons);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);
}

void DtmfDialog::applyCaptions()
{
    const Language language = m_data.captionsEnglish ? Language::English : Language::Chinese;
    for (const captions::Caption &c : captions::dtmfCaptions()) {
        QWidget *w = m_captioned.value(c.control);
        if (auto *box = qobject_cast<QGroupBox *>(w))
            box->setTitle(c.text(language));
        else if (auto *button = qobject_cast<QPushButton *>(w))
            button->setText(c.text(language));
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(c.text(language));
    }
}

void DtmfDialog::reload()
{
    for (const ListField &f : kLists) {
        PickList *list = this->*f.widget;
        list->setEntries(f.items ? m_data.*f.items : vocab::dtmfEntries(f.list, Language::Chinese));
        list->setShownText(m_data.*f.value);
    }
    Cb10->setEnabled(m_data.Cb10Enabled);
    {
        const QSignalBlocker block1(CheckB1), block2(CheckB2);
        CheckB1->setChecked(m_data.CheckB1);
        CheckB2->setChecked(m_data.CheckB2);
    }
    if (Edit1->text() != m_data.Edit1)
        Edit1->setText(m_data.Edit1);
    if (Edit2->text() != m_data.Edit2)
        Edit2->setText(m_data.Edit2);
    reloadGrid();
    applyCaptions();
}

void DtmfDialog::reloadGrid()
{
    const QSignalBlocker block(sg2);
    for (int row = 0; row < kGridRows; ++row)
        for (int col = 0; col < 2; ++col)
            sg2->item(row, col)->setText(m_data.sg2[col][row]);
}

void DtmfDialog::restoreDefaults()
{
    restoreDtmfDefaults(m_data, m_language());
    reload();
}

void DtmfDialog::swapDtmfCaptions()
{
    korvel::swapDtmfCaptions(m_data);
    applyCaptions();
}

void DtmfDialog::leaveControl(QWidget *control)
{
    if (control == Edit1)
        Edit1Exit(m_data);
    else if (control == Edit2)
        Edit2Exit(m_data);
    else
        return;
    reload();
}

bool DtmfDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) { // writeChannelNumbers
        writeAutodialNumbers(m_data);
        reloadGrid();
    }
    return SettingsDialog::event(event);
}

keys::KeyDecision DtmfDialog::keyRule(QWidget *receiver, QChar ch) const
{
    using keys::DtmfControl;
    DtmfControl kind = DtmfControl::Other;
    if (qobject_cast<PickList *>(receiver))
        kind = DtmfControl::List;
    else if (receiver == CheckB1 || receiver == CheckB2)
        kind = DtmfControl::CheckBox;
    else if (receiver == Edit1)
        kind = DtmfControl::IdCode;
    else if (receiver == Edit2)
        kind = DtmfControl::StunCode;
    else if (receiver == sg2 || sg2->isAncestorOf(receiver))
        kind = DtmfControl::Grid;
    return keys::dtmfKey(ch, kind);
}

} // namespace korvel::ui
