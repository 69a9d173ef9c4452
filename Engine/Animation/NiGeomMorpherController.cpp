/*
 * Blends weighted morph targets into a mesh's vertices, and loads, saves, clones and compares the
 * controller that does so. Update only sets m_bPending; OnPreDraw later evaluates the
 * interpolators into weights, rebuilds the vertices and clears the flag. The slots in m_kWeights
 * match the morph data's targets by index, so SetMorphData, which sizes them, has to run before
 * interpolators or weights are put in. Loading takes two passes: ReadFromStream gathers link ids
 * and weights, then ResolveLinks takes the linked objects in the same order.
 */
#include "NiGeomMorpherController.h"

#include "NiBlendValueInterpolators.h"
#include "NiFloatInterpolator.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiInterpValueKinds.h"
#include "NiObjectStream.h"
#include "win32crt.h"

#include <cfloat>
#include <cmath>

namespace
{
// Versions hold one part per byte, highest part first, so a plain integer comparison orders them.
constexpr std::uint32_t ALWAYS_UPDATE_VERSION = 0x04000002;    // 4.0.0.2
constexpr std::uint32_t COVER_SPANS_LAST_VERSION = 0x0401000C; // 4.1.0.12
constexpr std::uint32_t OWN_FLAGS_VERSION = 0x0A000102;        // 10.0.1.2
constexpr std::uint32_t WEIGHT_PAIRS_VERSION = 0x14010003;     // 20.1.0.3
} // namespace

void NiGeomMorpherController::SetMorphData(NiMorphData* pkData, bool bUpdateBound)
{
    m_spMorphData = pkData;
    // Replaces every slot, so interpolators set earlier are released. Null data leaves no slots.
    m_kWeights.assign(pkData ? pkData->GetNumTargets() : 0, NiMorphWeight());
    if (bUpdateBound)
        RefreshMorphBound();
}

NiGeometryData* NiGeomMorpherController::MorphableData() const
{
    auto* pkGeometry = NiCastTo<NiGeometry>(m_pkTarget);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // The count must match because OnPreDraw walks the target arrays with the geometry's vertex
    // count; a shorter target would be read past its end.
    if (!pkData || !m_spMorphData || !pkData->GetVertices() ||
        m_spMorphData->GetNumVertsPerTarget() != pkData->GetVertexCount())
        return nullptr;
    return pkData;
}

void NiGeomMorpherController::RefreshMorphBound()
{
    NiGeometryData* pkData = MorphableData();
    if (!pkData)
        return;
    NiBoundSphere kBound;
    for (std::uint32_t i = 0; i < m_spMorphData->GetNumTargets(); i++)
    {
        NiBoundSphere kTarget;
        kTarget.ComputeFromPoints(m_spMorphData->GetNumVertsPerTarget(), m_spMorphData->GetTarget(i)->m_pkVertices);
        // The first target seeds the bound, so the default sphere does not enter the union.
        if (i == 0)
            kBound = kTarget;
        else
            kBound.Merge(kTarget);
    }
    pkData->SetBound(kBound);
}

void NiGeomMorpherController::Update(float fTime)
{
    if (!m_spMorphData)
        return;
    if (GetManagerControlled())
    {
        // SkipUpdate is not consulted on this path: the blend interpolators may have new sources
        // or weights at any update, so each one leaves the shape pending.
        m_fScaledTime = -FLT_MAX;
        m_bPending = true;
        return;
    }
    // SkipUpdate stands first so that it runs even when m_bAlwaysUpdate is set. A skipped update
    // does not clear m_bPending, so an earlier change still reaches the next draw.
    if (!SkipUpdate(fTime) || m_bAlwaysUpdate)
        m_bPending = true;
}

