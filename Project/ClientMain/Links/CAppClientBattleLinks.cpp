#include "CAppClientBattleLinks.h"

#include "CAppUnansweredServices.h"

namespace
{
CAppClientBattleLinks s_kBattleLinks;
} // namespace

void CAppClientBattleLinks::Install()
{
    CAppBattleServices::Set(&s_kBattleLinks);
}

void CAppClientBattleLinks::Uninstall()
{
    if (CAppBattleServices::Get() == &s_kBattleLinks)
        CAppBattleServices::Set(nullptr);
}

void CAppClientBattleLinks::AddRequestNotice(const CAppBattleNotice&)
{
    ReportNotBuilt(CAppUnanswered::eBattleNotices);
}

void CAppClientBattleLinks::OnBattleInform(const CmdBattleInform&)
{
    ReportNotBuilt(CAppUnanswered::eBattleCommands);
}
