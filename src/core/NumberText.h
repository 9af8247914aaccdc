#pragma once

// The conversions between the fields' texts and numbers, in the locale's decimal separator.

#include "core/Extended.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

// The conversions between field texts and numbers. They never depend on the C locale; the
// decimal separator is the user's unless one is given.

// The decimal separator of the user's locale (QLocale()).
QChar DecimalSeparator();

// Leading and trailing blanks, an optional sign, digits with at most one separator and an optional
// exponent; correctly rounded, denormals included. A value too small for the format is a zero
// with the text's sign; one too large fails like a malformed text.
// Throws EConvertError "'<text>' is not a valid floating point value".
Extended StrToFloat(const QString &text, QChar separator = DecimalSeparator());

// Leading blanks, an optional sign, decimal digits or hexadecimal ones after "$", "x" or "0x";
// the value must fit 32 signed bits. Throws EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(const QString &text);

// 15 significant digits without trailing zeros, plain from 0.0001 to below 10^15, scientific
// ("1E-5", "1E15") outside. Zero of either sign is "0".
QString FloatToStr(Extended value, QChar separator = DecimalSeparator());

// The same rule with the value rounded to the given number of significant digits (1 to 21).
QString FloatToStrDigits(Extended value, int significantDigits,
                         QChar separator = DecimalSeparator());

// Appends to a UTF-8 text the shortest text that reads back as the same double: that of
// std::to_chars without a precision ("0.1", "1e+300", "-2.5e-07"), with the separator in place
// of the point. Long lists of numbers are built this way, without a string for each.
void AppendShortest(QByteArray &utf8, double value, QChar separator);
// The same for an extended value: the shortest text that reads back as that extended value.
void AppendShortest(QByteArray &utf8, Extended value, QChar separator);

QString IntToStr(int32_t value);

// The failure of StrToInt for this text.
EConvertError InvalidInteger(const QString &text);
