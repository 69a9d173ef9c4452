/*
 * Runs the sailing part of the ocean stage. EnterState prepares the HUD, view distance, light and
 * sound, and ExitState saves the options and stops the area fog transition. In between, Update
 * refreshes the camera offset, updates the scene and walks a fixed table of system steps, many of
 * them shared with CAppTownIdleState. Window messages go down a chain where the first taker ends
 * it, and the state's own keys come last. Update and WndProc wrap their work in AppGuardedCall, so
 * the real bodies are RunUpdate and RunWndProc.
 */
#include "CAppOceanIdleState.h"

#include "AppGameAccessors.h"
#include "AppIniUtil.h"
#include "AppLog.h"
#include "AppTextUtil.h"
#include "CAppActorManager.h"
#include "CAppAreaNameMessage.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppFogManager.h"
#include "CAppGameOptions.h"
#include "CAppHotKeySystem.h"
#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppPortalSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppShipControlHud.h"
#include "CAppShipObjectManager.h"
#include "CAppSkillWindow.h"
#include "CAppSoundManager.h"
#include "CAppTargetCamera.h"
#include "CAppTownIdleState.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppWorldLoadingState.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateHooks.h"
#include "NiNode.h"
#include "UICalculator.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIImeManager.h"
#include "UINode.h"
#include "UIObjectBase.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
CAppSceneBase* OceanScene()
{
    return CAppTownIdleState::CurrentScene();
}

// The update table takes plain functions of accumulated time and frame time; small wrappers like
// this one adapt systems whose calls look different.
void OceanUpdateShipControl(float, float fD)
{
    CAppShipControlHud::GetInstance()->Update(fD);
}

void OceanUpdateOceanSystem(float fA, float fD)
{
    CAppOceanSystem::GetInstance()->Update(fA, fD);
}

// The area transition's step, then the server fog's fade step.
void OceanUpdateFog(float fA, float fD)
{
    if (CAppFogManager* pkFog = CAppFogManager::GetInstancePointer())
    {
        pkFog->Update(fA, fD);
        pkFog->UpdateFade(fA, fD);
    }
}

// The buff rows' remaining times of the avatar ship.
void OceanUpdateBuffTimes(float fA, float)
{
    CAppMainActorHud::UpdateAvatarBuffTimes(true, fA);
}
} // namespace

// The sea's per-frame order; empty slots are systems this client does not have yet.
const CAppOceanIdleState::UpdateStep CAppOceanIdleState::ms_akUpdateSteps[UPDATE_STEP_COUNT] = {
    {"CAppWorldMapSystem", CAppTownIdleState::UpdateWorldMap},
    {"CAppRadarSystem", CAppTownIdleState::UpdateRadar},
    {"CAppShipControlHud", OceanUpdateShipControl},
    {"CAppLandMarkEffectManager", CAppTownIdleState::UpdateLandMark},
    {"CAppUIManager", CAppTownIdleState::UpdateUI},
    {"CAppReservedTarget", CAppTownIdleState::UpdateReservedTarget},
    {"CAppSkillWindow", CAppTownIdleState::UpdateSkillWindow},
    {"CAppInventorySystem", CAppTownIdleState::UpdateInventory},
    {"CAppQuickSlotSystem", CAppTownIdleState::UpdateQuickSlots},
    {"CAppActorPool", CAppTownIdleState::UpdateWorldObjects},
    {"CAppMainActorHud", OceanUpdateBuffTimes},
    {"CAppOceanSystem", OceanUpdateOceanSystem},
    {"CAppEffectManager", CAppTownIdleState::UpdateEffects},
    {"CAppGroundObjectManager", nullptr},
    {"CAppMailNotifySystem", CAppTownIdleState::UpdateNoticesAndTrade},
    {"CAppTimeLimitObjectManager", CAppTownIdleState::UpdateTimeLimitObjects},
    {"CAppTargetInfoSystem", CAppTownIdleState::UpdateTarget},
    {"CAppActionRequestGate", CAppTownIdleState::UpdateActionGate},
    {"CAppCameraManager", CAppTownIdleState::UpdateCameras},
    {"CAppQuestSystem", CAppTownIdleState::UpdateQuests},
    {"CAppPartySystem", CAppTownIdleState::UpdateParty},
    {"CAppLootingSystem", CAppTownIdleState::UpdateLooting},
    {"CAppRandomBoxSystem", CAppTownIdleState::UpdateRandomBox},
    {"CAppCashListSystem", nullptr},
    {"CAppPortraitSystem", CAppTownIdleState::UpdatePortrait},
    {"CAppCharacterStatusWindow", nullptr},
    {"CAppScheduledNoticeSystem", CAppTownIdleState::UpdateScheduledNotices},
    {"CAppCashMallSystem", nullptr},
    {"CAppGuildWarSystem", CAppTownIdleState::UpdateGuildWar},
    {"CAppPartySystem::UpdateMemberViews", nullptr},
    {"CAppPetSystem", CAppTownIdleState::UpdatePetSystem},
    {"CAppPetCommandBar", CAppTownIdleState::UpdatePetCommandBar},
    {"CAppFogManager", OceanUpdateFog},
    {"CAppPCTradeSystem", nullptr},
    // The bonus-skill quiz's timers, lit icon and result banners.
    {"CAppBonusSkillQuizSystem", CAppTownIdleState::UpdateBonusQuiz},
    {"UpdateAvatarGlobals", nullptr},
};

