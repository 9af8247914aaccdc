"""The ladder's trajectory drawn as a user's plain matplotlib script would, for `make bench`:
the tilts with np.linspace, the points in double precision with numpy, a red line of width 1
into a PNG on the Agg backend.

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

# As many tilts as the program makes from the start by the step up to 90 degrees.
count = int((90 - START) / tilt_step) + 1
tilts = np.linspace(START, START + (count - 1) * tilt_step, count)

r = tilts * 3.141593 / 180
spacing = LENGTH / STEPS
x = np.sin(r) * (LENGTH - STEP * spacing)
y = np.cos(r) * (STEP * spacing)

plt.figure(figsize=(width / DPI, height / DPI), dpi=DPI)
plt.plot(x, y, color="red", linewidth=1)
plt.savefig(sys.argv[3], dpi=DPI)
