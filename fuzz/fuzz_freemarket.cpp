// Fuzzes the personal shops: a family-28 message goes through the network manager's handler table into the real
// CAppFreeMarketSystem, answered as the running client answers it (its free-market link compiled in). Before each
// input the shop list is open with two shops (one selected) and the own shop holds two items; afterwards the
// system's later steps run on what was accepted: every row, shop and item is read and checked (at most 20 items,
// bounded seal and fusion counts), the search, a selection, a purchase, taking back, naming and opening the own
// shop, a sale, the selling time's frames, the windows' data items, views and hot key, then the resets of a new world.
//
// Input: byte 0 flags (bit 0: the own shop window open at the NPC; bit 1: the own shop selling; bit 2: search
// on), byte 1 the subtype; the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "AppItemKind.h"
#include "CAppClientFreeMarketLinks.h"
#include "CAppDataRegistry.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppFreeMarketSystem.h"
#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppMarketShopInfo.h"
#include "CAppMyMarketShopInfo.h"
#include "CAppNetworkManager.h"
#include "CAppStructData.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
volatile std::size_t g_stMarketSink = 0;

struct MarketHarness
{
    MarketHarness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        m_pkNetwork = CAppNetworkManager::Create();
        m_kTableFolder = std::filesystem::temp_directory_path() / ("fuzzmarket_" + std::to_string(::getpid()));
        m_spTables = std::make_unique<ItemTableTree>(m_kTableFolder.string());
        // The windows' data items are made with the system, into this registry.
        CAppDataRegistry::GetInstance();
        CAppClientFreeMarketLinks::Install();
    }
    ~MarketHarness()
    {
        CAppClientFreeMarketLinks::Uninstall();
        CAppFreeMarketSystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        m_spTables.reset();
        std::error_code kError;
        std::filesystem::remove_all(m_kTableFolder, kError);
        CAppNetworkManager::Destroy();
    }
    CAppNetworkManager* m_pkNetwork = nullptr;
    std::filesystem::path m_kTableFolder;
    std::unique_ptr<ItemTableTree> m_spTables;
};

void PutLE(std::string& k, std::size_t stAt, std::uint32_t uiValue, int iBytes)
{
    for (int i = 0; i < iBytes; ++i)
        k[stAt + static_cast<std::size_t>(i)] = static_cast<char>((uiValue >> (8 * i)) & 0xFF);
}

// A shop record with two consumables for sale.
std::string StarterShop(std::uint16_t usIndex, std::uint32_t uiID, char cName)
{
    std::string k(107 + 2 * 510, '\0');
    PutLE(k, 0, usIndex, 2);
    PutLE(k, 2, uiID, 4);
    PutLE(k, 6, static_cast<std::uint8_t>(cName), 2);
    PutLE(k, 60, static_cast<std::uint8_t>(cName), 2);
    k[106] = 2;
    for (std::size_t i = 0; i < 2; ++i)
    {
        const std::size_t st = 107 + 510 * i;
        k[st] = static_cast<char>(item_tbl_consume);
        PutLE(k, st + 1, 1, 2);
        PutLE(k, st + 5, 4, 2);
        PutLE(k, st + 7, 50, 4);
        PutLE(k, st + 11, static_cast<std::uint32_t>(uiID + i), 2);
    }
    return k;
}