CAppOceanIdleState::CAppOceanIdleState()
{
    SetStateID(STATE_ID);
}

float CAppOceanIdleState::ReadActorDistance()
{
    const char* pcFile = g_pkAppPathManager ? g_pkAppPathManager->m_szDevDataSettingFile : "";
    const int32_t iDistance = GetINI_Int(pcFile, "CULLING", "ACTOR_DISTANCE", DEFAULT_ACTOR_DISTANCE);
    // The detour through uint32_t makes a negative setting a huge distance: -1 becomes about 4.29
    // billion, while 40000 stays 40000.
    return static_cast<float>(static_cast<uint32_t>(iDistance));
}

NiVector3 CAppOceanIdleState::ShipCameraOffset(CAppShipBase* pkShip)
{
    NiNode* pkNode = pkShip ? pkShip->GetNode() : nullptr;
    // Without a ship or its node the offset is zero, which leaves the camera aimed at the target
    // itself.
    if (!pkNode)
        return NiVector3(0.0f, 0.0f, 0.0f);
    // The world bound is refreshed first, as the radius read next comes from it.
    pkNode->UpdateBound();
    const float fTenth = 0.1f * pkNode->GetWorldBound().m_fRadius;
    const NiVector3 kMove = pkShip->GetMoveVector();
    // Worked example: radius 50 gives a tenth of 5. With a move vector of (1, 0, 0) the offset is
    // (-5, 0, -5); with a zero move vector it is (0, 0, -5), so the drop below the ship remains at
    // a standstill.
    return NiVector3(-fTenth * kMove.x, -fTenth * kMove.y, -fTenth * kMove.z - fTenth);
}

