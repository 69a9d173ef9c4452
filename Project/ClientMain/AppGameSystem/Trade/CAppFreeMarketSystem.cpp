#include "CAppFreeMarketSystem.h"

#include <cstddef>

CAppFreeMarketSystem* CAppFreeMarketSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFreeMarketSystem;
    return ms_pkInstance;
}

CAppFreeMarketSystem::CAppFreeMarketSystem() = default;
CAppFreeMarketSystem::~CAppFreeMarketSystem() = default;

std::int32_t CAppFreeMarketSystem::GetEntryPrice(std::int32_t iLocation, std::int32_t iEntry) const
{
    const std::vector<std::int32_t>& kList = iLocation == 18 || iLocation == 19 ? m_kSellPrices : m_kShopPrices;
    if (iEntry < 0 || static_cast<std::size_t>(iEntry) >= kList.size())
        return -1;
    return kList[static_cast<std::size_t>(iEntry)];
}
