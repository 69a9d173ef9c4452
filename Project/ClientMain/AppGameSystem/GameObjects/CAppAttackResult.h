// CAppAttackResult: one attack result of the server (attacker, target, result code, amounts), shown when the
// attack animation, volley or projectile arrives: reactions, knock-backs, hit effects, camera shake, damage
// numbers, critical and miss captions and the battle chat line. The record is plain data the actors fill through
// its setters; Apply and ApplySplit belong to the item and skill effect library, which the world-object code
// reaches through CAppObjectCombatServices. The server decides every hit; the client only shows it. Main thread, or
// a loader thread under the global lock.
#pragma once

#include <cstdint>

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

    CAppAttackResult() = default;
    CAppAttackResult(int32_t iAttackerID, int32_t iTargetID) : m_iAttackerID(iAttackerID), m_iTargetID(iTargetID) {}

    int32_t GetAttackerID() const { return m_iAttackerID; }
    void SetAttackerID(int32_t iID) { m_iAttackerID = iID; }
    int32_t GetTargetID() const { return m_iTargetID; }
    void SetTargetID(int32_t iID) { m_iTargetID = iID; }
    int32_t GetDisplayFlag() const { return m_iDisplayKind; }
    void SetDisplayFlag(int32_t iFlag) { m_iDisplayKind = iFlag; }
    int32_t GetDamage() const { return m_iDamage; }
    void SetDamage(int32_t iDamage) { m_iDamage = iDamage; }
    int32_t GetResult() const { return m_iResultCode; }
    void SetResult(int32_t iResult) { m_iResultCode = iResult; }
    int32_t GetPart() const { return m_iPartNumber; }
    void SetPart(int32_t iPart) { m_iPartNumber = iPart; }
    int32_t GetActType() const { return m_iEffectActType; }
    // A message value of 255 (none) is stored as 12.
    void SetActType(int32_t iActType) { m_iEffectActType = iActType == 255 ? int32_t(ACT_TYPE_NONE) : iActType; }
    uint16_t GetActionIndex() const { return m_usEffectSkillIndex; }
    void SetActionIndex(uint16_t usIndex) { m_usEffectSkillIndex = usIndex; }
    int32_t GetSecondAmount() const { return m_iSecondAmount; }
    void SetSecondAmount(int32_t iAmount) { m_iSecondAmount = iAmount; }
    uint8_t GetSecondFlag() const { return m_ucSecondFlag; }
    void SetSecondFlag(uint8_t ucFlag) { m_ucSecondFlag = ucFlag; }
    uint32_t GetActSerial() const { return uint32_t(m_iKey); }
    void SetActSerial(uint32_t uiSerial) { m_iKey = int32_t(uiSerial); }
    uint8_t GetCritical() const { return m_ucCritical; }
    void SetCritical(uint8_t ucCritical) { m_ucCritical = ucCritical; }
    int32_t GetMessageActType() const { return m_iMessageActType; }
    void SetMessageActType(int32_t iActType) { m_iMessageActType = iActType; }
    uint16_t GetMessageActionIndex() const { return m_usMessageSkillIndex; }
    void SetMessageActionIndex(uint16_t usIndex) { m_usMessageSkillIndex = usIndex; }

    // The act serial (the server's serial of the act that produced the hit) is kept in m_iKey.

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
