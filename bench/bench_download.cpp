// The download's item block: one (17, 11) message of 200 short item records through the network manager's
// DispatchMessage, each record becoming an item of the item factory that the inventory takes (two placement
// passes, the serial check), against the same records' fields copied into a std::vector of structs. Each iteration
// times both; vs_vector is the dispatch's time over the reference's (the goal is at most 3). BM_CreateOnly200 is the
// floor: the 200 items created by the factory and placed, with nothing decoded. The items are deleted outside the
// timing, as the reference's vector is emptied.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "AppItemKind.h"
#include "BenchSilentBoxes.h"
#include "CAppDownGameServicesStub.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppNetworkManager.h"
#include "ItemTableTree.h"
#include "NetPayloadWriters.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "TestFolder.h"

namespace
{
constexpr std::uint32_t ITEMS = 200;

// An inventory that takes every item, keyed by serial as the real one.
class BenchInventory : public CAppItemHolder
{
public:
    bool HasItemSerial(std::uint16_t usSerial) override { return m_kSerials.count(usSerial) != 0; }
    bool PlaceItem(CAppItemBase* pkItem, std::uint8_t ucStorage, std::uint16_t usPosition) override
    {
        pkItem->SetStorage(ucStorage);
        pkItem->SetSlot(usPosition);
        m_kSerials.insert(pkItem->GetSerial());
        m_kItems.emplace_back(pkItem);
        return true;
    }
    void Clear()
    {
        m_kSerials.clear();
        m_kItems.clear();
    }
    std::unordered_set<std::uint16_t> m_kSerials;
    std::vector<std::unique_ptr<CAppItemBase>> m_kItems;
};

class BenchDownServices : public CAppDownGameServicesStub
{
public:
    CAppItemHolder& GetInventory() override { return m_kInventory; }
    BenchInventory m_kInventory;
};

struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_pkNetwork = CAppNetworkManager::Create();
        // The tables' rows come from the engine's heap, started above.
        m_spTables = std::make_unique<ItemTableTree>(m_kFolder.Path());
        CAppDownGameServices::Set(&m_kServices);
    }
    BenchSilentBoxes m_kBoxes;
    CAppNetworkManager* m_pkNetwork = nullptr;
    TestFolder m_kFolder;
    std::unique_ptr<ItemTableTree> m_spTables;
    BenchDownServices m_kServices;
};

// One harness for both benchmarks: the network manager and the tables exist once per process.
Harness& GetHarness()
{
    static Harness kHarness;
    return kHarness;
}

// 200 consumables over four table rows, every fourth without a slot.
nettest::Bytes ItemBlock()
{
    std::vector<nettest::ShortItem> kItems;
    for (std::uint32_t i = 0; i < ITEMS; ++i)
        kItems.push_back({item_tbl_consume, static_cast<std::uint16_t>(i % 4), 0,
                          static_cast<std::uint16_t>(i % 4 == 3 ? 0xFFFF : i), static_cast<std::uint8_t>(i),
                          static_cast<std::uint16_t>(1000 + i), 0});
    return nettest::ItemBlockPayload(0, 66, kItems);
}

void BM_ItemBlock200(benchmark::State& kState)
{
    Harness& kHarness = GetHarness();
    if (!kHarness.m_spTables->IsLoaded())
    {
        kState.SkipWithError("the item tables did not load");
        return;
    }
    const nettest::Bytes kBlock = ItemBlock();
    const char* pcBlock = reinterpret_cast<const char*>(kBlock.data());
    BenchInventory& kInventory = kHarness.m_kServices.m_kInventory;
    std::vector<nettest::ShortItem> kReference;
    using Clock = std::chrono::steady_clock;
    double dDispatch = 0.0;
    double dReference = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        if (!kHarness.m_pkNetwork->DispatchMessage(0, 0, 17, 11, pcBlock, static_cast<std::uint32_t>(kBlock.size())))
        {
            kState.SkipWithError("the item block was refused");
            return;
        }
        const auto kMiddle = Clock::now();
        const char* pc = pcBlock + 8;
        for (std::uint32_t i = 0; i < ITEMS; ++i, pc += 10)
        {
            nettest::ShortItem kRecord;
            std::memcpy(&kRecord.m_ucType, pc, 1);
            std::memcpy(&kRecord.m_usIndex, pc + 1, 2);
            std::memcpy(&kRecord.m_ucStorage, pc + 3, 1);
            std::memcpy(&kRecord.m_usPosition, pc + 4, 2);
            std::memcpy(&kRecord.m_ucInvenIndex, pc + 6, 1);
            std::memcpy(&kRecord.m_usSerial, pc + 7, 2);
            std::memcpy(&kRecord.m_ucInfo, pc + 9, 1);
            kReference.push_back(kRecord);
        }
        benchmark::DoNotOptimize(kReference.data());
        const auto kEnd = Clock::now();
        dDispatch += std::chrono::duration<double>(kMiddle - kStart).count();
        dReference += std::chrono::duration<double>(kEnd - kMiddle).count();
        if (kInventory.m_kItems.size() != ITEMS || kReference.size() != ITEMS)
        {
            kState.SkipWithError("not every record became an item");
            return;
        }
        kInventory.Clear();
        kReference.clear();
    }
    kState.counters["dispatch_ns"] = dDispatch / static_cast<double>(kState.iterations()) * 1e9;
    kState.counters["vector_ns"] = dReference / static_cast<double>(kState.iterations()) * 1e9;
    kState.counters["vs_vector"] = dReference > 0.0 ? dDispatch / dReference : 0.0;
}
BENCHMARK(BM_ItemBlock200);

// The floor: the 200 items made by the factory and placed, nothing decoded.
void BM_CreateOnly200(benchmark::State& kState)
{
    Harness& kHarness = GetHarness();
    BenchInventory& kInventory = kHarness.m_kServices.m_kInventory;
    for (auto _ : kState)
    {
        for (std::uint32_t i = 0; i < ITEMS; ++i)
        {
            CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(
                static_cast<std::uint16_t>(1000 + i), static_cast<std::uint8_t>(i), item_tbl_consume,
                static_cast<std::uint16_t>(i % 4), nullptr, 0, 1, 0);
            if (!pkItem || !kInventory.PlaceItem(pkItem, 0, static_cast<std::uint16_t>(i)))
            {
                kState.SkipWithError("the factory made no item");
                return;
            }
        }
        kState.PauseTiming();
        kInventory.Clear();
        kState.ResumeTiming();
    }
}
BENCHMARK(BM_CreateOnly200);
} // namespace
