#include "CAppGuildWarSystem.h"

#include "AppLog.h"

CAppGuildWarSystem* CAppGuildWarSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppGuildWarSystem;
    return ms_pkInstance;
}

CAppGuildWarSystem::CAppGuildWarSystem() = default;

CAppGuildWarSystem::~CAppGuildWarSystem() = default;

bool CAppGuildWarSystem::SetMode(int32_t iMode)
{
    if (iMode < eModeEntering || iMode > eModeNoWar)
        return false;
    if (iMode != m_iMode)
        m_fModeTime = 0.0f;
    m_iMode = iMode;
    return true;
}

void CAppGuildWarSystem::Update(float, float fDeltaTime)
{
    if (fDeltaTime > 0.0f)
        m_fModeTime += fDeltaTime;
    if (IsSettled() || m_bMoveLogged)
        return;
    m_bMoveLogged = true;
    WriteLog("guild war: the move between the world and the war server is not built; waiting in mode 0 or 1");
}

void CAppGuildWarSystem::EnterWarField()
{
    m_bInWarField = true;
    WriteLog(m_iMode == eModeInWar ? "guild war: battle field entered during a war"
                                   : "guild war: battle field entered with no war running");
}

void CAppGuildWarSystem::LeaveWarField()
{
    if (m_bInWarField)
        WriteLog("guild war: battle field left");
    m_bInWarField = false;
}

void CAppGuildWarSystem::Reset()
{
    m_bInWarField = false;
    SetMode(eModeNoWar);
}
