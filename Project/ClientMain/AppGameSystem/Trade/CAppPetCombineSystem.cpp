/*
 * Keeps the pet, combine item and help item chosen for combining, works out the cost and shows on
 * the window whether combining can start. An item enters through PlaceFromBag, which checks it
 * against the pet already placed; SetSlot then stores its serial, marks it in the inventory and
 * copies the serial into the request. Both SetSlot and RemoveSlot end in RefreshState, so the
 * texts and the OK button follow every accepted slot change. A pet has to be placed before the
 * other two kinds are accepted, because their checks and the predicted bars read its values. While
 * m_ucBusy is set, the slots cannot be changed from the bag or emptied.
 */
#include "CAppPetCombineSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"
#include "CAppPetRecord.h"
#include "CAppUIManager.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"

namespace
{
// Text keys for the maximum-trait message, indexed by an item's effect code. This table and the
// control tables below share one trait order, so a reordering has to be made in all of them.
const char* const s_apcTraitNames[CAppPetCombineSystem::TRAIT_COUNT] = {"PET_GRADE1", "PET_GRADE2", "PET_GRADE3"};
const char* const s_apcBars[CAppPetCombineSystem::TRAIT_COUNT] = {
    "UID_PETCOMBINE_COURAGE_BAR", "UID_PETCOMBINE_PATIENCE_BAR", "UID_PETCOMBINE_WISDOM_BAR"};
const char* const s_apcPredictedBars[CAppPetCombineSystem::TRAIT_COUNT] = {
    "UID_PETCOMBINE_COURAGE_BARRED", "UID_PETCOMBINE_PATIENCE_BARRED", "UID_PETCOMBINE_WISDOM_BARRED"};
// The second index is the trait grade itself: 0 shows the S control, 1 A, 2 B and 3 C.
const char* const s_aapcTraitGrades[CAppPetCombineSystem::TRAIT_COUNT][4] = {
    {"UID_PETCOMBINE_COURAGE_S", "UID_PETCOMBINE_COURAGE_A", "UID_PETCOMBINE_COURAGE_B", "UID_PETCOMBINE_COURAGE_C"},
    {"UID_PETCOMBINE_PATIENCE_S", "UID_PETCOMBINE_PATIENCE_A", "UID_PETCOMBINE_PATIENCE_B",
     "UID_PETCOMBINE_PATIENCE_C"},
    {"UID_PETCOMBINE_WISDOM_S", "UID_PETCOMBINE_WISDOM_A", "UID_PETCOMBINE_WISDOM_B", "UID_PETCOMBINE_WISDOM_C"}};

UIObjectBase* FindCombineControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

void ShowControl(UIObjectBase* pkControl, bool bShow)
{
    if (pkControl)
        pkControl->SetShow(bShow);
}

// A missing control is skipped. The value is passed on as given; the limiting to the bar's range
// in SetPetInfo applies to the target values only.
void ShowBar(UIProgressBar* pkBar, double dStep, double dValue)
{
    if (!pkBar)
        return;
    pkBar->SetShow(true);
    pkBar->SetRange(0.0, CAppPetCombineSystem::TRAIT_MAX, dStep);
    pkBar->SetValue(dValue);
}
} // namespace

// Three 16-bit serials at bytes 0, 2 and 4. The help serial may be NO_SERIAL, since IsReady does
// not ask for a help item.
void CAppPetCombineRequest::Write(std::uint8_t (&aucOut)[SIZE]) const
{
    PutRequestU16(aucOut, m_usPet);
    PutRequestU16(aucOut + 2, m_usCombine);
    PutRequestU16(aucOut + 4, m_usHelp);
}

// A null or short message returns false and leaves the members as they were. The fields start
// after the first 4 bytes and are packed without padding, ending at byte 42 (38 + 4). Offsets such
// as 6 and 14 are not multiples of 4, which is why the values are copied with memcpy rather than
// read through a cast pointer.
bool CAppPetCombineResult::Read(const char* pcMsg, std::uint32_t uiLength)
{
    if (!pcMsg || uiLength < SIZE)
        return false;
    std::memcpy(&m_usSerial, pcMsg + 4, 2);
    std::memcpy(&m_iCode, pcMsg + 6, 4);
    std::memcpy(&m_iGrade, pcMsg + 10, 4);
    std::memcpy(m_aiTraits, pcMsg + 14, 12);
    std::memcpy(m_aiTraitGrades, pcMsg + 26, 12);
    std::memcpy(&m_iCritical, pcMsg + 38, 4);
    return true;
}

