/*
 * Owns the client's one current stage and runs it through each frame. ChangeStage looks the stage
 * type up in the factory table and hands the new stage to SetStage, which tears the old one down
 * before initialising it, and then enters the requested state. Window messages and updates pass to
 * the stage inside guards, while Render prepares the stage, opens the default target group and
 * draws world, overlay, UI and developer panels in that order. The stage and state names go into
 * two registry items that the developer panel can show.
 */
#include "CAppStageManager.h"

#include "CAppExpBarView.h"

#include <new>

#include "AppIniUtil.h"
#include "AppLog.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppDevStage.h"
#include "CAppDockStage.h"
#include "CAppLoginStage.h"
#include "CAppOceanStage.h"
#include "CAppOceanTutorialStage.h"
#include "CAppPathManager.h"
#include "CAppPortStage.h"
#include "CAppPortWarStage.h"
#include "CAppStageBase.h"
#include "CAppToolStage.h"
#include "CAppTownStage.h"
#include "CAppUIManager.h"
#include "NiRenderer.h"
#include "UIObjectBase.h"

namespace
{
// The factories allocate with nothrow, so a failed allocation gives null, which SetStage refuses
// without touching the stage in place.
CAppStageBase* CreateLoginStage(const char* pcArgument)
{
    return new (std::nothrow) CAppLoginStage(pcArgument);
}

CAppStageBase* CreateTownStage(const char* pcArgument)
{
    return new (std::nothrow) CAppTownStage(pcArgument);
}

CAppStageBase* CreateOceanStage(const char* pcArgument)
{
    return new (std::nothrow) CAppOceanStage(pcArgument);
}

CAppStageBase* CreatePortStage(const char* pcArgument)
{
    return new (std::nothrow) CAppPortStage(pcArgument);
}

CAppStageBase* CreateDockStage(const char* pcArgument)
{
    return new (std::nothrow) CAppDockStage(pcArgument);
}

CAppStageBase* CreatePortWarStage(const char* pcArgument)
{
    return new (std::nothrow) CAppPortWarStage(pcArgument);
}

CAppStageBase* CreateOceanTutorialStage(const char* pcArgument)
{
    return new (std::nothrow) CAppOceanTutorialStage(pcArgument);
}

CAppStageBase* CreateDevStage(const char* pcArgument)
{
    return new (std::nothrow) CAppDevStage(pcArgument);
}

CAppStageBase* CreateToolStage(const char* pcArgument)
{
    return new (std::nothrow) CAppToolStage(pcArgument);
}

// Stage classes by type; a null entry is a stage this build cannot create yet.
CAppStageManager::StageFactory s_apfnFactories[eStageTypeCount] = {
    &CreateLoginStage, &CreateTownStage, &CreatePortStage,    &CreateOceanStage,        &CreateDockStage,
    &CreateDevStage,   &CreateToolStage, &CreatePortWarStage, &CreateOceanTutorialStage};

void ShowText(CAppDataItem* pkItem, const char* pcText)
{
    if (pkItem)
        pkItem->SetText(pcText); // the text in the default colour, observers notified
}
} // namespace

CAppStageManager* CAppStageManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppStageManager;
    return ms_pkInstance;
}

CAppStageManager::CAppStageManager()
{
    // Set at once, so that code run by the calls below can already find the manager through the
    // instance pointer.
    ms_pkInstance = this;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    m_pkStageName = pkRegistry->GetOrCreate("DID_STAGENAME", eSTRING);
    m_pkStateName = pkRegistry->GetOrCreate("DID_STATENAME", eSTRING);

    // The panel rows are made only when STAGE_INFO is switched on in the settings file; the two
    // text items exist either way, because stage changes write to them.
    if (g_pkAppPathManager && GetINI_Bool(g_pkAppPathManager->m_szDevDataSettingFile, "DevData", "STAGE_INFO", false))
    {
        CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstance();
        pkPanel->AddGroup("STAGE");
        if (CAppDevDataGroup* pkGroup = pkPanel->FindGroup("STAGE"))
        {
            pkGroup->AddItem(m_pkStageName, "StageName");
            pkGroup->AddItem(m_pkStateName, "StateName");
        }
    }
}

CAppStageManager::~CAppStageManager()
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        pkRegistry->Remove(&m_pkStageName);
        pkRegistry->Remove(&m_pkStateName);
    }
    // Cleared before the stage goes, so GetStageNameItem and GetStateNameItem answer null while it
    // terminates.
    m_pkStageName = nullptr;
    m_pkStateName = nullptr;
    if (m_pkCurrentStage)
    {
        CAppStageBase* pkStage = m_pkCurrentStage;
        m_pkCurrentStage = nullptr;
        pkStage->Terminate();
        delete pkStage;
    }
}

CAppStageBase* CAppStageManager::CreateStage(uint32_t uiStageType, int32_t, const char* pcArgument)
{
    // The type is unsigned, so a negative number passed in becomes a large one and is refused by
    // the same bound; types 0 to 8 index the table in CAppStageType order, which the table must
    // keep.
    if (uiStageType >= eStageTypeCount || !s_apfnFactories[uiStageType])
        return nullptr;
    return s_apfnFactories[uiStageType](pcArgument ? pcArgument : "");
}

