/*
 * Builds one optional-features window per language, bound to that language's feature data in the
 * application state; instanceLanguage chooses the data, object name, title, list entries and
 * captions for the whole life of the instance. Controls are made from the feature setting list and
 * write the data directly; picks and checks that drive other settings recompute the derived enable
 * states and apply them at once. Text fields run their leave check when the focus leaves them,
 * followed by a full reload. A KeyPreview with no first control routes typed characters through
 * keyRule.
 */
#include "editors/ui/optionalfeaturesform.h"

#include "editors/captions.h"
#include "editors/optionalfeatures.h"
#include "editors/settingfields.h"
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

using fields::FeatureField;
using fields::Kind;
using F = FeatureId;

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
    // Captions are looked up by control name in this instance's language and set once at creation;
    // there is no caption refresh afterwards.
    const auto caption = [this](const char *control) {
        return captions::captionOf(captions::featureCaptions(), QLatin1String(control), m_language);
    };
    // Controls are created in tab order, so the focus chain follows it.
    for (const FeatureField &f : fields::featureFields()) {
        QWidget *widget = nullptr;
        switch (f.kind) {
        case Kind::Pick: {
            auto *list = new PickList(this);
            // List entries are set only here; reload changes only the shown text.
            list->setEntries(vocab::featureEntries(f.id, m_language));
            connect(list, &PickList::picked, this, [this, f](const QString &text) {
                m_data.*f.text = text;
                // A change of PTT ID timing recomputes the states that depend on it and applies
                // only the enable states, without a reload, so no control's text is rewritten.
                if (f.id == F::PttIdTiming) {
                    refreshPttIdStates(m_data, m_language);
                    applyEnableStates();
                }
            });
            widget = list;
            break;
        }
        case Kind::Check: {
            // A check box carries its own caption, so it is laid out without a separate label.
            auto *box = new QCheckBox(caption(f.control), this);
            connect(box, &QCheckBox::clicked, this, [this, f](bool checked) {
                m_data.*f.check = checked;
                // Only scrambler activation and VOX function recompute states, but every click
                // applies the enable states of all controls.
                if (f.id == F::ScramblerActivation)
                    refreshScramblerState(m_data);
                else if (f.id == F::VoxFunction)
                    refreshVoxStates(m_data);
                applyEnableStates();
            });
            widget = box;
            break;
        }
        case Kind::Text: {
            auto *edit = newLineEdit(this, f, m_data);
            watchLeaving(edit);
            widget = edit;
            break;
        }
        }
        keep(widget, f);
    }
    defaultButton = new QPushButton(caption("Button1"), this);
    defaultButton->setObjectName(QStringLiteral("Button1"));
    closeButton = new QPushButton(caption("Button2"), this);
    closeButton->setObjectName(QStringLiteral("Button2"));
    connect(defaultButton, &QPushButton::clicked, this, &OptionalFeaturesForm::restoreDefaults);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);

    // As in the DTMF dialog, the tab chain runs through the controls in setting-id order and then
    // the two buttons.
    QList<QWidget *> order(m_controls.begin(), m_controls.end());
    order << defaultButton << closeButton;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Layout: Basic Setup above VOX on the left; PTT ID, keys and message on the right.
    auto group = [this, &caption](const char *name) {
        auto *box = new QGroupBox(caption(name), this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    auto labelled = [this, &caption](QGridLayout *grid, int row, F setting) {
        const char *name = fields::field(setting).control;
        QWidget *widget = control(setting);
        auto *label = new QLabel(caption(name), this);
        label->setObjectName(QStringLiteral("Label_") + QLatin1String(name));
        label->setBuddy(widget);
        grid->addWidget(label, row, 0);
        grid->addWidget(widget, row, 1);
    };
    auto *basic = group("GroupBox2");
    auto *basicGrid = new QGridLayout(basic);
    int row = 0;
    for (F setting :
         {F::TimeOutTimer, F::TotPreAlert, F::SquelchLevel, F::MicSensitivity, F::VoiceAnnunciation})
        labelled(basicGrid, row++, setting);
    // Captioned check boxes go side by side, two to a row, after the labelled rows.
    basicGrid->addWidget(control(F::ScramblerActivation), row, 0);
    basicGrid->addWidget(control(F::ScramblerBackup), row++, 1);
    basicGrid->addWidget(control(F::BatterySave), row, 0);
    basicGrid->addWidget(control(F::Beep), row++, 1);

    auto *vox = group("GroupBox7");
    auto *voxGrid = new QGridLayout(vox);
    // These check boxes span both columns because they have no label column.
    voxGrid->addWidget(control(F::VoxFunction), 0, 0, 1, 2);
    labelled(voxGrid, 1, F::VoxGainLevel);
    labelled(voxGrid, 2, F::VoxDelayTime);
    voxGrid->addWidget(control(F::CancelOperation), 3, 0, 1, 2);
    voxGrid->addWidget(control(F::VoxProceedTone), 4, 0, 1, 2);
    voxGrid->addWidget(control(F::VoxInhibitOnReceive), 5, 0, 1, 2);

    auto *ptt = group("GroupBox8");
    auto *pttGrid = new QGridLayout(ptt);
    labelled(pttGrid, 0, F::PttIdType);
    labelled(pttGrid, 1, F::PttIdTiming);
    labelled(pttGrid, 2, F::PttIdBegin);
    labelled(pttGrid, 3, F::PttIdEnd);

    auto *keysBox = group("GroupBox5");
    auto *keysGrid = new QGridLayout(keysBox);
    labelled(keysGrid, 0, F::Pf1Key);
    labelled(keysGrid, 1, F::Pf2Key);

    auto *message = group("GroupBox6");
    auto *messageBox = new QVBoxLayout(message);
    messageBox->addWidget(control(F::MessageLine1));
    messageBox->addWidget(control(F::MessageLine2));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(defaultButton);
    buttons->addWidget(closeButton);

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
    // showValue sets each control's value and, for fields that have an enabled member, its enable
    // state.
    for (const FeatureField &f : fields::featureFields())
        showValue(f, m_data);
}

void OptionalFeaturesForm::applyEnableStates()
{
    // Fields without an enabled member keep their current enable state.
    for (const FeatureField &f : fields::featureFields())
        if (f.enabled)
            control(f.id)->setEnabled(m_data.*f.enabled);
}

void OptionalFeaturesForm::restoreDefaults()
{
    // Defaults follow this instance's language, not the application's current one.
    restoreFeatureDefaults(m_data, m_language);
    reload();
}

void OptionalFeaturesForm::leaveControl(QWidget *left)
{
    // Only a leave check that actually ran triggers the reload, which covers any other fields the
    // check changed.
    if (checkLeft(fields::featureFields(), left, m_data))
        reload();
}

keys::KeyDecision OptionalFeaturesForm::keyRule(QWidget *receiver, QChar ch) const
{
    using keys::FeatureControl;
    FeatureControl kind = FeatureControl::Other;
    // Lists and check boxes are matched by type before the PTT ID and message edits by identity;
    // every other control is treated as Other.
    if (qobject_cast<PickList *>(receiver))
        kind = FeatureControl::List;
    else if (qobject_cast<QCheckBox *>(receiver))
        kind = FeatureControl::CheckBox;
    else if (receiver == control(F::PttIdBegin) || receiver == control(F::PttIdEnd))
        kind = FeatureControl::PttId;
    else if (receiver == control(F::MessageLine1) || receiver == control(F::MessageLine2))
        kind = FeatureControl::Message;
    return keys::featuresKey(ch, kind);
}

} // namespace korvel::ui
