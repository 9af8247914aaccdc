#!/usr/bin/env python3
"""Works out the rows of tst_realfall's slideMatchesAnIndependentFall: the fall of a uniform
ladder with Coulomb friction, from Newton's laws and the moment about the centre of mass solved
as a linear system at every instant (not the program's closed forms), integrated by mpmath's
Taylor series method; the plastic strike on the floor from the momentum it takes; the slide to
rest by hand. Lengths in L, times in √(L/g); prints the separation's time and tilt, the
impact's time and the top's x there, the rest's time and the top's x there.

Needs mpmath (`scripts/install-deps pins`); paste what it prints into the test's table."""

from mpmath import cos, findroot, lu_solve, matrix, mp, mpf, odefun, pi, sin

mp.dps = 30


def accelerations(theta, rate, foot_rate, wall_mu, floor_mu, on_wall):
    """θ̈, ü and the wall's and the floor's normal forces, solving the three equations of motion
    with the sliding directions' friction: the top down the wall, the foot as it moves."""
    s, c = sin(theta), cos(theta)
    sign = 1 if foot_rate >= 0 else -1
    # Unknowns: θ̈, ü, N, n. Rows: x, y, moment, and the wall's constraint or N = 0.
    a = matrix(4, 4)
    b = matrix(4, 1)
    # ü − ½(c θ̈ − s θ̇²) = N − μ_f sign n
    a[0, 0], a[0, 1], a[0, 2], a[0, 3] = -c / 2, 1, -1, floor_mu * sign
    b[0] = -s * rate**2 / 2
    # −½(s θ̈ + c θ̇²) = n + μ_w N − 1
    a[1, 0], a[1, 2], a[1, 3] = -s / 2, -wall_mu, -1
    b[1] = c * rate**2 / 2 - 1
    # θ̈/12 = −½ s μ_w N − ½ c N + ½ s n − ½ c μ_f sign n
    a[2, 0], a[2, 2], a[2, 3] = mpf(1) / 12, (s * wall_mu + c) / 2, -(s - c * floor_mu * sign) / 2
    if on_wall:
        # u = sin θ: ü = c θ̈ − s θ̇²
        a[3, 0], a[3, 1] = -c, 1
        b[3] = -s * rate**2
    else:
        a[3, 2] = 1
    return lu_solve(a, b)


def fall(start_degrees, wall_mu, floor_mu):
    theta0 = start_degrees * pi / 180

    def on_wall(t, y):
        theta, rate = y
        return [rate, accelerations(theta, rate, cos(theta) * rate, wall_mu, floor_mu, True)[0]]

    wall = odefun(on_wall, 0, [theta0, mpf(0)])

    def wall_force(t):
        theta, rate = wall(t)
        return accelerations(theta, rate, cos(theta) * rate, wall_mu, floor_mu, True)[2]

    # The wall's force falls to zero once, after the top has dropped a fair way.
    guess = findroot(lambda t: wall(t)[0] - (theta0 + pi / 2) / 2, 1)
    separation = findroot(wall_force, guess)
    theta, rate = wall(separation)
    start = [theta, rate, sin(theta), cos(theta) * rate]

    def off_wall(t, y):
        theta, rate, foot, foot_rate = y
        m = accelerations(theta, rate, foot_rate, wall_mu, floor_mu, False)
        return [rate, m[0], foot_rate, m[1]]

    floor = odefun(off_wall, separation, start)
    impact = findroot(lambda t: floor(t)[0] - pi / 2, separation + mpf(1) / 5)
    theta, rate, foot, foot_rate = floor(impact)
    assert foot_rate > 0
    # The plastic strike: the floor takes ½θ̇ of momentum along y, and its friction μ of that
    # along x.
    slide = foot_rate - floor_mu * rate / 2
    assert slide > 0
    rest = impact + slide / floor_mu
    way = slide**2 / (2 * floor_mu)
    return (separation, wall(separation)[0] * 180 / pi, impact, foot - 1, rest, foot - 1 + way)


for case in [(30, 0, mpf("0.1")), (60, mpf("0.2"), mpf("0.05")), (45, mpf("0.3"), mpf("0.2"))]:
    values = fall(*case)
    print(case, ", ".join(mp.nstr(v, 17) for v in values))
