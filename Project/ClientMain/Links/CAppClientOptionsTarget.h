// CAppClientOptionsTarget: what the game options reach in the running client: the current world type from the
// stage manager, the display-mode and texture switches of the application, the sound manager's volumes, the shadow
// manager's technique, the camera manager's auto-revert and mouse reverse, the actor manager's view distances, the
// UI's forms, the objects' name lines, the own character's head display, the quick-slot bar and the input
// controller's and the sea control's keys. The avatar's shadow receiver, the water level, the actor limits, the
// ships' view distance and the help form are not built yet: each answers through its named stand-in
// (CAppUnansweredServices).
//
// Owned by the application, installed at start-up and removed at shut-down. Main thread.
#pragma once

#include "CAppOptionsTarget.h"

class CAppClientMain;

class CAppClientOptionsTarget : public CAppOptionsTarget
{
public:
    explicit CAppClientOptionsTarget(CAppClientMain* pkApp) : m_pkApp(pkApp) {}

    std::int32_t GetWorldType() const override;
    bool HasClient() const override { return m_pkApp != nullptr; }
    bool IsFullScreen() const override;
    bool ChangeScreenMode(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bFullScreen,
                          bool bOnlyIfChanged) override;
    bool SetFullScreen(bool bFullScreen, bool bOnlyIfChanged) override;
    bool SetTextureDetail(std::int32_t iLevel) override;
    void SetEffectVolume(float fVolume) override;
    void SetEnvironmentVolume(float fVolume) override;
    void SetBgmVolume(float fVolume) override;
    // Through the shadow setting item, so the shadow manager's next scene keeps the level.
    void SetShadowLevel(std::int32_t iLevel) override;
    std::int32_t GetShadowTechniqueKind() const override;
    bool HasAvatarActor() const override;
    // Not built yet.
    void SetAvatarShadowReceiver(bool bReceive) override;
    bool HasAvatar() const override;
    // The own character's name and guild lines over its head.
    void SetAvatarNameDisplay(bool bShowName, bool bShowGuildName) override;
    // Not built yet: base level 0, the level is not changed.
    std::int32_t GetWaterBaseLevel() const override;
    void SetWaterLevel(std::int32_t iLevel) override;
    void SetCameraAutoRevert(bool bOn) override;
    void SetMouseReverse(bool bOn) override;
    void SetActorViewDistance(float fDistance) override;
    void SetNpcViewDistance(float fDistance) override;
    // Not built yet.
    void SetUserGroupLimit(std::int32_t iLimit) override;
    void SetMonsterGroupLimit(std::int32_t iLimit) override;
    void SetActorRenderLimits(std::int32_t iFirst, std::int32_t iSecond) override;
    void SetShipViewDistance(float fDistance) override;
    void RefreshNameColors() override;
    void ShowCallTime(bool bShow) override;
    void ShowUIByName(const char* pcName, bool bShow) override;
    bool HasForm(const char* pcName) override;
    // Through the dialog toggle: the window sounds, raised in its layer.
    void ShowDialogWithSound(const char* pcName, bool bShow) override;
    // Not built yet.
    void SetHelpVisible(bool bVisible) override;
    // The input controller reads its movement keys again from the key table.
    void ReloadMoveKeys() override;
    // The sea control reads its thirteen keys again from the new key map.
    void ReloadSteerKeys() override;

private:
    CAppClientMain* m_pkApp;
};
