/*
 * Sorts the records handed to it into groups by polarity and set, and keeps the display lists
 * pointing at live records. AddBuff and AddCondition take ownership; a record dies when it is
 * replaced, pushed out, removed or cleared. The display lists share the same pointers without
 * owning them, so each path that deletes a displayed record must drop or overwrite its entry there
 * as well. Effects are attached either on adding or by a later call, and go with the record.
 */
#include "CAppActorBuffList.h"

#include <algorithm>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorBuff.h"

namespace
{
// SET_NONE is no ship set, so conditions without a set land in the character group.
bool IsShipSet(int32_t iSet)
{
    return iSet == CAppActorBuff::SET_SHIP || iSet == CAppActorBuff::SET_SHIP_ITEM;
}
} // namespace

bool CAppActorBuffList::Insert(std::vector<CAppActorBuff*>& kGroup, CAppActorBuff* pkBuff)
{
    for (CAppActorBuff*& pkHeld : kGroup)
    {
        // Records match by action code, not by buff id, so a recast with a new id takes over the
        // old record's index.
        if (pkHeld->IsSameAction(pkBuff->GetCode()))
        {
            ForgetDisplay(pkHeld);
            delete pkHeld;
            pkHeld = pkBuff;
            return true;
        }
    }
    // With 16 records held, a new code deletes index 0, moves the others down by one and lands at
    // index 15. This still returns false, as nothing of the same code was replaced.
    if (kGroup.size() >= GROUP_SIZE)
    {
        ForgetDisplay(kGroup.front());
        delete kGroup.front();
        kGroup.erase(kGroup.begin());
    }
    kGroup.push_back(pkBuff);
    return false;
}

void CAppActorBuffList::ForgetDisplay(const CAppActorBuff* pkBuff)
{
    // Compares pointers without reading the records, and searches both lists so that the polarity
    // need not be known.
    for (std::vector<CAppActorBuff*>& kList : m_akDisplay)
        kList.erase(std::remove(kList.begin(), kList.end(), pkBuff), kList.end());
}

// Takes ownership in every case, even when it returns false: a record of no set is deleted here,
// and a stored one may still be waiting for its effects. The caller cannot tell these apart by the
// result.
bool CAppActorBuffList::AddBuff(CAppActorBuff* pkBuff)
{
    if (!pkBuff)
        return false;
    // Any non-zero polarity counts as 1, the same folding GetDisplay uses.
    const int32_t iPolarity = pkBuff->GetPolarity() ? 1 : 0;
    bool bReplaced = false;
    const int32_t iSet = pkBuff->GetSet();
    if (iSet == CAppActorBuff::SET_NONE)
    {
        // A record of no set has no group to live in.
        delete pkBuff;
        return false;
    }
    // The display entry first, so that a replaced record's place in it is kept.
    if (!pkBuff->IsSingleSlot())
    {
        std::vector<CAppActorBuff*>& kDisplay = m_akDisplay[iPolarity];
        auto kIt = std::find_if(kDisplay.begin(), kDisplay.end(),
                                [&](const CAppActorBuff* pkHeld) { return pkHeld->IsSameAction(pkBuff->GetCode()); });
        if (kIt != kDisplay.end())
            *kIt = pkBuff;
        else
        {
            // A full list drops only its oldest pointer; the record itself still belongs to its
            // group.
            if (kDisplay.size() >= GROUP_SIZE)
                kDisplay.erase(kDisplay.begin());
            kDisplay.push_back(pkBuff);
        }
    }
    if (iSet == CAppActorBuff::SET_SHIP || iSet == CAppActorBuff::SET_SHIP_ITEM)
        bReplaced = Insert(m_akGroups[iPolarity ? SHIP_DEBUFFS : SHIP_BUFFS], pkBuff);
    else if (iSet == CAppActorBuff::SET_CHARACTER || iSet == CAppActorBuff::SET_CHARACTER_ITEM)
    {
        if (pkBuff->IsSingleSlot())
        {
            // The single slot holds one record whatever its code. bReplaced stays false here, so
            // taking over the slot does not by itself attach the new effects.
            if (m_pkSingle)
            {
                ForgetDisplay(m_pkSingle);
                delete m_pkSingle;
            }
            m_pkSingle = pkBuff;
        }
        else
            bReplaced = Insert(m_akGroups[iPolarity ? DEBUFFS : BUFFS], pkBuff);
    }
    const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    const bool bOwnTextKeyHit =
        pkBuff->GetCasterID() == int32_t(GetAvatarObjectID()) && pkAvatar && pkAvatar->GetTextKeyHitMode();
    // A replaced record released its effects when it was deleted, so its successor attaches now;
    // otherwise the visuals would vanish until the caster's hit.
    if (pkBuff->GetCasterID() == -1 || bReplaced || bOwnTextKeyHit)
    {
        pkBuff->AttachEffects();
        return pkBuff->IsAttached();
    }
    return false;
}

