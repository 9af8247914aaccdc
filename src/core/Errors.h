#pragma once

// The program's errors, each with the message the user is shown.

#include <QString>

#include <exception>
#include <string>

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
