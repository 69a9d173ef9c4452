// CAppFishingServicesStub: every operation of the fishing system's services answered neutrally, for the doubles of
// tests, fuzz targets and tools that answer or record only some of them. A double derives from it and overrides what it
// looks at.
#pragma once

#include "CAppFishingSystem.h"

class CAppFishingServicesStub : public CAppFishingSystem::Services
{
public:
    int32_t GetFishingSkillPosition() override { return -1; }
    uint8_t GetBaitSlot() override { return CAppFishingSystem::NO_BAIT; }
    bool StopAvatar(NiVector3&, NiVector3&) override { return false; }
    void SetAvatarFishing(int32_t) override {}
    bool PickWaterSurface(const NiVector3&, const NiVector3&, NiVector3&) override { return false; }
    bool SendStart(float, float, int32_t, uint8_t) override { return false; }
    bool SendCancel() override { return false; }
    void ShowMessage(const char*, const char*) override {}
};
