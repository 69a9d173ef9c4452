// CAppOptionsTargetAbsent: the options target of tests and tools that have no client: no world (type 6), no client,
// no avatar, no forms, technique and water level 0, and every push reaches nothing. Tests derive from it and
// answer or record what they check.
#pragma once

#include "CAppOptionsTarget.h"

class CAppOptionsTargetAbsent : public CAppOptionsTarget
{
public:
    std::int32_t GetWorldType() const override { return 6; }
    bool HasClient() const override { return false; }
    bool IsFullScreen() const override { return false; }
    bool ChangeScreenMode(std::uint32_t, std::uint32_t, bool, bool) override { return false; }
    bool SetFullScreen(bool, bool) override { return false; }
    bool SetTextureDetail(std::int32_t) override { return false; }
    void SetEffectVolume(float) override {}
    void SetEnvironmentVolume(float) override {}
    void SetBgmVolume(float) override {}
    void SetShadowLevel(std::int32_t) override {}
    std::int32_t GetShadowTechniqueKind() const override { return 0; }
    bool HasAvatarActor() const override { return false; }
    void SetAvatarShadowReceiver(bool) override {}
    bool HasAvatar() const override { return false; }
    void SetAvatarNameDisplay(bool, bool) override {}
    std::int32_t GetWaterBaseLevel() const override { return 0; }
    void SetWaterLevel(std::int32_t) override {}
    void SetCameraAutoRevert(bool) override {}
    void SetMouseReverse(bool) override {}
    void SetActorViewDistance(float) override {}
    void SetNpcViewDistance(float) override {}
    void SetUserGroupLimit(std::int32_t) override {}
    void SetMonsterGroupLimit(std::int32_t) override {}
    void SetActorRenderLimits(std::int32_t, std::int32_t) override {}
    void SetShipViewDistance(float) override {}
    void RefreshNameColors() override {}
    void ShowCallTime(bool) override {}
    void ShowUIByName(const char*, bool) override {}
    bool HasForm(const char*) override { return false; }
    void ShowDialogWithSound(const char*, bool) override {}
    void SetHelpVisible(bool) override {}
    void ReloadMoveKeys() override {}
    void ReloadSteerKeys() override {}
};
