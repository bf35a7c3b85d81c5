#pragma once

#ifndef OVRA_WALL_CLOCK_SCALE
#define OVRA_WALL_CLOCK_SCALE 1
#endif

// A bound on real time in a test, in milliseconds, widened for the
// sanitizer build (OVRA_SANITIZE), where every step runs several times slower.
constexpr long WallClockBound(long ms) { return ms * OVRA_WALL_CLOCK_SCALE; }
