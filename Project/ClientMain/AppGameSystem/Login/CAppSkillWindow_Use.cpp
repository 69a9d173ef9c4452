// CAppSkillWindow: the road of a skill use, selection, arming and casting.
#include "CAppSkillWindow.h"

#include "AppSkillTables.h"
#include "CAppDataTableManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppScalarData.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"
#include "CAppSkillUseChecker.h"
#include "UIObjectBase.h"

#include <cfloat>
#include <cstring>
#include <string>

namespace
{
CAppObjectBase* FindWorldObjectById(uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}

// The range and the value go in as the bit patterns of floats, not as rounded integers, so a
// reader of the item must turn the bits back into a float. A null item is skipped, which lets
// callers pass a control that was not found.
void SetFloatRange(CAppFloatData* pkItem, float fMax, float fStep, float fValue)
{
    if (!pkItem)
        return;
    pkItem->SetRange(0, CAppNumericData::FloatBits(fMax), CAppNumericData::FloatBits(fStep));
    pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
}
} // namespace

// Turns a position in the current list into a skill object and hands it to UseSkill. The tab is
// compared first because the position is only meaningful in the list of the side the player is on.
void CAppSkillWindow::UseSkillAtPosition(int32_t iPosition, uint32_t uiTargetID)
{
    // The skill tab must match the world: tab 1 at sea, tab 0 on land.
    const int32_t iSide = CAppSkillUseChecker::GetInstance()->GetWorldSide();
    if (GetActiveTab() != iSide)
    {
        CAppSkillWorldServices::Get().ShowMessage("ERR_NOTUSEARESKILL");
        return;
    }
    // A position outside the current list is ignored.
    if (m_pkCurrentList)
        UseSkill(m_pkCurrentList->GetAt(iPosition), uiTargetID);
}

// Decides what a request to use a skill becomes: nothing, an armed skill, or a use through the
// current list. A null skill is accepted and ignored, so callers can pass a lookup result
// unchecked.
void CAppSkillWindow::UseSkill(CAppSkillObjectBase* pkSkill, uint32_t uiTargetID)
{
    if (!pkSkill)
        return;
    CAppObjectBase* pkTarget = FindWorldObjectById(uiTargetID);
    // Pet skills leave here, before the armed slot, the selection and the checker are looked at,
    // so none of those rules apply to them.
    if (pkSkill->GetSkillTableKind() == CAppPetSkillList::ACT_TYPE)
    {
        UsePetSkill(pkSkill, pkTarget);
        return;
    }
    // Asking again for the skill that is already armed does nothing. FireArmedSkill has to disarm
    // before it calls UseSkill, or its own skill would be turned away by this test.
    if (pkSkill->GetListIndex() == m_ucArmedSlot)
        return;
    if (m_pkSelectedSkill)
    {
        if (m_pkSelectedSkill == pkSkill)
            return;
        // Another skill replaces the selected one only while the checker reports no cast. The area
        // cursor goes with the old selection, so it does not stay on for a skill that is no longer
        // waiting for a position.
        if (CAppSkillUseChecker::GetInstance()->IsNotCasting())
        {
            ClearSelectedSkill();
            if (CAppSkillCursorServices::Get().IsAreaCursorOn() && !m_ucCasting)
                CAppSkillCursorServices::Get().SetAreaCursor(false, 0.0f);
        }
    }
    // The verdict picks the road: refusing and arming end here, self use swaps the given target
    // for the avatar, and other results keep the target as it was passed in, which may be null.
    switch (CAppSkillUseChecker::GetInstance()->Check(pkSkill, pkTarget))
    {
    case CAppSkillUseChecker::eREFUSE:
        return;
    case CAppSkillUseChecker::eARM:
        ArmSkill(pkSkill);
        return;
    case CAppSkillUseChecker::eUSE_SELF:
        pkTarget = CAppSkillAvatarServices::Get().GetAvatarObject();
        break;
    default:
        break;
    }
    if (m_pkCurrentList)
        m_pkCurrentList->Use(pkSkill, pkTarget);
}

