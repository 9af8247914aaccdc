#pragma once

#include <QString>

#include <exception>
#include <limits>
#include <string>

// The model's extended float: the x87 80-bit format.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit format with a 64-bit significand");

// Every failure the program reports; what() is the message in UTF-8.
class EError : public std::exception
{
public:
    explicit EError(const QString &message);
    const char *what() const noexcept override { return utf8_.c_str(); }
    // Kept as given: UTF-8 has no form for an unpaired surrogate, which a quoted text may hold.
    QString Message() const { return message_; }

private:
    QString message_;
    std::string utf8_;
};

// A text that is not a number of the wanted kind.
class EConvertError : public EError
{
public:
    using EError::EError;
};

class EInvalidOp : public EError
{
public:
    EInvalidOp();
};

class EZeroDivide : public EError
{
public:
    EZeroDivide();
};

class EOverflow : public EError
{
public:
    EOverflow();
};

// Checked arithmetic: faults are found by looking at the values and thrown as the errors above.
// Underflow, denormals and inexact results pass silently.
Extended Divide(Extended dividend, Extended divisor);
// The result of an operation on finite operands; throws EOverflow when it is not finite.
Extended Checked(Extended result);
// The hand-over to 64-bit double; throws EOverflow when the rounded value does not fit.
double ToDouble(Extended value);
// Sine and cosine at extended precision; 0 for an argument of magnitude 2^63 or more.
Extended Sin(Extended radians);
Extended Cos(Extended radians);
// Both from one call, bit for bit the values of Sin and Cos, in about the time of one of them.
void SinCos(Extended radians, Extended &sine, Extended &cosine);