std::size_t UseShop(const CAppMarketShopInfo& kShop)
{
    std::size_t stSum = kShop.GetName().size() + kShop.GetSeller().size() + kShop.GetIndex();
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < 24; ++i)
        if (const CAppMarketSellItem* pkItem = kShop.GetItem(i))
        {
            ++uiCount;
            if (i >= CAppMarketShopInfo::ITEM_CNT || !pkItem->m_pkItem || pkItem->m_pkItem->GetSealOptionCount() > 5 ||
                pkItem->m_pkItem->GetFusionOptionCount() > 10)
                __builtin_trap(); // at most 20 items, options bounded by their records
            stSum += pkItem->m_usAmount + pkItem->m_uiPrice + pkItem->m_pkItem->GetSerial();
        }
    if (uiCount != kShop.GetItemCount())
        __builtin_trap();
    return stSum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    static MarketHarness s_kHarness;
    if (stSize < 2)
        return 0;
    const std::uint8_t ucFlags = pucData[0];
    CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstance();
    pkMarket->OpenMarketList();
    std::string kPage;
    for (const std::string& kShop : {StarterShop(1, 100, 'A'), StarterShop(2, 200, 'B')})
    {
        std::string kLength(4, '\0');
        PutLE(kLength, 0, static_cast<std::uint32_t>(kShop.size()), 4);
        kPage += kLength + kShop;
    }
    pkMarket->OnListPage(0, 3, 2, kPage.data(), static_cast<std::uint32_t>(kPage.size()));
    pkMarket->SelectShop(1);
    const std::string kOwn = std::string("b01\0\0\0\0", 7) + StarterShop(0, 300, 'C');
    pkMarket->OnMyShopInfo(600, 4, true, kOwn.data(), static_cast<std::uint32_t>(kOwn.size()));
    if (ucFlags & 1)
        pkMarket->OpenMyShop();
    if (ucFlags & 2)
        pkMarket->OnShopOpened(5, 300);
    if (ucFlags & 4)
        pkMarket->Search("B");

    s_kHarness.m_pkNetwork->DispatchMessage(0, 0, 28, pucData[1], reinterpret_cast<const char*>(pucData + 2),
                                            static_cast<std::uint32_t>(stSize - 2));

    std::size_t stSum = 0;
    for (const CAppFreeMarketSystem::ShopRow& kRow : pkMarket->GetShopRows())
        stSum += kRow.m_kText.size() + kRow.m_bGrey;
    for (std::size_t i = 0; i < pkMarket->GetShopCount(); ++i)
        stSum += UseShop(*pkMarket->GetShop(i));
    if (const CAppMyMarketShopInfo* pkOwn = pkMarket->GetMyShop())
    {
        stSum += UseShop(*pkOwn) + pkOwn->GetTimeKey().size() + pkOwn->GetAreaName().size();
        if (pkOwn->GetCapacity() > static_cast<std::int32_t>(CAppMarketShopInfo::ITEM_CNT))
            __builtin_trap();
    }
    for (const CAppFreeMarketSystem::ItemRow& kRow : pkMarket->GetItemRows())
        stSum += kRow.m_kName.size() + kRow.m_kPrice.size() + static_cast<std::size_t>(kRow.m_iPosition);
    // The windows' data items show what was accepted: one row per shop row, at most 20 goods and own-shop icons.
    const CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    const auto* pkRows = static_cast<const CAppStructListData*>(pkRegistry->Find("DID_MARKETLIST"));
    if (!pkRows || pkRows->GetCount() != pkMarket->GetShopRows().size())
        __builtin_trap();
    for (const char* pcIcons : {"DID_USERMARKET_ICONLIST", "DID_AVATARMARKET_ICONLIST"})
    {
        const auto* pkIcons = static_cast<const CAppIconListData*>(pkRegistry->Find(pcIcons));
        if (!pkIcons || pkIcons->GetUsedCount() > CAppMarketShopInfo::ITEM_CNT)
            __builtin_trap();
    }
    pkMarket->ShowListView();
    pkMarket->ShowIconView();
    pkMarket->ToggleMyShop();
    pkMarket->ToggleMyShop();
    // The player's later steps; without a targeted NPC no request leaves.
    pkMarket->Search("A");
    pkMarket->ShowAll();
    pkMarket->SelectShop(pucData[1] % 4);
    pkMarket->SelectShopItem(0, 0xFFFF);
    pkMarket->BuySelectedItem(1);
    pkMarket->TakeBackSlot(pucData[1] % 21, 0xFFFF);
    pkMarket->OpenShopRequest(std::string("100%s") + static_cast<char>(pucData[1]));
    pkMarket->OnItemSold(300, 1, "Buyer");
    pkMarket->OnCapacity(pucData[1]);
    for (int i = 0; i < 3; ++i)
        pkMarket->Update(0.75f);
    stSum += pkMarket->GetLeftTimeText().size() + pkMarket->GetStamp();
    for (std::int32_t i = 0; i < 20; ++i)
        stSum += static_cast<std::size_t>(pkMarket->GetEntryPrice(i % 2 ? 18 : 17, i) + 1);
    g_stMarketSink = g_stMarketSink + stSum;

    // A new world's resets leave nothing behind.
    pkMarket->CloseMyShop(true);
    pkMarket->CloseMarketList();
    pkMarket->Reset();
    pkMarket->BindUI();
    if (pkMarket->GetShopCount() != 0 || pkMarket->GetMyShop())
        __builtin_trap();
    return 0;
}
