// CAppSkillWindow: the summoned pet's skills. Their requests go straight to the server (act family 120 on a
// target, 121 at a position); selection, arming and cooldowns show on the five pet icons and on the pet command
// bar. The pet's record, object and bar are reached through CAppSkillServices.
#include <cfloat>
#include <cstring>
#include <string>

#include "AppSkillTables.h"
#include "CAppDataItem.h"
#include "CAppIconData.h"
#include "CAppMonsterActor.h"
#include "CAppObjectBase.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"
#include "CAppSkillUseChecker.h"
#include "CAppSkillWindow.h"
#include "CAppUIManager.h"
#include "NiNode.h"
#include "UIStaticImage.h"

namespace
{
// The pet acting (action state 12) takes no new skill.
constexpr int32_t PET_ACTING_STATE = 12;
// Mouse cursor number shown while a pet skill waits for its ground click; ClearPetSkillSelection
// and ExecutePetSkillAt go back to cursor 0.
constexpr int32_t PET_AREA_CURSOR = 7;
// Compared with the record's m_iTargeting. The next constant is also 4 but is compared with
// GetSkillType, so the two must not be merged or swapped.
constexpr int32_t GROUND_TARGET_KIND = 4;
constexpr int32_t POSITION_SKILL_TYPE = 4;
} // namespace

// Finds the slot by asking the pet services for each slot's pet-list position and comparing it
// with the skill's. A null skill fails the loop condition at once and gives NO_SLOT, which
// ArmPetSkill relies on as its null check. If two slots held the same position, the lower slot
// would win.
uint8_t CAppSkillWindow::PetSlotOf(const CAppSkillObjectBase* pkSkill) const
{
    for (int32_t i = 0; pkSkill && i < CAppPetSkillList::PET_SLOTS; ++i)
    {
        // Preset to the empty mark in each round, so that a value from the previous slot cannot
        // match here.
        uint16_t usPosition = 0xFFFF;
        if (CAppSkillPetServices::Get().GetPetSkillSlot(i, usPosition) && usPosition != 0xFFFF &&
            usPosition == pkSkill->GetListPosition())
            return static_cast<uint8_t>(i);
    }
    return NO_SLOT;
}

// Any slot outside 0-4 gives null, NO_SLOT (255) included, so callers may pass m_ucArmedPetSlot or
// the result of PetSlotOf without testing it first.
CAppIconData* CAppSkillWindow::GetPetIcon(int32_t iSlot) const
{
    return m_pkPetIcons && iSlot >= 0 && iSlot < CAppPetSkillList::PET_SLOTS
               ? m_pkPetIcons->GetAt(static_cast<uint32_t>(iSlot))
               : nullptr;
}

// Marks one icon and unmarks the others in the same pass. NO_SLOT equals no index from 0 to 4, so
// passing it clears every mark. The command bar gets the same slot; its first argument is 0 for
// the selection and 1 for the armed skill.
void CAppSkillWindow::SetPetIconsSelected(uint8_t ucSlot)
{
    for (int32_t i = 0; i < CAppPetSkillList::PET_SLOTS; ++i)
        if (CAppIconData* pkIcon = GetPetIcon(i))
        {
            pkIcon->SetSelected(i == ucSlot);
            m_pkPetIcons->Notify(0, static_cast<uint32_t>(i), nullptr);
        }
    CAppSkillPetServices::Get().MarkPetCommandBar(0, ucSlot);
}