void CAppOceanIdleState::EnterState()
{
    SetUpdateState(eIdleState);
    // The skill window uses the list of the world entered.
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->SetListMode(1);
    if (CAppPortalSystem* pkPortals = CAppPortalSystem::GetInstancePointer())
        pkPortals->Activate();
    // Edit box and focus are released together, so that keys pressed at sea do not end up in a
    // text field used before.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->SetEditBox(nullptr);
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        pkFocus->SetFocus(nullptr);

    // Read once and given to both managers, so actors and ships use the same distance.
    const float fDistance = ReadActorDistance();
    CAppActorManager::GetInstance()->SetViewDistance(fDistance);
    CAppShipObjectManager::GetInstance()->SetCullingDistance(fDistance);

    // Kept for the whole method, since the buff view near the end needs it too; it may be null.
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (pkUI)
    {
        // Without a party (the party system does not exist yet) the party battle button is hidden.
        if (UINode* pkShipInfo = NiCastTo<UINode>(pkUI->FindObject("UID_SHIPINFOVIEW")))
            if (UIObjectBase* pkBattle = pkShipInfo->FindChildByUID("UID_SHIP_PARTYBATTLE_CBT"))
                pkBattle->SetShow(false);

        CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
        // Without the options object the key map icon stays hidden.
        const bool bKeyMapIcon = pkOptions && pkOptions->IsKeyMapShown();
        // Rows set to false matter as much as the others: they close forms that may still be open
        // from land, such as UID_CHARINFOVIEW, when UID_SHIPINFOVIEW is shown.
        const struct
        {
            const char* m_pcForm;
            bool m_bShown;
        } akForms[] = {
            {"UID_ICON_MENU", true},
            {"UID_CHARINFOVIEW", false},
            {"UID_SHIPINFOVIEW", true},
            {"UID_PORT_HAVESHIPSLOT_VIEW", false},
            {"UID_SHIPCONTROL_VIEW", true},
            {"UID_SHIPCONTROL_CHILDVIEW", true},
            {"UID_ALLKEYMAP_ICONVIEW", bKeyMapIcon},
            {"UID_KEYMAP_VIEW", false},
            {"UID_MINIMAP_SAILDAYIMIG", true},
            {"UID_MINIMAP_SAILDAY1", true},
            {"UID_MINIMAP_SAILDAY2", true},
            {"UID_MINIMAP_SAILDAY3", true},
        };
        for (const auto& kForm : akForms)
            ShowUIByName(kForm.m_pcForm, kForm.m_bShown);
    }

    // The sea's day-night light from the client clock (or the server's day time once it came); the sea scene
    // draws once it is bound.
    CAppWorldLoadingState::InitSeaDayNightLight();

    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->ApplyCameraAutoRevert();
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetSeaDistance();
    // The tutorials of the entered sea map.
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        if (const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer())
            if (const CAppMapInfo* pkMap = pkMaps->GetCurrentMapInfo())
                pkTutorial->OnMapEntered(pkMap->GetType(), pkMap->GetMapCode(), false);
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->Close();
    // Clicks over the buff icons reach the sea below them.
    if (pkUI)
        if (UIForm* pkBuffs = NiCastTo<UIForm>(pkUI->FindObject("UID_PCBUFFINFO_VIEW")))
            pkBuffs->SetPassThrough(true);
    // The sea's loading arms no area names: the message is armed here, then what queued is shown.
    CAppAreaNameMessage::GetInstance()->SetReady();
    CAppTownIdleState::ShowPendingAreaNames();
}

void CAppOceanIdleState::ExitState()
{
    // Held input is let go before the forms are hidden and the options saved, so it does not carry
    // over into the next state.
    CAppTownIdleState::ReleaseWorldInput();
    // Just the two ship control forms are hidden here; the other forms shown by EnterState keep
    // their state.
    if (CAppUIManager::GetInstancePointer())
    {
        ShowUIByName("UID_SHIPCONTROL_VIEW", false);
        ShowUIByName("UID_SHIPCONTROL_CHILDVIEW", false);
    }
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->Save();
    // The area fog transition stops with the sea.
    if (CAppFogManager* pkFog = CAppFogManager::GetInstancePointer())
        pkFog->SetTransitionActive(false);
}

bool CAppOceanIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Set inside the guarded call. If that call faults before the assignment, the value stays
    // false and the message counts as unhandled.
    bool bHandled = false;
    AppGuardedCall("bool CAppOceanIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)\n",
                   "Project/ClientMain/Stage/AppOceanIdleState", 612,
                   [&] { bHandled = RunWndProc(hWnd, uiMsg, wParam, lParam); });
    return bHandled;
}

// The order of the handlers is the priority: a key taken by the hot keys never reaches the ocean
// system, the radar, the world map or the switch below.
bool CAppOceanIdleState::RunWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    // A true return means the routing is over, not that the message was handled; that answer is in
    // bHandled and can still be false.
    if (CAppTownIdleState::RouteToCameraAndUI(hWnd, uiMsg, wParam, lParam, bHandled))
        return bHandled;
    if (CAppHotKeySystem* pkHotKeys = CAppHotKeySystem::GetInstancePointer())
        if (pkHotKeys->ProcessKeyMessage(hWnd, uiMsg, wParam, lParam))
            return true;
    if (CAppOceanSystem::GetInstance()->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        if (pkRadar->OnWindowMessage(hWnd, uiMsg, wParam, lParam))
            return true;
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        if (pkWorldMap->OnWindowMessage(hWnd, uiMsg, wParam, lParam))
            return true;
    switch (uiMsg)
    {
    case WM_KEYDOWN:
        return OnKeyDown(wParam);
    case WM_SYSKEYDOWN:
        // Other Alt combinations are reported as unhandled. For F4 the true below keeps the
        // message from going on to the default handling, which would close the window.
        if (wParam != VK_F4)
            return false;
        // Alt+F4 opens or closes the system menu instead of closing the window.
        CAppTownIdleState::PostToggleVisible("UID_MAINSYSTEMMENU");
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // The hook is optional. The message is reported as unhandled even after the hook ran, so
        // the caller can still process the button.
        if (CAppWorldStateHooks::Get().m_pfnRightButton)
            CAppWorldStateHooks::Get().m_pfnRightButton(hWnd, uiMsg, wParam, lParam);
        return false;
    default:
        return false;
    }
}

