#include "CAppOceanSkillToolState.h"

#include "CAppActorFactory.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppDevEffectTestState.h"
#include "CAppMainActorHud.h"
#include "CAppOceanStage.h"
#include "CAppOceanSystem.h"
#include "CAppSceneBase.h"
#include "CAppShipBattleMode.h"
#include "CAppShipServices.h"
#include "CAppSkillEffectToolDialog.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTownIdleState.h"
#include "CAppUserShipControl.h"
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
    if (!CAppOceanStage::AreSailWakesLoaded())
        CAppOceanStage::LoadSailSprayResources();
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr)
        pkTarget->SetMaxDistance(FAR_ZOOM);
    // The test ships hang under the map's actor group, as the port's ships do, so they draw with the map.
    CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene();
    if (NiNode* pkActors = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)) : nullptr)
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
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
    {
        pkOcean->Reset();
        pkOcean->GetUserShipControl().SetShip(nullptr);
    }
}

eUpdateState CAppOceanSkillToolState::Update(float fAccumulateTime, float fDeltaTime)
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->Update(fAccumulateTime, fDeltaTime);
    CAppOceanSystem::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return CAppBaseToolState::Update(fAccumulateTime, fDeltaTime);
}

bool CAppOceanSkillToolState::TestShipInfo(WPARAM wKey, const NiVector3& kPoint,
                                           CAppObjectFactoryBase::CreateInfo& kInfo)
{
    kInfo = CAppObjectFactoryBase::CreateInfo();
    switch (wKey)
    {
    case '1':
        kInfo.m_usTableRecord = 15;
        break;
    case '2':
        kInfo.m_usTableRecord = 4;
        break;
    case '3':
        kInfo.m_usTableRecord = 9;
        break;
    default:
        return false;
    }
    kInfo.m_iTableType = 0;
    kInfo.m_afPosition[0] = kPoint.x;
    kInfo.m_afPosition[1] = kPoint.y;
    kInfo.m_afPosition[2] = kPoint.z;
    kInfo.m_fHeading = 0.0f;
    kInfo.m_iPvPState = 4;
    kInfo.m_iAlignmentPoints = 0;
    // The four words after the alignment points.
    kInfo.m_iMaxHP = kInfo.m_iHP = kInfo.m_iMaxMP = kInfo.m_iMP = 100;
    return true;
}

CAppAvatarShip* CAppOceanSkillToolState::CreateTestShip(const CAppObjectFactoryBase::CreateInfo& kInfo)
{
    return CAppUserShipFactory::CreateToolShip(kInfo);
}

CAppAvatarShip* CAppOceanSkillToolState::SpawnTestShip(WPARAM wKey)
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectFactoryBase::CreateInfo kInfo;
    if (!TestShipInfo(wKey, kPoint, kInfo) || !kHooks.m_pfnGroundPoint || !kHooks.m_pfnGroundPoint(kPoint))
        return nullptr;
    TestShipInfo(wKey, kPoint, kInfo);
    kInfo.m_uiObjectID = m_uiNextShipID;
    CAppAvatarShip* pkShip = CreateTestShip(kInfo);
    if (!pkShip)
        return nullptr;
    pkShip->SetObjectID(m_uiNextShipID);
    pkShip->SetShipInfo(static_cast<int16_t>(0xFFFF), kInfo.m_usTableRecord, 2, 0);
    if (wKey == '1')
    {
        GetShipEffects().FitShipPart(pkShip, 3, 176);
        GetShipEffects().FitShipPart(pkShip, 1, 36);
    }
    pkShip->SetMaxHP(SHIP_HP);
    CAppHPChange kChange;
    kChange.m_iNewHP = SHIP_HP;
    pkShip->ApplyHPChange(kChange);
    if (wKey == '1')
    {
        pkShip->SetMaxMP(SHIP_MP);
        pkShip->SetMP(SHIP_MP);
    }
    // In this state the control builds the tool's battle mode (no guns needed); it acts for the newest ship.
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstance();
    CAppUserShipControl& kControl = pkOcean->GetUserShipControl();
    if (kControl.CreateGeneralMode(pkShip))
        kControl.GetGeneralMode()->SetShip(pkShip);
    pkOcean->SetUserShip(pkShip);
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
