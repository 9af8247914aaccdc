#!/usr/bin/env python3
"""Works out the rows of tst_person's fallWithAPersonMatchesAnIndependentFall: a ladder (a uniform
rod of mass m) with a person (a point mass M at σ of its length from the foot) falling with
Coulomb friction, from Newton's laws for the rod and the point as one body — its centre of mass
and its moment of inertia about the foot summed from the two parts, then moved to the centre by
the parallel axes — solved as a linear system at every instant, integrated by mpmath's Taylor
series method; the plastic strike on the floor from the momentum and the angular momentum it
takes; the slide to rest by hand. Lengths in L, times in √(L/g); prints the separation's time
and tilt, the impact's time and the top's x there, the rest's time and the top's x there.

Needs mpmath; paste what it prints into the test's table. real_fall_oracle.py works out the
ladder alone with it, a person of no mass."""

from mpmath import cos, findroot, lu_solve, matrix, mp, mpf, odefun, pi, sin

mp.dps = 30


def body(m, big_m, sigma):
    total = m + big_m
    centre = (m * mpf(1) / 2 + big_m * sigma) / total
    about_foot = (m * mpf(1) / 3 + big_m * sigma**2) / total
    return centre, about_foot - centre**2


def accelerations(theta, rate, foot_rate, wall_mu, floor_mu, on_wall, a, k2):
    """θ̈, ü and the wall's and the floor's normal forces, the friction against the sliding: the
    top down the wall, the foot as it moves."""
    s, c = sin(theta), cos(theta)
    sign = 1 if foot_rate >= 0 else -1
    # Unknowns: θ̈, ü, N, n.
    q = matrix(4, 4)
    b = matrix(4, 1)
    # x of the centre: ü − a(c θ̈ − s θ̇²) = N − μ_f sign n
    q[0, 0], q[0, 1], q[0, 2], q[0, 3] = -a * c, 1, -1, floor_mu * sign
    b[0] = -a * s * rate**2
    # y of the centre: −a(s θ̈ + c θ̇²) = n + μ_w N − 1
    q[1, 0], q[1, 2], q[1, 3] = -a * s, -wall_mu, -1
    b[1] = a * c * rate**2 - 1
    # moment about the centre: the foot at (a s, −a c), the top at (−(1 − a) s, (1 − a) c)
    # from it; k² θ̈ = a(s n + c f) − (1 − a)(s f_w + c N)
    q[2, 0] = k2
    q[2, 2] = (1 - a) * (s * wall_mu + c)
    q[2, 3] = -a * (s - c * floor_mu * sign)
    if on_wall:
        q[3, 0], q[3, 1] = -c, 1
        b[3] = -s * rate**2
    else:
        q[3, 2] = 1
    return lu_solve(q, b)


def fall(start_degrees, wall_mu, floor_mu, m, big_m, sigma):
    a, k2 = body(m, big_m, sigma)
    theta0 = start_degrees * pi / 180

    def on_wall(t, y):
        theta, rate = y
        acc = accelerations(theta, rate, cos(theta) * rate, wall_mu, floor_mu, True, a, k2)
        return [rate, acc[0]]

    wall = odefun(on_wall, 0, [theta0, mpf(0)])

    def wall_force(t):
        theta, rate = wall(t)
        return accelerations(theta, rate, cos(theta) * rate, wall_mu, floor_mu, True, a, k2)[2]

    # Scan for the wall's force's sign change, then refine.
    t = mpf(0)
    while wall_force(t + mpf(1) / 20) > 0:
        t += mpf(1) / 20
    separation = findroot(wall_force, (t, t + mpf(1) / 20), solver="anderson")
    theta, rate = wall(separation)
    start = [theta, rate, sin(theta), cos(theta) * rate]

    def off_wall(t, y):
        theta, rate, foot, foot_rate = y
        acc = accelerations(theta, rate, foot_rate, wall_mu, floor_mu, False, a, k2)
        return [rate, acc[0], foot_rate, acc[1]]

    floor = odefun(off_wall, separation, start)
    t = separation
    while floor(t + mpf(1) / 20)[0] < pi / 2:
        t += mpf(1) / 20
    impact = findroot(lambda t: floor(t)[0] - pi / 2, (t, t + mpf(1) / 20), solver="anderson")
    theta, rate, foot, foot_rate = floor(impact)
    assert foot_rate > 0
    # The plastic strike: the floor takes a·θ̇ of momentum along y (the centre's fall), and its
    # friction μ of that along x.
    # Friction that takes all the slide leaves it at rest where it strikes.
    slide = max(foot_rate - floor_mu * a * rate, 0)
    rest = impact + slide / floor_mu
    way = slide**2 / (2 * floor_mu)
    return (separation, wall(separation)[0] * 180 / pi, impact, foot - 1, rest,
            foot - 1 + way)


def print_rows(cases):
    for case in cases:
        values = fall(*case)
        print(case, ", ".join(mp.nstr(v, 17) for v in values))


if __name__ == "__main__":
    print_rows([(40, mpf("0.1"), mpf("0.15"), 10, 80, mpf("0.75")),
                (55, mpf("0"), mpf("0.1"), 12, 70, mpf("0.25"))])
