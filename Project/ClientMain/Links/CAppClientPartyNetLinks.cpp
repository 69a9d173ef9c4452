#include "CAppClientPartyNetLinks.h"

#include "CAppDataTableManager.h"
#include "CAppGameOptions.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientPartyNetLinks s_kPartyNetLinks;
} // namespace

void CAppClientPartyNetLinks::Install()
{
    CAppPartyNetServices::Set(&s_kPartyNetLinks);
}

void CAppClientPartyNetLinks::Uninstall()
{
    if (CAppPartyNetServices::Get() == &s_kPartyNetLinks)
        CAppPartyNetServices::Set(nullptr);
}

void CAppClientPartyNetLinks::OpenRequestNotice(const CAppPartyRequest&)
{
    ReportNotBuilt(CAppUnanswered::ePartyRequestNotice);
}

void CAppClientPartyNetLinks::OpenLootDice(const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::ePartyLootWindow);
}

void CAppClientPartyNetLinks::HideLootDice()
{
    ReportNotBuilt(CAppUnanswered::ePartyLootWindow);
}

std::string CAppClientPartyNetLinks::GetItemNameByCode(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const char* pcName = pkTables && pcCode ? pkTables->GetItemNameByCode(pcCode) : nullptr;
    return pcName ? pcName : "";
}

std::string CAppClientPartyNetLinks::GetItemName(std::uint8_t ucKind, std::uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const char* pcName = pkTables ? pkTables->GetItemName(ucKind, usIndex) : nullptr;
    return pcName ? pcName : "";
}

void CAppClientPartyNetLinks::OnJoinedParty()
{
    ReportNotBuilt(CAppUnanswered::ePartyTutorialEvent);
}

bool CAppClientPartyNetLinks::IsPartyRefused()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsPartyRefused();
}

bool CAppClientPartyNetLinks::IsPickUpShown()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsItemLootingShown();
}
