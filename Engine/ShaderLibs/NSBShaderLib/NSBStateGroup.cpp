/*
 * Holds states in the order they were added, stores them as flat records and turns them into calls
 * on the renderer's state sets. SetState merges by state index, while AddEntry and LoadBinary
 * append without looking for duplicates, so a loaded group can hold one state twice. The three
 * Setup methods walk the same list but convert it differently, so a group has to go to the method
 * that fits its kind of state; nothing in an entry records that kind.
 */
#include "NSBStateGroup.h"

#include "NSBBinaryIO.h"
#include "NSBRenderStates.h"
#include "NSBStageAndSamplerStates.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DStageStateSet.h"
#include "NiShaderRegistry.h"

using namespace NSBBinaryIO;

NSBStateGroup::NSBStateGroupEntry* NSBStateGroup::FindStateInGroup(std::uint32_t uiState)
{
    for (NSBStateGroupEntry& kEntry : m_kEntries)
    {
        if (kEntry.m_uiState == uiState)
            return &kEntry;
    }
    return nullptr;
}

void NSBStateGroup::SetState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave, bool bUseMapValue)
{
    NSBStateGroupEntry* pkEntry = FindStateInGroup(uiState);
    if (pkEntry)
    {
        NiShaderRegistry::ReportError(1, true,
                                      "* WARNING: NSBStateGroup::SetState\n    Overwriting State 0x%08x\n"
                                      "    Original Value = 0x%08x\n    New Value      = 0x%08x\n",
                                      uiState, pkEntry->m_uiValue, uiValue);
        pkEntry->m_uiValue = uiValue;
        // The map-value bit survives an overwrite, the save bit follows bSave and the skip bit is
        // dropped, so a skipped entry is applied from then on. Flags 6 (skip and map value) with
        // bSave set become 5.
        pkEntry->m_uiFlags = (pkEntry->m_uiFlags & FLAG_USEMAPVALUE) | (bSave ? FLAG_SAVE : 0);
        return;
    }
    NSBStateGroupEntry kEntry;
    kEntry.m_uiState = uiState;
    kEntry.m_uiValue = uiValue;
    kEntry.m_uiFlags = (bSave ? FLAG_SAVE : 0) | (bUseMapValue ? FLAG_USEMAPVALUE : 0);
    m_kEntries.push_back(kEntry);
}

bool NSBStateGroup::SetupRenderStateGroup(NiD3DRenderStateSet& kSet) const
{
    if (m_kEntries.empty())
        return false;
    for (const NSBStateGroupEntry& kEntry : m_kEntries)
    {
        std::uint32_t uiState = 0, uiValue = 0;
        // An entry that is skipped, cannot be converted or converts to 0x7FFFFFFF is passed over
        // and the rest still apply. A true result therefore means the group had entries, not that
        // a state reached the set.
        if (kEntry.IsSkipped() || !NiD3DRenderStateToD3D(kEntry.m_uiState, uiState) ||
            !NiD3DRenderStateValueToD3D(kEntry.m_uiState, kEntry.m_uiValue, uiValue) || uiState == 0x7FFFFFFF)
            continue;
        kSet.SetRenderState(uiState, uiValue, kEntry.IsSaved());
    }
    return true;
}

bool NSBStateGroup::SetupTextureStageGroup(NiD3DStageStateSet& kSet) const
{
    if (m_kEntries.empty())
        return false;
    for (const NSBStateGroupEntry& kEntry : m_kEntries)
    {
        std::uint32_t uiState = 0, uiValue = 0;
        if (kEntry.IsSkipped() || !NSBStageAndSamplerStates::ConvertNSBTextureStageState(kEntry.m_uiState, uiState) ||
            !NSBStageAndSamplerStates::ConvertNSBTextureStageStateValue(kEntry.m_uiState, kEntry.m_uiValue, uiValue) ||
            uiState == 0x7FFFFFFF)
            continue;
        kSet.SetStageState(uiState, uiValue, kEntry.IsSaved());
    }
    return true;
}

bool NSBStateGroup::SetupTextureSamplerGroup(NiD3DStageStateSet& kSet) const
{
    if (m_kEntries.empty())
        return false;
    for (const NSBStateGroupEntry& kEntry : m_kEntries)
    {
        if (kEntry.IsSkipped() || kEntry.m_uiState == 0x7FFFFFFF)
            continue;
        // A map-value entry goes into the set with this placeholder, its stored value unread.
        // NiBinaryShader::SelectStageTextures puts in the real mode once it knows the map.
        std::uint32_t uiValue = 0x7FFFFFFF;
        if (!kEntry.UsesMapValue() &&
            !NSBStageAndSamplerStates::ConvertNSBTextureSamplerStateValue(kEntry.m_uiState, kEntry.m_uiValue, uiValue))
            continue;
        // The sampler keeps its engine index; the Direct3D shader core converts it.
        kSet.SetSamplerState(kEntry.m_uiState, uiValue, kEntry.IsSaved(), kEntry.UsesMapValue());
    }
    return true;
}

bool NSBStateGroup::LoadBinary(NiByteStream& kStream)
{
    std::uint32_t uiCount = 0;
    // 16 bytes is the least an entry takes: three 32-bit words and the count of its text.
    if (!ReadCount(kStream, uiCount, 16))
        return false;
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        NSBStateGroupEntry kEntry;
        if (!ReadU32(kStream, kEntry.m_uiFlags) || !ReadU32(kStream, kEntry.m_uiState) ||
            !ReadU32(kStream, kEntry.m_uiValue) || !ReadString(kStream, kEntry.m_kText))
            return false;
        // Entries go behind those already held, and a read that fails later leaves the earlier
        // ones in place.
        m_kEntries.push_back(std::move(kEntry));
    }
    return true;
}

bool NSBStateGroup::SaveBinary(NiByteStream& kStream) const
{
    if (!WriteU32(kStream, GetStateCount()))
        return false;
    for (const NSBStateGroupEntry& kEntry : m_kEntries)
    {
        // Skipped entries are written too, with their flags, so a round trip keeps them. The field
        // order must match LoadBinary.
        if (!WriteU32(kStream, kEntry.m_uiFlags) || !WriteU32(kStream, kEntry.m_uiState) ||
            !WriteU32(kStream, kEntry.m_uiValue) || !WriteString(kStream, kEntry.m_kText))
            return false;
    }
    return true;
}

bool NSBStateGroup::LoadOptional(NiByteStream& kStream, std::unique_ptr<NSBStateGroup>& pkGroup)
{
    bool bPresent = false;
    if (!ReadBool(kStream, bPresent))
        return false;
    pkGroup.reset();
    if (!bPresent)
        return true;
    pkGroup = std::make_unique<NSBStateGroup>();
    // If this read fails, pkGroup still holds the partly filled group.
    return pkGroup->LoadBinary(kStream);
}

bool NSBStateGroup::SaveOptional(NiByteStream& kStream, const std::unique_ptr<NSBStateGroup>& pkGroup)
{
    // Null and empty stay distinct: null writes a false flag alone, an empty group writes a true
    // flag and a count of 0.
    return WriteBool(kStream, pkGroup != nullptr) && (!pkGroup || pkGroup->SaveBinary(kStream));
}