// Entry for a pet skill use: drops competing selections, asks the checker, then arms the skill or
// passes it on to ExecutePetSkill. A skill that is already armed is ignored, which is why
// FireArmedPetSkill has to disarm before it calls this.
void CAppSkillWindow::UsePetSkill(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget)
{
    if (!pkSkill || (m_ucArmedPetSlot != NO_SLOT && PetSlotOf(pkSkill) == m_ucArmedPetSlot))
        return;
    CAppSkillUseChecker* pkChecker = CAppSkillUseChecker::GetInstance();
    if (m_pkSelectedPetSkill)
    {
        // Using the waiting skill again leaves it waiting; only a different skill replaces the
        // selection.
        if (m_pkSelectedPetSkill == pkSkill)
            return;
        // During a cast the selection stays as it is. The area cursor has the further condition
        // that this window itself has no cast running.
        if (pkChecker->IsNotCasting())
        {
            ClearPetSkillSelection();
            if (CAppSkillCursorServices::Get().IsPetAreaCursorOn() && !m_ucCasting)
                CAppSkillCursorServices::Get().SetPetAreaCursor(false, 0.0f);
        }
    }
    // A land or naval skill waiting for its ground click gives way too, so that the next click
    // does not have two skills waiting for it.
    if (m_pkSelectedSkill && pkChecker->IsNotCasting())
    {
        ClearSelectedSkill();
        if (CAppSkillCursorServices::Get().IsAreaCursorOn() && !m_ucCasting)
            CAppSkillCursorServices::Get().SetAreaCursor(false, 0.0f);
    }
    switch (pkChecker->Check(pkSkill, pkTarget))
    {
    case CAppSkillUseChecker::eREFUSE:
        return;
    case CAppSkillUseChecker::eUSE_SELF:
        // For a pet skill "self" is the pet's object, not the avatar; without a pet object nothing
        // is sent.
        pkTarget = CAppSkillPetServices::Get().GetPetObject();
        if (!pkTarget)
            return;
        break;
    case CAppSkillUseChecker::eARM:
        ArmPetSkill(pkSkill);
        return;
    default:
        break;
    }
    // The FLT_MAX values mean that no ground point is known yet. The type 0 branch does not read
    // them, and a position skill with nothing selected only starts its selection, so they are not
    // sent in either case.
    ExecutePetSkill(pkSkill, pkTarget, FLT_MAX, FLT_MAX, FLT_MAX);
}

// Settles the target, then acts by skill type. Type 0 sends its request at once. Type 4 takes two
// calls: the first selects the skill and shows the area cursor, the second, with the skill still
// selected, sends the clicked point. Other types send nothing.
void CAppSkillWindow::ExecutePetSkill(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY,
                                      float fZ)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    CAppObjectBase* pkPet = CAppSkillPetServices::Get().GetPetObject();
    if (!pkRecord || !pkPet)
        return;
    const int32_t iTargetKind = pkRecord->m_iTargeting;
    // From here on the target is not null, which the kind test and GetSecondID below need.
    if (!pkTarget || iTargetKind == GROUND_TARGET_KIND)
        pkTarget = pkPet;
    const std::string kLetters = pkSkill->GetTargetLetters();
    // 'M' is tested first, so letters holding both 'M' and 'H' follow the 'M' rule: a monster
    // target is replaced by the pet and other targets stay. With 'H' alone the avatar replaces
    // whatever target was given, if its object exists.
    if (kLetters.find('M') != std::string::npos)
    {
        if (NiIsKindOf(CAppMonsterActor::ms_kTypeRecord, pkTarget))
            pkTarget = pkPet;
    }
    else if (kLetters.find('H') != std::string::npos)
    {
        if (CAppObjectBase* pkAvatar = CAppSkillAvatarServices::Get().GetAvatarObject())
            pkTarget = pkAvatar;
    }
    // Requests name the skill by its position in the pet list, not by the slot 0-4 it sits in.
    const uint8_t ucPosition = static_cast<uint8_t>(pkSkill->GetListPosition());
    const int32_t iType = pkSkill->GetSkillType();
    if (iType == 0)
    {
        if (iTargetKind == GROUND_TARGET_KIND)
        {
            // A type 0 ground skill goes off where the pet stands, whatever point the caller
            // passed; a pet without a node gives the origin.
            const NiNode* pkNode = pkPet->GetNode();
            const NiVector3 kAt = pkNode ? pkNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
            CAppSkillNetServices::Get().SendPetSkillAtPosition(kAt.x, kAt.y, kAt.z, ucPosition);
        }
        else
            CAppSkillNetServices::Get().SendPetSkillOnTarget(pkTarget->GetSecondID(), ucPosition);
        return;
    }
    if (iType != POSITION_SKILL_TYPE)
        return;
    // No selection yet means that this is the first of the two calls. m_pkSelectedPetSkill is what
    // tells the calls apart, so it must stay set until the ground click arrives.
    if (!m_pkSelectedPetSkill)
    {
        SelectPetSkill(pkSkill);
        CAppSkillCursorServices::Get().SetMouseCursor(PET_AREA_CURSOR);
        CAppSkillCursorServices::Get().SetPetAreaCursor(true, static_cast<float>(pkRecord->m_iAreaRange));
        // The pending reservation is dropped as the skill starts to wait for its click.
        CAppSkillRequestServices::Get().ClearReservation();
        return;
    }
    CAppSkillNetServices::Get().SendPetSkillAtPosition(fX, fY, fZ, ucPosition);
    // Only the two fields are reset here, so the next position skill starts with its selection
    // again. The icon marks and the mouse cursor belong to ExecutePetSkillAt.
    m_pkSelectedPetSkill = nullptr;
    m_ucSelectedPetSlot = NO_SLOT;
}

