/*
 * Keeps the render states of a pass in two doubly linked lists and replays them through the
 * device-state cache. SetRenderState looks a state up before adding it, so a state sits in one
 * list at a time; Apply therefore sends it once and Restore needs to walk just the saved list.
 * Entries come from a static pool shared by the sets, or from plain new when there is no pool.
 * SetRenderer has to come before Apply and Restore, which do nothing while the cache pointer is
 * null.
 */
#include "NiD3DRenderStateSet.h"

#include "NiD3DPool.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"

NiDX9Renderer* NiD3DRenderStateSet::ms_pkRenderer = nullptr;
NiDX9DeviceStateCache* NiD3DRenderStateSet::ms_pkDeviceState = nullptr;
NiD3DPool<NiD3DRenderStateSet>* NiD3DRenderStateSet::ms_pkSetPool = nullptr;
NiD3DPool<NiD3DRenderStateSet::Entry>* NiD3DRenderStateSet::ms_pkEntryPool = nullptr;

namespace
{
constexpr std::uint32_t MAX_RENDER_STATE = 255;
}

NiD3DRenderStateSet::~NiD3DRenderStateSet()
{
    RemoveAll();
}

NiD3DRenderStateSet::Entry* NiD3DRenderStateSet::Find(std::uint32_t uiState, bool& bSaved) const
{
    for (Entry* pkEntry = m_pkUnsaved; pkEntry; pkEntry = pkEntry->pkNext)
    {
        if (pkEntry->uiState == uiState)
        {
            bSaved = false;
            return pkEntry;
        }
    }
    for (Entry* pkEntry = m_pkSaved; pkEntry; pkEntry = pkEntry->pkNext)
    {
        if (pkEntry->uiState == uiState)
        {
            bSaved = true;
            return pkEntry;
        }
    }
    return nullptr;
}

// bSaved must name the list that really holds the entry, since it selects both the head to repair
// and the count to lower. An entry without a predecessor is the head, so the head moves on to its
// successor.
void NiD3DRenderStateSet::Unlink(Entry* pkEntry, bool bSaved)
{
    Entry*& rpkHead = bSaved ? m_pkSaved : m_pkUnsaved;
    if (pkEntry->pkPrevious)
        pkEntry->pkPrevious->pkNext = pkEntry->pkNext;
    else
        rpkHead = pkEntry->pkNext;
    if (pkEntry->pkNext)
        pkEntry->pkNext->pkPrevious = pkEntry->pkPrevious;
    pkEntry->pkNext = pkEntry->pkPrevious = nullptr;
    --(bSaved ? m_uiSavedCount : m_uiUnsavedCount);
}

void NiD3DRenderStateSet::PushFront(Entry* pkEntry, bool bSaved)
{
    Entry*& rpkHead = bSaved ? m_pkSaved : m_pkUnsaved;
    // Both links are overwritten here, so a recycled entry needs no clearing first.
    pkEntry->pkPrevious = nullptr;
    pkEntry->pkNext = rpkHead;
    if (rpkHead)
        rpkHead->pkPrevious = pkEntry;
    rpkHead = pkEntry;
    ++(bSaved ? m_uiSavedCount : m_uiUnsavedCount);
}

void NiD3DRenderStateSet::SetRenderState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave)
{
    if (uiState > MAX_RENDER_STATE)
        return;
    bool bSaved = false;
    if (Entry* pkEntry = Find(uiState, bSaved))
    {
        pkEntry->uiValue = uiValue;
        // A state whose save flag changes moves to the head of the other list; with the same flag
        // it keeps its place and just takes the new value.
        if (bSaved != bSave)
        {
            Unlink(pkEntry, bSaved);
            PushFront(pkEntry, bSave);
        }
        return;
    }
    Entry* pkEntry = AcquireEntry();
    pkEntry->uiState = uiState;
    pkEntry->uiValue = uiValue;
    PushFront(pkEntry, bSave);
}

bool NiD3DRenderStateSet::GetRenderState(std::uint32_t uiState, std::uint32_t& uiValue, bool& bSaved) const
{
    const Entry* pkEntry = Find(uiState, bSaved);
    if (!pkEntry)
        return false;
    uiValue = pkEntry->uiValue;
    return true;
}

