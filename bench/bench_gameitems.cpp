// The inventory objects' hot spots, each beside a reference doing the same work in the same run:
//   BM_DelayedActionTick        one tick of the delayed-action list over 1,000 pending actions of which 100 end
//                               (they run and return to their pool; 100 new ones are pushed between ticks)
//   BM_VectorCountdownReference the reference: the same 1,000 delays counted down in a plain std::vector, the
//                               ended ones erased and 100 new ones appended between passes
//   BM_CreateItems              10,000 item records through the item factory (rows looked up, class by category)
//   BM_DirectItemsReference     the reference: the same 10,000 classes constructed directly from a switch over
//                               the categories with the rows already at hand
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppItemKind.h"
#include "CAppDataTableManager.h"
#include "CAppDelayedActionList.h"
#include "CAppItemClasses.h"
#include "CAppItemFactory.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
// Compares the delayed-action list and the item factory with plain code that does the same work on
// the same amounts. The two countdown benchmarks hold 900 lasting delays and add 100 short ones
// before each pass with the timer stopped, so every pass starts from 1,000. The two item
// benchmarks share the records from MakeRecords and the tables that GetTables sets up on first
// use, and both time construction together with deletion. Each side has to change along with its
// reference, or the figures no longer compare.
constexpr uint32_t PENDING = 1000;
// These are part of PENDING and not added to it: 900 actions stay and 100 end in each tick.
constexpr uint32_t ENDING = 100;
constexpr uint32_t ITEMS = 10000;
// Serves both as the length of a tick and as the short delay, so an action pushed with it ends in
// the very next tick.
constexpr float FRAME = 0.02f;
// Floats near this size lie 64 apart, so taking off 0.02 rounds back to the same value and these
// delays never run down, however many iterations are made.
constexpr float FAR_DELAY = 1.0e9f;

struct Tables
{
    std::filesystem::path kFolder;
    std::unique_ptr<ItemTableTree> spTree;
    Tables()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        // The process id keeps the folders of runs going on at the same time apart.
        kFolder = std::filesystem::temp_directory_path() / ("bench_gameitems_" + std::to_string(::getpid()));
        spTree = std::make_unique<ItemTableTree>(kFolder.string());
    }
    ~Tables()
    {
        // Takes things down in the reverse order of their making: the objects that rely on the
        // engine go first, then the engine, then the library registration.
        CAppItemFactory::DestroyInstance();
        CAppDelayedActionList::DestroyInstance();
        spTree.reset();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
        // With an error code, remove_all reports a file system failure there and does not throw
        // out of the destructor.
        std::error_code kError;
        std::filesystem::remove_all(kFolder, kError);
    }
};

Tables& GetTables()
{
    static Tables s_kTables;
    return s_kTables;
}

// Arms one kind-2 action (its execution hands two scores to the neutral services).
void PushScore(CAppDelayedActionList* pkList, float fDelay)
{
    // The action is armed before it is pushed, so the list never holds one without its delay. No
    // pointer is kept here, because the action returns to its pool once it has run.
    CAppDelayedAction* pkAction = pkList->Create(CAppDelayedActionList::KIND_GUILDWAR_SCORE);
    pkAction->Arm(fDelay);
    pkList->Push(pkAction);
}

void BM_DelayedActionTick(benchmark::State& kState)
{
    CAppDelayedActionList* pkList = CAppDelayedActionList::GetInstance();
    pkList->Init();
    // These 900 are pushed once and stay for the whole run; only the short ones are replaced.
    for (uint32_t i = 0; i < PENDING - ENDING; i++)
        PushScore(pkList, FAR_DELAY);
    for (auto _ : kState)
    {
        kState.PauseTiming();
        // Refilled with the timer stopped, so the measured part is the tick alone.
        for (uint32_t i = 0; i < ENDING; i++)
            PushScore(pkList, FRAME);
        kState.ResumeTiming();
        pkList->Tick(FRAME);
    }
    // The last tick must have removed its own 100, leaving 900. Actions left over from any earlier
    // tick would also show up in this count.
    if (pkList->GetPendingCount() != PENDING - ENDING)
        kState.SkipWithError("the ended actions were not all taken off");
    // The library may call this function several times with different iteration counts, so the
    // list is emptied and destroyed to let each call start from a new one.
    pkList->Shutdown();
    CAppDelayedActionList::DestroyInstance();
}

void BM_VectorCountdownReference(benchmark::State& kState)
{
    std::vector<float> kDelays(PENDING - ENDING, FAR_DELAY);
    for (auto _ : kState)
    {
        kState.PauseTiming();
        for (uint32_t i = 0; i < ENDING; i++)
            kDelays.push_back(FRAME);
        kState.ResumeTiming();
        // A short delay equals FRAME exactly, so the comparison fails and it becomes 0, while a
        // far delay stays above 0. The clamp lets the erase below test for the end without a
        // rounding remainder.
        for (float& fDelay : kDelays)
            fDelay = fDelay > FRAME ? fDelay - FRAME : 0.0f;
        // Closes all the gaps in one pass and keeps the order of the delays that remain.
        kDelays.erase(std::remove_if(kDelays.begin(), kDelays.end(), [](float fDelay) { return fDelay <= 0.0f; }),
                      kDelays.end());
        benchmark::DoNotOptimize(kDelays.data());
    }
    if (kDelays.size() != PENDING - ENDING)
        kState.SkipWithError("the ended delays were not all erased");
}

// The records: every item kind in turn, rows 0-3.
struct ItemRecord
{
    int32_t iType;
    uint16_t usIndex;
};

