// CAppAttackResult: one attack result of the server (attacker, target, result code, amounts), shown when the
// attack animation, volley or projectile arrives: reactions, knock-backs, hit effects, camera shake, damage
// numbers, critical and miss captions and the battle chat line. CAppCombatResultList holds an actor's pending
// results. The server decides every hit; the client only shows it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CAppObjectBase;
class CAppCombatResultList;

class CAppAttackResult
{
public:
    enum
    {
        RESULT_MISS = 4,
        ACT_TYPE_NONE = 12,
        SKILL_INDEX_NONE = 255
    };

    // Everything one result shows; the target, or null when nothing was shown (a code outside 0-4, or an
    // attacker or target the registry does not know).
    static CAppObjectBase* Apply(const CAppAttackResult& kResult);
    // Parts 0 with flag 0: every result applied, removed and deleted in list order. Parts 1, or 0 with flag 1:
    // nothing. Parts 2 or more: each result replaced by that many parts (damage and second amount divided, the
    // remainder in the last part), appended in creation order for the list's owner to apply one at a time.
    static void ApplySplit(CAppCombatResultList& kList, int32_t iParts, int32_t iFlag);
    static void ApplyAll(CAppCombatResultList& kList) { ApplySplit(kList, 0, 0); }

    int32_t m_iAttackerID = 0;
    int32_t m_iTargetID = 0;
    int32_t m_iDisplayKind = 0;
    int32_t m_iDamage = 0;
    int32_t m_iResultCode = 0;
    int32_t m_iPartNumber = 1;
    int32_t m_iEffectActType = ACT_TYPE_NONE;
    uint16_t m_usEffectSkillIndex = SKILL_INDEX_NONE;
    int32_t m_iSecondAmount = 0;
    uint8_t m_ucSecondFlag = 0;
    int32_t m_iKey = 0;
    uint8_t m_ucCritical = 0;
    int32_t m_iMessageActType = ACT_TYPE_NONE;
    uint16_t m_usMessageSkillIndex = SKILL_INDEX_NONE;
};

// An actor's pending results in arrival order (cells may be empty), with the owner's object id and the key of
// the attack being played. Owns its results.
class CAppCombatResultList
{
public:
    CAppCombatResultList() = default;
    ~CAppCombatResultList() { RemoveAll(); }
    CAppCombatResultList(const CAppCombatResultList&) = delete;
    CAppCombatResultList& operator=(const CAppCombatResultList&) = delete;

    void Add(CAppAttackResult* pkResult) { m_kResults.push_back(pkResult); }
    std::size_t GetSize() const { return m_kResults.size(); }
    CAppAttackResult* GetAt(std::size_t uiIndex) const
    {
        return uiIndex < m_kResults.size() ? m_kResults[uiIndex] : nullptr;
    }
    // Removes and returns the first result (null when the list is empty).
    CAppAttackResult* TakeFirst();
    void RemoveAll();

    int32_t m_iOwnerID = -1;
    int32_t m_iAttackKey = 0;

private:
    std::vector<CAppAttackResult*> m_kResults;
};

// The amount over an actor's node: "+%d" for display kinds 2 and 3, else "%d"; players, player ships and pets in
// digit set 2 for kinds 1 and 3 and 0 otherwise, monsters, monster ships and NPCs in digit set 1, other classes
// none; 2.5 times larger at sea.
void ShowActorDamageNumber(CAppObjectBase* pkObject, int32_t iAmount, int32_t iDisplayKind, bool bCritical, bool bSea);
// The critical (0) or miss (1) caption over an actor: caption group 0 for the player side, 1 for monsters and
// NPCs, none for other classes; 2.5 times larger at sea.
void ShowActorFontEffect(CAppObjectBase* pkObject, int32_t iKind, bool bSea);
