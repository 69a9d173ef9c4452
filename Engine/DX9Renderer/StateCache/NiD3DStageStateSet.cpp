/*
 * Stores the texture-stage and sampler states of one stage in fixed arrays indexed by state
 * number, and sends them to the device-state cache on Apply. The setters move a state between the
 * saved and the unsaved set and mirror the presence flags in bit masks, which let Apply jump from
 * one present state to the next. The from-map flags lie outside both sets and belong to the
 * position, whichever set holds it. Apply does nothing until a device-state cache has been set.
 */
#include "NiD3DStageStateSet.h"

#include <bit>

#include "NiD3DPassLimits.h"
#include "NiD3DPool.h"
#include "NiDX9DeviceStateCache.h"

NiDX9DeviceStateCache* NiD3DStageStateSet::ms_pkDeviceState = nullptr;
NiD3DPool<NiD3DStageStateSet>* NiD3DStageStateSet::ms_pkPool = nullptr;

void NiD3DStageStateSet::SetStageState(std::uint32_t uiType, std::uint32_t uiValue, bool bSave)
{
    if (uiType >= STAGE_STATE_COUNT)
        return;
    StageSet& kInto = bSave ? m_kSavedStages : m_kUnsavedStages;
    StageSet& kOther = bSave ? m_kUnsavedStages : m_kSavedStages;
    kOther.abPresent[uiType] = false;
    // The one is widened to 64 bits because type 32 is out of range for a 32-bit shift. The old
    // value stays in the other set's array, where the cleared flag hides it.
    kOther.ulPresentBits &= ~(std::uint64_t(1) << uiType);
    kInto.abPresent[uiType] = true;
    kInto.ulPresentBits |= std::uint64_t(1) << uiType;
    kInto.auiValue[uiType] = uiValue;
}

bool NiD3DStageStateSet::GetStageState(std::uint32_t uiType, std::uint32_t& uiValue, bool& bSaved) const
{
    if (uiType >= STAGE_STATE_COUNT)
        return false;
    if (m_kUnsavedStages.abPresent[uiType])
    {
        uiValue = m_kUnsavedStages.auiValue[uiType];
        bSaved = false;
        return true;
    }
    if (m_kSavedStages.abPresent[uiType])
    {
        uiValue = m_kSavedStages.auiValue[uiType];
        bSaved = true;
        return true;
    }
    return false;
}

void NiD3DStageStateSet::SetSamplerState(std::uint32_t uiPosition, std::uint32_t uiValue, bool bSave,
                                         bool bValueFromMap)
{
    if (uiPosition >= SAMPLER_STATE_COUNT)
        return;
    SamplerSet& kInto = bSave ? m_kSavedSamplers : m_kUnsavedSamplers;
    SamplerSet& kOther = bSave ? m_kUnsavedSamplers : m_kSavedSamplers;
    // Count and mask change just when the flag does: setting a position twice in one set leaves
    // its count at 1, and moving it takes 1 from the other set.
    if (kOther.abPresent[uiPosition])
    {
        kOther.abPresent[uiPosition] = false;
        kOther.uiPresentBits &= ~(1u << uiPosition);
        --kOther.uiCount;
    }
    if (!kInto.abPresent[uiPosition])
    {
        kInto.abPresent[uiPosition] = true;
        kInto.uiPresentBits |= 1u << uiPosition;
        ++kInto.uiCount;
    }
    kInto.auiValue[uiPosition] = uiValue;
    // Counting changes of the flag, not calls, keeps m_uiFromMapCount equal to the number of
    // marked positions.
    if (m_abFromMap[uiPosition] != bValueFromMap)
    {
        m_abFromMap[uiPosition] = bValueFromMap;
        bValueFromMap ? ++m_uiFromMapCount : --m_uiFromMapCount;
    }
}

bool NiD3DStageStateSet::GetSamplerState(std::uint32_t uiPosition, std::uint32_t& uiValue, bool& bSaved) const
{
    if (uiPosition >= SAMPLER_STATE_COUNT)
        return false;
    if (m_kUnsavedSamplers.abPresent[uiPosition])
    {
        uiValue = m_kUnsavedSamplers.auiValue[uiPosition];
        bSaved = false;
        return true;
    }
    if (m_kSavedSamplers.abPresent[uiPosition])
    {
        uiValue = m_kSavedSamplers.auiValue[uiPosition];
        bSaved = true;
        return true;
    }
    return false;
}

bool NiD3DStageStateSet::IsSamplerValueFromMap(std::uint32_t uiPosition) const
{
    return uiPosition < SAMPLER_STATE_COUNT && m_abFromMap[uiPosition];
}

void NiD3DStageStateSet::ClearStageStates()
{
    m_kSavedStages = StageSet();
    m_kUnsavedStages = StageSet();
}

