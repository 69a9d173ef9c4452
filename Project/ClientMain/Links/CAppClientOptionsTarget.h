// CAppClientOptionsTarget: what the game options reach in the running client: the current world type from the
// stage manager, the display-mode and texture switches of the application, the sound manager's volumes, the UI's
// forms, the objects' name lines, the own character's head display and the shadow manager's level. The actor,
// ship, camera and help systems and the avatar's shadow object are not in this build, so those apply steps reach
// nothing yet (the base class's operations).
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
    void ShowUIByName(const char* pcName, bool bShow) override;
    bool HasForm(const char* pcName) override;
    // Through the dialog toggle: the window sounds, raised in its layer.
    void ShowDialogWithSound(const char* pcName, bool bShow) override;
    void RefreshNameColors() override;
    // The shadow manager's level and its active technique (0 without a manager).
    void SetShadowLevel(std::int32_t iLevel) override;
    std::int32_t GetShadowTechniqueKind() const override;
    bool HasAvatar() const override;
    // The own character's name and guild lines over its head.
    void SetAvatarNameDisplay(bool bShowName, bool bShowGuildName) override;
    void ShowCallTime(bool bShow) override;
    // The sea control reads its thirteen keys again from the new key map.
    void ReloadSteerKeys() override;

private:
    CAppClientMain* m_pkApp;
};
