// CAppClientShipArmsLinks: the client's answers to what the battle modes ask of the avatar ship's arms
// (CAppShipArmsServices): the inventory's cannon balls, the skill window's casting and selected skill, the fitted
// cannon's record and the ship status window's selected ship. Installed with the other ship links
// (CAppClientShipLinks). Main thread.
#pragma once

#include "CAppShipArmsServices.h"

class CAppClientShipArmsLinks : public CAppShipArmsServices
{
public:
    // The inventory refuses with its own messages: no linked cannon ball, or fewer than the side's guns.
    bool GetCannonBalls(int32_t iSide, std::vector<uint8_t>& kBalls) override;
    bool IsCastingLocked() override;
    bool UseSelectedGroundSkill(const NiVector3& kPoint) override;
    // The avatar ship's fitted cannon: its maximum range; hit radius 300 for a body with more than one broadside
    // gun, else 100.
    bool GetCannonRecord(float& fRange, float& fHitRadius) override;
    int32_t GetShipEnergy() override;
    int32_t GetShipStatistic(int32_t iStat) override;
};