void CAppActorBuffList::RemoveBuff(int32_t iBuffID)
{
    // The display lists must go first: the predicate reads the buff id through each pointer, which
    // would be freed memory once the record is deleted below.
    for (std::vector<CAppActorBuff*>& kList : m_akDisplay)
        kList.erase(std::remove_if(kList.begin(), kList.end(),
                                   [&](const CAppActorBuff* pkBuff) { return pkBuff->GetBuffID() == iBuffID; }),
                    kList.end());
    for (Group eGroup : {BUFFS, SHIP_BUFFS, DEBUFFS, SHIP_DEBUFFS})
    {
        std::vector<CAppActorBuff*>& kGroup = m_akGroups[eGroup];
        for (auto kIt = kGroup.begin(); kIt != kGroup.end(); ++kIt)
        {
            if ((*kIt)->GetBuffID() == iBuffID)
            {
                delete *kIt;
                kGroup.erase(kIt);
                // Leaves at the first match, since the erase has invalidated kIt. The single slot
                // is therefore reached only when no group held the id.
                return;
            }
        }
    }
    if (m_pkSingle && m_pkSingle->GetBuffID() == iBuffID)
    {
        delete m_pkSingle;
        m_pkSingle = nullptr;
    }
}

// Conditions get no display entry, and their effects are not attached here but by
// AttachConditionEffects or AttachCasterEffects.
void CAppActorBuffList::AddCondition(CAppActorBuff* pkCondition)
{
    if (!pkCondition)
        return;
    Insert(m_akGroups[IsShipSet(pkCondition->GetSet()) ? SHIP_CONDITIONS : CONDITIONS], pkCondition);
}

bool CAppActorBuffList::RemoveCondition(int32_t iActType, uint16_t usIndex)
{
    // The probe only turns (act type, index) into an action code. It has no owner and attaches
    // nothing, so its destructor has no effects to release.
    CAppActorBuff kProbe(nullptr);
    if (!kProbe.SetCondition(iActType, usIndex))
        return false;
    for (Group eGroup : {CONDITIONS, SHIP_CONDITIONS})
    {
        std::vector<CAppActorBuff*>& kGroup = m_akGroups[eGroup];
        for (auto kIt = kGroup.begin(); kIt != kGroup.end(); ++kIt)
        {
            if ((*kIt)->IsSameAction(kProbe.GetCode()))
            {
                delete *kIt;
                kGroup.erase(kIt);
                return true;
            }
        }
    }
    return false;
}

// fTime must run on the same clock as GetGlobalTime, from which the records took their start time.
void CAppActorBuffList::Update(float fTime)
{
    // The display lists point at group records, which the groups update already.
    ForEachRecord([&](CAppActorBuff* pkBuff) { pkBuff->Update(fTime); });
}

void CAppActorBuffList::AttachCasterEffects(int32_t iCasterID)
{
    ForEachRecord(
        [&](CAppActorBuff* pkBuff)
        {
            // Records already attached are passed over. Item sets never become attached, so they
            // come through here each time and AttachEffects turns them away.
            if (pkBuff->GetCasterID() == iCasterID && !pkBuff->IsAttached())
                pkBuff->AttachEffects();
        });
}

// Does not ask IsAttached, so slots that could not be filled earlier are tried again. The single
// slot and the conditions are not touched.
void CAppActorBuffList::RefreshEffects(bool bShip)
{
    const Group aeGroups[2] = {bShip ? SHIP_BUFFS : BUFFS, bShip ? SHIP_DEBUFFS : DEBUFFS};
    for (Group eGroup : aeGroups)
        for (CAppActorBuff* pkBuff : m_akGroups[eGroup])
            pkBuff->AttachEffects();
}

// The records stay in their groups and keep counting down; RefreshEffects can bring the effects
// back.
void CAppActorBuffList::DetachSetEffects(bool bShip)
{
    const Group aeGroups[2] = {bShip ? SHIP_BUFFS : BUFFS, bShip ? SHIP_DEBUFFS : DEBUFFS};
    for (Group eGroup : aeGroups)
        for (CAppActorBuff* pkBuff : m_akGroups[eGroup])
            pkBuff->DetachEffects();
}

void CAppActorBuffList::AttachConditionEffects()
{
    for (Group eGroup : {CONDITIONS, SHIP_CONDITIONS})
        for (CAppActorBuff* pkBuff : m_akGroups[eGroup])
            pkBuff->AttachEffects();
}

void CAppActorBuffList::DetachConditionEffects()
{
    for (Group eGroup : {CONDITIONS, SHIP_CONDITIONS})
        for (CAppActorBuff* pkBuff : m_akGroups[eGroup])
            pkBuff->DetachEffects();
}

void CAppActorBuffList::SetEffectsHidden(bool bHidden)
{
    ForEachRecord([&](CAppActorBuff* pkBuff) { pkBuff->SetEffectsHidden(bHidden); });
}

// Changes only the pointer: effects already attached stay on the nodes they were created on.
void CAppActorBuffList::SetOwner(CAppActorBase* pkOwner)
{
    ForEachRecord([&](CAppActorBuff* pkBuff) { pkBuff->SetOwner(pkOwner); });
}

void CAppActorBuffList::ForgetOwner(const CAppActorBase* pkOwner)
{
    ForEachRecord(
        [&](CAppActorBuff* pkBuff)
        {
            if (pkBuff->GetOwner() != pkOwner)
                return;
            // After this the record has no owner, and AttachEffects does nothing until SetOwner
            // supplies a new one.
            pkBuff->DetachEffects();
            pkBuff->SetOwner(nullptr);
        });
}

void CAppActorBuffList::Clear()
{
    // Only pointers are dropped here; the records are deleted once, through their group or the
    // single slot.
    for (std::vector<CAppActorBuff*>& kList : m_akDisplay)
        kList.clear();
    for (std::vector<CAppActorBuff*>& kGroup : m_akGroups)
    {
        for (CAppActorBuff* pkBuff : kGroup)
            delete pkBuff;
        kGroup.clear();
    }
    delete m_pkSingle;
    m_pkSingle = nullptr;
}