CAppPetCombinePet::CAppPetCombinePet(const CAppPetRecord& kRecord)
    : m_iLevel(kRecord.m_ucLevel), m_iKind(kRecord.m_iForm), m_iState(kRecord.m_iCondition),
      m_iGrade(kRecord.m_iGrade)
{
    // The form names the pet's kind: only combat pets (2) take combine items.
    for (std::int32_t i = 0; i < CAppPetCombineSystem::TRAIT_COUNT; ++i)
    {
        m_aiTraits[i] = kRecord.m_aiTraits[i];
        m_aiTraitGrades[i] = kRecord.m_aiTraitGrades[i];
    }
}

CAppPetCombineSystem* CAppPetCombineSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppPetCombineSystem;
    return ms_pkInstance;
}

CAppPetCombineSystem::CAppPetCombineSystem() : m_kFrame(CAppItemServiceFrame::ePetCombine)
{
    // m_pkIcons stays null when the list cannot be added; PlaceFromBag and SetSlot then do
    // nothing. The cast relies on eICONLIST creating a CAppIconListData.
    if (CAppDataItem* pkList = m_kItems.Add(ICON_LIST, eICONLIST))
    {
        m_pkIcons = static_cast<CAppIconListData*>(pkList);
        m_pkIcons->SetSize(SLOT_COUNT);
    }
    for (const char* pcName : {NAME_TEXT, STATE_TEXT, GELT_TEXT})
        m_kItems.Add(pcName, eSTRING, "");
}

CAppPetCombineSystem::~CAppPetCombineSystem()
{
    Close();
}

// Looks the controls up once and keeps them. A control that is not found stays null, which the
// refresh methods tolerate, and the closing ClearDisplay hides whatever the layout shows at first.
void CAppPetCombineSystem::BindControls()
{
    m_spGrade = NiCastTo<UIStateImage>(FindCombineControl("UID_PETCOMBINE_GRADE"));
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
    {
        m_aspBars[i] = NiCastTo<UIProgressBar>(FindCombineControl(s_apcBars[i]));
        m_aspPredicted[i] = NiCastTo<UIProgressBar>(FindCombineControl(s_apcPredictedBars[i]));
        for (std::int32_t j = 0; j < 4; ++j)
            m_aaspTraitGrades[i][j] = FindCombineControl(s_aapcTraitGrades[i][j]);
    }
    m_spCriticalLoop = NiCastTo<UIAniStateImage>(FindCombineControl("UID_PETCOMBINE_CRILOOP"));
    m_spCriticalSuccess = NiCastTo<UIAniStateImage>(FindCombineControl("UID_PETCOMBINE_CRISUCC"));
    if (m_spCriticalSuccess)
        m_spCriticalSuccess->SetLoopType(UIAniStateImage::LOOP_ONCE);
    ClearDisplay();
}

// Opening an open window succeeds without touching its slots. Without an inventory or an OK button
// the frame is closed again and the call fails.
bool CAppPetCombineSystem::Open()
{
    if (m_kFrame.IsOpen())
        return true;
    ClearDisplay();
    if (!m_kFrame.Open())
        return false;
    // Has to come before ClearSlots: RemoveSlot returns at once while busy, so old serials would
    // stay in the slots and marked in use.
    m_ucBusy = 0;
    if (!m_kFrame.GetInventory() || !m_kFrame.GetOkButton())
    {
        m_kFrame.Close();
        return false;
    }
    m_kFrame.EnableOk(false);
    ClearSlots();
    m_kFrame.HideFrames();
    RefreshState();
    return true;
}

