/*
 * Fits a sphere to a set of points, carries it through a scale, rotation and translation, sweeps
 * two moving spheres against each other, and streams or prints the result. The centre and radius
 * are the only state. The geometric tests compare squared lengths, so only the fit needs a square
 * root.
 */
#include "NiBoundSphere.h"

#include "NiByteStream.h"
#include "NiMath.h"
#include "NiSpatialTransform.h"

#include <cstring>

void NiBoundSphere::ComputeFromPoints(uint32_t uiCount, const NiVector3* pkPoints)
{
    // This return also guards the read of pkPoints[0] below.
    if (uiCount == 0 || !pkPoints)
    {
        m_kCenter = NiVector3::ZERO;
        m_fRadius = 0.0f;
        return;
    }

    NiVector3 kMin = pkPoints[0];
    NiVector3 kMax = pkPoints[0];
    for (uint32_t i = 1; i < uiCount; i++)
    {
        const NiVector3& kP = pkPoints[i];
        kMin.x = NiMinFloat(kMin.x, kP.x);
        kMin.y = NiMinFloat(kMin.y, kP.y);
        kMin.z = NiMinFloat(kMin.z, kP.z);
        kMax.x = NiMaxFloat(kMax.x, kP.x);
        kMax.y = NiMaxFloat(kMax.y, kP.y);
        kMax.z = NiMaxFloat(kMax.z, kP.z);
    }
    m_kCenter = (kMin + kMax) * 0.5f;

    // Points (0,0,0), (4,0,0) and (0,2,0) give centre (2,1,0), squared distance 5 for each, and
    // radius about 2.236.
    float fMaxSqr = 0.0f;
    for (uint32_t i = 0; i < uiCount; i++)
        fMaxSqr = NiMaxFloat(fMaxSqr, (pkPoints[i] - m_kCenter).SqrLength());
    m_fRadius = std::sqrt(fMaxSqr);
}

void NiBoundSphere::Update(const NiBoundSphere& kBound, const NiSpatialTransform& kTransform)
{
    // Rotation and translation keep lengths, so the radius takes only the scale.
    m_kCenter = kTransform.m_fScale * (kTransform.m_kRotate * kBound.m_kCenter) + kTransform.m_kTranslate;
    m_fRadius = kBound.m_fRadius * kTransform.m_fScale;
}

bool NiBoundSphere::TestIntersect(float fTime, const NiBoundSphere& kA, const NiVector3& kVelA, const NiBoundSphere& kB,
                                  const NiVector3& kVelB)
{
    const NiVector3 kVel = kVelB - kVelA;
    const float fA = kVel.SqrLength();
    const NiVector3 kDelta = kB.m_kCenter - kA.m_kCenter;
    const float fSqrDistance = kDelta.SqrLength();
    const float fSumRadii = kA.m_fRadius + kB.m_fRadius;
    const float fSqrSumRadii = fSumRadii * fSumRadii;

    // The squared distance at time t is fSqrDistance + 2*t*fB + t*t*fA, lowest at t = -fB / fA.
    // With centres 10 apart closing at speed 2, fA = 4 and fB = -20, so the lowest point is at t =
    // 5.
    const float fB = NiVector3::Dot(kDelta, kVel);
    if (fA <= 0.0f || fB > 0.0f)
        return fSqrDistance <= fSqrSumRadii; // not closing: only the start can touch

    if (fB < -fA * fTime)
        return fSqrDistance + fTime * (2.0f * fB + fA * fTime) <= fSqrSumRadii; // closest at the end of the interval
    return fA * fSqrSumRadii >= fA * fSqrDistance - fB * fB;                    // closest within the interval
}

bool NiBoundSphere::LoadBinary(NiByteStream& kStream)
{
    // Reading into a local array leaves the sphere unchanged when the read fails.
    float afValues[4];
    if (!kStream.ReadArray(afValues, 4))
        return false;
    m_kCenter = NiVector3(afValues[0], afValues[1], afValues[2]);
    m_fRadius = afValues[3];
    return true;
}

bool NiBoundSphere::SaveBinary(NiByteStream& kStream) const
{
    const float afValues[4] = {m_kCenter.x, m_kCenter.y, m_kCenter.z, m_fRadius};
    return kStream.WriteArray(afValues, 4);
}

char* NiBoundSphere::GetViewerString(const char* pcLabel) const
{
    return NiMathFormatLine(std::strlen(pcLabel) + 65, "%s = (%g, %g, %g) , %g", pcLabel, m_kCenter.x, m_kCenter.y,
                            m_kCenter.z, m_fRadius);
}
