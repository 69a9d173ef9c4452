#include "CAppExitState.h"

#include "CAppCommandBase.h"
#include "CAppCommandQueue.h"

CAppExitState::~CAppExitState()
{
    delete m_pkPendingCommand;
}

void CAppExitState::SetPendingCommand(CAppCommandBase* pkCommand)
{
    if (pkCommand == m_pkPendingCommand)
        return;
    delete m_pkPendingCommand;
    m_pkPendingCommand = pkCommand;
}

void CAppExitState::PostPendingCommand()
{
    if (!m_pkPendingCommand)
        return;
    CAppCommandBase* pkCommand = m_pkPendingCommand;
    m_pkPendingCommand = nullptr;
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}
