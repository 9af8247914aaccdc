// The words of the model's kinds: events, ends and refusals.
#include "app/ModelTexts.h"

#include "core/NumberText.h"

#include <cmath>

namespace {
// A tilt the way the messages give it: to four decimals, with a point.
QString Degrees(Extended degrees)
{
    // Scales to ten-thousandths, rounds to a whole number and scales back: 12.345678 becomes
    // 123456.78, then 123457, then 12.3457. Halves round away from zero.
    return FloatToStr(std::round(degrees * 1e4L) / 1e4L, QLatin1Char('.'));
}
} // namespace

QString ModelTexts::Event(FallEventKind kind)
{
    // No default branch, here or in the two functions below, so that a compiler which checks
    // switches over enums can point out a kind added without its text. A value with no case falls
    // through to an empty string.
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

// Gives the sentence for the way the fall ended. Most ends are fixed texts; the two that slide
// along the floor take their figures from the result.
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
        // Relies on the last two events being the impact and the rest, in that order, so a fall
        // with this end must hold at least two. If the top lies at 1.9 m at 0.8 s and at 2.4 m at
        // 1.5 s, the sentence gives 0.5 m and 0.7 s. The absolute value drops the direction of the
        // slide.
        const FallEvent &impact = fall.Events().end()[-2], &rest = fall.Events().back();
        return tr("Лестница легла на пол, проскользила по нему %1 м и остановилась через %2 с")
            .arg(FloatToStrDigits(std::fabs(rest.topX - impact.topX), 5),
                 FloatToStrDigits(rest.t - impact.t, 5));
    }
    case FallEnd::SlidingOn:
        return tr("Лестница легла на пол и скользит по нему со скоростью %1 м/с")
            .arg(FloatToStrDigits(fall.SlideSpeed(), 5));
    // This end and the next are where the model stops, not refusals: there is still a result to
    // show up to that moment.
    case FallEnd::WallStrike:
        return tr("Верх лестницы снова ударяет о стену; удар лежит за пределами этой модели");
    case FallEnd::Lift:
        return tr("Низ лестницы отрывается от пола; свободный полёт лежит за пределами этой "
                  "модели");
    }
    return {};
}