void CAppSkillWindow::ExecutePetSkillAt(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY,
                                        float fZ)
{
    // The marks and the cursor are put back before the request, because ExecutePetSkill clears the
    // selection that this test reads. While the pet is in its acting state they stay as they are.
    if (m_pkSelectedPetSkill && CAppSkillPetServices::Get().GetPetActionState() != PET_ACTING_STATE)
    {
        SetPetIconsSelected(NO_SLOT);
        CAppSkillCursorServices::Get().SetMouseCursor(0);
    }
    ExecutePetSkill(pkSkill, pkTarget, fX, fY, fZ);
}

// Returns true once the armed skill has been disarmed and handed to UsePetSkill; the checker there
// can still refuse it. On false the skill stays armed, so a later call can try again.
bool CAppSkillWindow::FireArmedPetSkill(CAppObjectBase* pkTarget)
{
    int32_t iType = 0;
    int32_t iKind = 0;
    int32_t iLevel = 0;
    uint16_t usPosition = 0xFFFF;
    if (m_ucArmedPetSlot == NO_SLOT || !CAppSkillPetServices::Get().GetPetInfo(iType, iKind, iLevel) || iType != 1 ||
        iKind != 2 || CAppSkillPetServices::Get().GetPetActionState() == PET_ACTING_STATE ||
        !CAppSkillPetServices::Get().GetPetSkillSlot(m_ucArmedPetSlot, usPosition))
        return false;
    CAppSkillObjectBase* pkSkill = m_kPetList.GetAt(usPosition);
    if (!pkSkill || !pkSkill->IsCooldownDone())
        return false;
    // Must come before UsePetSkill, which ignores a skill whose slot is still the armed one.
    DisarmPetSkill();
    UsePetSkill(pkSkill, pkTarget);
    return true;
}

void CAppSkillWindow::UsePetSkillSlot(int32_t iSlot, CAppObjectBase* pkTarget)
{
    int32_t iType = 0;
    int32_t iKind = 0;
    int32_t iLevel = 0;
    uint16_t usPosition = 0xFFFF;
    if (iSlot < 0 || iSlot >= CAppPetSkillList::PET_SLOTS ||
        !CAppSkillPetServices::Get().GetPetInfo(iType, iKind, iLevel) || iType != 1 ||
        !CAppSkillPetServices::Get().GetPetSkillSlot(iSlot, usPosition) || usPosition == 0xFFFF)
        return;
    // The list lookup needs no null test here, since UsePetSkill returns on a null skill.
    UsePetSkill(m_kPetList.GetAt(usPosition), pkTarget);
}

