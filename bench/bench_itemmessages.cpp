// The item and parameter families' busiest messages through the network manager's DispatchMessage:
// - equipment-all (7, 50) for 500 players, each message checked, its 18 slot records read and one background equip
//   command per slot posted to the loader threads' low lane (under the global lock the main loop holds), against
//   the same records copied into a vector of 18-slot structs (vs_vector, goal at most 3);
// - HP changes (8, 11) for 1,000 registered objects, each looked up and given its HP, against a plain hash map
//   update of the same fields (vs_hashmap, goal at most 3).
// BM_EquipPostOnly measures the floor of the first: the 9,000 commands built and posted with nothing decoded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "BenchSilentBoxes.h"
#include "CAppGlobalLock.h"
#include "CAppNetworkManager.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "CmdBackGround.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
using Bytes = std::vector<char>;
using Clock = std::chrono::steady_clock;

// Appends the value's own bytes in host order, so the type alone decides the width. A bare 0 would
// deduce int and add four bytes, which is why the record builders name the type for their
// constants.
template <class T> void Put(Bytes& kOut, T tValue)
{
    const char* pc = reinterpret_cast<const char*>(&tValue);
    kOut.insert(kOut.end(), pc, pc + sizeof tValue);
}

constexpr std::uint32_t PLAYERS = 500;
constexpr std::uint32_t OBJECTS = 1000;
constexpr std::uint32_t SLOTS = 18;
// Ids run from 6000 to 6999. The 500 equipment messages use the first half of that range, so each
// one names an object the harness has registered.
constexpr std::uint32_t FIRST_ID = 6000;

// Lays out a 10-byte head with the object id at offset 4, then 18 slots of 10 bytes (1 + 2 + 2 + 4
// + 1), 190 bytes in all. The reference loop of BM_EquipAll500 reads by these offsets, so the two
// must change together.
Bytes EquipAllRecord(std::uint32_t uiID)
{
    Bytes k;
    Put<std::uint32_t>(k, 0);
    Put(k, uiID);
    Put<std::uint16_t>(k, 0);
    for (std::uint32_t i = 0; i < SLOTS; ++i)
    {
        Put<std::uint8_t>(k, static_cast<std::uint8_t>(i));
        Put<std::uint16_t>(k, static_cast<std::uint16_t>(100 + i));
        Put<std::uint16_t>(k, 0);
        Put<std::uint32_t>(k, 0);
        Put<std::uint8_t>(k, 1);
    }
    return k;
}

// Twelve bytes: the HP at offset 0, the object id at 4 and a zero at 8. BM_HPChange1000 copies
// them into three 32-bit words and relies on this order.
Bytes HPRecord(std::uint32_t uiID, std::uint32_t uiHP)
{
    Bytes k;
    Put(k, uiHP);
    Put(k, uiID);
    Put<std::uint32_t>(k, 0);
    return k;
}

// Holds the slot fields the reference keeps; the four bytes at slot offset 5 have no member. The
// compiler may pad this struct, so it is filled field by field and not by copying a whole 10-byte
// slot.
struct EquipSlot
{
    std::uint8_t m_ucKind;
    std::int16_t m_sItem;
    std::int16_t m_sExtra;
    std::uint8_t m_ucPart;
};
struct EquipRecord
{
    std::uint32_t m_uiObjectID;
    EquipSlot m_akSlots[SLOTS];
};
struct HPFields
{
    std::int32_t m_iHP = 0;
    std::uint32_t m_uiCause = 0;
};

struct Harness
{
    // The library is registered before the engine starts, and the message boxes are set before the
    // network manager is created. The registry gets raw pointers while m_kActors keeps the
    // ownership, so the actors must live as long as messages may look them up.
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_pkNetwork = CAppNetworkManager::Create();
        for (std::uint32_t i = 0; i < OBJECTS; ++i)
        {
            m_kActors.emplace_back(new CAppUserActor(FIRST_ID + i));
            CAppObjectRegistry::GetInstance()->Register(FIRST_ID + i, m_kActors.back().get());
        }
    }
    BenchSilentBoxes m_kBoxes;
    CAppNetworkManager* m_pkNetwork = nullptr;
    std::vector<std::unique_ptr<CAppUserActor>> m_kActors;
};

