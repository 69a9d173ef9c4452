#include "CAppStageStateBase.h"

#include "CAppObjectCommandQueue.h"

CAppStageStateBase::~CAppStageStateBase()
{
    // Loader work of the state's world must not run after it is gone.
    CAppObjectCommandQueue::GetInstance()->Flush();
}

bool CAppStageStateBase::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

eUpdateState CAppStageStateBase::Update(float, float)
{
    return m_eUpdateState;
}

void CAppStageStateBase::PreRender(NiRenderer*) {}

void CAppStageStateBase::Render(NiRenderer*) {}

void CAppStageStateBase::RenderUI(NiRenderer*) {}

void CAppStageStateBase::EnterState() {}

void CAppStageStateBase::ExitState() {}
