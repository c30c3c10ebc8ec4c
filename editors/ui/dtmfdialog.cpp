/*
 * Builds the DTMF settings window from the DTMF setting list and binds each control to a member of
 * the shared DtmfSettings, so every edit writes straight into that data. Controls are created and
 * chained for tabbing in list order, then laid out as encode, decode and stun groups beside a
 * 9-by-2 autodial grid. reload pushes the data back into the controls, the grid and the captions;
 * a leave check, the Default button and window activation each end in a reload or a grid refresh.
 * A KeyPreview passes every typed character through keyRule, which sorts the receiver into a
 * control kind for keys::dtmfKey.
 */
#include "editors/ui/dtmfdialog.h"

#include "editors/captions.h"
#include "editors/dtmfsettings.h"
#include "editors/settingfields.h"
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

using fields::DtmfField;
using fields::Kind;
using D = DtmfId;

namespace {

// The row count includes the fixed header row, so rows 1 to 8 hold the autodial memories.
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
        // The length limit and the DTMF character pattern apply to typed and pasted text alike,
        // because both go through the validator.
        edit->setMaxLength(fields::AutodialLength);
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(fields::charsPattern(fields::Chars::Dtmf)), edit));
        return edit;
    }
};

} // namespace

// buildControls must come before the KeyPreview, which is handed control(D::DtmfSpeed) as the
// control focused on FocusMove::First; reload runs last so the controls show the data after any
// language conversion below.
DtmfDialog::DtmfDialog(AppState &state, QWidget *parent)
    : SettingsDialog(parent), m_state(state), m_data(state.editors.dtmf)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("DTMF"));
    buildControls();
    finishWindow();
    m_keys = new KeyPreview(this, control(D::DtmfSpeed),
                            [this](QWidget *receiver, QChar ch) { return keyRule(receiver, ch); });
    // Created in English mode: lists and captions turn English (once; the data may already be English).
    if (m_state.language() == Language::English && !m_data.captionsEnglish) {
        // Both conversions happen before reload, so the first reload already fills the lists and
        // captions from the converted data; applyCaptions reads the caption language from
        // captionsEnglish.
        dtmfListsToEnglish(m_data);
        korvel::swapDtmfCaptions(m_data);
    }
    reload();
}

void DtmfDialog::buildControls()
{
    // Labels and group boxes are registered in m_captioned under the bare control name, which is
    // the key applyCaptions looks up; the label's object name carries the Label_ prefix but its
    // hash key does not.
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
    for (const DtmfField &f : fields::dtmfFields()) {
        QWidget *widget = nullptr;
        switch (f.kind) {
        case Kind::Pick: {
            auto *list = new PickList(this);
            // The field is captured by value so each lambda keeps its own member pointer; a check
            // box writes only on clicked, which setChecked does not emit, so showValue never
            // writes back into the data.
            connect(list, &PickList::picked, this, [this, f](const QString &text) { m_data.*f.text = text; });
            widget = list;
            break;
        }
        case Kind::Check: {
            auto *box = new QCheckBox(this);
            connect(box, &QCheckBox::clicked, this, [this, f](bool on) { m_data.*f.check = on; });
            widget = box;
            break;
        }
        case Kind::Text: {
            // Text fields write the data as they are typed and are also handed to watchLeaving;
            // leaveControl below runs the field's leave check for the control that was left.
            auto *edit = newLineEdit(this, f, m_data);
            watchLeaving(edit);
            widget = edit;
            break;
        }
        }
        // keep stores the widget under its setting id, and the tab order below is built from that
        // array.
        keep(widget, f);
    }

    autodialGrid = new QTableWidget(kGridRows, 2, this);
    autodialGrid->setObjectName(QStringLiteral("sg2"));
    autodialGrid->horizontalHeader()->hide();
    autodialGrid->verticalHeader()->hide();
    autodialGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    autodialGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    autodialGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    autodialGrid->setColumnWidth(0, kNumberWidth);
    autodialGrid->setColumnWidth(1, kMemoryWidth);
    autodialGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    autodialGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    autodialGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts editing a memory cell, and the delegate's validator then limits the text to
    // DTMF characters.
    autodialGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    autodialGrid->setItemDelegate(new AutodialDelegate(autodialGrid));
    // The fixed size is the two column widths and nine row heights plus the frame on both sides,
    // so every row shows without scroll bars; with a frame width of 1 this gives 65 + 160 + 2 =
    // 227 by 9 × 23 + 2 = 209.
    const int frame = 2 * autodialGrid->frameWidth();
    autodialGrid->setFixedSize(kNumberWidth + kMemoryWidth + frame, kGridRows * kRowHeight + frame);
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < 2; ++col) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (row == 0 || col == 0) { // the fixed header row and number column
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            autodialGrid->setItem(row, col, item);
        }
    }
    // The cursor starts on the first editable cell, memory 1 in the memory column.
    autodialGrid->setCurrentCell(1, 1);
    connect(autodialGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Only memory cells reach the data; header and number cells are ignored.
        if (item->row() < 1 || item->column() != 1)
            return;
        m_data.setAutodial(item->row(), item->text());
        // The text is stored first, then limited; if the limit changed it, the cell is rewritten
        // with signals blocked so that setText does not re-enter this handler.
        limitAutodialText(m_data, item->row());
        if (item->text() != m_data.autodial(item->row())) {
            const QSignalBlocker block(autodialGrid);
            item->setText(m_data.autodial(item->row()));
        }
    });

    defaultButton = new QPushButton(this);
    defaultButton->setObjectName(QStringLiteral("Button1"));
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("Button2"));
    m_captioned.insert(QStringLiteral("Button1"), defaultButton);
    m_captioned.insert(QStringLiteral("Button2"), closeButton);
    connect(defaultButton, &QPushButton::clicked, this, &DtmfDialog::restoreDefaults);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);

    // The chain follows m_controls in setting-id order, then the grid and the two buttons, with
    // each widget tabbing to the one after it.
    QList<QWidget *> order(m_controls.begin(), m_controls.end());
    order << autodialGrid << defaultButton << closeButton;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Encode group above decode group on the left; stun, grid and buttons on the right.
    auto row = [&](QGridLayout *grid, int r, D setting) {
        // The label text comes from the caption of the field's control name, and the buddy lets
        // the label's mnemonic focus the control.
        QLabel *l = label(fields::field(setting).control);
        l->setBuddy(control(setting));
        grid->addWidget(l, r, 0);
        grid->addWidget(control(setting), r, 1);
    };
    auto *encode = group("GroupBox2");
    auto *encodeGrid = new QGridLayout(encode);
    int r = 0;
    for (D setting : {D::DtmfSpeed, D::FirstDigitTime, D::FirstDigitDelay, D::StarHashTime, D::DKeyAssignment,
                      D::SideTone})
        row(encodeGrid, r++, setting);

    auto *decode = group("GroupBox5");
    auto *decodeGrid = new QGridLayout(decode);
    r = 0;
    for (D setting :
         {D::IdCode, D::GroupCode, D::AutoResetTimer, D::CallAlert, D::Transpond, D::ClearToTranspond})
        row(decodeGrid, r++, setting);

    auto *stun = group("GroupBox1");
    auto *stunGrid = new QGridLayout(stun);
    row(stunGrid, 0, D::StunCode);
    row(stunGrid, 1, D::StunType);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(defaultButton);
    buttons->addWidget(closeButton);

    auto *left = new QVBoxLayout;
    left->addWidget(encode);
    left->addWidget(decode);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(stun);
    right->addWidget(autodialGrid);
    right->addStretch();
    right->addLayout(buttons);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);
}

