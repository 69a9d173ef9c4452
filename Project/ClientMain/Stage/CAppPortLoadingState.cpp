/*
 * Loads the harbour in small steps, one per update, so that the loading screen can be drawn
 * between the slow calls. Update runs the step for the current number, moves the bar and then
 * counts up, until the last step asks for the idle state. The steps depend on each other: the
 * scene has to be loaded before its camera is chosen and the ships are attached to it. The static
 * helpers hold no state of their own, which lets other harbour loading states use them.
 */
#include "CAppPortLoadingState.h"

#include <cstdio>

#include "AppLog.h"
#include "CAppHotKeySystem.h"
#include "CAppMapLoader.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppPortShipDisplay.h"
#include "CAppSceneBase.h"
#include "CAppSplashImage.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "CAppWorldLoadingState.h"
#include "NiColorA.h"
#include "NiNode.h"

CAppPortLoadingState::CAppPortLoadingState(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(STATE_ID);
}

CAppPortLoadingState::~CAppPortLoadingState()
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->ClearLayer(HARBOUR_LAYER);
}

void CAppPortLoadingState::OpenLoadingScreen(const char* pcMapName)
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->ShowMapLoading(pcMapName, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    CAppWorldLoadingState::ResetProgressBar();
}

void CAppPortLoadingState::AdvanceProgress()
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    // Steps 0 to 9 bring the bar from 0 to about 1.0 in ten additions of 0.1; changing the number
    // of steps means changing this amount too.
    pkSplash->SetProgress(pkSplash->GetProgress() + 0.1f);
}

bool CAppPortLoadingState::LoadHarbourLayout(const char* pcFormat)
{
    // The format must contain exactly one %s, which receives the folder. A path longer than the
    // buffer is cut off, not written past its end.
    char acPath[CAppPathManager::PATH_SIZE];
    std::snprintf(acPath, sizeof acPath, pcFormat, g_pkAppPathManager ? g_pkAppPathManager->m_szUIXmlPath : "");
    return CAppUIManager::GetInstance()->LoadLayout(acPath, HARBOUR_LAYER);
}

void CAppPortLoadingState::StartMapSound(const char* pcMapName)
{
    if (CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer())
        pkLoader->PlayMapSound(pcMapName);
}

NiNode* CAppPortLoadingState::SceneShipGroup()
{
    CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene();
    // Null comes back without a scene and also when the group is not an NiNode, so callers have to
    // accept it.
    return pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)) : nullptr;
}

void CAppPortLoadingState::EnterState()
{
    SetUpdateState(eIdleState);
    // Reset outside the guarded call, so loading starts from step 0 even if a fault cuts that call
    // short.
    m_iStep = 0;
    AppGuardedCall("CAppPortLoadingState::EnterState(void)", "Project/ClientMain/Stage/AppPortLoadingState", 87,
                   [&]
                   {
                       CAppStageManager::GetInstance()->SetWorldType(eWorldPort);
                       OpenLoadingScreen(m_kMapName.GetText() ? m_kMapName.GetText() : "");
                   });
}

eUpdateState CAppPortLoadingState::Update(float, float)
{
    // The step runs before the count goes up, so the first update is step 0, which loads nothing
    // and lets the loading screen appear before step 1 blocks.
    RunStep();
    AdvanceProgress();
    ++m_iStep;
    return GetUpdateState();
}

void CAppPortLoadingState::RunStep()
{
    switch (m_iStep)
    {
    case 1:
        LoadHarbourLayout("%sGameUIInclude_Port.xml");
        break;
    case 2:
        StartMapSound(SCENE_MAP);
        break;
    // Steps 4 and 5 work on the scene loaded here and must stay after it.
    case 3:
        CAppWorldLoadingState::LoadMapReleasingAgent(SCENE_MAP);
        break;
    case 4:
        // The harbour scene's own camera; the manager's list holds only the app cameras, not the scene's.
        CAppMapLoader::SelectSceneCamera("main Camera");
        break;
    case 5:
    {
        CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene();
        CAppOceanSystem::GetInstance()->AttachShipGroups(SceneShipGroup());
        CAppPortShipDisplay::GetInstance()->Setup(pkScene ? pkScene->GetSceneRoot() : nullptr);
        break;
    }
    // The next state is named before the change is requested; Update returns that request in the
    // same call.
    case LAST_STEP:
        CAppHotKeySystem::GetInstance()->BuildPortMap();
        SetNextStateID(CAppStageBase::eIdle);
        SetUpdateState(eChangeState);
        break;
    // Steps 0 and 6 to 9 land here and only move the bar.
    default:
        break;
    }
}

bool CAppPortLoadingState::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

// Both world passes stay empty because the scene is still being put together; RenderUI draws the
// loading screen alone.
void CAppPortLoadingState::PreRender(NiRenderer*) {}

void CAppPortLoadingState::Render(NiRenderer*) {}

void CAppPortLoadingState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
}

void CAppPortLoadingState::ExitState()
{
    CAppWorldLoadingState::CloseMapLoadingScreen();
}
