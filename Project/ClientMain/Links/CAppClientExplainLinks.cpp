/*
 * Answers the tooltip builders' questions by looking up the owning system's singleton on each call
 * and converting what it holds. One file-wide object is registered with CAppExplainServices, which
 * then calls it through the virtual methods. It keeps no state of its own, so an answer is as
 * fresh as the system behind it. A system that does not exist gives a neutral value (0, -1, false
 * or an empty result) instead of an error, which lets tooltips be built before the game is fully
 * loaded.
 */
#include "CAppClientExplainLinks.h"
#include "CAppClientSkillShipLinks.h"

#include "AppItemRules.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppFreeMarketSystem.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemSkillServices.h"
#include "CAppNPCShopSystem.h"
#include "CAppPCTradeSystem.h"
#include "CAppPetSystem.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "UIIconExplainManager.h"

namespace
{
// It has static lifetime, so the pointer handed to CAppExplainServices stays valid between Install
// and Uninstall. Nothing has to free it.
CAppClientExplainLinks s_kExplainLinks;
} // namespace

void CAppClientExplainLinks::Install()
{
    CAppExplainServices::Install(&s_kExplainLinks);
}

void CAppClientExplainLinks::Uninstall()
{
    // The address is compared first, so that services someone else installed in the meantime are
    // not removed by this call.
    if (&CAppExplainServices::Get() == &s_kExplainLinks)
        CAppExplainServices::Install(nullptr);
}

std::int32_t CAppClientExplainLinks::GetLevel(std::int32_t iKind) const
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus != nullptr ? pkStatus->GetLevel(iKind) : 0;
}

std::int32_t CAppClientExplainLinks::GetClassType() const
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus != nullptr ? pkStatus->GetClassType() : 0;
}

std::int32_t CAppClientExplainLinks::GetGender() const
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // -1 marks an unknown gender, where the level and class answers above fall back to 0.
    return pkStatus != nullptr ? pkStatus->GetSexType() : -1;
}

std::int32_t CAppClientExplainLinks::GetCurrentWeaponClass() const
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (pkInventory == nullptr)
        return -1;
    // The weapon's equipment slot follows from the weapon set in steps of two: set 0 reads slot 4,
    // set 1 reads slot 6.
    const CAppItemBase* pkWeapon = pkInventory->GetEquipItem(4 + 2 * pkInventory->GetWeaponSet());
    // An empty weapon slot gives the same -1 as a missing inventory.
    return pkWeapon != nullptr ? GetItemWeaponType(pkWeapon->GetItemType(), pkWeapon->GetItemData()) : -1;
}

std::string CAppClientExplainLinks::GetCurrentShipClassName() const
{
    // Shared with the skill and ship links, so both name the ship's class in the same way.
    return CAppClientSkillShipLinks::CurrentShipClassName();
}

CAppExplainCrewCondition CAppClientExplainLinks::GetCrewCondition() const
{
    // The early return below hands this object back as constructed; m_bPresent is set just when a
    // condition was found.
    CAppExplainCrewCondition kCondition;
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    // No crew, or no condition byte (0xFF reads outside the states), is no condition.
    if (!pkShip || pkShip->GetCrewID() == CAppShipData::NO_CREW || pkShip->GetCrewState() < 0 ||
        pkShip->GetCrewState() >= CAppShipData::CREW_STATE_NONE)
        return kCondition;
    // From here the state is known to lie between 0 and CREW_STATE_NONE - 1, so its text and
    // modifier can be read.
    kCondition.m_bPresent = true;
    kCondition.m_kName = pkShip->GetCrewStateText();
    kCondition.m_iSpeedModifier = pkShip->GetCrewStateModifier();
    return kCondition;
}

bool CAppClientExplainLinks::GetEquipSlotIcon(std::int32_t iSlot, CAppIconItemInfo& kOut) const
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Valid slots are 0 to 17. The range is tested before the cast below, which would turn -1 into
    // 65535.
    if (pkInventory == nullptr || iSlot < 0 || iSlot > 17)
        return false;
    const CAppIconData* pkIcon = pkInventory->GetSlotIcon(1, static_cast<std::uint16_t>(iSlot));
    if (pkIcon == nullptr)
        return false;
    // kOut is written on success alone; on false it still holds what the caller put there.
    kOut = pkIcon->GetItemInfo();
    return true;
}

