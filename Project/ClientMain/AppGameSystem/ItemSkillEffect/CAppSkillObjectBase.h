// CAppSkillObjectBase: a learnt skill in a skill list or quick slot, with its passive, active and load kinds: its
// rows, list slot, level, two cooldowns, repeat timer, icon tint and toggle; it describes itself as an icon, makes
// skill links and tells how it may be aimed at a world object. Timer changes are pushed into its links.
// Created by the skill lists; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppGameObjectBase.h"

struct CAppSkillActionRecord;
struct CAppSkillActionResRecord;
class CAppObjectBase;

class CAppSkillObjectBase : public CAppGameObjectBase
{
    NiDeclareTypeRecord(CAppSkillObjectBase, CAppGameObjectBase)
public:
    // Target relations of GetTargetRelation.
    enum
    {
        TARGET_INVALID = -1,
        TARGET_FRIEND = 0,
        TARGET_SELF = 1,
        TARGET_ENEMY = 2,
        TARGET_OTHER_KIND = 3
    };

    const char* GetName() const override;
    bool MatchesIcon(const CAppIconData* pkIcon) const override;
    CAppIconData* CreateIcon() override;
    std::string GetDebugString() const override { return " "; }

    virtual bool IsCooldownDone() const { return true; }
    virtual void SetCooldown(float, float) {}
    virtual void GetCooldown(float& fTotal, float& fElapsed) const { fTotal = fElapsed = 0.0f; }
    virtual bool IsSecondCooldownDone() const { return true; }
    virtual void SetSecondCooldown(float, float) { m_fCool2Total = m_fCool2Elapsed = 0.0f; }
    virtual void GetSecondCooldown(float& fTotal, float& fElapsed) const { fTotal = fElapsed = 0.0f; }
    virtual void SetLinkToggle(bool) {}
    virtual void GetLinkToggle(uint8_t&) const {}
    virtual void SetRepeatTimer(float, float) {}
    virtual void GetRepeatTimer(float& fInterval, float& fElapsed) const { fInterval = fElapsed = 0.0f; }
    // 1 the avatar itself, 0 a friendly player, 2 an enemy, 3 not this skill's kind of target, -1 not valid.
    virtual int32_t GetTargetRelation(const CAppObjectBase*) const { return TARGET_INVALID; }
    virtual bool IsToggled() const { return false; }

    const CAppSkillActionRecord* GetSkillData() const { return m_pkSkillData; }
    const CAppSkillActionResRecord* GetResData() const { return m_pkResData; }
    std::string GetIconName() const;
    // The code at byte 4 of the action row ("" without one).
    const char* GetSkillCode() const;
    int32_t GetSkillType() const { return RowI32(52); }
    int32_t GetSkillLevelValue() const { return RowI32(72); }
    std::string GetTargetLetters() const;
    int32_t GetSkillIndex() const { return m_iSkillIndex; }
    int32_t GetSkillTableKind() const { return m_iActType; }
    void SetSkillTableKind(int32_t iActType) { m_iActType = iActType; }
    // The skill's slot in the skill list, the number the server and the quick slots know it by (255: in no list).
    uint8_t GetListIndex() const { return m_ucListIndex; }
    void SetListIndex(uint8_t ucIndex) { m_ucListIndex = ucIndex; }
    // The place in the list's array where the skill was put (-1: none); the slot need not match it.
    int32_t GetListPosition() const { return m_iListPosition; }
    void SetListPosition(int32_t iPosition) { m_iListPosition = iPosition; }
    int32_t GetLevel() const { return m_iLevel; }
    void SetLevel(int32_t iLevel) { m_iLevel = iLevel; }
    bool IsLearnt() const { return m_ucLearnt != 0; }
    void SetLearnt(bool bLearnt) { m_ucLearnt = bLearnt ? 1 : 0; }
    void GetIconColour(float& fR, float& fG, float& fB) const
    {
        fR = m_afColour[0];
        fG = m_afColour[1];
        fB = m_afColour[2];
    }
    void SetIconColour(float fR, float fG, float fB)
    {
        m_afColour[0] = fR;
        m_afColour[1] = fG;
        m_afColour[2] = fB;
    }
    void SetToggled(bool bToggled) { m_ucToggled = bToggled ? 1 : 0; }
    // The value reaches the i32 at byte 112 / 176 of the action row.
    bool ReachesRowValue112(int32_t iValue) const { return iValue >= RowI32(112); }
    bool ReachesRowValue176(int32_t iValue) const { return iValue >= RowI32(176); }
    int32_t RowI32(uint32_t uiOffset) const;

protected:
    // Looks the rows up for the act type and index (the default resource table's first row when missing).
    CAppSkillObjectBase(int32_t iActType, int32_t iSkillIndex, int32_t iKind);
    // Writes the timer pair into the links' copies (pair 0, 1 or 2).
    void PushTimer(int32_t iPair, float fTotal, float fElapsed);
    // The shared rules of active and load skills; bActive picks the active differences.
    int32_t GetTargetRelationOf(const CAppObjectBase* pkObject, bool bActive) const;
    // Ticks a cooldown pair: both become 0 when it ends.
    static void TickCooldown(float& fTotal, float& fElapsed, float fDelta);

