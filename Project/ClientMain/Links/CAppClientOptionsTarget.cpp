/*
 * Applies the game options to the running client by forwarding their values to the application and
 * to the sound, UI, camera, actor, ship, shadow and input singletons. Display and texture changes
 * go through the application pointer given to the constructor, and their result is returned to the
 * options. Most other setters look up their manager at the time of the call and drop the value
 * when it does not exist yet. Nothing is stored here for later, so a dropped value must be applied
 * again once the manager is there.
 */
#include "CAppClientOptionsTarget.h"

#include <algorithm>

#include "AppGameAccessors.h"
#include "CAppActorHeadInfo.h"
#include "CAppActorManager.h"
#include "CAppAvatarActor.h"
#include "CAppCameraManager.h"
#include "CAppClientMain.h"
#include "CAppInputController.h"
#include "CAppNameColorTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"
#include "CAppShadowManager.h"
#include "CAppShipObjectManager.h"
#include "CAppSoundManager.h"
#include "CAppStageManager.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppUnansweredServices.h"
#include "CAppUserShipControl.h"
#include "CmdUIDialogToggleVisible.h"
#include "UIForm.h"

// eWorldNone is the answer before a stage manager exists, so callers can ask at any time.
std::int32_t CAppClientOptionsTarget::GetWorldType() const
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : eWorldNone;
}

// Reads the stored screen setting and not the window itself; without the settings the answer is
// windowed.
bool CAppClientOptionsTarget::IsFullScreen() const
{
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    return pkScreen && pkScreen->m_bFullScreen;
}

// False covers both no application and a change the application turned down. The caller can tell
// the two apart with HasClient.
bool CAppClientOptionsTarget::ChangeScreenMode(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bFullScreen,
                                               bool bOnlyIfChanged)
{
    return m_pkApp && m_pkApp->ChangeDisplayMode(uiWidth, uiHeight, bFullScreen, bOnlyIfChanged);
}

bool CAppClientOptionsTarget::SetFullScreen(bool bFullScreen, bool bOnlyIfChanged)
{
    return m_pkApp && m_pkApp->SetFullscreen(bFullScreen, bOnlyIfChanged);
}

bool CAppClientOptionsTarget::SetTextureDetail(std::int32_t iLevel)
{
    return m_pkApp && m_pkApp->SetTextureQuality(iLevel);
}

void CAppClientOptionsTarget::SetEffectVolume(float fVolume)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetEffectVolume(fVolume);
}

void CAppClientOptionsTarget::SetEnvironmentVolume(float fVolume)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetEnvironmentVolume(fVolume);
}

void CAppClientOptionsTarget::SetBgmVolume(float fVolume)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetBackgroundVolume(fVolume);
}

// A missing UI manager, a null name and an unknown form all end in no action. HasForm makes the
// same tests and tells the caller beforehand whether a show can have any effect.
void CAppClientOptionsTarget::ShowUIByName(const char* pcName, bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkForm = pkUI && pcName ? pkUI->FindForm(pcName) : nullptr;
    if (pkForm)
        pkForm->SetShow(bShow);
}

// Refreshes the key bindings for steering a ship; those for moving on land are read again by
// ReloadMoveKeys. A changed key map needs both calls.
void CAppClientOptionsTarget::ReloadSteerKeys()
{
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->GetUserShipControl().LoadKeys();
}

// The options are not passed in: the global function applies them to the objects by itself, so
// they must hold their new values before this call.
void CAppClientOptionsTarget::RefreshNameColors()
{
    // The name and guild lines of every object as the options now say.
    if (CAppObjectRegistry::GetInstancePointer())
        ApplyNameOptionsToAllObjects();
}

bool CAppClientOptionsTarget::HasAvatar() const
{
    return GetAvatar() != nullptr;
}

// Changes the head display of the own character alone, while RefreshNameColors covers all objects.
// An avatar without a head display is skipped.
void CAppClientOptionsTarget::SetAvatarNameDisplay(bool bShowName, bool bShowGuildName)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    if (CAppActorHeadInfo* pkHead = pkAvatar ? pkAvatar->GetHeadInfo() : nullptr)
        pkHead->SetNameVisible(bShowName, bShowGuildName);
}

void CAppClientOptionsTarget::ShowCallTime(bool bShow)
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->ShowCallTime(bShow);
}

