/*
 * Runs a window that adds an option to one item or deletes one from it. Placing an item fills its
 * icon, both requests and the price texts; Execute then sets the busy flag, and Update drives
 * timed progress steps until the request of the chosen mode goes out. The busy flag stays set
 * while an answer is awaited, and it makes placing and removing items do nothing. OnSucceeded
 * stores the result and starts a second timed phase that ends in RevealStep, while EndAttempt
 * empties the slot at once. Both phases share m_iTicks and m_fStartTime, so the tick value tells
 * Update which one is running.
 */
#include "CAppFuseOptionSystem.h"

#include <cstdio>
#include <string>
#include <vector>

#include "AppItemRules.h"
#include "AppWorldTables.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"
#include "CAppUIManager.h"
#include "UIObjectBase.h"

namespace
{
// RefreshRates writes these texts by literal name, so a name changed here must change there too.
// The result text stands apart because EmptyTexts can leave it untouched.
const char* const s_apcRateTexts[] = {
    "DID_FUSION_CREATE_PROB", "DID_FUSION_CREATE_HELP_PROB", "DID_FUSION_CREATE_GELT", "DID_FUSION_CREATE_HELP_GELT",
    "DID_FUSION_DELETE_PROB", "DID_FUSION_DELETE_HELP_PROB", "DID_FUSION_DELETE_GELT", "DID_FUSION_DELETE_HELP_GELT"};
constexpr const char* RESULT_TEXT = "DID_FUSION_RESULT";

void FuseMessage(const char* pcKey, const std::vector<std::string>& kArgs = {})
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ShowMessage(pcKey, kArgs);
}

// Without a host the key itself is returned, so the caller still has something to print;
// FuseFormat returns an empty string in that case.
std::string FuseText(const char* pcKey)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    return pkHost ? pkHost->GetText(pcKey) : std::string(pcKey);
}

std::string FuseFormat(const char* pcKey, std::int32_t iValue)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    return pkHost ? pkHost->FormatText(pcKey, {std::to_string(iValue)}) : std::string();
}

UIObjectBase* FindFuseControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

void EnableOptionIcon(bool bEnable)
{
    if (UIObjectBase* pkIcon = FindFuseControl(CAppFuseOptionSystem::OPTION_ICON))
        pkIcon->SetDisable(!bEnable);
}

// True when the first two bytes of seal option 0 are both 0xFF. The count is tested first, so
// option 0 is not requested from an item without seal options.
bool IsFirstSealOptionSealed(const CAppItemBase& kItem)
{
    const std::uint8_t* pucSeal = kItem.GetSealOptionCount() > 0 ? kItem.GetSealOption(0) : nullptr;
    return pucSeal && pucSeal[0] == 0xFF && pucSeal[1] == 0xFF;
}

// A cost group's value as the window keeps it: a negative value counts as free.
std::uint32_t CostOf(std::int32_t iGelt)
{
    return iGelt > 0 ? static_cast<std::uint32_t>(iGelt) : 0u;
}
} // namespace

void CAppFusionOptionRequest::Write(std::uint8_t (&aucOut)[SIZE]) const
{
    // The conversion to unsigned makes the shift below well defined for any position. Position 18
    // gives a low word of 18 and a high word of 0.
    const std::uint32_t uiPosition = static_cast<std::uint32_t>(m_iPosition);
    PutRequestU16(aucOut, static_cast<std::uint16_t>(uiPosition));
    PutRequestU16(aucOut + 2, static_cast<std::uint16_t>(uiPosition >> 16));
    PutRequestU16(aucOut + 4, m_usSerial);
    // These words fill bytes 6 to 11, after four bytes of position and two of serial, which
    // completes the 12 bytes.
    for (std::int32_t i = 0; i < 3; ++i)
        PutRequestU16(aucOut + 6 + 2 * i, m_ausUnused[i]);
}

CAppFuseOptionSystem* CAppFuseOptionSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFuseOptionSystem;
    return ms_pkInstance;
}

