#include "CAppLinkObjects.h"

#include <cstdio>
#include <cstring>

#include "CAppActionObjects.h"
#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppItemSkillServices.h"
#include "CAppSkillObjectBase.h"

// The first two pairs run once and clear to 0/0, which is also their idle state; the third wraps
// and keeps its total. With total 5.0 and elapsed 4.9, a step of 0.2 gives 5.1: pair 0 or 1
// becomes 0/0, while pair 2 stays at total 5.0 and restarts from 0.
void CAppLinkTimers::Tick(float fDelta)
{
    for (int32_t i = 0; i < 2; i++)
    {
        if (m_afTotal[i] == 0.0f && m_afElapsed[i] == 0.0f)
            continue;
        m_afElapsed[i] += fDelta;
        if (m_afTotal[i] <= m_afElapsed[i])
            m_afTotal[i] = m_afElapsed[i] = 0.0f;
    }
    if (m_afTotal[2] != 0.0f)
    {
        m_afElapsed[2] += fDelta;
        // The overshoot is dropped at the wrap, not carried into the next cycle.
        if (m_afTotal[2] <= m_afElapsed[2])
            m_afElapsed[2] = 0.0f;
    }
}

// ---------------------------------------------------------------- forwarding links
CAppLinkForwarding::CAppLinkForwarding(CAppGameObjectBase* pkObject) : m_pkObject(pkObject)
{
    // Snapshot of the flag at creation; this class does not read it again, so later changes must
    // be pushed to the link.
    if (m_pkObject)
        m_ucUsable = m_pkObject->IsUsable() ? 1 : 0;
}

CAppLinkForwarding::~CAppLinkForwarding()
{
    // The object must still be alive here, since the pointer is raw. The derived part of the link
    // is already destroyed, so virtual calls made on it during RemoveLink reach this class's
    // versions.
    if (m_pkObject)
        m_pkObject->RemoveLink(this);
}

const char* CAppLinkForwarding::GetName() const
{
    return m_pkObject ? m_pkObject->GetName() : nullptr;
}

bool CAppLinkForwarding::MatchesIcon(const CAppIconData* pkIcon) const
{
    return m_pkObject && m_pkObject->MatchesIcon(pkIcon);
}

CAppIconData* CAppLinkForwarding::CreateIcon()
{
    return m_pkObject ? m_pkObject->CreateIcon() : nullptr;
}

CAppLinkEquipItem::CAppLinkEquipItem(CAppItemBase* pkItem)
    : CAppLinkForwarding(pkItem), m_usSerial(pkItem ? pkItem->GetSerial() : 0)
{
    m_iObjectKind = GOK_LINK_EQUIP;
}

CAppItemBase* CAppLinkEquipItem::GetItem() const
{
    // The cast needs no type check because the constructor accepts only a CAppItemBase; a null
    // pointer stays null.
    return static_cast<CAppItemBase*>(m_pkObject);
}

std::string CAppLinkEquipItem::GetDebugString() const
{
    const CAppItemBase* pkItem = GetItem();
    const char* pcName = GetName();
    char acText[256];
    // Text beyond 255 characters is cut and still terminated. A null name becomes an empty string
    // because %s must not receive null.
    std::snprintf(acText, sizeof(acText), "CAppLinkEquipItem(name:%s)(serial:%d)(parts:%d)(slot:%d)",
                  pcName ? pcName : "", pkItem ? pkItem->GetSerial() : 0, pkItem ? pkItem->GetParts() : 0,
                  pkItem ? pkItem->GetSlot() : 0);
    return acText;
}

CAppLinkAccesorryItem::CAppLinkAccesorryItem(CAppItemBase* pkItem) : CAppLinkForwarding(pkItem)
{
    m_iObjectKind = GOK_LINK_ACCESSORY;
}

CAppItemBase* CAppLinkAccesorryItem::GetItem() const
{
    return static_cast<CAppItemBase*>(m_pkObject);
}

CAppLinkPetItem::CAppLinkPetItem(CAppItemBase* pkItem) : CAppLinkForwarding(pkItem)
{
    m_iObjectKind = GOK_LINK_PET;
}

