/*
 * Runs the character selection in the barracks, from loading the map to picking a character and
 * leaving. Entering loads the barracks if needed and then has the login system place the
 * characters; each update stops finished walks, follows the login flow and moves the scene. The
 * selected slot links input and movement: a click sets it, and the walk check uses it to tell
 * which character goes forward and which go back. The loading flag holds back the normal update
 * until the picture has been drawn once.
 */
#include "CAppSelectCharacterState.h"

#include <cstring>

#include "CAppActorBase.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppCameraManager.h"
#include "CAppEffectManager.h"
#include "CAppHotKeySystem.h"
#include "CAppLandMoveAgent.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapLoader.h"
#include "CAppObjectRegistry.h"
#include "CAppSceneBase.h"
#include "CAppShadowManager.h"
#include "CAppSoundManager.h"
#include "CAppSplashImage.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTutorialSystem.h"
#include "LoginScreens.h"
#include "NiNode.h"
#include "UICenterMultiLineSysMsgManager.h"
#include "winuser.h"

namespace
{
constexpr const char* BARRACK_MAP = "map_barrack";
// The scene nodes of the slots' spots 0-4 and of the centre (point 5).
constexpr const char* SLOT_NODES[CAppLoginSystem::SLOT_COUNT + 1] = {"cha_sub01", "cha_sub02", "cha_sub03",
                                                                     "cha_sub04", "cha_sub05", "cha_main"};

// A missing loader or map record counts as not loaded, so EnterState then does the full load.
bool IsBarrackLoaded()
{
    const CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer();
    const CAppMapInfo* pkCurrent = pkLoader ? pkLoader->GetCurrentRecord() : nullptr;
    return pkCurrent && std::strcmp(pkCurrent->GetResName(), BARRACK_MAP) == 0;
}
} // namespace

CAppSelectCharacterState::CAppSelectCharacterState()
{
    SetStateID(STATE_ID);
}

void CAppSelectCharacterState::EnterState()
{
    // The return from the world creates the stage with the barracks map's name: its picture shows first.
    const char* pcArgument = LoginScreens::CurrentStageArgument();
    // An empty stage argument means there is no picture to show, and the first update already runs
    // the scene and the UI.
    m_ucLoadingScreen = *pcArgument ? 1 : 0;
    if (m_ucLoadingScreen)
        CAppSplashImage::GetInstance()->ShowMapLoading(pcArgument, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    SetUpdateState(eIdleState);

    LoginScreens::LoadScreenLayout("%sSelectCharacter.xml");
    if (UIObjectBase* pkView = LoginScreens::Find("UID_BARRAK_SELECT1_VIEW"))
        pkView->SetShow(true);
    // With the barracks still loaded, only the player resources are loaded; the cameras, slot
    // spots, actor groups and actor pool are not set up again.
    if (!IsBarrackLoaded())
        LoadBarrack();
    else
        CAppActorResourceDataManager::GetInstance()->LoadAllPlayerResources();
    // Has to follow the branch above, where LoadBarrack hands the login system the spots of the
    // slots.
    CAppLoginSystem::GetInstance()->PlaceBarrackCharacters();
    // Nothing of a visit to the world stays selected: no target, no tutorial progress, no centre lines.
    if (CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer())
        pkTargets->ClearTarget();
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->Reset();
    if (UICenterMultiLineSysMsgManager* pkLines = UICenterMultiLineSysMsgManager::GetInstancePointer())
        pkLines->Clear();
    // No slot matches -1, so until a click StopArrivedWalkers treats each character as one walking
    // back to its own spot.
    m_iSelectedCharacter = -1;
}

void CAppSelectCharacterState::LoadBarrack()
{
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();
    // The login map plays the barracks music already; from any other map it starts here.
    const CAppMapInfo* pkCurrent = pkLoader->GetCurrentRecord();
    // The record is fetched before LoadMap below changes the current map; afterwards the test
    // could no longer tell which map the player came from. No record at all also starts the music.
    if (!pkCurrent || std::strcmp(pkCurrent->GetMapCode(), "login") != 0)
    {
        pkLoader->PlayMapSound(BARRACK_MAP);
        if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
            pkSound->StartBackgroundMusic();
    }
    pkLoader->LoadMap(BARRACK_MAP, false);
    if (const CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer())
        m_iSavedShadowMode = pkShadows->GetTechniqueKind();

    // The barracks' fixed views ("cha_main-Camera", the class cameras) become the camera list, as placed.
    CAppSceneBase* pkScene = LoginScreens::CurrentScene();
    // Without a scene the rest is skipped: no cameras, spots or actor groups are set, and the pool
    // is not filled.
    if (!pkScene)
        return;
    CAppCameraManager::GetInstance()->SetPlainSceneCameras(pkScene->GetWorldRoot());
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // The bound is inclusive on purpose: indexes 0 to 4 are the slots' spots and 5 is the centre.
    // A node the scene lacks leaves its point in the login system untouched.
    for (std::uint32_t i = 0; i <= CAppLoginSystem::SLOT_COUNT; ++i)
    {
        if (const NiAVObject* pkNode = LoginScreens::FindSceneObject(SLOT_NODES[i]))
        {
            const NiVector3& kSpot = pkNode->GetWorldTranslate();
            pkLogin->SetSlotPosition(i, kSpot.x, kSpot.y, kSpot.z);
        }
    }
    if (NiNode* pkGroup = NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)))
        CAppActorManager::GetInstance()->AttachGroups(pkGroup);
    // Every player record's model is loaded here, so the pool and the world's players clone them.
    CAppActorResourceDataManager::GetInstance()->LoadPlayerResourcesUpTo(-1);
    // The world's player characters are built now, while the selection shows, and taken from the pool later.
    CAppActorPool* pkPool = CAppActorPool::GetInstance();
    // The old user actors go before Fill, so the pool is built anew from the models loaded just
    // above.
    pkPool->DeleteUserActors();
    pkPool->Fill();
}

