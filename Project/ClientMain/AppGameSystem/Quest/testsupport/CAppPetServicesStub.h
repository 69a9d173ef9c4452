// CAppPetServicesStub: every CAppPetServices operation answered neutrally, for the doubles of tests, fuzz targets and
// tools that answer or record only some of them. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppPetServices.h"

class CAppPetServicesStub : public CAppPetServices
{
public:
    bool HasAvatar() override { return false; }
    const std::uint8_t* GetEquippedPetRecord() override { return nullptr; }
    bool GetTarget(std::int32_t&, std::uint32_t&, bool&) override { return false; }
    std::int32_t GetWorldType() override { return 0; }
    void ShowCenterMessage(const char*) override {}
    void SetModeImage(const char*, std::int32_t) override {}
    void SetIconArrayStart(const char*, std::int32_t) override {}
    void UsePetSkill(std::int32_t) override {}
    bool WriteEquippedPetRecord(std::uint32_t, const void*, std::uint32_t) override { return false; }
    bool GetEquippedPetKind(std::int32_t&, std::int32_t&) override { return false; }
    void RefreshPetItem() override {}
    void RefreshPetSkills() override {}
    void ShowMiniView(bool) override {}
    void SetCommandBarCooldown(std::uint32_t) override {}
    void PlayPetAction(std::uint32_t) override {}
    void DispatchMessage(const char*, const char*) override {}
    void CancelAreaCursor() override {}
    void PostCommand(const char*) override {}
    void ToggleSit() override {}
    void RequestWeaponSet(std::int32_t) override {}
    void ToggleFishing() override {}
    void SendSummon() override {}
    void SendSeal() override {}
    void SendAttack(std::uint32_t) override {}
    void SendStandBy() override {}
    void SendPullOut() override {}
    void SendAIMode(std::int32_t) override {}
    void SendNpcRequest(std::uint32_t) override {}
};
