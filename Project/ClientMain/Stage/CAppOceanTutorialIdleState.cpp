/*
 * Runs the sea tutorial between loading and exit: entry strips the HUD and changes the keys, each
 * update runs the scene, a chosen set of sea systems and then the tutorial, and window messages
 * pass down a fixed chain of handlers. The update functions are borrowed from the ocean idle
 * state's step table and found by name, so both states share one routine per system. The key table
 * outlives this state: EnterState puts the defaults in it and ExitState has to load the player's
 * keys back, each followed by a rebuild of the hot keys.
 */
#include "CAppOceanTutorialIdleState.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppGameOptions.h"
#include "CAppHotKeySystem.h"
#include "CAppKeyMapTable.h"
#include "CAppLootingSystem.h"
#include "CAppMailNotifySystem.h"
#include "CAppOceanIdleState.h"
#include "CAppOceanSystem.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppPortraitSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppShipControlHud.h"
#include "CAppShipObjectManager.h"
#include "CAppSoundManager.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "CAppWorldLoadingState.h"
#include "CAppWorldStateHooks.h"
#include "UICalculator.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "winuser_msg.h"

namespace
{
// Each name must equal an m_pcName in the ocean idle state's step table exactly; a name without a
// match is skipped without notice. A list shorter than UPDATE_SYSTEM_COUNT would leave null
// entries, which strcmp cannot take, so list and count change together.
const char* const s_apcTutorialUpdateSystems[CAppOceanTutorialIdleState::UPDATE_SYSTEM_COUNT] = {
    "CAppRadarSystem",  "CAppShipControlHud", "CAppUIManager",        "CAppActorPool",    "CAppOceanSystem",
    "CAppMainActorHud", "CAppEffectManager",  "CAppTargetInfoSystem", "CAppCameraManager"};

// Hidden once, on entry; ExitState does not show them again.
const char* const s_apcTutorialHiddenForms[] = {"UID_CHATTINGFORM",       "UID_MINICHATTINGFORM", "UID_ICON_MENU",
                                                "UID_CHARINFOVIEW",       "UID_CHARINVENVIEW",    "UID_CHARINVEN2VIEW",
                                                "UID_CHARINVEN3VIEW",     "UID_CHARINVEN4VIEW",   "UID_CHARINVEN5VIEW",
                                                "UID_ALLKEYMAP_ICONVIEW", "UID_KEYMAP_VIEW",      "UID_QUESTMINI_VIEW"};

// The player's keys (from the table as it stands) bound for the current world.
void RebindTutorialKeys()
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->RebuildHotKeys();
}

} // namespace

const char* const* CAppOceanTutorialIdleState::GetUpdateSystems()
{
    return s_apcTutorialUpdateSystems;
}

CAppOceanTutorialIdleState::CAppOceanTutorialIdleState()
{
    SetStateID(STATE_ID);
}

void CAppOceanTutorialIdleState::EnterState()
{
    // Update returns this stored value, so a result left from an earlier visit must be replaced
    // here or it would be reported again at once.
    SetUpdateState(eIdleState);
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->SetEditBox(nullptr);
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        pkFocus->SetFocus(nullptr);
    // One distance goes to both managers, so actors and ships share the same range.
    const float fDistance = CAppOceanIdleState::ReadActorDistance();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->SetViewDistance(fDistance);
    if (CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer())
        pkShips->SetCullingDistance(fDistance);
    // No NPC talk, quick slots or request notices over the tutorial.
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->Close();
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->ShowQuickSlotForms(false);
    if (CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstancePointer())
        pkNotices->HideIcons();
    if (CAppUIManager::GetInstancePointer())
        for (const char* pcForm : s_apcTutorialHiddenForms)
            ShowUIByName(pcForm, false);
    // The tutorial's sea draws once its day-night light is bound.
    CAppWorldLoadingState::InitSeaDayNightLight();
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->ApplyCameraAutoRevert();
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetSeaDistance();
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->Close();
    // The tutorial teaches the default keys.
    if (CAppKeyMapTable* pkKeys = CAppKeyMapTable::GetInstancePointer())
        pkKeys->SetDefaults();
    // Has to follow SetDefaults, because the rebuild reads the table: done earlier, it would bind
    // the keys that were there before.
    RebindTutorialKeys();
}