CAppFuseOptionSystem::CAppFuseOptionSystem() : m_kFrame(CAppItemServiceFrame::eFuseOption)
{
    // If the list can't be added, m_pkIcons stays null and PlaceFromBag refuses every item, which
    // is why SetSlot can use the pointer unchecked.
    if (CAppDataItem* pkList = m_kItems.Add(ICON_LIST, eICONLIST))
    {
        m_pkIcons = static_cast<CAppIconListData*>(pkList);
        m_pkIcons->SetSize(1);
    }
    for (const char* pcName : s_apcRateTexts)
        m_kItems.Add(pcName, eSTRING, "");
    m_kItems.Add(RESULT_TEXT, eSTRING, "");
}

CAppFuseOptionSystem::~CAppFuseOptionSystem()
{
    Close();
}

bool CAppFuseOptionSystem::Open()
{
    if (!m_kFrame.Open())
        return false;
    m_ucBusy = 0;
    // The open flag must be set before ClearSlot below, because RemoveSlot returns at once on a
    // closed window.
    m_ucOpen = 1;
    m_pkDelete = FindFuseControl(DELETE_BUTTON);
    EnableOptionIcon(false);
    m_kFrame.EnableOk(false);
    EnableDelete(false);
    ClearSlot();
    m_kFrame.HideFrames();
    m_iTicks = 0;
    return true;
}

void CAppFuseOptionSystem::Close()
{
    m_iTicks = 0;
    m_fStartTime = 0.0f;
    if (m_ucOpen)
    {
        // Order matters: RemoveSlot does nothing while busy or closed, so busy is cleared first
        // and the open flag last. Otherwise a bag item would stay marked as in use after the
        // window is gone.
        m_ucBusy = 0;
        ClearSlot();
        m_ucOpen = 0;
        m_kFrame.Close();
    }
    // Runs even if the window was not open, so a repeated Close is harmless to the icon and leaves
    // it enabled.
    EnableOptionIcon(true);
}

void CAppFuseOptionSystem::Reset()
{
    // Close comes first because emptying the slot still disables the delete button through
    // m_pkDelete. Once the pointer is null, EnableDelete does nothing and IsDeleteEnabled returns
    // false until the next Open.
    Close();
    m_pkDelete = nullptr;
}

// Looks the item up by serial on each call instead of keeping a pointer, so an item that has left
// the inventory gives null. Callers must test the result, above all after the timed phases.
CAppItemBase* CAppFuseOptionSystem::GetItem() const
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return m_usItem != NO_SERIAL && pkInven ? pkInven->FindItemBySerial(m_usItem) : nullptr;
}

bool CAppFuseOptionSystem::IsReady() const
{
    return m_kCreate.m_usSerial != NO_SERIAL && m_kDelete.m_usSerial != NO_SERIAL;
}

bool CAppFuseOptionSystem::IsDeleteEnabled() const
{
    return m_pkDelete && !m_pkDelete->IsDisable();
}

void CAppFuseOptionSystem::EnableDelete(bool bEnable) const
{
    if (m_pkDelete)
        m_pkDelete->SetDisable(!bEnable);
}

void CAppFuseOptionSystem::PlaceFromBag(std::int32_t iIndex, std::int32_t iSlot, bool bFromBag)
{
    if (m_ucBusy || !m_ucOpen || !m_pkIcons)
        return;
    CAppItemBase* pkItem = CAppItemServiceFrame::FindGivenItem(iIndex, bFromBag);
    // CheckItem has already told the player why an item is unsuitable, so this return adds no
    // message.
    if (!pkItem || !CheckItem(pkItem))
        return;
    if (iSlot != 0 && iSlot != ANY_SLOT)
        return FuseMessage("ITEMUPGRADE_WRONG_SLOT", {pkItem->GetName() ? pkItem->GetName() : ""});
    SetSlot(pkItem, bFromBag);
}

// The part range is tested before the table lookup. A missing table manager, a missing row and a
// row whose m_iAllowed is 0 all count as not fusible.
bool CAppFuseOptionSystem::CanFuse(const CAppItemBase* pkItem)
{
    if (!pkItem || pkItem->GetParts() < 0 || pkItem->GetParts() >= EQUIP_SLOTS)
        return false;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppFusionOptionRecord* pkRow =
        pkTables ? pkTables->GetFusionOptionRecord(static_cast<std::uint16_t>(
                       GetFusionOptionPosition(pkItem->GetItemType(), pkItem->GetItemData())))
                 : nullptr;
    return pkRow && pkRow->m_iAllowed != 0;
}

