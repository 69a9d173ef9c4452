/*
 * Runs the land world while the player is in it. EnterState resets input and focus, sets which UI
 * forms show, and puts the avatar on the ground, into the scene and under the camera. Each frame
 * RunUpdate walks ms_akUpdateSteps in order, and the step functions pass the times on to their
 * systems, mostly doing nothing when a system does not exist. Window messages go down a chain in
 * RunWndProc until one system takes them. PreRender, Render and RenderUI draw shadows, scene and
 * interface. ExitState lets go of input and world picks but leaves the actors to
 * CAppTownExitState.
 */
#include "CAppTownIdleState.h"

#include "CAppCommunitySystem.h"
#include "CAppPartySystem.h"

#include "AppGameAccessors.h"
#include "AppLog.h"
#include "AppTextUtil.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppAreaNameMessage.h"
#include "CAppAreaNavigator.h"
#include "CAppAvatarActor.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppCameraManager.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppEffectManager.h"
#include "CAppFishingSystem.h"
#include "CAppFogManager.h"
#include "CAppFreeMarketSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppGuildWarSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemChangeSystem.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLoginSystem.h"
#include "CAppLootingSystem.h"
#include "CAppMailNotifySystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPCTradeSystem.h"
#include "CAppPartyLootRoll.h"
#include "CAppPartyRequestDialog.h"
#include "CAppPetCombineSystem.h"
#include "CAppPetCommandBar.h"
#include "CAppPetSystem.h"
#include "CAppPickManager.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppHotKeySystem.h"
#include "CAppRadarSystem.h"
#include "CAppRandomBoxSystem.h"
#include "CAppRankingSystem.h"
#include "CAppReservedTarget.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppScheduledNoticeSystem.h"
#include "CAppShadowManager.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateHooks.h"
#include "NiNode.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "UIObjectBase.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
// Answers true when there is no stage manager or no current stage, so the UI is treated as shown
// unless a stage has switched it off with SetUIRender(0).
bool IsUIRenderOn()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    return !pkStage || pkStage->GetUIRender() != 0;
}

// The own shop's selling time and the shop list's refresh.
void UpdateFreeMarket(float /*fA*/, float fD)
{
    if (CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer())
        pkMarket->Update(fD);
}

// The floats ride the water.
void UpdateFishing(float fA, float /*fD*/)
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->UpdateFloats(fA);
}

void UpdateInput(float fA, float)
{
    if (CAppWorldStateHooks::Get().m_pfnInputUpdate)
        CAppWorldStateHooks::Get().m_pfnInputUpdate(fA);
}

// The buff rows' remaining times of the land avatar.
void UpdateLandBuffTimes(float fA, float)
{
    CAppMainActorHud::UpdateAvatarBuffTimes(false, fA);
}

// Flips the form at once, unlike PostToggleVisible, which goes through the command queue. An
// unknown form name changes nothing.
void ToggleUIByName(const char* pcForm)
{
    if (UIObjectBase* pkForm = CAppUIManager::GetInstance()->FindObject(pcForm))
        pkForm->SetShow(!pkForm->IsShow());
}
} // namespace

void CAppTownIdleState::UpdateTarget(float, float)
{
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->Update();
}

void CAppTownIdleState::UpdateLandMark(float fA, float fD)
{
    CAppLandMarkEffectManager::GetInstance()->Update(fA, fD);
}

void CAppTownIdleState::UpdateUI(float fA, float fD)
{
    if (IsUIRenderOn())
        CAppUIManager::GetInstance()->Update(fA, fD);
}

void CAppTownIdleState::UpdateSkillWindow(float, float fD)
{
    // The cast clock is the skill services' global time, the one a cast starts at.
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->Update(CAppSkillWorldServices::Get().GetGlobalTime(), fD);
}

void CAppTownIdleState::UpdateInventory(float fA, float fD)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->Update(fA, fD);
}