void NiGeomMorpherController::OnPreDraw()
{
    NiGeometryData* pkData = MorphableData();
    // Leaving here keeps m_bPending, so a change waits until there is geometry that can be
    // morphed.
    if (!m_bPending || !pkData)
        return;
    const std::uint32_t uiTargets = m_spMorphData->GetNumTargets();
    const bool bRelative = m_spMorphData->GetRelativeTargets();
    for (std::uint32_t i = 0; i < uiTargets && i < m_kWeights.size(); i++)
    {
        NiMorphWeight& kSlot = m_kWeights[i];
        float fWeight = 0.0f;
        // With relative targets, target 0 is the base shape at full weight and the others are
        // offsets: a base x of 2.0 plus an offset of 0.5 at weight 0.4 gives 2.2. In the other
        // slots a missing interpolator or a failed evaluation keeps the previous weight.
        if (i == 0 && bRelative)
            kSlot.m_fWeight = 1.0f;
        else if (kSlot.m_spInterpolator && kSlot.m_spInterpolator->EvaluateFloat(m_fScaledTime, m_pkTarget, fWeight))
            kSlot.m_fWeight = fWeight;
    }

    NiVector3* pkVertices = pkData->GetVertices();
    const std::uint32_t uiVertices = pkData->GetVertexCount();
    // The blend below accumulates, so it has to start from zero; otherwise each morph would add to
    // the shape of the last one.
    for (std::uint32_t v = 0; v < uiVertices; v++)
        pkVertices[v] = NiVector3(0.0f, 0.0f, 0.0f);
    for (std::uint32_t i = 0; i < uiTargets && i < m_kWeights.size(); i++)
    {
        const float fWeight = m_kWeights[i].m_fWeight;
        const NiVector3* pkTarget = m_spMorphData->GetTarget(i)->m_pkVertices;
        // The absolute value keeps negative weights in the blend: -0.5 is applied, while 0.0005
        // and -0.0005 are skipped.
        if (std::fabs(fWeight) < MIN_WEIGHT || !pkTarget)
            continue;
        NiVector3::AddScaledArray(pkVertices, fWeight, pkTarget, uiVertices);
    }
    pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    // Normals are derived from the positions, so this has to follow the finished blend.
    if ((m_usMorphFlags & UPDATE_NORMALS) && pkData->GetNormals())
        pkData->ComputeNormals();
    m_bPending = false;
}

void NiGeomMorpherController::SetTarget(NiObjectNET* pkTarget)
{
    // A target that is not an NiGeometry reaches the base as null.
    NiInterpController::SetTarget(NiCastTo<NiGeometry>(pkTarget));
    if (m_pkTarget && m_spMorphData)
        RefreshMorphBound();
}

bool NiGeomMorpherController::HasRequiredTarget() const
{
    return MorphableData() != nullptr;
}

std::uint16_t NiGeomMorpherController::CountInterpolators() const
{
    // The cap keeps every index handed out below INVALID_INDEX: 70000 slots report 65534, whose
    // last index is 65533.
    return std::uint16_t(m_kWeights.size() < 0xFFFF ? m_kWeights.size() : 0xFFFE);
}

const char* NiGeomMorpherController::InterpolatorIdAt(std::uint16_t usIndex) const
{
    if (!m_spMorphData || usIndex >= m_spMorphData->GetNumTargets())
        return nullptr;
    return m_spMorphData->GetTarget(usIndex)->m_pcName;
}

std::uint16_t NiGeomMorpherController::IndexOfInterpolatorId(const char* pcId) const
{
    if (!pcId || !m_spMorphData)
        return INVALID_INDEX;
    // When names repeat, the first target wins. The limit of 0xFFFF keeps a found index from being
    // mistaken for INVALID_INDEX.
    for (std::uint32_t i = 0; i < m_spMorphData->GetNumTargets() && i < 0xFFFF; i++)
    {
        const char* pcName = m_spMorphData->GetTarget(i)->m_pcName;
        if (pcName && _stricmp(pcName, pcId) == 0)
            return std::uint16_t(i);
    }
    return INVALID_INDEX;
}

NiInterpolator* NiGeomMorpherController::InterpolatorAt(std::uint16_t usIndex) const
{
    return usIndex < m_kWeights.size() ? m_kWeights[usIndex].m_spInterpolator.Get() : nullptr;
}

void NiGeomMorpherController::PutInterpolatorAt(NiInterpolator* pkInterp, std::uint16_t usIndex)
{
    if (usIndex < m_kWeights.size())
        m_kWeights[usIndex].m_spInterpolator = pkInterp;
}

void NiGeomMorpherController::RecomputeKeyTimeRange()
{
    // Under a manager the stored range is left as it was.
    if (GetManagerControlled())
        return;
    // The inverted start lets the first span replace both ends; spans 0 to 2 and 1 to 5 then give
    // 0 to 5.
    m_fLoKeyTime = FLT_MAX;
    m_fHiKeyTime = -FLT_MAX;
    for (const NiMorphWeight& kSlot : m_kWeights)
    {
        if (!kSlot.m_spInterpolator)
            continue;
        float fBegin = 0.0f, fEnd = 0.0f;
        kSlot.m_spInterpolator->ComputeTimeSpan(fBegin, fEnd);
        m_fLoKeyTime = std::fmin(m_fLoKeyTime, fBegin);
        m_fHiKeyTime = std::fmax(m_fHiKeyTime, fEnd);
    }
}