bool CAppFuseOptionSystem::CheckItem(const CAppItemBase* pkItem)
{
    if (!pkItem)
        return false;
    if (!CanFuse(pkItem))
    {
        FuseMessage("FUSION_IMPOSSIBLE");
        return false;
    }
    return true;
}

void CAppFuseOptionSystem::SetSlot(CAppItemBase* pkItem, bool bFromBag)
{
    // The icon is created before the old item is removed, so a failure here leaves the current
    // slot as it was.
    CAppIconData* pkIcon = pkItem->CreateIcon();
    if (!pkIcon)
        return;
    // Releases the previous item's in-use mark and resets both request serials to NO_SERIAL. That
    // reset is what lets RefreshRequest write the new item's position.
    RemoveSlot(0);
    m_usItem = pkItem->GetSerial();
    m_bFromBag = bFromBag;
    if (bFromBag)
        CAppInventorySystem::GetInstance()->MarkInUse(SERVICE, m_usItem);
    pkIcon->SetIconIndex(1);
    if (IsFirstSealOptionSealed(*pkItem))
        pkIcon->SetOutline(true);
    // A refused icon still belongs to this method and must be deleted here; an accepted one is
    // left to the list.
    if (!m_pkIcons->SetAt(0, pkIcon))
        delete pkIcon;
    // This must come before RefreshButtons, because IsReady tests the request serials that are
    // filled in here.
    RefreshRequest(*pkItem, bFromBag);
    RefreshButtons(IsReady() ? pkItem : nullptr);
}

// A null item disables both buttons. With 0 options only adding is possible, with 1 to 9 both are,
// and with 10 only deleting.
void CAppFuseOptionSystem::RefreshButtons(const CAppItemBase* pkItem) const
{
    const std::int32_t iCount = pkItem ? pkItem->GetFusionOptionCount() : 0;
    m_kFrame.EnableOk(pkItem && iCount < MAX_OPTIONS);
    EnableDelete(pkItem && iCount >= 1);
}

// The position is written only when a request's serial differs from the item's. A second call for
// the same item therefore keeps its position, whatever bFromBag says, and just refreshes the
// rates.
void CAppFuseOptionSystem::RefreshRequest(const CAppItemBase& kItem, bool bFromBag)
{
    const std::int32_t iPosition = bFromBag ? BAG_POSITION : kItem.GetParts();
    for (CAppFusionOptionRequest* pkRequest : {&m_kCreate, &m_kDelete})
        if (pkRequest->m_usSerial != kItem.GetSerial())
        {
            pkRequest->m_usSerial = kItem.GetSerial();
            pkRequest->m_iPosition = iPosition;
        }
    RefreshRates(kItem);
}

void CAppFuseOptionSystem::RefreshRates(const CAppItemBase& kItem)
{
    const std::int32_t iLevel = GetItemRequiredLevel(kItem.GetItemType(), kItem.GetItemData());
    // Rows count from 0 while levels count from 1: level 30 reads row 29, and level 1 or lower
    // reads row 0.
    const auto usRow = static_cast<std::uint16_t>(iLevel > 1 ? iLevel - 1 : 0);
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppFusionCostRecord* pkAdd = pkTables ? pkTables->GetFusionCostRecord(ADD_COST_TABLE, usRow) : nullptr;
    const CAppFusionCostRecord* pkDelete = pkTables ? pkTables->GetFusionCostRecord(DELETE_COST_TABLE, usRow) : nullptr;
    const std::int32_t iCount = kItem.GetFusionOptionCount();
    // Group n holds the values for an item with n options; a level without a row offers nothing to pay.
    if (iCount >= 0 && iCount < MAX_OPTIONS && pkAdd)
    {
        const auto& kGroup = pkAdd->m_akSteps[iCount];
        m_kItems.SetText("DID_FUSION_CREATE_PROB", FuseFormat("FUSION_SUCCESSRATE", kGroup.m_iProbability).c_str());
        m_kItems.SetText("DID_FUSION_CREATE_GELT", FuseFormat("FUSION_GELT", kGroup.m_iGelt).c_str());
        m_uiAddCost = CostOf(kGroup.m_iGelt);
    }
    else
    {
        m_kItems.SetText("DID_FUSION_CREATE_PROB", "");
        m_kItems.SetText("DID_FUSION_CREATE_GELT", "");
        m_uiAddCost = 0;
    }
    // Deleting uses the group one below the option count, unlike adding. An item with 1 option
    // reads group 0 and one with 10 reads group 9, whereas adding to an item with 9 options also
    // reads group 9.
    if (iCount >= 1 && iCount <= MAX_OPTIONS && pkDelete)
    {
        const auto& kGroup = pkDelete->m_akSteps[iCount - 1];
        m_kItems.SetText("DID_FUSION_DELETE_PROB", FuseFormat("FUSION_SUCCESSRATE", kGroup.m_iProbability).c_str());
        m_kItems.SetText("DID_FUSION_DELETE_GELT", FuseFormat("FUSION_GELT", kGroup.m_iGelt).c_str());
        m_uiDeleteCost = CostOf(kGroup.m_iGelt);
    }
    else
    {
        m_kItems.SetText("DID_FUSION_DELETE_PROB", "");
        m_kItems.SetText("DID_FUSION_DELETE_GELT", "");
        m_uiDeleteCost = 0;
    }
    for (const char* pcHelp : {"DID_FUSION_CREATE_HELP_PROB", "DID_FUSION_CREATE_HELP_GELT",
                               "DID_FUSION_DELETE_HELP_PROB", "DID_FUSION_DELETE_HELP_GELT"})
        m_kItems.SetText(pcHelp, "");
}

