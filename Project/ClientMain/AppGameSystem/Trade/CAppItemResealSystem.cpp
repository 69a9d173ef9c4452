/*
 * Pairs a sealed target in slot 0 with a help item in slot 1 and sends both to be resealed.
 * PlaceFromBag sorts an item into its slot by kind, SetSlot fills the request fields, and Execute
 * starts the ticks that Update counts until SendRequest. OnAnswer then leads to OnRequestRefused
 * or OnResult, which end the attempt. RemoveSlot does nothing while busy, so the busy flag has to
 * be cleared before slots are emptied.
 */
#include "CAppItemResealSystem.h"

#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemSealSystem.h"
#include "CAppItemServiceHost.h"

namespace
{
void ResealLine(const char* pcKey)
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ShowSystemLine(pkHost->GetText(pcKey));
}

void ResealWrongSlot(const CAppItemBase* pkItem)
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ShowMessage("ITEMUPGRADE_WRONG_SLOT", {pkItem->GetName() ? pkItem->GetName() : ""});
}
} // namespace

CAppItemResealSystem* CAppItemResealSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppItemResealSystem;
    return ms_pkInstance;
}

CAppItemResealSystem::CAppItemResealSystem() : m_kFrame(CAppItemServiceFrame::eReseal)
{
    if (CAppDataItem* pkList = m_kItems.Add(ICON_LIST, eICONLIST))
    {
        m_pkIcons = static_cast<CAppIconListData*>(pkList);
        m_pkIcons->SetSize(SLOT_COUNT);
    }
}

CAppItemResealSystem::~CAppItemResealSystem()
{
    Close();
}

std::uint16_t CAppItemResealSystem::GetSlotSerial(std::int32_t iSlot) const
{
    // An index out of range reads as an empty slot, so callers need no check of their own.
    return iSlot >= 0 && iSlot < SLOT_COUNT ? m_ausSlots[iSlot] : NO_SERIAL;
}

CAppItemBase* CAppItemResealSystem::SlotItem(std::int32_t iSlot) const
{
    const std::uint16_t usSerial = GetSlotSerial(iSlot);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return usSerial != NO_SERIAL && pkInven ? pkInven->FindItemBySerial(usSerial) : nullptr;
}

void CAppItemResealSystem::WriteRequest(std::uint8_t (&aucOut)[11]) const
{
    const std::uint32_t uiPosition = static_cast<std::uint32_t>(m_iPosition);
    // Written low byte first, so position 18 becomes 18, 0, 0, 0. The target's serial follows at
    // offset 4, two fixed 0xFF bytes at 6, the help item's serial at 8 and its inventory index at
    // 10.
    for (std::int32_t i = 0; i < 4; ++i)
        aucOut[i] = static_cast<std::uint8_t>(uiPosition >> (8 * i));
    aucOut[4] = static_cast<std::uint8_t>(m_usTarget);
    aucOut[5] = static_cast<std::uint8_t>(m_usTarget >> 8);
    aucOut[6] = 0xFF;
    aucOut[7] = 0xFF;
    aucOut[8] = static_cast<std::uint8_t>(m_usHelp);
    aucOut[9] = static_cast<std::uint8_t>(m_usHelp >> 8);
    aucOut[10] = m_ucHelpIndex;
}

bool CAppItemResealSystem::Open()
{
    if (!m_kFrame.Open())
        return false;
    // Must come before ClearSlots, which would otherwise leave the slots of an unfinished attempt
    // filled.
    m_ucBusy = 0;
    ClearSlots();
    m_iTicks = 0;
    return true;
}

void CAppItemResealSystem::Close()
{
    if (!m_kFrame.IsOpen())
        return;
    m_iTicks = 0;
    m_ucTargetValid = 0;
    m_ucBusy = 0;
    // A start time of 0 means that no animation is running, so Update stops here.
    m_fStartTime = 0.0f;
    ClearSlots();
    m_kFrame.Close();
}

bool CAppItemResealSystem::IsReady() const
{
    // The OK button follows this test: a target alone keeps it off, and adding the help item turns
    // it on.
    return m_usTarget != NO_SERIAL && m_ucTargetValid != 0 && m_usHelp != NO_SERIAL;
}

