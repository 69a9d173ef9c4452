// NiEffectState: the dynamic effects that reach a subtree, as pushed down the scene graph to each geometry.
//
// Lights, projected lights and projected shadows are kept in three singly linked lists ordered by ascending
// effect index and free of duplicates; the environment map and the fog map are single slots. Effects are not
// referenced (raw pointers): an effect destroyed while listed here leaves a stale entry until the states are
// rebuilt, which the scene's owner does after changing effects. The list nodes belong to the state.
// Reference counted; main thread.
#pragma once

#include "NiHeapObject.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

class NiDynamicEffect;

class NiEffectState : public NiRefCountedBase
{
public:
    struct ListItem : public NiHeapObject
    {
        ListItem* m_pkNext = nullptr;
        NiDynamicEffect* m_pkEffect = nullptr;
    };
    using ListIter = const ListItem*;

    NiEffectState();
    ~NiEffectState() override;

    NiEffectState(const NiEffectState&) = delete;
    NiEffectState& operator=(const NiEffectState&) = delete;

    // Lights (kinds 0-4) go into the light list; texture effects go by their texture type (0 projected light,
    // 1 projected shadow, 2 environment map, 3 fog map). Null is ignored.
    void AddEffect(NiDynamicEffect* pkEffect);
    void RemoveEffect(NiDynamicEffect* pkEffect);
    // Grows with every AddEffect and RemoveEffect, so that whoever remembers what it read from the state (a
    // material's shader check) can tell with one comparison that the lists did not change.
    std::uint32_t GetRevision() const { return m_uiRevision; }
    // A new state with the same effects in the same order.
    NiRefPtr<NiEffectState> Copy() const;

    bool HasTextureEffects() const { return m_bHasTextureEffects; }
    NiDynamicEffect* GetEnvironmentMap() const { return m_pkEnvironmentMap; }
    NiDynamicEffect* GetFogMap() const { return m_pkFogMap; }

    // Walks: the head position, then each Get...Next hands out the effect and moves on (null after the last).
    ListIter GetLightHeadPos() const { return m_pkLights; }
    ListIter GetProjLightHeadPos() const { return m_pkProjLights; }
    ListIter GetProjShadowHeadPos() const { return m_pkProjShadows; }
    NiDynamicEffect* GetNextLight(ListIter& kIter) const { return Next(kIter); }
    NiDynamicEffect* GetNextProjLight(ListIter& kIter) const { return Next(kIter); }
    NiDynamicEffect* GetNextProjShadow(ListIter& kIter) const { return Next(kIter); }

private:
    static NiDynamicEffect* Next(ListIter& kIter)
    {
        NiDynamicEffect* pkEffect = kIter->m_pkEffect;
        kIter = kIter->m_pkNext;
        return pkEffect;
    }
    static void InsertOrdered(ListItem*& pkHead, NiDynamicEffect* pkEffect);
    static void RemoveOrdered(ListItem*& pkHead, NiDynamicEffect* pkEffect);
    static ListItem* CopyList(const ListItem* pkHead);
    static void FreeList(ListItem*& pkHead);

    std::uint32_t m_uiRevision = 0;
    bool m_bHasTextureEffects;
    ListItem* m_pkLights;
    ListItem* m_pkProjLights;
    ListItem* m_pkProjShadows;
    NiDynamicEffect* m_pkEnvironmentMap;
    NiDynamicEffect* m_pkFogMap;
};
