// CAppActorBuffList: an actor's active buffs, debuffs and conditions, in six groups of at most GROUP_SIZE records
// (character and ship buffs, debuffs and conditions) plus one single slot, and two display lists (every buff and
// every debuff outside the single slot) that the HUD and the target panels draw as icons. Groups stay packed in
// arrival order; a record beyond GROUP_SIZE replaces the group's oldest. Owns the records of the groups and the
// single slot; the display lists only point at them. Held by value in each actor. Main thread, or a loader thread
// under the global lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CAppActorBase;
class CAppActorBuff;

class CAppActorBuffList
{
public:
    static constexpr std::size_t GROUP_SIZE = 16;
    enum Group : int32_t
    {
        BUFFS = 0,
        SHIP_BUFFS,
        DEBUFFS,
        SHIP_DEBUFFS,
        CONDITIONS,
        SHIP_CONDITIONS,
        GROUP_COUNT
    };

    CAppActorBuffList() = default;
    ~CAppActorBuffList() { Clear(); }
    CAppActorBuffList(const CAppActorBuffList&) = delete;
    CAppActorBuffList& operator=(const CAppActorBuffList&) = delete;

    // Takes the record: a record of the same action code in its group is replaced at its index. Its effects show
    // at once for a caster-less buff, a replacement, or the local player's own buff in text-key hit mode; else
    // when AttachCasterEffects runs for its caster (the hit arrives). True when they were attached.
    bool AddBuff(CAppActorBuff* pkBuff);
    // The display entries and the first record of the buff id go.
    void RemoveBuff(int32_t iBuffID);
    void AddCondition(CAppActorBuff* pkCondition);
    // The condition of the action code of (act type, index); false when none was held.
    bool RemoveCondition(int32_t iActType, uint16_t usIndex);
    void Update(float fTime);
    void AttachCasterEffects(int32_t iCasterID);
    // Attach (refresh) or detach the effects of the ship groups (flag set) or the character groups.
    void RefreshEffects(bool bShip);
    void DetachSetEffects(bool bShip);
    void AttachConditionEffects();
    void DetachConditionEffects();
    void SetEffectsHidden(bool bHidden);
    void SetOwner(CAppActorBase* pkOwner);
    // The records of that owner lose their effects and their owner (the actor goes while the list stays).
    void ForgetOwner(const CAppActorBase* pkOwner);
    void Clear();

    std::size_t GetCount(Group eGroup) const { return m_akGroups[eGroup].size(); }
    CAppActorBuff* GetAt(Group eGroup, std::size_t uiIndex) const
    {
        return uiIndex < m_akGroups[eGroup].size() ? m_akGroups[eGroup][uiIndex] : nullptr;
    }
    CAppActorBuff* GetBuff(std::size_t uiIndex) const { return GetAt(BUFFS, uiIndex); }
    CAppActorBuff* GetDebuff(std::size_t uiIndex) const { return GetAt(DEBUFFS, uiIndex); }
    std::size_t GetBuffCount() const { return GetCount(BUFFS); }
    std::size_t GetDebuffCount() const { return GetCount(DEBUFFS); }
    CAppActorBuff* GetSingle() const { return m_pkSingle; }
    // The display lists: polarity 0 and polarity 1.
    std::size_t GetDisplayCount(int32_t iPolarity) const { return m_akDisplay[iPolarity ? 1 : 0].size(); }
    CAppActorBuff* GetDisplay(int32_t iPolarity, std::size_t uiIndex) const
    {
        const std::vector<CAppActorBuff*>& kList = m_akDisplay[iPolarity ? 1 : 0];
        return uiIndex < kList.size() ? kList[uiIndex] : nullptr;
    }
    // Every record of the six groups and the single slot, in group order.
    template <class Functor> void ForEachRecord(Functor&& kFunctor) const
    {
        for (const std::vector<CAppActorBuff*>& kGroup : m_akGroups)
            for (CAppActorBuff* pkBuff : kGroup)
                kFunctor(pkBuff);
        if (m_pkSingle)
            kFunctor(m_pkSingle);
    }

private:
    // Into the group: replaces a record of the same code (deleting it; true) or appends.
    bool Insert(std::vector<CAppActorBuff*>& kGroup, CAppActorBuff* pkBuff);
    void ForgetDisplay(const CAppActorBuff* pkBuff);

    std::vector<CAppActorBuff*> m_akGroups[GROUP_COUNT];
    CAppActorBuff* m_pkSingle = nullptr;
    std::vector<CAppActorBuff*> m_akDisplay[2];
};