std::int32_t CAppClientExplainLinks::GetCurrentWeaponSet() const
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory != nullptr ? pkInventory->GetWeaponSet() : 0;
}

std::int32_t CAppClientExplainLinks::GetFishingSkillLevel() const
{
    // The fishing skill by its group code.
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    const CAppSkillObjectBase* pkSkill = pkWindow != nullptr ? pkWindow->FindLearntSkill("ck500000") : nullptr;
    // -1 means not learnt or no skill window, which differs from a learnt skill whose level is 0.
    return pkSkill != nullptr ? pkSkill->GetSkillLevelValue() : -1;
}

std::int32_t CAppClientExplainLinks::GetSummonedPetLevel() const
{
    const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
    return pkPets ? pkPets->GetSummonedLevel() : -1;
}

// The position counts within the list the skill window shows at the moment, so the same number can
// mean another skill once the player changes the list.
bool CAppClientExplainLinks::GetSkillAtTab(std::int32_t iPosition, std::int32_t& iActType,
                                           std::uint16_t& usIndex) const
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    const CAppSkillList* pkList = pkWindow != nullptr ? pkWindow->GetCurrentSkillList() : nullptr;
    const CAppSkillObjectBase* pkSkill = pkList != nullptr ? pkList->GetAt(iPosition) : nullptr;
    // The index has to fit the 16-bit output: without the upper bound 70000 would be cut to 4464
    // and name another skill. Both outputs stay unwritten on false.
    if (pkSkill == nullptr || pkSkill->GetSkillData() == nullptr || pkSkill->GetSkillIndex() < 0 ||
        pkSkill->GetSkillIndex() > 0xFFFF)
        return false;
    iActType = pkSkill->GetSkillTableKind();
    usIndex = static_cast<std::uint16_t>(pkSkill->GetSkillIndex());
    return true;
}

bool CAppClientExplainLinks::IsShopBuyOpen() const
{
    const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    return pkShop && pkShop->IsBuyWindowOpen();
}

bool CAppClientExplainLinks::IsShopSellOpen() const
{
    const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    return pkShop && pkShop->IsSellMode();
}

std::int32_t CAppClientExplainLinks::GetShopMode() const
{
    // The shop's window state: 2, the price board, shows buy prices.
    const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    return pkShop ? pkShop->GetWindowState() : CAppNPCShopSystem::STATE_CLOSED;
}

float CAppClientExplainLinks::GetShopRate() const
{
    const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    return pkShop ? pkShop->GetTaxFraction() : 0.0f;
}

bool CAppClientExplainLinks::GetTradeGoodPrices(const char* pcCode, float& fBuy, float& fSell) const
{
    // Cleared first, so both prices read 0 when there is no shop, even if the caller ignores the
    // result.
    fBuy = fSell = 0.0f;
    const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    // Prices depend on the map as well as the goods; the map code comes from the item and skill
    // services, not from the shop.
    return pkShop && pkShop->GetTradeGoodPrices(GetItemSkillServices().GetCurrentMapCode(), pcCode, fBuy, fSell);
}

std::int32_t CAppClientExplainLinks::GetTradeState() const
{
    const CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    return pkTrade ? pkTrade->GetTradeState() : 0;
}

std::int64_t CAppClientExplainLinks::GetMarketEntryPrice(std::int32_t iEntry) const
{
    const CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer();
    // The entry number means something only within its list, so the list the tooltip came from
    // goes along. -1 is no market, as 0 could be taken for a price.
    return pkMarket ? pkMarket->GetEntryPrice(GetListLocation(), iEntry) : -1;
}

std::int32_t CAppClientExplainLinks::GetListLocation() const
{
    const UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer();
    return pkManager ? pkManager->GetSourceKind() : 0;
}
