/*
 * Gives a skill entry its table rows, icon, timers and target check. The constructor looks up the
 * action and resource rows once, and the later getters read from those two pointers, falling back
 * to empty or zero values when a row is absent. Setters store a timer in the object and copy it
 * into its skill links through PushTimer, while Update advances only the object's own timers and
 * then runs the links. Active and load skills share the cooldown code and one target check, which
 * compares the camp data of the object and the avatar with the target letters of the action row.
 */
#include "CAppSkillObjectBase.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppItemSkillServices.h"
#include "CAppLinkObjects.h"

// The index is cut to 16 bits for the lookups, though m_iSkillIndex keeps the full value. Without
// a table manager both row pointers stay null, so code that uses them has to test them first.
CAppSkillObjectBase::CAppSkillObjectBase(int32_t iActType, int32_t iSkillIndex, int32_t iKind)
    : m_iSkillIndex(iSkillIndex), m_iActType(iActType)
{
    m_iObjectKind = iKind;
    if (CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer())
    {
        m_pkSkillData = pkTables->GetSkillActionRecord(iActType, uint16_t(iSkillIndex));
        m_pkResData = pkTables->GetSkillActionResRecord(iActType, uint16_t(iSkillIndex));
        if (!m_pkResData)
            m_pkResData = pkTables->GetSkillActionResRecord(act_type_skill, 0);
    }
}

const char* CAppSkillObjectBase::GetName() const
{
    // Every kind reads the character skill table's names.
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? pkTables->GetSkillActionName(act_type_skill, uint16_t(m_iSkillIndex)) : nullptr;
}

std::string CAppSkillObjectBase::GetIconName() const
{
    if (!m_pkResData)
        return std::string();
    // The icon code may fill its 8 bytes without a terminator, so the length is bounded instead of
    // trusting a closing zero.
    return std::string(m_pkResData->m_acIconCode, strnlen(m_pkResData->m_acIconCode, 8));
}

bool CAppSkillObjectBase::MatchesIcon(const CAppIconData* pkIcon) const
{
    return IconNamePrefixMatches(pkIcon, GetIconName().c_str());
}

CAppIconData* CAppSkillObjectBase::CreateIcon()
{
    CAppIconData* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon(GetIconName().c_str(), 1, m_iLevel, 0);
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 2;
    kInfo.m_iID = -1;
    kInfo.m_ausWords[0] = uint16_t(m_iSkillIndex);
    // The value comes from the skill code of the row, not from m_iActType, which SetSkillTableKind
    // can change afterwards.
    kInfo.m_iValue = GetActTypeByCode(GetSkillCode());
    pkIcon->SetItemInfo(kInfo);
    return pkIcon;
}

const char* CAppSkillObjectBase::GetSkillCode() const
{
    return m_pkSkillData ? m_pkSkillData->m_kHead.m_acCode : "";
}

std::string CAppSkillObjectBase::GetTargetLetters() const
{
    if (!m_pkSkillData)
        return std::string();
    return std::string(m_pkSkillData->m_acTarget,
                       strnlen(m_pkSkillData->m_acTarget, sizeof(m_pkSkillData->m_acTarget)));
}

// Copies the bytes out, so the offset needs no alignment. A missing row or an offset too near the
// row's end gives 0, which means that without a row ReachesRowValue112 is true for any value from
// 0 up.
int32_t CAppSkillObjectBase::RowI32(uint32_t uiOffset) const
{
    int32_t iValue = 0;
    if (m_pkSkillData && uiOffset + sizeof(iValue) <= sizeof(CAppSkillActionRecord))
        std::memcpy(&iValue, reinterpret_cast<const uint8_t*>(m_pkSkillData) + uiOffset, sizeof(iValue));
    return iValue;
}

// Links of other kinds are passed over. The ticks in this class do not call this, so a link's copy
// is written here only when a timer is set.
void CAppSkillObjectBase::PushTimer(int32_t iPair, float fTotal, float fElapsed)
{
    for (CAppLinkObjectBase* pkLink : m_kLinks)
        if (CAppLinkSkill* pkSkillLink = NiCastTo<CAppLinkSkill>(pkLink))
            pkSkillLink->GetTimers().Set(iPair, fTotal, fElapsed);
}

