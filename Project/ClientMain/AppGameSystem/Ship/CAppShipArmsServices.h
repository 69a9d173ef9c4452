// CAppShipArmsServices: what the battle modes ask of the systems that hold the avatar ship's arms: the
// inventory's cannon balls, the skill window's casting and selected ground skill, the fitted cannon's record and
// the selected ship's energy and statistics of the ship status window. Every operation is pure: the client
// answers them with its ship arms link; tests and tools install their own (CAppShipServices.h). Main thread.
#pragma once

#include <cstdint>
#include <vector>

class NiVector3;

class CAppShipArmsServices
{
public:
    virtual ~CAppShipArmsServices() = default;

    // The inventory's check of the cannon balls for a side's guns (false, with its own messages, when none are
    // linked or too few are left) and their data for the request.
    virtual bool GetCannonBalls(int32_t iSide, std::vector<uint8_t>& kBalls) = 0;
    // The skill window is casting with its cast locked: no cannon request then.
    virtual bool IsCastingLocked() = 0;
    // The skill window's selected ground-targeted skill used at the sea point; false without one.
    virtual bool UseSelectedGroundSkill(const NiVector3& kPoint) = 0;
    // The fitted cannon's range and the hit radius of its shots (300 with more than one broadside gun, else 100);
    // false without a cannon.
    virtual bool GetCannonRecord(float& fRange, float& fHitRadius) = 0;
    // The selected ship's current energy (-1 without a selected ship) and one of its statistics (0 without).
    virtual int32_t GetShipEnergy() = 0;
    virtual int32_t GetShipStatistic(int32_t iStat) = 0;
};
