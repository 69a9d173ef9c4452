// NiColor: an RGB colour of three floats (r, g, b), copied by value.
//
// Pure value type; any thread. Streamed form: r, g, b as three 4-byte floats (the same layout as NiVector3);
// Load/Save return false when the stream moved fewer bytes.
#pragma once

class NiByteStream;

class NiColor
{
public:
    float r, g, b;

    NiColor() : r(0.0f), g(0.0f), b(0.0f) {}
    constexpr NiColor(float fR, float fG, float fB) : r(fR), g(fG), b(fB) {}

    bool operator==(const NiColor& kB) const { return r == kB.r && g == kB.g && b == kB.b; }
    bool operator!=(const NiColor& kB) const { return !(*this == kB); }

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;
    // "%s = (%5.3f,%5.3f,%5.3f)"; a new line from NiEngineAlloc owned by the caller (null without memory).
    char* GetViewerString(const char* pcLabel) const;
};
