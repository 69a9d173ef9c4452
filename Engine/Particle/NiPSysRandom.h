// The particle library's random values, drawn from the C run-time's rand (0 .. 32767). The order of the calls is
// part of every emitter's and modifier's behaviour: each helper makes exactly one call.
#pragma once

#include <win32crt.h>

// rand() x 1/32767: [0, 1].
inline float NiPSysUnitRand()
{
    return static_cast<float>(rand()) * 3.0518509e-05f;
}

// Unit value - 0.5: [-0.5, 0.5].
inline float NiPSysCentredRand()
{
    return NiPSysUnitRand() - 0.5f;
}

// rand() x 2/32767 - 1: [-1, 1].
inline float NiPSysSymmetricRand()
{
    return static_cast<float>(rand()) * 6.1037019e-05f - 1.0f;
}

// 2 pi as the library uses it.
constexpr float NI_PSYS_TWO_PI = 6.2831855f;
constexpr float NI_PSYS_PI = 3.1415927f;
