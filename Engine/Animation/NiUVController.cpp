/*
 * Animates texture coordinates in two steps: Update records that a change is due, and OnPreDraw
 * evaluates the four channels at the last scaled time and rewrites the target geometry's
 * coordinates in place. The controller keeps no original coordinates; a rewrite leads from the
 * transform applied last, held in the data's m_afWorking, to the new one. Those values must
 * therefore be stored after a rewrite and reset when the target changes.
 */
#include "NiUVController.h"

#include "NiDebugLines.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiObjectStream.h"
#include "NiTArray.h"
#include "NiVector2.h"

#include <cfloat>

namespace
{
// Channels of NiUVData.
enum : std::uint32_t
{
    // These index the data's channels, its working values and the local defaults alike, so the
    // order must match NiUVData.
    U_OFFSET,
    V_OFFSET,
    U_TILING,
    V_TILING
};
} // namespace

void NiUVController::SetUVData(NiUVData* pkData)
{
    m_spUVData = pkData;
    for (std::uint32_t& uiHint : m_auiHints)
        uiHint = 0;
    // The range starts inverted so that the first channel with a time span sets both ends; spans 0
    // to 2 and 1 to 5 give 0 to 5. With no span it stays inverted.
    m_fLoKeyTime = FLT_MAX;
    m_fHiKeyTime = -FLT_MAX;
    if (!pkData)
        return;
    for (std::uint32_t i = 0; i < 4; i++)
    {
        float fBegin = 0.0f, fEnd = 0.0f;
        if (pkData->GetChannel(i).GetTimeSpan(fBegin, fEnd))
        {
            m_fLoKeyTime = fBegin < m_fLoKeyTime ? fBegin : m_fLoKeyTime;
            m_fHiKeyTime = fEnd > m_fHiKeyTime ? fEnd : m_fHiKeyTime;
        }
    }
}

void NiUVController::Update(float fTime)
{
    if (!SkipUpdate(fTime))
        m_bPending = true;
}

void NiUVController::OnPreDraw()
{
    auto* pkGeometry = NiCastTo<NiGeometry>(m_pkTarget);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // An early return leaves m_bPending set, so the change is tried again before the next draw.
    if (!m_bPending || !m_spUVData || !pkData || pkData->GetTextureSets() <= m_usTextureSet)
        return;
    NiVector2* pkCoords = pkData->GetTextureSet(m_usTextureSet);
    if (!pkCoords)
        return;

    static constexpr float DEFAULTS[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float afValue[4];
    for (std::uint32_t i = 0; i < 4; i++)
    {
        const NiKeyChannel& kChannel = m_spUVData->GetChannel(i);
        afValue[i] = kChannel.GetCount() ? NiEvalFloatKeys(m_fScaledTime, kChannel.GetKeys(), kChannel.GetKind(),
                                                           kChannel.GetCount(), m_auiHints[i], kChannel.GetSize())
                                         : DEFAULTS[i];
    }
    const float* pfApplied = m_spUVData->m_afWorking;
    // Scaling is about the centre 0.5, and the U offset is subtracted while the V offset is added.
    // From the defaults to U tiling 2 and offset 0.25, fSu is 2 and fA is -0.75, so u = 0.5
    // becomes 0.25. Going on to tiling 4 with the same offset, fSu is 2 and fA is -0.25, and that
    // vertex stays at 0.25.
    const float fSu = afValue[U_TILING] / pfApplied[U_TILING];
    const float fSv = afValue[V_TILING] / pfApplied[V_TILING];
    const float fA = (1.0f - fSu) * 0.5f - (afValue[U_OFFSET] - fSu * pfApplied[U_OFFSET]);
    const float fB = (afValue[V_OFFSET] - fSv * pfApplied[V_OFFSET]) + (1.0f - fSv) * 0.5f;
    const std::uint16_t usVertices = pkData->GetVertexCount();
    for (std::uint16_t i = 0; i < usVertices; i++)
    {
        pkCoords[i].u = fSu * pkCoords[i].u + fA;
        pkCoords[i].v = fSv * pkCoords[i].v + fB;
    }
    // The next rewrite starts from these values; without them it would apply the full transform on
    // top of this one.
    for (std::uint32_t i = 0; i < 4; i++)
        m_spUVData->m_afWorking[i] = afValue[i];
    pkData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    m_bPending = false;
}

void NiUVController::SetTarget(NiObjectNET* pkTarget)
{
    // The new target's coordinates are taken as unmodified, so rewriting restarts from offsets 0
    // and tilings 1.
    if (m_spUVData)
        m_spUVData->ResetWorkingValues();
    NiTimeController::SetTarget(pkTarget);
}

bool NiUVController::HasRequiredTarget() const
{
    return NiIsKindOf(NiGeometry::ms_kTypeRecord, m_pkTarget);
}

NiObject* NiUVController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiUVController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usTextureSet = m_usTextureSet;
    pkClone->m_spUVData = m_spUVData;
    for (std::uint32_t i = 0; i < 4; i++)
        pkClone->m_auiHints[i] = m_auiHints[i];
    return pkClone;
}

void NiUVController::ReadFromStream(NiObjectStream& kStream)
{
    NiTimeController::ReadFromStream(kStream);
    kStream.ReadValue(m_usTextureSet);
    kStream.ReadLinkId();
}

void NiUVController::ResolveLinks(NiObjectStream& kStream)
{
    // Saved first because SetUVData recomputes the range from the keys, or leaves it inverted when
    // there is no data.
    const float fLo = m_fLoKeyTime, fHi = m_fHiKeyTime;
    NiTimeController::ResolveLinks(kStream);
    SetUVData(kStream.GetNextLinkedObjectAs<NiUVData>());
    // The loaded key range stands.
    m_fLoKeyTime = fLo, m_fHiKeyTime = fHi;
}

bool NiUVController::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiTimeController::RegisterWithStream(kStream))
        return false;
    if (m_spUVData)
        m_spUVData->RegisterWithStream(kStream);
    return true;
}

void NiUVController::WriteToStream(NiObjectStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteValue(m_usTextureSet);
    kStream.WriteLinkId(m_spUVData);
}

bool NiUVController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiUVController*>(pkObject);
    if (m_usTextureSet != pkOther->m_usTextureSet)
        return false;
    if (!m_spUVData || !pkOther->m_spUVData)
        return !m_spUVData && !pkOther->m_spUVData;
    return m_spUVData->EqualsObject(pkOther->m_spUVData);
}

void NiUVController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTimeController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiUVController"));
}
