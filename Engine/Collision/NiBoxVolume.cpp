/*
 * Implements the box kind of collision volume around a single oriented-box value that nearly every
 * method reads or replaces whole. Boxes are created by default, from given values, from a stream
 * or as copies, and each factory returns a new heap object that the caller must delete. A
 * model-space box is carried into world space by TransformFrom on a second box. FitPoints derives
 * a box from a point cloud, and GetFeatureNormal answers direction queries from the stored axes.
 */
#include "NiBoxVolume.h"

#include "NiDebugLines.h"
#include "NiEigenSolveSymmetric.h"
#include "NiObjectStream.h"
#include "NiSpatialTransform.h"

#include <cmath>

NiBoxVolume::NiBoxVolume()
    : m_kBox{NiVector3::ZERO, {NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z}, {1.0f, 1.0f, 1.0f}}
{
}

NiBoxVolume::NiBoxVolume(const float afExtent[3], const NiVector3& kCenter, const NiVector3& kAxis0,
                         const NiVector3& kAxis1, const NiVector3& kAxis2)
    : m_kBox{kCenter, {kAxis0, kAxis1, kAxis2}, {afExtent[0], afExtent[1], afExtent[2]}}
{
}

NiCollisionVolume* NiBoxVolume::CreateLoaded(NiObjectStream& kStream)
{
    auto* pkBox = new NiBoxVolume;
    pkBox->LoadVolume(kStream);
    return pkBox;
}

void NiBoxVolume::LoadVolume(NiObjectStream& kStream)
{
    ReadVector(kStream, m_kBox.m_kCenter);
    for (NiVector3& kAxis : m_kBox.m_akAxis)
        ReadVector(kStream, kAxis);
    kStream.ReadArray(m_kBox.m_afExtent, 3);
}

void NiBoxVolume::SaveVolume(NiObjectStream& kStream) const
{
    // The base part goes first, but LoadVolume reads only the box body. Whatever the base writes
    // must therefore be consumed before LoadVolume runs.
    NiCollisionVolume::SaveVolume(kStream);
    WriteVector(kStream, m_kBox.m_kCenter);
    for (const NiVector3& kAxis : m_kBox.m_akAxis)
        WriteVector(kStream, kAxis);
    kStream.WriteArray(m_kBox.m_afExtent, 3);
}

void NiBoxVolume::TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform)
{
    // The cast is unchecked: the caller must pass a box. NiCollisionData ensures this by making
    // its world volume with CreateDefault on the model volume.
    m_kBox.TransformFrom(static_cast<const NiBoxVolume&>(kModel).m_kBox, kTransform);
}

NiCollisionVolume* NiBoxVolume::CreateDefault() const
{
    return new NiBoxVolume;
}

NiCollisionVolume* NiBoxVolume::Duplicate() const
{
    auto* pkBox = new NiBoxVolume;
    pkBox->m_kBox = m_kBox;
    return pkBox;
}

void NiBoxVolume::CopyFrom(const NiCollisionVolume& kSource)
{
    m_kBox = static_cast<const NiBoxVolume&>(kSource).m_kBox;
}

bool NiBoxVolume::IsEqual(const NiCollisionVolume& kOther) const
{
    // The kind is tested before the cast, so comparing with another kind of volume gives false
    // instead of reading it as a box.
    if (kOther.GetKind() != BOX_BV)
        return false;
    const NiOrientedBox& kBox = static_cast<const NiBoxVolume&>(kOther).m_kBox;
    if (m_kBox.m_kCenter != kBox.m_kCenter)
        return false;
    for (unsigned int k = 0; k < AXIS_COUNT; k++)
        if (m_kBox.m_akAxis[k] != kBox.m_akAxis[k] || m_kBox.m_afExtent[k] != kBox.m_afExtent[k])
            return false;
    return true;
}

void NiBoxVolume::AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const
{
    if (!pkLines)
        return;
    if (char* pcLine = NiDebugTextLine(pcLabel, "BOX_BV"))
        pkLines->Add(pcLine);
}