void NiD3DRenderStateSet::RemoveRenderState(std::uint32_t uiState)
{
    bool bSaved = false;
    if (Entry* pkEntry = Find(uiState, bSaved))
    {
        Unlink(pkEntry, bSaved);
        ReleaseEntry(pkEntry);
    }
}

void NiD3DRenderStateSet::RemoveAll()
{
    while (m_pkUnsaved)
    {
        Entry* pkEntry = m_pkUnsaved;
        Unlink(pkEntry, false);
        ReleaseEntry(pkEntry);
    }
    while (m_pkSaved)
    {
        Entry* pkEntry = m_pkSaved;
        Unlink(pkEntry, true);
        ReleaseEntry(pkEntry);
    }
}

void NiD3DRenderStateSet::Apply() const
{
    if (!ms_pkDeviceState)
        return;
    for (const Entry* pkEntry = m_pkUnsaved; pkEntry; pkEntry = pkEntry->pkNext)
        ms_pkDeviceState->SetRenderState(pkEntry->uiState, pkEntry->uiValue, false);
    for (const Entry* pkEntry = m_pkSaved; pkEntry; pkEntry = pkEntry->pkNext)
        ms_pkDeviceState->SetRenderState(pkEntry->uiState, pkEntry->uiValue, true);
}

void NiD3DRenderStateSet::Restore() const
{
    if (!ms_pkDeviceState)
        return;
    for (const Entry* pkEntry = m_pkSaved; pkEntry; pkEntry = pkEntry->pkNext)
        ms_pkDeviceState->RestoreRenderState(pkEntry->uiState);
}

void NiD3DRenderStateSet::SetRenderer(NiDX9Renderer* pkRenderer)
{
    ms_pkRenderer = pkRenderer;
    // The cache pointer is copied here, so a renderer that gets another device-state cache needs a
    // new call.
    ms_pkDeviceState = pkRenderer ? pkRenderer->GetDeviceState() : nullptr;
}

void NiD3DRenderStateSet::CreateRenderStateSetPools()
{
    NiD3DPool<NiD3DRenderStateSet>::Create(ms_pkSetPool, 8);
    NiD3DPool<Entry>::Create(ms_pkEntryPool, 16);
}

void NiD3DRenderStateSet::DestroyRenderStateSetPools()
{
    // The sets go first: deleting their blocks runs the set destructors, which give leftover
    // entries back to the entry pool, so that pool must still exist.
    NiD3DPool<NiD3DRenderStateSet>::Destroy(ms_pkSetPool);
    NiD3DPool<Entry>::Destroy(ms_pkEntryPool);
}

NiD3DRenderStateSet* NiD3DRenderStateSet::AcquireRenderStateSet()
{
    return NiD3DPool<NiD3DRenderStateSet>::AcquireFrom(ms_pkSetPool);
}

void NiD3DRenderStateSet::ReleaseRenderStateSet(NiD3DRenderStateSet* pkSet)
{
    if (!pkSet)
        return;
    // The pool hands objects out again as they are, so the set is emptied before it goes back. A
    // pooled set is an element of a block array and cannot be deleted singly; when its pool is
    // gone it is just left empty.
    pkSet->RemoveAll();
    if (pkSet->m_bPooled && ms_pkSetPool)
        ms_pkSetPool->Release(pkSet);
    else if (!pkSet->m_bPooled)
        delete pkSet;
}

NiD3DRenderStateSet::Entry* NiD3DRenderStateSet::AcquireEntry()
{
    if (!ms_pkEntryPool)
        return new Entry;
    // Entry names its flag bPooled, not m_bPooled, so the pool's AcquireFrom and ReleaseTo do not
    // fit it and their steps are written out here and in ReleaseEntry.
    Entry* pkEntry = ms_pkEntryPool->Acquire();
    pkEntry->bPooled = true;
    return pkEntry;
}

void NiD3DRenderStateSet::ReleaseEntry(Entry* pkEntry)
{
    if (!pkEntry->bPooled)
        delete pkEntry;
    else if (ms_pkEntryPool)
        ms_pkEntryPool->Release(pkEntry);
}
