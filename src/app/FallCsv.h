#pragma once

// The real fall's samples and events as CSV files, and the events' names in them.

#include "model/RealFall.h"

#include <span>

class QIODevice;

// The real fall as CSV for programs (CsvWriter): SI units, the tilt in degrees from the
// vertical, the forces in units of the whole weight (the ladder's and the person's), the energy as
// a fraction of the starting energy. Throws EError when the device fails.

// "t,tilt,foot_x,top_x,top_y,step_x,step_y,wall_force,floor_force,energy,wall_friction,
// floor_friction", a row a sample; the frictions signed along +y at the wall, +x at the floor.
void WriteFallSamplesCsv(std::span<const FallSample> rows, QIODevice &device);

// The event's name in the events file, a part of its format: "start", "separation", "stick",
// "slip", "lift", "impact", "rest".
const char *FallEventName(FallEventKind kind);

// "event,t,tilt,top_x,top_y,top_speed,person_x,person_y,person_speed", a row an event under its
// name (FallEventName); the person is at the tracked step.
void WriteFallEventsCsv(std::span<const FallEvent> events, QIODevice &device);

// "step,s,mu_floor_needed,holds", a row a step 0…N: its distance from the foot in metres, the
// floor's static μ the ladder needs with the person there, and 1 where the floor's holds, else 0.
void WriteClimbCsv(std::span<const ClimbStep> steps, QIODevice &device);