void CAppPetCombineSystem::Close()
{
    // A closed, idle and empty window has nothing to undo (and its data items may be gone at shut-down).
    const bool bHolds = m_ausSlots[COMBINE_SLOT] != NO_SERIAL || m_ausSlots[HELP_SLOT] != NO_SERIAL ||
                        m_ausSlots[PET_SLOT] != NO_SERIAL;
    if (!m_kFrame.IsOpen() && !bHolds && !m_ucBusy && !m_bInputLocked && m_iCombineState == eIdle)
        return;
    // The frame may already be closed while slots are filled or a combine is running; the clean-up
    // below is needed in that case too.
    if (m_kFrame.IsOpen())
        m_kFrame.Close();
    m_iCritical = eCriticalUnset;
    m_iCombineState = eIdle;
    // Nothing keeps running behind a closed window.
    m_iProgressState = eStepDone;
    m_iBarState = eStepDone;
    m_fStartTime = 0.0f;
    m_iTicks = 0;
    LockInput(false);
    m_ucBusy = 0;
    ClearSlots();
    // Comes after ClearSlots, because each RemoveSlot ends in RefreshState, which writes the state
    // and cost texts again.
    ClearDisplay();
}

// Close empties the slots but keeps the last pet's values and the bar values; these are dropped
// here as well.
void CAppPetCombineSystem::Reset()
{
    Close();
    m_kPet = CAppPetCombinePet();
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
        m_adShown[i] = m_adTarget[i] = 0.0;
}

// An index outside the slots gives NO_SERIAL, the same answer as an empty slot.
std::uint16_t CAppPetCombineSystem::GetSlotSerial(std::int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < SLOT_COUNT ? m_ausSlots[iSlot] : NO_SERIAL;
}

double CAppPetCombineSystem::GetShownTrait(std::int32_t iTrait) const
{
    return iTrait >= 0 && iTrait < TRAIT_COUNT ? m_adShown[iTrait] : 0.0;
}

double CAppPetCombineSystem::GetTargetTrait(std::int32_t iTrait) const
{
    return iTrait >= 0 && iTrait < TRAIT_COUNT ? m_adTarget[iTrait] : 0.0;
}

// The slots hold serials, not pointers, and the item is looked up on each call. A filled slot can
// therefore still give null when the inventory does not find the serial.
CAppItemBase* CAppPetCombineSystem::SlotItem(std::int32_t iSlot) const
{
    const std::uint16_t usSerial = GetSlotSerial(iSlot);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return usSerial != NO_SERIAL && pkInven ? pkInven->FindItemBySerial(usSerial) : nullptr;
}

// (level + grade + 1) * 1000: a pet of level 30 and grade 2 costs (30 + 2 + 1) * 1000 = 33000. The
// first operand is widened to 64 bits, so the whole sum is computed without 32-bit overflow.
// Without a pet the cost is 0, whatever m_kPet still holds from the last one.
std::int32_t CAppPetCombineSystem::GetCost() const
{
    if (m_kRequest.m_usPet == NO_SERIAL || !GetPetItem())
        return 0;
    // A grade from a hostile answer cannot overflow the cost: it is kept within 0 .. 2^31 - 1.
    const std::int64_t llCost = (static_cast<std::int64_t>(m_kPet.m_iLevel) + m_kPet.m_iGrade + 1) * 1000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(llCost, 0, INT32_MAX));
}

// The help item is optional, and money equal to the cost is enough.
bool CAppPetCombineSystem::IsReady() const
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return m_kRequest.m_usPet != NO_SERIAL && m_kRequest.m_usCombine != NO_SERIAL && pkInven &&
           pkInven->GetMoney() >= static_cast<double>(GetCost());
}