// Runs in up to three passes for one skill. Types 3 and 4 are first only selected, a skill with a
// cast time then starts its cast, and the last pass sends the use itself. Update makes that last
// pass when a cast runs out.
void CAppSkillWindow::ExecuteSkill(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                                   int32_t iMode, int32_t iWeapon)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkRecord)
        return;
    const int32_t iType = CAppSkillList::SkillTypeOf(pkRecord);
    // With nothing selected, a type 3 skill is only marked as selected. The next call finds a
    // selection and goes on to the use.
    if (iType == 3 && !m_pkSelectedSkill)
    {
        SelectSkill(pkSkill);
        CAppSkillRequestServices::Get().ClearReservation();
        return;
    }
    if (iType == 4)
    {
        if (!m_pkSelectedSkill)
        {
            SelectSkill(pkSkill);
            CAppSkillCursorServices::Get().SetMouseCursor(7);
            // The comparison stops at the literal's terminator, so only the exact code matches,
            // and the limit of 12 keeps the read inside the code field. This code gets a radius of
            // 60, others take theirs from the record.
            const bool bFixedRange = std::strncmp(pkRecord->m_acPrototypeCode, "cp006400", 12) == 0;
            CAppSkillCursorServices::Get().SetAreaCursor(
                true, bFixedRange ? 60.0f : static_cast<float>(pkRecord->m_iAreaRange));
            CAppSkillRequestServices::Get().ClearReservation();
            return;
        }
        // Reached on the second pass of a type 4 skill, when a selection exists and the
        // coordinates are those of the chosen position.
        CAppSkillAvatarServices::Get().SetAvatarSkillPosition(fX, fY, fZ);
    }
    const int32_t iTargetID = pkTarget ? static_cast<int32_t>(pkTarget->GetObjectID()) : -1;
    // The casting flag tells the two passes apart. While it is off the cast is requested and the
    // method returns; when Update calls back the flag is still on, so this block is skipped and
    // the skill is released.
    if (pkRecord->m_iCastMs != 0 && !m_ucCasting)
    {
        CAppSkillRequestServices::Get().ClearReservation();
        CAppSkillRequestServices::Get().RequestCast(pkSkill->GetSkillTableKind(), pkSkill->GetListIndex(), pkTarget, fX,
                                                    fY, fZ);
        const float fCastMs = static_cast<float>(pkRecord->m_iCastMs);
        CAppSkillAvatarServices::Get().StartAvatarCast(pkSkill->GetSkillTableKind(), pkSkill->GetSkillIndex(), fCastMs,
                                                       iTargetID, fX, fY, fZ);
        // The character's cast-time modifiers apply to weapon type 7 only.
        float fAddend = 0.0f, fFactor = 0.0f;
        if (CAppSkillEquipmentServices::Get().GetAvatarWeaponType() == 7)
            CAppSkillCharacterServices::Get().GetCastModifiers(fAddend, fFactor);
        // The factor scales the base time before the addend is added. A 2000 ms cast with factor
        // -0.2 and addend 100 gives 1700 ms, plus CAST_EXTRA_MS. The avatar's cast above was given
        // the unmodified 2000 ms.
        StartCasting(fCastMs * (1.0f + fFactor) + fAddend + CAST_EXTRA_MS, pkSkill->GetSkillTableKind(),
                     pkSkill->GetSkillIndex(), pkTarget, fX, fY, fZ);
        StartGlobalCooldown();
        return;
    }
    ShowCastingBar(false);
    // A type 2 skill that is already on is switched off by its own message and never reaches the
    // use below.
    if (iType == 2 && pkSkill->IsToggled())
    {
        SendToggleOff(pkSkill);
        return;
    }
    SetCasting(false);
    if (m_pkCurrentList)
        m_pkCurrentList->UseByType(pkSkill, pkTarget, fX, fY, fZ, iMode, iWeapon);
    // The selection is dropped only after the list has handled the use. ClearSelectedSkill also
    // sets the mouse cursor back to 0.
    if (m_pkSelectedSkill)
        ClearSelectedSkill();
    // A skill with a cast time started its global cooldown when the cast began, so only instant
    // skills start it here.
    if (pkRecord->m_iCastMs == 0)
        StartGlobalCooldown();
    CAppSkillAvatarServices::Get().StartAvatarSkill(pkSkill->GetSkillTableKind(), pkSkill->GetSkillIndex(),
                                                    pkRecord->m_iActUse, iTargetID);
}

void CAppSkillWindow::FireArmedSkill(uint32_t uiTargetID)
{
    // The slot is copied first because DisarmSkill resets the member to NO_SLOT. The arming is
    // spent even if the conditions below stop the use.
    const uint8_t ucSlot = m_ucArmedSlot;
    DisarmSkill();
    if (!CAppSkillAvatarServices::Get().HasAvatar() || CAppSkillWorldServices::Get().IsFigureMode() || !m_pkCurrentList)
        return;
    UseSkill(m_pkCurrentList->FindBySlot(ucSlot), uiTargetID);
}

// Needs both cooldowns to be over. With no armed slot, no list or no skill in that slot the answer
// is false.
bool CAppSkillWindow::IsArmedSkillReady() const
{
    const CAppSkillObjectBase* pkSkill =
        m_ucArmedSlot != NO_SLOT && m_pkCurrentList ? m_pkCurrentList->FindBySlot(m_ucArmedSlot) : nullptr;
    return pkSkill && pkSkill->IsCooldownDone() && pkSkill->IsSecondCooldownDone();
}

