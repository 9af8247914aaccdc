// The fall window's conditions in the settings, with a point whatever the locale.
#include "app/RememberedConditions.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "platform/Settings.h"

#include <cfloat>
#include <cmath>
#include <optional>

namespace {
bool NotNegative(Extended value)
{
    return value >= 0;
}

bool Positive(Extended value)
{
    return value > 0;
}

// The conditions' keys in the settings, each with the check a remembered value must pass: the
// one a calculation makes of its field.
struct RememberedCondition
{
    const char *key;
    Extended FallConditions::*value;
    bool (*acceptable)(Extended value);
};
constexpr RememberedCondition RememberedConditionKeys[] = {
    {"fall/wallFriction", &FallConditions::wallFriction, NotNegative},
    {"fall/floorFriction", &FallConditions::floorFriction, NotNegative},
    {"fall/gravity", &FallConditions::gravity, Positive},
    {"fall/ladderMass", &FallConditions::ladderMass, Positive},
    {"fall/personMass", &FallConditions::personMass, NotNegative},
};

// A static coefficient is remembered as an empty text where its field was empty (the kinetic
// one); one below the kinetic coefficient read with it is not taken.
struct RememberedStaticFriction
{
    const char *key;
    std::optional<Extended> FallConditions::*value;
    Extended FallConditions::*kinetic;
};
constexpr RememberedStaticFriction RememberedStaticFrictionKeys[] = {
    {"fall/wallStaticFriction", &FallConditions::wallStaticFriction, &FallConditions::wallFriction},
    {"fall/floorStaticFriction", &FallConditions::floorStaticFriction,
     &FallConditions::floorFriction},
};

// The remembered number under the key, if there is one a field would take and the model can
// compute with.
std::optional<Extended> RememberedNumber(const char *key)
{
    const QString text = Settings::Value(QLatin1String(key)).toString();
    if (text.isEmpty())
        return std::nullopt;
    try {
        const Extended value = StrToFloat(text, QLatin1Char('.'));
        if (std::isfinite(value) && std::fabs(value) <= DBL_MAX)
            return value;
    } catch (const EError &) {
        // Not a number: the start-up value stays.
    }
    return std::nullopt;
}
} // namespace

FallConditions RememberedConditions()
{
    FallConditions conditions;
    for (const RememberedCondition &condition : RememberedConditionKeys) {
        const std::optional<Extended> value = RememberedNumber(condition.key);
        if (value && condition.acceptable(*value))
            conditions.*condition.value = *value;
    }
    for (const RememberedStaticFriction &friction : RememberedStaticFrictionKeys) {
        const std::optional<Extended> value = RememberedNumber(friction.key);
        if (value && *value >= conditions.*friction.kinetic)
            conditions.*friction.value = *value;
    }
    return conditions;
}

void RememberConditions(const FallConditions &conditions)
{
    // With a point, whatever the locale: the next run may have another.
    for (const RememberedCondition &condition : RememberedConditionKeys)
        Settings::SetValue(QLatin1String(condition.key),
                           FloatToStr(conditions.*condition.value, QLatin1Char('.')));
    for (const RememberedStaticFriction &friction : RememberedStaticFrictionKeys) {
        const std::optional<Extended> &value = conditions.*friction.value;
        Settings::SetValue(QLatin1String(friction.key),
                           value ? FloatToStr(*value, QLatin1Char('.')) : QString());
    }
}
