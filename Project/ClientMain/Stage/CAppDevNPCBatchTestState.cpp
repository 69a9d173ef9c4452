#include "CAppDevNPCBatchTestState.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppDevActorPanel.h"
#include "CAppWorldStateHooks.h"
#include "NiVector3.h"
#include "winuser.h"

float CAppDevNPCBatchTestState::ms_fNPCHeading = 0.0f;

CAppDevNPCBatchTestState::CAppDevNPCBatchTestState(const char* pcMapName)
    : CAppTownTestState(pcMapName, STATE_ID, "DevNPCBatchInclude.xml")
{
}

void CAppDevNPCBatchTestState::EnterState()
{
    CAppActorResourceDataManager::GetInstance()->EnterToolLoad();
    CAppTownTestState::EnterState();
    if (CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance())
        pkPanel->Refresh();
}

bool CAppDevNPCBatchTestState::PlaceNPC(HWND hWnd, const NiVector3& kPoint)
{
    CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
    if (!pkPanel || !pkPanel->IsNPCTable())
        return false;
    if (pkPanel->IsSpawned())
    {
        MessageBoxA(hWnd, ALREADY_PLACED_TEXT, "", MB_OK);
        return false;
    }
    CAppObjectBase* pkNpc = pkPanel->SpawnAt(kPoint.x, kPoint.y, kPoint.z);
    if (!pkNpc)
        return false;
    // The NPC carries the audio listener as the main actor; the avatar (and the camera on it) stays the
    // developer's, since the actor manager owns the NPC and may delete it.
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkNpc))
    {
        pkActor->SetHeading(ms_fNPCHeading);
        CAppActorPool::GetInstance()->SetMainActor(pkActor);
    }
    return true;
}

bool CAppDevNPCBatchTestState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (OnConsoleMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    // The ground point is picked under the cursor: the world input follows the mouse.
    if (uiMsg == WM_MOUSEMOVE && kHooks.m_pfnInputMessage)
        kHooks.m_pfnInputMessage(hWnd, uiMsg, wParam, lParam);
    if (uiMsg == WM_CHAR && wParam == '1')
    {
        // Only the first press places; a held key does not repeat it.
        NiVector3 kPoint(0.0f, 0.0f, 0.0f);
        if (IsFirstPress(lParam) && kHooks.m_pfnGroundPoint && kHooks.m_pfnGroundPoint(kPoint))
            PlaceNPC(hWnd, kPoint);
        return true;
    }
    if (uiMsg == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT))
    {
        CAppActorBase* pkActor = NiCastTo<CAppActorBase>(GetAvatar());
        if (!pkActor)
            return true;
        pkActor->SetHeading(pkActor->GetHeading() + (wParam == VK_LEFT ? -TURN_STEP : TURN_STEP));
        ms_fNPCHeading = pkActor->GetHeading();
        return true;
    }
    return CAppTownTestState::WndProc(hWnd, uiMsg, wParam, lParam);
}
