#!/usr/bin/env python3
# Writes src/model/FastSinCosTable.h: sin(k/64) and cos(k/64), k = -1 ... 51, as double-doubles
# rounded from 300-bit values (mpmath), and pi/2 the same way. Run from the repository's root.
from mpmath import mp, mpf, sin, cos, pi

mp.prec = 300


def double_double(value):
    hi = float(value)
    return hi, float(value - mpf(hi))


def row(name, values):
    cells = ", ".join(v.hex() for v in values)
    return f"inline constexpr double {name}[TableEntries] = {{{cells}}};\n"


first, last = -1, 51
ks = range(first, last + 1)
sines = [double_double(sin(mpf(k) / 64)) for k in ks]
cosines = [double_double(cos(mpf(k) / 64)) for k in ks]
half_pi = double_double(pi / 2)

with open("src/model/FastSinCosTable.h", "w") as out:
    out.write("#pragma once\n\n")
    out.write("// sin(k/64) and cos(k/64) for k = -1 ... 51 and pi/2, each the double-double nearest\n")
    out.write("// to it (hi + lo, |lo| at most half a unit in the last place of hi): written by\n")
    out.write("// tools/sincos_table.py from mpmath's 300-bit values. Included by FastSinCosKernel.h.\n\n")
    out.write("// clang-format off\n")
    out.write(f"inline constexpr int TableFirstK = {first};\n")
    out.write(f"inline constexpr int TableEntries = {last - first + 1};\n")
    out.write(row("SinHi", [s[0] for s in sines]))
    out.write(row("SinLo", [s[1] for s in sines]))
    out.write(row("CosHi", [c[0] for c in cosines]))
    out.write(row("CosLo", [c[1] for c in cosines]))
    out.write(f"inline constexpr double HalfPiHi = {half_pi[0].hex()};\n")
    out.write(f"inline constexpr double HalfPiLo = {half_pi[1].hex()};\n")
    out.write("// clang-format on\n")