// A total of 0 means no cooldown is running. With total 5, elapsed 4.9 and a delta of 0.2, elapsed
// becomes 5.1, and both fall to 0; the done test (elapsed >= total) then still holds as 0 >= 0.
void CAppSkillObjectBase::TickCooldown(float& fTotal, float& fElapsed, float fDelta)
{
    if (fTotal == 0.0f)
        return;
    fElapsed += fDelta;
    if (fTotal <= fElapsed)
        fTotal = fElapsed = 0.0f;
}

namespace
{
// The value at byte 76 of the object's character row is non-zero.
bool HasCharacterFlag76(const CAppObjectBase* pkObject)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterRecord* pkRow =
        pkTables ? pkTables->GetCharacterRecord(pkObject->GetObjectTableType(), pkObject->GetTableRecord()) : nullptr;
    if (!pkRow)
        return false;
    // The flag takes bytes 76 to 79, so the row must have at least 80 bytes.
    static_assert(sizeof(CAppCharacterRecord) >= 80, "the flag lies inside the row");
    int32_t iValue;
    std::memcpy(&iValue, reinterpret_cast<const uint8_t*>(pkRow) + 76, sizeof(iValue));
    return iValue != 0;
}
} // namespace

// Both the object and the avatar must be actors, or the answer is TARGET_INVALID. The letters are
// then tried in a fixed order: M with O, M alone, O alone, E. The pair has to come first, since
// the test for M alone would otherwise catch it.
int32_t CAppSkillObjectBase::GetTargetRelationOf(const CAppObjectBase* pkObject, bool bActive) const
{
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    if (!pkActor || !pkAvatar)
        return TARGET_INVALID;

    CAppItemSkillServices& kServices = GetItemSkillServices();
    const bool bSameSide = IsSameCampSide(pkAvatar->GetCampCode(), pkAvatar->GetCampID(), pkActor->GetCampCode());
    const bool bHostile = IsHostile(pkAvatar->GetCampCode(), pkAvatar->GetCampID(), pkActor->GetCampCode(),
                                    pkActor->GetCampID(), kServices.GetAreaType(), pkActor->GetPvPState(),
                                    kServices.IsPartyMember(pkActor), kServices.IsMyPet(pkActor), false);

    // The limit of 12 reaches past the 8 characters to the terminator, so only the whole code
    // matches, not a longer one that begins with it. This is an extra gate: an actor that passes
    // it still goes through the letter rules below.
    if (bActive && m_pkSkillData && std::strncmp(m_pkSkillData->m_acPrototypeCode, "cp006600", 12) == 0)
    {
        if (!HasCharacterFlag76(pkActor) || pkActor->GetCampCode() != 2)
            return TARGET_INVALID;
    }

    const std::string kLetters = GetTargetLetters();
    const bool bM = kLetters.find('M') != std::string::npos;
    const bool bO = kLetters.find('O') != std::string::npos;
    const bool bE = kLetters.find('E') != std::string::npos;
    const int32_t iType = pkActor->GetObjectTableType();
    const bool bIsAvatar = NiIsKindOf(CAppAvatarActor::ms_kTypeRecord, pkActor) && pkActor == pkAvatar;
    const bool bSelf = bIsAvatar && iType == 0;

    if (bM && bO)
    {
        if (bSelf)
            return TARGET_SELF;
        if (iType != 0 && iType != 1)
            return TARGET_OTHER_KIND;
        // The camp test is mirrored by bActive: an active skill turns away actors for which
        // bSameSide is false, a load skill those for which it is true.
        const bool bOtherSide = bActive ? !bSameSide : bSameSide;
        if (bOtherSide)
            return TARGET_OTHER_KIND;
        return bHostile ? TARGET_OTHER_KIND : TARGET_FRIEND;
    }
    if (bM)
        return bSelf ? TARGET_SELF : TARGET_OTHER_KIND;
    // With O alone the avatar is refused even though its table type is 0; other actors need type
    // 0, the same side and no hostility.
    if (bO)
        return !bIsAvatar && iType == 0 && bSameSide && !bHostile ? TARGET_FRIEND : TARGET_INVALID;
    if (bE)
        return (iType == 0 || iType == 1) && bSameSide && bHostile ? TARGET_ENEMY : TARGET_INVALID;
    return TARGET_INVALID;
}

// ---------------------------------------------------------------- passive
CAppPassiveSkillObject::CAppPassiveSkillObject(int32_t iActType, int32_t iSkillIndex)
    : CAppSkillObjectBase(iActType, iSkillIndex, GOK_PASSIVE_SKILL)
{
}

