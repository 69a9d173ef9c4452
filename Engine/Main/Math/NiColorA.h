// NiColorA: an RGBA colour of four floats (r, g, b, a), copied by value.
//
// Pure value type; any thread. Streamed form: r, g, b, a as four 4-byte floats; Load/Save return false when the
// stream moved fewer bytes.
#pragma once

class NiByteStream;

class NiColorA
{
public:
    float r, g, b, a;

    NiColorA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr NiColorA(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}

    bool operator==(const NiColorA& kB) const { return r == kB.r && g == kB.g && b == kB.b && a == kB.a; }
    bool operator!=(const NiColorA& kB) const { return !(*this == kB); }

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;
    // "%s = (%5.3f,%5.3f,%5.3f,%5.3f)"; a new line from NiEngineAlloc owned by the caller (null without memory).
    char* GetViewerString(const char* pcLabel) const;
};
