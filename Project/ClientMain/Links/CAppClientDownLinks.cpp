#include "CAppClientDownLinks.h"

#include "CAppCashItemExpirySystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientBankLinks.h"
#include "CAppEffectManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppQuestSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillWindow.h"

#include <cstdint>
#include <limits>

namespace
{
// The inventory as the download's records fill it: the bag, the equipment and the commerce slots.
class InventoryItemHolder : public CAppItemHolder
{
public:
    bool HasItemSerial(std::uint16_t usSerial) override
    {
        return CAppInventorySystem::GetInstance()->FindItemBySerial(usSerial) != nullptr;
    }
    bool PlaceItem(CAppItemBase* pkItem, std::uint8_t ucStorage, std::uint16_t usPosition) override
    {
        CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
        if (!pkInventory->PlaceNewItem(pkItem, ucStorage, usPosition))
            return false;
        // The whole list refreshes the icons once, at the inventory's next update.
        pkInventory->RequestRefreshAll();
        return true;
    }
};

InventoryItemHolder s_kInventoryHolder;
CAppClientDownLinks s_kDownLinks;
} // namespace

void CAppClientDownLinks::Install()
{
    CAppDownGameServices::Set(&s_kDownLinks);
}

void CAppClientDownLinks::Uninstall()
{
    if (CAppDownGameServices::IsInstalled() && CAppDownGameServices::Get() == &s_kDownLinks)
        CAppDownGameServices::Set(nullptr);
}

void CAppClientDownLinks::SetCharacterInfo(const CAppDownCharacterInfo& kInfo)
{
    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstance();
    pkWindow->SetStatusPoint(kInfo.m_usStatusPoints);
    pkWindow->SetInitStatusPoint(kInfo.m_ucResetPoints);
    pkWindow->SetIdentity(kInfo.m_uiIdentity);
    pkWindow->SetName(kInfo.m_kName.c_str());
    pkWindow->SetFeature(kInfo.m_uiFeature);
    pkWindow->SetEquip(kInfo.m_uiEquip);
    pkWindow->SetRaceType(kInfo.m_ucRace);
    pkWindow->SetClassType(kInfo.m_ucClass);
    // The class skills' effects the town loading preloads.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RebuildClassList(kInfo.m_ucClass);
    pkWindow->SetSexType(kInfo.m_ucSex);
    pkWindow->SetHP(kInfo.m_iHP);
    pkWindow->SetACT(kInfo.m_iACT);
    for (int32_t iKind = 0; iKind < 2; ++iKind)
    {
        pkWindow->SetLevel(iKind, kInfo.m_aucLevel[iKind]);
        pkWindow->SetExperience(iKind, kInfo.m_adExperience[iKind]);
    }
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    pkInventory->SetMoney(kInfo.m_dMoney);
    if (kInfo.m_iWeaponSet >= 0)
        pkInventory->SetWeaponSet(kInfo.m_iWeaponSet);
    for (int32_t i = 0; i < 2; ++i)
        pkWindow->SetSavePoint(i, kInfo.m_akSaveCode[i].c_str(), kInfo.m_akSaveMap[i].c_str());
    // The skill lists of the character's class, which the skill list block then fills.
    CAppSkillWindow::GetInstance()->InitLists(kInfo.m_ucClass);
}

void CAppClientDownLinks::LearnSkill(std::int32_t iActType, std::uint8_t ucSlot, std::uint16_t usRow)
{
    CAppSkillWindow::GetInstance()->OnSkillLearnt(iActType, ucSlot, usRow, nullptr);
}

void CAppClientDownLinks::SetSkillPoints(const std::int32_t* piPoints, const std::uint8_t* pucResetPoints)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstance();
    for (int32_t i = 0; i < 2; ++i)
    {
        pkWindow->SetSkillPoints(i, piPoints[i]);
        pkWindow->SetResetPoints(i, pucResetPoints[i]);
    }
}

void CAppClientDownLinks::ApplySkillCooldown(std::uint8_t ucKey, std::uint32_t uiRemainingMs)
{
    const std::uint32_t uiMax = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    CAppSkillWindow::GetInstance()->ApplyCooldown(
        ucKey, static_cast<std::int32_t>(uiRemainingMs < uiMax ? uiRemainingMs : uiMax));
}

CAppItemHolder& CAppClientDownLinks::GetInventory()
{
    return s_kInventoryHolder;
}

void CAppClientDownLinks::AddBagPage()
{
    CAppInventorySystem::GetInstance()->OpenNextView();
}