// Pointer and slot are set together and must stay in step. A null skill stores NO_SLOT and
// switches the quick slot mark off.
void CAppSkillWindow::SelectSkill(CAppSkillObjectBase* pkSkill)
{
    m_pkSelectedSkill = pkSkill;
    m_ucSelectedSlot = pkSkill ? pkSkill->GetListIndex() : NO_SLOT;
    ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eSelected, pkSkill, pkSkill != nullptr);
}

void CAppSkillWindow::ClearSelectedSkill()
{
    // Remembered before the pointer is cleared, so the quick slots are told only when there was a
    // selection, while the mouse cursor is reset in either case.
    const bool bWasSelected = m_pkSelectedSkill != nullptr;
    m_ucSelectedSlot = NO_SLOT;
    m_pkSelectedSkill = nullptr;
    CAppSkillCursorServices::Get().SetMouseCursor(0);
    if (bWasSelected)
        ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eSelected, nullptr, false);
}

void CAppSkillWindow::ArmSkill(CAppSkillObjectBase* pkSkill)
{
    if (!pkSkill || !m_pkCurrentList || pkSkill->GetListIndex() == m_ucArmedSlot)
        return;
    // The mark moves: the former armed skill's icon loses it, this one's takes it.
    CAppSkillObjectBase* pkFormer = m_ucArmedSlot != NO_SLOT ? m_pkCurrentList->FindBySlot(m_ucArmedSlot) : nullptr;
    // The former skill was looked up before this line because the slot number is what finds it;
    // once overwritten, its icon could no longer be reached.
    m_ucArmedSlot = pkSkill->GetListIndex();
    if (m_iListMode == 0 || m_iListMode == 1)
    {
        RefreshSkillIcon(pkFormer);
        RefreshSkillIcon(pkSkill);
    }
    ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eToggled, pkSkill, true);
}

void CAppSkillWindow::DisarmSkill()
{
    if (m_ucArmedSlot == NO_SLOT)
        return;
    // May be null when the list is gone or no longer holds the slot; the slot is still cleared and
    // the quick slots are still told.
    CAppSkillObjectBase* pkArmed = m_pkCurrentList ? m_pkCurrentList->FindBySlot(m_ucArmedSlot) : nullptr;
    m_ucArmedSlot = NO_SLOT;
    if (m_iListMode == 0 || m_iListMode == 1)
        RefreshSkillIcon(pkArmed);
    ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eToggled, pkArmed, false);
}

void CAppSkillWindow::SendToggleOff(const CAppSkillObjectBase* pkSkill)
{
    if (pkSkill)
        CAppSkillNetServices::Get().SendToggleOff(pkSkill->GetListIndex());
}

void CAppSkillWindow::StartCasting(float fDurationMs, int32_t iActType, int32_t iRow, CAppObjectBase* pkTarget,
                                   float fX, float fY, float fZ)
{
    // The cast clock runs in seconds while records and callers use milliseconds, so 2500 becomes
    // 2.5. It must be set before ShowCastingBar below, which takes the bar's range from it.
    m_fCastDuration = fDurationMs / 1000.0f;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    m_pkCastRecord = pkTables ? pkTables->GetSkillActionRecord(iActType, static_cast<uint16_t>(iRow)) : nullptr;
    m_afCastAt[0] = fX;
    m_afCastAt[1] = fY;
    m_afCastAt[2] = fZ;
    m_iCastRow = iRow;
    m_iCastActType = iActType;
    // The target is held by id: the object may go while the cast runs.
    m_iCastTargetID = pkTarget ? static_cast<int32_t>(pkTarget->GetObjectID()) : -1;
    // Update subtracts this from its own fNow, so both must come from the same clock.
    m_fCastStart = CAppSkillWorldServices::Get().GetGlobalTime();
    SetCasting(true);
    ShowCastingBar(true);
}

// The window and the use checker each hold a casting flag. Changing it only through this method
// keeps the two equal.
void CAppSkillWindow::SetCasting(bool bOn)
{
    m_ucCasting = bOn ? 1 : 0;
    CAppSkillUseChecker::GetInstance()->SetCastingFlag(bOn);
}

void CAppSkillWindow::ShowCastingBar(bool bOn)
{
    if (!m_spCastingBar)
        return;
    m_spCastingBar->SetShow(bOn);
    if (bOn)
        SetFloatRange(m_pkCastingTime, m_fCastDuration, 0.01f, 0.0f);
}

