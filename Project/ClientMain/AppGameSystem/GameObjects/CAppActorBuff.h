// CAppActorBuff: one active buff, debuff or condition of an actor: the server's buff id, who cast it, how long it
// lasts, which set it belongs to (character or ship, plain or item) and up to five effects on named nodes of the
// owner's model. Its skill-action data comes through CAppObjectResourceServices::FindBuffData as a neutral view. Owned
// by the CAppActorBuffList group that holds it. Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>

class CAppActorBase;
class CAppEffectBase;
class CAppIconData;

// The skill-action data of a buff or condition that the lists read (data tables; null texts are empty).
struct CAppBuffData
{
    static constexpr int32_t EFFECTS = 5;

    char m_acCode[13] = {};
    char m_acName[33] = {};
    // The four lasting effect entries: type and value (type 36 locks actions, 59 movement, when the value is > 0).
    int32_t m_aiEffectType[4] = {};
    float m_afEffectValue[4] = {};
    // 2: a buff; anything else a debuff.
    int32_t m_iBenefit = 0;
    // 2: permanent.
    int32_t m_iDurationKind = 0;
    int32_t m_iDurationMs = 0;
    // -1: the act has no condition.
    int32_t m_iCondition = -1;
    // The effect file and attach node of each visual entry of the buff (or condition) description.
    char m_aacEffectFiles[EFFECTS][33] = {};
    char m_aacEffectNodes[EFFECTS][13] = {};
    // The icon of the buff: icon-set name, the resource record's first 16-bit value and its skill code's act type.
    char m_acIconSet[33] = {};
    int32_t m_iIconValue = 0;
    int32_t m_iIconActType = 0;
};

class CAppActorBuff
{
public:
    static constexpr int32_t EFFECTS = CAppBuffData::EFFECTS;
    enum : int32_t
    {
        SET_CHARACTER = 0,
        SET_SHIP = 1,
        SET_CHARACTER_ITEM = 2,
        SET_SHIP_ITEM = 3,
        SET_NONE = -1
    };

    explicit CAppActorBuff(CAppActorBase* pkOwner) : m_pkOwner(pkOwner) {}
    ~CAppActorBuff();
    CAppActorBuff(const CAppActorBuff&) = delete;
    CAppActorBuff& operator=(const CAppActorBuff&) = delete;

    // The set of an act type: 2, 3, 6, 9, 10 character; 4, 5 ship; 7 character item; 8 ship item; else none.
    static int32_t SetOfActType(int32_t iActType);

    // False when the tables have no data for (act type, index); the start time is the application time.
    bool SetBuff(int32_t iCasterID, int32_t iBuffID, int32_t iPolarity, uint8_t ucSingleSlot, float fDuration,
                 int32_t iActType, uint16_t usIndex);
    bool SetCondition(int32_t iActType, uint16_t usIndex);
    // The effects of the description on the owner's model nodes (not for item sets; filled slots are kept).
    void AttachEffects();
    void DetachEffects();
    // Attached effects advance; a timed record's remaining time is recomputed.
    void Update(float fTime)
    {
        if (m_iAttachedCount > 0)
            UpdateEffects(fTime);
        if (m_fDuration > 0.0f && m_fStartTime != 0.0f)
            m_fRemaining = m_fDuration - (fTime - m_fStartTime);
    }
    void SetEffectsHidden(bool bHidden);
    bool IsSameAction(const char* pcCode) const;
    bool HasName(const char* pcName) const;
    // A new icon data object (the caller owns it).
    CAppIconData* CreateIconData() const;

    const CAppBuffData& GetData() const { return m_kData; }
    const char* GetCode() const { return m_kData.m_acCode; }
    int32_t GetBuffID() const { return m_iBuffID; }
    int32_t GetPolarity() const { return m_iPolarity; }
    float GetDuration() const { return m_fDuration; }
    float GetStartTime() const { return m_fStartTime; }
    float GetRemaining() const { return m_fRemaining; }
    bool IsSingleSlot() const { return m_ucSingleSlot != 0; }
    bool IsAttached() const { return m_ucAttached != 0; }
    bool IsCondition() const { return m_bCondition; }
    int32_t GetCasterID() const { return m_iCasterID; }
    int32_t GetSet() const { return m_iSet; }
    int32_t GetAttachedCount() const { return m_iAttachedCount; }
    int32_t GetActType() const { return m_iActType; }
    uint16_t GetActionIndex() const { return m_usActionIndex; }
    CAppEffectBase* GetEffect(int32_t iIndex) const
    {
        return iIndex >= 0 && iIndex < EFFECTS ? m_apkEffects[iIndex] : nullptr;
    }
    CAppActorBase* GetOwner() const { return m_pkOwner; }
    void SetOwner(CAppActorBase* pkOwner) { m_pkOwner = pkOwner; }

private:
    void UpdateEffects(float fTime);

    // What every frame's update reads comes first, in one cache line.
    float m_fDuration = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fRemaining = 0.0f;
    int32_t m_iAttachedCount = 0;
    CAppEffectBase* m_apkEffects[EFFECTS] = {};
    int32_t m_iBuffID = 0;
    int32_t m_iPolarity = 0;
    uint8_t m_ucSingleSlot = 0;
    uint8_t m_ucAttached = 0;
    bool m_bCondition = false;
    CAppBuffData m_kData;
    int32_t m_iCasterID = 0;
    int32_t m_iSet = SET_NONE;
    int32_t m_iActType = 0;
    CAppActorBase* m_pkOwner;
    uint16_t m_usActionIndex = 0;
};