// Returns false on every path, including after a command was posted: the result does not tell
// whether the key did something.
bool CAppOceanIdleState::OnKeyDown(WPARAM wParam)
{
    // Every key of the state's own needs authority level 2 first.
    if (!CAppTownIdleState::HasAuthority(2))
        return false;
    // The cheat key handler runs first and does not stop the port lookup, so one Ctrl key goes
    // through both. Ctrl+F6, for example, also posts CID_SENDSEATOPORT with "cc1".
    if (IsKeyDown(VK_CONTROL))
    {
        CAppTownIdleState::RunCheatKey(wParam);
        // The ports a game master sails back to.
        static const struct
        {
            WPARAM m_uiKey;
            const char* m_pcPort;
        } s_akPorts[] = {{VK_F5, "ac1"}, {VK_F6, "cc1"}, {VK_F7, "bc1"}};
        // The loop has no break; the three keys differ, so at most one row matches.
        for (const auto& kPort : s_akPorts)
            if (kPort.m_uiKey == wParam)
                CAppTownIdleState::PostCommand("CID_SENDSEATOPORT", kPort.m_pcPort);
    }
    // Not an alternative to the Ctrl branch: with Ctrl and Shift both held, F1 goes through both.
    // Level 1 is asked for on top of the level 2 check above.
    if (IsKeyDown(VK_SHIFT) && wParam == VK_F1 && CAppTownIdleState::HasAuthority(1))
        CAppTownIdleState::PostToggleVisible("UID_DEV_FORM_MAPLIST");
    return false;
}

eUpdateState CAppOceanIdleState::Update(float fAccumulateTime, float fDeltaTime)
{
    // A fault ends the frame's work at that point: if step 5 fails, steps 6 to 35 do not run in
    // this frame. The stored update state is returned either way.
    AppGuardedCall("eUpdateState CAppOceanIdleState::Update(float fAccumulateTime, float fDeltaTime)\n",
                   "Project/ClientMain/Stage/AppOceanIdleState", 371, [&] { RunUpdate(fAccumulateTime, fDeltaTime); });
    return GetUpdateState();
}

void CAppOceanIdleState::RunUpdate(float fAccumulateTime, float fDeltaTime)
{
    // Recomputed each frame because it depends on the ship's current bound and move vector. It is
    // set ahead of the table so that the camera step, index 18, works with this frame's offset.
    if (CAppAvatarShip* pkShip = GetAvatarShip())
        if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
            if (CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera())
                pkTarget->SetTargetOffset(ShipCameraOffset(pkShip));
    // The scene is updated before the table's steps, so a step that reads it sees this frame's
    // scene.
    if (CAppSceneBase* pkScene = OceanScene())
        pkScene->Update(fAccumulateTime, fDeltaTime);
    for (int32_t i = 0; i < UPDATE_STEP_COUNT; ++i)
    {
        // The observer is told about empty slots as well. Index 13 has no function, yet it is
        // reported, so a full pass gives 0 to 35 without gaps.
        if (ms_pfnStepObserver)
            ms_pfnStepObserver(i);
        if (ms_akUpdateSteps[i].m_pfnRun)
            ms_akUpdateSteps[i].m_pfnRun(fAccumulateTime, fDeltaTime);
    }
}

void CAppOceanIdleState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppOceanIdleState::RenderUI(NiRenderer* pkRenderer)
{
    // Drawing order is stacking order: the radar and the ship control HUD come first, and the
    // world UI is laid over them.
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Draw(pkRenderer);
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->Render(pkRenderer);
    CAppTownIdleState::RenderWorldUI(pkRenderer);
}