bool CAppStageManager::SetStage(CAppStageBase* pkStage)
{
    if (!pkStage)
        return false;
    if (m_pkCurrentStage)
    {
        CAppStageBase* pkOld = m_pkCurrentStage;
        // Cleared first, so code that asks for the current stage during its teardown gets null and
        // not a stage half taken apart.
        m_pkCurrentStage = nullptr;
        pkOld->Terminate();
        delete pkOld;
    }
    // Current before Initialize, so code run while the states are created can reach the stage
    // through GetCurrentStage.
    m_pkCurrentStage = pkStage;
    pkStage->Initialize();
    ShowText(m_pkStageName, pkStage->GetTypeRecord()->GetName());
    return true;
}

bool CAppStageManager::ChangeState(int32_t iStateID)
{
    if (!m_pkCurrentStage || !m_pkCurrentStage->ChangeState(iStateID))
        return false;
    if (CAppStageStateBase* pkState = m_pkCurrentStage->FindState(iStateID))
        ShowText(m_pkStateName, pkState->GetTypeRecord()->GetName());
    return true;
}

bool CAppStageManager::ChangeStage(uint32_t uiStageType, int32_t iStateID, const char* pcArgument)
{
    SetStage(CreateStage(uiStageType, iStateID, pcArgument));
    ChangeState(iStateID);
    return true;
}

void CAppStageManager::SetWorldType(int32_t iWorldType)
{
    // Taken on each call, also when the type stays the same: from 6, SetWorldType(0) gives
    // previous 6 and a second SetWorldType(0) gives previous 0.
    m_iPreviousWorldType = m_iWorldType;
    // The tool world counts as no change, so layer 2 stays as it is, though the type itself is
    // still stored below.
    const bool bChanged = iWorldType != m_iWorldType && iWorldType != eWorldTool;
    if (bChanged)
    {
        m_iWorldType = iWorldType;
        // The inventory and quick-slot views refresh through their systems once they exist.
        if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
            pkUI->HideLayer(2);
    }
    m_iWorldType = iWorldType;
    // Runs after the type is stored, so a view that asks GetWorldType gets the new one.
    CAppExpBarView::GetInstance()->ShowForScreen();
}

void CAppStageManager::ToggleStageUI()
{
    if (m_pkCurrentStage)
        m_pkCurrentStage->SetUIRender(m_pkCurrentStage->GetUIRender() ? 0 : 1);
}

bool CAppStageManager::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    AppGuardedCall("INLINE bool CAppStageManager::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)\n",
                   "ClientMain/Stage/CAppStageManager", __LINE__,
                   [&]
                   {
                       if (m_pkCurrentStage)
                           bHandled = m_pkCurrentStage->WndProc(hWnd, uiMsg, wParam, lParam);
                   });
    return bHandled;
}

int32_t CAppStageManager::Update(float fAccumulateTime, float fDeltaTime)
{
    int32_t iResult = -1;
    const bool bDone = AppGuardedCall("INLINE int CAppStageManager::Update(float fAccumulateTime, float fDeltaTime)\n",
                                      "ClientMain/Stage/CAppStageManager", __LINE__,
                                      [&]
                                      {
                                          if (m_pkCurrentStage)
                                              iResult = m_pkCurrentStage->Update(fAccumulateTime, fDeltaTime);
                                      });
    return bDone ? iResult : -1;
}

void CAppStageManager::Render()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!m_pkCurrentStage || !pkRenderer)
        return;
    // Runs before the default group opens, so a stage can draw into targets of its own; it must
    // release them, as the test below gives up the frame while a group is in use.
    m_pkCurrentStage->PreRender(pkRenderer);
    const int32_t iFrame = pkRenderer->GetFrameState();
    if ((iFrame != 1 && iFrame != 2) || pkRenderer->IsRenderTargetGroupInUse())
        return;
    if (!pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL))
        return;
    m_pkCurrentStage->Render(pkRenderer);
    if (m_pfnOverlay)
        m_pfnOverlay(pkRenderer);
    m_pkCurrentStage->RenderUI(pkRenderer);
    // The shadow technique's end-of-frame step joins here once the shadow manager exists.
    if (CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstancePointer())
        pkPanel->Render(pkRenderer, 0, 0);
    // Reached only after BeginUsingDefaultRenderTargetGroup succeeded, so begin and end stay
    // paired.
    pkRenderer->EndUsingRenderTargetGroup();
}

void CAppStageManager::SetStageFactory(uint32_t uiStageType, StageFactory pfnFactory)
{
    if (uiStageType < eStageTypeCount)
        s_apfnFactories[uiStageType] = pfnFactory;
}

CAppStageManager::StageFactory CAppStageManager::GetStageFactory(uint32_t uiStageType)
{
    return uiStageType < eStageTypeCount ? s_apfnFactories[uiStageType] : nullptr;
}
