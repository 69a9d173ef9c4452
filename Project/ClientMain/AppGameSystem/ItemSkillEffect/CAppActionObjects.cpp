/*
 * Implements three kinds of action object, each of which sets its object kind on construction and
 * builds its own icon and link. CreateIcon returns a newly allocated icon and keeps no pointer to
 * it. The normal action does more than the others: it can show a pet skill in place of its own
 * picture, and it runs a timer that it passes on to its links.
 */
#include "CAppActionObjects.h"

#include <cstdio>
#include <cstring>

#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppIconData.h"
#include "CAppItemSkillServices.h"
#include "CAppLinkObjects.h"
#include "CAppSkillObjectBase.h"
#include "CAppStringEntry.h"
#include "CAppStringTable.h"

namespace
{
void SetActionIconInfo(CAppIconData& kIcon, int32_t iIconKind, int32_t iInfoKind, int32_t iIndex)
{
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = iIconKind;
    kInfo.m_iID = -1;
    // Only the low 16 bits of the slot or action id reach the icon.
    kInfo.m_ausWords[0] = uint16_t(iIndex);
    kInfo.m_iValue = iInfoKind;
    kIcon.SetItemInfo(kInfo);
}
} // namespace

// ---------------------------------------------------------------- social actions
CAppItemSocialAction::CAppItemSocialAction(int32_t iSlot) : m_iSlot(iSlot)
{
    m_iObjectKind = GOK_SOCIAL_ACTION;
}

CAppIconData* CAppItemSocialAction::CreateIcon()
{
    // Room for the longest result: 3 letters, up to 11 characters for a 32-bit number, and the NUL
    // make 15.
    char acName[16];
    std::snprintf(acName, sizeof(acName), "%s%d", "asn", m_iSlot);
    CAppIconData* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon(acName, 1, -1, 0);
    SetActionIconInfo(*pkIcon, 3, 61, m_iSlot);
    return pkIcon;
}

std::string CAppItemSocialAction::GetDebugString() const
{
    char acText[64];
    std::snprintf(acText, sizeof(acText), "CAppItemSocialAction(slot:%d)", m_iSlot);
    return acText;
}

CAppLinkObjectBase* CAppItemSocialAction::CreateLink()
{
    return new CAppLinkSocialAction(this);
}

// ---------------------------------------------------------------- normal actions
CAppNormalActionObject::CAppNormalActionObject(int32_t iActionID) : m_iActionID(iActionID)
{
    m_iObjectKind = GOK_NORMAL_ACTION;
}

int32_t CAppNormalActionObject::GetIconNumber(int32_t iActionID)
{
    if (iActionID >= 1 && iActionID <= 7)
        return iActionID;
    if (iActionID >= 8 && iActionID <= 15)
        return iActionID + 24;
    if (iActionID >= 16 && iActionID <= 20)
        return iActionID + 32;
    if (iActionID == 21)
        return 64;
    if (iActionID == 22)
        return 65;
    return 0;
}

bool CAppNormalActionObject::MatchesIcon(const CAppIconData* pkIcon) const
{
    // m_acIconName stays empty until CreateIcon first fills it, so the comparison depends on that
    // call having been made.
    return IconNamePrefixMatches(pkIcon, m_acIconName);
}

