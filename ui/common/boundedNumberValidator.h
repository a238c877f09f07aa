#pragma once
// A field for a whole number within a range: only decimal digits can be
// typed, and no keystroke takes the number past the top of the range. An
// empty field, or a number below the bottom, is left to the page to refuse
// or to bring up to the bottom (fixup).

#include <QValidator>

class boundedNumberValidator : public QValidator
{
public:
    boundedNumberValidator(int bottom, int top, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // The number the text stands for, brought into the range; empty text and
    // text without digits give the bottom.
    int bounded(const QString& text) const;

private:
    int m_bottom;
    int m_top;
};
