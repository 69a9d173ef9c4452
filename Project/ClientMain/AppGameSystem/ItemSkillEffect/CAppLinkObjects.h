// The nine link classes: equipment, accessory and pet items, consumables and quest scrolls (kept by item type
// and index where stacks come and go), skills, social and normal actions, and the bonus skill. Each is created
// by its object's CreateLink (through CreateAndAddLink) and unregisters itself when deleted. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppLinkObjectBase.h"

class CAppItemBase;
class CAppSkillObjectBase;
class CAppItemSocialAction;
class CAppNormalActionObject;
class CAppBonusSkillObject;

// Base of the links that hold a pointer to their object and forward the icon slots to it.
class CAppLinkForwarding : public CAppLinkObjectBase
{
public:
    explicit CAppLinkForwarding(CAppGameObjectBase* pkObject);
    ~CAppLinkForwarding() override;
    const char* GetName() const override;
    bool MatchesIcon(const CAppIconData* pkIcon) const override;
    CAppIconData* CreateIcon() override;
    void OnLinkedObjectChanged(int32_t, int32_t, int32_t) override {}
    CAppGameObjectBase* GetLinkedObject() const { return m_pkObject; }

protected:
    CAppGameObjectBase* m_pkObject;
};

class CAppLinkEquipItem : public CAppLinkForwarding
{
    NiDeclareTypeRecord(CAppLinkEquipItem, CAppLinkObjectBase)
public:
    explicit CAppLinkEquipItem(CAppItemBase* pkItem);
    std::string GetDebugString() const override;
    CAppItemBase* GetItem() const;
    uint16_t GetSerial() const { return m_usSerial; }

private:
    uint16_t m_usSerial;
};

class CAppLinkAccesorryItem : public CAppLinkForwarding
{
    NiDeclareTypeRecord(CAppLinkAccesorryItem, CAppLinkObjectBase)
public:
    explicit CAppLinkAccesorryItem(CAppItemBase* pkItem);
    std::string GetDebugString() const override { return " "; }
    CAppItemBase* GetItem() const;
};

class CAppLinkPetItem : public CAppLinkForwarding
{
    NiDeclareTypeRecord(CAppLinkPetItem, CAppLinkObjectBase)
public:
    explicit CAppLinkPetItem(CAppItemBase* pkItem);
    std::string GetDebugString() const override { return " "; }
    CAppItemBase* GetItem() const;
};

class CAppLinkSkill : public CAppLinkForwarding
{
    NiDeclareTypeRecord(CAppLinkSkill, CAppLinkObjectBase)
public:
    explicit CAppLinkSkill(CAppSkillObjectBase* pkSkill);
    bool MatchesIcon(const CAppIconData* pkIcon) const override;
    std::string GetDebugString() const override;
    void Update(float fTime, float fDelta) override;

    CAppSkillObjectBase* GetSkill() const;
    uint8_t GetListIndex() const;
    // The linked skill and the given one have the same skill code in their rows.
    bool IsSameSkill(const CAppSkillObjectBase* pkSkill) const;
    CAppLinkTimers& GetTimers() { return m_kTimers; }
    const CAppLinkTimers& GetTimers() const { return m_kTimers; }
    void SetToggle(bool bToggle) { m_kTimers.m_ucFlag = bToggle ? 1 : 0; }
    bool GetToggle() const { return m_kTimers.m_ucFlag != 0; }

private:
    CAppLinkTimers m_kTimers;
};

class CAppLinkSocialAction : public CAppLinkForwarding
{
    NiDeclareTypeRecord(CAppLinkSocialAction, CAppLinkObjectBase)
public:
    explicit CAppLinkSocialAction(CAppItemSocialAction* pkAction);
    std::string GetDebugString() const override;
    CAppItemSocialAction* GetAction() const;
    int32_t GetSlot() const;
};

class CAppLinkNormalAction : public CAppLinkForwarding
{
    NiDeclareTypeRecord(CAppLinkNormalAction, CAppLinkObjectBase)
public:
    explicit CAppLinkNormalAction(CAppNormalActionObject* pkAction);
    std::string GetDebugString() const override;
    void Update(float fTime, float fDelta) override;
    CAppNormalActionObject* GetAction() const;
    int32_t GetActionID() const;
    CAppLinkTimers& GetTimers() { return m_kTimers; }

private:
    CAppLinkTimers m_kTimers;
};

class CAppLinkBonusSkill : public CAppLinkForwarding
{
    NiDeclareTypeRecord(CAppLinkBonusSkill, CAppLinkObjectBase)
public:
    explicit CAppLinkBonusSkill(CAppBonusSkillObject* pkSkill);
    std::string GetDebugString() const override;
};

// Stands for every bag stack of one consumable type and index: its icon follows whichever stack is first in the
// bag and shows the bag total.
class CAppLinkConsumItem : public CAppLinkObjectBase
{
    NiDeclareTypeRecord(CAppLinkConsumItem, CAppLinkObjectBase)
public:
    explicit CAppLinkConsumItem(CAppItemBase* pkItem);
    ~CAppLinkConsumItem() override;
    const char* GetName() const override { return m_kName.c_str(); }
    bool MatchesIcon(const CAppIconData* pkIcon) const override;
    CAppIconData* CreateIcon() override;
    std::string GetDebugString() const override { return " "; }
    // a = 0: the bag total becomes b.
    void OnLinkedObjectChanged(int32_t iA, int32_t iB, int32_t iC) override;

    int32_t GetItemType() const { return m_iItemType; }
    uint16_t GetItemIndex() const { return m_usItemIndex; }
    int32_t GetTotal() const { return m_iTotal; }
    int32_t GetCooldownGroup() const { return m_iCooldownGroup; }

private:
    int32_t m_iItemType;
    uint16_t m_usItemIndex;
    int32_t m_iTotal;
    std::string m_kName;
    int32_t m_iCooldownGroup;
};

class CAppLinkScrollQuest : public CAppLinkForwarding
{
    NiDeclareTypeRecord(CAppLinkScrollQuest, CAppLinkObjectBase)
public:
    explicit CAppLinkScrollQuest(CAppItemBase* pkItem);
    const char* GetName() const override { return m_kName.c_str(); }
    std::string GetDebugString() const override;
    // a = 0: keeps b as its count.
    void OnLinkedObjectChanged(int32_t iA, int32_t iB, int32_t iC) override;
    CAppItemBase* GetItem() const;
    int32_t GetItemType() const { return m_iItemType; }
    uint16_t GetItemIndex() const { return m_usItemIndex; }

private:
    int32_t m_iItemType;
    uint16_t m_usItemIndex;
    std::string m_kName;
    int32_t m_iCount = 0;
};