void DtmfDialog::applyCaptions()
{
    // The caption language follows the data's captionsEnglish flag rather than the application
    // language, so captions match whatever swaps were made to the data.
    const Language language = m_data.captionsEnglish ? Language::English : Language::Chinese;
    for (const captions::Caption &c : captions::dtmfCaptions()) {
        // A caption whose control is not registered yields nullptr; qobject_cast of nullptr fails
        // every branch, so that caption is skipped.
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
    for (const DtmfField &f : fields::dtmfFields()) {
        if (f.kind == Kind::Pick)
            pickList(f.id)->setEntries(f.items ? m_data.*f.items
                                               : vocab::dtmfEntries(f.id, Language::Chinese));
        showValue(f, m_data);
    }
    reloadGrid();
    applyCaptions();
}

void DtmfDialog::reloadGrid()
{
    // Blocking keeps the itemChanged handler from storing the reloaded texts back into the data
    // and limiting them again.
    const QSignalBlocker block(autodialGrid);
    for (int row = 0; row < kGridRows; ++row)
        for (int col = 0; col < 2; ++col)
            autodialGrid->item(row, col)->setText(m_data.autodialGrid[col][row]);
}

void DtmfDialog::restoreDefaults()
{
    // Defaults follow the application's current language; the full reload then shows the values,
    // lists, grid and captions.
    restoreDtmfDefaults(m_data, m_state.language());
    reload();
}

void DtmfDialog::swapDtmfCaptions()
{
    korvel::swapDtmfCaptions(m_data);
    applyCaptions();
}

void DtmfDialog::leaveControl(QWidget *left)
{
    // A leave check receives the whole settings object and may change any field, so everything is
    // reloaded; when no check ran, nothing is reloaded.
    if (checkLeft(fields::dtmfFields(), left, m_data))
        reload();
}

bool DtmfDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) { // writeChannelNumbers
        // Each time the window is activated, the autodial numbers are rewritten in the data and
        // only the grid is refreshed.
        writeAutodialNumbers(m_data);
        reloadGrid();
    }
    return SettingsDialog::event(event);
}

keys::KeyDecision DtmfDialog::keyRule(QWidget *receiver, QChar ch) const
{
    using keys::DtmfControl;
    // Lists and check boxes are matched by type, the two code edits by identity, and then the grid
    // or any child of it, such as an open cell editor; everything else counts as Other.
    DtmfControl kind = DtmfControl::Other;
    if (qobject_cast<PickList *>(receiver))
        kind = DtmfControl::List;
    else if (qobject_cast<QCheckBox *>(receiver))
        kind = DtmfControl::CheckBox;
    else if (receiver == control(D::IdCode))
        kind = DtmfControl::IdCode;
    else if (receiver == control(D::StunCode))
        kind = DtmfControl::StunCode;
    else if (receiver == autodialGrid || autodialGrid->isAncestorOf(receiver))
        kind = DtmfControl::Grid;
    return keys::dtmfKey(ch, kind);
}

} // namespace korvel::ui
