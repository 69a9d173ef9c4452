// CAppClientFishingLinks: the client's answers to what the fishing system asks (CAppFishingSystem::Services): the
// fishing skill from the skill window, the rod's bait from the inventory, the avatar stopped through the input
// controller, the water surface through the collision mesh's picking, the fishing family's start and cancel
// requests, and the game messages through the string table and the game message dispatcher. Installed with the
// effect links while the game's singletons exist. Main thread only.
#pragma once

#include "CAppFishingSystem.h"

class CAppClientFishingLinks : public CAppFishingSystem::Services
{
public:
    static void Install();
    static void Uninstall();

    int32_t GetFishingSkillPosition() override;
    uint8_t GetBaitSlot() override;
    bool StopAvatar(NiVector3& kPosition, NiVector3& kFacing) override;
    void SetAvatarFishing(int32_t iState) override;
    bool PickWaterSurface(const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint) override;
    bool SendStart(float fX, float fY, int32_t iSkillPosition, uint8_t ucBait) override;
    bool SendCancel() override;
    void ShowMessage(const char* pcKey, const char* pcArgument) override;
};
