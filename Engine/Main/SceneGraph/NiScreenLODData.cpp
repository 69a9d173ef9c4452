/*
 * Picks a level of detail from how large a bounding sphere appears on screen. UpdateWorldData
 * keeps the world sphere current, either by transforming the model sphere or, while that has
 * radius zero, by merging the children's bounds and deriving the model sphere from the result.
 * GetLODLevel then compares the projected size of the world sphere with the proportion thresholds,
 * so it depends on an earlier update or on the world bound loaded from the stream. A radius of
 * zero marks an empty sphere throughout.
 */
#include "NiScreenLODData.h"

#include "NiCamera.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiLODNode.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace
{
void ScreenLODReadBound(NiObjectStream& kStream, NiBoundSphere& kBound)
{
    float afValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    kStream.ReadArray(afValues, 4);
    kBound = NiBoundSphere(NiVector3(afValues[0], afValues[1], afValues[2]), afValues[3]);
}

void ScreenLODWriteBound(NiObjectStream& kStream, const NiBoundSphere& kBound)
{
    float afValues[4] = {kBound.m_kCenter.x, kBound.m_kCenter.y, kBound.m_kCenter.z, kBound.m_fRadius};
    for (float& fValue : afValues)
    {
        NiSnapToZero(fValue);
        kStream.WriteValue(fValue);
    }
}
} // namespace

NiScreenLODData::NiScreenLODData() : m_uiNumProportions(0), m_pfProportions(nullptr) {}

NiScreenLODData::~NiScreenLODData()
{
    delete[] m_pfProportions;
}

// As the old array is released only after the new one is filled, a failed allocation changes
// nothing. Added entries start at 0, a threshold that any projected size of zero or more meets.
void NiScreenLODData::SetProportionCount(std::uint32_t uiCount)
{
    if (uiCount == m_uiNumProportions)
        return;
    float* pfNew = nullptr;
    if (uiCount > 0)
    {
        pfNew = new (std::nothrow) float[uiCount]();
        if (!pfNew)
            return;
        const std::uint32_t uiKeep = std::min(uiCount, m_uiNumProportions);
        for (std::uint32_t i = 0; i < uiKeep; i++)
            pfNew[i] = m_pfProportions[i];
    }
    delete[] m_pfProportions;
    m_pfProportions = pfNew;
    m_uiNumProportions = uiCount;
}

void NiScreenLODData::SetProportion(std::uint32_t uiIndex, float fProportion)
{
    if (uiIndex < m_uiNumProportions)
        m_pfProportions[uiIndex] = fProportion;
}

float NiScreenLODData::GetProportion(std::uint32_t uiIndex) const
{
    return uiIndex < m_uiNumProportions ? m_pfProportions[uiIndex] : 0.0f;
}

void NiScreenLODData::UpdateWorldData(NiLODNode* pkNode)
{
    if (!pkNode)
        return;
    // A non-zero model radius is taken as final: children added or moved later do not change the
    // bound on this path.
    if (m_kBound.m_fRadius != 0.0f)
    {
        m_kWorldBound.Update(m_kBound, pkNode->GetWorldTransform());
        return;
    }

    // No model bound yet: build it once from the children, so later calls take the branch above.
    pkNode->UpdateStaleChildren();
    // Only the radius is reset and the centre is still the old one, so the first non-empty child
    // bound is assigned and just the later ones are merged. Holes and children with radius zero
    // are skipped.
    m_kWorldBound.m_fRadius = 0.0f;
    const unsigned int uiSize = pkNode->GetArrayCount();
    for (unsigned int i = 0; i < uiSize; i++)
    {
        const NiAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild || pkChild->GetWorldBound().m_fRadius == 0.0f)
            continue;
        if (m_kWorldBound.m_fRadius == 0.0f)
            m_kWorldBound = pkChild->GetWorldBound();
        else
            m_kWorldBound.Merge(pkChild->GetWorldBound());
    }
    NiSpatialTransform kInverse;
    // The merged sphere is in world space; the inverse of the node's world transform brings it
    // back to model space, where it can be reused when the node moves.
    pkNode->GetWorldTransform().Invert(kInverse);
    m_kBound.Update(m_kWorldBound, kInverse);
}

