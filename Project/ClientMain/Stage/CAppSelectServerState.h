// CAppSelectServerState: the server list (state 5 of the login stage): the servers of the chosen group, on the
// layout the group list loaded. It follows the login flow's chosen row, hands over to the character selection
// when the character list has arrived (flow state 14) or back to the group list (flow state 5), and writes the
// chosen row to "DefualtOption.ini" whenever it is left. Main thread; the UI objects it keeps are not owned.
#pragma once

#include "CAppStageStateBase.h"

class UIListControl;
class UIObjectBase;

class CAppSelectServerState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppSelectServerState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 5;

    CAppSelectServerState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    int32_t GetSelectedServer() const { return m_iSelectedServer; }

private:
    int32_t m_iSelectedServer = 0;
    UIObjectBase* m_pkSelectButton = nullptr;
    UIListControl* m_pkServerList = nullptr;
};