void CAppOceanTutorialIdleState::ExitState()
{
    // A spray wake draws from shared data that the stage frees when it terminates, so it is taken
    // off the ship while that data still exists.
    if (CAppAvatarShip* pkShip = GetAvatarShip())
        pkShip->RemoveSailWake();
    CAppTownIdleState::ClearScreenMessages();
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        pkFocus->SetFocus(nullptr);
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
        pkLoot->ClearAll();
    if (CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstancePointer())
        pkTutorial->ShowForms(false);
    // The player's own keys again.
    if (CAppKeyMapTable* pkKeys = CAppKeyMapTable::GetInstancePointer())
        pkKeys->Load();
    // Load comes first here too; in the other order the tutorial's defaults would be bound again.
    RebindTutorialKeys();
}

eUpdateState CAppOceanTutorialIdleState::Update(float fAccumulateTime, float fDeltaTime)
{
    if (CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene())
        pkScene->Update(fAccumulateTime, fDeltaTime);
    const CAppOceanIdleState::UpdateStep* pkSteps = CAppOceanIdleState::GetUpdateSteps();
    // The outer loop walks the tutorial's names and the inner one searches the ocean's table from
    // its start, so the order of the calls is that of the names. "CAppShipControlHud", for
    // example, runs second wherever it stands in the table.
    for (const char* pcSystem : s_apcTutorialUpdateSystems)
        for (int32_t i = 0; i < CAppOceanIdleState::UPDATE_STEP_COUNT; ++i)
            if (std::strcmp(pkSteps[i].m_pcName, pcSystem) == 0)
            {
                // A step can be listed without a function; it still counts as found and nothing
                // runs.
                if (pkSteps[i].m_pfnRun)
                    pkSteps[i].m_pfnRun(fAccumulateTime, fDeltaTime);
                // The first match ends the search, so a name runs at most one step per frame.
                break;
            }
    // Comes after the sea systems, so the tutorial works on what they did in this frame.
    CAppOceanTutorialSystem::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

bool CAppOceanTutorialIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (CAppStageStateBase::WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    // The tutorial's answer does not end the chain.
    CAppOceanTutorialSystem::GetInstance()->OnInputMessage(uiMsg, wParam, lParam);
    bool bHandled = false;
    // True means the message stops here, and bHandled carries the answer, which may still be
    // false.
    if (CAppTownIdleState::RouteToCameraAndUI(hWnd, uiMsg, wParam, lParam, bHandled))
        return bHandled;
    // A key taken as a hot key ends the chain before the ship control and the radar see it.
    if (CAppHotKeySystem* pkHotKeys = CAppHotKeySystem::GetInstancePointer())
        if (pkHotKeys->ProcessKeyMessage(hWnd, uiMsg, wParam, lParam))
            return true;
    // Nor does the ship control's.
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->WndProc(hWnd, uiMsg, wParam, lParam);
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        if (pkRadar->OnWindowMessage(hWnd, uiMsg, wParam, lParam))
            return true;
    // The hook may be unset, and whatever it does the message is still reported as unhandled.
    if (uiMsg == WM_RBUTTONDOWN || uiMsg == WM_RBUTTONUP)
        if (CAppWorldStateHooks::Get().m_pfnRightButton)
            CAppWorldStateHooks::Get().m_pfnRightButton(hWnd, uiMsg, wParam, lParam);
    return false;
}

void CAppOceanTutorialIdleState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppOceanTutorialIdleState::RenderUI(NiRenderer* pkRenderer)
{
    // The ship control HUD, then the tutorial's views over it.
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->Render(pkRenderer);
    CAppOceanTutorialSystem::GetInstance()->DrawForms(pkRenderer);
}