CAppItemBase* CAppLinkPetItem::GetItem() const
{
    return static_cast<CAppItemBase*>(m_pkObject);
}

// ---------------------------------------------------------------- skill link
CAppLinkSkill::CAppLinkSkill(CAppSkillObjectBase* pkSkill) : CAppLinkForwarding(pkSkill)
{
    m_iObjectKind = GOK_LINK_SKILL;
    // Without a skill the timers stay at 0/0, which Tick leaves alone.
    if (!pkSkill)
        return;
    float fTotal, fElapsed;
    pkSkill->GetCooldown(fTotal, fElapsed);
    // The pair order matters: both cooldowns go into the pairs that Tick clears at their end, the
    // repeat timer into pair 2, which wraps.
    m_kTimers.Set(0, fTotal, fElapsed);
    pkSkill->GetSecondCooldown(fTotal, fElapsed);
    m_kTimers.Set(1, fTotal, fElapsed);
    pkSkill->GetRepeatTimer(fTotal, fElapsed);
    m_kTimers.Set(2, fTotal, fElapsed);
    m_kTimers.m_ucFlag = pkSkill->IsToggled() ? 1 : 0;
}

CAppSkillObjectBase* CAppLinkSkill::GetSkill() const
{
    return static_cast<CAppSkillObjectBase*>(m_pkObject);
}

bool CAppLinkSkill::MatchesIcon(const CAppIconData* pkIcon) const
{
    const CAppSkillObjectBase* pkSkill = GetSkill();
    // An index of 61440 still passes; from 61441 up no icon matches, not even the skill's own.
    if (!pkSkill || pkSkill->GetSkillIndex() > 61440)
        return false;
    return pkSkill->MatchesIcon(pkIcon);
}

std::string CAppLinkSkill::GetDebugString() const
{
    return m_pkObject ? m_pkObject->GetDebugString() : " ";
}

void CAppLinkSkill::Update(float, float fDelta)
{
    m_kTimers.Tick(fDelta);
}

uint8_t CAppLinkSkill::GetListIndex() const
{
    // 255 means no skill is linked, so test for it before using the result as an index.
    return GetSkill() ? GetSkill()->GetListIndex() : 255;
}

bool CAppLinkSkill::IsSameSkill(const CAppSkillObjectBase* pkSkill) const
{
    const CAppSkillObjectBase* pkOwn = GetSkill();
    // A missing skill or missing row data on either side gives false, so two empty links do not
    // count as the same skill.
    if (!pkOwn || !pkSkill || !pkOwn->GetSkillData() || !pkSkill->GetSkillData())
        return false;
    // Compares at most 12 characters and stops earlier at a terminator; codes that differ only
    // after the twelfth count as equal.
    return std::strncmp(pkOwn->GetSkillCode(), pkSkill->GetSkillCode(), 12) == 0;
}

// ---------------------------------------------------------------- action links
CAppLinkSocialAction::CAppLinkSocialAction(CAppItemSocialAction* pkAction) : CAppLinkForwarding(pkAction)
{
    m_iObjectKind = GOK_LINK_SOCIAL_ACTION;
}

std::string CAppLinkSocialAction::GetDebugString() const
{
    return m_pkObject ? m_pkObject->GetDebugString() : " ";
}

CAppItemSocialAction* CAppLinkSocialAction::GetAction() const
{
    return static_cast<CAppItemSocialAction*>(m_pkObject);
}

int32_t CAppLinkSocialAction::GetSlot() const
{
    return GetAction() ? GetAction()->GetSlot() : -1;
}

CAppLinkNormalAction::CAppLinkNormalAction(CAppNormalActionObject* pkAction) : CAppLinkForwarding(pkAction)
{
    m_iObjectKind = GOK_LINK_NORMAL_ACTION;
    if (pkAction)
    {
        float fTotal, fElapsed;
        pkAction->GetTimer(fTotal, fElapsed);
        // Only pair 0 is filled; the other two stay at zero and Tick skips them.
        m_kTimers.Set(0, fTotal, fElapsed);
    }
}

std::string CAppLinkNormalAction::GetDebugString() const
{
    return m_pkObject ? m_pkObject->GetDebugString() : " ";
}

