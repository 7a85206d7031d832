/*
 * Validates and reads decimal numbers by turning each comma into a point before the C-locale
 * parser sees the text.
 */
#include "decimalValidator.h"

namespace {

QString withDecimalPoint(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

CDecimalValidator::CDecimalValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    // The C locale accepts only a point, which withDecimalPoint supplies.
    setLocale(QLocale::c());
}

QValidator::State CDecimalValidator::validate(QString& input, int& pos) const
{
    // Only a copy is changed, so the field keeps the comma the user typed.
    QString normalised = withDecimalPoint(input);
    return QDoubleValidator::validate(normalised, pos);
}

double readDecimal(const QString& text)
{
    bool ok = false;
    const double number = withDecimalPoint(text).toDouble(&ok);
    return ok ? number : 0.0;
}
