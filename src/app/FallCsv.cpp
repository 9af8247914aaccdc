// The real fall's samples and events written as CSV, and the events' names in those files.
#include "app/FallCsv.h"

#include "core/CsvWriter.h"

// The names are string literals outside tr(), so the caller frees nothing and the files read the
// same whatever language the window speaks.
const char *FallEventName(FallEventKind kind)
{
    switch (kind) {
    case FallEventKind::Start:
        return "start";
    case FallEventKind::Separation:
        return "separation";
    case FallEventKind::Stick:
        return "stick";
    case FallEventKind::Slip:
        return "slip";
    case FallEventKind::Lift:
        return "lift";
    case FallEventKind::Impact:
        return "impact";
    case FallEventKind::Rest:
        return "rest";
    }
    return "";
}

void WriteFallSamplesCsv(std::span<const FallSample> rows, QIODevice &device)
{
    // The same pattern serves all three writers: a header row of names, a row for each item, then
    // Finish. An empty span still gives a file with its header.
    CsvWriter csv(device);
    for (const char *name :
         {"t", "tilt", "foot_x", "top_x", "top_y", "step_x", "step_y", "wall_force", "floor_force",
          "energy", "wall_friction", "floor_friction"})
        csv.Text(name);
    csv.EndRow();
    for (const FallSample &row : rows) {
        // Values go out by position, and nothing ties this list to the names above, so a new
        // column must enter both lists at the same place.
        for (const double value :
             {row.t, row.tilt, row.footX, row.topX, row.topY, row.stepX, row.stepY, row.wallForce,
              row.floorForce, row.energy, row.wallFriction, row.floorFriction})
            csv.Number(value);
        csv.EndRow();
    }
    csv.Finish();
}

void WriteFallEventsCsv(std::span<const FallEvent> events, QIODevice &device)
{
    CsvWriter csv(device);
    for (const char *name : {"event", "t", "tilt", "top_x", "top_y", "top_speed", "person_x",
                             "person_y", "person_speed"})
        csv.Text(name);
    csv.EndRow();
    for (const FallEvent &event : events) {
        csv.Text(FallEventName(event.kind));
        // The tracked step's fields, stepX, stepY and stepSpeed, go under the person_ names. The
        // event's name has already filled the first column, so eight numbers follow for nine
        // headings.
        for (const double value : {event.t, event.tilt, event.topX, event.topY, event.topSpeed,
                                   event.stepX, event.stepY, event.stepSpeed})
            csv.Number(value);
        csv.EndRow();
    }
    csv.Finish();
}

void WriteClimbCsv(std::span<const ClimbStep> steps, QIODevice &device)
{
    CsvWriter csv(device);
    for (const char *name : {"step", "s", "mu_floor_needed", "holds"})
        csv.Text(name);
    csv.EndRow();
    for (const ClimbStep &step : steps) {
        csv.Number(double(step.step));
        csv.Number(double(step.position));
        csv.Number(double(step.needed));
        // The flag is written as a number, which keeps every column of these rows numeric.
        csv.Number(step.holds ? 1.0 : 0.0);
        csv.EndRow();
    }
    csv.Finish();
}