std::vector<ItemRecord> MakeRecords()
{
    std::vector<ItemRecord> kRecords;
    // Kind and row advance together, so record 6 has row 2. The tables must have rows 0 to 3 for
    // every kind, or the check in BM_CreateItems fails.
    for (uint32_t i = 0; i < ITEMS; i++)
        kRecords.push_back({int32_t(i % ITEM_TBL_CNT), uint16_t(i % 4)});
    return kRecords;
}

void BM_CreateItems(benchmark::State& kState)
{
    // This call also starts the engine and makes the tables on first use, so it has to come before
    // the factory is asked for items.
    if (!GetTables().spTree->IsLoaded())
    {
        kState.SkipWithError("the tables could not be made");
        return;
    }
    const std::vector<ItemRecord> kRecords = MakeRecords();
    std::vector<CAppItemBase*> kItems(ITEMS);
    CAppItemFactory* pkFactory = CAppItemFactory::GetInstance();
    const uint16_t usUpgrade = 0;
    size_t uiMade = 0;
    for (auto _ : kState)
    {
        // Reset in each pass, so the check after the loop compares the items of the last pass
        // alone with ITEMS.
        uiMade = 0;
        for (uint32_t i = 0; i < ITEMS; i++)
        {
            // The index stays below 10,000, so narrowing it to uint16_t loses nothing.
            kItems[i] =
                pkFactory->CreateItem(uint16_t(i), 0, kRecords[i].iType, kRecords[i].usIndex, &usUpgrade, 0, 3, 0);
            uiMade += kItems[i] != nullptr;
        }
        // Deletion is timed here and in the reference alike. A null left by a failed creation does
        // no harm to delete.
        for (CAppItemBase* pkItem : kItems)
            delete pkItem;
    }
    if (uiMade != ITEMS)
        kState.SkipWithError("an item was not made");
}

CAppItemBase* MakeDirect(uint16_t usSerial, int32_t iType, uint16_t usIndex, const CAppTableRecordHead* pkData,
                         const CAppTableRecordHead* pkRes)
{
    // Picks the class by category, as the factory does, but with the records passed in. Classes
    // that take a further number get 3, the figure BM_CreateItems also passes.
    switch (GetItemCategoryOfKind(iType))
    {
    case item_cat_equip:
        return new CAppItemEquip(usSerial, 0, iType, usIndex, pkData, pkRes);
    case item_cat_ship:
        return new CAppItemShipEquip(usSerial, 0, iType, usIndex, pkData, pkRes);
    case item_cat_consume:
    case item_cat_ammo:
        return new CAppItemConsume(usSerial, 0, iType, usIndex, pkData, pkRes, 3);
    case item_cat_book:
        // The book category holds two classes, so the kind decides here: only the quest scroll
        // differs from the skill books.
        if (iType == item_tbl_questscroll)
            return new CAppItemScrollQuest(usSerial, 0, iType, usIndex, pkData, pkRes, 3);
        return new CAppItemSkillBook(usSerial, 0, iType, usIndex, pkData, pkRes);
    case item_cat_accessory:
        return new CAppItemAccessory(usSerial, 0, iType, usIndex, pkData, pkRes);
    case item_cat_ornament:
        return new CAppItemOrnament(usSerial, 0, iType, usIndex, pkData, pkRes);
    case item_cat_quest:
        return new CAppItemQuest(usSerial, 0, iType, usIndex, pkData, pkRes, 3);
    case item_cat_randombox:
        return new CAppItemRandombox(usSerial, 0, iType, usIndex, pkData, pkRes, 3);
    case item_cat_recipe:
        return new CAppItemRecipe(usSerial, 0, iType, usIndex, pkData, pkRes, 3);
    case item_cat_commerce:
        return new CAppItemCommerce(usSerial, 0, iType, usIndex, pkData, pkRes, 3);
    case item_cat_pet:
        return new CAppItemPet(usSerial, 0, iType, usIndex, pkData, pkRes);
    case item_cat_pet_skillstone:
        return new CAppItemPetSkillStone(usSerial, 0, iType, usIndex, pkData, pkRes);
    default:
        // Any category not named above becomes a material, so no path returns null.
        return new CAppItemMaterial(usSerial, 0, iType, usIndex, pkData, pkRes, 3);
    }
}

void BM_DirectItemsReference(benchmark::State& kState)
{
    if (!GetTables().spTree->IsLoaded())
    {
        kState.SkipWithError("the tables could not be made");
        return;
    }
    const std::vector<ItemRecord> kRecords = MakeRecords();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    std::vector<const CAppTableRecordHead*> kData, kRes;
    for (const ItemRecord& kRecord : kRecords)
    {
        // Looked up before the loop, so the timed part holds only the switch, the construction and
        // the deletion. Entry i of both vectors belongs to record i.
        kData.push_back(pkTables->GetItemRecord(kRecord.iType, kRecord.usIndex));
        kRes.push_back(pkTables->GetItemResRecord(kRecord.iType, kRecord.usIndex));
    }
    std::vector<CAppItemBase*> kItems(ITEMS);
    for (auto _ : kState)
    {
        for (uint32_t i = 0; i < ITEMS; i++)
            kItems[i] = MakeDirect(uint16_t(i), kRecords[i].iType, kRecords[i].usIndex, kData[i], kRes[i]);
        for (CAppItemBase* pkItem : kItems)
            delete pkItem;
    }
}

BENCHMARK(BM_DelayedActionTick);
BENCHMARK(BM_VectorCountdownReference);
BENCHMARK(BM_CreateItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectItemsReference)->Unit(benchmark::kMicrosecond);
} // namespace
