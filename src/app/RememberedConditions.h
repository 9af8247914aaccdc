#pragma once

// The fall window's conditions kept in the settings between runs.

#include "app/FallWindow.h"

// The conditions of the window «Падение во времени» that the settings remember: every one its
// fields set, the static and kinetic friction at the wall and at the floor, the gravity and the
// two masses. Each is at its start-up value where none is remembered or the remembered one is
// not a number a calculation would take from its field.
FallConditions RememberedConditions();
// The conditions of a calculation, for the next run.
void RememberConditions(const FallConditions &conditions);