// Lengthens a running cast without moving its start: 2 s extended by 500 ms ends at 2.5 s, counted
// from the original start. Only the bar's range changes, and its progress stays where it is.
void CAppSkillWindow::ExtendCast(float fMilliseconds)
{
    if (!m_ucCasting)
        return;
    m_fCastDuration += fMilliseconds / 1000.0f;
    if (m_pkCastingTime)
        m_pkCastingTime->SetRange(0, CAppNumericData::FloatBits(m_fCastDuration), CAppNumericData::FloatBits(0.1f));
}

// Tells the server and hides the bar, but leaves the duration, start time and casting flag alone.
// Update follows it with ResetCastingBar, which clears those.
void CAppSkillWindow::CancelCasting()
{
    CAppSkillNetServices::Get().SendCastCancel();
    CAppSkillRequestServices::Get().ClearReservation();
    if (m_spCastingBar)
        m_spCastingBar->SetShow(false);
}

void CAppSkillWindow::ResetCastingBar()
{
    // A duration of zero is how Update knows that no cast is running.
    m_fCastDuration = 0.0f;
    m_iCastTargetID = -1;
    m_pkCastRecord = nullptr;
    m_fCastStart = 0.0f;
    SetFloatRange(m_pkCastingTime, 100.0f, 1.0f, 0.0f);
    SetCasting(false);
    ShowCastingBar(false);
}

void CAppSkillWindow::Update(float fNow, float fDelta)
{
    // Both values are non-zero only while a cast runs.
    if (m_fCastDuration != 0.0f && m_fCastStart != 0.0f)
    {
        if (CAppSkillWorldServices::Get().IsLandMap() && m_iCastTargetID != -1 && m_pkCastRecord)
        {
            // A target that went or died ends the cast, except for "cp003400" and skills aimed at a position.
            const CAppObjectBase* pkTarget = FindWorldObjectById(static_cast<uint32_t>(m_iCastTargetID));
            const bool bKeeps = std::strncmp(m_pkCastRecord->m_acPrototypeCode, "cp003400", 12) == 0;
            // The special code is exempt from the death test only; a target that is no longer
            // registered still ends its cast. Target kind 3 is exempt from both.
            if ((!pkTarget || (CAppObjectBase::IsDead(pkTarget) && !bKeeps)) &&
                CAppSkillList::TargetKindOf(m_pkCastRecord) != 3)
            {
                // The reset sets the duration to zero, so both branches below are skipped and a
                // cancelled cast cannot fire in this same frame.
                CancelCasting();
                ResetCastingBar();
            }
        }
        const float fElapsed = fNow - m_fCastStart;
        // The end is exclusive: with a 2 s cast, an elapsed time of exactly 2.0 still counts as
        // running.
        if (m_fCastDuration != 0.0f && fElapsed <= m_fCastDuration)
        {
            if (m_pkCastingTime)
                m_pkCastingTime->SetIntValue(CAppNumericData::FloatBits(fElapsed));
        }
        else if (m_fCastDuration != 0.0f)
        {
            // Cleared before the skill is executed, so a finished cast is not handled again on the
            // next frame.
            m_fCastDuration = 0.0f;
            m_fCastStart = 0.0f;
            CAppSkillRequestServices::Get().ClearActPending();
            const CAppSkillActionRecord* pkRecord = m_pkCastRecord;
            CAppSkillList* pkList = m_pkCurrentList;
            CAppSkillObjectBase* pkSkill = nullptr;
            if (pkList && pkRecord)
            {
                // One byte more than is copied, so the code ends in a terminator even when it
                // fills all 12 characters of the field.
                char acGroup[13] = {};
                std::memcpy(acGroup, pkRecord->m_acPrototypeCode, 12);
                pkSkill = pkList->GetAt(pkList->FindIndexByGroupCode(acGroup));
            }
            CAppObjectBase* pkTarget =
                m_iCastTargetID == -1 ? nullptr : FindWorldObjectById(static_cast<uint32_t>(m_iCastTargetID));
            // The casting flag is deliberately still set here; without it ExecuteSkill would begin
            // a new cast instead of releasing the skill.
            if (pkSkill)
                ExecuteSkill(pkSkill, pkTarget, m_afCastAt[0], m_afCastAt[1], m_afCastAt[2], 3, 0);
            m_pkCastRecord = nullptr;
            m_iCastTargetID = -1;
            if (m_pkCastingTime)
                m_pkCastingTime->SetIntValue(CAppNumericData::FloatBits(0.0f));
            if (m_spCastEnd)
                m_spCastEnd->SetShow(false);
            if (m_spCastingBar)
                m_spCastingBar->SetShow(false);
        }
    }
    // The three lists are updated every frame, whether or not a cast is running.
    m_kCombatList.Update(fNow, fDelta);
    m_kNavalList.Update(fNow, fDelta);
    m_kPetList.Update(fNow, fDelta);
}