NiRefPtr<NiInterpolator> NiGeomMorpherController::MakePoseInterpolator(std::uint16_t usIndex)
{
    // The target's current value here is the slot's weight; an index out of range gives a pose of
    // 0.
    return NiRefPtr<NiInterpolator>(new NiFloatInterpolator(GetWeight(usIndex)));
}

void NiGeomMorpherController::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex)
{
    if (auto* pkFloat = NiCastTo<NiFloatInterpolator>(pkInterp))
        pkFloat->SetPoseValue(GetWeight(usIndex));
}

NiRefPtr<NiBlendInterpolator> NiGeomMorpherController::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                             bool, float fWeightThreshold,
                                                                             std::uint8_t ucArraySize)
{
    // Every slot is a float weight, so the index does not matter.
    return NiMakeBlendInterpolator<float>(bManagerControlled, fWeightThreshold, ucArraySize);
}

void NiGeomMorpherController::CoverInterpolatorSpans(float fBegin, float fEnd)
{
    for (NiMorphWeight& kSlot : m_kWeights)
    {
        if (kSlot.m_spInterpolator)
            kSlot.m_spInterpolator->CoverTimeSpan(fBegin, fEnd);
    }
}

bool NiGeomMorpherController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return pkInterp && pkInterp->ProducesFloat();
}

NiObject* NiGeomMorpherController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiGeomMorpherController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usMorphFlags = m_usMorphFlags;
    // The clone shares the morph data but gets its own slots. This call resets them, so it must
    // come before the loop that fills them; the bound is refreshed only if the clone already has a
    // target.
    pkClone->SetMorphData(m_spMorphData, pkClone->m_pkTarget != nullptr);
    for (std::size_t i = 0; i < m_kWeights.size() && i < pkClone->m_kWeights.size(); i++)
    {
        if (m_kWeights[i].m_spInterpolator)
            pkClone->m_kWeights[i].m_spInterpolator =
                static_cast<NiInterpolator*>(m_kWeights[i].m_spInterpolator->CloneOnce(kCloning));
        pkClone->m_kWeights[i].m_fWeight = m_kWeights[i].m_fWeight;
    }
    return pkClone;
}

void NiGeomMorpherController::FinishClone(NiCloningProcess& kCloning)
{
    NiInterpController::FinishClone(kCloning);
    for (NiMorphWeight& kSlot : m_kWeights)
    {
        if (kSlot.m_spInterpolator)
            kSlot.m_spInterpolator->FinishClone(kCloning);
    }
}

void NiGeomMorpherController::ReadFromStream(NiObjectStream& kStream)
{
    // The reads below must keep the file's field order, and the link ids must keep the order in
    // which ResolveLinks takes them.
    NiInterpController::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= OWN_FLAGS_VERSION)
        kStream.ReadValue(m_usMorphFlags);
    else
        m_usMorphFlags = std::uint16_t((kStream.m_usControllerLegacyFlags >> 5) & 0x003F);
    kStream.ReadLinkId();
    if (uiVersion >= ALWAYS_UPDATE_VERSION)
    {
        std::uint8_t ucAlways = 0;
        kStream.ReadValue(ucAlways);
        m_bAlwaysUpdate = ucAlways != 0;
    }
    if (uiVersion >= INTERPOLATOR_LINK_VERSION && uiVersion < WEIGHT_PAIRS_VERSION)
        kStream.ReadLinkIdList();
    if (uiVersion >= WEIGHT_PAIRS_VERSION)
    {
        std::uint32_t uiCount = 0;
        kStream.ReadValue(uiCount);
        // Each entry takes 8 bytes, a link id and a float. The 64-bit product matters: 0x20000000
        // entries would wrap to 0 in 32 bits and pass the check. A count the input cannot hold is
        // treated as 0, before anything is allocated.
        if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 8))
            uiCount = 0;
        // ResolveLinks fetches this count with GetNextLinkCount, so it must be queued even when it
        // is 0.
        kStream.QueueLinkCount(uiCount);
        m_kLoadedWeights.assign(uiCount, 0.0f);
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            kStream.ReadLinkId();
            kStream.ReadValue(m_kLoadedWeights[i]);
        }
    }
}

