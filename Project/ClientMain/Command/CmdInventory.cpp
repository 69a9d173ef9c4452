/*
 * Reads numbers from each command's stored argument text and hands them to the inventory system
 * or, for the last three commands, to the ship selection popup. The text is parsed anew in each
 * Execute, so no parsed value carries over between runs. A missing inventory system or an
 * unreadable required number makes the command do nothing, and the return value is 0 either way.
 * Range checks differ from command to command: some values are limited here, others are passed on
 * as read.
 */
#include "CmdInventory.h"

#include <cstdio>

#include "AppGameAccessors.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"
#include "CAppSelectShipPopup.h"
#include "CAppUIManager.h"
#include "UIListControl.h"

namespace
{
CAppInventorySystem* Inventory()
{
    return CAppInventorySystem::GetInstancePointer();
}
} // namespace

// Succeeds when at least the first number is read; the second is optional. With a default of -1,
// "5,7" gives 5 and 7, while "5" gives 5 and -1. On text such as "abc" sscanf reads nothing, so
// the result is false, iFirst is untouched and iSecond holds the default.
bool CmdInventoryArgument::GetPair(std::int32_t& iFirst, std::int32_t& iSecond, std::int32_t iDefault) const
{
    iSecond = iDefault;
    const char* pcText = m_kArgument.GetText();
    return pcText && std::sscanf(pcText, "%d,%d", &iFirst, &iSecond) >= 1;
}

std::int32_t CmdItemSlotChange::Execute()
{
    // Storage, from slot, to slot, all required; only moves within the bag (storage 0) are made here.
    std::int32_t iStorage = -1, iFrom = 0, iTo = 0;
    const char* pcText = m_kArgument.GetText();
    // The count must be exactly 3: "0,4,9" moves slot 4 to slot 9, while "0,4" reads only two
    // numbers and is dropped.
    if (!pcText || std::sscanf(pcText, "%d,%d,%d", &iStorage, &iFrom, &iTo) != 3 || iStorage != 0 || iFrom < 0 ||
        iTo < 0)
        return 0;
    if (CAppInventorySystem* pkInventory = Inventory())
        pkInventory->MoveBagItem(static_cast<std::int16_t>(iFrom), static_cast<std::int16_t>(iTo));
    return 0;
}

std::int32_t CmdSendItemUnite::Execute()
{
    std::int32_t iFrom = 0, iTo = 0;
    // The default of -1 makes the second slot required after all: "3" yields iTo -1, which fails
    // the iTo >= 0 test.
    if (CAppInventorySystem* pkInventory = Inventory();
        pkInventory && GetPair(iFrom, iTo, -1) && iFrom >= 0 && iTo >= 0)
        pkInventory->MergeBagStacks(static_cast<std::uint16_t>(iFrom), static_cast<std::uint16_t>(iTo));
    return 0;
}

std::int32_t CmdSendDivideItemtoInven::Execute()
{
    std::int32_t iAmount = 0;
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && GetNumber(iAmount))
        pkInventory->SendSplitPending(iAmount);
    return 0;
}

std::int32_t CmdSendDropItemFromInven::Execute()
{
    std::int32_t iAmount = 0;
    // The upper limit protects the cast to 16 bits: 65535 passes, while 65536 would turn into an
    // amount of 0.
    if (CAppInventorySystem* pkInventory = Inventory();
        pkInventory && GetNumber(iAmount) && iAmount > 0 && iAmount <= 0xFFFF)
        pkInventory->SendDropPending(static_cast<std::uint16_t>(iAmount));
    return 0;
}

std::int32_t CmdSetAllInvenItemAmountToCalculator::Execute()
{
    if (CAppInventorySystem* pkInventory = Inventory())
        pkInventory->SetAllPendingAmount();
    return 0;
}

std::int32_t CmdSendAllClientIndexToServer::Execute()
{
    if (CAppInventorySystem* pkInventory = Inventory())
        pkInventory->ReportAllItemPositions();
    return 0;
}

std::int32_t CmdUseEquipSlot::Execute()
{
    std::int32_t iSlot = 0;
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && GetNumber(iSlot))
        pkInventory->UnequipSlot(iSlot);
    return 0;
}

