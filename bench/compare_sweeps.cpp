// The long comparison of the fast sweep with the 80-bit path: random ladders and sweeps on every
// core, every tilt's doubles, errors and last point compared bit for bit; prints the tilts
// compared, the differences (which must be 0) and the points the fast path left to the slow one.
// Run by hand, not by `make test`:
//   compare_sweeps [--tilts N] [--seed S] [--kernel generic|avx2] [--loosen K] [--threads T]
//   compare_sweeps --boundaries N   (tilts of the stored ladder next to a rounding boundary)
// --loosen K shrinks the check's bound by 2^K: the mutation that must make differences appear.
#include "model/FastSweep.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options
{
    double tilts = 1e9;
    uint64_t seed = 1;
    model::FastKernel kernel = model::BestKernel();
    int loosen = 0;
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    int boundaries = 0;
};

struct Counts
{
    uint64_t tilts = 0;
    uint64_t slow = 0;
    uint64_t differences = 0;
    uint64_t errors = 0;
};

bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool SameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

// What a run of `count` tilts handed: the doubles, the error's kind, the last point.
struct Handed
{
    std::vector<double> xs, ys;
    int error = 0; // 0 none, 1 EOverflow, 2 another EError
    std::optional<model::Point> last;
};

int ErrorKind(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EOverflow &) {
        return 1;
    } catch (...) {
        return 2;
    }
}

// The 80-bit path, as the sweep made its points before the fast one.
Handed Reference(const model::Ladder &ladder, const model::Sweep &sweep, int count)
{
    Handed h;
    try {
        sweep.Run(ladder, count, [&](Extended, model::Point point) {
            h.last = point;
            const double x = ToDouble(point.x);
            const double y = ToDouble(point.y);
            h.xs.push_back(x);
            h.ys.push_back(y);
        });
    } catch (...) {
        h.error = ErrorKind(std::current_exception());
    }
    return h;
}

Handed Fast(const model::FastSweep &fast, const model::Sweep &sweep, int count)
{
    Handed h;
    try {
        model::RunRounded(
            fast, sweep, count,
            [&](double x, double y) {
                h.xs.push_back(x);
                h.ys.push_back(y);
            },
            h.last);
    } catch (...) {
        h.error = ErrorKind(std::current_exception());
    }
    return h;
}

// The points of the sweep that the fast path leaves to the slow one.
uint64_t SlowPoints(const model::FastSweep &fast, const model::Sweep &sweep, int count)
{
    model::SweepBlock block;
    Extended angle = sweep.startAngle;
    uint64_t slow = 0;
    for (int first = 0; first < count; first += model::FastBlockPoints) {
        const int points = std::min(model::FastBlockPoints, count - first);
        angle = fast.Evaluate(angle, sweep.angleStep, points, block);
        slow += static_cast<uint64_t>(points - std::popcount(block.exact));
    }
    return slow;
}

// A random ladder and sweep: mostly a user's ranges, sometimes their edges (a tilt near 0 or 90,
// a step beyond the top, a factor of 0 or beyond the fast path's range, a point that overflows).
struct Case
{
    model::Ladder ladder;
    model::Sweep sweep;
    int count = 0;
};

Case RandomCase(std::mt19937_64 &random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    const double kind = unit(random);
    Extended length = std::pow(10.0L, static_cast<Extended>(between(-3, 4)));
    if (kind < 0.02)
        length = std::pow(10.0L,
                          static_cast<Extended>(between(200, 330))); // beyond 2^800, or overflowing
    else if (kind < 0.03)
        length = std::pow(10.0L, static_cast<Extended>(between(-330, -200)));
    const int steps = 1 + static_cast<int>(random() % 200);
    int number = static_cast<int>(random() % static_cast<uint64_t>(steps + 1));
    if (unit(random) < 0.05)
        number = steps + 1 + static_cast<int>(random() % 50); // beyond the top: descending
    else if (unit(random) < 0.03)
        number = unit(random) < 0.5 ? 0 : steps;
    const Extended spacing = model::StepSpacing(length, steps);
    Extended start = between(0, 90);
    const double where = unit(random);
    if (where < 0.1)
        start = 90 - std::pow(10.0L, static_cast<Extended>(between(-9, -2)));
    else if (where < 0.15)
        start = std::pow(10.0L, static_cast<Extended>(between(-12, -1)));
    else if (where < 0.17)
        start = 0;
    const Extended step = std::pow(10.0L, static_cast<Extended>(between(-9, 0)));
    // Up to 8,192 tilts, none beyond 90, by the sweep's own additions.
    int count = 0;
    for (Extended a = start; a <= 90 && count < 8192; a = a + step)
        ++count;
    return {model::Ladder(length, spacing, number), {start, step}, count};
}

