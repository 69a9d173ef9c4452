// The quick-slot bar's refresh of its 60 land slots (a main row and four extension rows) with 40 consumable links
// against a bag of 120 consumables of 40 types, against a direct loop in the same run that builds the same icons
// into the same icon lists: one first-stack lookup per link from a map made once per pass, the link mark, the
// cooldown and the colour, then the entry stored ("ratio", target at most 1.5). A refresh that scanned the bag for
// every link would do about 60 x 120 item tests per pass. Wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "AppItemKind.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppItemFactory.h"
#include "CAppLinkObjects.h"
#include "CAppQuickSlotSystem.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "NiColor.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
constexpr std::uint16_t TYPES = 40;
constexpr std::uint16_t LINKS = 40;
constexpr std::uint16_t LAND_SLOTS = 60;

const char* const s_apcLists[] = {"DID_QUICKSLOTICONLIST", "DID_QUICKSLOTICONLIST1", "DID_QUICKSLOTICONLIST2",
                                  "DID_QUICKSLOTICONLIST3", "DID_QUICKSLOTICONLIST4"};

// The reference: the same icons made by a loop that looks each link's first stack up in a map of the bag.
void BuildDirectly(CAppQuickSlotSystem& kBar, CAppInventorySystem& kInven, CAppIconListData* const* ppkLists)
{
    std::unordered_map<std::uint32_t, CAppItemBase*> kFirst;
    kFirst.reserve(CAppInventorySystem::BAG_SLOT_CNT);
    for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
        if (CAppItemBase* pkItem = kInven.GetBagItem(usSlot))
            kFirst.emplace((std::uint32_t(pkItem->GetItemType()) << 16) | pkItem->GetItemIndex(), pkItem);
    for (std::uint16_t usSlot = 0; usSlot < LAND_SLOTS; ++usSlot)
    {
        CAppIconListData* pkList = ppkLists[usSlot / 12];
        CAppGameObjectBase* pkObject = kBar.GetSlotObject(usSlot);
        CAppIconData* pkIcon = pkObject ? pkObject->CreateIcon() : nullptr;
        if (!pkIcon)
        {
            pkList->RemoveAt(usSlot % 12);
            continue;
        }
        const auto* pkLink = static_cast<const CAppLinkConsumItem*>(pkObject);
        const auto kAt = kFirst.find((std::uint32_t(pkLink->GetItemType()) << 16) | pkLink->GetItemIndex());
        if (kAt != kFirst.end())
        {
            pkIcon->SetMarked(false);
            float fTotal = 0.0f;
            float fElapsed = 0.0f;
            kAt->second->GetCoolTime(fTotal, fElapsed);
            pkIcon->SetCoolTime(fTotal, fElapsed);
            pkIcon->SetColor(NiColor(1.0f, 1.0f, 1.0f));
        }
        if (!pkList->SetAt(usSlot % 12, pkIcon))
            delete pkIcon;
    }
}

void BM_QuickSlotRefreshAgainstDirectLoop(benchmark::State& kState)
{
    if (!NiEngineGetInitSettings())
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    const std::filesystem::path kFolder =
        std::filesystem::temp_directory_path() / ("bench_quickslots_" + std::to_string(::getpid()));
    std::filesystem::create_directories(kFolder);
    auto spTables = std::make_unique<ItemTableTree>(kFolder.string(), TYPES);
    if (!spTables->IsLoaded())
    {
        kState.SkipWithError("the item tables did not load");
        return;
    }
    CreateDataRegistries();
    {
        InventoryBagServices kBagServices;
        CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
        pkInven->ApplyBagSize(CAppInventorySystem::BAG_SLOT_CNT);
        // Three stacks of each of the 40 types; the later types' first stacks sit deep in the bag.
        std::uint16_t usPlaced = 0;
        for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
            if (AddBagItem(*pkInven, std::uint16_t(usSlot + 1), item_tbl_consume, std::uint16_t(usSlot / 3), usSlot, 2))
                ++usPlaced;
        auto* pkBar = new CAppQuickSlotSystem((kFolder / "QuickSlot.ini").string().c_str());
        pkBar->SetSet(CAppQuickSlotSystem::MAX_SET);
        // Links of the 40 types, in reverse, over the first 40 land slots; the other 20 stay empty.
        for (std::uint16_t usLink = 0; usLink < LINKS; ++usLink)
        {
            CAppItemBase* pkItem = pkInven->GetBagItem(std::uint16_t((TYPES - 1 - usLink) * 3));
            pkBar->SetSlot(usLink, pkItem ? pkItem->CreateLink() : nullptr);
        }
        CAppIconListData* apkLists[5] = {};
        for (int i = 0; i < 5; ++i)
            apkLists[i] = static_cast<CAppIconListData*>(CAppDataRegistry::GetInstance()->Find(s_apcLists[i]));
        if (usPlaced != CAppInventorySystem::BAG_SLOT_CNT || !apkLists[4] || !pkBar->GetSlotObject(LINKS - 1))
            kState.SkipWithError("the bag, the links or the icon lists were not made");

        constexpr int PASSES = 20;
        double dBar = 0.0, dDirect = 0.0;
        bool bSame = true;
        for (auto _ : kState)
        {
            const auto kStart = std::chrono::steady_clock::now();
            for (int i = 0; i < PASSES; ++i)
                pkBar->RefreshSlots();
            const auto kMiddle = std::chrono::steady_clock::now();
            for (int i = 0; i < PASSES && apkLists[4]; ++i)
                BuildDirectly(*pkBar, *pkInven, apkLists);
            const auto kEnd = std::chrono::steady_clock::now();
            dBar += std::chrono::duration<double>(kMiddle - kStart).count();
            dDirect += std::chrono::duration<double>(kEnd - kMiddle).count();
            kState.SetIterationTime(std::chrono::duration<double>(kMiddle - kStart).count());
            // The work must have happened: a linked slot shows an icon, an empty one none.
            bSame = bSame && pkBar->GetIcon(0) && pkBar->GetIcon(LINKS - 1) && !pkBar->GetIcon(LINKS);
        }
        if (!bSame)
            kState.SkipWithError("the refresh did not leave the bar's icons");
        kState.counters["ratio"] = dDirect > 0.0 ? dBar / dDirect : 0.0;
        CAppQuickSlotSystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
    }
    DestroyDataRegistries();
    spTables.reset();
    std::error_code kError;
    std::filesystem::remove_all(kFolder, kError);
}
BENCHMARK(BM_QuickSlotRefreshAgainstDirectLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