// Unlike ShowUIByName, this takes the path with the window sounds, so it suits a dialog the player
// sees opening rather than a silent show or hide.
void CAppClientOptionsTarget::ShowDialogWithSound(const char* pcName, bool bShow)
{
    ShowDialogByNameWithSound(pcName, bShow);
}

bool CAppClientOptionsTarget::HasForm(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pcName && pkUI->FindForm(pcName) != nullptr;
}

void CAppClientOptionsTarget::SetShadowLevel(std::int32_t iLevel)
{
    // The manager refuses levels above 3 and writes its setting item, whose observer switches the technique and
    // which a later scene applies again.
    if (CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer(); pkShadows && iLevel >= 0)
        pkShadows->SetShadowLevel(static_cast<std::uint32_t>(iLevel));
}

// 0 is also the answer without a shadow manager, so it does not prove that a technique is active.
std::int32_t CAppClientOptionsTarget::GetShadowTechniqueKind() const
{
    const CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer();
    return pkShadows ? pkShadows->GetTechniqueKind() : 0;
}

bool CAppClientOptionsTarget::HasAvatarActor() const
{
    return GetAvatarActor() != nullptr;
}

// The flag is passed on as it is, although the called method hides: true takes the circle shadow
// away and false brings it back.
void CAppClientOptionsTarget::SetAvatarShadowReceiver(bool bReceive)
{
    // Under the shadow map the avatar's shadow falls on the receivers, so its circle shadow hides; with blob
    // shadows it shows again.
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->HideCircleShadow(bReceive);
}

std::int32_t CAppClientOptionsTarget::GetWaterBaseLevel() const
{
    ReportNotBuilt(CAppUnanswered::eOptionWaterLevel);
    return 0;
}

void CAppClientOptionsTarget::SetWaterLevel(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eOptionWaterLevel);
}

void CAppClientOptionsTarget::SetCameraAutoRevert(bool bOn)
{
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->SetAutoRevert(bOn);
}

// The reversal touches the camera's vertical direction and leaves the horizontal one alone.
void CAppClientOptionsTarget::SetMouseReverse(bool bOn)
{
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->SetInvertVertical(bOn);
}

void CAppClientOptionsTarget::SetActorViewDistance(float fDistance)
{
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->SetViewDistance(fDistance);
}

void CAppClientOptionsTarget::SetNpcViewDistance(float fDistance)
{
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->SetNpcViewDistance(fDistance);
}

// The most players (monsters) the user (monster) group draws; -1: no limit.
void CAppClientOptionsTarget::SetUserGroupLimit(std::int32_t iLimit)
{
    // The limit stays signed, so -1 reaches the group as it is and keeps its meaning of no limit.
    // SetActorRenderLimits treats negative values differently.
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->SetMaxUsers(iLimit);
}

void CAppClientOptionsTarget::SetMonsterGroupLimit(std::int32_t iLimit)
{
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->SetMaxMonsters(iLimit);
}

// The first limit is how many players the user group takes before newcomers wait, the second how many players the
// land accepts in all; a negative limit counts as 0.
void CAppClientOptionsTarget::SetActorRenderLimits(std::int32_t iWaitingLimit, std::int32_t iPlayerCap)
{
    CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    if (!pkActors)
        return;
    // The clamp must come before the cast. With it -1 becomes 0; without it -1 would become
    // 4294967295, in effect no limit at all. Both numbers are written straight into the fields, so
    // no setter reacts to the change.
    pkActors->GetUserGroup()->m_uiWaitingLimit = static_cast<std::uint32_t>(std::max(iWaitingLimit, 0));
    pkActors->m_uiPlayerCap = static_cast<std::uint32_t>(std::max(iPlayerCap, 0));
}

// Away from land every ship group shows its ships up to the distance.
void CAppClientOptionsTarget::SetShipViewDistance(float fDistance)
{
    // A single distance goes to the ship manager, separate from the player and NPC distances that
    // the actor manager keeps.
    if (CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer())
        pkShips->SetCullingDistance(fDistance);
}

void CAppClientOptionsTarget::SetHelpVisible(bool bVisible)
{
    // The help icon shows the new help documents while the option is on.
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->ShowHelpIcon(bVisible);
}

// Counterpart of ReloadSteerKeys for the input controller, which reads its bindings again after
// the key map has changed.
void CAppClientOptionsTarget::ReloadMoveKeys()
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->ReloadKeyBindings();
}