CAppLinkObjectBase* CAppPassiveSkillObject::CreateLink()
{
    return new CAppLinkSkill(this);
}

// ---------------------------------------------------------------- cooldowns of active and load skills
CAppLinkObjectBase* CAppCooldownSkillObject::CreateLink()
{
    return new CAppLinkSkill(this);
}

void CAppCooldownSkillObject::TickCooldowns(float fDelta)
{
    TickCooldown(m_fCool1Total, m_fCool1Elapsed, fDelta);
    TickCooldown(m_fCool2Total, m_fCool2Elapsed, fDelta);
}

void CAppCooldownSkillObject::SetCooldown(float fTotal, float fElapsed)
{
    m_fCool1Total = fTotal;
    m_fCool1Elapsed = fElapsed;
    // A pair that is zero or already finished is stored but not pushed, so the links keep their
    // earlier copy.
    if (fTotal != 0.0f && fTotal != fElapsed)
        PushTimer(0, fTotal, fElapsed);
}

void CAppCooldownSkillObject::GetCooldown(float& fTotal, float& fElapsed) const
{
    fTotal = m_fCool1Total;
    fElapsed = m_fCool1Elapsed;
}

void CAppCooldownSkillObject::SetSecondCooldown(float fTotal, float fElapsed)
{
    m_fCool2Total = fTotal;
    m_fCool2Elapsed = fElapsed;
    if (fTotal != 0.0f && fTotal != fElapsed)
        PushTimer(1, fTotal, fElapsed);
}

void CAppCooldownSkillObject::GetSecondCooldown(float& fTotal, float& fElapsed) const
{
    fTotal = m_fCool2Total;
    fElapsed = m_fCool2Elapsed;
}

// ---------------------------------------------------------------- active
CAppActiveSkillObject::CAppActiveSkillObject(int32_t iActType, int32_t iSkillIndex)
    : CAppCooldownSkillObject(iActType, iSkillIndex, GOK_ACTIVE_SKILL)
{
}

// The repeat timer restarts instead of ending: the interval stays set and only the elapsed time
// returns to 0. With interval 1.0, elapsed 0.9 and a delta of 0.3 the sum 1.2 becomes 0, and the
// extra 0.2 is dropped.
void CAppActiveSkillObject::Update(float fTime, float fDelta)
{
    TickCooldowns(fDelta);
    if (m_fRepeatInterval != 0.0f)
    {
        m_fRepeatElapsed += fDelta;
        if (m_fRepeatInterval <= m_fRepeatElapsed)
            m_fRepeatElapsed = 0.0f;
    }
    UpdateLinks(fTime, fDelta);
}

// Reaches the links only; the object's own m_ucToggled, which IsToggled reads, is changed by
// SetToggled.
void CAppActiveSkillObject::SetLinkToggle(bool bToggle)
{
    for (CAppLinkObjectBase* pkLink : m_kLinks)
        if (CAppLinkSkill* pkSkillLink = NiCastTo<CAppLinkSkill>(pkLink))
            pkSkillLink->SetToggle(bToggle);
}

void CAppActiveSkillObject::SetRepeatTimer(float fInterval, float fElapsed)
{
    m_fRepeatInterval = fInterval;
    m_fRepeatElapsed = fElapsed;
    // Pushed without the running test of the cooldowns, so an interval of 0 also reaches the links
    // and clears their copy.
    PushTimer(2, fInterval, fElapsed);
}

void CAppActiveSkillObject::GetRepeatTimer(float& fInterval, float& fElapsed) const
{
    fInterval = m_fRepeatInterval;
    fElapsed = m_fRepeatElapsed;
}

int32_t CAppActiveSkillObject::GetTargetRelation(const CAppObjectBase* pkObject) const
{
    return GetTargetRelationOf(pkObject, true);
}

// ---------------------------------------------------------------- load
CAppLoadSkillObject::CAppLoadSkillObject(int32_t iActType, int32_t iSkillIndex)
    : CAppCooldownSkillObject(iActType, iSkillIndex, GOK_LOAD_SKILL)
{
}

void CAppLoadSkillObject::Update(float fTime, float fDelta)
{
    TickCooldowns(fDelta);
    UpdateLinks(fTime, fDelta);
}

int32_t CAppLoadSkillObject::GetTargetRelation(const CAppObjectBase* pkObject) const
{
    return GetTargetRelationOf(pkObject, false);
}