std::int32_t CmdUseUIEquipSlot::Execute()
{
    std::int32_t iSlot = 0;
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && GetNumber(iSlot))
        pkInventory->ActivateEquipSlot(iSlot);
    return 0;
}

std::int32_t CmdSendLinkBulletItem::Execute()
{
    std::int32_t iBagSlot = 0, iTarget = 0;
    // With only a bag slot given, LinkAmmo receives EQUIP_SLOT_CNT as the target, so "12" calls
    // LinkAmmo(12, EQUIP_SLOT_CNT).
    if (CAppInventorySystem* pkInventory = Inventory();
        pkInventory && GetPair(iBagSlot, iTarget, CAppInventorySystem::EQUIP_SLOT_CNT))
        pkInventory->LinkAmmo(iBagSlot, iTarget);
    return 0;
}

std::int32_t CmdUnlinkShell::Execute()
{
    if (CAppInventorySystem* pkInventory = Inventory())
        pkInventory->UnlinkShell();
    return 0;
}

std::int32_t CmdItemBindOk::Execute()
{
    std::int32_t iBagSlot = 0, iTarget = 0;
    // Unlike in CmdSendItemUnite, a missing target is no reason to stop here: "7" is passed on
    // with target -1.
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && GetPair(iBagSlot, iTarget, -1))
        pkInventory->RequestEquipMove(0, iBagSlot, 1, iTarget);
    return 0;
}

std::int32_t CmdSetWeaponMode::Execute()
{
    std::int32_t iSet = 0;
    // A dead avatar changes no weapons.
    if (CAppObjectBase::IsDead(GetAvatar()))
        return 0;
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && GetNumber(iSet) && iSet >= 0 && iSet <= 2)
        pkInventory->RequestWeaponSet(iSet);
    return 0;
}

std::int32_t CmdCurCommerceInven::Execute()
{
    std::int32_t iSlot = 0;
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && GetNumber(iSlot))
        pkInventory->SelectGoodsSlot(iSlot);
    return 0;
}

std::int32_t CmdSetPreviewShip::Execute()
{
    std::int32_t iSlot = 0;
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && GetNumber(iSlot))
        pkInventory->ShowShipPreview(iSlot);
    return 0;
}

std::int32_t CmdToggleInvenEquipUI::Execute()
{
    if (CAppInventorySystem* pkInventory = Inventory())
        pkInventory->ToggleEquipPanel();
    return 0;
}

std::int32_t CmdToggleShipViewCamera::Execute()
{
    if (CAppInventorySystem* pkInventory = Inventory())
        pkInventory->ToggleShipPreviewRotation();
    return 0;
}

namespace
{
// The owned-ship list's current row, -1 without the list.
std::int32_t CurrentShipRow()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkList = pkUI ? pkUI->FindObject("UID_HAVEASHIP_LIST") : nullptr;
    // The object is found by name only, so its type is checked before the static_cast; an object
    // of another kind counts as no list.
    return pkList && NiIsKindOf(UIListControl::ms_kTypeRecord, pkList)
               ? static_cast<UIListControl*>(pkList)->GetCurrentRow()
               : -1;
}
} // namespace

std::int32_t CmdSetShipPopupInfo::Execute()
{
    std::int32_t iRow = 0;
    if (GetNumber(iRow))
        CAppSelectShipPopup::ShowListRow(iRow);
    return 0;
}

std::int32_t CmdShowShipPopupInfo::Execute()
{
    std::int32_t iRow = 0;
    // Without a readable number the list's current row is used, which may be -1 and is passed on
    // as such. CmdSetShipPopupInfo has no such fallback and leaves the popup alone.
    CAppSelectShipPopup::ShowListRow(GetNumber(iRow) ? iRow : CurrentShipRow());
    return 0;
}

std::int32_t CmdShipInfoPopupComboButton::Execute()
{
    std::int32_t iSide = 0;
    if (GetNumber(iSide) && iSide >= 0)
        CAppSelectShipPopup::GetInstance()->CyclePage(iSide);
    return 0;
}
