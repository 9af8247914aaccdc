#pragma once

// The fast sweep's kernel, written once over a lane type: FastSweep.cpp compiles it for plain
// doubles (SSE2, Dekker's exact products), FastSweepAvx2.cpp for four doubles an instruction
// (AVX2, FMA). Each includes it inside an anonymous namespace of its own, so that the two
// compilations, made with different instruction sets, never meet at link time. Both are built
// with -ffp-contract=off: every operation below rounds once, as the error bounds in HACKING.md
// ("The fast sweep") count them.
//
// For each point, from r = rh + rl (the tilt in radians, split exactly out of its 80 bits):
// sin r and cos r as double-doubles with |error| <= 2^-63 |value| + 2^-100; then each
// coordinate's product with its factor (L - s or s) and whether that product is far enough from
// every rounding boundary of a double to round, by the 80-bit path too, to the same double.

// Included after model/FastSweep.h, inside the anonymous namespace: the table becomes each
// compilation's own.
#include "model/FastSinCosTable.h"

// Lanes provides: V (a lane of doubles), M (a mask), Set, MulAdd (a*b + c, however the lane
// type rounds it: counted as two roundings), TwoProd (exact product), Round (to the nearest
// integer), Abs, Less, Greater, Equal, And, Select, Gather (table[i + offset] for a lane of
// integral doubles i), Exponent (2^floor(log2 |v|) for normal v, 0 for 0 and subnormals), Load,
// Store and Bits (the mask's lanes as the low bits of an integer); Width lanes.

