/*
 * Turns a float track into a texture choice: Update evaluates the value, makes it a valid index
 * into the texture list and puts that texture on the chosen map of the target property. The chosen
 * index is kept, so ReadTargetValue can give it back as the current value. Streaming stores the
 * list as links in index order. For older files, timing read in ReadFromStream waits in members
 * until ResolveLinks knows the texture count and can build keys.
 */
#include "NiFlipController.h"

#include "NiBlendValueInterpolators.h"
#include "NiFloatInterpolator.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTexturingProperty.h"

void NiFlipController::SetMapIndex(std::uint32_t uiIndex)
{
    m_uiMapIndex = uiIndex;
    // An empty string marks the cached text as stale; GetBindingId then rebuilds it from the new
    // index.
    m_acBindingId[0] = '\0';
}

NiTexture* NiFlipController::GetTextureAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_kTextures.size() ? m_kTextures[uiIndex].Get() : nullptr;
}

void NiFlipController::SetTextureAt(std::uint32_t uiIndex, NiTexture* pkTexture)
{
    // Skipped positions become null entries: storing at 5 in a list of 2 gives 6 entries, with 2
    // to 4 null. Widening before the + 1 keeps the largest index from wrapping to 0 where size_t
    // is 64 bits.
    if (uiIndex >= m_kTextures.size())
        m_kTextures.resize(std::size_t(uiIndex) + 1);
    m_kTextures[uiIndex] = pkTexture;
}

void NiFlipController::Update(float fTime)
{
    float fValue = 0.0f;
    // The empty test must come before uiCount - 1 below, which would wrap for a count of 0.
    if (!EvaluateUpdate(fTime, fValue) || m_kTextures.empty())
        return;
    auto* pkTexturing = NiCastTo<NiTexturingProperty>(m_pkTarget);
    if (!pkTexturing)
        return;
    // The index truncates value + 0.01; a negative index wraps past the end and so selects the last texture.
    const std::uint32_t uiCount = GetTextureCount();
    // With 4 textures, 1.995 becomes 2.005 and picks 2, while 1.98 picks 1. A value of 4 fails the
    // range test and keeps the default, 3. Testing before the cast matters because converting an
    // out-of-range float to an unsigned integer is undefined.
    const float fIndex = fValue + 0.01f;
    std::uint32_t uiIndex = uiCount - 1;
    if (fIndex >= 0.0f && fIndex < float(uiCount))
        uiIndex = std::uint32_t(fIndex);
    m_uiCurrentTexture = uiIndex;
    NiTexture* pkTexture = m_kTextures[uiIndex];
    // Base maps are tried first. Otherwise 1026, for example, means shader map 2; the test against
    // SHADER_MAP_BASE comes before the subtractions so they cannot wrap.
    if (m_uiMapIndex < pkTexturing->GetMaps().GetSize() && pkTexturing->GetMap(m_uiMapIndex))
        pkTexturing->GetMap(m_uiMapIndex)->SetTexture(pkTexture);
    else if (m_uiMapIndex >= SHADER_MAP_BASE && m_uiMapIndex - SHADER_MAP_BASE < pkTexturing->GetShaderMapCount() &&
             pkTexturing->GetShaderMap(m_uiMapIndex - SHADER_MAP_BASE))
        pkTexturing->GetShaderMap(m_uiMapIndex - SHADER_MAP_BASE)->SetTexture(pkTexture);
}

bool NiFlipController::TargetFits(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiTexturingProperty::ms_kTypeRecord, pkTarget);
}

void NiFlipController::ReadTargetValue(float& fValue) const
{
    fValue = float(m_uiCurrentTexture);
}

const char* NiFlipController::GetBindingId() const
{
    // Built on first use, hence the cast in a const method. The 12 bytes hold the longest %d
    // result, 11 characters for -2147483648, plus the terminator.
    if (m_acBindingId[0] == '\0')
        NiSafeFormat(const_cast<char*>(m_acBindingId), sizeof(m_acBindingId), "%d", int(m_uiMapIndex));
    return m_acBindingId;
}

