// CAppSelectGroupState: the group list (state 4 of the login stage): the worlds of the world list. It loads
// "SelectWorld_channel.xml" once per visit, follows the login flow's chosen row with a pulsing highlight, hands
// over to the server list when a group was chosen (flow state 7) and writes the chosen row to
// "DefualtOption.ini" whenever it is left. Main thread; the UI objects it keeps are not owned.
#pragma once

#include "CAppStageStateBase.h"

class UIListControl;
class UIObjectBase;

class CAppSelectGroupState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppSelectGroupState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 4;
    static constexpr int32_t VISIBLE_ROWS = 9;

    CAppSelectGroupState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    bool IsLayoutLoaded() const { return m_ucLayoutLoaded != 0; }
    int32_t GetSelectedGroup() const { return m_iSelectedGroup; }

private:
    void SelectRow();

    uint8_t m_ucLayoutLoaded = 0;
    int32_t m_iSelectedGroup = 0;
    UIObjectBase* m_pkSelectButton = nullptr;
    UIListControl* m_pkGroupList = nullptr;
};
