// The real fall for (L, θ₀, μ_wall, μ_floor, g, the step). The first byte picks whether the
// values are any doubles at all (to reach the checks of the parameters) or lie in the ranges a
// user would type. A run must end within its bounds in an end event, its energy must never rise
// above the start nor its balance with the friction work and the impact's loss drift, its forces
// must stay finite and no contact pull, and
// every failure must be a refusal the application has words for.
#include "app/ModelTexts.h"
#include "model/RealFall.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

// Energies in m·g·L: the run's tolerance leaves errors of about 1e-10 of that.
constexpr double EnergyTolerance = 1e-8;

[[noreturn]] void Fail(const char *what, const FallParameters &p)
{
    std::fprintf(stderr,
                 "%s\n  length %.17Lg, start tilt %.17Lg, wall friction %.17Lg, floor friction "
                 "%.17Lg, gravity %.17Lg, step %.17Lg\n",
                 what, p.length, p.startTilt, p.wallFriction, p.floorFriction, p.gravity,
                 p.stepDistance);
    std::abort();
}

void Require(bool condition, const char *what, const FallParameters &p)
{
    if (!condition)
        Fail(what, p);
}

FallParameters Read(FuzzedDataProvider &data)
{
    FallParameters p;
    if (data.ConsumeBool()) {
        p.length = data.ConsumeFloatingPoint<double>();
        p.startTilt = data.ConsumeFloatingPoint<double>();
        p.wallFriction = data.ConsumeFloatingPoint<double>();
        p.floorFriction = data.ConsumeFloatingPoint<double>();
        p.gravity = data.ConsumeFloatingPoint<double>();
        p.stepDistance = data.ConsumeFloatingPoint<double>();
        return p;
    }
    p.length = data.ConsumeFloatingPointInRange(0.01, 100.0);
    p.startTilt = data.ConsumeFloatingPointInRange(0.0, 90.0);
    p.wallFriction = data.ConsumeFloatingPointInRange(0.0, 3.0);
    p.floorFriction = data.ConsumeFloatingPointInRange(0.0, 3.0);
    p.gravity = data.ConsumeFloatingPointInRange(0.1, 100.0);
    p.stepDistance = data.ConsumeFloatingPointInRange(-1.0, 2.0) * p.length;
    return p;
}

void Check(const FallParameters &p, const FallResult &result)
{
    const auto &events = result.Events();
    Require(result.SampleCount() >= 1 && events.size() >= 2, "a run without its events", p);
    Require(events.front().kind == FallEventKind::Start && events.front().t == 0,
            "a run that does not begin with its start", p);
    const FallEventKind last = events.back().kind;
    Require(last == FallEventKind::Impact || last == FallEventKind::Rest ||
                last == FallEventKind::Lift,
            "a run that ends without an end event", p);
    Require(events.back().sample == result.SampleCount() - 1, "samples after the end", p);
    Require(result.SampleCount() <= 1'000'000, "more samples than the bound", p);
    // The bound holds for the motion up to the impact; the slide after it is worked out whole.
    const FallEvent &ended = last == FallEventKind::Rest && events.size() > 2 &&
                                     events.end()[-2].kind == FallEventKind::Impact
                                 ? events.end()[-2]
                                 : events.back();
    Require(ended.t <= 1e4 * std::sqrt(double(p.length / p.gravity)) * (1 + 1e-9),
            "a fall longer than the bound", p);
    const double startEnergy = std::cos(double(p.startTilt) * std::numbers::pi / 180) / 2;
    double previous = 0;
    for (std::size_t i = 0; i < result.SampleCount(); ++i) {
        const FallSample s = result.Sample(i);
        Require(s.t >= previous, "samples out of time order", p);
        previous = s.t;
        Require(std::isfinite(s.wallForce) && std::isfinite(s.floorForce) &&
                    std::isfinite(s.wallFriction) && std::isfinite(s.floorFriction),
                "a force not finite", p);
        Require(s.wallForce >= 0 && s.floorForce >= 0, "a contact that pulls", p);
        Require(std::isfinite(s.energy) && std::isfinite(s.frictionWork) && std::isfinite(s.tilt) &&
                    std::isfinite(s.footX) && std::isfinite(s.stepX) && std::isfinite(s.topSpeed),
                "a value not finite", p);
        Require((s.energy - 1) * startEnergy <= EnergyTolerance, "the energy rises", p);
        Require(std::fabs(s.energy + s.frictionWork + s.impactLoss - 1) * startEnergy <=
                    EnergyTolerance,
                "energy, friction work and the impact's loss do not add up to the start energy", p);
        // Started nearly flat, the start energy is tiny and the fractions show the integrator's
        // error magnified: the bounds hold in m·g·L.
        Require(s.frictionWork * startEnergy >= -EnergyTolerance, "negative friction work", p);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const FallParameters p = Read(data);
    try {
        Check(p, SimulateFall(p));
    } catch (const model::Refused &refused) {
        Require(!ModelTexts::Refusal(refused.Reason()).isEmpty(), "a refusal without words", p);
    }
    return 0;
}
