// CAppLoginState: the login screen (state 3 of the login stage): account name and password over the login map.
// It loads "Login.xml", offers the saved account name, sends the login through the login flow once the flow
// reports the login server's connection (flow state 2), keeps the login button enabled only while both texts are
// given, and hands over to the group list when the world list has been read (flow state 5).
// Main thread; the UI objects and data items it keeps are not owned.
#pragma once

#include "CAppStageStateBase.h"

class CAppStringData;
class UIObjectBase;

class CAppLoginState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppLoginState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 3;
    static constexpr const char* SAVE_KEY = "Software\\Oskep\\Taluvesta";

    CAppLoginState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

private:
    UIObjectBase* m_pkLoginButton = nullptr;
    CAppStringData* m_pkAccountID = nullptr;
    CAppStringData* m_pkAccountPW = nullptr;
};
