#include "CAppClientGuildWarLinks.h"

#include "CAppAreaNameMessage.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientGuildWarLinks s_kGuildWarLinks;
} // namespace

void CAppClientGuildWarLinks::Install()
{
    CAppGuildWarServices::Set(&s_kGuildWarLinks);
}

void CAppClientGuildWarLinks::Uninstall()
{
    if (CAppGuildWarServices::Get() == &s_kGuildWarLinks)
        CAppGuildWarServices::Set(nullptr);
}

void CAppClientGuildWarLinks::ClearAreaName()
{
    if (CAppAreaNameMessage* pkMessage = CAppAreaNameMessage::GetInstancePointer())
        pkMessage->ClearShown();
}

bool CAppClientGuildWarLinks::OnReservationResult(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnReservationCancelResult(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnInstanceServerReservateInfo(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnTerritoryInfo(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnWarPhaseSync(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnWarPhase(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnWarEntrance(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnRebirth(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnResurrect(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnPointEffect(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::PrintMessage_ObtainScoreBy(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::CallChangePointOwnerShip(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::CallDie(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnWarGuilds(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnWarResult(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnTerritoryList(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnTaxRateChanged(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnTaxInfo(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnTaxDrawout(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnTaxRates(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnReservationState(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

bool CAppClientGuildWarLinks::OnHomeServer(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return true;
}

void CAppClientGuildWarLinks::WarpHome()
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
}

void CAppClientGuildWarLinks::OnBattleServerDead()
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
}
