#pragma once

// The first event of a kind in a real fall's result, for the tests of the fall.

#include "model/RealFall.h"

inline const FallEvent *FindEvent(const FallResult &result, FallEventKind kind)
{
    for (const FallEvent &event : result.Events())
        if (event.kind == kind)
            return &event;
    return nullptr;
}