CAppIconData* CAppNormalActionObject::CreateIcon()
{
    // Id 13 gives icon number 37 and so "abn37". The member keeps this name even when a pet
    // skill's picture replaces the icon's below.
    std::snprintf(m_acIconName, sizeof(m_acIconName), "%s%d", "abn", GetIconNumber(m_iActionID));
    CAppIconData* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon(m_acIconName, 1, -1, 0);
    SetActionIconInfo(*pkIcon, 3, 62, m_iActionID);

    // Ids 11-15 are the summoned pet's five skill slots.
    uint16_t usSkillID = 0xFFFF;
    // An id outside 11-15, a failed lookup or the empty value 0xFFFF keeps the plain icon. Id 13
    // asks for pet slot 2. The range test comes first, so the service never gets a slot outside
    // 0-4.
    if (m_iActionID < 11 || m_iActionID > 15 ||
        !GetItemSkillServices().GetSummonedPetSkill(m_iActionID - 11, usSkillID) || usSkillID == 0xFFFF)
        return pkIcon;
    const CAppSkillObjectBase* pkSkill = GetItemSkillServices().GetPetSkill(usSkillID);
    if (!pkSkill || !pkSkill->IsLearnt() || !pkSkill->GetSkillData() || !pkSkill->GetResData())
    {
        // The slot names a skill that cannot be shown, so the plain icon made above is freed here
        // and the caller must be ready for null.
        delete pkIcon;
        return nullptr;
    }
    pkIcon->SetIcon(pkSkill->GetIconName().c_str(), 0, -1, 0);
    uint16_t usIndex;
    // The skill index is the first two bytes of the skill data; memcpy reads them without assuming
    // a type or alignment.
    std::memcpy(&usIndex, pkSkill->GetSkillData(), sizeof(usIndex));
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 8;
    kInfo.m_iID = -1;
    kInfo.m_ausWords[0] = usIndex;
    kInfo.m_iValue = GetActTypeByCode(pkSkill->GetSkillCode());
    pkIcon->SetItemInfo(kInfo);
    pkIcon->SetSelected(false);
    pkIcon->SetToggled(false);
    if (pkSkill->GetSkillType() == 1)
        pkIcon->SetOutline(true);
    return pkIcon;
}

std::string CAppNormalActionObject::GetDebugString() const
{
    char acText[64];
    std::snprintf(acText, sizeof(acText), "CAppNormalActionObject(ActionID:%d)", m_iActionID);
    return acText;
}

void CAppNormalActionObject::Update(float fTime, float fDelta)
{
    // Covers the idle state too, where both values are 0; links are then not updated from here.
    if (m_fTimerElapsed >= m_fTimerTotal)
        return;
    m_fTimerElapsed += fDelta;
    // On expiry both values return to 0, which IsTimerDone still reports as done. With total 10,
    // elapsed 9.9 and a delta of 0.2, the sum passes 10 and the timer resets, yet the links still
    // get this last update.
    if (m_fTimerElapsed >= m_fTimerTotal)
        m_fTimerTotal = m_fTimerElapsed = 0.0f;
    UpdateLinks(fTime, fDelta);
}

void CAppNormalActionObject::SetTimer(float fTotal, float fElapsed)
{
    m_fTimerTotal = fTotal;
    m_fTimerElapsed = fElapsed;
    // A zero or already finished timer is stored here but not passed on, so the links' own timers
    // are left as they were.
    if (fTotal == 0.0f || fTotal == fElapsed)
        return;
    // Links of other types are skipped by the cast. A link added later does not receive the
    // running timer from this call.
    for (CAppLinkObjectBase* pkLink : m_kLinks)
        if (CAppLinkNormalAction* pkAction = NiCastTo<CAppLinkNormalAction>(pkLink))
            pkAction->GetTimers().Set(0, fTotal, fElapsed);
}

CAppLinkObjectBase* CAppNormalActionObject::CreateLink()
{
    return new CAppLinkNormalAction(this);
}

// ---------------------------------------------------------------- bonus skill
CAppBonusSkillObject::CAppBonusSkillObject()
{
    m_iObjectKind = GOK_BONUS_SKILL;
}

const char* CAppBonusSkillObject::GetName() const
{
    // Null when there is no string table or it lacks the entry, so callers must check the name
    // before using it.
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const CAppStringEntry* pkEntry = pkTable ? pkTable->GetEntry("BONUS_SKILLICON") : nullptr;
    return pkEntry ? pkEntry->GetText() : nullptr;
}

bool CAppBonusSkillObject::MatchesIcon(const CAppIconData* pkIcon) const
{
    return IconNamePrefixMatches(pkIcon, "def005");
}

CAppIconData* CAppBonusSkillObject::CreateIcon()
{
    CAppIconData* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon("def005", 1, -1, 0);
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 6;
    pkIcon->SetItemInfo(kInfo);
    return pkIcon;
}

CAppLinkObjectBase* CAppBonusSkillObject::CreateLink()
{
    return new CAppLinkBonusSkill(this);
}
