// CAppClientItemUseStatusLinks: the client's answers to what the item use asks of the character's and the current
// ship's state: casting, combat, death, the figures, the appearance, the levels, the fleet and the item codes the
// character can use (CAppItemUseStatusServices): the skill window's casting, the character status window's combat,
// figures, appearance, levels and item rules, the avatar's death and the ship status window's current ship and
// fleet. Installed with the other item-use links (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseStatusServices.h"

class CAppClientItemUseStatusLinks : public CAppItemUseStatusServices
{
public:
    bool IsCasting() override;
    bool IsInCombat() override;
    bool IsAvatarDead() override;
    void GetHP(int32_t& iValue, int32_t& iMax) override;
    void GetACT(int32_t& iValue, int32_t& iMax) override;
    void GetShipHP(int32_t& iValue, int32_t& iMax) override;
    void GetShipEnergy(int32_t& iValue, int32_t& iMax) override;
    uint32_t GetFeature() override;
    int32_t GetLevel(int32_t iKind) override;
    int32_t GetOwnedShipCount() override;
    bool CanUseItemCode(const char* pcItemCode) override;
};
