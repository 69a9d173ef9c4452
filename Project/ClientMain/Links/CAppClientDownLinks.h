// CAppClientDownLinks: the client's answers to what the character-data download asks (CAppDownGameServices): the
// basic record to the character status window (money and weapon set to the inventory, the class to the skill
// window's lists), the skills, their points and cooldowns to the skill window, the item list, bag size,
// serial renumbering and amounts to the inventory, the fleet to the ship status window, the quick-slot entries to the
// bar, the expiry times to the cash items' expiry notices. The bank blocks go to the bank system (through the bank
// link); the cargo hold and the ships' requirement check are named in the list of unanswered services.
// Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppDownGameServices.h"

class CAppClientDownLinks : public CAppDownGameServices
{
public:
    static void Install();
    static void Uninstall();

    void SetCharacterInfo(const CAppDownCharacterInfo& kInfo) override;
    CAppItemHolder& GetInventory() override;
    void AddBagPage() override;
    void SetExtraBagSlots(std::int32_t iSlots) override;
    CAppItemBase* FindItemByInvenIndex(std::uint8_t ucInvenIndex) override;
    void RebuildSerialMap(const std::vector<CAppItemBase*>& kItems) override;
    void UpdateItemAmount(std::int32_t iCode, std::uint8_t ucInvenIndex, std::uint16_t usAmount) override;
    void WatchItemExpiry(CAppItemBase* pkItem) override;
    void ResetCargo(std::uint16_t usCapacity) override;

    void LearnSkill(std::int32_t iActType, std::uint8_t ucSlot, std::uint16_t usRow) override;
    void SetSkillPoints(const std::int32_t* piPoints, const std::uint8_t* pucResetPoints) override;
    void ApplySkillCooldown(std::uint8_t ucKey, std::uint32_t uiRemainingMs) override;

    void RestoreQuickSlot(std::uint8_t ucKind, std::uint16_t usID, std::uint16_t usSlot) override;

    void ResetShipList(std::uint8_t ucOpenSlots) override;
    CAppShipData* GetShipData(std::uint8_t ucSlot) override;
    void CheckShip(CAppShipData* pkShip) override;
    void SelectShip(std::uint8_t ucSlot) override;
    // The quest cool-downs of the repeat list.
    void SetRepeatQuests(std::int32_t iCount, const char* pcEntries, std::uint32_t uiBytes) override;

    // The bank blocks, to the bank system.
    CAppItemHolder& GetBank(bool bShared) override;
    void ResetBank(bool bShared, double dMoney, std::int32_t iSlots, std::int32_t iPages) override;
    void SetSharedBankTime(std::uint32_t uiTime) override;
    void SetBankLoaded(bool bShared) override;
};
