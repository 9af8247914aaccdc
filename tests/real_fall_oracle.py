#!/usr/bin/env python3
"""Works out the rows of tst_realfall's slideMatchesAnIndependentFall: the fall of a uniform
ladder with Coulomb friction, from Newton's laws and the moment about the centre of mass solved
as a linear system at every instant (not the program's closed forms), integrated by mpmath's
Taylor series method; the plastic strike on the floor from the momentum it takes; the slide to
rest by hand. Lengths in L, times in √(L/g); prints the separation's time and tilt, the
impact's time and the top's x there, the rest's time and the top's x there.

The equations are person_fall_oracle.py's, with a person of no mass: the centre of mass at ½ and
the moment of inertia about it 1/12 of m·L².

Needs mpmath (`scripts/install-deps pins`); paste what it prints into the test's table."""

from mpmath import mpf

from person_fall_oracle import print_rows

# (start tilt, μ at the wall, μ at the floor), then the ladder's mass, the person's and its place.
print_rows([(30, 0, mpf("0.1"), 1, 0, 0),
            (60, mpf("0.2"), mpf("0.05"), 1, 0, 0),
            (45, mpf("0.3"), mpf("0.2"), 1, 0, 0)])
