"""The ladder's trajectory drawn as a user's matplotlib script would, for `make bench`:
a red line into a PNG, from points computed here in double precision with numpy.

Usage: /usr/bin/python3 matplotlib_curve.py TILT_STEP WIDTHxHEIGHT OUT.png
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

LENGTH, STEPS, STEP, START = 2.0, 10, 7, 30.0
DPI = 100

tilt_step = float(sys.argv[1])
width, height = (int(side) for side in sys.argv[2].split("x"))

# The tilts by repeated addition from the start, as the program makes them, up to 90 degrees.
tilts = np.full(int((90 - START) / tilt_step) + 2, tilt_step)
tilts[0] = START
np.add.accumulate(tilts, out=tilts)
tilts = tilts[tilts <= 90]

r = tilts * 3.141593 / 180
spacing = LENGTH / STEPS
x = np.sin(r) * (LENGTH - STEP * spacing)
y = np.cos(r) * (STEP * spacing)

plt.figure(figsize=(width / DPI, height / DPI), dpi=DPI)
plt.plot(x, y, color="red", linewidth=72 / DPI)  # one pixel, as the program's line
plt.savefig(sys.argv[3], dpi=DPI)
