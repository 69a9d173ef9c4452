// NiD3DRenderStateSet: the render states of one pass, in a list of unsaved and a list of saved entries.
//
// New and moved entries go to the head of their list, so a list is applied newest first. Apply sends the
// unsaved entries, then the saved ones with the save flag, through the device-state cache the shader core is
// bound to; Restore puts back what the saved ones replaced. States above 255 are ignored. Sets and their entries
// come from process-wide pools. Render thread only.
#pragma once

#include <cstdint>

class NiDX9DeviceStateCache;
class NiDX9Renderer;
template <class T> class NiD3DPool;

class NiD3DRenderStateSet
{
public:
    struct Entry
    {
        std::uint32_t uiState = 0;
        std::uint32_t uiValue = 0;
        Entry* pkNext = nullptr;
        Entry* pkPrevious = nullptr;
        bool m_bOnFreeList = false;
        bool bPooled = false;
    };

    NiD3DRenderStateSet() = default;
    ~NiD3DRenderStateSet();
    NiD3DRenderStateSet(const NiD3DRenderStateSet&) = delete;
    NiD3DRenderStateSet& operator=(const NiD3DRenderStateSet&) = delete;

    void SetRenderState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave);
    // Unsaved list first, then saved.
    bool GetRenderState(std::uint32_t uiState, std::uint32_t& uiValue, bool& bSaved) const;
    void RemoveRenderState(std::uint32_t uiState);
    std::uint32_t GetUnsavedCount() const { return m_uiUnsavedCount; }
    std::uint32_t GetSavedCount() const { return m_uiSavedCount; }
    // The list heads, for walking (newest first).
    const Entry* GetFirstUnsaved() const { return m_pkUnsaved; }
    const Entry* GetFirstSaved() const { return m_pkSaved; }

    void Apply() const;
    void Restore() const;

    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }

    static void CreateRenderStateSetPools();
    static void DestroyRenderStateSetPools();
    // An empty set from the pool (a new, unpooled one when there is no pool).
    static NiD3DRenderStateSet* AcquireRenderStateSet();
    // Null is ignored. The entries go back; a pooled set goes back to its pool, another one is deleted.
    static void ReleaseRenderStateSet(NiD3DRenderStateSet* pkSet);

    bool IsPooled() const { return m_bPooled; }
    bool m_bOnFreeList = false;

private:
    Entry* Find(std::uint32_t uiState, bool& bSaved) const;
    void Unlink(Entry* pkEntry, bool bSaved);
    void PushFront(Entry* pkEntry, bool bSaved);
    void RemoveAll();
    static Entry* AcquireEntry();
    static void ReleaseEntry(Entry* pkEntry);

    template <class> friend class NiD3DPool; // marks the objects it hands out as pooled
    bool m_bPooled = false;
    std::uint32_t m_uiUnsavedCount = 0;
    Entry* m_pkUnsaved = nullptr;
    std::uint32_t m_uiSavedCount = 0;
    Entry* m_pkSaved = nullptr;

    static NiDX9Renderer* ms_pkRenderer;
    static NiDX9DeviceStateCache* ms_pkDeviceState;
    static NiD3DPool<NiD3DRenderStateSet>* ms_pkSetPool;
    static NiD3DPool<Entry>* ms_pkEntryPool;
};
