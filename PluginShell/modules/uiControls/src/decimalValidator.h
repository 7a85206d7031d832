#pragma once

#include <QDoubleValidator>

// Decimal numbers typed with either a point or a comma, in every locale:
// users type what their keyboard gives, whatever the locale writes.
class CDecimalValidator : public QDoubleValidator
{
public:
    CDecimalValidator(double bottom, double top, int decimals, QObject* parent);

    State validate(QString& input, int& pos) const override;
};

// The number in a text with either decimal sign; 0 when it is not a number.
double readDecimal(const QString& text);