void CAppTownIdleState::UpdateQuickSlots(float fA, float fD)
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->Update(fA, fD);
}

void CAppTownIdleState::UpdateWorldMap(float fA, float)
{
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Update(fA);
}

void CAppTownIdleState::UpdateRadar(float, float fD)
{
    CAppRadarSystem::GetInstance()->Update(fD);
}

// Drives two systems in one slot: the mail notices and the trade's range check. The table's own
// CAppPCTradeSystem row is null, and filling it with UpdateRange would run the check twice a
// frame.
void CAppTownIdleState::UpdateNoticesAndTrade(float fA, float fD)
{
    if (CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstancePointer())
        pkNotices->Update(fA, fD);
    if (CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer())
        pkTrade->UpdateRange();
}

// Cameras move first and the scene graph is updated after them, so nodes the cameras changed are
// settled in the same frame. The scene's own Update ran earlier, in slot 1.
void CAppTownIdleState::UpdateCameras(float fA, float fD)
{
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->Update(fA, fD);
    if (CAppSceneBase* pkScene = CurrentScene())
        pkScene->UpdateSceneGraph(fA);
}

void CAppTownIdleState::UpdateQuests(float /*fA*/, float fD)
{
    if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
        pkQuests->Update(fD);
}

void CAppTownIdleState::UpdateGuildWar(float fA, float fD)
{
    if (CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstancePointer())
        pkWar->Update(fA, fD);
}

// Answers false before a login system exists, so the developer keys are refused until then.
bool CAppTownIdleState::HasAuthority(uint32_t uiLevel)
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer();
    return pkLogin && pkLogin->HasAccountLevel(uiLevel);
}

// Comes right after the world objects in the table, so effects are advanced when the objects have
// already moved in this frame.
void CAppTownIdleState::UpdateEffects(float fAccumulateTime, float fDeltaTime)
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdateReservedTarget(float fAccumulateTime, float fDeltaTime)
{
    if (CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstancePointer())
        pkReserved->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdateActionGate(float fAccumulateTime, float)
{
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer())
        pkGate->Update(fAccumulateTime);
}

void CAppTownIdleState::UpdateWorldObjects(float fAccumulateTime, float fDeltaTime)
{
    // The actors of the actor manager's groups were moved by the actor pool's update in the client's frame; the
    // other registered objects (the avatar, ground items) are moved here, each once a frame.
    const CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    // Ids are looked up per object because the registry can also hold grouped actors, and updating
    // these again would advance them twice in one frame. Without an actor manager nothing counts
    // as grouped and each registered object is updated here.
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->ForEach(
            [&](CAppObjectBase* pkObject)
            {
                if (!pkActors || !pkActors->IsGrouped(pkObject->GetObjectID()))
                    pkObject->Update(fAccumulateTime, fDeltaTime);
                return false;
            });
}

// Opens or closes one of four cheat forms, with two tests. Without level 2 the key is ignored
// silently; with it, a form whose own level is refused shows the failure line instead. For F1,
// HasAuthority(2) true and HasAuthority(4) false gives the failure line, while F3 passes both
// tests, since both ask for level 2.
void CAppTownIdleState::RunCheatKey(WPARAM uiKey)
{
    static const struct
    {
        WPARAM m_uiKey;
        const char* m_pcForm;
        uint32_t m_uiLevel;
    } s_akCheats[] = {{VK_F1, "UID_GMITEMCALL_VIEW", 4},
                      {VK_F2, "UID_GMMONCALL_VIEW", 3},
                      {VK_F3, "UID_CONDITIONCHEAT_VIEW", 2},
                      {VK_F4, "UID_MOVECHEAT_VIEW", 2}};
    if (!HasAuthority(2))
        return;
    for (const auto& kCheat : s_akCheats)
        if (kCheat.m_uiKey == uiKey)
        {
            if (HasAuthority(kCheat.m_uiLevel))
                ToggleUIByName(kCheat.m_pcForm);
            else
                ShowCheatFailure();
        }
}

