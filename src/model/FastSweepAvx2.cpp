// The fast sweep's kernel on four doubles at a time: compiled with -mavx2 -mfma, and run only
// where the CPU has both (FastSweep.cpp asks it).
#include "model/FastSweepKernels.h"

#include <immintrin.h>

namespace {

// Supplies the shared kernel with four-lane arithmetic, so one pass evaluates four tilts.
// Comparisons yield masks of all ones or all zeros per lane, which And, Select and Bits consume.
// The kernel, included below, is instantiated by two entry points: one for blocks, one for a
// single argument copied into every lane.
struct Avx2Lanes
{
    using V = __m256d;
    using M = __m256d;
    static constexpr int Width = 4;

    static V Set(double v) { return _mm256_set1_pd(v); }
    static V Load(const double *p) { return _mm256_loadu_pd(p); }
    // Unaligned, because SweepBlock does not promise 32-byte alignment for its x and y.
    static void Store(double *p, V v) { _mm256_storeu_pd(p, v); }
    static V MulAdd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static void TwoProd(V a, V b, V &p, V &e)
    {
        p = a * b;
        // The fused operation rounds only once, after subtracting p, so e is exactly what rounding
        // p lost, barring underflow.
        e = _mm256_fmsub_pd(a, b, p);
    }
    static V Round(V v)
    {
        return _mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    }
    static V Abs(V v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
    // Ordered comparison: a NaN lane gives false and so fails the domain test.
    static M Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static M Greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static M Equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static M And(M a, M b) { return _mm256_and_pd(a, b); }
    // blendv takes its second operand where the mask is set, hence b before a.
    static V Select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
    static V Gather(const double *table, V index, int offset)
    {
        const __m128i i = _mm_add_epi32(_mm256_cvtpd_epi32(index), _mm_set1_epi32(offset));
        // The masked form, all lanes on: GCC 12's plain one warns of its own uninitialised
        // operand.
        const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
        return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, i, all, 8);
    }
    static V Exponent(V v)
    {
        // Keeps only the exponent bits: -6.5 gives 4.
        return _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7ff0000000000000)));
    }
    // Lane 0 becomes bit 0, the order EvaluateBlock's shift by i relies on.
    static uint64_t Bits(M m) { return static_cast<uint64_t>(_mm256_movemask_pd(m)); }
};

#include "model/FastSinCosKernel.h"

} // namespace

namespace model::kernels {

uint64_t EvaluateAvx2(const double *rh, const double *rl, int count, const FastFactor &fx,
                      const FastFactor &fy, double relative, double *xs, double *ys)
{
    return EvaluateBlock<Avx2Lanes>(rh, rl, count, fx, fy, relative, xs, ys);
}

void SinCosAvx2(double hi, double lo, DoubleDouble &sine, DoubleDouble &cosine)
{
    __m256d sh, sl, ch, cl;
    SinCosKernel<Avx2Lanes>::SinCos(_mm256_set1_pd(hi), _mm256_set1_pd(lo), sh, sl, ch, cl);
    // All four lanes hold the same result; the lowest is read.
    sine = {_mm256_cvtsd_f64(sh), _mm256_cvtsd_f64(sl)};
    cosine = {_mm256_cvtsd_f64(ch), _mm256_cvtsd_f64(cl)};
}

} // namespace model::kernels