// Checks the characters on each update, since a walk can carry one past its end point between two
// frames. It works out where each walk started and ends from the selected slot alone, with no
// record kept per character.
void CAppSelectCharacterState::StopArrivedWalkers()
{
    CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    if (!pkActors)
        return;
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    pkActors->GetUserGroup()->ForEach(
        [&](CAppObjectBase* pkObject)
        {
            CAppActorBase* pkActor = pkObject ? NiCastTo<CAppActorBase>(pkObject) : nullptr;
            const NiNode* pkNode = pkActor ? pkActor->GetNode() : nullptr;
            const AppObjectID uiSlot = pkObject ? pkObject->GetObjectID() : 0;
            // Here the object id serves as the slot number, so ids from SLOT_COUNT up are not
            // barracks characters. A null object gets slot 0 above, but it has no node either and
            // is dropped by the first test.
            if (!pkNode || uiSlot >= CAppLoginSystem::SLOT_COUNT)
                return false;
            // The selected character walks from its spot to its front point, every other one back.
            const auto ucSlot = static_cast<std::uint8_t>(uiSlot);
            const auto ucFront = static_cast<std::uint8_t>(CAppLoginSystem::SLOT_COUNT);
            const bool bSelected = static_cast<std::int32_t>(uiSlot) == m_iSelectedCharacter;
            NiVector3 kStart;
            NiVector3 kTarget;
            // With slot 2 selected, that character starts at point 2 and its target is point 5,
            // the front; slot 0, not selected, starts at point 5 and its target is point 0.
            pkLogin->GetBarrackPosition(kStart, ucSlot, bSelected ? ucSlot : ucFront);
            pkLogin->GetBarrackPosition(kTarget, ucSlot, bSelected ? ucFront : ucSlot);
            if (!StopsAtTarget(kStart, kTarget, pkNode->GetTranslate()))
                return false;
            if (CAppLandMoveAgent* pkAgent = pkActor->GetLandAgent())
            {
                // The agent is stopped before the position is set, so the walk does not carry on
                // from the corrected place. Actors without a land agent are left where they are.
                pkAgent->Stop();
                pkActor->SetPosition(kTarget);
            }
            return false;
        });
}

bool CAppSelectCharacterState::StopsAtTarget(const NiVector3& kStart, const NiVector3& kTarget,
                                             const NiVector3& kPosition)
{
    // Only the y coordinates take part: a walk without a y extent is never stopped here.
    const float fD = kTarget.y - kStart.y;
    // Also keeps the division below away from zero.
    if (fD >= -0.0001f && fD <= 0.0001f)
        return false;
    // The share of the walk already done. From y 10 to y 30, a position of 20 gives 0.5 and goes
    // on, while 32 gives 1.1 and stops. The sign of fD cancels out, so the way back from 30 to 10
    // works too: 8 gives 1.1. A position exactly on the target gives 1 and does not count as past
    // it.
    const float fT = (kPosition.y - kStart.y) / fD;
    return fT < 0.0f || fT > 1.0f;
}