void NiD3DStageStateSet::ClearSamplerStates()
{
    m_kSavedSamplers = SamplerSet();
    m_kUnsavedSamplers = SamplerSet();
    // The from-map flags belong to neither set, so the fresh sets assigned above do not reset
    // them.
    for (bool& bFromMap : m_abFromMap)
        bFromMap = false;
    m_uiFromMapCount = 0;
}

bool NiD3DStageStateSet::WalkSamplers(bool bSaved, std::uint32_t& uiPosition, std::uint32_t& uiValue, bool& bFromMap)
{
    SamplerSet& kSet = bSaved ? m_kSavedSamplers : m_kUnsavedSamplers;
    while (kSet.uiCursor < SAMPLER_STATE_COUNT)
    {
        // The cursor moves on before the test, so the next call resumes behind the position
        // returned. With 2 and 5 present, the calls give 2 (cursor 3), 5 (cursor 6), then false
        // with the cursor at 14, and further calls stay false.
        const std::uint32_t ui = kSet.uiCursor++;
        if (kSet.abPresent[ui])
        {
            uiPosition = ui;
            uiValue = kSet.auiValue[ui];
            bFromMap = m_abFromMap[ui];
            return true;
        }
    }
    return false;
}

// The two sets have separate cursors, so a saved and an unsaved walk may overlap, but two walks of
// the same set would disturb each other.
bool NiD3DStageStateSet::GetFirstSamplerState(bool bSaved, std::uint32_t& uiPosition, std::uint32_t& uiValue,
                                              bool& bFromMap)
{
    (bSaved ? m_kSavedSamplers : m_kUnsavedSamplers).uiCursor = 0;
    return WalkSamplers(bSaved, uiPosition, uiValue, bFromMap);
}

bool NiD3DStageStateSet::GetNextSamplerState(bool bSaved, std::uint32_t& uiPosition, std::uint32_t& uiValue,
                                             bool& bFromMap)
{
    return WalkSamplers(bSaved, uiPosition, uiValue, bFromMap);
}

std::uint32_t NiD3DStageStateSet::Apply(std::uint32_t uiStage) const
{
    NiDX9DeviceStateCache* pkCache = ms_pkDeviceState;
    if (!pkCache)
        return 0;
    // In ascending order, each state from the unsaved set when it is there, else from the saved set.
    if (uiStage < NiD3DPassLimits::GetMaxTextureBlendStages())
    {
        // Masking with ulBits - 1 clears the lowest set bit, so binary 1010 gives type 1, becomes
        // 1000, gives type 3 and ends the loop.
        for (std::uint64_t ulBits = m_kUnsavedStages.ulPresentBits | m_kSavedStages.ulPresentBits; ulBits;
             ulBits &= ulBits - 1)
        {
            const auto ui = static_cast<std::uint32_t>(std::countr_zero(ulBits));
            const StageSet& kSet = m_kUnsavedStages.abPresent[ui] ? m_kUnsavedStages : m_kSavedStages;
            pkCache->ApplyTextureStageState(uiStage, ui, kSet.auiValue[ui]);
        }
    }
    // Position 13 is kept for the shader files but has no device state.
    constexpr std::uint32_t uiDeviceSamplers = (1u << (SAMPLER_STATE_COUNT - 1)) - 1;
    // Sampler states are not bound by the blend stage limit: with a limit of 8, stage 10 skips the
    // loop above and still runs this one. The mask is 8191, which is bits 0 to 12.
    for (std::uint32_t uiBits = (m_kUnsavedSamplers.uiPresentBits | m_kSavedSamplers.uiPresentBits) & uiDeviceSamplers;
         uiBits; uiBits &= uiBits - 1)
    {
        const auto ui = static_cast<std::uint32_t>(std::countr_zero(uiBits));
        const SamplerSet& kSet = m_kUnsavedSamplers.abPresent[ui] ? m_kUnsavedSamplers : m_kSavedSamplers;
        pkCache->ApplySamplerState(uiStage, ui, kSet.auiValue[ui]);
    }
    return 0;
}

void NiD3DStageStateSet::CreateStateSetPool()
{
    NiD3DPool<NiD3DStageStateSet>::Create(ms_pkPool, 8);
}

void NiD3DStageStateSet::DestroyStateSetPool()
{
    NiD3DPool<NiD3DStageStateSet>::Destroy(ms_pkPool);
}

NiD3DStageStateSet* NiD3DStageStateSet::AcquireStateSet()
{
    return NiD3DPool<NiD3DStageStateSet>::AcquireFrom(ms_pkPool);
}

void NiD3DStageStateSet::ReleaseStateSet(NiD3DStageStateSet* pkSet)
{
    if (!pkSet)
        return;
    // Acquire does not clear what it hands out, so a pooled set is reset before it goes back;
    // without this the next owner would inherit its states.
    NiD3DPool<NiD3DStageStateSet>::ReleaseTo(ms_pkPool, pkSet,
                                             [](NiD3DStageStateSet& kSet)
                                             {
                                                 kSet.ClearStageStates();
                                                 kSet.ClearSamplerStates();
                                             });
}
