// CAppOptionsTarget: the systems the game options push their values into (client display and textures, sound
// volumes, shadows, water, cameras, actors and ships, name colours, head displays, the quick-slot bar, windows,
// help, and the move and steer keys). The client installs one that reaches the systems it has; tests install a
// recording one. Every operation does nothing in this base, so a system that does not exist is simply not
// reached. Main thread.
#pragma once

#include <cstdint>

class CAppOptionsTarget
{
public:
    virtual ~CAppOptionsTarget() = default;

    // The current world type (0 land, 1 port, 2 sea, 3 dock, 4 tool, 5 sea tutorial, 6 none).
    virtual std::int32_t GetWorldType() const { return 6; }

    // The client application object and its display and texture switches.
    virtual bool HasClient() const { return false; }
    virtual bool IsFullScreen() const { return false; }
    virtual bool ChangeScreenMode(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bFullScreen, bool bOnlyIfChanged)
    {
        return false;
    }
    virtual bool SetFullScreen(bool bFullScreen, bool bOnlyIfChanged) { return false; }
    virtual bool SetTextureDetail(std::int32_t iLevel) { return false; }

    // The sound manager's channel volumes (no clamping).
    virtual void SetEffectVolume(float fVolume) {}
    virtual void SetEnvironmentVolume(float fVolume) {}
    virtual void SetBgmVolume(float fVolume) {}

    // Shadows and the avatar.
    virtual void SetShadowLevel(std::int32_t iLevel) {}
    virtual std::int32_t GetShadowTechniqueKind() const { return 0; }
    virtual bool HasAvatarActor() const { return false; }
    virtual void SetAvatarShadowReceiver(bool bReceive) {}
    virtual bool HasAvatar() const { return false; }
    virtual void SetAvatarNameDisplay(bool bShowName, bool bShowGuildName) {}

    // Water and cameras.
    virtual std::int32_t GetWaterBaseLevel() const { return 0; }
    virtual void SetWaterLevel(std::int32_t iLevel) {}
    virtual void SetCameraAutoRevert(bool bOn) {}
    virtual void SetMouseReverse(bool bOn) {}

    // Actors and ships.
    virtual void SetActorViewDistance(float fDistance) {}
    virtual void SetNpcViewDistance(float fDistance) {}
    virtual void SetUserGroupLimit(std::int32_t iLimit) {}
    virtual void SetMonsterGroupLimit(std::int32_t iLimit) {}
    virtual void SetActorRenderLimits(std::int32_t iFirst, std::int32_t iSecond) {}
    virtual void SetShipViewDistance(float fDistance) {}

    // Head displays, windows and help.
    virtual void RefreshNameColors() {}
    virtual void ShowCallTime(bool bShow) {}
    virtual void ShowUIByName(const char* pcName, bool bShow) {}
    // Whether the UI holds a form of that "UID_" name (the option window's commands act only when it does).
    virtual bool HasForm(const char* pcName) = 0;
    // Shows or hides a dialog with the dialog sound.
    virtual void ShowDialogWithSound(const char* pcName, bool bShow) { ShowUIByName(pcName, bShow); }
    virtual void SetHelpVisible(bool bVisible) {}

    // The input controller's and the user ship control's polled keys from the key table.
    virtual void ReloadMoveKeys() {}
    virtual void ReloadSteerKeys() {}
};