void CAppSkillWindow::ArmPetSkill(CAppSkillObjectBase* pkSkill)
{
    // A null skill and a skill that sits in no slot both give NO_SLOT, so pkSkill can be used
    // without a test further down.
    const uint8_t ucSlot = PetSlotOf(pkSkill);
    if (ucSlot == NO_SLOT || ucSlot == m_ucArmedPetSlot)
        return;
    m_ucArmedPetSlot = ucSlot;
    if (CAppIconData* pkIcon = GetPetIcon(ucSlot))
    {
        float fTotal = 0.0f;
        float fElapsed = 0.0f;
        // The armed icon is given the skill's current cooldown along with its toggle, so one
        // notification shows both.
        pkSkill->GetCooldown(fTotal, fElapsed);
        pkIcon->SetToggled(true);
        pkIcon->SetCoolTime(fTotal, fElapsed);
        m_pkPetIcons->Notify(0, ucSlot, nullptr);
    }
    CAppSkillPetServices::Get().MarkPetCommandBar(1, ucSlot);
}

// Can be called with nothing armed: GetPetIcon gives null for NO_SLOT, and the rest only sets the
// cleared state again.
void CAppSkillWindow::DisarmPetSkill()
{
    if (CAppIconData* pkIcon = GetPetIcon(m_ucArmedPetSlot))
    {
        pkIcon->SetToggled(false);
        m_pkPetIcons->Notify(0, m_ucArmedPetSlot, nullptr);
    }
    m_ucArmedPetSlot = NO_SLOT;
    CAppSkillPetServices::Get().MarkPetCommandBar(1, NO_SLOT);
}

// Puts the skill into the waiting state that ExecutePetSkill reads on its second call. Skills of
// another table kind are ignored.
void CAppSkillWindow::SelectPetSkill(CAppSkillObjectBase* pkSkill)
{
    if (!pkSkill || pkSkill->GetSkillTableKind() != CAppPetSkillList::ACT_TYPE)
        return;
    m_pkSelectedPetSkill = pkSkill;
    m_ucSelectedPetSlot = PetSlotOf(pkSkill);
    // The cooldown display of all five icons goes while a skill waits for its ground click.
    for (int32_t i = 0; i < CAppPetSkillList::PET_SLOTS; ++i)
        if (CAppIconData* pkIcon = GetPetIcon(i))
            pkIcon->SetCoolTime(0.0f, 0.0f);
    SetPetIconsSelected(m_ucSelectedPetSlot);
}

// Leaves the pet area cursor alone; UsePetSkill switches that off itself after this call.
void CAppSkillWindow::ClearPetSkillSelection()
{
    m_pkSelectedPetSkill = nullptr;
    m_ucSelectedPetSlot = NO_SLOT;
    SetPetIconsSelected(NO_SLOT);
    CAppSkillCursorServices::Get().SetMouseCursor(0);
}

void CAppSkillWindow::SetPetSkillSlot(int32_t iActType, int32_t iIndex, int32_t iPosition)
{
    int32_t iType = 0;
    int32_t iKind = 0;
    int32_t iLevel = 0;
    uint16_t usCurrent = 0;
    // 0xFFFF marks an empty slot and so cannot be stored as a position: 65534 passes, 65535 is
    // turned away.
    if (iActType != CAppPetSkillList::ACT_TYPE || iIndex < 0 || iIndex >= CAppPetSkillList::PET_SLOTS ||
        iPosition < 0 || iPosition >= 0xFFFF || !CAppSkillPetServices::Get().GetPetInfo(iType, iKind, iLevel))
        return;
    // Only an empty slot takes a skill.
    if (!CAppSkillPetServices::Get().GetPetSkillSlot(iIndex, usCurrent) || usCurrent != 0xFFFF)
        return;
    CAppSkillPetServices::Get().SetPetSkillSlot(iIndex, static_cast<uint16_t>(iPosition));
    // Comes after the write, since the refresh reads the slots back from the pet services.
    RefreshPetView();
    CAppSkillQuickSlotServices::Get().RefreshInventoryAndQuickSlots();
}

void CAppSkillWindow::ClearPetSkillSlot(int32_t iIndex)
{
    // An already empty slot returns early, which saves the refresh of the view and the quick
    // slots.
    uint16_t usCurrent = 0xFFFF;
    if (iIndex < 0 || iIndex >= CAppPetSkillList::PET_SLOTS ||
        !CAppSkillPetServices::Get().GetPetSkillSlot(iIndex, usCurrent) || usCurrent == 0xFFFF)
        return;
    CAppSkillPetServices::Get().SetPetSkillSlot(iIndex, 0xFFFF);
    RefreshPetView();
    CAppSkillQuickSlotServices::Get().RefreshInventoryAndQuickSlots();
}

