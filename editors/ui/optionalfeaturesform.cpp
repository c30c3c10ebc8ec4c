#include "editors/ui/optionalfeaturesform.h"

#include "editors/captions.h"
#include "editors/optionalfeatures.h"
#include "editors/ui/bytelengthvalidator.h"
#include "editors/ui/keypreview.h"
#include "editors/ui/picklist.h"
#include "editors/vocabulary.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvel::ui {

using vocab::Feature;

namespace {

struct ListField
{
    PickList *OptionalFeaturesForm::*widget;
    QString OptionalFeatures::*value;
    Feature feature;
    const char *name;
};

const ListField kLists[] = {
    {&OptionalFeaturesForm::c1, &OptionalFeatures::c1, Feature::c1, "c1"},
    {&OptionalFeaturesForm::c2, &OptionalFeatures::c2, Feature::c2, "c2"},
    {&OptionalFeaturesForm::c3, &OptionalFeatures::c3, Feature::c3, "c3"},
    {&OptionalFeaturesForm::c4, &OptionalFeatures::c4, Feature::c4, "c4"},
    {&OptionalFeaturesForm::c5, &OptionalFeatures::c5, Feature::c5, "c5"},
    {&OptionalFeaturesForm::c6, &OptionalFeatures::c6, Feature::c6, "c6"},
    {&OptionalFeaturesForm::c7, &OptionalFeatures::c7, Feature::c7, "c7"},
    {&OptionalFeaturesForm::c8, &OptionalFeatures::c8, Feature::c8, "c8"},
    {&OptionalFeaturesForm::c9, &OptionalFeatures::c9, Feature::c9, "c9"},
    {&OptionalFeaturesForm::C10, &OptionalFeatures::C10, Feature::C10, "C10"},
    {&OptionalFeaturesForm::C11, &OptionalFeatures::C11, Feature::C11, "C11"},
};

struct CheckField
{
    QCheckBox *OptionalFeaturesForm::*widget;
    bool OptionalFeatures::*value;
    bool OptionalFeatures::*enabled; // null: always enabled
    const char *name;
};

const CheckField kChecks[] = {
    {&OptionalFeaturesForm::CheckBox1, &OptionalFeatures::CheckBox1, nullptr, "CheckBox1"},
    {&OptionalFeaturesForm::CheckBox2, &OptionalFeatures::CheckBox2, &OptionalFeatures::CheckBox2Enabled,
     "CheckBox2"},
    {&OptionalFeaturesForm::CheckBox3, &OptionalFeatures::CheckBox3, nullptr, "CheckBox3"},
    {&OptionalFeaturesForm::CheckBox4, &OptionalFeatures::CheckBox4, &OptionalFeatures::CheckBox4Enabled,
     "CheckBox4"},
    {&OptionalFeaturesForm::CheckBox5, &OptionalFeatures::CheckBox5, &OptionalFeatures::CheckBox5Enabled,
     "CheckBox5"},
    {&OptionalFeaturesForm::CheckBox6, &OptionalFeatures::CheckBox6, &OptionalFeatures::CheckBox6Enabled,
     "CheckBox6"},
    {&OptionalFeaturesForm::CheckBox7, &OptionalFeatures::CheckBox7, nullptr, "CheckBox7"},
    {&OptionalFeaturesForm::CheckBox8, &OptionalFeatures::CheckBox8, nullptr, "CheckBox8"},
};

struct EditField
{
    QLineEdit *OptionalFeaturesForm::*widget;
    QString OptionalFeatures::*value;
    bool OptionalFeatures::*enabled;
    int maxLength;
    const char *name;
};

const EditField kEdits[] = {
    {&OptionalFeaturesForm::Edit1, &OptionalFeatures::Edit1, &OptionalFeatures::Edit1Enabled, kPttIdLength,
     "Edit1"},
    {&OptionalFeaturesForm::Edit2, &OptionalFeatures::Edit2, &OptionalFeatures::Edit2Enabled, kPttIdLength,
     "Edit2"},
    {&OptionalFeaturesForm::Edit3, &OptionalFeatures::Edit3, nullptr, kMessageLength, "Edit3"},
    {&OptionalFeaturesForm::Edit4, &OptionalFeatures::Edit4, nullptr, kMessageLength, "Edit4"},
};

} // namespace