void CAppFuseOptionSystem::EmptyTexts(bool bWithResult)
{
    for (const char* pcName : s_apcRateTexts)
        m_kItems.SetText(pcName, "");
    if (bWithResult)
        m_kItems.SetText(RESULT_TEXT, "");
}

// Undoes what SetSlot and the refresh methods set up, and is safe to repeat on an empty slot.
// Since it does nothing while busy or closed, callers that end an attempt or close the window must
// order their flag changes around it.
void CAppFuseOptionSystem::RemoveSlot(std::int32_t iSlot)
{
    if (m_ucBusy || !m_ucOpen || iSlot != 0)
        return;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // The mark must be released before m_usItem and m_bFromBag are reset, since both are needed to
    // find it. Worn items were not marked by SetSlot.
    if (m_usItem != NO_SERIAL && m_bFromBag && pkInven)
        pkInven->UnmarkInUse(SERVICE, m_usItem);
    m_usItem = NO_SERIAL;
    m_bFromBag = false;
    m_kCreate.m_usSerial = NO_SERIAL;
    m_kDelete.m_usSerial = NO_SERIAL;
    m_kFrame.EnableOk(false);
    EnableDelete(false);
    EmptyTexts(true);
    m_uiAddCost = 0;
    m_uiDeleteCost = 0;
    if (m_pkIcons)
        m_pkIcons->RemoveAt(0);
}

// Starts the progress phase without checking the mode or the item; both are checked when the phase
// ends. SetMode must therefore have been called before then, or nothing is sent.
void CAppFuseOptionSystem::Execute(float fAccumulateTime)
{
    m_iTicks = 0;
    // A zero start time means "not running": a run started at time 0 starts just after it.
    m_fStartTime = fAccumulateTime > 0.0f ? fAccumulateTime : 1e-6f;
    m_kFrame.ShowFrame(1, true);
    m_ucBusy = 1;
    m_kFrame.EnableOk(false);
    EnableDelete(false);
}

void CAppFuseOptionSystem::Update(float fAccumulateTime, float /*fDeltaTime*/)
{
    // Kept even when nothing is running, because OnSucceeded receives no time of its own and
    // starts the reveal from this value.
    m_fLastTime = fAccumulateTime;
    if (m_fStartTime == 0.0f)
        return;
    // REVEAL_TICKS can't be reached by counting, since ProgressStep starts again from 0 after its
    // fifth tick. The value 100 thus marks the reveal phase unambiguously.
    if (m_iTicks != REVEAL_TICKS)
    {
        if (fAccumulateTime - m_fStartTime > TICK_SECONDS)
            ProgressStep(fAccumulateTime);
    }
    else if (fAccumulateTime - m_fStartTime > REVEAL_SECONDS)
        RevealStep();
}

