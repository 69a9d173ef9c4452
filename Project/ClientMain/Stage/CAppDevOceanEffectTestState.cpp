#include "CAppDevOceanEffectTestState.h"

#include "CAppActorFactory.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppDevEffectTestState.h"
#include "CAppGameOptions.h"
#include "CAppOceanStage.h"
#include "CAppOceanSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppShipBattleMode.h"
#include "CAppShipEffectDialog.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "CAppTownTestState.h"
#include "CAppUIManager.h"
#include "CAppUserShipControl.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateHooks.h"
#include "NiApplication.h"
#include "NiNode.h"
#include "windows.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

CAppDevOceanEffectTestState::CAppDevOceanEffectTestState(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(STATE_ID);
}

CAppDevOceanEffectTestState::~CAppDevOceanEffectTestState() = default;

void CAppDevOceanEffectTestState::EnterState()
{
    SetUpdateState(eIdleState);
    if (CAppStageManager* pkStages = CAppStageManager::GetInstancePointer())
        pkStages->SetWorldType(eWorldSea);
    // The ships' sail spray, once for the stage (the stage frees it).
    if (!CAppOceanStage::AreSailWakesLoaded())
        CAppOceanStage::LoadSailSprayResources();
    // The map's scene, cameras and ground mesh, loaded as the developer stage's other states load them; the test
    // ships hang under its actor group.
    if (CAppTownTestState::LoadMapForced(GetMapName()))
    {
        CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene();
        if (NiNode* pkActors = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)) : nullptr)
            CAppOceanSystem::GetInstance()->AttachShipGroups(pkActors);
        if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
            pkOptions->LoadAll();
        CAppRadarSystem::GetInstance()->Create();
        if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
            pkWorldMap->Create();
    }
    if (!m_spDialog)
        m_spDialog = std::make_unique<CAppShipEffectDialog>();
    if (!m_spDialog->IsCreated() && m_spDialog->CreateWindowOnce())
    {
        NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        CAppDevEffectTestState::PlaceToolDialog(m_spDialog->GetHandle(), pkApp ? pkApp->GetWindowHandle() : nullptr);
    }
    if (m_spDialog->IsCreated())
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
}

void CAppDevOceanEffectTestState::ExitState()
{
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Release();
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Release();
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
    {
        pkOcean->Reset();
        pkOcean->GetUserShipControl().SetShip(nullptr);
    }
}

eUpdateState CAppDevOceanEffectTestState::Update(float fAccumulateTime, float fDeltaTime)
{
    // Scene, target panel, landmark, UI, cameras, world map and radar of the land order, and the sea control (the
    // effects run in the client's frame).
    for (int32_t iStep : {1, 2, 3, 4, 14, 8, 10})
        if (const auto pfnRun = CAppTownIdleState::GetUpdateSteps()[iStep].m_pfnRun)
            pfnRun(fAccumulateTime, fDeltaTime);
    CAppOceanSystem::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

bool CAppDevOceanEffectTestState::TestShipInfo(WPARAM wKey, const NiVector3& kPoint,
                                               CAppObjectFactoryBase::CreateInfo& kInfo)
{
    kInfo = CAppObjectFactoryBase::CreateInfo();
    switch (wKey)
    {
    case '1':
        kInfo.m_usTableRecord = 0;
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
    kInfo.m_afPosition[0] = kPoint.x;
    kInfo.m_afPosition[1] = kPoint.y;
    kInfo.m_afPosition[2] = kPoint.z;
    kInfo.m_iPvPState = 4;
    // The four words after the alignment points.
    kInfo.m_iMaxHP = kInfo.m_iHP = kInfo.m_iMaxMP = kInfo.m_iMP = 100;
    return true;
}

CAppAvatarShip* CAppDevOceanEffectTestState::CreateTestShip(const CAppObjectFactoryBase::CreateInfo& kInfo)
{
    return CAppUserShipFactory::CreateToolShip(kInfo);
}

CAppAvatarShip* CAppDevOceanEffectTestState::PlaceTestShip(WPARAM wKey)
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectFactoryBase::CreateInfo kInfo;
    if (!TestShipInfo(wKey, kPoint, kInfo) || !kHooks.m_pfnGroundPoint || !kHooks.m_pfnGroundPoint(kPoint))
        return nullptr;
    TestShipInfo(wKey, kPoint, kInfo);
    const AppObjectID uiID = static_cast<AppObjectID>(m_iTestShipCount);
    kInfo.m_uiObjectID = uiID;
    CAppAvatarShip* pkShip = CreateTestShip(kInfo);
    if (!pkShip)
        return nullptr;
    pkShip->SetObjectID(uiID);
    pkShip->SetShipInfo(static_cast<int16_t>(0xFFFF), kInfo.m_usTableRecord, 2, 0);
    pkShip->SetMaxHP(SHIP_HP);
    CAppHPChange kChange;
    kChange.m_iNewHP = SHIP_HP;
    pkShip->ApplyHPChange(kChange);
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstance();
    CAppUserShipControl& kControl = pkOcean->GetUserShipControl();
    if (kControl.CreateGeneralMode(pkShip))
        kControl.GetGeneralMode()->SetShip(pkShip);
    pkOcean->SetUserShip(pkShip);
    ++m_iTestShipCount;
    return pkShip;
}

bool CAppDevOceanEffectTestState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    // The ground pick reads the point of the last mouse message.
    if (kHooks.m_pfnTrackCursor && uiMsg >= WM_MOUSEMOVE && uiMsg <= WM_MBUTTONDBLCLK)
        kHooks.m_pfnTrackCursor(lParam);
    if (CAppStageStateBase::WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
            return true;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (pkCameras && pkCameras->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    switch (uiMsg)
    {
    case WM_MOUSEWHEEL:
        return pkCameras && pkCameras->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    case WM_CHAR:
        // First presses only: a held key's repeats carry bit 30.
        if (HIWORD(lParam) > 0x3E80 || wParam < '1' || wParam > '3')
            return false;
        PlaceTestShip(wParam);
        return true;
    case WM_LBUTTONDOWN:
        return true; // taken, nothing done
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return kHooks.m_pfnRightButton && kHooks.m_pfnRightButton(hWnd, uiMsg, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (wParam != VK_F4)
            return false;
        PostMessageA(hWnd, WM_DESTROY, 0, 0);
        return true;
    default:
        return false;
    }
}