// The item's type decides which slot it belongs to; usSlot must name that slot or be ANY_SLOT. A
// refused item changes nothing.
void CAppPetCombineSystem::PlaceFromBag(std::uint16_t usBagIndex, std::uint16_t usSlot)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (m_ucBusy || usBagIndex >= CAppInventorySystem::BAG_SLOT_CNT || !pkInven || !m_pkIcons)
        return;
    CAppItemBase* pkItem = pkInven->GetBagItem(usBagIndex);
    if (!pkItem)
        return;
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    const auto Tell = [pkHost](const char* pcKey, const std::vector<std::string>& kArgs = {})
    {
        if (pkHost)
            pkHost->ShowMessage(pcKey, kArgs);
    };
    // The name may be null, and a std::string must not be built from a null pointer.
    const std::vector<std::string> kName = {pkItem->GetName() ? pkItem->GetName() : ""};
    switch (pkItem->GetItemType())
    {
    case item_tbl_pet:
    {
        const std::uint8_t* pucRecord = pkItem->GetPetRecord();
        if (!pucRecord)
            return;
        const CAppPetCombinePet kPet(CAppPetRecord::Read(pucRecord));
        // The first failed check decides the message: a pet at MAX_GRADE whose state is 2 is
        // refused for its grade. The slot is checked last, so a wrong slot is reported only for a
        // pet that could be combined.
        if (kPet.m_iKind != COMBINABLE_KIND)
            return Tell("PET_COMBINEITEM_WRONG_TYPE");
        if (kPet.m_iGrade == MAX_GRADE)
            return Tell("PET_COMBINEITEM_GRADEMAX");
        if (kPet.m_iState == 2)
            return Tell("PET_COMBINEITEM_PETDIE");
        if (kPet.m_iState == 3)
            return Tell("PET_COMBINEITEM_PETSEAL");
        if (usSlot != PET_SLOT && usSlot != ANY_SLOT)
            return Tell("PET_COMBINEITEM_WRONG_SLOT", kName);
        return SetSlot(pkItem, PET_SLOT);
    }
    case item_tbl_pet_combine:
        return PlaceCombineItem(pkItem, usSlot);
    case item_tbl_pet_combine_help:
        // Only the pet is required here; the help item may be placed before the combine item.
        if (m_kRequest.m_usPet == NO_SERIAL)
            return Tell("PET_COMBINE_NOT_READY");
        if (usSlot != HELP_SLOT && usSlot != ANY_SLOT)
            return Tell("PET_COMBINEITEM_WRONG_SLOT", kName);
        return SetSlot(pkItem, HELP_SLOT);
    default:
        return Tell("PET_COMBINEITEM_WRONG_ITEM", kName);
    }
}

// Checks the item against m_kPet. That still holds the previous pet after a removal, so the
// request's pet serial has to be tested first.
void CAppPetCombineSystem::PlaceCombineItem(CAppItemBase* pkItem, std::uint16_t usSlot)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    const auto Tell = [pkHost](const char* pcKey, const std::vector<std::string>& kArgs)
    {
        if (pkHost)
            pkHost->ShowMessage(pcKey, kArgs);
    };
    if (m_kRequest.m_usPet == NO_SERIAL)
        return Tell("PET_COMBINE_NOT_READY", {});
    if (m_kPet.m_iGrade == MAX_GRADE)
        return Tell("PET_COMBINEITEM_GRADEMAX", {});
    // The cast is valid only for rows of the combine item table; PlaceFromBag calls this for
    // item_tbl_pet_combine alone. Without a row the trait becomes -1, which skips the maximum
    // check.
    const auto* pkRow = reinterpret_cast<const CAppPetCombineItemRecord*>(pkItem->GetItemData());
    const std::int32_t iTrait = pkRow ? pkRow->m_iEffectCode : -1;
    // An item raising all three traits is never refused for the maximum.
    if (iTrait >= 0 && iTrait < TRAIT_COUNT && m_kPet.m_aiTraits[iTrait] >= TRAIT_MAX)
        return Tell("PET_COMBINEITEM_TRAITMAX",
                    {pkHost ? pkHost->GetText(s_apcTraitNames[iTrait]) : s_apcTraitNames[iTrait]});
    if (usSlot != COMBINE_SLOT && usSlot != ANY_SLOT)
        return Tell("PET_COMBINEITEM_WRONG_SLOT", {pkItem->GetName() ? pkItem->GetName() : ""});
    SetSlot(pkItem, COMBINE_SLOT);
}