// The return value says whether routing ends here, and bHandled what the window procedure should
// then answer; the two differ only for the mouse wheel. The cameras are asked before the UI, so a
// message they take never reaches a form.
bool CAppTownIdleState::RouteToCameraAndUI(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    bHandled = true;
    if (pkCameras && pkCameras->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
        {
            // A message the UI takes leaves nothing hovered in the world.
            if (CAppWorldStateHooks::Get().m_pfnClearHovered)
                CAppWorldStateHooks::Get().m_pfnClearHovered();
            return true;
        }
    bHandled = false;
    if (uiMsg != WM_MOUSEWHEEL)
        return false;
    // The wheel stops here even when no camera uses it: the function then returns true with
    // bHandled false, so RunWndProc answers false and neither the hot keys nor the input hook see
    // the wheel.
    bHandled = pkCameras && pkCameras->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    return true;
}

// Puts the node under the current scene's actor group. Without a node, scene or actor group,
// nothing changes.
void CAppTownIdleState::AttachToActorGroup(NiNode* pkNode, float fAccumulateTime)
{
    CAppSceneBase* pkScene = CurrentScene();
    NiNode* pkGroup = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)) : nullptr;
    if (!pkNode || !pkGroup)
        return;
    // A node already in the group is not added a second time, though the updates below run in
    // either case.
    if (pkNode->GetParent() != pkGroup)
        pkGroup->AddChildNode(pkNode);
    // Transforms first, then the property and effect states, so that the node takes what it
    // inherits from its new parent; without this it could be drawn with the state it had before.
    pkGroup->Update(fAccumulateTime);
    pkGroup->RebuildPropertyState();
    pkGroup->RebuildEffectState();
}

// The land world's per-frame order; empty slots are systems this client does not have yet.
const CAppTownIdleState::UpdateStep CAppTownIdleState::ms_akUpdateSteps[UPDATE_STEP_COUNT] = {
    {"CAppObjectRegistry::ClearFrameMap", nullptr},
    {"scene", UpdateScene},
    {"CAppTargetInfoSystem", UpdateTarget},
    {"CAppLandMarkEffectManager", UpdateLandMark},
    {"CAppUIManager", UpdateUI},
    {"CAppSkillWindow", UpdateSkillWindow},
    {"CAppInventorySystem", UpdateInventory},
    {"CAppQuickSlotSystem", UpdateQuickSlots},
    {"CAppWorldMapSystem", UpdateWorldMap},
    {"CAppTimeLimitObjectManager", CAppTownIdleState::UpdateTimeLimitObjects},
    {"CAppRadarSystem", UpdateRadar},
    {"CAppMailNotifySystem", UpdateNoticesAndTrade},
    {"CAppInputController", UpdateInput},
    {"CAppMainActorHud", UpdateLandBuffTimes},
    {"CAppCameraManager", UpdateCameras},
    // The registered world objects advance (the actor pool's groups run in the client's frame).
    {"CAppActorPool", CAppTownIdleState::UpdateWorldObjects},
    {"CAppEffectManager", CAppTownIdleState::UpdateEffects},
    {"CAppFishingSystem", UpdateFishing},
    {"CAppGroundObjectManager", nullptr},
    {"CAppReservedTarget", CAppTownIdleState::UpdateReservedTarget},
    {"CAppActionRequestGate", CAppTownIdleState::UpdateActionGate},
    {"CAppPartySystem", CAppTownIdleState::UpdateParty},
    {"CAppQuestSystem", UpdateQuests},
    {"CAppLootingSystem", CAppTownIdleState::UpdateLooting},
    {"CAppFreeMarketSystem", UpdateFreeMarket},
    {"CAppRandomBoxSystem", CAppTownIdleState::UpdateRandomBox},
    {"CAppItemUpgradeSystem", CAppTownIdleState::UpdateItemUpgrade},
    {"CAppItemSealSystem", CAppTownIdleState::UpdateItemSeal},
    {"CAppCashListSystem", nullptr},
    {"CAppCharacterStatusWindow", nullptr},
    {"CAppScheduledNoticeSystem", CAppTownIdleState::UpdateScheduledNotices},
    {"CAppCashMallSystem", nullptr},
    {"CAppItemChangeSystem", CAppTownIdleState::UpdateItemChange},
    {"CAppPetSystem", CAppTownIdleState::UpdatePetSystem},
    {"CAppPetCommandBar", CAppTownIdleState::UpdatePetCommandBar},
    {"CAppItemResealSystem", CAppTownIdleState::UpdateItemReseal},
    {"CAppPCTradeSystem", nullptr},
    {"CAppPortraitSystem", CAppTownIdleState::UpdatePortrait},
    {"CAppFuseOptionSystem", CAppTownIdleState::UpdateFuseOption},
    {"CAppFusionExtensionSystem", CAppTownIdleState::UpdateFusionExtension},
    {"CAppGuildWarSystem", UpdateGuildWar},
    {"CAppPartySystem::UpdateMemberViews", nullptr},
    // The bonus-skill quiz's timers, lit icon and result banners.
    {"CAppBonusSkillQuizSystem", CAppTownIdleState::UpdateBonusQuiz},
    {"UpdateAvatarGlobals", nullptr},
};

