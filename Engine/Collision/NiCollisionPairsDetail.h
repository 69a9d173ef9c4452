// Small helpers the pair routines and contact-time finders share (not part of the library's interface).
#pragma once

#include "NiBoxVolume.h"
#include "NiContactTimeFinder.h"

namespace NiCollisionPairsDetail
{
// 2^-23, the near-zero tolerance of the pair routines.
inline constexpr float EPSILON = 1.1920929e-07f;

// +1, -1, or 0 for an exactly zero value.
inline float Sign(float fValue)
{
    return fValue > 0.0f ? 1.0f : (fValue < 0.0f ? -1.0f : 0.0f);
}

// The unit vector, or (0, 0, 0) for a vector of length at most 1e-6.
inline NiVector3 Unit(NiVector3 kVector)
{
    kVector.Unitize();
    return kVector;
}

// Copies a finder's contact out: the time always, point and normals (the finder's, then its negation) on contact.
inline bool ReportFinder(const NiContactTimeFinder& kFinder, float* pfContactTime, NiVector3* pkContactPoint,
                         bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    *pfContactTime = kFinder.GetContactTime();
    if (!kFinder.HasContact())
        return false;
    *pkContactPoint = kFinder.GetContactPoint();
    if (bComputeNormals)
    {
        *pkNormalA = kFinder.GetContactNormal();
        *pkNormalB = -kFinder.GetContactNormal();
    }
    return true;
}

inline const NiOrientedBox& BoxOf(const NiCollisionVolume* pkVolume)
{
    return static_cast<const NiBoxVolume*>(pkVolume)->GetBox();
}
} // namespace NiCollisionPairsDetail
