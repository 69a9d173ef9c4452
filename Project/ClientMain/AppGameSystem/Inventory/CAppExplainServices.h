// CAppExplainServices: what the tooltip builders read of the live game: the player's levels, class and gender,
// the current weapon and ship, the equipped items' information records, the pet, the NPC shop, the trade state,
// market entry prices, the skill window and the clock. The builders only read; the client
// installs one implementation at start-up and tests install fakes. Without one, neutral answers stand (level 0,
// no class, nothing equipped, no shop, the system clock). Main thread only.
#pragma once

#include <cstdint>
#include <string>

struct CAppIconItemInfo;

// A crew condition of the ship shown in the ship status window.
struct CAppExplainCrewCondition
{
    bool m_bPresent = false;
    std::string m_kName;
    std::int32_t m_iSpeedModifier = 0;
};

class CAppExplainServices
{
public:
    virtual ~CAppExplainServices() = default;

    // 0 combat (land), 1 naval combat (sea).
    virtual std::int32_t GetLevel(std::int32_t iKind) const;
    virtual std::int32_t GetClassType() const;
    // 0 male, 1 female, -1 unknown.
    virtual std::int32_t GetGender() const;
    // The weapon class index of the current weapon set's weapon (0-7), -1 without a weapon.
    virtual std::int32_t GetCurrentWeaponClass() const;
    // The class name of the player's current ship, empty without one.
    virtual std::string GetCurrentShipClassName() const;
    // The information record of the item in an equipment slot (0-17); false for an empty slot.
    virtual bool GetEquipSlotIcon(std::int32_t iSlot, CAppIconItemInfo& kOut) const;
    // The current weapon set (0-2).
    virtual std::int32_t GetCurrentWeaponSet() const;
    // The level of the fishing skill, -1 when it is not learnt.
    virtual std::int32_t GetFishingSkillLevel() const;
    // The level of the pet that is out, -1 when none is.
    virtual std::int32_t GetSummonedPetLevel() const;

    // The NPC shop: buy window open, sell window open, its mode and its price rate.
    virtual bool IsShopBuyOpen() const;
    virtual bool IsShopSellOpen() const;
    virtual std::int32_t GetShopMode() const;
    virtual float GetShopRate() const;
    // The trade-good board of the current map: the price of a commerce good (false: not on the board).
    virtual bool GetTradeGoodPrices(const char* pcCode, float& fBuy, float& fSell) const;
    // The player trade state, 0 when no trade runs.
    virtual std::int32_t GetTradeState() const;
    // The price of a personal-shop list entry, -1 for a missing entry.
    virtual std::int64_t GetMarketEntryPrice(std::int32_t iEntry) const;
    // The list location the icon manager keeps (17-19: shop and personal-shop lists).
    virtual std::int32_t GetListLocation() const;

    // The display name of a normal action.
    virtual std::string GetActionName(std::int32_t iIndex) const;
    // The crew condition of the ship in the ship status window's selected slot.
    virtual CAppExplainCrewCondition GetCrewCondition() const;
    // The skill at a position of the skill window's current list: act type and skill-action index.
    virtual bool GetSkillAtTab(std::int32_t iPosition, std::int32_t& iActType, std::uint16_t& usIndex) const;
    // The saved land (false) or sea (true) area name.
    virtual std::string GetSavedAreaName(bool bSea) const;
    // The display name of a map by its resource name, empty when the map is not in the table.
    virtual std::string GetMapDisplayName(const char* pcMapName) const;
    // The pixel size of a text in the default UI font.
    virtual void MeasureText(const char* pcText, std::int32_t& iWidth, std::int32_t& iHeight) const;
    // The clock in seconds (C run-time time).
    virtual std::int64_t GetCurrentTime() const;

    // The installed services (null restores the neutral ones); the caller keeps ownership.
    static void Install(CAppExplainServices* pkServices);
    static const CAppExplainServices& Get();
};