void CAppFuseOptionSystem::ProgressStep(float fAccumulateTime)
{
    if (!m_ucOpen)
    {
        m_iTicks = 0;
        m_fStartTime = 0.0f;
        return;
    }
    const std::int32_t iTick = m_iTicks;
    m_iTicks = iTick + 1;
    // Hides the frame shown last and shows the next, wrapping after 4. Execute shows frame 1, so
    // the five ticks show 2, 3, 4, 1 and 2.
    m_kFrame.ShowFrame(iTick % 4 + 1, false);
    const std::int32_t iShown = (iTick + 1) % 4 + 1;
    m_kFrame.ShowFrame(iShown, true);
    // The start time moves to the current tick, so the next interval is measured from here and a
    // slow frame yields one tick, not several.
    m_fStartTime = fAccumulateTime;
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->PlaySound(TICK_SOUND);
    // Frame 2 also appears on the first tick, so the count is needed as well. Both conditions
    // first hold on tick 5, when iTick is 4 and iShown is 5 % 4 + 1 = 2.
    if (m_iTicks < 5 || iShown != 2)
        return;
    m_kFrame.ShowFrame(2, false);
    // The timer is stopped before sending, so Update stays idle while the answer is awaited; the
    // busy flag alone then keeps the slot locked.
    m_iTicks = 0;
    m_fStartTime = 0.0f;
    if (m_iMode == MODE_ADD)
        SendCreate();
    else if (m_iMode == MODE_DELETE)
        SendDelete();
    else
        m_ucBusy = 0; // no mode chosen: nothing goes out, so no answer will end the attempt
}

void CAppFuseOptionSystem::SendCreate()
{
    const CAppItemBase* pkItem = GetItem();
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    // Checked again because the item may have left the inventory or gained options while the
    // progress frames played.
    if (!IsReady() || !pkItem || pkItem->GetFusionOptionCount() >= MAX_OPTIONS)
    {
        FuseMessage("ITEMSEAL_NOT_READY");
        // Nothing goes out, so no answer will end the attempt.
        m_ucBusy = 0;
        return;
    }
    std::uint8_t aucRequest[CAppFusionOptionRequest::SIZE];
    m_kCreate.Write(aucRequest);
    // After a successful send busy stays set, and RevealStep, EndAttempt or Close clears it. If
    // nothing could be sent, it has to be cleared here.
    if (!pkHost || !pkHost->SendFusionCreate(aucRequest))
        m_ucBusy = 0;
}

void CAppFuseOptionSystem::SendDelete()
{
    const CAppItemBase* pkItem = GetItem();
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    // The mirror of SendCreate's test: deleting needs at least one option, where adding needs room
    // below MAX_OPTIONS.
    if (!IsReady() || !pkItem || pkItem->GetFusionOptionCount() < 1)
    {
        FuseMessage("ITEMSEAL_NOT_READY");
        m_ucBusy = 0;
        return;
    }
    std::uint8_t aucRequest[CAppFusionOptionRequest::SIZE];
    m_kDelete.Write(aucRequest);
    if (!pkHost || !pkHost->SendFusionDelete(aucRequest))
        m_ucBusy = 0;
}

// Stores the result and starts the reveal timer; the player sees nothing of the result until
// RevealStep. Busy is left as it is, so the slot stays locked for an attempt in progress.
void CAppFuseOptionSystem::OnSucceeded(bool bDelete, std::uint16_t usSerial, std::int32_t iOptionID,
                                       std::int32_t iSignKind, float fValue)
{
    m_iResultOption = iOptionID;
    m_iResultSign = iSignKind;
    m_fResultValue = fValue;
    EmptyTexts(false);
    CAppFusionOptionRequest& kRequest = bDelete ? m_kDelete : m_kCreate;
    kRequest.m_usSerial = usSerial;
    for (std::uint16_t& usWord : kRequest.m_ausUnused)
        usWord = NO_SERIAL;
    m_kFrame.EnableOk(false);
    EnableDelete(false);
    m_iTicks = REVEAL_TICKS;
    m_fStartTime = m_fLastTime > 0.0f ? m_fLastTime : 1e-6f;
}

// Ends an attempt without a reveal. RemoveSlot would return early if busy were still set, leaving
// the item marked and its texts in place.
void CAppFuseOptionSystem::EndAttempt()
{
    // The attempt is over before the slot is emptied.
    m_ucBusy = 0;
    m_iTicks = 0;
    m_fStartTime = 0.0f;
    ClearSlot();
}

