// NiD3DStageStateSet: the texture-stage states (types 0-32) and sampler states (positions 0-13, position p being
// the Direct3D sampler state p + 1) of one texture stage, each in a saved or an unsaved set (never both).
//
// Sampler states can be marked to take their value from the bound texture map; cursors let the binary shader
// walk the present sampler states. Sets come from a process-wide pool. Apply sends the states through the
// device-state cache the shader core is bound to (position 13 has no device state and is never sent).
// Render thread only.
#pragma once

#include <cstdint>

class NiDX9DeviceStateCache;
template <class T> class NiD3DPool;

class NiD3DStageStateSet
{
public:
    static constexpr std::uint32_t STAGE_STATE_COUNT = 33;
    static constexpr std::uint32_t SAMPLER_STATE_COUNT = 14;

    NiD3DStageStateSet() = default;

    // Ignored above type 32; moves the state out of the other set when it is there.
    void SetStageState(std::uint32_t uiType, std::uint32_t uiValue, bool bSave);
    // Unsaved set first, then saved.
    bool GetStageState(std::uint32_t uiType, std::uint32_t& uiValue, bool& bSaved) const;
    // Ignored above position 13.
    void SetSamplerState(std::uint32_t uiPosition, std::uint32_t uiValue, bool bSave, bool bValueFromMap);
    bool GetSamplerState(std::uint32_t uiPosition, std::uint32_t& uiValue, bool& bSaved) const;
    bool IsSamplerValueFromMap(std::uint32_t uiPosition) const;
    std::uint32_t GetSamplerValueFromMapCount() const { return m_uiFromMapCount; }
    void ClearStageStates();
    void ClearSamplerStates();

    // Walks the present saved (or unsaved) sampler states: position, value and the from-map flag; false at the
    // end.
    bool GetFirstSamplerState(bool bSaved, std::uint32_t& uiPosition, std::uint32_t& uiValue, bool& bFromMap);
    bool GetNextSamplerState(bool bSaved, std::uint32_t& uiPosition, std::uint32_t& uiValue, bool& bFromMap);

    // Sends the states of the stage: stage states only below the maximum texture blend stages, the unsaved
    // value winning over the saved one; never saving. Returns 0.
    std::uint32_t Apply(std::uint32_t uiStage) const;

    static void SetDeviceStateCache(NiDX9DeviceStateCache* pkCache) { ms_pkDeviceState = pkCache; }
    static NiDX9DeviceStateCache* GetDeviceStateCache() { return ms_pkDeviceState; }

    static void CreateStateSetPool();
    static void DestroyStateSetPool();
    // A cleared set from the pool (a new, unpooled one when there is no pool).
    static NiD3DStageStateSet* AcquireStateSet();
    // Clears a pooled set and gives it back; an unpooled one is deleted.
    static void ReleaseStateSet(NiD3DStageStateSet* pkSet);

    bool IsPooled() const { return m_bPooled; }
    bool m_bOnFreeList = false;

private:
    struct SamplerSet
    {
        std::uint32_t auiValue[SAMPLER_STATE_COUNT] = {};
        bool abPresent[SAMPLER_STATE_COUNT] = {};
        // abPresent as bits, so that Apply visits only the positions set.
        std::uint32_t uiPresentBits = 0;
        std::uint32_t uiCount = 0;
        std::uint32_t uiCursor = 0;
    };
    struct StageSet
    {
        std::uint32_t auiValue[STAGE_STATE_COUNT] = {};
        bool abPresent[STAGE_STATE_COUNT] = {};
        std::uint64_t ulPresentBits = 0;
    };
    bool WalkSamplers(bool bSaved, std::uint32_t& uiPosition, std::uint32_t& uiValue, bool& bFromMap);

    template <class> friend class NiD3DPool; // marks the objects it hands out as pooled
    bool m_bPooled = false;
    StageSet m_kSavedStages;
    StageSet m_kUnsavedStages;
    SamplerSet m_kSavedSamplers;
    SamplerSet m_kUnsavedSamplers;
    bool m_abFromMap[SAMPLER_STATE_COUNT] = {};
    std::uint32_t m_uiFromMapCount = 0;

    static NiDX9DeviceStateCache* ms_pkDeviceState;
    static NiD3DPool<NiD3DStageStateSet>* ms_pkPool;
};
