// CAppClientExplainLinks: the client's answers to what the tooltip builders read of the live game
// (CAppExplainServices): the player's levels, class and gender from the character status window, the equipped
// items' information records and the weapon set from the inventory, the current weapon's class, the fishing skill
// and the skills of the skill window's current list, the current ship's class and crew condition, the NPC shop's
// windows, tax and trade-good prices at the current map, the player trade's state, the personal shops' list prices,
// the icon manager's list location and the level of the pet that is out (the pet system). What the client does not
// keep yet (quest scrolls) keeps the neutral answer. Installed when the UI managers get their builders, removed
// before they go. Main thread only.
#pragma once

#include "CAppExplainServices.h"

class CAppClientExplainLinks : public CAppExplainServices
{
public:
    static void Install();
    static void Uninstall();

    std::int32_t GetLevel(std::int32_t iKind) const override;
    std::int32_t GetClassType() const override;
    std::int32_t GetGender() const override;
    std::int32_t GetCurrentWeaponClass() const override;
    std::string GetCurrentShipClassName() const override;
    CAppExplainCrewCondition GetCrewCondition() const override;
    bool GetEquipSlotIcon(std::int32_t iSlot, CAppIconItemInfo& kOut) const override;
    std::int32_t GetCurrentWeaponSet() const override;
    std::int32_t GetFishingSkillLevel() const override;
    std::int32_t GetSummonedPetLevel() const override;
    bool GetSkillAtTab(std::int32_t iPosition, std::int32_t& iActType, std::uint16_t& usIndex) const override;
    bool IsShopBuyOpen() const override;
    bool IsShopSellOpen() const override;
    std::int32_t GetShopMode() const override;
    float GetShopRate() const override;
    bool GetTradeGoodPrices(const char* pcCode, float& fBuy, float& fSell) const override;
    std::int32_t GetTradeState() const override;
    std::int64_t GetMarketEntryPrice(std::int32_t iEntry) const override;
    std::int32_t GetListLocation() const override;
};