void NiGeomMorpherController::ResolveLinks(NiObjectStream& kStream)
{
    NiInterpController::ResolveLinks(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    // This creates the slots that the rest of the method fills, and takes the first link read
    // after the base's own.
    SetMorphData(kStream.GetNextLinkedObjectAs<NiMorphData>(), false);
    const std::uint32_t uiTargets = m_spMorphData ? m_spMorphData->GetNumTargets() : 0;
    // Interpolator links beyond the data's target count are dropped.
    if (uiVersion >= INTERPOLATOR_LINK_VERSION)
    {
        const std::uint32_t uiCount = kStream.GetNextLinkCount();
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            // The link is taken even when its slot does not exist; stopping early would hand the
            // remaining links to whichever object resolves next.
            auto* pkInterp = kStream.GetNextLinkedObjectAs<NiInterpolator>();
            if (i < uiTargets)
            {
                m_kWeights[i].m_spInterpolator = pkInterp;
                if (i < m_kLoadedWeights.size())
                    m_kWeights[i].m_fWeight = m_kLoadedWeights[i];
            }
        }
    }
    m_kLoadedWeights.clear();
    // Files without weight pairs carry the starting weights in the morph targets themselves.
    if (uiVersion < WEIGHT_PAIRS_VERSION)
    {
        for (std::uint32_t i = 0; i < uiTargets; i++)
            m_kWeights[i].m_fWeight = float(m_spMorphData->GetTarget(i)->m_uiLegacyValue);
    }
    // Before controllers linked interpolators, each target held its own, which its slot now
    // shares.
    if (uiVersion < INTERPOLATOR_LINK_VERSION)
    {
        for (std::uint32_t i = 0; i < uiTargets; i++)
            m_kWeights[i].m_spInterpolator = m_spMorphData->GetTarget(i)->m_spInterpolator;
    }
    // This runs last because the interpolators must already be in their slots. It uses the
    // controller's key range that came with the file.
    if (uiVersion <= COVER_SPANS_LAST_VERSION && m_spMorphData)
        CoverInterpolatorSpans(m_fLoKeyTime, m_fHiKeyTime);
}

bool NiGeomMorpherController::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiInterpController::RegisterWithStream(kStream))
        return false;
    if (m_spMorphData)
        m_spMorphData->RegisterWithStream(kStream);
    for (const NiMorphWeight& kSlot : m_kWeights)
    {
        if (kSlot.m_spInterpolator)
            kSlot.m_spInterpolator->RegisterWithStream(kStream);
    }
    return true;
}

void NiGeomMorpherController::WriteToStream(NiObjectStream& kStream)
{
    // The layout is the one ReadFromStream expects from WEIGHT_PAIRS_VERSION on; a change here
    // needs a matching version branch there.
    NiInterpController::WriteToStream(kStream);
    kStream.WriteValue(m_usMorphFlags);
    kStream.WriteLinkId(m_spMorphData);
    kStream.WriteValue(std::uint8_t(m_bAlwaysUpdate ? 1 : 0));
    kStream.WriteValue(std::uint32_t(m_kWeights.size()));
    for (const NiMorphWeight& kSlot : m_kWeights)
    {
        kStream.WriteLinkId(kSlot.m_spInterpolator);
        kStream.WriteValue(kSlot.m_fWeight);
    }
}

bool NiGeomMorpherController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiInterpController::EqualsObject(pkObject))
        return false;
    // The cast relies on the base comparison having accepted the object first.
    const auto* pkOther = static_cast<const NiGeomMorpherController*>(pkObject);
    // Comparing the null states first means the deep comparison runs only when both sides have
    // data. Equal slot counts let the loop index both arrays.
    if ((m_spMorphData == nullptr) != (pkOther->m_spMorphData == nullptr) ||
        (m_spMorphData && !m_spMorphData->EqualsObject(pkOther->m_spMorphData)) ||
        m_kWeights.size() != pkOther->m_kWeights.size())
        return false;
    for (std::size_t i = 0; i < m_kWeights.size(); i++)
    {
        const NiInterpolator* pkA = m_kWeights[i].m_spInterpolator;
        const NiInterpolator* pkB = pkOther->m_kWeights[i].m_spInterpolator;
        if ((pkA == nullptr) != (pkB == nullptr) || (pkA && !pkA->EqualsObject(pkB)) ||
            m_kWeights[i].m_fWeight != pkOther->m_kWeights[i].m_fWeight)
            return false;
    }
    return true;
}
