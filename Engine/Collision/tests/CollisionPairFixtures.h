// Shapes and random configurations for the pair-routine tests, and double-precision oracles to check them by.
#pragma once

#include "NiBoxVolume.h"
#include "NiCollisionLibrary.h"
#include "NiCollisionVolume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

inline const NiVector3 ONE(1.0f, 1.0f, 1.0f);

// kExtent holds half extents along the three axes. The axes are passed on as given, so a caller
// who wants a proper box must supply perpendicular unit vectors.
inline NiBoxVolume MakeBox(const NiVector3& kCenter, const NiVector3& kExtent,
                           const std::array<NiVector3, 3>& akAxis = {NiVector3::UNIT_X, NiVector3::UNIT_Y,
                                                                     NiVector3::UNIT_Z})
{
    const float afExtent[3] = {kExtent.x, kExtent.y, kExtent.z};
    return NiBoxVolume(afExtent, kCenter, akAxis[0], akAxis[1], akAxis[2]);
}

// A capsule whose core segment runs from kFrom to kTo.
inline NiCapsuleVolume MakeCapsule(const NiVector3& kFrom, const NiVector3& kTo, float fRadius)
{
    NiVector3 kAxis = kTo - kFrom;
    // The length must be taken before Unitize overwrites the axis.
    const float fHalf = 0.5f * kAxis.Length();
    kAxis.Unitize();
    // Coincident end points give no direction, so a zero axis is replaced by x to keep the
    // capsule's axis a unit vector.
    if (kAxis == NiVector3::ZERO)
        kAxis = NiVector3::UNIT_X;
    // The second argument is the distance from centre to tip, cap included: from (0, 0, 0) to (4,
    // 0, 0) with radius 1 gives 2 + 1 = 3 about the centre (2, 0, 0). UpdateSegment follows once
    // these values are in place.
    NiCapsuleVolume kCapsule(fRadius, fHalf + fRadius, (kFrom + kTo) * 0.5f, kAxis);
    kCapsule.UpdateSegment();
    return kCapsule;
}

// The rotation of a random unit quaternion as three right-handed unit axes.
inline std::array<NiVector3, 3> RandomAxes(std::mt19937& kRandom)
{
    std::normal_distribution<float> kNormal(0.0f, 1.0f);
    // Four normal draws, once normalised, spread evenly over all rotations, which uniform draws
    // per component would not.
    float w = kNormal(kRandom), x = kNormal(kRandom), y = kNormal(kRandom), z = kNormal(kRandom);
    const float fLength = std::sqrt(w * w + x * x + y * y + z * z);
    w /= fLength;
    x /= fLength;
    y /= fLength;
    z /= fLength;
    // Each axis is the rotated image of a coordinate axis, that is, a column of the rotation
    // matrix. The quaternion w = 1, x = y = z = 0 gives back the x, y and z axes.
    return {NiVector3(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)),
            NiVector3(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)),
            NiVector3(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y))};
}

inline NiVector3 RandomVector(std::mt19937& kRandom, float fLow, float fHigh)
{
    std::uniform_real_distribution<float> kValue(fLow, fHigh);
    // Drawn into named variables because the order in which function arguments are evaluated is
    // not fixed; this way x, y and z take successive draws in that order.
    const float x = kValue(kRandom), y = kValue(kRandom), z = kValue(kRandom);
    return NiVector3(x, y, z);
}