// The server's milliseconds become seconds, so 2500 gives a total of 2.5 with 0 elapsed. The skill
// gets its cooldown and joins the running skills even when it sits in no slot; only the icon and
// the command bar need one.
void CAppSkillWindow::SetPetSkillCooldown(int32_t iPosition, int32_t iMilliseconds)
{
    CAppSkillObjectBase* pkSkill = m_kPetList.GetAt(iPosition);
    if (!pkSkill)
        return;
    const float fTotal = static_cast<float>(iMilliseconds) / 1000.0f;
    pkSkill->SetCooldown(fTotal, 0.0f);
    m_kPetList.AddRunning(pkSkill);
    const uint8_t ucSlot = PetSlotOf(pkSkill);
    if (CAppIconData* pkIcon = GetPetIcon(ucSlot))
    {
        pkIcon->SetCoolTime(fTotal, 0.0f);
        m_pkPetIcons->Notify(0, ucSlot, nullptr);
    }
    if (ucSlot != NO_SLOT)
        CAppSkillPetServices::Get().SetPetCommandBarCooldown(ucSlot, fTotal);
    CAppSkillQuickSlotServices::Get().RefreshInventoryAndQuickSlots();
}

// Rebuilds the pet part from the slots. The order matters: RefreshPetIcons skips skills that are
// not learnt, so the learnt state has to be reset and applied from the slots before the icons are
// made.
void CAppSkillWindow::RefreshPetView()
{
    m_kPetList.ResetLearnt();
    m_kPetList.ApplyPetSlots();
    UpdatePetFace();
    RefreshPetSlotButtons();
    RefreshPetIcons();
    CAppSkillPetServices::Get().RefreshPetCommandBar();
}

void CAppSkillWindow::UpdatePetFace()
{
    std::string kName;
    if (!CAppSkillPetViewServices::Get().GetPetItemName(kName))
        return;
    if (m_pkPetItemName)
        m_pkPetItemName->SetText(kName.c_str());
    std::string kFace;
    // Zero means a missing table record and raises the error box. A negative result or an empty
    // name ends quietly, and the picture shown so far stays.
    const int32_t iFace = CAppSkillPetViewServices::Get().GetPetFaceName(kFace);
    if (iFace == 0)
    {
        CAppSkillPetViewServices::Get().ShowErrorBox("CAppPetSystem::Update_UI_PetFace() :  pResTableData is NULL!!",
                                                     "ERROR");
        return;
    }
    if (iFace < 0 || kFace.empty())
        return;
    // "<pet image folder><face>\<face>.png", shown only when the file is there.
    const std::string kFile = CAppSkillPetViewServices::Get().GetPetImageFolder() + kFace + "\\" + kFace + ".png";
    if (CAppSkillPetViewServices::Get().FileExists(kFile.c_str()))
        CAppSkillPetViewServices::Get().ShowPetFace(kFile.c_str());
}

void CAppSkillWindow::ShowPetFaceControl(const char* pcFile)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkObject = pkUI ? pkUI->FindObject("UID_SKILLVIEW_PETFACE") : nullptr;
    // The kind test is what permits the static_cast below; a control of another kind under this
    // name is ignored.
    if (!pkObject || !NiIsKindOf(UIStaticImage::ms_kTypeRecord, pkObject))
        return;
    auto* pkFace = static_cast<UIStaticImage*>(pkObject);
    if (!pcFile || !*pcFile)
    {
        pkFace->ClearImage();
        return;
    }
    const UIRect& kRect = pkFace->GetRect();
    pkFace->SetImageFile(pcFile, 0, 0, static_cast<std::int16_t>(kRect.GetWidth()),
                         static_cast<std::int16_t>(kRect.GetHeight()));
}

