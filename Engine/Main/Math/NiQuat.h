// NiQuat: a rotation quaternion (w, x, y, z) with the interpolation operations animation uses.
//
// A unit quaternion reads as (cos(a/2), sin(a/2) * axis) through ToAngleAxis. Against the matrix convention of
// NiMatrix3x3 the signs differ: FromRotation of MakeRotation(a, axis) gives (cos(a/2), -sin(a/2) * axis).
// Slerp is a fast approximation without trigonometry or square roots and does not flip q toward p. The default
// constructor leaves the components unset. Pure value type; any thread. Streamed form: w, x, y, z as 4-byte
// floats; SaveBinary snaps components within 1e-8 of zero to +0.0 in place first.
#pragma once

#include "NiVector3.h"

class NiByteStream;
class NiMatrix3x3;

class NiQuat
{
public:
    float w, x, y, z;

    NiQuat() = default;
    constexpr NiQuat(float fW, float fX, float fY, float fZ) : w(fW), x(fX), y(fY), z(fZ) {}

    NiQuat operator+(const NiQuat& kQ) const { return NiQuat(w + kQ.w, x + kQ.x, y + kQ.y, z + kQ.z); }
    NiQuat operator-(const NiQuat& kQ) const { return NiQuat(w - kQ.w, x - kQ.x, y - kQ.y, z - kQ.z); }
    NiQuat operator-() const { return NiQuat(-w, -x, -y, -z); }
    NiQuat operator*(float fS) const { return NiQuat(w * fS, x * fS, y * fS, z * fS); }
    // Hamilton product.
    NiQuat operator*(const NiQuat& kQ) const
    {
        return NiQuat(w * kQ.w - x * kQ.x - y * kQ.y - z * kQ.z, w * kQ.x + x * kQ.w + y * kQ.z - z * kQ.y,
                      w * kQ.y + y * kQ.w + z * kQ.x - x * kQ.z, w * kQ.z + z * kQ.w + x * kQ.y - y * kQ.x);
    }
    bool operator==(const NiQuat& kQ) const { return w == kQ.w && x == kQ.x && y == kQ.y && z == kQ.z; }
    bool operator!=(const NiQuat& kQ) const { return !(*this == kQ); }

    static float Dot(const NiQuat& kP, const NiQuat& kQ)
    {
        return kP.w * kQ.w + kP.x * kQ.x + kP.y * kQ.y + kP.z * kQ.z;
    }
    // (w, -x, -y, -z): the inverse of a unit quaternion.
    NiQuat Conjugate() const { return NiQuat(w, -x, -y, -z); }

    // Pure quaternion (0, k x, k y, k z) with k = angle / sin(angle), angle = arccos(w).
    static NiQuat Log(const NiQuat& kQ);
    // (cos a, k x, k y, k z) with a = |(x, y, z)| and k = sin(a) / a.
    static NiQuat Exp(const NiQuat& kQ);
    // Approximate spherical interpolation from kP (t = 0) to kQ (t = 1), normalised with FastNormalize.
    static NiQuat Slerp(float fT, const NiQuat& kP, const NiQuat& kQ);
    // Squad control point for kQ1 between its neighbours kQ0 and kQ2.
    static NiQuat Intermediate(const NiQuat& kQ0, const NiQuat& kQ1, const NiQuat& kQ2);
    // Spherical cubic interpolation from kP to kQ with control points kA and kB.
    static NiQuat Squad(float fT, const NiQuat& kP, const NiQuat& kA, const NiQuat& kB, const NiQuat& kQ);
    // The spline names animation keys use for Squad and Intermediate.
    static NiQuat SplineBlend(float fT, const NiQuat& kP, const NiQuat& kA, const NiQuat& kB, const NiQuat& kQ)
    {
        return Squad(fT, kP, kA, kB, kQ);
    }
    static NiQuat SplineControl(const NiQuat& kPrev, const NiQuat& kQ, const NiQuat& kNext)
    {
        return Intermediate(kPrev, kQ, kNext);
    }

    // Sets this from a rotation matrix.
    void FromRotation(const NiMatrix3x3& kRotation);
    // Angle in [0, 2 pi] and unit axis; angle 0 and axis (0, 0, 0) when |(x, y, z)| < 0.001.
    void ToAngleAxis(float& fAngle, NiVector3& kAxis) const;

    // Exact normalisation (no zero test).
    void Normalize();
    // Polynomial normalisation, accurate for squared lengths near 1 (refined further for smaller ones).
    void FastNormalize();
    // Components of magnitude <= 1e-8 that are not zero become +0.0.
    void SnapToZero();

    bool LoadBinary(NiByteStream& kStream);
    // Snaps in place, then writes.
    bool SaveBinary(NiByteStream& kStream);
    // "%s: (w=%g,x=%g,y=%g,z=%g)"; a new line from NiEngineAlloc owned by the caller (null without memory).
    char* GetViewerString(const char* pcLabel) const;
};

inline NiQuat operator*(float fS, const NiQuat& kQ)
{
    return kQ * fS;
}