void CAppItemResealSystem::PlaceFromBag(std::uint16_t usBagIndex, std::uint16_t usSlot)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (m_ucBusy || usBagIndex >= CAppInventorySystem::BAG_SLOT_CNT || !pkInven || !m_pkIcons)
        return;
    CAppItemBase* pkItem = pkInven->GetBagItem(usBagIndex);
    if (!pkItem)
        return;
    if (pkItem->GetItemType() == item_tbl_sealhelp)
    {
        // The target has to be placed first; a help item without one is turned away with a
        // message.
        if (!SlotItem(0))
            return ResealLine("NOTUSEING_ITEM");
        if (usSlot != 1 && usSlot != ANY_SLOT)
            return ResealWrongSlot(pkItem);
        // The cast relies on the kind test above: the row is read as a seal help record just for
        // items of that kind.
        const auto* pkRow = reinterpret_cast<const CAppSealHelpItemRecord*>(pkItem->GetItemData());
        if (!pkRow || pkRow->m_iTypeCode != 1)
            return ResealLine("ITEMSEAL_UPPER");
        return SetSlot(pkItem, 1);
    }
    // A target needs at least one seal option, and one whose first option has '#' as its third
    // byte is refused.
    const std::uint8_t* pucFirst = pkItem->GetSealOptionCount() > 0 ? pkItem->GetSealOption(0) : nullptr;
    if (!pucFirst || pucFirst[2] == '#')
        return ResealWrongSlot(pkItem);
    // Set before SetSlot, because IsReady reads it there to decide on the OK button.
    m_ucTargetValid = 1;
    if (usSlot != 0 && usSlot != ANY_SLOT)
        return ResealWrongSlot(pkItem);
    SetSlot(pkItem, 0);
}

void CAppItemResealSystem::SetSlot(CAppItemBase* pkItem, std::int32_t iSlot)
{
    // Created before the slot is emptied, so a failure keeps the item that was there.
    CAppIconData* pkIcon = pkItem->CreateIcon();
    if (!pkIcon)
        return;
    RemoveSlot(static_cast<std::uint16_t>(iSlot));
    m_ausSlots[iSlot] = pkItem->GetSerial();
    CAppInventorySystem::GetInstance()->MarkInUse(SERVICE, pkItem->GetSerial());
    pkIcon->SetIconIndex(1);
    // For slot 0 this finds the item just stored. For slot 1 it requires that the target is still
    // in the inventory.
    if (!SlotItem(0))
    {
        delete pkIcon;
        return;
    }
    if (iSlot == 0)
    {
        // A new target drops the help item, which then has to be placed again.
        RemoveSlot(1);
        // RemoveSlot has reset m_usTarget, so even the same item placed again fills in the serial
        // and position anew.
        if (m_usTarget != pkItem->GetSerial())
        {
            m_usTarget = pkItem->GetSerial();
            m_iPosition = 18;
        }
    }
    else
    {
        m_usHelp = pkItem->GetSerial();
        m_ucHelpIndex = pkItem->GetInvenIndex();
    }
    if (!m_pkIcons->SetAt(static_cast<std::uint32_t>(iSlot), pkIcon))
        delete pkIcon;
    m_kFrame.EnableOk(IsReady());
}

void CAppItemResealSystem::RemoveSlot(std::uint16_t usSlot)
{
    if (m_ucBusy || usSlot >= SLOT_COUNT)
        return;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // The mark is released while the serial is still known; the next statement forgets it.
    if (pkInven && m_ausSlots[usSlot] != NO_SERIAL)
        pkInven->UnmarkInUse(SERVICE, m_ausSlots[usSlot]);
    m_ausSlots[usSlot] = NO_SERIAL;
    if (usSlot == 1)
    {
        m_usHelp = NO_SERIAL;
        m_ucHelpIndex = NO_INDEX;
    }
    else
        m_usTarget = NO_SERIAL;
    // Whichever slot was emptied, its request serial is now NO_SERIAL, so IsReady is false and OK
    // goes off.
    m_kFrame.EnableOk(IsReady());
    if (m_pkIcons)
        m_pkIcons->RemoveAt(usSlot);
}

void CAppItemResealSystem::ClearSlots()
{
    for (std::uint16_t usSlot = 0; usSlot < SLOT_COUNT; ++usSlot)
        RemoveSlot(usSlot);
}

void CAppItemResealSystem::Execute(float fAccumulateTime)
{
    m_iTicks = 0;
    // A clock of 0 would read as "not running" in Update, so a tiny positive time replaces it.
    m_fStartTime = fAccumulateTime > 0.0f ? fAccumulateTime : 1e-6f;
    m_ucBusy = 1;
    m_kFrame.ShowFrame(1, true);
    m_kFrame.EnableOk(false);
}

