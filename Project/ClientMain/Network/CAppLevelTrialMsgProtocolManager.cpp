/*
 * Decodes the level trial family's payloads and passes their values to CAppLevelTrialSystem. The
 * constructor gives the base class the family number and the handler table. Each table entry wraps
 * its handler in WhenActive, so the suspension test happens there and a direct call to a handler
 * skips it. The reading handlers call the system only after their reads or length test succeeded,
 * so a refused message changes nothing.
 */
#include "CAppLevelTrialMsgProtocolManager.h"

#include "CAppLevelTrialSystem.h"
#include "CAppMsgReader.h"

const CAppMsgHandlerEntry CAppLevelTrialMsgProtocolManager::ms_akHandlers[] = {
    {2, &WhenActive<&RecvTowerRequestResult>}, {3, &WhenActive<&RecvTowerWaitOrder>},
    {4, &WhenActive<&RecvTowerEnterAsk>},      {5, &WhenActive<&RecvTowerState>},
    {8, &WhenActive<&RecvTowerRanking>},       {9, &WhenActive<&RecvTowerResult>},
    {11, &WhenActive<&RecvTowerNoOp>},
};

CAppLevelTrialMsgProtocolManager::CAppLevelTrialMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

bool CAppLevelTrialMsgProtocolManager::RecvTowerRequestResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    CAppLevelTrialSystem::GetInstance()->OnRequestResult(uiCode);
    return true;
}

bool CAppLevelTrialMsgProtocolManager::RecvTowerWaitOrder(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiPlace = 0;
    if (!kReader.U32(uiPlace))
        return false;
    // The system casts the place back to unsigned, so even a value above the signed range is shown
    // as it came.
    CAppLevelTrialSystem::GetInstance()->OnWaitOrder(static_cast<std::int32_t>(uiPlace));
    return true;
}

bool CAppLevelTrialMsgProtocolManager::RecvTowerEnterAsk(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiSeconds = 0;
    if (!kReader.U32(uiSeconds))
        return false;
    CAppLevelTrialSystem::GetInstance()->OnEnterAccept(static_cast<std::int32_t>(uiSeconds));
    return true;
}

bool CAppLevelTrialMsgProtocolManager::RecvTowerState(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppLevelTrialSystem::TowerState kState;
    // The reads follow the wire order and stop at the first that fails; together they need 1 + 1 +
    // 4 + 1 + 1 = 8 bytes.
    if (!kReader.U8(kState.m_ucState) || !kReader.Skip(1) || !kReader.U32(kState.m_uiRemainingMs) ||
        !kReader.U8(kState.m_ucFloor) || !kReader.U8(kState.m_ucFloorCount))
        return false;
    CAppLevelTrialSystem::GetInstance()->OnTowerMessage(kState);
    return true;
}

bool CAppLevelTrialMsgProtocolManager::RecvTowerRanking(const char* pMsg, std::uint32_t uiLength)
{
    // OnRankData gets the pointer without a length and copies a fixed 360 bytes, so the size must
    // be tested here. Extra bytes are ignored.
    if (!pMsg || uiLength < CAppLevelTrialSystem::RANKING_SIZE)
        return false;
    CAppLevelTrialSystem::GetInstance()->OnRankData(reinterpret_cast<const std::uint8_t*>(pMsg));
    return true;
}

bool CAppLevelTrialMsgProtocolManager::RecvTowerResult(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < CAppLevelTrialSystem::RESULT_SIZE)
        return false;
    CAppLevelTrialSystem::GetInstance()->OnTowerOut(reinterpret_cast<const std::uint8_t*>(pMsg));
    return true;
}

bool CAppLevelTrialMsgProtocolManager::RecvTowerNoOp(const char*, std::uint32_t)
{
    return true;
}
