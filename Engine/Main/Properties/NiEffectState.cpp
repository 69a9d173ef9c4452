/*
 * Sorts effects by kind into three ordered lists and two single slots, and takes them out again by
 * the same rules. Adding and removing both raise this state's revision and the global one. Copy
 * duplicates the list nodes but shares the effects, so each state can free its own nodes.
 */
#include "NiEffectState.h"

#include "NiDynamicEffect.h"
#include "NiProperty.h"

NiEffectState::NiEffectState()
    : m_bHasTextureEffects(false), m_pkLights(nullptr), m_pkProjLights(nullptr), m_pkProjShadows(nullptr),
      m_pkEnvironmentMap(nullptr), m_pkFogMap(nullptr)
{
}

NiEffectState::~NiEffectState()
{
    FreeList(m_pkLights);
    FreeList(m_pkProjLights);
    FreeList(m_pkProjShadows);
}

// Walks the links rather than the items, so the head needs no special case. With indices 2, 5, 9
// and a new 7, the walk stops at the link from 5 to 9 and the new item goes in there. An effect's
// index must not change while it is listed, or the order breaks.
void NiEffectState::InsertOrdered(ListItem*& pkHead, NiDynamicEffect* pkEffect)
{
    const std::uint32_t uiKey = pkEffect->GetIndex();
    ListItem** ppkLink = &pkHead;
    while (*ppkLink && (*ppkLink)->m_pkEffect->GetIndex() < uiKey)
        ppkLink = &(*ppkLink)->m_pkNext;
    // An equal index counts as already present, and the existing entry stays.
    if (*ppkLink && (*ppkLink)->m_pkEffect->GetIndex() == uiKey)
        return;
    auto* pkItem = new ListItem;
    pkItem->m_pkEffect = pkEffect;
    pkItem->m_pkNext = *ppkLink;
    *ppkLink = pkItem;
}

void NiEffectState::RemoveOrdered(ListItem*& pkHead, NiDynamicEffect* pkEffect)
{
    const std::uint32_t uiKey = pkEffect->GetIndex();
    ListItem** ppkLink = &pkHead;
    while (*ppkLink && (*ppkLink)->m_pkEffect->GetIndex() < uiKey)
        ppkLink = &(*ppkLink)->m_pkNext;
    // Matches by index, as insertion does; an index that is not listed leaves the list unchanged.
    if (*ppkLink && (*ppkLink)->m_pkEffect->GetIndex() == uiKey)
    {
        ListItem* pkItem = *ppkLink;
        *ppkLink = pkItem->m_pkNext;
        delete pkItem;
    }
}

NiEffectState::ListItem* NiEffectState::CopyList(const ListItem* pkHead)
{
    ListItem* pkCopy = nullptr;
    // Points at the link to fill next, which keeps the source order without sorting again. The
    // last item's next stays null from its initialiser.
    ListItem** ppkTail = &pkCopy;
    for (const ListItem* pkWalk = pkHead; pkWalk; pkWalk = pkWalk->m_pkNext)
    {
        auto* pkItem = new ListItem;
        pkItem->m_pkEffect = pkWalk->m_pkEffect;
        *ppkTail = pkItem;
        ppkTail = &pkItem->m_pkNext;
    }
    return pkCopy;
}

void NiEffectState::FreeList(ListItem*& pkHead)
{
    while (pkHead)
    {
        // The next pointer must be read before its item is deleted. The head ends up null.
        ListItem* pkNext = pkHead->m_pkNext;
        delete pkHead;
        pkHead = pkNext;
    }
}

void NiEffectState::AddEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    // Raised before the kind is examined, so a duplicate also counts as a change.
    ++m_uiRevision;
    NiProperty::BumpGlobalRevision();
    const std::uint8_t ucType = pkEffect->GetEffectType();
    if (ucType <= NiDynamicEffect::MAX_LIGHT_TYPE)
    {
        InsertOrdered(m_pkLights, pkEffect);
        return;
    }
    if (ucType != NiDynamicEffect::TEXTURE_EFFECT)
        return;
    switch (pkEffect->GetTextureTypeForState())
    {
    case 0:
        InsertOrdered(m_pkProjLights, pkEffect);
        break;
    case 1:
        InsertOrdered(m_pkProjShadows, pkEffect);
        break;
    case 2:
        // One slot only: a later environment map replaces the earlier one.
        m_pkEnvironmentMap = pkEffect;
        break;
    case 3:
        m_pkFogMap = pkEffect;
        break;
    default:
        break;
    }
    m_bHasTextureEffects = true;
}

void NiEffectState::RemoveEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    ++m_uiRevision;
    NiProperty::BumpGlobalRevision();
    const std::uint8_t ucType = pkEffect->GetEffectType();
    if (ucType <= NiDynamicEffect::MAX_LIGHT_TYPE)
    {
        RemoveOrdered(m_pkLights, pkEffect);
    }
    else if (ucType == NiDynamicEffect::TEXTURE_EFFECT)
    {
        // The texture type is read anew here, so it must be the same as when the effect was added;
        // otherwise the wrong list is searched and the entry remains.
        switch (pkEffect->GetTextureTypeForState())
        {
        case 0:
            RemoveOrdered(m_pkProjLights, pkEffect);
            break;
        case 1:
            RemoveOrdered(m_pkProjShadows, pkEffect);
            break;
        case 2:
            // Clears the slot only if it still holds this effect, so removing a map that was
            // already replaced leaves its successor.
            if (m_pkEnvironmentMap == pkEffect)
                m_pkEnvironmentMap = nullptr;
            break;
        case 3:
            if (m_pkFogMap == pkEffect)
                m_pkFogMap = nullptr;
            break;
        default:
            break;
        }
    }
    // Recomputed from what is left, since other texture effects may remain.
    m_bHasTextureEffects = m_pkProjLights || m_pkProjShadows || m_pkEnvironmentMap || m_pkFogMap;
}

NiRefPtr<NiEffectState> NiEffectState::Copy() const
{
    // The copy's own revision starts at 0.
    NiRefPtr<NiEffectState> spCopy = new NiEffectState;
    spCopy->m_bHasTextureEffects = m_bHasTextureEffects;
    spCopy->m_pkLights = CopyList(m_pkLights);
    spCopy->m_pkProjLights = CopyList(m_pkProjLights);
    spCopy->m_pkProjShadows = CopyList(m_pkProjShadows);
    spCopy->m_pkEnvironmentMap = m_pkEnvironmentMap;
    spCopy->m_pkFogMap = m_pkFogMap;
    return spCopy;
}