// Builds one line ending in a newline. Kind 0 with 12.7 gives "name+12", as the cast drops the
// fraction; kind 1 with 0.125 gives "name*12.5%" and the ITEMSEAL_PLUS text. A negative rate is
// printed without its sign, so -0.125 gives 12.5% with ITEMSEAL_SUB. Options 20, 21 and 22 print
// whole numbers even for kind 1.
std::string CAppFuseOptionSystem::FormatOptionLine(std::int32_t iOptionID, std::int32_t iSignKind, float fValue)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    const std::string kName = pkHost ? pkHost->GetOptionStatName(iOptionID) : std::string();
    const char cSign = iSignKind == 1 ? '*' : '+';
    char acLine[256];
    if (iSignKind != 1 || iOptionID == 20 || iOptionID == 21 || iOptionID == 22)
        std::snprintf(acLine, sizeof acLine, "%s%c%d\n", kName.c_str(), cSign, static_cast<int>(fValue));
    else if (fValue * 100.0f > 0.0f)
        std::snprintf(acLine, sizeof acLine, "%s%c%.1f%% %s\n", kName.c_str(), cSign, fValue * 100.0f,
                      FuseText("ITEMSEAL_PLUS").c_str());
    else
        std::snprintf(acLine, sizeof acLine, "%s%c%.1f%% %s\n", kName.c_str(), cSign, -fValue * 100.0f,
                      FuseText("ITEMSEAL_SUB").c_str());
    return acLine;
}

void CAppFuseOptionSystem::RevealStep()
{
    // The timer is cleared before the early returns, so Update won't enter the reveal again for a
    // closed window or a vanished item.
    m_iTicks = 0;
    m_fStartTime = 0.0f;
    if (!m_ucOpen)
        return;
    // The attempt ends here, whether or not the item is still there to show.
    m_ucBusy = 0;
    CAppItemBase* pkItem = GetItem();
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (!pkItem)
        return;
    const std::string kLine = FormatOptionLine(m_iResultOption, m_iResultSign, m_fResultValue);
    if (pkHost)
        pkHost->ShowSystemLine(kLine);
    m_kItems.SetColoredText(RESULT_TEXT, kLine.c_str(), 1.0f, 0.5f, 0.0f, 1.0f);
    if (m_iMode == MODE_DELETE)
        FuseMessage("FUSION_RESULT_DELETE");
    else if (m_iMode == MODE_ADD || m_iMode == 1)
        FuseMessage("FUSION_RESULT_SUCCESS");
    if (pkHost)
    {
        const std::int32_t iDraw = pkHost->NextRandom();
        // In C++ the remainder takes the sign of the dividend, so a draw of -5 gives -2, which is
        // negated to index 2. Negating after the division also avoids overflow for the lowest
        // integer.
        pkHost->PlaySocialAction(DONE_ACTIONS[(iDraw < 0 ? -(iDraw % 3) : iDraw % 3)]);
    }
    RefreshButtons(pkItem);
    // While the request serials still match the item, this refreshes only the rates for its new
    // option count, and a worn item keeps its equipment position despite the true passed here.
    RefreshRequest(*pkItem, true);
    if (pkHost)
        pkHost->PlaySound(TICK_SOUND);
}

void CAppFuseOptionSystem::OnOptionsChanged(const CAppItemBase& kItem)
{
    // Only the item the window holds changes the window.
    if (m_usItem == NO_SERIAL || kItem.GetSerial() != m_usItem)
        return;
    CAppItemBase& kHeld = const_cast<CAppItemBase&>(kItem);
    // Only the picture is replaced; the serial, the in-use mark and the requests stay, so this
    // also works while an attempt is busy.
    if (CAppIconData* pkIcon = m_pkIcons ? kHeld.CreateIcon() : nullptr)
    {
        pkIcon->SetIconIndex(1);
        if (IsFirstSealOptionSealed(kItem))
            pkIcon->SetOutline(true);
        if (m_pkIcons->SetAt(0, pkIcon))
            m_pkIcons->Notify(3, 0, nullptr);
        else
            delete pkIcon;
    }
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // A create position other than BAG_POSITION means the held item is worn. The mode range leaves
    // out MODE_NONE, so the equipment view isn't refreshed before a mode has been chosen.
    if (pkInven && m_iMode >= MODE_ADD && m_iMode <= MODE_DELETE && m_kCreate.m_iPosition != BAG_POSITION)
        pkInven->RefreshEquipSlots();
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->RefreshQuickSlots();
}