    int32_t m_iSkillIndex;
    int32_t m_iActType;
    const CAppSkillActionRecord* m_pkSkillData = nullptr;
    const CAppSkillActionResRecord* m_pkResData = nullptr;
    uint8_t m_ucListIndex = 255;
    int32_t m_iListPosition = -1;
    int32_t m_iLevel = -1;
    uint8_t m_ucLearnt = 0;
    float m_fCool1Total = 0.0f, m_fCool1Elapsed = 0.0f;
    float m_fCool2Total = 0.0f, m_fCool2Elapsed = 0.0f;
    float m_fRepeatInterval = 0.0f, m_fRepeatElapsed = 0.0f;
    float m_afColour[3] = {1.0f, 1.0f, 1.0f};
    uint8_t m_ucToggled = 0;
};

class CAppPassiveSkillObject : public CAppSkillObjectBase
{
    NiDeclareTypeRecord(CAppPassiveSkillObject, CAppSkillObjectBase)
public:
    CAppPassiveSkillObject(int32_t iActType, int32_t iSkillIndex);
    CAppLinkObjectBase* CreateLink() override;
};

// The cooldown pair of active and load skills (not a kind of its own: both keep CAppSkillObjectBase as their
// type record's base).
class CAppCooldownSkillObject : public CAppSkillObjectBase
{
public:
    bool IsCooldownDone() const override { return m_fCool1Elapsed >= m_fCool1Total; }
    // Stores the pair; pushed into the links only when it is running (total not 0 and not equal to elapsed).
    void SetCooldown(float fTotal, float fElapsed) override;
    void GetCooldown(float& fTotal, float& fElapsed) const override;
    bool IsSecondCooldownDone() const override { return m_fCool2Elapsed >= m_fCool2Total; }
    void SetSecondCooldown(float fTotal, float fElapsed) override;
    void GetSecondCooldown(float& fTotal, float& fElapsed) const override;
    CAppLinkObjectBase* CreateLink() override;

protected:
    using CAppSkillObjectBase::CAppSkillObjectBase;
    // Ticks both cooldowns.
    void TickCooldowns(float fDelta);
};

class CAppActiveSkillObject : public CAppCooldownSkillObject
{
    NiDeclareTypeRecord(CAppActiveSkillObject, CAppSkillObjectBase)
public:
    CAppActiveSkillObject(int32_t iActType, int32_t iSkillIndex);
    void Update(float fTime, float fDelta) override;
    void SetLinkToggle(bool bToggle) override;
    void GetLinkToggle(uint8_t& ucToggle) const override { ucToggle = m_ucToggled; }
    void SetRepeatTimer(float fInterval, float fElapsed) override;
    void GetRepeatTimer(float& fInterval, float& fElapsed) const override;
    int32_t GetTargetRelation(const CAppObjectBase* pkObject) const override;
    bool IsToggled() const override { return m_ucToggled != 0; }
};

class CAppLoadSkillObject : public CAppCooldownSkillObject
{
    NiDeclareTypeRecord(CAppLoadSkillObject, CAppSkillObjectBase)
public:
    CAppLoadSkillObject(int32_t iActType, int32_t iSkillIndex);
    void Update(float fTime, float fDelta) override;
    int32_t GetTargetRelation(const CAppObjectBase* pkObject) const override;
};
