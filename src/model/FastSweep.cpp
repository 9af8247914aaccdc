// The fast sweep: the block of tilts in 80 bits, the kernel of plain doubles, the choice of the
// kernel the CPU runs, and the factors split into double-doubles.
#include "model/FastSweep.h"

#include "model/FastSweepKernels.h"

#include <bit>
#include <cmath>

namespace {

// One double a lane, for CPUs without AVX2 and FMA: the exact product by Dekker's splitting.
struct GenericLanes
{
    using V = double;
    using M = bool;
    static constexpr int Width = 1;

    static V Set(double v) { return v; }
    static V Load(const double *p) { return *p; }
    static void Store(double *p, V v) { *p = v; }
    static V MulAdd(V a, V b, V c) { return a * b + c; }
    static void Split(V a, V &hi, V &lo)
    {
        const V scaled = a * 134217729.0; // 2^27 + 1
        hi = scaled - (scaled - a);
        lo = a - hi;
    }
    static void TwoProd(V a, V b, V &p, V &e)
    {
        p = a * b;
        V ah, al, bh, bl;
        Split(a, ah, al);
        Split(b, bh, bl);
        e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    }
    // To the nearest integer, ties to even, for |v| below 2^51.
    static V Round(V v) { return (v + 0x1.8p52) - 0x1.8p52; }
    static V Abs(V v) { return std::fabs(v); }
    static M Less(V a, V b) { return a < b; }
    static M Greater(V a, V b) { return a > b; }
    static M Equal(V a, V b) { return a == b; }
    static M And(M a, M b) { return a && b; }
    static V Select(M m, V a, V b) { return m ? a : b; }
    static V Gather(const double *table, V index, int offset)
    {
        return table[static_cast<int>(index) + offset];
    }
    static V Exponent(V v)
    {
        return std::bit_cast<double>(std::bit_cast<uint64_t>(v) & 0x7ff0000000000000);
    }
    static uint64_t Bits(M m) { return m ? 1 : 0; }
};

#include "model/FastSinCosKernel.h"

} // namespace

namespace model {

namespace kernels {

uint64_t EvaluateGeneric(const double *rh, const double *rl, int count, const FastFactor &fx,
                         const FastFactor &fy, double relative, double *xs, double *ys)
{
    return EvaluateBlock<GenericLanes>(rh, rl, count, fx, fy, relative, xs, ys);
}

void SinCosGeneric(double hi, double lo, DoubleDouble &sine, DoubleDouble &cosine)
{
    SinCosKernel<GenericLanes>::SinCos(hi, lo, sine.hi, sine.lo, cosine.hi, cosine.lo);
}

} // namespace kernels

bool KernelRuns(FastKernel kernel)
{
    if (kernel == FastKernel::Generic)
        return true;
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return avx2;
}

FastKernel BestKernel()
{
    return KernelRuns(FastKernel::Avx2) ? FastKernel::Avx2 : FastKernel::Generic;
}

void FastSinCos(FastKernel kernel, double hi, double lo, DoubleDouble &sine, DoubleDouble &cosine)
{
    if (kernel == FastKernel::Avx2)
        kernels::SinCosAvx2(hi, lo, sine, cosine);
    else
        kernels::SinCosGeneric(hi, lo, sine, cosine);
}

namespace {
// The factor's two doubles; usable when they are exactly the 80-bit value and far from
// overflow and underflow.
FastFactor Split(Extended factor)
{
    FastFactor f;
    if (factor == 0) {
        f.hi = static_cast<double>(factor); // keeps the sign of a zero
        f.zero = f.usable = true;
        return f;
    }
    const Extended magnitude = std::fabs(factor);
    if (!(magnitude >= 0x1p-800L && magnitude <= 0x1p800L))
        return f;
    f.hi = static_cast<double>(factor);
    f.lo = static_cast<double>(factor - f.hi);
    f.usable = true;
    return f;
}
} // namespace

FastSweep::FastSweep(const Ladder &ladder, FastKernel kernel, int loosening)
    : ladder_(ladder), kernel_(KernelRuns(kernel) ? kernel : FastKernel::Generic),
      relativeBound_(std::ldexp(RelativeBound, -loosening)), x_(Split(ladder.FreeLength())),
      y_(Split(ladder.StepDistance()))
{
}

Extended FastSweep::Evaluate(Extended angle, Extended step, int count, SweepBlock &block) const
{
    // The radians as DegToRad makes them, split exactly into two doubles; DegToRad's check is the
    // slow path's: a product that is not finite leaves the kernel's domain.
    alignas(32) double rh[FastBlockPoints] = {};
    alignas(32) double rl[FastBlockPoints] = {};
    int i = 0;
    for (; i < count; ++i) {
        block.angles[i] = angle;
        const Extended radians = angle * SixDecimalPi / 180;
        rh[i] = static_cast<double>(radians);
        rl[i] = static_cast<double>(radians - rh[i]);
        angle = angle + step;
    }
    // The kernels take whole groups of four; the zeros beyond lie outside their domain.
    i = (i + 3) / 4 * 4;
    block.exact = (kernel_ == FastKernel::Avx2 ? kernels::EvaluateAvx2 : kernels::EvaluateGeneric)(
        rh, rl, i, x_, y_, relativeBound_, block.x, block.y);
    if (count < FastBlockPoints)
        block.exact &= (uint64_t{1} << count) - 1;
    return angle;
}

} // namespace model
