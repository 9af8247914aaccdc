// The long comparison of the fast sweep with the 80-bit path: random ladders and sweeps on every
// core, every tilt's doubles, errors and last point compared bit for bit; prints the tilts
// compared, the differences (which must be 0) and the points the fast path left to the slow one.
// Run by hand, not by `make test`:
//   compare_sweeps [--tilts N] [--seed S] [--kernel generic|avx2] [--loosen K] [--threads T]
//   compare_sweeps --boundaries N   (tilts of the stored ladder next to a rounding boundary)
// --loosen K shrinks the check's bound by 2^K: the mutation that must make differences appear.
#include "SweepComparison.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace sweep_comparison;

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
    // Up to 8,192 tilts.
    return {model::Ladder(length, spacing, number), {start, step}, TiltsUpTo90(start, step, 8192)};
}

Counts CompareRandomSweeps(const Options &options, uint64_t seed, uint64_t tilts)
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
        counts.slow += static_cast<uint64_t>(SlowPoints(fast, c.sweep, c.count));
        if (!expected.error.isEmpty())
            ++counts.errors;
        const Differences differences = Compare(actual, expected);
        if (!differences.first.isEmpty())
            counts.differences += std::max<uint64_t>(differences.points, 1);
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
            counts[static_cast<size_t>(t)] = CompareRandomSweeps(
                options, options.seed * 1000003 + static_cast<uint64_t>(t), share);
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