void CAppPetCombineSystem::SetSlot(CAppItemBase* pkItem, std::int32_t iSlot)
{
    if (!pkItem || !m_pkIcons || iSlot < 0 || iSlot >= SLOT_COUNT)
        return;
    // Created before the old item is removed, so a failure here leaves the slot as it was.
    CAppIconData* pkIcon = pkItem->CreateIcon();
    if (!pkIcon)
        return;
    // Must precede the new mark: when the same item is placed again, RemoveSlot takes its mark
    // away and MarkInUse sets it anew.
    RemoveSlot(static_cast<std::uint16_t>(iSlot));
    m_ausSlots[iSlot] = pkItem->GetSerial();
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->MarkInUse(SERVICE, pkItem->GetSerial());
    pkIcon->SetIconIndex(1);
    // An icon the list did not take still belongs to this method and is deleted here.
    if (!m_pkIcons->SetAt(static_cast<std::uint32_t>(iSlot), pkIcon))
        delete pkIcon;
    switch (iSlot)
    {
    case COMBINE_SLOT:
        m_kRequest.m_usCombine = pkItem->GetSerial();
        RefreshPredictedBars();
        break;
    case HELP_SLOT:
        m_kRequest.m_usHelp = pkItem->GetSerial();
        break;
    default:
        // RemoveSlot normally has just reset the pet serial and blanked the name, so the name is
        // written even for the same pet.
        if (m_kRequest.m_usPet != pkItem->GetSerial())
        {
            m_kRequest.m_usPet = pkItem->GetSerial();
            m_kItems.SetText(NAME_TEXT, pkItem->GetName() ? pkItem->GetName() : "");
        }
        // Set before the refreshes, which read m_kPet, and before RefreshState, whose cost depends
        // on level and grade.
        SetPetInfo(pkItem->GetPetRecord() ? CAppPetCombinePet(CAppPetRecord::Read(pkItem->GetPetRecord()))
                                          : CAppPetCombinePet());
        RefreshGrade();
        RefreshTraitBars();
        RefreshTraitGrades();
        // Replacing the pet leaves the combine item in place, but ClearDisplay has hidden the
        // predicted bars; they are worked out again from the new pet.
        if (SlotItem(COMBINE_SLOT))
            RefreshPredictedBars();
        break;
    }
    RefreshState();
}

// Runs in full for an empty slot too; only the unmarking is skipped.
void CAppPetCombineSystem::RemoveSlot(std::uint16_t usSlot)
{
    if (m_ucBusy || usSlot >= SLOT_COUNT)
        return;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (pkInven && m_ausSlots[usSlot] != NO_SERIAL)
        pkInven->UnmarkInUse(SERVICE, m_ausSlots[usSlot]);
    m_ausSlots[usSlot] = NO_SERIAL;
    switch (usSlot)
    {
    case COMBINE_SLOT:
        // Cleared first, so that CombineEffect finds no item and RefreshPredictedBars hides the
        // bars.
        m_kRequest.m_usCombine = NO_SERIAL;
        RefreshPredictedBars();
        break;
    case HELP_SLOT:
        m_kRequest.m_usHelp = NO_SERIAL;
        break;
    default:
        // The other two slots keep their items. RefreshState below then reports combining as
        // impossible and a cost of 0, since both depend on the pet serial.
        m_kRequest.m_usPet = NO_SERIAL;
        ClearDisplay();
        break;
    }
    if (m_pkIcons)
        m_pkIcons->RemoveAt(usSlot);
    RefreshState();
}

void CAppPetCombineSystem::ClearSlots()
{
    for (std::uint16_t usSlot = 0; usSlot < SLOT_COUNT; ++usSlot)
        RemoveSlot(usSlot);
}

// m_kPet keeps the raw values; only the targets are limited. A trait of 12000 stays 12000 in
// m_kPet and gives a target of 10000.
void CAppPetCombineSystem::SetPetInfo(const CAppPetCombinePet& kPet)
{
    m_kPet = kPet;
    // The bars run over 0..10000: a value outside never makes them grow for longer than a full bar takes.
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
    {
        const std::int32_t iValue = kPet.m_aiTraits[i];
        m_adTarget[i] = iValue < 0 ? 0.0 : (iValue > TRAIT_MAX ? TRAIT_MAX : iValue);
    }
}

// On false the outputs are left untouched. The type is checked again before the row is cast,
// because the slot itself holds only a serial. The increase is the row's m_iIncreaseMin.
bool CAppPetCombineSystem::CombineEffect(std::int32_t& iTrait, std::int32_t& iIncrease) const
{
    const CAppItemBase* pkItem = m_kRequest.m_usCombine != NO_SERIAL ? SlotItem(COMBINE_SLOT) : nullptr;
    const auto* pkRow = pkItem && pkItem->GetItemType() == item_tbl_pet_combine
                            ? reinterpret_cast<const CAppPetCombineItemRecord*>(pkItem->GetItemData())
                            : nullptr;
    if (!pkRow)
        return false;
    iTrait = pkRow->m_iEffectCode;
    iIncrease = pkRow->m_iIncreaseMin;
    return true;
}

void CAppPetCombineSystem::RefreshGrade() const
{
    if (!m_spGrade)
        return;
    m_spGrade->SetShow(true);
    const std::int32_t iGrade = m_kPet.m_iGrade;
    // The image states run against the grades: MAX_GRADE shows state 0 and grade 0 shows state
    // MAX_GRADE. A grade outside that range shows state 5.
    m_spGrade->SetState(static_cast<std::uint32_t>(iGrade >= 0 && iGrade <= MAX_GRADE ? MAX_GRADE - iGrade : 5));
}

