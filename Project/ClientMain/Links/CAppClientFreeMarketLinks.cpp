#include "CAppClientFreeMarketLinks.h"

#include "CAppClientSocialOutput.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientFreeMarketLinks s_kFreeMarketLinks;

void FreeMarket()
{
    ReportNotBuilt(CAppUnanswered::eFreeMarket);
}
} // namespace

void CAppClientFreeMarketLinks::Install()
{
    CAppFreeMarketMsgProtocolManager::SetServices(&s_kFreeMarketLinks);
}

void CAppClientFreeMarketLinks::Uninstall()
{
    if (CAppFreeMarketMsgProtocolManager::GetServices() == &s_kFreeMarketLinks)
        CAppFreeMarketMsgProtocolManager::SetServices(nullptr);
}

void CAppClientFreeMarketLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

std::uint32_t CAppClientFreeMarketLinks::GetKeptVersion()
{
    return m_uiVersion;
}

void CAppClientFreeMarketLinks::SetKeptVersion(std::uint32_t uiVersion)
{
    m_uiVersion = uiVersion;
}

void CAppClientFreeMarketLinks::SetMarket(std::uint32_t, std::uint32_t, std::uint8_t, const char*, std::uint32_t)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::SetMarketValue(std::uint32_t)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::SetMarketList(std::uint32_t, std::uint32_t, const std::vector<CAppMarketListEntry>&)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::AddMarketItem(const char*, std::uint32_t)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::RemoveMarketItem(std::uint16_t)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::OnMarketOpened()
{
    ShowMessage("PCFREEMARKET_START_MSG", {});
    FreeMarket();
}

void CAppClientFreeMarketLinks::OnMarketClosed()
{
    ShowMessage("PCFREEMARKET_END_MSG", {});
    FreeMarket();
}

void CAppClientFreeMarketLinks::SetSearchResult(std::uint32_t, const char*, std::uint32_t)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::Refresh(std::uint32_t, std::uint32_t)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::OnBought(std::uint32_t, std::int16_t, std::uint16_t)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::OnItemSold(std::uint32_t, std::uint16_t, std::uint16_t, const std::string& kName)
{
    ShowMessage("FREEMARKET_BUY_MSG3", {kName});
    FreeMarket();
}

void CAppClientFreeMarketLinks::SetMarketState(std::uint8_t)
{
    FreeMarket();
}

void CAppClientFreeMarketLinks::RenameMarket(std::uint32_t, const std::string&)
{
    FreeMarket();
}