// Double-precision vector for the oracles. The implicit conversion from NiVector3 lets float
// inputs be widened before any arithmetic, so differences are not rounded to float first.
struct Vec3d
{
    double x, y, z;
    Vec3d(double a = 0, double b = 0, double c = 0) : x(a), y(b), z(c) {}
    Vec3d(const NiVector3& v) : x(v.x), y(v.y), z(v.z) {}
    Vec3d operator+(const Vec3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3d operator-(const Vec3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const Vec3d& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3d Cross(const Vec3d& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
};

// Clips the parameter range [fLow, fHigh] of the line kOffset + t kRate by the slab |L . (offset)| <= fRadius,
// with the slab widened by fSlack; false when nothing is left.
inline bool ClipToSlab(const Vec3d& kL, const Vec3d& kOffset, const Vec3d& kRate, double fRadius, double& fLow,
                       double& fHigh)
{
    // fLow and fHigh are both input and output, so successive calls intersect their slabs. fRadius
    // is used as it comes; SweptBoxesOracle adds the slack before calling. With fS 5, fV -2 and
    // radius 1 the bounds come out as 3 and 2, are swapped, and [0, 10] shrinks to [2, 3].
    const double fS = kL.Dot(kOffset);
    const double fV = kL.Dot(kRate);
    // Without motion along kL the offset stays constant, so the slab holds either the whole range
    // or none of it, and dividing by fV is avoided.
    if (std::fabs(fV) < 1e-300)
        return std::fabs(fS) <= fRadius;
    double fT0 = (-fRadius - fS) / fV;
    double fT1 = (fRadius - fS) / fV;
    if (fT0 > fT1)
        std::swap(fT0, fT1);
    fLow = std::max(fLow, fT0);
    fHigh = std::min(fHigh, fT1);
    return fLow <= fHigh;
}

// Whether two boxes moving with constant velocities overlap at some t in [0, T]: the separation D + t W clipped
// against the fifteen separating-axis slabs, in double, with every radius widened by fSlack.
inline bool SweptBoxesOracle(double fTime, const NiOrientedBox& kA, const NiVector3& kVA, const NiOrientedBox& kB,
                             const NiVector3& kVB, double fSlack)
{
    const Vec3d kD = Vec3d(kB.m_kCenter) - Vec3d(kA.m_kCenter);
    const Vec3d kW = Vec3d(kVB) - Vec3d(kVA);
    Vec3d akA[3], akB[3];
    for (int i = 0; i < 3; i++)
    {
        akA[i] = kA.m_akAxis[i];
        akB[i] = kB.m_akAxis[i];
    }
    // Sum of both boxes' half widths projected on kL. It grows with the length of kL, as do the
    // projected distances, so axes need not be normalised.
    const auto Radius = [&](const Vec3d& kL)
    {
        double fR = 0.0;
        for (int i = 0; i < 3; i++)
            fR += kA.m_afExtent[i] * std::fabs(kL.Dot(akA[i])) + kB.m_afExtent[i] * std::fabs(kL.Dot(akB[i]));
        return fR;
    };
    // One range is shared by all fifteen axes, because they must overlap at the same moment;
    // testing each alone would accept boxes that line up at different times. Half extents of 1, a
    // gap of 5 between centres and a closing speed of 2 give [1.5, 3.5], so a fTime of 1 yields
    // false.
    double fLow = 0.0, fHigh = fTime;
    const auto Clip = [&](const Vec3d& kL)
    {
        const double fLength = std::sqrt(kL.Dot(kL));
        // The slack is scaled by the axis length to mean the same distance on every axis. A zero
        // cross product from parallel axes gives 0 <= 0 and leaves the range alone.
        return ClipToSlab(kL, kD, kW, Radius(kL) + fSlack * fLength, fLow, fHigh);
    };
    for (int i = 0; i < 3; i++)
    {
        if (!Clip(akA[i]) || !Clip(akB[i]))
            return false;
    }
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (!Clip(akA[i].Cross(akB[j])))
                return false;
    return true;
}

// Whether a box and a triangle overlap (separating axes in double, radius widened by fSlack).
inline bool BoxTriangleOverlapOracle(const NiOrientedBox& kBox, const Vec3d& kCenter, const Vec3d akV[3], double fSlack)
{
    Vec3d akA[3];
    for (int i = 0; i < 3; i++)
        akA[i] = kBox.m_akAxis[i];
    const Vec3d akE[3] = {akV[1] - akV[0], akV[2] - akV[0], akV[2] - akV[1]};
    const auto Separates = [&](const Vec3d& kL)
    {
        const double fLength = std::sqrt(kL.Dot(kL));
        // A vanishing axis, from parallel directions or a triangle without area, proves nothing
        // and must not count as separating.
        if (fLength < 1e-12)
            return false;
        double fR = fSlack * fLength;
        for (int i = 0; i < 3; i++)
            fR += kBox.m_afExtent[i] * std::fabs(kL.Dot(akA[i]));
        double fLo = 1e300, fHi = -1e300;
        for (int k = 0; k < 3; k++)
        {
            const double fP = kL.Dot(akV[k] - kCenter);
            fLo = std::min(fLo, fP);
            fHi = std::max(fHi, fP);
        }
        // Strict comparisons, so touching counts as overlap. With fR 1, vertices projecting to
        // [1.5, 3] are separated and [0.5, 3] are not.
        return fLo > fR || fHi < -fR;
    };
    if (Separates(akE[0].Cross(akE[1])))
        return false;
    for (int i = 0; i < 3; i++)
    {
        if (Separates(akA[i]))
            return false;
        for (int k = 0; k < 3; k++)
            if (Separates(akA[i].Cross(akE[k])))
                return false;
    }
    return true;
}

inline bool IsFinite(const NiVector3& kV)
{
    return std::isfinite(kV.x) && std::isfinite(kV.y) && std::isfinite(kV.z);
}

inline ::testing::AssertionResult VectorNear(const NiVector3& kActual, const NiVector3& kExpected, float fTolerance)
{
    // A NaN component fails its comparison, so it is reported as a failure and cannot slip
    // through.
    if (std::fabs(kActual.x - kExpected.x) <= fTolerance && std::fabs(kActual.y - kExpected.y) <= fTolerance &&
        std::fabs(kActual.z - kExpected.z) <= fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << kActual.x << ", " << kActual.y << ", " << kActual.z
                                         << ") is not within " << fTolerance << " of (" << kExpected.x << ", "
                                         << kExpected.y << ", " << kExpected.z << ")";
}

// What a find wrote; the outputs start at marker values so that untouched ones show.
struct PairContact
{
    bool bFound = false;
    float fTime = -1.0f;
    NiVector3 kPoint{9, 9, 9};
    NiVector3 kNormalA{7, 7, 7};
    NiVector3 kNormalB{8, 8, 8};
};

inline PairContact FindPair(float fTime, const NiCollisionVolume& kA, const NiVector3& kVA, const NiCollisionVolume& kB,
                            const NiVector3& kVB, bool bNormals = true)
{
    PairContact kContact;
    kContact.bFound = NiVolumeFind(fTime, &kA, &kVA, &kB, &kVB, &kContact.fTime, &kContact.kPoint, bNormals,
                                   &kContact.kNormalA, &kContact.kNormalB);
    return kContact;
}

// akV must point to three vertices; they are passed on one by one, all moving with the single
// velocity kVT.
inline PairContact FindTriangle(float fTime, const NiCollisionVolume& kA, const NiVector3& kVA, const NiVector3 akV[3],
                                const NiVector3& kVT, bool bNormals = true)
{
    PairContact kContact;
    kContact.bFound = NiVolumeTriFind(fTime, &kA, &kVA, &akV[0], &akV[1], &akV[2], &kVT, &kContact.fTime,
                                      &kContact.kPoint, bNormals, &kContact.kNormalA, &kContact.kNormalB);
    return kContact;
}
