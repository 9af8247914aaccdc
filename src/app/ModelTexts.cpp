// The words of the model's kinds: events, ends and refusals.
#include "app/ModelTexts.h"

#include "core/NumberText.h"

#include <cmath>

namespace {
// A tilt the way the messages give it: to four decimals, with a point.
QString Degrees(Extended degrees)
{
    return FloatToStr(std::round(degrees * 1e4L) / 1e4L, QLatin1Char('.'));
}
} // namespace

QString ModelTexts::Event(FallEventKind kind)
{
    switch (kind) {
    case FallEventKind::Start:
        return tr("начало");
    case FallEventKind::Separation:
        return tr("отрыв от стены");
    case FallEventKind::Stick:
        return tr("низ встал");
    case FallEventKind::Slip:
        return tr("низ скользит");
    case FallEventKind::Lift:
        return tr("отрыв от пола");
    case FallEventKind::Impact:
        return tr("удар");
    case FallEventKind::Rest:
        return tr("покой");
    }
    return {};
}

QString ModelTexts::End(const FallResult &fall)
{
    switch (fall.End()) {
    case FallEnd::Upright:
        return tr("Лестница стоит вертикально, в равновесии, и не падает");
    case FallEnd::HeldByFriction:
        return tr("Трение удерживает лестницу в покое");
    case FallEnd::Flat:
        return tr("Лестница легла на пол и не скользит по нему");
    case FallEnd::SlidToRest: {
        const FallEvent &impact = fall.Events().end()[-2], &rest = fall.Events().back();
        return tr("Лестница легла на пол, проскользила по нему %1 м и остановилась через %2 с")
            .arg(FloatToStrDigits(std::fabs(rest.topX - impact.topX), 5),
                 FloatToStrDigits(rest.t - impact.t, 5));
    }
    case FallEnd::SlidingOn:
        return tr("Лестница легла на пол и скользит по нему со скоростью %1 м/с")
            .arg(FloatToStrDigits(fall.SlideSpeed(), 5));
    case FallEnd::WallStrike:
        return tr("Верх лестницы снова ударяет о стену; удар лежит за пределами этой модели");
    case FallEnd::Lift:
        return tr("Низ лестницы отрывается от пола; свободный полёт лежит за пределами этой "
                  "модели");
    }
    return {};
}

QString ModelTexts::Refusal(const model::Refusal &refusal)
{
    using model::RefusalKind;
    switch (refusal.kind) {
    case RefusalKind::SweepPoints:
        return tr("Слишком малый шаг изм. угла: больше %1 точек")
            .arg(static_cast<qint64>(refusal.figure));
    case RefusalKind::LengthNotFinite:
        return tr("The ladder's length must be a finite number");
    case RefusalKind::LengthNotPositive:
        return tr("The ladder's length must be greater than 0");
    case RefusalKind::TiltNotFinite:
        return tr("The start tilt must be a finite number");
    case RefusalKind::TiltOutOfRange:
        return tr("The start tilt must be at least 0 and less than 90 degrees");
    case RefusalKind::WallFrictionNotFinite:
        return tr("The wall's friction coefficient must be a finite number");
    case RefusalKind::WallFrictionNegative:
        return tr("The wall's friction coefficient must not be negative");
    case RefusalKind::FloorFrictionNotFinite:
        return tr("The floor's friction coefficient must be a finite number");
    case RefusalKind::FloorFrictionNegative:
        return tr("The floor's friction coefficient must not be negative");
    case RefusalKind::GravityNotFinite:
        return tr("The gravity must be a finite number");
    case RefusalKind::GravityNotPositive:
        return tr("The gravity must be greater than 0");
    case RefusalKind::StepNotFinite:
        return tr("The step's distance from the foot must be a finite number");
    case RefusalKind::IntervalNotFinite:
        return tr("The sample interval must be a finite number");
    case RefusalKind::IntervalNotPositive:
        return tr("The sample interval must be greater than 0");
    case RefusalKind::FallScale:
        return tr("The length and the gravity give a fall too fast or too slow to follow: "
                  "√(L/g) and √(L·g) must lie within %1 and %2")
            .arg(FloatToStr(refusal.least, QLatin1Char('.')),
                 FloatToStr(refusal.figure, QLatin1Char('.')));
    case RefusalKind::FallSteps:
        return tr("The fall has not ended after %1 steps of the integrator")
            .arg(static_cast<qint64>(refusal.figure));
    case RefusalKind::FallTime:
        return tr("The fall has not ended after %1 s")
            .arg(FloatToStrDigits(refusal.figure, 6, u'.'));
    case RefusalKind::Painleve:
        return tr("At a tilt of %1 degrees friction admits no motion of a rigid ladder "
                  "(Painlevé's paradox); the model cannot follow the fall")
            .arg(Degrees(refusal.figure));
    case RefusalKind::FallAccuracy:
        return tr("The integrator could not keep its accuracy at a tilt of %1 degrees")
            .arg(Degrees(refusal.figure));
    case RefusalKind::FallNotFinite:
        return tr("The fall's equations gave no finite value at a tilt of %1 degrees")
            .arg(Degrees(refusal.figure));
    }
    return {};
}
