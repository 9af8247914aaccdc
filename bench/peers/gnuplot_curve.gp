# The ladder's trajectory drawn as a user's gnuplot script would, for `make bench`: a red line
# into a PNG, from points gnuplot computes itself in double precision.
#
# Usage: gnuplot -c gnuplot_curve.gp TILT_STEP WIDTH HEIGHT OUT.png

length = 2.0; steps = 10; step = 7; start = 30.0
tilt_step = ARG1 + 0.0
spacing = length / steps

set terminal png size ARG2, ARG3
set output ARG4
unset key

# The tilts by repeated addition from the start, as the program makes them; a tilt past
# 90 degrees gives an undefined point, which gnuplot leaves out.
tilt = start
tilts = floor((90 - start) / tilt_step) + 2
set samples tilts
point(a) = (r = a * 3.141593 / 180, a <= 90 ? sin(r) * (length - step * spacing) : NaN)
plot sample [i = 1 : tilts] '+' \
    using (a = tilt, tilt = tilt + tilt_step, point(a)) : (cos(r) * (step * spacing)) \
    with lines linecolor rgb "red" linewidth 1
