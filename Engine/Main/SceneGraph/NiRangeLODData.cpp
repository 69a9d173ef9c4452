/*
 * Picks a level of detail from how deep a centre point lies along the camera's view direction.
 * UpdateWorldData turns the model centre and ranges into world values using the node's transform,
 * and GetLODLevel tests only those world values, so it has to run after the update. The range
 * array is owned here, and its length and pointer change together in SetRangeCount, which loading
 * and duplicating also go through.
 */
#include "NiRangeLODData.h"

#include "NiCamera.h"
#include "NiDebugLines.h"
#include "NiLODNode.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"

#include <cmath>
#include <new>

NiRangeLODData::NiRangeLODData()
    : m_kCenter(NiVector3::ZERO), m_kWorldCenter(NiVector3::ZERO), m_uiNumRanges(0), m_pkRanges(nullptr)
{
}

NiRangeLODData::~NiRangeLODData()
{
    delete[] m_pkRanges;
}

// The new array is filled before the old one is freed, so a failed allocation leaves both the old
// ranges and the old count in place. Callers that loop afterwards must therefore use m_uiNumRanges
// and not the count they asked for.
void NiRangeLODData::SetRangeCount(std::uint32_t uiCount)
{
    if (uiCount == m_uiNumRanges)
        return;
    Range* pkNew = nullptr;
    if (uiCount > 0)
    {
        // The trailing parentheses zero the entries. An added range is 0 to 0 until it is set, and
        // it matches no depth because the far end is exclusive.
        pkNew = new (std::nothrow) Range[uiCount]();
        if (!pkNew)
            return;
        const std::uint32_t uiKeep = uiCount < m_uiNumRanges ? uiCount : m_uiNumRanges;
        for (std::uint32_t i = 0; i < uiKeep; i++)
            pkNew[i] = m_pkRanges[i];
    }
    delete[] m_pkRanges;
    m_pkRanges = pkNew;
    m_uiNumRanges = uiCount;
}

void NiRangeLODData::SetRange(std::uint32_t uiIndex, float fNear, float fFar)
{
    if (uiIndex >= m_uiNumRanges)
        return;
    m_pkRanges[uiIndex].m_fNear = fNear;
    m_pkRanges[uiIndex].m_fFar = fFar;
    // Until the next world update the world values follow the model values.
    m_pkRanges[uiIndex].m_fWorldNear = fNear;
    m_pkRanges[uiIndex].m_fWorldFar = fFar;
}

void NiRangeLODData::GetRange(std::uint32_t uiIndex, float& fNear, float& fFar) const
{
    fNear = uiIndex < m_uiNumRanges ? m_pkRanges[uiIndex].m_fNear : 0.0f;
    fFar = uiIndex < m_uiNumRanges ? m_pkRanges[uiIndex].m_fFar : 0.0f;
}

void NiRangeLODData::GetWorldRange(std::uint32_t uiIndex, float& fNear, float& fFar) const
{
    fNear = uiIndex < m_uiNumRanges ? m_pkRanges[uiIndex].m_fWorldNear : 0.0f;
    fFar = uiIndex < m_uiNumRanges ? m_pkRanges[uiIndex].m_fWorldFar : 0.0f;
}

void NiRangeLODData::UpdateWorldData(NiLODNode* pkNode)
{
    if (!pkNode)
        return;
    const float fScale = pkNode->GetWorldScale();
    // Scale, then rotation, then translation: with centre (1, 0, 0), scale 2, no rotation and the
    // node at (5, 0, 0), the world centre is (7, 0, 0). The ranges below need the scale only,
    // being lengths.
    m_kWorldCenter = pkNode->GetWorldTranslate() + pkNode->GetWorldRotate() * (m_kCenter * fScale);
    for (std::uint32_t i = 0; i < m_uiNumRanges; i++)
    {
        m_pkRanges[i].m_fWorldNear = m_pkRanges[i].m_fNear * fScale;
        m_pkRanges[i].m_fWorldFar = m_pkRanges[i].m_fFar * fScale;
    }
}