// a + b = s + e exactly, whatever their magnitudes.
template <class L>
inline void TwoSum(typename L::V a, typename L::V b, typename L::V &s, typename L::V &e)
{
    s = a + b;
    const typename L::V bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// a + b = s + e exactly when |a| >= |b| or a = 0.
template <class L>
inline void FastTwoSum(typename L::V a, typename L::V b, typename L::V &s, typename L::V &e)
{
    s = a + b;
    e = b - (s - a);
}

template <class L> struct SinCosKernel
{
    using V = typename L::V;
    using M = typename L::M;

    // t = th + tl, |th| <= 2^-7, |tl| <= 2^-51.6, as cos t = 1 + ch + cl and sin t = th + sl.
    struct Reduced
    {
        V th, ch, cl, sl;
    };

    static Reduced Powers(V th, V tl)
    {
        V qh, ql;
        L::TwoProd(th, th, qh, ql); // th^2 exactly
        const V half = L::Set(0.5);
        // sin th - th = th^3 (-1/6 + th^2/120 - th^4/5040); the next term is below 2^-81.5.
        const V sinTail =
            th * (qh * L::MulAdd(qh, L::MulAdd(qh, L::Set(-1.0 / 5040), L::Set(1.0 / 120)),
                                 L::Set(-1.0 / 6)));
        // cos th - 1 + th^2/2 = th^4 (1/24 - th^2/720 + th^4/40320); the next below 2^-91.8.
        const V cosTail =
            (qh * qh) *
            L::MulAdd(qh, L::MulAdd(qh, L::Set(1.0 / 40320), L::Set(-1.0 / 720)), L::Set(1.0 / 24));
        Reduced r;
        r.th = th;
        // The low part of t enters through the derivatives: sin' = cos, cos' = -sin.
        r.sl = sinTail + (tl - (tl * qh) * half);
        r.ch = L::Set(0.0) - qh * half;
        r.cl = (cosTail - ql * half) - (th * tl) * L::MulAdd(qh, L::Set(-1.0 / 6), L::Set(1.0));
        return r;
    }

    // p0 cos t + p1 sin t, for p0 and p1 double-doubles of magnitude at most 1, as hi + lo.
    static void Combine(V p0h, V p0l, V p1h, V p1l, const Reduced &t, V &hi, V &lo)
    {
        V ah, ae, bh, be;
        L::TwoProd(p1h, t.th, ah, ae);
        L::TwoProd(p0h, t.ch, bh, be);
        const V small = ((((p1h * t.sl + p0h * t.cl) + p1l * t.th) + p0l * t.ch) + (ae + be)) + p0l;
        V s1, e1, s2, e2;
        TwoSum<L>(p0h, ah, s1, e1);
        TwoSum<L>(s1, bh, s2, e2);
        FastTwoSum<L>(s2, (e1 + e2) + small, hi, lo);
    }

    // sin r and cos r for r = rh + rl, rh in (2^-26, 1.58), each hi + lo.
    static void SinCos(V rh, V rl, V &sinHi, V &sinLo, V &cosHi, V &cosLo)
    {
        // Beyond pi/4, u = pi/2 - r: cos r = sin u and sin r = cos u. HalfPiHi - rh is exact
        // (Sterbenz: rh lies between HalfPiHi/2 and 2 HalfPiHi); the low parts add 2^-104.6 at
        // most, pi/2's own rounding 2^-107.
        const M swap = L::Greater(rh, L::Set(HalfPiHi * 0.5));
        const V uh = L::Select(swap, L::Set(HalfPiHi) - rh, rh);
        const V ul = L::Select(swap, L::Set(HalfPiLo) - rl, rl);
        // u = k/64 + t; uh - k/64 is exact: both are multiples of uh's last place, and at most
        // 2^-7 apart.
        const V k = L::Round(uh * L::Set(64.0));
        const V th = uh - k * L::Set(1.0 / 64);
        const Reduced t = Powers(th, ul);
        const V sh = L::Gather(SinHi, k, -TableFirstK), sl = L::Gather(SinLo, k, -TableFirstK);
        const V ch = L::Gather(CosHi, k, -TableFirstK), cl = L::Gather(CosLo, k, -TableFirstK);
        V sinUh, sinUl, cosUh, cosUl;
        Combine(sh, sl, ch, cl, t, sinUh, sinUl); // sin u0 cos t + cos u0 sin t
        Combine(ch, cl, L::Set(0.0) - sh, L::Set(0.0) - sl, t, cosUh,
                cosUl); // cos u0 cos t - sin u0 sin t
        sinHi = L::Select(swap, cosUh, sinUh);
        sinLo = L::Select(swap, cosUl, sinUl);
        cosHi = L::Select(swap, sinUh, cosUh);
        cosLo = L::Select(swap, sinUl, cosUl);
    }
};

// The bounds the check is made with; HACKING.md derives them.
// |80-bit result - fast product| <= 2^RelativeBound |fast product| + 2^-99 |factor|.
inline constexpr double RelativeBound = 0x1p-61;
inline constexpr double AbsoluteBound = 0x1p-99;
// Below this |sin| or |cos|, its sign is not certain, nor that of the product with a zero factor.
inline constexpr double SignBound = 0x1p-98;

template <class L> struct CoordinateCheck
{
    using V = typename L::V;
    using M = typename L::M;

    // The double that both the fast product v * factor and the 80-bit path round to, in `out`;
    // the mask is false where that is not proven. `relative` is RelativeBound unless loosened on
    // purpose (the long comparison's mutation).
    static M Round(V hi, V lo, const model::FastFactor &f, V relative, V &out)
    {
        V ph, pe;
        L::TwoProd(hi, L::Set(f.hi), ph, pe);
        const V pl = pe + (hi * L::Set(f.lo) + lo * L::Set(f.hi));
        if (f.zero) {
            // 0 times a value of certain sign: the 80-bit product is that zero, and so is ph.
            out = ph;
            return L::Greater(L::Abs(hi), L::Set(SignBound));
        }
        const V d = ph + pl;
        // The fast product's distance from d, exactly but for one rounding (2^-53 of it).
        const V rem = (ph - d) + pl;
        // Half the gap to d's neighbours; at a power of two the lower gap is half the upper one.
        const V power = L::Exponent(d);
        const V ulp = power * L::Set(0x1p-52);
        const V halfGap =
            L::Select(L::Equal(L::Abs(d), power), ulp * L::Set(0.25), ulp * L::Set(0.5));
        const V margin = L::Abs(ph) * relative + L::Set(AbsoluteBound * (f.hi < 0 ? -f.hi : f.hi));
        out = d;
        return L::Less(L::Abs(rem) + margin, halfGap);
    }
};

// The points of a block: sine, cosine, both products and their checks, Width points at a time.
// `count` is a multiple of L::Width; returns the points proven exact as bits.
template <class L>
uint64_t EvaluateBlock(const double *rh, const double *rl, int count, const model::FastFactor &fx,
                       const model::FastFactor &fy, double relative, double *xs, double *ys)
{
    using V = typename L::V;
    using M = typename L::M;
    uint64_t exact = 0;
    const V bound = L::Set(relative);
    for (int i = 0; i < count; i += L::Width) {
        const V hi = L::Load(rh + i);
        const M inside = L::And(L::Greater(hi, L::Set(model::FastSinCosLowest)),
                                L::Less(hi, L::Set(model::FastSinCosHighest)));
        // Outside the domain (and for NaN) a harmless argument; the point goes the slow way.
        V sinHi, sinLo, cosHi, cosLo;
        SinCosKernel<L>::SinCos(L::Select(inside, hi, L::Set(1.0)),
                                L::Select(inside, L::Load(rl + i), L::Set(0.0)), sinHi, sinLo,
                                cosHi, cosLo);
        V x, y;
        const M xExact = CoordinateCheck<L>::Round(sinHi, sinLo, fx, bound, x);
        const M yExact = CoordinateCheck<L>::Round(cosHi, cosLo, fy, bound, y);
        L::Store(xs + i, x);
        L::Store(ys + i, y);
        if (fx.usable && fy.usable)
            exact |= L::Bits(L::And(inside, L::And(xExact, yExact))) << i;
    }
    return exact;
}
