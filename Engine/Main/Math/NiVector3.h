// NiVector3: a single-precision 3D point or direction (x, y, z), copied by value.
//
// Plain array of three floats, so arrays of vectors go to the renderer and to streams unconverted. Operations
// are pure or act on the caller's values; any thread may call them. UnitizeFast and UnitizeArrayFast read the
// square-root table that NiMathInit builds at start-up and must not run outside start-up and shut-down.
// Streamed form: x, y, z as three 4-byte floats; Load/Save return false when the stream moved fewer bytes.
#pragma once

#include <cmath>
#include <cstdint>

class NiByteStream;

class NiVector3
{
public:
    float x, y, z;

    NiVector3() = default;
    constexpr NiVector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    static const NiVector3 ZERO;
    static const NiVector3 UNIT_X;
    static const NiVector3 UNIT_Y;
    static const NiVector3 UNIT_Z;

    NiVector3 operator+(const NiVector3& kB) const { return NiVector3(x + kB.x, y + kB.y, z + kB.z); }
    NiVector3 operator-(const NiVector3& kB) const { return NiVector3(x - kB.x, y - kB.y, z - kB.z); }
    NiVector3 operator-() const { return NiVector3(-x, -y, -z); }
    NiVector3 operator*(float fS) const { return NiVector3(x * fS, y * fS, z * fS); }
    NiVector3& operator+=(const NiVector3& kB)
    {
        x += kB.x;
        y += kB.y;
        z += kB.z;
        return *this;
    }
    bool operator==(const NiVector3& kB) const { return x == kB.x && y == kB.y && z == kB.z; }
    bool operator!=(const NiVector3& kB) const { return !(*this == kB); }

    static float Dot(const NiVector3& kA, const NiVector3& kB) { return kA.x * kB.x + kA.y * kB.y + kA.z * kB.z; }
    static NiVector3 Cross(const NiVector3& kA, const NiVector3& kB)
    {
        return NiVector3(kA.y * kB.z - kA.z * kB.y, kA.z * kB.x - kA.x * kB.z, kA.x * kB.y - kA.y * kB.x);
    }

    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(const NiVector3& kA, const NiVector3& kB) { return (kA - kB).Length(); }

    // Scales to unit length and returns the length before; a vector of length <= 1e-6 becomes (0, 0, 0) and 0 is
    // returned.
    float Unitize();
    // Unit length from the square-root table (about 7 bits of precision); a zero vector stays zero.
    void UnitizeFast();
    // UnitizeFast over uiCount vectors, uiStride bytes apart, starting at pkFirst.
    static void UnitizeArrayFast(NiVector3* pkFirst, uint32_t uiCount, uint32_t uiStride);
    // pkDest[k] += fScale * pkSource[k] for k < uiCount (contiguous vectors).
    static void AddScaledArray(NiVector3* pkDest, float fScale, const NiVector3* pkSource, uint32_t uiCount);

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;
    // "%s = (%g,%g,%g)"; a new line from NiEngineAlloc owned by the caller (null without memory).
    char* GetViewerString(const char* pcLabel) const;

    // The table of NiMathInit: 256 mantissas of square roots of [1, 4).
    static void BuildSqrtTable();
    static void ReleaseSqrtTable();
    static bool IsSqrtTableReady() { return ms_bSqrtTableReady; }
    static const uint32_t* GetSqrtTable() { return ms_auiSqrtTable; }

private:
    static uint32_t ms_auiSqrtTable[256];
    static bool ms_bSqrtTableReady;
};

inline NiVector3 operator*(float fS, const NiVector3& kV)
{
    return NiVector3(kV.x * fS, kV.y * fS, kV.z * fS);
}

inline constexpr NiVector3 NiVector3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr NiVector3 NiVector3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr NiVector3 NiVector3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr NiVector3 NiVector3::UNIT_Z{0.0f, 0.0f, 1.0f};

#include "NiVector3.inl"