// Returns the index of the first matching range, or -1 without a camera, without ranges or when
// the depth falls in none of them.
int NiRangeLODData::GetLODLevel(const NiCamera* pkCamera, NiLODNode*)
{
    if (!pkCamera || m_uiNumRanges == 0)
        return -1;
    // The depth along the view direction, not the straight-line distance.
    const NiVector3 kOffset = m_kWorldCenter - pkCamera->GetWorldTranslate();
    // The absolute value makes a centre behind the camera count like one the same depth in front.
    // The camera's LOD adjust multiplies the depth, so a factor of 2 makes a depth of 5 select as
    // 10.
    const float fDepth = std::fabs(NiVector3::Dot(kOffset, pkCamera->GetWorldDirection())) * pkCamera->GetLODAdjust();
    for (std::uint32_t i = 0; i < m_uiNumRanges; i++)
    {
        // Near is inclusive and far exclusive, so touching ranges do not both match: with 0 to 10
        // and 10 to 50, a depth of 10 gives level 1. Where ranges overlap the lower index wins.
        if (m_pkRanges[i].m_fWorldNear <= fDepth && fDepth < m_pkRanges[i].m_fWorldFar)
            return static_cast<int>(i);
    }
    return -1;
}

// Copies whole Range entries, world depths included, but leaves the world centre at zero;
// MakeCloneCopy fills that in. The loop runs over the copy's own count, which stays 0 if its
// allocation failed.
NiLODData* NiRangeLODData::Duplicate() const
{
    auto* pkCopy = new NiRangeLODData;
    pkCopy->m_kCenter = m_kCenter;
    pkCopy->SetRangeCount(m_uiNumRanges);
    for (std::uint32_t i = 0; i < pkCopy->m_uiNumRanges; i++)
        pkCopy->m_pkRanges[i] = m_pkRanges[i];
    return pkCopy;
}

NiObject* NiRangeLODData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = static_cast<NiRangeLODData*>(Duplicate());
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_kWorldCenter = m_kWorldCenter;
    return pkClone;
}

void NiRangeLODData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    float afCenter[3] = {0.0f, 0.0f, 0.0f};
    kStream.ReadArray(afCenter, 3);
    m_kCenter = NiVector3(afCenter[0], afCenter[1], afCenter[2]);
    std::uint32_t uiCount = 0;
    // The product is taken in 64 bits because 0x20000000 ranges times 8 bytes would wrap to 0 in
    // 32 bits and pass the check. A count that fails becomes 0.
    kStream.ReadValue(uiCount);
    // Each range takes two floats in the file: the count is checked against the bytes left before allocating.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 8))
        uiCount = 0;
    SetRangeCount(uiCount);
    for (std::uint32_t i = 0; i < m_uiNumRanges; i++)
    {
        float afRange[2] = {0.0f, 0.0f};
        kStream.ReadArray(afRange, 2);
        // SetRange also sets the world depths to the model ones. The world centre is not in the
        // stream, so UpdateWorldData must run before a level is chosen.
        SetRange(i, afRange[0], afRange[1]);
    }
}

void NiRangeLODData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    float afValues[3] = {m_kCenter.x, m_kCenter.y, m_kCenter.z};
    for (float& fValue : afValues)
    {
        NiSnapToZero(fValue);
        kStream.WriteValue(fValue);
    }
    kStream.WriteValue(m_uiNumRanges);
    for (std::uint32_t i = 0; i < m_uiNumRanges; i++)
    {
        float fNear = m_pkRanges[i].m_fNear;
        float fFar = m_pkRanges[i].m_fFar;
        NiSnapToZero(fNear);
        NiSnapToZero(fFar);
        kStream.WriteValue(fNear);
        kStream.WriteValue(fFar);
    }
}

bool NiRangeLODData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = NiCastTo<NiRangeLODData>(pkObject);
    if (!pkOther || m_uiNumRanges != pkOther->m_uiNumRanges)
        return false;
    for (std::uint32_t i = 0; i < m_uiNumRanges; i++)
    {
        if (m_pkRanges[i].m_fNear != pkOther->m_pkRanges[i].m_fNear ||
            m_pkRanges[i].m_fFar != pkOther->m_pkRanges[i].m_fFar)
            return false;
    }
    return true;
}

void NiRangeLODData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiRangeLODData"));
    pkStrings->Add(m_kCenter.GetViewerString("m_kCenter"));
    pkStrings->Add(m_kWorldCenter.GetViewerString("m_kWorldCenter"));
    for (std::uint32_t i = 0; i < m_uiNumRanges; i++)
    {
        char acLabel[32];
        char acValue[96];
        NiSafeFormat(acLabel, sizeof(acLabel), "range[%d]", static_cast<int>(i));
        NiSafeFormat(acValue, sizeof(acValue), "%g   %g", static_cast<double>(m_pkRanges[i].m_fNear),
                     static_cast<double>(m_pkRanges[i].m_fFar));
        pkStrings->Add(NiDebugTextLine(acLabel, acValue));
    }
}