void CAppClientDownLinks::SetExtraBagSlots(std::int32_t iSlots)
{
    if (iSlots >= 0)
        CAppInventorySystem::GetInstance()->ApplyBagSize(static_cast<std::uint32_t>(iSlots));
}

CAppItemBase* CAppClientDownLinks::FindItemByInvenIndex(std::uint8_t ucInvenIndex)
{
    return CAppInventorySystem::GetInstance()->FindItemByInvenIndex(ucInvenIndex);
}

void CAppClientDownLinks::RebuildSerialMap(const std::vector<CAppItemBase*>&)
{
    // The items already carry their new serials; the map is keyed anew from them.
    CAppInventorySystem::GetInstance()->RebuildSerialMap();
}

void CAppClientDownLinks::UpdateItemAmount(std::int32_t, std::uint8_t ucInvenIndex, std::uint16_t usAmount)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    pkInventory->SetItemAmount(pkInventory->FindItemByInvenIndex(ucInvenIndex), usAmount);
}

// An item placed before its time came: the warning is scheduled now that it has one (placing an item schedules it
// when the item already carries its time).
void CAppClientDownLinks::WatchItemExpiry(CAppItemBase* pkItem)
{
    CAppCashItemExpirySystem* pkExpiry = CAppCashItemExpirySystem::GetInstancePointer();
    if (pkExpiry && pkItem && pkItem->GetExpiryState() == 1)
        pkExpiry->ScheduleWarning(pkItem->GetStorage(), pkItem->GetSlot());
}

// The cargo hold takes the download's capacity (at most the hold's slots) with every slot empty: the goods it held
// go, and the block's goods are placed afresh.
void CAppClientDownLinks::ResetCargo(std::uint16_t usCapacity)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::GOODS_SLOT_CNT; ++usSlot)
        if (const CAppItemBase* pkGoods = pkInventory->GetGoodsItem(usSlot))
            pkInventory->RemoveItem(pkGoods->GetSerial());
    pkInventory->SetGoodsSlotCount(usCapacity);
    pkInventory->EnableGoodsRows(pkInventory->GetGoodsSlotCount());
}

// The downloaded ship's owned-ship row: its needed sea level shows red while the character cannot sail it.
void CAppClientDownLinks::CheckShip(CAppShipData* pkShip)
{
    if (pkShip)
        CAppInventorySystem::GetInstance()->FillShipRow(pkShip->GetSlotIndex());
}

void CAppClientDownLinks::ResetShipList(std::uint8_t ucOpenSlots)
{
    CAppShipStatusWindow::GetInstance()->ResetSlots(ucOpenSlots);
}

CAppShipData* CAppClientDownLinks::GetShipData(std::uint8_t ucSlot)
{
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    // Only the slots the server opened hold ships.
    if (ucSlot >= pkFleet->GetOpenSlotCount())
        return nullptr;
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(ucSlot);
    pkFleet->ShowShip(ucSlot);
    return pkShip;
}

void CAppClientDownLinks::SelectShip(std::uint8_t ucSlot)
{
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    if (pkFleet->GetShip(ucSlot))
        pkFleet->SelectShip(ucSlot);
    else
        pkFleet->ShowFirstShip();
    // The naval icons' ship-class tint follows the current ship.
    CAppSkillWindow::GetInstance()->RefreshNavalIcons();
}

void CAppClientDownLinks::RestoreQuickSlot(std::uint8_t ucKind, std::uint16_t usID, std::uint16_t usSlot)
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->RestoreSlots({{ucKind, usID, usSlot}});
}

void CAppClientDownLinks::SetRepeatQuests(std::int32_t iCount, const char* pcEntries, std::uint32_t uiBytes)
{
    CAppQuestSystem::GetInstance()->SetRepeatQuests(iCount, pcEntries, uiBytes);
}

CAppItemHolder& CAppClientDownLinks::GetBank(bool bShared)
{
    return CAppClientBankLinks::GetDownloadBank(bShared);
}

void CAppClientDownLinks::ResetBank(bool bShared, double dMoney, std::int32_t iSlots, std::int32_t)
{
    CAppClientBankLinks::BeginDownload(bShared, dMoney, iSlots);
}

void CAppClientDownLinks::SetSharedBankTime(std::uint32_t uiTime)
{
    CAppClientBankLinks::SetSharedPeriodEnd(uiTime);
}

void CAppClientDownLinks::SetBankLoaded(bool bShared)
{
    CAppClientBankLinks::EndDownload(bShared);
}
