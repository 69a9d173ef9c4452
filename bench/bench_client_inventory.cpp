// The inventory's per-frame update over a full bag of 120 consumables with every cooldown group running, against a
// plain loop doing the same work in the same run: each bag item's update and the 20 groups' advance ("ratio",
// target at most 1.3). The inventory's update also advances the bag icons' cooldown display ("DID_INVENITEMLIST"),
// work the plain loop leaves out: "floor_ratio" is the plain loop with that icon list's update added, the least the
// inventory's frame must do. Wall time.
//
// Beside it, ten RefreshAll requests of one frame (skills learnt, levels gained) served by that frame's update,
// against a single RefreshAll and the same update ("ratio", target at most 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "AppItemKind.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemCooldownTable.h"
#include "CAppItemFactory.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
void BM_InventoryUpdateAgainstPlainLoop(benchmark::State& kState)
{
    // The engine starts once per process: here unless another benchmark of the run started it.
    if (!NiEngineGetInitSettings())
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    const std::filesystem::path kFolder =
        std::filesystem::temp_directory_path() / ("bench_inventory_" + std::to_string(::getpid()));
    auto spTables = std::make_unique<ItemTableTree>(kFolder.string(), 5);
    if (!spTables->IsLoaded())
    {
        kState.SkipWithError("the item tables did not load");
        return;
    }
    CreateDataRegistries();
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    pkInventory->ApplyBagSize(CAppInventorySystem::BAG_SLOT_CNT);
    std::vector<CAppItemBase*> kItems;
    for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
    {
        CAppItemBase* pkItem =
            CAppItemFactory::GetInstance()->CreateItem(std::uint16_t(usSlot + 1), std::uint8_t(usSlot),
                                                       item_tbl_consume, std::uint16_t(usSlot % 5), nullptr, 0, 1, 0);
        if (!pkItem || !pkInventory->PlaceNewItem(pkItem, 0, usSlot))
        {
            delete pkItem;
            break;
        }
        kItems.push_back(pkItem);
    }
    if (kItems.size() != CAppInventorySystem::BAG_SLOT_CNT)
        kState.SkipWithError("the bag did not take 120 items");
    // Long cooldowns so every group keeps running through the whole measurement.
    CAppItemCooldownTable kPlainGroups;
    for (std::int32_t iGroup = 0; iGroup < CAppItemCooldownTable::GROUP_COUNT; ++iGroup)
    {
        pkInventory->StartCooldown(iGroup, 1.0e6f);
        kPlainGroups.Start(iGroup, 1.0e6f);
    }
    pkInventory->RefreshBagSlots();
    CAppDataItem* pkBagIcons = CAppDataRegistry::GetInstance()->Find("DID_INVENITEMLIST");
    if (!pkBagIcons)
        kState.SkipWithError("the inventory made no bag icon list");

    constexpr int FRAMES = 200;
    constexpr float DELTA = 1.0f / 60.0f;
    double dInventory = 0.0, dPlain = 0.0, dFloor = 0.0;
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        const auto kStart = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i)
            pkInventory->Update(fTime + float(i) * DELTA, DELTA);
        const auto kMiddle = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i)
        {
            for (CAppItemBase* pkItem : kItems)
                pkItem->Update(fTime + float(i) * DELTA, DELTA);
            kPlainGroups.Advance(DELTA);
        }
        const auto kEnd = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES && pkBagIcons; ++i)
        {
            for (CAppItemBase* pkItem : kItems)
                pkItem->Update(fTime + float(i) * DELTA, DELTA);
            kPlainGroups.Advance(DELTA);
            pkBagIcons->Update(fTime + float(i) * DELTA, DELTA);
        }
        const auto kFloorEnd = std::chrono::steady_clock::now();
        dFloor += std::chrono::duration<double>(kFloorEnd - kEnd).count();
        fTime += FRAMES * DELTA;
        dInventory += std::chrono::duration<double>(kMiddle - kStart).count();
        dPlain += std::chrono::duration<double>(kEnd - kMiddle).count();
        kState.SetIterationTime(std::chrono::duration<double>(kMiddle - kStart).count());
    }
    // The work must have happened: the groups still run and every slot still shows its item.
    if (pkInventory->GetCooldownTable().IsReady(0) || kPlainGroups.IsReady(0) || pkInventory->CountFreeBagSlots() != 0)
        kState.SkipWithError("the inventory's frames did not keep the bag and the cooldowns");
    kState.counters["ratio"] = dPlain > 0.0 ? dInventory / dPlain : 0.0;
    kState.counters["floor_ratio"] = dPlain > 0.0 ? dFloor / dPlain : 0.0;
    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    DestroyDataRegistries();
    spTables.reset();
    std::error_code kError;
    std::filesystem::remove_all(kFolder, kError);
}
BENCHMARK(BM_InventoryUpdateAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Counts the notifications of the inventory's icon lists: both sides of the refresh benchmark must notify alike.
class NotifyCounter : public CAppDataObserver
{
public:
    void OnNotify(std::int32_t, std::uint32_t, void*) override { ++m_uiCount; }
    std::uint64_t m_uiCount = 0;
};

void BM_CoalescedRefreshAgainstSingleRefresh(benchmark::State& kState)
{
    if (!NiEngineGetInitSettings())
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    const std::filesystem::path kFolder =
        std::filesystem::temp_directory_path() / ("bench_refresh_" + std::to_string(::getpid()));
    auto spTables = std::make_unique<ItemTableTree>(kFolder.string(), 5);
    if (!spTables->IsLoaded())
    {
        kState.SkipWithError("the item tables did not load");
        return;
    }
    CreateDataRegistries();
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    pkInventory->ApplyBagSize(CAppInventorySystem::BAG_SLOT_CNT);
    std::uint32_t uiPlaced = 0;
    for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
    {
        CAppItemBase* pkItem =
            CAppItemFactory::GetInstance()->CreateItem(std::uint16_t(usSlot + 1), std::uint8_t(usSlot),
                                                       item_tbl_consume, std::uint16_t(usSlot % 5), nullptr, 0, 1, 0);
        if (!pkItem || !pkInventory->PlaceNewItem(pkItem, 0, usSlot))
        {
            delete pkItem;
            break;
        }
        ++uiPlaced;
    }
    CAppDataItem* pkBagIcons = CAppDataRegistry::GetInstance()->Find("DID_INVENITEMLIST");
    NotifyCounter kCounter;
    if (uiPlaced != CAppInventorySystem::BAG_SLOT_CNT || !pkBagIcons)
        kState.SkipWithError("the bag did not take 120 items");
    else
        pkBagIcons->AddObserver(&kCounter);

    constexpr int REQUESTS = 10;
    constexpr float DELTA = 1.0f / 60.0f;
    double dCoalesced = 0.0, dSingle = 0.0;
    float fTime = 0.0f;
    bool bSameWork = true;
    for (auto _ : kState)
    {
        const std::uint64_t uiBefore = kCounter.m_uiCount;
        const auto kStart = std::chrono::steady_clock::now();
        for (int i = 0; i < REQUESTS; ++i)
            pkInventory->RequestRefreshAll();
        pkInventory->Update(fTime, DELTA);
        const auto kMiddle = std::chrono::steady_clock::now();
        const std::uint64_t uiCoalesced = kCounter.m_uiCount - uiBefore;
        pkInventory->RefreshAll();
        pkInventory->Update(fTime + DELTA, DELTA);
        const auto kEnd = std::chrono::steady_clock::now();
        const std::uint64_t uiSingle = kCounter.m_uiCount - uiBefore - uiCoalesced;
        // Both frames refresh every slot once: the same notifications, and more than none.
        bSameWork = bSameWork && uiCoalesced == uiSingle && uiSingle >= CAppInventorySystem::BAG_SLOT_CNT;
        fTime += 2.0f * DELTA;
        dCoalesced += std::chrono::duration<double>(kMiddle - kStart).count();
        dSingle += std::chrono::duration<double>(kEnd - kMiddle).count();
        kState.SetIterationTime(std::chrono::duration<double>(kMiddle - kStart).count());
    }
    if (!bSameWork || pkInventory->IsRefreshAllPending())
        kState.SkipWithError("the requested refresh did not do what a single refresh does");
    kState.counters["ratio"] = dSingle > 0.0 ? dCoalesced / dSingle : 0.0;
    // Removal does not tell the observer: it forgets the list itself, which the registries destroy below.
    if (pkBagIcons)
    {
        pkBagIcons->RemoveObserver(&kCounter);
        kCounter.OnDetach(pkBagIcons);
    }
    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    DestroyDataRegistries();
    spTables.reset();
    std::error_code kError;
    std::filesystem::remove_all(kFolder, kError);
}
BENCHMARK(BM_CoalescedRefreshAgainstSingleRefresh)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