// The static local is built on the first call, so the benchmarks here share one engine and one set
// of actors, and the ids are registered once.
Harness& GetHarness()
{
    static Harness s_kHarness;
    return s_kHarness;
}

void BM_EquipAll500(benchmark::State& kState)
{
    CAppNetworkManager* pkNetwork = GetHarness().m_pkNetwork;
    std::vector<Bytes> kMessages;
    for (std::uint32_t i = 0; i < PLAYERS; ++i)
        kMessages.push_back(EquipAllRecord(FIRST_ID + i));
    std::vector<EquipRecord> kReference;
    double dDispatch = 0.0;
    double dReference = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        {
            // One lock covers the whole batch. Its scope closes before kMiddle is read, so a
            // single acquire and release count towards the dispatch time and the reference loop
            // runs without the lock.
            CAppGlobalLockGuard kMainLoopLock;
            for (const Bytes& kMessage : kMessages)
                if (!pkNetwork->DispatchMessage(0, 0, 7, 50, kMessage.data(),
                                                static_cast<std::uint32_t>(kMessage.size())))
                {
                    kState.SkipWithError("a handler refused its message");
                    return;
                }
        }
        const auto kMiddle = Clock::now();
        for (const Bytes& kMessage : kMessages)
        {
            EquipRecord kRecord{};
            const char* pc = kMessage.data();
            std::memcpy(&kRecord.m_uiObjectID, pc + 4, 4);
            for (std::uint32_t i = 0; i < SLOTS; ++i)
            {
                // Slot i begins at 10 + 10 * i: slot 0 at byte 10, slot 17 at byte 180, ending at
                // 190, the size of the message.
                const char* pcSlot = pc + 10 + 10 * i;
                std::memcpy(&kRecord.m_akSlots[i].m_ucKind, pcSlot, 1);
                std::memcpy(&kRecord.m_akSlots[i].m_sItem, pcSlot + 1, 2);
                std::memcpy(&kRecord.m_akSlots[i].m_sExtra, pcSlot + 3, 2);
                std::memcpy(&kRecord.m_akSlots[i].m_ucPart, pcSlot + 9, 1);
            }
            kReference.push_back(kRecord);
        }
        benchmark::DoNotOptimize(kReference.data());
        const auto kEnd = Clock::now();
        dDispatch += std::chrono::duration<double>(kMiddle - kStart).count();
        dReference += std::chrono::duration<double>(kEnd - kMiddle).count();
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
        // 500 * 18 = 9,000 commands must be waiting. The count is exact, so it relies on nothing
        // having taken commands from the lane and on the flush below emptying it before the next
        // iteration.
        if (pkQueue->GetLowCount() != PLAYERS * SLOTS || kReference.size() != PLAYERS)
        {
            kState.SkipWithError("not every slot became a posted command");
            return;
        }
        pkQueue->Flush();
        kReference.clear();
    }
    const double dMessages = static_cast<double>(kState.iterations()) * PLAYERS;
    // The sums are seconds over all iterations: 0.05 s of dispatch in 100 iterations is 50,000
    // messages, so 1,000 ns each.
    kState.counters["dispatch_ns"] = dDispatch / dMessages * 1e9;
    kState.counters["vector_ns"] = dReference / dMessages * 1e9;
    kState.counters["vs_vector"] = dReference > 0.0 ? dDispatch / dReference : 0.0;
}
BENCHMARK(BM_EquipAll500);

// The floor of the equipment-all dispatch: its commands built and posted, nothing decoded.
void BM_EquipPostOnly(benchmark::State& kState)
{
    GetHarness();
    double dPost = 0.0;
    for (auto _ : kState)
    {
        CAppGlobalLockGuard kMainLoopLock;
        CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
        const auto kStart = Clock::now();
        for (std::uint32_t i = 0; i < PLAYERS * SLOTS; ++i)
        {
            // Taken while this thread already holds kMainLoopLock, so the lock must let its owner
            // enter again. The floor thus includes one nested acquire and release for each
            // command.
            CAppGlobalLockGuard kLock;
            pkQueue->PostLow(new CmdBackGroundEquipItem);
        }
        dPost += std::chrono::duration<double>(Clock::now() - kStart).count();
        if (pkQueue->GetLowCount() != PLAYERS * SLOTS)
        {
            kState.SkipWithError("not every command was posted");
            return;
        }
        pkQueue->Flush();
    }
    // Divided by players and not by commands: the figure covers 18 posts and can be set beside
    // dispatch_ns of BM_EquipAll500.
    kState.counters["post_ns_per_player"] = dPost / (static_cast<double>(kState.iterations()) * PLAYERS) * 1e9;
}
BENCHMARK(BM_EquipPostOnly);

