#pragma once

// The entry points of the kernel's two builds (FastSinCosKernel.h): FastSweep.cpp holds the
// generic one and chooses, FastSweepAvx2.cpp the AVX2 one.

#include "model/FastSweep.h"

namespace model::kernels {

// Fills xs and ys for `count` points (a multiple of 4) from their radians rh + rl; returns the
// points proven exact as bits.
uint64_t EvaluateGeneric(const double *rh, const double *rl, int count, const FastFactor &fx,
                         const FastFactor &fy, double relative, double *xs, double *ys);
uint64_t EvaluateAvx2(const double *rh, const double *rl, int count, const FastFactor &fx,
                      const FastFactor &fy, double relative, double *xs, double *ys);

void SinCosGeneric(double hi, double lo, DoubleDouble &sine, DoubleDouble &cosine);
void SinCosAvx2(double hi, double lo, DoubleDouble &sine, DoubleDouble &cosine);

} // namespace model::kernels
