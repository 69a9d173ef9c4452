/*
 * Drives one current state out of a list of states the stage owns. Window messages, updates and
 * draws go to m_pkCurrentState; when its Update answers eChangeState, ChangeState looks up the
 * named id and runs ExitState on the old state before EnterState on the new one. AddState fills
 * m_kStates and refuses a repeated id, since FindState goes by id. Terminate ends the current
 * state and deletes the list, after which Update answers eErrorState.
 */
#include "CAppStageBase.h"

#include "AppLog.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "NiRenderer.h"

CAppStageBase::~CAppStageBase()
{
    // The qualified call picks this class's Terminate; a stage already terminated has no current
    // state and an empty list, so running it again does nothing.
    CAppStageBase::Terminate();
}

bool CAppStageBase::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    AppGuardedCall("bool CAppStageBase::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)\n",
                   "ClientMain/Stage/CAppStageBase", __LINE__,
                   [&]
                   {
                       if (m_pkCurrentState)
                           bHandled = m_pkCurrentState->WndProc(hWnd, uiMsg, wParam, lParam);
                   });
    return bHandled;
}

eUpdateState CAppStageBase::Update(float fAccumulateTime, float fDeltaTime)
{
    if (!m_pkCurrentState)
        return eErrorState;
    const eUpdateState eResult = m_pkCurrentState->Update(fAccumulateTime, fDeltaTime);
    if (eResult != eChangeState)
        return eResult;
    // An unknown next id leaves the old state current and entered, but this frame answers
    // eErrorState.
    if (!ChangeState(m_pkCurrentState->GetNextStateID()))
        return eErrorState;
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        if (CAppDataItem* pkItem = pkRegistry->Find("DID_STATENAME"))
            pkItem->SetText(m_pkCurrentState->GetTypeRecord()->GetName());
    }
    return eChangeState;
}

void CAppStageBase::PreRender(NiRenderer* pkRenderer)
{
    if (m_pkCurrentState)
        m_pkCurrentState->PreRender(pkRenderer);
}

void CAppStageBase::Render(NiRenderer* pkRenderer)
{
    if (m_pkCurrentState)
        m_pkCurrentState->Render(pkRenderer);
}

void CAppStageBase::RenderUI(NiRenderer* pkRenderer)
{
    if (!m_pkCurrentState || m_ucUIRender == 0)
        return;
    if (pkRenderer)
    {
        const int32_t iFrame = pkRenderer->GetFrameState();
        if ((iFrame == 1 || iFrame == 2) && pkRenderer->IsRenderTargetGroupInUse())
            pkRenderer->SetScreenSpaceCameraData();
    }
    m_pkCurrentState->RenderUI(pkRenderer);
}

bool CAppStageBase::Initialize()
{
    return CreateStates();
}

void CAppStageBase::Terminate()
{
    if (m_pkCurrentState)
        m_pkCurrentState->ExitState();
    DeleteAllStates();
}

bool CAppStageBase::AddState(CAppStageStateBase* pkState)
{
    if (!pkState || FindState(pkState->GetStateID()))
        return false;
    m_kStates.push_back(pkState);
    return true;
}

CAppStageStateBase* CAppStageBase::FindState(int32_t iStateID) const
{
    for (CAppStageStateBase* pkState : m_kStates)
    {
        if (pkState->GetStateID() == iStateID)
            return pkState;
    }
    return nullptr;
}

bool CAppStageBase::ChangeState(int32_t iStateID)
{
    CAppStageStateBase* pkState = FindState(iStateID);
    if (!pkState)
        return false;
    if (m_pkCurrentState)
        m_pkCurrentState->ExitState();
    // The pointer is set before EnterState, so code the new state calls on entry already finds it
    // as the current state.
    m_pkCurrentState = pkState;
    pkState->EnterState();
    return true;
}

bool CAppStageBase::CreateStates()
{
    return true;
}

void CAppStageBase::DeleteAllStates()
{
    // The list is emptied first: a state's destructor may run loader commands that look at the stage.
    std::vector<CAppStageStateBase*> kStates;
    kStates.swap(m_kStates);
    m_pkCurrentState = nullptr;
    for (CAppStageStateBase* pkState : kStates)
        delete pkState;
}

bool CAppStageBase::AddStatesInOrder(std::initializer_list<CAppStageStateBase*> kStates)
{
    bool bAdded = true;
    for (CAppStageStateBase* pkState : kStates)
    {
        // After a refusal the loop still runs on to delete the rest: with three states and the
        // second one's id taken, the first stays in the list and the other two are deleted.
        if (!bAdded || !pkState || !AddState(pkState))
        {
            bAdded = false;
            delete pkState;
        }
    }
    return bAdded;
}
