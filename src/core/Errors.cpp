// The program's errors: the faults' messages, and each message kept with its UTF-8 for what().
#include "core/Errors.h"

EError::EError(const QString &message) : message_(message), utf8_(message.toStdString()) {}

EInvalidOp::EInvalidOp() : EError(QStringLiteral("Invalid floating point operation")) {}

EZeroDivide::EZeroDivide() : EError(QStringLiteral("Floating point division by zero")) {}

EOverflow::EOverflow() : EError(QStringLiteral("Floating point overflow")) {}
