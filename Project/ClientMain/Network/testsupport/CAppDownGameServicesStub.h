// CAppDownGameServicesStub: every download service answered neutrally, for the doubles of tests, fuzz targets and
// benchmarks that answer or record only some of them: the inventory and banks refuse every item, no ships, nothing
// else happens. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppDownGameServices.h"

class CAppDownGameServicesStub : public CAppDownGameServices
{
public:
    void SetCharacterInfo(const CAppDownCharacterInfo&) override {}
    CAppItemHolder& GetInventory() override { return GetEmptyHolder(); }
    void AddBagPage() override {}
    void SetExtraBagSlots(std::int32_t) override {}
    CAppItemBase* FindItemByInvenIndex(std::uint8_t) override { return nullptr; }
    void RebuildSerialMap(const std::vector<CAppItemBase*>&) override {}
    void UpdateItemAmount(std::int32_t, std::uint8_t, std::uint16_t) override {}
    void WatchItemExpiry(CAppItemBase*) override {}
    void ResetCargo(std::uint16_t) override {}
    CAppItemHolder& GetBank(bool) override { return GetEmptyHolder(); }
    void ResetBank(bool, double, std::int32_t, std::int32_t) override {}
    void SetSharedBankTime(std::uint32_t) override {}
    void SetBankLoaded(bool) override {}
    void SetRepeatQuests(std::int32_t, const char*, std::uint32_t) override {}
    void LearnSkill(std::int32_t, std::uint8_t, std::uint16_t) override {}
    void SetSkillPoints(const std::int32_t*, const std::uint8_t*) override {}
    void ApplySkillCooldown(std::uint8_t, std::uint32_t) override {}
    void RestoreQuickSlot(std::uint8_t, std::uint16_t, std::uint16_t) override {}
    void ResetShipList(std::uint8_t) override {}
    CAppShipData* GetShipData(std::uint8_t) override { return nullptr; }
    void CheckShip(CAppShipData*) override {}
    void SelectShip(std::uint8_t) override {}
};
