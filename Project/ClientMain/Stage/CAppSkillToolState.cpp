#include "CAppSkillToolState.h"

#include "CAppDataTableManager.h"
#include "CAppDevActorPanel.h"
#include "CAppEffectToolState.h"
#include "CAppObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppWorldStateHooks.h"
#include "winuser_wnd.h"

CAppSkillToolState::CAppSkillToolState(const char* pcMapName) : CAppBaseToolState(pcMapName, STATE_ID) {}

void CAppSkillToolState::EnterState()
{
    CAppBaseToolState::EnterState();
    CAppStageManager::GetInstance()->SetWorldType(eWorldTool);
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance())
    {
        pkSkills->Create();
        pkSkills->SetListMode(0);
    }
}

eUpdateState CAppSkillToolState::Update(float fAccumulateTime, float fDeltaTime)
{
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->Update(fAccumulateTime, fDeltaTime);
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (kHooks.m_pfnInputUpdate)
        kHooks.m_pfnInputUpdate(fAccumulateTime);
    return CAppBaseToolState::Update(fAccumulateTime, fDeltaTime);
}

bool CAppSkillToolState::SpawnSelected()
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    if (!kHooks.m_pfnGroundPoint || !kHooks.m_pfnGroundPoint(kPoint))
        return true;
    CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
    if (!pkPanel)
        return true;
    if (pkPanel->GetObjectType() == 0)
    {
        // A player class: its skills fill the skill window's land list.
        const uint16_t usClass = pkPanel->GetRecord();
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        if (!pkTables || !pkTables->GetClassRecord(usClass))
            return false;
        if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance())
        {
            pkSkills->InitLists(usClass);
            pkSkills->SetListMode(0);
        }
    }
    CAppObjectBase* pkActor = pkPanel->SpawnAt(kPoint.x, kPoint.y, kPoint.z);
    if (!pkActor)
        return true;
    CAppEffectToolState::PrepareSpawnedActor(pkActor);
    MakeMainActor(pkActor);
    return true;
}

bool CAppSkillToolState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    if (RouteToBase(hWnd, uiMsg, wParam, lParam, bHandled) || bHandled)
        return bHandled;
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (kHooks.m_pfnInputMessage && kHooks.m_pfnInputMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    if (uiMsg != WM_CHAR || wParam != '1')
        return false;
    return SpawnSelected();
}