void CAppTownIdleState::UpdateScene(float fA, float fD)
{
    if (CAppSceneBase* pkScene = CurrentScene())
        pkScene->Update(fA, fD);
}

// Null while there is no scene manager or no scene is current; callers test the result before use.
CAppSceneBase* CAppTownIdleState::CurrentScene()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetCurrentScene() : nullptr;
}

void CAppTownIdleState::PostCommand(const char* pcCommand, const char* pcArgument)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand(pcCommand) : nullptr;
    if (!pkCommand)
        return;
    pkCommand->SetArgument(pcArgument);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void CAppTownIdleState::PostToggleVisible(const char* pcForm)
{
    PostCommand("CID_UITOGGLEVISIBLE", pcForm);
}

CAppTownIdleState::CAppTownIdleState()
{
    SetStateID(STATE_ID);
}

// Hangs the avatar into the scene, makes it the main actor and lets the target camera follow it.
// An avatar without a node leaves all three undone. The cast gives null for an avatar that is no
// CAppActorBase, and SetMainActor is then called with null.
void CAppTownIdleState::AttachAvatar(float fAccumulateTime)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    if (!pkNode)
        return;
    AttachToActorGroup(pkNode, fAccumulateTime);
    // The player's character carries the audio listener.
    CAppActorPool::GetInstance()->SetMainActor(dynamic_cast<CAppActorBase*>(pkAvatar));
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        if (CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera())
        {
            pkTarget->SetTarget(pkNode, true);
            pkTarget->SetTargetOffset(CAppMainActorHud::GetTargetOffset());
        }
}

void CAppTownIdleState::SnapAvatarToGround()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    if (!pkAvatar || !pkAvatar->GetNode() || !pkScenes)
        return;
    const NiVector3 kPosition = pkAvatar->GetNode()->GetTranslate();
    // The search starts GROUND_SEARCH_HEIGHT above the avatar, so ground somewhat higher than its
    // present position can still be found.
    const float fGround = pkScenes->GetGroundHeight(kPosition.x, kPosition.y, kPosition.z + GROUND_SEARCH_HEIGHT);
    pkAvatar->SetPosition(NiVector3(kPosition.x, kPosition.y, fGround));
}

void CAppTownIdleState::PreRender(NiRenderer*)
{
    // The shadow pass, before the frame opens: the shadow map draws its casters into its own target (blob shadows
    // only start the frame's disc list). The inventory's preview is the stage's.
    if (CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer())
        pkShadows->Update();
}

