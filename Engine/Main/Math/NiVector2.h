// NiVector2: a single-precision 2D value (u, v), copied by value; texture coordinates of geometry data.
//
// Plain pair of floats, so arrays of them go to the renderer and to streams unconverted. Pure value type; any
// thread.
#pragma once

class NiVector2
{
public:
    float u, v;

    NiVector2() = default;
    constexpr NiVector2(float fU, float fV) : u(fU), v(fV) {}

    bool operator==(const NiVector2& kB) const { return u == kB.u && v == kB.v; }
    bool operator!=(const NiVector2& kB) const { return !(*this == kB); }
};