// Gives a clause without a full stop, because the callers set it inside a sentence of their own
// and add the stop there. What `figure` and `least` mean depends on the kind, so each case has to
// read them as the model filled them in.
QString ModelTexts::Refusal(const model::Refusal &refusal)
{
    using model::RefusalKind;
    switch (refusal.kind) {
    case RefusalKind::SweepPoints:
        // The figure is a count held as a real number; the cast makes it print as a whole one. The
        // integrator's step limit below is treated the same way.
        return tr("Слишком малый шаг изм. угла: больше %1 точек")
            .arg(static_cast<qint64>(refusal.figure));
    // Values that are not finite have kinds of their own, since the range texts would not explain
    // them: infinity, for one, is greater than 0.
    case RefusalKind::LengthNotFinite:
        return tr("Длина лестницы должна быть конечным числом");
    case RefusalKind::LengthNotPositive:
        return tr("Длина лестницы должна быть больше 0");
    case RefusalKind::TiltNotFinite:
        return tr("Начальный наклон должен быть конечным числом");
    case RefusalKind::TiltOutOfRange:
        return tr("Начальный наклон должен быть не меньше 0 и меньше 90 градусов");
    case RefusalKind::WallFrictionNotFinite:
        return tr("Коэффициент трения о стену должен быть конечным числом");
    case RefusalKind::WallFrictionNegative:
        return tr("Коэффициент трения о стену не может быть отрицательным");
    case RefusalKind::FloorFrictionNotFinite:
        return tr("Коэффициент трения о пол должен быть конечным числом");
    case RefusalKind::FloorFrictionNegative:
        return tr("Коэффициент трения о пол не может быть отрицательным");
    case RefusalKind::WallStaticFrictionNotFinite:
        return tr("Коэффициент трения покоя о стену должен быть конечным числом");
    // Here `least` is the static coefficient, the one that is too small, and `figure` the kinetic:
    // 0.2 and 0.3 read as 0.2 not being allowed below 0.3. The floor's case below uses them alike.
    case RefusalKind::WallStaticBelowKinetic:
        return tr("Коэффициент трения покоя о стену %1 не может быть меньше коэффициента "
                  "скольжения %2")
            .arg(FloatToStr(refusal.least, QLatin1Char('.')),
                 FloatToStr(refusal.figure, QLatin1Char('.')));
    case RefusalKind::FloorStaticFrictionNotFinite:
        return tr("Коэффициент трения покоя о пол должен быть конечным числом");
    case RefusalKind::FloorStaticBelowKinetic:
        return tr("Коэффициент трения покоя о пол %1 не может быть меньше коэффициента "
                  "скольжения %2")
            .arg(FloatToStr(refusal.least, QLatin1Char('.')),
                 FloatToStr(refusal.figure, QLatin1Char('.')));
    case RefusalKind::LadderMassNotFinite:
        return tr("Масса лестницы должна быть конечным числом");
    case RefusalKind::LadderMassNotPositive:
        return tr("Масса лестницы должна быть больше 0");
    case RefusalKind::PersonMassNotFinite:
        return tr("Масса человека должна быть конечным числом");
    // Zero is allowed, unlike for the ladder's mass, and is what FallConditions starts with.
    case RefusalKind::PersonMassNegative:
        return tr("Масса человека не может быть отрицательной");
    case RefusalKind::PersonOffLadder:
        return tr("Человек должен стоять на лестнице: ступенька должна быть не ниже 0 и не выше "
                  "%1 м от низа")
            .arg(FloatToStr(refusal.figure, QLatin1Char('.')));
    case RefusalKind::StepCountNotPositive:
        return tr("У лестницы должна быть хотя бы одна ступенька");
    case RefusalKind::GravityNotFinite:
        return tr("Ускорение свободного падения должно быть конечным числом");
    case RefusalKind::GravityNotPositive:
        return tr("Ускорение свободного падения должно быть больше 0");
    // RealFallController::ReadIn passes on infinity when the distance overflows, and this is the
    // text for a distance that is not finite.
    case RefusalKind::StepNotFinite:
        return tr("Расстояние ступеньки от низа лестницы должно быть конечным числом");
    case RefusalKind::IntervalNotFinite:
        return tr("Интервал отсчётов должен быть конечным числом");
    case RefusalKind::IntervalNotPositive:
        return tr("Интервал отсчётов должен быть больше 0");
    // One pair of bounds, `least` below and `figure` above, serves both roots. A 2 m ladder at
    // 9.81 m/s² gives about 0.45 for √(L/g) and 4.43 for √(L·g), and both must lie between the
    // bounds.
    case RefusalKind::FallScale:
        return tr("Длина и ускорение свободного падения дают слишком быстрое или медленное "
                  "падение: √(L/g) и √(L·g) должны лежать между %1 и %2")
            .arg(FloatToStr(refusal.least, QLatin1Char('.')),
                 FloatToStr(refusal.figure, QLatin1Char('.')));
    case RefusalKind::FallSteps:
        return tr("Падение не закончилось за %1 шагов интегратора")
            .arg(static_cast<qint64>(refusal.figure));
    case RefusalKind::FallTime:
        return tr("Падение не закончилось за %1 с").arg(FloatToStrDigits(refusal.figure, 6, u'.'));
    // In this kind and the two after it `figure` is the tilt in degrees at which the run stopped,
    // so it goes through Degrees.
    case RefusalKind::Painleve:
        return tr("При наклоне %1 градусов трение не допускает никакого движения жёсткой "
                  "лестницы (парадокс Пенлеве); модель не может проследить падение")
            .arg(Degrees(refusal.figure));
    case RefusalKind::FallAccuracy:
        return tr("Интегратор не удержал точность при наклоне %1 градусов")
            .arg(Degrees(refusal.figure));
    case RefusalKind::FallNotFinite:
        return tr("Уравнения падения не дали конечного значения при наклоне %1 градусов")
            .arg(Degrees(refusal.figure));
    }
    return {};
}