void CAppTownIdleState::RenderWorldPreviews(NiRenderer* pkRenderer)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RenderShipPreview(pkRenderer);
}

void CAppTownIdleState::RenderWorld()
{
    if (CAppSceneBase* pkScene = CurrentScene())
        pkScene->Render();
}

// Order is depth here: what is drawn later covers what came before, so the time-limit displays end
// up above the world map, the radar and the forms.
void CAppTownIdleState::RenderWorldUI(NiRenderer* pkRenderer)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
    // The radar's screen polygons, then the world map window over them.
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Draw(pkRenderer);
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Draw(pkRenderer);
    if (CAppTimeLimitObjectManager* pkTimeLimit = CAppTimeLimitObjectManager::GetInstancePointer())
        pkTimeLimit->DrawAll(pkRenderer);
}

void CAppTownIdleState::UpdateTimeLimitObjects(float fAccumulateTime, float fDeltaTime)
{
    if (CAppTimeLimitObjectManager* pkTimeLimit = CAppTimeLimitObjectManager::GetInstancePointer())
        pkTimeLimit->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdatePortrait(float, float fDeltaTime)
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->CheckDistance(fDeltaTime);
}

// One slot serves the party, the community, the request dialog and the loot roll. Each is tested
// on its own, so a missing one does not hold up the others; the community and the dialog get only
// the frame's delta.
void CAppTownIdleState::UpdateParty(float fAccumulateTime, float fDeltaTime)
{
    if (CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer())
        pkParty->Update(fAccumulateTime, fDeltaTime);
    if (CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstancePointer())
        pkCommunity->Update(fDeltaTime);
    if (CAppPartyRequestDialog* pkDialog = CAppPartyRequestDialog::GetInstancePointer())
        pkDialog->UpdateTimer(fDeltaTime);
    if (CAppPartyLootRoll* pkLoot = CAppPartyLootRoll::GetInstancePointer())
        pkLoot->UpdateLootTimer(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdateScheduledNotices(float, float fDeltaTime)
{
    if (CAppScheduledNoticeSystem* pkNotices = CAppScheduledNoticeSystem::GetInstancePointer())
        pkNotices->Update(fDeltaTime);
}

void CAppTownIdleState::UpdateLooting(float, float fDeltaTime)
{
    CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer();
    if (!pkLoot)
        return;
    pkLoot->Update(fDeltaTime);
    pkLoot->CloseIfFar();
}

void CAppTownIdleState::UpdateRandomBox(float, float fDeltaTime)
{
    if (CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstancePointer())
        pkBox->Update(fDeltaTime);
}

void CAppTownIdleState::UpdateItemUpgrade(float fAccumulateTime, float fDeltaTime)
{
    if (CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstancePointer())
        pkUpgrade->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdateItemSeal(float fAccumulateTime, float fDeltaTime)
{
    if (CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstancePointer())
        pkSeal->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdateItemChange(float, float fDeltaTime)
{
    if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
        pkChange->Update(fDeltaTime);
}

void CAppTownIdleState::UpdateItemReseal(float fAccumulateTime, float fDeltaTime)
{
    if (CAppItemResealSystem* pkReseal = CAppItemResealSystem::GetInstancePointer())
        pkReseal->Update(fAccumulateTime, fDeltaTime);
}

// Pairs with ExitState, which closes this system and the fusion extension when the town is left;
// from then on this step no longer runs.
void CAppTownIdleState::UpdateFuseOption(float fAccumulateTime, float fDeltaTime)
{
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdateFusionExtension(float, float fDeltaTime)
{
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->Update(fDeltaTime);
}

void CAppTownIdleState::UpdatePetSystem(float fAccumulateTime, float fDeltaTime)
{
    if (CAppPetSystem* pkPet = CAppPetSystem::GetInstancePointer())
        pkPet->Update(fAccumulateTime, fDeltaTime);
    // The pet system's step drives the pet combine window with the same two times.
    if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
        pkCombine->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdatePetCommandBar(float fAccumulateTime, float fDeltaTime)
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::UpdateBonusQuiz(float fAccumulateTime, float fDeltaTime)
{
    if (CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstancePointer())
        pkQuiz->Update(fAccumulateTime, fDeltaTime);
}

void CAppTownIdleState::ShowPendingAreaNames()
{
    CAppAreaNameMessage::GetInstance()->FlushPending();
}

// Called from CAppTownExitState::ExitState and not from this state's own ExitState, so screen
// messages last until the exit state is done. Systems that do not exist are passed over.
void CAppTownIdleState::ClearScreenMessages()
{
    if (CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer())
        pkAreaName->ClearFlags();
    if (CAppTimeLimitObjectManager* pkTimeLimit = CAppTimeLimitObjectManager::GetInstancePointer())
        pkTimeLimit->Clear();
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
        pkLoot->ClearAll();
}

// Reports through the chat hook; with no hook set the refusal goes unseen.
void CAppTownIdleState::ShowCheatFailure()
{
    if (CAppWorldStateHooks::Get().m_pfnRecvChat)
        CAppWorldStateHooks::Get().m_pfnRecvChat(CHEAT_FAILURE_CHAT_KIND, "cheat failure", "");
}

void CAppTownIdleState::EnterState()
{
    // Update returns the stored result, so a state entered again with eChangeState still stored
    // would be changed away from at once.
    SetUpdateState(eIdleState);
    // The skill window uses the list of the world entered.
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->SetListMode(0);
    // Edit box and focus are cleared so that typing is not still sent to a form of the previous
    // screen when the world takes the keys.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->SetEditBox(nullptr);
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        pkFocus->SetFocus(nullptr);
    if (CAppWorldStateHooks::Get().m_pfnInputReset)
        CAppWorldStateHooks::Get().m_pfnInputReset();

    // The table sets each form outright, both the shown and the hidden ones, because the previous
    // world may have left them in either state.
    static const struct
    {
        const char* m_pcForm;
        bool m_bShown;
    } s_akForms[] = {
        {"UID_ICON_MENU", true},
        {"UID_DOCK_MENU", false},
        {"UID_CHARINFOVIEW", true},
        {"UID_SHIPINFOVIEW", false},
        {"UID_PORT_HAVESHIPSLOT_VIEW", false},
        {"UID_PORTINFOMATION_VIEW", false},
        {"UID_SUPPLYMODE_MENU", false},
        {"UID_KEYMAP_VIEW", false},
        {"UID_MINIMAP_SAILDAYIMIG", false},
        {"UID_MINIMAP_SAILDAY1", false},
        {"UID_MINIMAP_SAILDAY2", false},
        {"UID_MINIMAP_SAILDAY3", false},
    };
    if (CAppUIManager::GetInstancePointer())
        for (const auto& kForm : s_akForms)
            ShowUIByName(kForm.m_pcForm, kForm.m_bShown);

    ShowPendingAreaNames();
    // A navigation across maps goes on with its next leg in each map it enters.
    if (CAppAreaNavigator* pkNavigator = CAppAreaNavigator::GetInstancePointer();
        pkNavigator && pkNavigator->IsActive())
        pkNavigator->NextLeg();

    // Without an avatar the entry ends here, and the tutorials, the clearing of picks and the
    // hiding of the ranking icon are left out as well.
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return;
    // An avatar of another class keeps its action state and goes on with the steps below.
    if (CAppAvatarActor* pkActor = NiCastTo<CAppAvatarActor>(pkAvatar))
    {
        // State 16 does not survive the entry. With flag 2 set, 16 goes to 0 and then to 9; with
        // the flag clear, it goes to 0, the rebirth menu is hidden and 0 is set again.
        if (pkActor->GetActionState() == 16)
            pkActor->SetActionState(0);
        if (pkActor->TestFlags(2))
            pkActor->SetActionState(9);
        else
        {
            ShowUIByName("UID_REBIRTHMENU_FORM", false);
            pkActor->SetActionState(0);
        }
    }
    // The hook runs before the avatar is attached, so parts it hangs on the node are included when
    // AttachToActorGroup updates the group.
    if (CAppWorldStateHooks::Get().m_pfnDressAvatar)
        CAppWorldStateHooks::Get().m_pfnDressAvatar(pkAvatar);
    // Ground first, then attach: the group update and the camera target then start from the
    // corrected position and not from the one the avatar arrived with.
    SnapAvatarToGround();
    AttachAvatar(0.0f);
    // The tutorials of the entered land map, and of a portal move that brought the character here.
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        if (const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer())
            if (const CAppMapInfo* pkMap = pkMaps->GetCurrentMapInfo())
                pkTutorial->OnMapEntered(pkMap->GetType(), pkMap->GetMapCode(), true);
    ClearWorldPicks();
    HideRankingIcon();
}

// Drops the pick results, the camera block and the hovered object, which may still refer to things
// of the world just left. EnterState calls it near its end, when the avatar is in place.
void CAppTownIdleState::ClearWorldPicks()
{
    if (CAppPickManager* pkPick = CAppPickManager::GetInstancePointer())
        pkPick->ClearResults();
    if (CAppWorldStateHooks::Get().m_pfnClearCameraBlock)
        CAppWorldStateHooks::Get().m_pfnClearCameraBlock();
    if (CAppWorldStateHooks::Get().m_pfnClearHovered)
        CAppWorldStateHooks::Get().m_pfnClearHovered();
}

void CAppTownIdleState::HideRankingIcon()
{
    if (CAppUIManager::GetInstancePointer())
        if (UIObjectBase* pkRanking = CAppUIManager::GetInstance()->FindObject("UID_ICON_RANKING"))
            pkRanking->SetShow(false);
}

// Gives up what ties the player's input to the world: focus, the camera's auto revert, the input
// hook, the pending target and the pick results. Each part is tested on its own, so a system that
// does not exist does not keep the others from being released.
void CAppTownIdleState::ReleaseWorldInput()
{
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        pkFocus->SetFocus(nullptr);
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->SetAutoRevert(false);
    if (CAppWorldStateHooks::Get().m_pfnInputLeave)
        CAppWorldStateHooks::Get().m_pfnInputLeave();
    if (CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstancePointer())
        pkReserved->SetPendingObject(0, -1);
    if (CAppPickManager* pkPick = CAppPickManager::GetInstancePointer())
        pkPick->ClearResults();
    if (CAppWorldStateHooks::Get().m_pfnClearHovered)
        CAppWorldStateHooks::Get().m_pfnClearHovered();
}

// Runs before the next state's EnterState, and also from Terminate when the stage ends while this
// state is current. Actors and ground objects stay, since CAppTownExitState clears them itself.
void CAppTownIdleState::ExitState()
{
    ReleaseWorldInput();
    if (CAppWorldStateHooks::Get().m_pfnClearCameraBlock)
        CAppWorldStateHooks::Get().m_pfnClearCameraBlock();
    // An area fog transition stops with the town.
    if (CAppFogManager* pkFog = CAppFogManager::GetInstancePointer())
        pkFog->SetTransitionActive(false);
    // The fuse option and fusion extension windows do not outlive the town.
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->Close();
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->Close();
}

// Guards the handler so that an exception leaves bHandled false and the message counts as not
// handled. The guards in the stage and the stage manager then see an ordinary answer.
bool CAppTownIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    AppGuardedCall("bool CAppTownIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)\n",
                   "Project/ClientMain/Stage/AppTownIdleState", 748,
                   [&] { bHandled = RunWndProc(hWnd, uiMsg, wParam, lParam); });
    return bHandled;
}

// Offers the message down a fixed order: radar, world map, cameras, UI, hot keys, input hook, then
// the built-in keys. Moving a step changes who wins a shared key or click; for example, the UI
// must stay ahead of the hot keys so that a key a form takes does not set them off.
bool CAppTownIdleState::RunWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The radar's tooltips come first: a marker under the mouse takes the move.
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer();
        pkRadar && pkRadar->OnWindowMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    // Its answer is not used, so the world map sees the message without keeping it from the
    // cameras and the UI.
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->OnWindowMessage(hWnd, uiMsg, wParam, lParam);
    bool bHandled = false;
    if (RouteToCameraAndUI(hWnd, uiMsg, wParam, lParam, bHandled))
        return bHandled;
    // The world's hot keys (the windows' keys, quick slots, weapon sets) before the context menus and the input.
    if (CAppHotKeySystem* pkHotKeys = CAppHotKeySystem::GetInstancePointer();
        pkHotKeys && pkHotKeys->ProcessKeyMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppWorldStateHooks::Get().m_pfnInputMessage &&
        CAppWorldStateHooks::Get().m_pfnInputMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    if (uiMsg == WM_KEYDOWN)
    {
        // Shift+F1 is tested before Ctrl, so Ctrl+Shift+F1 goes to the map list and never to the
        // cheat on F1.
        if (IsKeyDown(VK_SHIFT) && wParam == VK_F1)
        {
            if (HasAuthority(1))
                PostToggleVisible("UID_DEV_FORM_MAPLIST");
            return false;
        }
        // Ctrl+F4 arrives here as WM_KEYDOWN, while Alt+F4 arrives as WM_SYSKEYDOWN below, so the
        // two uses of F4 do not meet.
        if (IsKeyDown(VK_CONTROL))
            RunCheatKey(wParam);
        return false;
    }
    if (uiMsg == WM_SYSKEYDOWN)
    {
        if (wParam != VK_F4)
            return false;
        // Alt+F4 opens or closes the system menu instead of closing the window.
        PostToggleVisible("UID_MAINSYSTEMMENU");
        return true;
    }
    return false;
}

// If a step throws, the rest of that frame's steps are lost, but the stored state is still
// returned and the next frame starts again at slot 0.
eUpdateState CAppTownIdleState::Update(float fAccumulateTime, float fDeltaTime)
{
    AppGuardedCall("eUpdateState CAppTownIdleState::Update(float fAccumulateTime, float fDeltaTime)\n",
                   "Project/ClientMain/Stage/AppTownIdleState", 506, [&] { RunUpdate(fAccumulateTime, fDeltaTime); });
    return GetUpdateState();
}

void CAppTownIdleState::RunUpdate(float fAccumulateTime, float fDeltaTime)
{
    // Rows are addressed by position. Counting from 0, they are the frame map, scene, target info,
    // landmark effects and then the UI manager at 4, the number tested below; a row put in ahead
    // of it means changing that number too.
    for (int32_t i = 0; i < UPDATE_STEP_COUNT; ++i)
    {
        // The UI manager's slot is skipped while the stage keeps its UI hidden.
        if (i == 4 && !IsUIRenderOn())
            continue;
        // Told of each slot reached, including null rows, but not of the UI slot when it is
        // skipped.
        if (ms_pfnStepObserver)
            ms_pfnStepObserver(i);
        if (ms_akUpdateSteps[i].m_pfnRun)
            ms_akUpdateSteps[i].m_pfnRun(fAccumulateTime, fDeltaTime);
    }
    // The ranking window's opening delay.
    if (CAppRankingSystem* pkRanking = CAppRankingSystem::GetInstancePointer())
        pkRanking->Update(fDeltaTime);
}

void CAppTownIdleState::Render(NiRenderer*)
{
    RenderWorld();
}

// CAppStageBase::RenderUI drops the pass while the UI flag is cleared, so hiding the UI also hides
// the radar, the world map and the time-limit displays drawn by the helper.
void CAppTownIdleState::RenderUI(NiRenderer* pkRenderer)
{
    RenderWorldUI(pkRenderer);
}
