#include "app/FallCsv.h"

#include "core/CsvWriter.h"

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
    CsvWriter csv(device);
    for (const char *name :
         {"t", "tilt", "foot_x", "top_x", "top_y", "step_x", "step_y", "wall_force", "floor_force",
          "energy", "wall_friction", "floor_friction"})
        csv.Text(name);
    csv.EndRow();
    for (const FallSample &row : rows) {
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
    for (const char *name : {"event", "t", "tilt", "top_x", "top_y", "top_speed"})
        csv.Text(name);
    csv.EndRow();
    for (const FallEvent &event : events) {
        csv.Text(FallEventName(event.kind));
        for (const double value : {event.t, event.tilt, event.topX, event.topY, event.topSpeed})
            csv.Number(value);
        csv.EndRow();
    }
    csv.Finish();
}