void BM_HPChange1000(benchmark::State& kState)
{
    Harness& kHarness = GetHarness();
    CAppNetworkManager* pkNetwork = kHarness.m_pkNetwork;
    std::vector<Bytes> kMessages;
    for (std::uint32_t i = 0; i < OBJECTS; ++i)
        kMessages.push_back(HPRecord(FIRST_ID + i, 50 + i % 7));
    std::unordered_map<std::uint32_t, HPFields> kReference;
    // Every id is inserted beforehand, so the timed loop only finds and overwrites entries and
    // pays for no node allocation or rehash.
    for (std::uint32_t i = 0; i < OBJECTS; ++i)
        kReference[FIRST_ID + i] = HPFields();
    double dDispatch = 0.0;
    double dReference = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        for (const Bytes& kMessage : kMessages)
            if (!pkNetwork->DispatchMessage(0, 0, 8, 11, kMessage.data(), static_cast<std::uint32_t>(kMessage.size())))
            {
                kState.SkipWithError("a handler refused its message");
                return;
            }
        const auto kMiddle = Clock::now();
        for (const Bytes& kMessage : kMessages)
        {
            std::uint32_t auiFields[3];
            std::memcpy(auiFields, kMessage.data(), sizeof auiFields);
            const auto kFound = kReference.find(auiFields[1]);
            if (kFound == kReference.end())
            {
                kState.SkipWithError("the reference lost an object");
                return;
            }
            kFound->second.m_iHP = static_cast<std::int32_t>(auiFields[0]);
            kFound->second.m_uiCause = auiFields[2];
        }
        // Makes the compiler assume that memory is read here, so the stores into the map are not
        // dropped as unused.
        benchmark::ClobberMemory();
        const auto kEnd = Clock::now();
        dDispatch += std::chrono::duration<double>(kMiddle - kStart).count();
        dReference += std::chrono::duration<double>(kEnd - kMiddle).count();
        // The last actor, i = 999, was sent 50 + 999 % 7 = 55. It stands as a sample for the
        // batch.
        if (kHarness.m_kActors.back()->GetHP() != static_cast<std::int32_t>(50 + (OBJECTS - 1) % 7))
        {
            kState.SkipWithError("an object did not take its HP");
            return;
        }
    }
    const double dMessages = static_cast<double>(kState.iterations()) * OBJECTS;
    kState.counters["dispatch_ns"] = dDispatch / dMessages * 1e9;
    kState.counters["hashmap_ns"] = dReference / dMessages * 1e9;
    kState.counters["vs_hashmap"] = dReference > 0.0 ? dDispatch / dReference : 0.0;
}
BENCHMARK(BM_HPChange1000);
} // namespace

namespace
{
// The floor of the HP dispatch: the registry's look-up of each object (37 buckets, as the registry keeps them) and
// the HP change it must apply, with no message read.
void BM_HPRegistryFloor(benchmark::State& kState)
{
    GetHarness();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    double dFloor = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        for (std::uint32_t i = 0; i < OBJECTS; ++i)
        {
            // The ids and HP values are those of BM_HPChange1000, but the registry and the object
            // are called directly, so dispatch_ns less floor_ns shows what the message path adds.
            CAppObjectBase* pkObject = pkRegistry->GetObject(FIRST_ID + i);
            if (!pkObject)
            {
                kState.SkipWithError("an object is not registered");
                return;
            }
            CAppHPChange kChange;
            kChange.m_iNewHP = static_cast<std::int32_t>(50 + i % 7);
            pkObject->ApplyHPChange(kChange);
        }
        dFloor += std::chrono::duration<double>(Clock::now() - kStart).count();
    }
    kState.counters["floor_ns"] = dFloor / (static_cast<double>(kState.iterations()) * OBJECTS) * 1e9;
}
BENCHMARK(BM_HPRegistryFloor);
} // namespace