void CAppSkillWindow::ShowPetSlotControl(int32_t iSlot, bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The control names count from 1, so slot 3 is "UID_SKILLVIEW_PETSLOT3". Callers working with
    // slots 0-4 must add one.
    const std::string kName = "UID_SKILLVIEW_PETSLOT" + std::to_string(iSlot);
    if (UIObjectBase* pkButton = pkUI ? pkUI->FindObject(kName.c_str()) : nullptr)
        pkButton->SetShow(bShow);
}

void CAppSkillWindow::RefreshPetSlotButtons()
{
    int32_t iType = 0;
    int32_t iKind = 0;
    int32_t iLevel = 0;
    // For a pet of another kind the buttons keep their state; ClearPetView is what hides them.
    if (!CAppSkillPetServices::Get().GetPetInfo(iType, iKind, iLevel) || iKind != 2)
        return;
    for (int32_t iSlot = 1; iSlot <= CAppPetSkillList::PET_SLOTS; ++iSlot)
    {
        int32_t iNeed = 0;
        int32_t iOpen = 0;
        const bool bRule = CAppSkillPetServices::Get().GetPetSlotRule(iSlot, iNeed, iOpen);
        // A button shows only when the slot has a rule, is open and the level is reached: with a
        // needed level of 10, a level 9 pet does not see it and a level 10 pet does. Slots without
        // a rule are hidden.
        CAppSkillPetViewServices::Get().ShowPetSlotButton(iSlot, bRule && iLevel >= iNeed && iOpen == 1);
    }
}

void CAppSkillWindow::RefreshPetIcons()
{
    if (!m_pkPetIcons)
        return;
    // Emptying the list first lets the skipped slots below simply stay without an icon.
    m_pkPetIcons->RemoveAll();
    for (int32_t i = 0; i < CAppPetSkillList::PET_SLOTS; ++i)
    {
        uint16_t usPosition = 0xFFFF;
        if (!CAppSkillPetServices::Get().GetPetSkillSlot(i, usPosition) || usPosition == 0xFFFF)
            continue;
        CAppSkillObjectBase* pkSkill = m_kPetList.GetAt(usPosition);
        if (!pkSkill || !pkSkill->IsLearnt() || !pkSkill->GetSkillData() || !pkSkill->GetResData())
            continue;
        CAppIconData* pkIcon = pkSkill->CreateIcon();
        if (!pkIcon)
            continue;
        pkIcon->SetSelected(false);
        pkIcon->SetMarked(pkSkill->GetSkillType() == 1);
        // The icon passes to the list only when SetAt accepts it; otherwise it still belongs to
        // this method and is deleted here.
        if (!m_pkPetIcons->SetAt(static_cast<uint32_t>(i), pkIcon))
            delete pkIcon;
    }
}

// Empties what is displayed and resets the learnt state, but writes no pet slot, so RefreshPetView
// can build the view again from the slots.
void CAppSkillWindow::ClearPetView()
{
    CAppSkillPetViewServices::Get().ShowPetFace("");
    for (int32_t i = 0; i < CAppPetSkillList::PET_SLOTS; ++i)
    {
        // The buttons count from 1 and the command bar from 0, hence i + 1 here and i in the next
        // call.
        CAppSkillPetViewServices::Get().ShowPetSlotButton(i + 1, false);
        CAppSkillPetServices::Get().SetPetCommandBarCooldown(static_cast<uint8_t>(i), 0.0f);
    }
    if (m_pkPetItemName)
        m_pkPetItemName->SetText("");
    if (m_pkPetIcons)
        m_pkPetIcons->RemoveAll();
    m_kPetList.ResetLearnt();
}

// Only asks the question. The value travels as text with the command "CID_SENDDROPPETSKILL", so 3
// is passed as "3"; nothing is removed here.
void CAppSkillWindow::ConfirmDropPetSkill(int32_t iValue)
{
    CAppSkillPetViewServices::Get().ShowConfirmation("ITEMDESTROY", "CID_SENDDROPPETSKILL",
                                                     std::to_string(iValue).c_str());
}