eUpdateState CAppSelectCharacterState::Update(float fAccumulateTime, float fDeltaTime)
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    StopArrivedWalkers();
    // While the flag is set only the picture is updated, so no change of state is requested here
    // and the scene stands still.
    if (m_ucLoadingScreen)
        CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    else
    {
        if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
            pkRegistry->ClearFrameSet();
        LoginScreens::UpdateUI(fAccumulateTime, fDeltaTime);
        // The flow states are asked in this order and the first match wins; -1 means stay. A match
        // does not return early, so the scene is still updated in the frame that requests the
        // change.
        const int32_t iNext = pkLogin->IsState(19) ? 2 : pkLogin->IsState(16) ? 7 : pkLogin->IsState(2) ? 3 : -1;
        if (iNext >= 0)
        {
            SetNextStateID(iNext);
            SetUpdateState(eChangeState);
        }
        CAppSceneBase* pkScene = LoginScreens::CurrentScene();
        if (pkScene)
            pkScene->Update(fAccumulateTime, fDeltaTime);
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->Update(fAccumulateTime, fDeltaTime);
        pkLogin->UpdateBarrack(fAccumulateTime, fDeltaTime);
        // Comes after the effects and the barracks update, so what they moved in this call is in
        // the scene graph before Render draws it.
        if (pkScene)
            pkScene->UpdateSceneGraph(fAccumulateTime);
    }
    // Counted anew on each update, also behind the loading picture, so the two buttons follow when
    // the number of characters changes.
    const bool bHasCharacters = pkLogin->GetCharacterCount() > 0;
    LoginScreens::SetEnabled("UID_CHARCREATE_BT", !bHasCharacters);
    LoginScreens::SetEnabled("UID_GAMESTART_BT", bHasCharacters);
    return GetUpdateState();
}

bool CAppSelectCharacterState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    // The cameras are asked first, then the UI, and the first to handle the message ends it. A
    // click taken by a control therefore never picks a character behind it.
    if ((pkCameras && pkCameras->WndProc(hWnd, uiMsg, wParam, lParam)) ||
        LoginScreens::UIWndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (uiMsg == WM_MOUSEWHEEL)
        return pkCameras && pkCameras->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    CAppHotKeySystem::GetInstance();
    if (uiMsg != WM_LBUTTONDOWN || !ms_pfnPickCharacter)
        return false;
    // A click on a barracks character makes it the current one; anything else is not handled.
    const std::int32_t iPicked = ms_pfnPickCharacter();
    if (iPicked < 0)
        return false;
    // The cast relies on the test above: -1 would turn into 255 here. The login system's choice
    // and the member below are set together, because the walk check combines the member with
    // positions from the login system.
    CAppLoginSystem::GetInstance()->SetCurSelecetCharacter(static_cast<std::uint8_t>(iPicked));
    m_iSelectedCharacter = iPicked;
    return true;
}

void CAppSelectCharacterState::Render(NiRenderer*)
{
    if (CAppSceneBase* pkScene = LoginScreens::CurrentScene())
        pkScene->Render();
}

void CAppSelectCharacterState::RenderUI(NiRenderer* pkRenderer)
{
    // The UI is drawn first so that the loading picture covers it.
    LoginScreens::RenderUI(pkRenderer);
    if (m_ucLoadingScreen)
    {
        // One frame of the loading picture; the scene and the UI take over from the next update.
        if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
            pkSplash->Render(pkRenderer);
        m_ucLoadingScreen = 0;
    }
}

void CAppSelectCharacterState::ExitState()
{
    LoginScreens::ResetInteraction();
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
    // The actors leave the manager before the registry is cleared below.
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->Clear();
    // The technique is set only when it differs from the kept one, so an unchanged mode is not set
    // up again.
    if (CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer())
        if (pkShadows->GetTechniqueKind() != m_iSavedShadowMode)
            pkShadows->SetTechnique(static_cast<uint32_t>(m_iSavedShadowMode));
}