void CAppPetCombineSystem::RefreshTraitBars() const
{
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
        ShowBar(m_aspBars[i], 0.01, m_kPet.m_aiTraits[i]);
}

void CAppPetCombineSystem::RefreshTraitGrades() const
{
    // All letters are hidden first, or the previous pet's grade would stay visible beside the new
    // one. A grade outside 0..3 then shows no letter for its trait.
    for (const auto& aspGrades : m_aaspTraitGrades)
        for (const NiRefPtr<UIObjectBase>& spGrade : aspGrades)
            ShowControl(spGrade, false);
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
    {
        const std::int32_t iGrade = m_kPet.m_aiTraitGrades[i];
        if (iGrade >= 0 && iGrade < 4)
            ShowControl(m_aaspTraitGrades[i][iGrade], true);
    }
}

// All three bars are shown, raised or not. With traits 3000, 4000 and 5000, effect code 0 and
// increase 500, they show 3500, 4000 and 5000; ALL_TRAITS adds 500 to each. The trait is converted
// to double before the addition, so the sum cannot overflow an integer.
void CAppPetCombineSystem::RefreshPredictedBars() const
{
    std::int32_t iTrait = -1;
    std::int32_t iIncrease = 0;
    if (!CombineEffect(iTrait, iIncrease))
    {
        for (const NiRefPtr<UIProgressBar>& spBar : m_aspPredicted)
            ShowControl(spBar, false);
        return;
    }
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
    {
        const bool bRaised = iTrait == i || iTrait == ALL_TRAITS;
        const double dValue = static_cast<double>(m_kPet.m_aiTraits[i]) + (bRaised ? iIncrease : 0);
        ShowBar(m_aspPredicted[i], 1.0, dValue);
    }
}

// Both texts and the OK button are set together, green and enabled or red and disabled. Without a
// service host the text keys themselves are shown.
void CAppPetCombineSystem::RefreshState()
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    const std::string kCost = std::to_string(GetCost());
    if (IsReady())
    {
        const std::string kText = pkHost ? pkHost->GetText("PET_COMBINE_POSSIBLE") : "PET_COMBINE_POSSIBLE";
        m_kItems.SetColoredText(STATE_TEXT, kText.c_str(), 0.0f, 1.0f, 0.0f, 1.0f);
        m_kItems.SetColoredText(GELT_TEXT, kCost.c_str(), 0.0f, 1.0f, 0.0f, 1.0f);
        m_kFrame.EnableOk(true);
        return;
    }
    // IsReady has already failed, so with both required items placed and an inventory present,
    // only the money can be lacking.
    const bool bShort = m_kRequest.m_usPet != NO_SERIAL && m_kRequest.m_usCombine != NO_SERIAL;
    const char* pcKey = bShort ? "GELTPLEASE" : "PET_COMBINE_IMPOSSIBLE";
    const std::string kText = pkHost ? pkHost->GetText(pcKey) : pcKey;
    m_kItems.SetColoredText(STATE_TEXT, kText.c_str(), 1.0f, 0.0f, 0.0f, 1.0f);
    m_kItems.SetColoredText(GELT_TEXT, kCost.c_str(), 1.0f, 0.0f, 0.0f, 1.0f);
    m_kFrame.EnableOk(false);
}

// Changes only what is shown: the slots, the request and m_kPet stay as they are. Controls that
// were not bound are skipped by ShowControl.
void CAppPetCombineSystem::ClearDisplay() const
{
    for (const char* pcName : {NAME_TEXT, STATE_TEXT, GELT_TEXT})
        m_kItems.SetText(pcName, "");
    ShowControl(m_spGrade, false);
    for (std::int32_t i = 0; i < TRAIT_COUNT; ++i)
    {
        ShowControl(m_aspBars[i], false);
        ShowControl(m_aspPredicted[i], false);
        for (const NiRefPtr<UIObjectBase>& spGrade : m_aaspTraitGrades[i])
            ShowControl(spGrade, false);
    }
    ShowControl(m_spCriticalLoop, false);
    ShowControl(m_spCriticalSuccess, false);
}
