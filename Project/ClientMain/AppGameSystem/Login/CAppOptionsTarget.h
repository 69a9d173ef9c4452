// CAppOptionsTarget: the systems the game options push their values into (client display and textures, sound
// volumes, shadows, water, cameras, actors and ships, name colours, head displays, the quick-slot bar, windows,
// help, and the move and steer keys). Every operation is pure: the client answers them with its options target
// (CAppClientOptionsTarget), which names what its build does not have in the list of unanswered services. Tests
// and tools derive from the neutral stand-in of the options' test support (CAppOptionsTargetAbsent). Main thread.
#pragma once

#include <cstdint>

class CAppOptionsTarget
{
public:
    virtual ~CAppOptionsTarget() = default;

    // The current world type (0 land, 1 port, 2 sea, 3 dock, 4 tool, 5 sea tutorial, 6 none).
    virtual std::int32_t GetWorldType() const = 0;

    // The client application object and its display and texture switches.
    virtual bool HasClient() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual bool ChangeScreenMode(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bFullScreen,
                                  bool bOnlyIfChanged) = 0;
    virtual bool SetFullScreen(bool bFullScreen, bool bOnlyIfChanged) = 0;
    virtual bool SetTextureDetail(std::int32_t iLevel) = 0;

    // The sound manager's channel volumes (no clamping).
    virtual void SetEffectVolume(float fVolume) = 0;
    virtual void SetEnvironmentVolume(float fVolume) = 0;
    virtual void SetBgmVolume(float fVolume) = 0;

    // Shadows and the avatar.
    virtual void SetShadowLevel(std::int32_t iLevel) = 0;
    virtual std::int32_t GetShadowTechniqueKind() const = 0;
    virtual bool HasAvatarActor() const = 0;
    virtual void SetAvatarShadowReceiver(bool bReceive) = 0;
    virtual bool HasAvatar() const = 0;
    virtual void SetAvatarNameDisplay(bool bShowName, bool bShowGuildName) = 0;

    // Water and cameras.
    virtual std::int32_t GetWaterBaseLevel() const = 0;
    virtual void SetWaterLevel(std::int32_t iLevel) = 0;
    virtual void SetCameraAutoRevert(bool bOn) = 0;
    virtual void SetMouseReverse(bool bOn) = 0;

    // Actors and ships.
    virtual void SetActorViewDistance(float fDistance) = 0;
    virtual void SetNpcViewDistance(float fDistance) = 0;
    virtual void SetUserGroupLimit(std::int32_t iLimit) = 0;
    virtual void SetMonsterGroupLimit(std::int32_t iLimit) = 0;
    virtual void SetActorRenderLimits(std::int32_t iFirst, std::int32_t iSecond) = 0;
    virtual void SetShipViewDistance(float fDistance) = 0;

    // Head displays, windows and help.
    virtual void RefreshNameColors() = 0;
    virtual void ShowCallTime(bool bShow) = 0;
    virtual void ShowUIByName(const char* pcName, bool bShow) = 0;
    // Whether the UI holds a form of that "UID_" name (the option window's commands act only when it does).
    virtual bool HasForm(const char* pcName) = 0;
    // Shows or hides a dialog with the dialog sound.
    virtual void ShowDialogWithSound(const char* pcName, bool bShow) = 0;
    virtual void SetHelpVisible(bool bVisible) = 0;

    // The input controller's and the user ship control's polled keys from the key table.
    virtual void ReloadMoveKeys() = 0;
    virtual void ReloadSteerKeys() = 0;
};