// Returns 0 to m_uiNumProportions, so n thresholds separate n + 1 levels. Level 0 is also the
// answer without a camera or thresholds.
int NiScreenLODData::GetLODLevel(const NiCamera* pkCamera, NiLODNode*)
{
    if (!pkCamera)
        return 0;
    const float fDistance = (m_kWorldBound.m_kCenter - pkCamera->GetWorldTranslate()).Length();
    const float fRadius = m_kWorldBound.m_fRadius;
    // Level 0 applies when the camera is inside the sphere. The small distance limit also protects
    // the division below when the radius is zero and the camera sits at the centre.
    if (fDistance < fRadius || fDistance <= 1e-6f || m_uiNumProportions == 0)
        return 0;

    const NiViewFrustum& kFrustum = pkCamera->GetViewFrustum();
    const float fWidth = kFrustum.m_fRight - kFrustum.m_fLeft;
    const float fHeight = kFrustum.m_fTop - kFrustum.m_fBottom;
    // A degenerate frustum projects nothing measurable: show the finest level.
    if (fWidth == 0.0f || fHeight == 0.0f)
        return 0;
    // The narrower frustum side gives the larger factor. For a width of 1 and a height of 0.5 the
    // factors are 2 and 4, so 4 is used; a radius of 5 at distance 100 with a LOD adjust of 1 then
    // gives 0.05 * 4 = 0.2.
    const float fScreenScale = std::max(2.0f / fWidth, 2.0f / fHeight);
    // Under an orthographic camera size does not shrink with distance, so the radius is used
    // undivided.
    const float fProjected = kFrustum.m_bOrtho ? fRadius : fRadius / fDistance;
    const float fProportion = fProjected * pkCamera->GetLODAdjust() * fScreenScale;
    for (std::uint32_t i = 0; i < m_uiNumProportions; i++)
    {
        // The first threshold not above the proportion wins: 0.2 against 0.5 and 0.1 gives level
        // 1, and 0.05 would pass both and give 2. Thresholds should descend, since an entry equal
        // to or larger than an earlier one is never chosen.
        if (m_pfProportions[i] <= fProportion)
            return static_cast<int>(i);
    }
    return static_cast<int>(m_uiNumProportions);
}

// The world bound is not copied, so the duplicate, and a clone made through it, needs its own
// UpdateWorldData call before a level is chosen.
NiLODData* NiScreenLODData::Duplicate() const
{
    auto* pkCopy = new NiScreenLODData;
    pkCopy->m_kBound = m_kBound;
    pkCopy->SetProportionCount(m_uiNumProportions);
    for (std::uint32_t i = 0; i < pkCopy->m_uiNumProportions; i++)
        pkCopy->m_pfProportions[i] = m_pfProportions[i];
    return pkCopy;
}

NiObject* NiScreenLODData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = static_cast<NiScreenLODData*>(Duplicate());
    NiObject::CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiScreenLODData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    ScreenLODReadBound(kStream, m_kBound);
    ScreenLODReadBound(kStream, m_kWorldBound);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // Each proportion takes 4 bytes. The 64-bit product keeps a huge count such as 0x40000000 from
    // wrapping to 0, and a count larger than the remaining input is treated as 0 before anything
    // is allocated.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        uiCount = 0;
    SetProportionCount(uiCount);
    if (m_uiNumProportions > 0)
        kStream.ReadArray(m_pfProportions, m_uiNumProportions);
}

void NiScreenLODData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    ScreenLODWriteBound(kStream, m_kBound);
    ScreenLODWriteBound(kStream, m_kWorldBound);
    kStream.WriteValue(m_uiNumProportions);
    for (std::uint32_t i = 0; i < m_uiNumProportions; i++)
    {
        float fValue = m_pfProportions[i];
        NiSnapToZero(fValue);
        kStream.WriteValue(fValue);
    }
}

bool NiScreenLODData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = NiCastTo<NiScreenLODData>(pkObject);
    // The world bound takes part, so two objects with the same model bound and thresholds compare
    // unequal when their nodes are placed differently.
    if (!pkOther || m_kBound != pkOther->m_kBound || m_kWorldBound != pkOther->m_kWorldBound ||
        m_uiNumProportions != pkOther->m_uiNumProportions)
        return false;
    for (std::uint32_t i = 0; i < m_uiNumProportions; i++)
    {
        if (m_pfProportions[i] != pkOther->m_pfProportions[i])
            return false;
    }
    return true;
}

void NiScreenLODData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiScreenLODData"));
    pkStrings->Add(m_kBound.GetViewerString("Bound"));
    pkStrings->Add(m_kWorldBound.GetViewerString("World Bound"));
    for (std::uint32_t i = 0; i < m_uiNumProportions; i++)
    {
        char acLabel[32];
        NiSafeFormat(acLabel, sizeof(acLabel), "Proportion[%d]", static_cast<int>(i));
        pkStrings->Add(NiDebugFloatLine(acLabel, m_pfProportions[i]));
    }
}