OptionalFeaturesForm::OptionalFeaturesForm(AppState &state, Language instanceLanguage, QWidget *parent)
    : SettingsDialog(parent), m_data(state.editors.features(instanceLanguage)), m_language(instanceLanguage)
{
    setObjectName(instanceLanguage == Language::English ? QStringLiteral("TForm4")
                                                        : QStringLiteral("TForm5"));
    setWindowTitle(captions::featuresTitle(m_language));
    buildControls();
    finishWindow();
    m_keys =
        new KeyPreview(this, nullptr, [this](QWidget *receiver, QChar ch) { return keyRule(receiver, ch); });
    reload();
}

void OptionalFeaturesForm::buildControls()
{
    const auto caption = [this](const char *control) {
        return captions::captionOf(captions::featureCaptions(), QLatin1String(control), m_language);
    };
    // Controls are created in tab order, so the focus chain follows it.
    for (const ListField &f : kLists) {
        auto *list = new PickList(this);
        list->setObjectName(QLatin1String(f.name));
        list->setEntries(vocab::featureEntries(f.feature, m_language));
        this->*f.widget = list;
        connect(list, &PickList::picked, this, [this, f](const QString &text) {
            m_data.*f.value = text;
            if (f.feature == Feature::c9) {
                refreshPttIdStates(m_data, m_language);
                applyEnableStates();
            }
        });
    }
    for (const CheckField &f : kChecks) {
        auto *box = new QCheckBox(caption(f.name), this);
        box->setObjectName(QLatin1String(f.name));
        this->*f.widget = box;
        connect(box, &QCheckBox::clicked, this, [this, f](bool checked) {
            m_data.*f.value = checked;
            if (f.widget == &OptionalFeaturesForm::CheckBox1)
                refreshScramblerState(m_data);
            else if (f.widget == &OptionalFeaturesForm::CheckBox3)
                refreshVoxStates(m_data);
            applyEnableStates();
        });
    }
    const QRegularExpression dtmf(QStringLiteral("[0-9A-D*#]*"));
    for (const EditField &f : kEdits) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(f.name));
        edit->setMaxLength(f.maxLength);
        if (f.enabled) // the PTT ID strings: pasted text is held to the DTMF characters as well
            edit->setValidator(new QRegularExpressionValidator(dtmf, edit));
        else // the message lines: the radio holds 32 bytes, a Chinese character takes two
            edit->setValidator(new ByteLengthValidator(f.maxLength, edit));
        watchLeaving(edit);
        this->*f.widget = edit;
        connect(edit, &QLineEdit::textEdited, this,
                [this, f](const QString &text) { m_data.*f.value = text; });
    }
    Button1 = new QPushButton(caption("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(caption("Button2"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &OptionalFeaturesForm::restoreDefaults);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);

    const QList<QWidget *> order = {c1,        c2,        c3,        c4,     c5,    CheckBox1, CheckBox2,
                                    CheckBox8, CheckBox7, CheckBox3, c6,     c7,    CheckBox4, CheckBox5,
                                    CheckBox6, c8,        c9,        Edit1,  Edit2, C10,       C11,
                                    Edit3,     Edit4,     Button1,   Button2};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Layout: Basic Setup above VOX on the left; PTT ID, keys and message on the right.
    auto group = [this, &caption](const char *name) {
        auto *box = new QGroupBox(caption(name), this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    auto labelled = [this, &caption](QGridLayout *grid, int row, const char *name, QWidget *control) {
        auto *label = new QLabel(caption(name), this);
        label->setObjectName(QStringLiteral("Label_") + QLatin1String(name));
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
    };
    auto *basic = group("GroupBox2");
    auto *basicGrid = new QGridLayout(basic);
    int row = 0;
    for (const char *name : {"c1", "c2", "c3", "c4", "c5"})
        labelled(basicGrid, row++, name, findChild<PickList *>(QLatin1String(name)));
    basicGrid->addWidget(CheckBox1, row, 0);
    basicGrid->addWidget(CheckBox2, row++, 1);
    basicGrid->addWidget(CheckBox8, row, 0);
    basicGrid->addWidget(CheckBox7, row++, 1);

    auto *vox = group("GroupBox7");
    auto *voxGrid = new QGridLayout(vox);
    voxGrid->addWidget(CheckBox3, 0, 0, 1, 2);
    labelled(voxGrid, 1, "c6", c6);
    labelled(voxGrid, 2, "c7", c7);
    voxGrid->addWidget(CheckBox4, 3, 0, 1, 2);
    voxGrid->addWidget(CheckBox5, 4, 0, 1, 2);
    voxGrid->addWidget(CheckBox6, 5, 0, 1, 2);

    auto *ptt = group("GroupBox8");
    auto *pttGrid = new QGridLayout(ptt);
    labelled(pttGrid, 0, "c8", c8);
    labelled(pttGrid, 1, "c9", c9);
    labelled(pttGrid, 2, "Edit1", Edit1);
    labelled(pttGrid, 3, "Edit2", Edit2);

    auto *keysBox = group("GroupBox5");
    auto *keysGrid = new QGridLayout(keysBox);
    labelled(keysGrid, 0, "C10", C10);
    labelled(keysGrid, 1, "C11", C11);

    auto *message = group("GroupBox6");
    auto *messageBox = new QVBoxLayout(message);
    messageBox->addWidget(Edit3);
    messageBox->addWidget(Edit4);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *left = new QVBoxLayout;
    left->addWidget(basic);
    left->addWidget(vox);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(ptt);
    right->addWidget(keysBox);
    right->addWidget(message);
    right->addStretch();
    right->addLayout(buttons);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);
}

void OptionalFeaturesForm::reload()
{
    for (const ListField &f : kLists)
        (this->*f.widget)->setShownText(m_data.*f.value);
    for (const CheckField &f : kChecks) {
        const QSignalBlocker block(this->*f.widget);
        (this->*f.widget)->setChecked(m_data.*f.value);
    }
    for (const EditField &f : kEdits) {
        QLineEdit *edit = this->*f.widget;
        if (edit->text() != m_data.*f.value)
            edit->setText(m_data.*f.value);
    }
    applyEnableStates();
}

void OptionalFeaturesForm::applyEnableStates()
{
    c6->setEnabled(m_data.c6Enabled);
    c7->setEnabled(m_data.c7Enabled);
    for (const CheckField &f : kChecks)
        if (f.enabled)
            (this->*f.widget)->setEnabled(m_data.*f.enabled);
    for (const EditField &f : kEdits)
        if (f.enabled)
            (this->*f.widget)->setEnabled(m_data.*f.enabled);
}

void OptionalFeaturesForm::restoreDefaults()
{
    restoreFeatureDefaults(m_data, m_language);
    reload();
}

void OptionalFeaturesForm::leaveControl(QWidget *control)
{
    if (control == Edit1)
        Edit1Exit(m_data);
    else if (control == Edit2)
        Edit2Exit(m_data);
    else
        return;
    reload();
}

keys::KeyDecision OptionalFeaturesForm::keyRule(QWidget *receiver, QChar ch) const
{
    using keys::FeatureControl;
    FeatureControl kind = FeatureControl::Other;
    if (qobject_cast<PickList *>(receiver))
        kind = FeatureControl::List;
    else if (qobject_cast<QCheckBox *>(receiver))
        kind = FeatureControl::CheckBox;
    else if (receiver == Edit1 || receiver == Edit2)
        kind = FeatureControl::PttId;
    else if (receiver == Edit3 || receiver == Edit4)
        kind = FeatureControl::Message;
    return keys::featuresKey(ch, kind);
}

} // namespace korvel::ui
