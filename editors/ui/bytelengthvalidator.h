#pragma once
// A validator that holds a text control to a number of bytes as the radio
// stores the text (GBK), so a field stops accepting text where the radio's
// field ends instead of failing when the radio is written.

#include <QValidator>

namespace korvel::ui {

class ByteLengthValidator : public QValidator
{
    Q_OBJECT
public:
    /** Accepts texts of at most `maxBytes` GBK bytes. */
    explicit ByteLengthValidator(int maxBytes, QObject *parent = nullptr);

    int maxBytes() const { return m_maxBytes; }

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    int m_maxBytes;
};

} // namespace korvel::ui
