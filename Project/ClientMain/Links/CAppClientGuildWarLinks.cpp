/*
 * Hands guild-war messages to CAppGuildWarSystem through the CAppGuildWarServices pointer that
 * Install sets. Each message override passes the record and its length on unchanged and returns
 * the system's bool, so nothing is read or judged here. The overrides differ in the operation they
 * pick, and several operations have another name than their override, which matters when a message
 * is traced. WarpHome and OnBattleServerDead go to the same system without a record, while
 * ClearAreaName goes to the area-name message instead.
 */
#include "CAppClientGuildWarLinks.h"

#include "CAppAreaNameMessage.h"
#include "CAppGuildWarSystem.h"

namespace
{
// Registered by address, so it must outlive the registration; static storage ensures that while
// the game runs.
CAppClientGuildWarLinks s_kGuildWarLinks;
} // namespace

void CAppClientGuildWarLinks::Install()
{
    CAppGuildWarServices::Set(&s_kGuildWarLinks);
}

void CAppClientGuildWarLinks::Uninstall()
{
    // The comparison keeps a replacement installed in the meantime from being cleared along with
    // this object.
    if (CAppGuildWarServices::Get() == &s_kGuildWarLinks)
        CAppGuildWarServices::Set(nullptr);
}

void CAppClientGuildWarLinks::ClearAreaName()
{
    // A null pointer here means there is no message object and so nothing to clear. The message
    // overrides below call straight through GetInstance and need it to return an object.
    if (CAppAreaNameMessage* pkMessage = CAppAreaNameMessage::GetInstancePointer())
        pkMessage->ClearShown();
}

bool CAppClientGuildWarLinks::OnReservationResult(const char* pMsg, std::uint32_t uiLength)
{
    // The system's answer is the return value; a false is neither handled nor logged on this
    // level.
    return CAppGuildWarSystem::GetInstance()->OnReservationResult(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnReservationCancelResult(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnReservationCancel(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnInstanceServerReservateInfo(const char* pMsg, std::uint32_t uiLength)
{
    // Reservation info is handled as a call-in, apart from the reservation result, cancel and
    // state messages, which have operations of their own.
    return CAppGuildWarSystem::GetInstance()->OnCallIn(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnTerritoryInfo(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnTerritoryInfo(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnWarPhaseSync(const char* pMsg, std::uint32_t uiLength)
{
    // The sync message goes to OnPhaseInfo and the OnWarPhase message to OnPhaseChanged. Swapping
    // the two would still compile, since their signatures match.
    return CAppGuildWarSystem::GetInstance()->OnPhaseInfo(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnWarPhase(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnPhaseChanged(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnWarEntrance(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnUserEntered(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnRebirth(const char* pMsg, std::uint32_t uiLength)
{
    // Rebirth and resurrect are separate messages: this one goes to OnRespawn, the next to
    // OnResurrect.
    return CAppGuildWarSystem::GetInstance()->OnRespawn(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnResurrect(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnResurrect(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnPointEffect(const char* pMsg, std::uint32_t uiLength)
{
    // The point effect is taken as a score record; the message for a point's change of ownership
    // has its own override below.
    return CAppGuildWarSystem::GetInstance()->OnScore(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::PrintMessage_ObtainScoreBy(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->PrintMessage_ObtainScoreBy(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::CallChangePointOwnerShip(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->CallChangePointOwnerShip(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::CallDie(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->CallDie(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnWarGuilds(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnGuildNames(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnWarResult(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnBattleResult(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnTerritoryList(const char* pMsg, std::uint32_t uiLength)
{
    // The territory list feeds the ranking, while a single territory's info goes to
    // OnTerritoryInfo.
    return CAppGuildWarSystem::GetInstance()->OnRanking(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnTaxRateChanged(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnTaxRateChanged(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnTaxInfo(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnTaxInfo(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnTaxDrawout(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnTaxDrawnOut(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnTaxRates(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnTaxRates(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnReservationState(const char* pMsg, std::uint32_t uiLength)
{
    return CAppGuildWarSystem::GetInstance()->OnReservationState(pMsg, uiLength);
}

bool CAppClientGuildWarLinks::OnHomeServer(const char* pMsg, std::uint32_t uiLength)
{
    // The record goes to the home portal operation; the warp itself is a separate call, WarpHome.
    return CAppGuildWarSystem::GetInstance()->OnHomePortal(pMsg, uiLength);
}

void CAppClientGuildWarLinks::WarpHome()
{
    CAppGuildWarSystem::GetInstance()->WarpHome();
}

void CAppClientGuildWarLinks::OnBattleServerDead()
{
    CAppGuildWarSystem::GetInstance()->OnBattleServerDead();
}
