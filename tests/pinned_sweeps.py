#!/usr/bin/env python3
"""Works out the pinned curves of tst_form's simulateDrawsThePinnedCurve: each sweep from the
formula alone, with every operation rounded to the 64-bit significand of the x87 extended format
in the program's order, sine and cosine correctly rounded, and each coordinate rounded once more
to a double. Prints, per sweep, the point count, an FNV-1a digest of the doubles' bits, and the
last point in extended precision as hexadecimal long double literals.

Needs mpmath (`scripts/install-deps pins`); paste what it prints into the test's table."""

import struct

from mpmath import mp, mpf

EXTENDED, DOUBLE = 64, 53
FNV_OFFSET, FNV_PRIME = 0xCBF29CE484222325, 0x100000001B3


def rounded(value, bits=EXTENDED):
    with mp.workprec(bits):
        return +value


def exact(n):
    with mp.workprec(EXTENDED):
        return mpf(n)


def quotient(p, q):
    """A decimal text's value: p / q rounded once, as the number texts read it."""
    with mp.workprec(EXTENDED):
        return mpf(p) / mpf(q)


def op(f, *args):
    with mp.workprec(EXTENDED):
        return f(*args)


def trig(f, r):
    with mp.workprec(256):
        exact = f(r)
    return rounded(exact)


def double_bits(value):
    d = float(rounded(value, DOUBLE))
    return struct.unpack("<Q", struct.pack("<d", d))[0], d


def hex_literal(value):
    if value == 0:
        return "0.0L"
    significand, exponent = int(value.man), int(value.exp)  # exactly |value| = man × 2^exp
    shift = EXTENDED - significand.bit_length()
    sign = "-" if value < 0 else ""
    return f"{sign}0x{significand << shift:X}p{exponent - shift}L"


def sweep(length, count, start, step, number):
    spacing = op(lambda: length / mpf(count))
    distance = op(lambda: mpf(number) * spacing)
    free = op(lambda: length - distance)
    pi6 = quotient(3141593, 10**6)
    digest, points = FNV_OFFSET, 0
    a = start
    x = y = mpf(0)
    error = ""
    while a <= 90:
        r = op(lambda: (a * pi6) / 180)
        x = op(lambda: trig(mp.sin, r) * free)
        y = op(lambda: trig(mp.cos, r) * distance)
        xb, xd = double_bits(x)
        yb, yd = double_bits(y)
        if abs(xd) == float("inf") or abs(yd) == float("inf"):
            error = "Floating point overflow."
            break
        # The series keeps its points in ascending x; every pinned curve rises with the tilt.
        for word in (xb, yb):
            digest = ((digest ^ word) * FNV_PRIME) % 2**64
        points += 1
        a = op(lambda: a + step)
    return points, digest, x, y, error


SWEEPS = [
    # name, texts (length, count, start, step, number), values
    ("stored inputs", ("2", "10", "30", "1", "7"), (mpf(2), 10, mpf(30), mpf(1), 7)),
    ("step 0.1", ("2", "10", "30", "0.1", "7"), (mpf(2), 10, mpf(30), quotient(1, 10), 7)),
    ("step 0.01", ("2", "10", "30", "0.01", "7"), (mpf(2), 10, mpf(30), quotient(1, 100), 7)),
    ("from 0 by 0.3", ("2", "10", "0", "0.3", "7"), (mpf(2), 10, mpf(0), quotient(3, 10), 7)),
    ("x overflows double", ("1e400", "10", "0", "1", "0"), (exact(10**400), 10, mpf(0), mpf(1), 0)),
]

for name, texts, values in SWEEPS:
    points, digest, x, y, error = sweep(*values)
    inputs = ", ".join(f'"{t}"' for t in texts)
    print(f'QTest::newRow("{name}") << Inputs{{{inputs}}} << {points} << Q_UINT64_C(0x{digest:016X})')
    print(f'    << Extended({hex_literal(x)}) << Extended({hex_literal(y)}) << QStringLiteral("{error}");')