void CAppLinkNormalAction::Update(float, float fDelta)
{
    m_kTimers.Tick(fDelta);
}

CAppNormalActionObject* CAppLinkNormalAction::GetAction() const
{
    return static_cast<CAppNormalActionObject*>(m_pkObject);
}

int32_t CAppLinkNormalAction::GetActionID() const
{
    return GetAction() ? GetAction()->GetActionID() : -1;
}

CAppLinkBonusSkill::CAppLinkBonusSkill(CAppBonusSkillObject* pkSkill) : CAppLinkForwarding(pkSkill)
{
    m_iObjectKind = GOK_LINK_BONUS_SKILL;
}

std::string CAppLinkBonusSkill::GetDebugString() const
{
    return m_pkObject ? m_pkObject->GetDebugString() : " ";
}

// ---------------------------------------------------------------- consumable link
CAppLinkConsumItem::CAppLinkConsumItem(CAppItemBase* pkItem)
    : m_iItemType(pkItem->GetItemType()), m_usItemIndex(pkItem->GetItemIndex()),
      m_iTotal(GetItemSkillServices().GetBagTotal(pkItem->GetItemType(), pkItem->GetItemIndex())),
      m_kName(pkItem->GetName() ? pkItem->GetName() : ""), m_iCooldownGroup(pkItem->GetCooldownGroup())
{
    // The item must not be null, as the initializers read it unchecked. No pointer to it is kept,
    // so the link does not depend on this one stack.
    m_iObjectKind = GOK_LINK_CONSUME;
    m_ucUsable = pkItem->IsUsable() ? 1 : 0;
}

CAppLinkConsumItem::~CAppLinkConsumItem()
{
    // With no stack pointer held, the type and index are what identifies the stacks to unregister
    // from, so both must keep their constructor values.
    GetItemSkillServices().RemoveLinkFromBagStacks(this, m_iItemType, m_usItemIndex);
}

bool CAppLinkConsumItem::MatchesIcon(const CAppIconData* pkIcon) const
{
    // Looked up anew on each call because the first stack can change; with no stack left nothing
    // matches.
    CAppItemBase* pkStack = GetItemSkillServices().FindFirstBagStack(m_iItemType, m_usItemIndex);
    return pkStack && pkStack->MatchesIcon(pkIcon);
}

CAppIconData* CAppLinkConsumItem::CreateIcon()
{
    CAppItemBase* pkStack = GetItemSkillServices().FindFirstBagStack(m_iItemType, m_usItemIndex);
    CAppIconData* pkIcon = pkStack ? pkStack->CreateIcon() : nullptr;
    // The icon comes from one stack, but its number is set to the link's total for the whole bag.
    if (pkIcon)
        pkIcon->SetIconIndex(uint16_t(m_iTotal));
    return pkIcon;
}

void CAppLinkConsumItem::OnLinkedObjectChanged(int32_t iA, int32_t iB, int32_t)
{
    // The new total replaces the old one: (0, 37, 0) makes it 37. Calls with another first value
    // are ignored.
    if (iA == 0)
        m_iTotal = iB;
}

// ---------------------------------------------------------------- quest scroll link
CAppLinkScrollQuest::CAppLinkScrollQuest(CAppItemBase* pkItem)
    : CAppLinkForwarding(pkItem), m_iItemType(pkItem->GetItemType()), m_usItemIndex(pkItem->GetItemIndex()),
      m_kName(pkItem->GetName() ? pkItem->GetName() : "")
{
    // Shares its kind with CAppLinkConsumItem, so the kind alone does not justify a cast to either
    // class.
    m_iObjectKind = GOK_LINK_CONSUME;
}

std::string CAppLinkScrollQuest::GetDebugString() const
{
    return "CAppLinkScrollQuest(name:" + m_kName + ")";
}

void CAppLinkScrollQuest::OnLinkedObjectChanged(int32_t iA, int32_t iB, int32_t)
{
    if (iA == 0)
        m_iCount = iB;
}

CAppItemBase* CAppLinkScrollQuest::GetItem() const
{
    return static_cast<CAppItemBase*>(m_pkObject);
}