Counts Compare(const Options &options, uint64_t seed, uint64_t tilts)
{
    std::mt19937_64 random(seed);
    Counts counts;
    while (counts.tilts < tilts) {
        Case c;
        try {
            c = RandomCase(random);
        } catch (const EError &) {
            continue; // a ladder that does not fit 80 bits
        }
        if (c.count == 0)
            continue;
        const model::FastSweep fast(c.ladder, options.kernel, options.loosen);
        const Handed expected = Reference(c.ladder, c.sweep, c.count);
        const Handed actual = Fast(fast, c.sweep, c.count);
        counts.tilts += static_cast<uint64_t>(c.count);
        counts.slow += SlowPoints(fast, c.sweep, c.count);
        if (expected.error)
            ++counts.errors;
        bool same = actual.error == expected.error && actual.xs.size() == expected.xs.size() &&
                    actual.last.has_value() == expected.last.has_value();
        for (size_t i = 0; same && i < expected.xs.size(); ++i)
            same = SameBits(actual.xs[i], expected.xs[i]) && SameBits(actual.ys[i], expected.ys[i]);
        if (same && expected.last)
            same = SameBits(actual.last->x, expected.last->x) &&
                   SameBits(actual.last->y, expected.last->y);
        if (!same) {
            size_t differing = 0;
            const size_t common = std::min(actual.xs.size(), expected.xs.size());
            for (size_t i = 0; i < common; ++i)
                differing += !SameBits(actual.xs[i], expected.xs[i]) ||
                             !SameBits(actual.ys[i], expected.ys[i]);
            counts.differences += std::max<size_t>(differing, 1);
        }
    }
    return counts;
}

// The distance of the 80-bit coordinate from the nearest rounding boundary of a double, in units
// of that double's last place.
double BoundaryDistance(Extended v)
{
    const double d = static_cast<double>(v);
    const Extended ulp = std::nextafter(std::fabs(d), INFINITY) - std::fabs(d);
    const Extended offset = std::fabs(v - d) / ulp; // 0 at d, 0.5 at a midpoint
    return static_cast<double>(std::fabs(0.5L - offset));
}

// Tilts of the stored ladder (2, ten steps, the seventh) from 30 degrees by steps near 1e-6,
// ranked by how near their x or y lies to a boundary: printed as hexadecimal long doubles.
void PrintBoundaries(int wanted)
{
    const model::Ladder ladder(2, model::StepSpacing(2, 10), 7);
    struct Found
    {
        double distance;
        Extended tilt;
        char coordinate;
    };
    std::vector<Found> found;
    const Extended step = 0.00000123456789L;
    for (Extended a = 0.0001L; a <= 90; a = a + step) {
        const model::Point p = model::ModelPoint(ladder, a);
        for (const auto &[value, name] : {std::pair{p.x, 'x'}, std::pair{p.y, 'y'}}) {
            const double distance = BoundaryDistance(value);
            if (distance < 0x1p-8)
                found.push_back({distance, a, name});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return a.distance < b.distance; });
    // The nearest, then the nearest beyond 2^-9 of a last place, about where the check's bound
    // lets the fast path take them.
    const auto print = [&](auto from) {
        for (int i = 0; i < wanted && from != found.end(); ++i, ++from)
            std::printf("%La  %c  %.3g\n", from->tilt, from->coordinate, from->distance);
    };
    print(found.begin());
    print(std::find_if(found.begin(), found.end(),
                       [](const Found &f) { return f.distance >= 0x1p-9; }));
}

bool Parse(int argc, char **argv, Options &options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char *value = argv[i + 1];
        const char *end = value + std::strlen(value);
        bool ok = true;
        if (name == "--tilts")
            ok = std::from_chars(value, end, options.tilts).ec == std::errc{};
        else if (name == "--seed")
            ok = std::from_chars(value, end, options.seed).ec == std::errc{};
        else if (name == "--loosen")
            ok = std::from_chars(value, end, options.loosen).ec == std::errc{};
        else if (name == "--threads")
            ok = std::from_chars(value, end, options.threads).ec == std::errc{};
        else if (name == "--boundaries")
            ok = std::from_chars(value, end, options.boundaries).ec == std::errc{};
        else if (name == "--kernel" && std::string(value) == "generic")
            options.kernel = model::FastKernel::Generic;
        else if (name == "--kernel" && std::string(value) == "avx2")
            options.kernel = model::FastKernel::Avx2;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "compare_sweeps: cannot use %s %s\n", argv[i], value);
            return false;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "compare_sweeps: %s wants a value\n", argv[argc - 1]);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!Parse(argc, argv, options))
        return 2;
    if (options.boundaries > 0) {
        PrintBoundaries(options.boundaries);
        return 0;
    }
    if (!model::KernelRuns(options.kernel)) {
        std::fprintf(stderr, "compare_sweeps: this CPU does not run the AVX2 kernel\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const int threads = std::max(1, options.threads);
    const auto share = static_cast<uint64_t>(options.tilts / threads) + 1;
    std::vector<Counts> counts(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            counts[static_cast<size_t>(t)] =
                Compare(options, options.seed * 1000003 + static_cast<uint64_t>(t), share);
        });
    for (std::thread &worker : workers)
        worker.join();
    Counts total;
    for (const Counts &c : counts) {
        total.tilts += c.tilts;
        total.slow += c.slow;
        total.differences += c.differences;
        total.errors += c.errors;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kernel %s, bound loosened by 2^%d, seed %llu, %d threads, %.1f s\n",
                options.kernel == model::FastKernel::Avx2 ? "avx2" : "generic", options.loosen,
                static_cast<unsigned long long>(options.seed), threads, seconds);
    std::printf("tilts compared: %llu\n", static_cast<unsigned long long>(total.tilts));
    std::printf("sweeps ending in an error: %llu\n", static_cast<unsigned long long>(total.errors));
    std::printf("slow-path points: %llu (%.4f %%)\n", static_cast<unsigned long long>(total.slow),
                100.0 * static_cast<double>(total.slow) / static_cast<double>(total.tilts));
    std::printf("differences: %llu\n", static_cast<unsigned long long>(total.differences));
    return total.differences == 0 ? 0 : 1;
}
