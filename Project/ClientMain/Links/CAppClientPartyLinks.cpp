#include "CAppClientPartyLinks.h"

#include "CAppDataTableManager.h"
#include "CAppGameOptions.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientPartyLinks s_kPartyLinks;
} // namespace

void CAppClientPartyLinks::Install()
{
    CAppPartyNetServices::Set(&s_kPartyLinks);
}

void CAppClientPartyLinks::Uninstall()
{
    if (CAppPartyNetServices::Get() == &s_kPartyLinks)
        CAppPartyNetServices::Set(nullptr);
}

void CAppClientPartyLinks::OpenRequestNotice(const CAppPartyRequest&)
{
    ReportNotBuilt(CAppUnanswered::ePartyRequestNotice);
}

void CAppClientPartyLinks::OpenLootDice(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::ePartyLootWindow);
}

void CAppClientPartyLinks::HideLootDice()
{
    ReportNotBuilt(CAppUnanswered::ePartyLootWindow);
}

std::string CAppClientPartyLinks::GetItemNameByCode(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const char* pcName = pkTables && pcCode ? pkTables->GetItemNameByCode(pcCode) : nullptr;
    return pcName ? pcName : "";
}

std::string CAppClientPartyLinks::GetItemName(std::uint8_t ucKind, std::uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const char* pcName = pkTables ? pkTables->GetItemName(ucKind, usIndex) : nullptr;
    return pcName ? pcName : "";
}

void CAppClientPartyLinks::OnJoinedParty()
{
    ReportNotBuilt(CAppUnanswered::ePartyTutorialEvent);
}

bool CAppClientPartyLinks::IsPartyRefused()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsPartyRefused();
}

bool CAppClientPartyLinks::IsPickUpShown()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsItemLootingShown();
}