NiRefPtr<NiBlendInterpolator> NiFlipController::MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                                      bool bAccumulate, float fWeightThreshold,
                                                                      std::uint8_t ucArraySize)
{
    NiRefPtr<NiBlendInterpolator> spBlend = NiFloatInterpController::MakeBlendInterpolator(
        usIndex, bManagerControlled, bAccumulate, fWeightThreshold, ucArraySize);
    // Values here are indices: averaging 0 and 4 would show texture 2, which neither sequence
    // asked for.
    if (spBlend)
        spBlend->SetOnlyUseHighestWeight(true);
    return spBlend;
}

NiObject* NiFlipController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFlipController;
    CopyMembers(pkClone, kCloning);
    // Copies references, so both controllers share the textures. The clone's binding text starts
    // empty and is built from its own map index.
    pkClone->m_kTextures = m_kTextures;
    pkClone->m_uiCurrentTexture = m_uiCurrentTexture;
    pkClone->m_uiMapIndex = m_uiMapIndex;
    return pkClone;
}

void NiFlipController::ReadFromStream(NiObjectStream& kStream)
{
    NiFloatInterpController::ReadFromStream(kStream);
    kStream.ReadValue(m_uiMapIndex);
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION)
    {
        kStream.ReadValue(m_fLegacyStart);
        kStream.ReadValue(m_fLegacyDuration);
    }
    kStream.ReadLinkIdList();
}

void NiFlipController::ResolveLinks(NiObjectStream& kStream)
{
    NiFloatInterpController::ResolveLinks(kStream);
    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    m_kTextures.assign(uiCount, nullptr);
    for (std::uint32_t i = 0; i < uiCount; i++)
        m_kTextures[i] = kStream.GetNextLinkedObjectAs<NiTexture>();
    // Returning on an empty list also protects uiCount - 1 in the key loop.
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION || uiCount == 0)
        return;

    // The older form: n + 1 step keys, one per frame, the last holding the last texture.
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, HOLDKEY);
    NiTimedKey* pkKeys = pkRow->AllocKeys(uiCount + 1);
    if (!pkKeys)
        return;
    // Three textures, start 2 and duration 0.5 give times 2, 2.5, 3, 3.5 with values 0, 1, 2, 2.
    // The extra key gives the last texture a full frame.
    for (std::uint32_t k = 0; k <= uiCount; k++)
    {
        auto* pkKey = reinterpret_cast<NiTimedFloat*>(NiKeyAt(pkKeys, k, pkRow->KeyStride));
        pkKey->m_fKeyTime = m_fLegacyStart + float(k) * m_fLegacyDuration;
        pkKey->m_fScalar = float(k < uiCount ? k : uiCount - 1);
    }
    NiRefPtr<NiFloatData> spData = new NiFloatData;
    spData->ReplaceKeyArray(pkKeys, uiCount + 1, HOLDKEY);
    m_fLoKeyTime = m_fLegacyStart;
    m_fHiKeyTime = m_fLegacyStart + float(uiCount) * m_fLegacyDuration;
    AdoptLegacyInterpolator(new NiFloatInterpolator(spData));
}

bool NiFlipController::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiFloatInterpController::RegisterWithStream(kStream))
        return false;
    for (const NiRefPtr<NiTexture>& spTexture : m_kTextures)
    {
        // Null entries are skipped here, yet WriteToStream still writes a link for them, so the
        // links match the count and keep their positions.
        if (spTexture)
            spTexture->RegisterWithStream(kStream);
    }
    return true;
}

void NiFlipController::WriteToStream(NiObjectStream& kStream)
{
    NiFloatInterpController::WriteToStream(kStream);
    kStream.WriteValue(m_uiMapIndex);
    kStream.WriteValue(GetTextureCount());
    for (const NiRefPtr<NiTexture>& spTexture : m_kTextures)
        kStream.WriteLinkId(spTexture);
}

bool NiFlipController::EqualsObject(const NiObject* pkObject) const
{
    return NiFloatInterpController::EqualsObject(pkObject) &&
           m_uiMapIndex == static_cast<const NiFlipController*>(pkObject)->m_uiMapIndex;
}
