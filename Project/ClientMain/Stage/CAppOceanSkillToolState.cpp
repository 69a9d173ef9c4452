#include "CAppOceanSkillToolState.h"

#include "AppSeaToolShip.h"
#include "CAppActorFactory.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppDevEffectTestState.h"
#include "CAppMainActorHud.h"
#include "CAppOceanStage.h"
#include "CAppOceanSystem.h"
#include "CAppPortLoadingState.h"
#include "CAppSceneBase.h"
#include "CAppShipBattleMode.h"
#include "CAppShipServices.h"
#include "CAppSkillEffectToolDialog.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTownIdleState.h"
#include "CAppUserShipControl.h"
#include "CAppWorldLoadingState.h"
#include "CAppWorldStateHooks.h"
#include "NiApplication.h"
#include "windows.h"

CAppOceanSkillToolState::CAppOceanSkillToolState(const char* pcMapName)
    : CAppBaseToolState(pcMapName, STATE_ID),
      m_spDialog(std::make_unique<CAppSkillEffectToolDialog>(CAppSkillEffectToolDialog::MODE_SEA))
{
}

CAppOceanSkillToolState::~CAppOceanSkillToolState() = default;

void CAppOceanSkillToolState::EnterState()
{
    CAppBaseToolState::EnterState();
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    // The ships' sail spray, once for the stage (the stage frees it), and the target camera's far zoom.
    CAppOceanStage::EnsureSailSprayLoaded();
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr)
        pkTarget->SetMaxDistance(FAR_ZOOM);
    // The sea scene draws once its day-night light is bound (a land scene bound its own when it was made).
    CAppWorldLoadingState::InitSeaDayNightLight();
    // The test ships hang under the map's actor group, as the port's ships do, so they draw with the map.
    if (NiNode* pkActors = CAppPortLoadingState::SceneShipGroup())
        CAppOceanSystem::GetInstance()->AttachShipGroups(pkActors);
    if (!m_spDialog->IsCreated() && m_spDialog->CreateWindowOnce())
    {
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
        NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        CAppDevEffectTestState::PlaceToolDialog(m_spDialog->GetHandle(), pkApp ? pkApp->GetWindowHandle() : nullptr);
    }
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance())
    {
        pkSkills->Create();
        pkSkills->SetListMode(1);
    }
}

void CAppOceanSkillToolState::ExitState()
{
    CAppBaseToolState::ExitState();
    AppSeaToolShip::ReleaseSeaControl();
}

eUpdateState CAppOceanSkillToolState::Update(float fAccumulateTime, float fDeltaTime)
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->Update(fAccumulateTime, fDeltaTime);
    CAppOceanSystem::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return CAppBaseToolState::Update(fAccumulateTime, fDeltaTime);
}

CAppAvatarShip* CAppOceanSkillToolState::CreateTestShip(const CAppObjectFactoryBase::CreateInfo& kInfo)
{
    return CAppUserShipFactory::CreateToolShip(kInfo);
}

CAppAvatarShip* CAppOceanSkillToolState::SpawnTestShip(WPARAM wKey)
{
    CAppObjectFactoryBase::CreateInfo kInfo;
    if (!AppSeaToolShip::GroundInfo(wKey, 15, m_uiNextShipID, kInfo))
        return nullptr;
    CAppAvatarShip* pkShip = CreateTestShip(kInfo);
    if (!pkShip)
        return nullptr;
    AppSeaToolShip::SetIdentity(pkShip, m_uiNextShipID, kInfo.m_usTableRecord);
    if (wKey == '1')
    {
        GetShipEffects().FitShipPart(pkShip, 3, 176);
        GetShipEffects().FitShipPart(pkShip, 1, 36);
    }
    AppSeaToolShip::FillHP(pkShip);
    if (wKey == '1')
    {
        pkShip->SetMaxMP(SHIP_MP);
        pkShip->SetMP(SHIP_MP);
    }
    // In this state the control builds the tool's battle mode (no guns needed); it acts for the newest ship.
    AppSeaToolShip::MakeUserShip(pkShip);
    MakeMainActor(pkShip);
    CAppMainActorHud::ApplyMoveSpeed();
    ++m_uiNextShipID;
    m_spDialog->LoadSkillList();
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->ClearSelectedSkill();
    return pkShip;
}

bool CAppOceanSkillToolState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    if (RouteToBase(hWnd, uiMsg, wParam, lParam, bHandled) || bHandled)
        return bHandled;
    if (CAppOceanSystem::GetInstance()->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (uiMsg == WM_CHAR)
        SpawnTestShip(wParam);
    // The character stays unhandled, a ship spawned or not.
    return false;
}