void CAppItemResealSystem::Update(float fAccumulateTime, float /*fDeltaTime*/)
{
    if (m_fStartTime == 0.0f || fAccumulateTime - m_fStartTime <= TICK_SECONDS)
        return;
    // Each tick hides the current frame and shows the next, wrapping at the end: tick FRAME_COUNT
    // - 1 hides the last frame and shows frame 1, which the block below hides again.
    const std::int32_t iTick = m_iTicks;
    m_iTicks = iTick + 1;
    m_kFrame.ShowFrame(iTick % FRAME_COUNT + 1, false);
    const std::int32_t iShown = (iTick + 1) % FRAME_COUNT + 1;
    m_kFrame.ShowFrame(iShown, true);
    // The start time moves to the current tick, so a long pause yields one tick rather than
    // several at once.
    m_fStartTime = fAccumulateTime;
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->PlaySound("changegemitem");
    if (m_iTicks >= FRAME_COUNT)
    {
        m_kFrame.ShowFrame(iShown, false);
        m_iTicks = 0;
        // Reset before sending, so that Update does not tick again while the answer is awaited.
        m_fStartTime = 0.0f;
        SendRequest();
    }
}

void CAppItemResealSystem::SendRequest()
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    std::uint8_t aucRequest[11];
    WriteRequest(aucRequest);
    // After a successful send busy stays set, which keeps both items in their slots until the
    // answer.
    if (IsReady() && pkHost && pkHost->SendItemReseal(aucRequest))
    {
        m_usSentTarget = m_usTarget;
        return;
    }
    // Nothing went out: the attempt ends here, so the slots can be emptied.
    m_ucBusy = 0;
    ClearSlots();
}

bool CAppItemResealSystem::OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength)
{
    if (iSubtype == 51)
    {
        std::int32_t iCode = 0;
        if (!pcMsg || uiLength < 4)
            return false;
        std::memcpy(&iCode, pcMsg, 4);
        OnRequestRefused(iCode);
        return true;
    }
    CAppItemSealResult kResult;
    if (iSubtype != 52 || !kResult.Read(pcMsg, uiLength))
        return false;
    OnResult(kResult);
    return true;
}

void CAppItemResealSystem::OnRequestRefused(std::int32_t iCode)
{
    // Code 0 changes nothing: the slots stay locked until subtype 52 brings the outcome to
    // OnResult.
    if (iCode == 0)
        return;
    m_ucBusy = 0;
    ClearSlots();
}

void CAppItemResealSystem::OnResult(const CAppItemSealResult& kResult)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkItem = pkInven ? pkInven->FindItemBySerial(kResult.m_usSerial) : nullptr;
    if (!pkItem || !pkHost)
        return;
    // The attempt is over before any slot is emptied.
    m_ucBusy = 0;
    // Fetched before the slots are emptied, since RemoveSlot takes the icon out of the list.
    CAppIconData* pkIcon = m_pkIcons ? m_pkIcons->GetAt(0) : nullptr;
    if (kResult.m_iCode == 0)
    {
        const std::int32_t iCount = kResult.m_ucCount;
        pkItem->SetSealOptionCount(&iCount);
        // All MAX_RECORDS records are copied whatever the count is, so no older record stays
        // behind the new ones.
        for (std::int32_t i = 0; i < CAppItemSealResult::MAX_RECORDS; ++i)
            pkItem->SetSealOption(i, kResult.m_aaucRecords[i]);
        if (pkIcon)
        {
            pkIcon->SetSocketCount(iCount);
            pkIcon->SetOutline(false);
            m_pkIcons->Notify(3, 0, nullptr);
        }
        pkHost->RefreshQuickSlots();
        pkHost->ShowMessage("RESEAL_COMPLETE", {});
        RemoveSlot(1);
        RemoveSlot(0);
    }
    else if (kResult.m_iCode == 1)
    {
        // Code 1 leaves the item with no seal options: its count drops to 0 and the icon's sockets
        // follow.
        const std::int32_t iNone = 0;
        pkItem->SetSealOptionCount(&iNone);
        if (pkIcon)
        {
            pkIcon->SetSocketCount(0);
            pkIcon->SetOutline(false);
            m_pkIcons->Notify(3, 0, nullptr);
        }
        pkHost->RefreshQuickSlots();
        ClearSlots();
        // The name comes from the item itself, so the message still works after the slots are
        // cleared.
        pkHost->ShowMessage("ITEMSEAL_WRONG_CNT0", {pkItem->GetName() ? pkItem->GetName() : ""});
        const std::int32_t iDraw = pkHost->NextRandom();
        // The sign is dropped before the remainder, because -7 % 3 is -1 in C++ and can't be an
        // index; a draw of -7 picks entry 1.
        pkHost->PlaySocialAction(CAppItemSealSystem::FAIL_ACTIONS[(iDraw < 0 ? -iDraw : iDraw) % 3]);
    }
    else
        ClearSlots();
    // The next target has to pass the check in PlaceFromBag again before IsReady can be true.
    m_ucTargetValid = 0;
    m_usSentTarget = NO_SERIAL;
}
