// The chart's texts about a fall: the path's equation, the run's parameters, the frame's lines.
#include "views/FallTexts.h"

#include "core/NumberText.h"

#include <QCoreApplication>

#include <cmath>

namespace {
// A number under a square: in parentheses where its text is more than digits and a separator.
QString Squared(Extended value)
{
    const QString text = FloatToStr(value);
    const bool plain = !text.contains(u'E') && !text.startsWith(u'-');
    return (plain ? text : u'(' + text + u')') + u'²';
}

// Ten digits, enough for a tilt and no rounding noise of the accumulated angle.
QString Degrees(Extended degrees)
{
    return FloatToStrDigits(degrees, 10) + u'°';
}
} // namespace

QString PathEquationText(const model::PathEquation &equation)
{
    using Kind = model::PathEquation::Kind;
    switch (equation.kind) {
    case Kind::Corner:
        return QStringLiteral("x = 0, y = 0");
    case Kind::Floor:
        return QStringLiteral("y = 0");
    case Kind::Wall:
        return QStringLiteral("x = 0");
    case Kind::Ellipse:
        break;
    }
    // Beyond the top, L - s is negative: the same ellipse, on the far side of the wall.
    QString text = QStringLiteral("x²/") + Squared(std::abs(equation.a)) +
                   QStringLiteral(" + y²/") + Squared(equation.b) + QStringLiteral(" = 1");
    if (equation.a < 0)
        text += QStringLiteral(", x ≤ 0");
    return text;
}

QString RunParametersText(Extended length, int32_t stepCount, int32_t stepNumber,
                          Extended startAngle, Extended angleStep)
{
    return QStringLiteral("L = %1; N = %2; k = %3; θ₀ = %4; Δθ = %5")
        .arg(FloatToStr(length), IntToStr(stepCount), IntToStr(stepNumber), Degrees(startAngle),
             Degrees(angleStep));
}

QString FallConditionsText(Extended wallFriction, Extended floorFriction, Extended gravity)
{
    return QCoreApplication::translate("FallTexts", "μ о стену = %1; μ о пол = %2; g = %3 м/с²")
        .arg(FloatToStr(wallFriction), FloatToStr(floorFriction), FloatToStr(gravity));
}

QString TiltLabelText(Extended degrees, double speed, std::optional<double> seconds)
{
    QString text = QStringLiteral("θ = ") + Degrees(degrees);
    // Four significant digits, about the millisecond between two samples.
    if (seconds)
        text += QStringLiteral("  t = ") + FloatToStrDigits(*seconds, 4) +
                QCoreApplication::translate("FallTexts", " с");
    if (speed != 1)
        text += QStringLiteral("  ×") + FloatToStr(speed);
    return text;
}
