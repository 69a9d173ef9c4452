// NiMath: the engine's scalar math helpers and the start-up and shut-down of the math static data.
//
// Constants, the min/max helpers, the fast arctangent used by the Euler-angle decomposition, the snap of tiny
// values to +0.0 applied before math values are written to a stream, and the line formatter shared by the math
// types' viewer strings. NiMathInit builds the square-root table of NiVector3::UnitizeArrayFast; the main
// library's start-up calls it and its shut-down calls NiMathShutdown. Everything else is pure and may be called
// from any thread.
#pragma once

#include <cstddef>

inline constexpr float NI_PI = 3.1415927f;
inline constexpr float NI_HALF_PI = 1.5707964f;
inline constexpr float NI_TWO_PI = 6.2831855f;

// Lengths and determinants at or below this count as zero.
inline constexpr float NI_MATH_EPSILON = 1e-6f;
// Values whose magnitude is at or below this are written to streams as +0.0.
inline constexpr float NI_SNAP_EPSILON = 1e-8f;

inline float NiMinFloat(float fA, float fB)
{
    return fA < fB ? fA : fB;
}

inline float NiMaxFloat(float fA, float fB)
{
    return fA > fB ? fA : fB;
}

// Replaces a non-zero value of magnitude <= 1e-8 by +0.0; zeros (either sign) and larger values stay.
inline void NiSnapToZero(float& fValue)
{
    if (fValue != 0.0f && fValue <= NI_SNAP_EPSILON && fValue >= -NI_SNAP_EPSILON)
        fValue = 0.0f;
}

// Polynomial arctangent of y / x in the quadrant of (x, y): radians in (-pi, pi], 0 for (0, 0). Accurate to
// about 1e-5 radians.
float NiFastAtan2(float fY, float fX);

// Arc cosine with the argument clamped: 0 for x >= 1, pi for x <= -1.
float NiClampedACos(float fX);

// Builds the math tables (idempotent). Call once at start-up, before NiVector3::UnitizeArrayFast is used.
void NiMathInit();
// Marks the math tables gone; NiVector3::UnitizeArrayFast must not run again until the next NiMathInit.
void NiMathShutdown();
bool NiMathIsInitialized();

// Formats a viewer-string line into a new block of uiSize bytes from NiEngineAlloc (the caller frees it with
// NiEngineFree); a text longer than the block is cut. Returns null without memory.
char* NiMathFormatLine(std::size_t uiSize, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
