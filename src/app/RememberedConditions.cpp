// The fall window's conditions in the settings, with a point whatever the locale.
#include "app/RememberedConditions.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "platform/Settings.h"

#include <cmath>

namespace {
// The conditions' keys in the settings, each with the check a remembered value must pass.
struct RememberedCondition
{
    const char *key;
    Extended FallConditions::*value;
    bool (*acceptable)(Extended value);
};
constexpr RememberedCondition RememberedConditionKeys[] = {
    {"fall/wallFriction", &FallConditions::wallFriction, [](Extended v) { return v >= 0; }},
    {"fall/floorFriction", &FallConditions::floorFriction, [](Extended v) { return v >= 0; }},
    {"fall/gravity", &FallConditions::gravity, [](Extended v) { return v > 0; }},
};
} // namespace

FallConditions RememberedConditions()
{
    FallConditions conditions;
    for (const RememberedCondition &condition : RememberedConditionKeys) {
        const QString text = Settings::Value(QLatin1String(condition.key)).toString();
        if (text.isEmpty())
            continue;
        try {
            const Extended value = StrToFloat(text, QLatin1Char('.'));
            if (std::isfinite(value) && condition.acceptable(value))
                conditions.*condition.value = value;
        } catch (const EError &) {
            // Not a number: the start-up value stays.
        }
    }
    return conditions;
}

void RememberConditions(const FallConditions &conditions)
{
    // With a point, whatever the locale: the next run may have another.
    for (const RememberedCondition &condition : RememberedConditionKeys)
        Settings::SetValue(QLatin1String(condition.key),
                           FloatToStr(conditions.*condition.value, QLatin1Char('.')));
}