void NiBoxVolume::FitPoints(std::uint16_t usCount, const NiVector3* pkPoints)
{
    if (usCount == 0 || !pkPoints)
        return;
    NiVector3 kMean = NiVector3::ZERO;
    NiVector3 kMin = pkPoints[0];
    NiVector3 kMax = pkPoints[0];
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        const NiVector3& kP = pkPoints[i];
        kMean += kP;
        kMin = NiVector3(std::min(kMin.x, kP.x), std::min(kMin.y, kP.y), std::min(kMin.z, kP.z));
        kMax = NiVector3(std::max(kMax.x, kP.x), std::max(kMax.y, kP.y), std::max(kMax.z, kP.z));
    }
    kMean = kMean * (1.0f / usCount);

    // A single point also lands here and gets half extents of 0.1 on every axis. The points (0, 0,
    // 0) and (4, 2, 0) give the centre (2, 1, 0) and half extents 2, 1 and 0.1.
    if (kMin.x == kMax.x || kMin.y == kMax.y || kMin.z == kMax.z)
    {
        // Flat along a coordinate axis: the coordinate box, with a thin slab where it has no extent.
        const NiVector3 kHalf = (kMax - kMin) * 0.5f;
        const float afHalf[3] = {kHalf.x, kHalf.y, kHalf.z};
        m_kBox.m_akAxis[0] = NiVector3::UNIT_X;
        m_kBox.m_akAxis[1] = NiVector3::UNIT_Y;
        m_kBox.m_akAxis[2] = NiVector3::UNIT_Z;
        for (unsigned int k = 0; k < AXIS_COUNT; k++)
            m_kBox.m_afExtent[k] = afHalf[k] > 0.0f ? afHalf[k] : 0.1f;
        m_kBox.m_kCenter = (kMin + kMax) * 0.5f;
        return;
    }

    float fXX = 0.0f, fXY = 0.0f, fXZ = 0.0f, fYY = 0.0f, fYZ = 0.0f, fZZ = 0.0f;
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        const NiVector3 d = pkPoints[i] - kMean;
        fXX += d.x * d.x;
        fXY += d.x * d.y;
        fXZ += d.x * d.z;
        fYY += d.y * d.y;
        fYZ += d.y * d.z;
        fZZ += d.z * d.z;
    }
    // The sums are not divided by the point count: a common factor changes the eigenvalues but not
    // the eigenvectors, and only the eigenvectors are used. Row k of the result becomes axis k.
    const NiMatrix3x3 kCovariance(fXX, fXY, fXZ, fXY, fYY, fYZ, fXZ, fYZ, fZZ);
    float afValues[3];
    NiMatrix3x3 kVectors;
    NiEigenSolveSymmetric(kCovariance, afValues, kVectors);
    for (unsigned int k = 0; k < AXIS_COUNT; k++)
        m_kBox.m_akAxis[k] = NiVector3(kVectors.GetEntry(k, 0), kVectors.GetEntry(k, 1), kVectors.GetEntry(k, 2));

    float afMin[3], afMax[3];
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        const NiVector3 d = pkPoints[i] - kMean;
        for (unsigned int k = 0; k < AXIS_COUNT; k++)
        {
            const float fProj = NiVector3::Dot(d, m_kBox.m_akAxis[k]);
            // The first point seeds both limits, which are uninitialised until then.
            if (i == 0 || fProj < afMin[k])
                afMin[k] = fProj;
            if (i == 0 || fProj > afMax[k])
                afMax[k] = fProj;
        }
    }
    // The mean need not lie midway between the extreme points, so the centre is shifted along each
    // axis to the middle of its projections. Projections from -1 to 3 give a half extent of 2 and
    // a shift of +1.
    m_kBox.m_kCenter = kMean;
    for (unsigned int k = 0; k < AXIS_COUNT; k++)
    {
        m_kBox.m_afExtent[k] = (afMax[k] - afMin[k]) * 0.5f;
        m_kBox.m_kCenter += m_kBox.m_akAxis[k] * ((afMax[k] + afMin[k]) * 0.5f);
    }
}

NiVector3& NiBoxVolume::GetFeatureNormal(NiVector3& kNormal, int iSelector0, int iSelector1, int iSelector2,
                                         NiVector3 kDirection) const
{
    constexpr float fEpsilon = 1.1920929e-07f;
    const int aiSelector[3] = {iSelector0, iSelector1, iSelector2};
    const bool bNoDirection = kDirection == NiVector3::ZERO;
    NiVector3 kSum = NiVector3::ZERO;
    int iCount = 0;
    for (unsigned int i = 0; i < AXIS_COUNT; i++)
    {
        const NiVector3& kAxis = m_kBox.m_akAxis[i];
        // Written as a negated "greater than", so a NaN dot product also leaves the axis out.
        if (!bNoDirection && !(std::fabs(NiVector3::Dot(kDirection, kAxis)) > fEpsilon))
            continue;
        if (aiSelector[i] == 1)
        {
            kSum += kAxis;
            iCount++;
        }
        else if (aiSelector[i] == -1)
        {
            kSum += -kAxis;
            iCount++;
        }
    }
    // A lone axis is returned as stored. With the coordinate axes, no direction and selectors 1,
    // -1, 0, the sum (1, -1, 0) is scaled to about (0.707, -0.707, 0).
    if (iCount != 1)
        kSum.Unitize();
    kNormal = kSum;
    return kNormal;
}
