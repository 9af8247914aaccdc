#pragma once

// The texts the chart writes about a fall.

#include "core/Extended.h"
#include "model/LadderFigures.h"

#include <QString>

#include <cstdint>
#include <optional>

// The texts the chart writes about a fall, numbers in the program's own format (FloatToStr) with
// the user's decimal separator.

// The tracked step's path: "x²/a² + y²/b² = 1", or the line or the point it keeps to.
QString PathEquationText(const model::PathEquation &equation);

// A run's parameters for the legend: "L = 2; N = 10; k = 7; θ₀ = 30°; Δθ = 1°".
QString RunParametersText(Extended length, int32_t stepCount, int32_t stepNumber,
                          Extended startAngle, Extended angleStep);

// The real fall's conditions for a page's caption: "μ о стену = 0; μ о пол = 0,2; g = 9,81 м/с²".
QString FallConditionsText(Extended wallFriction, Extended floorFriction, Extended gravity);

// The animation's label: "θ = 45°", with the fall's time where it plays in its own time
// ("t = 0,4597 с") and the speed where it is not ×1.
QString TiltLabelText(Extended degrees, double speed, std::optional<double> seconds = {});
