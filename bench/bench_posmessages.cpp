// The position family's object messages: 1,000 creation records (5, 10) and 1,000 walks (5, 80) through the network
// manager's DispatchMessage, each building its object command and posting it to the loader threads' low lane
// (under the global lock, which the dispatching loop holds as the client's main loop does), against the same fields
// read with memcpy into a struct pushed onto a std::deque. Each iteration times both; the report's vs_deque is the
// dispatch's time over the reference's (the goal is at most 3). The posted commands are deleted outside the timing, as
// the reference's deque is emptied. A third case times the loader turns that run 1,000 posted walks of registered
// actors against calling the same walks directly (vs_direct, the goal is at most 3).
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "BenchSilentBoxes.h"
#include "CAppGlobalLock.h"
#include "CAppNetworkManager.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "CmdObject.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
using Bytes = std::vector<char>;

void Put(Bytes& kOut, const void* pv, std::size_t st)
{
    kOut.insert(kOut.end(), static_cast<const char*>(pv), static_cast<const char*>(pv) + st);
}
template <class T> void Put(Bytes& kOut, T tValue)
{
    Put(kOut, &tValue, sizeof tValue);
}

Bytes CreateRecord(std::uint32_t uiID)
{
    Bytes k;
    Put<std::uint32_t>(k, 0);
    Put<std::uint8_t>(k, 0);
    Put<std::uint16_t>(k, 1);
    Put(k, uiID);
    Put<std::uint32_t>(k, 0);
    Put<std::uint32_t>(k, 0);
    Put(k, static_cast<float>(uiID % 100));
    Put(k, -400.0f);
    Put<std::uint32_t>(k, 0);
    Put<std::uint16_t>(k, 16384);
    Put<std::uint8_t>(k, 0);
    Put<std::uint32_t>(k, 0);
    Put<std::uint32_t>(k, 0);
    Put<std::uint16_t>(k, 0);
    for (int i = 0; i < 4; ++i)
        Put<std::uint32_t>(k, 100);
    Put<std::uint8_t>(k, 0);
    return k;
}

Bytes MoveRecord(std::uint32_t uiID)
{
    Bytes k;
    Put(k, uiID);
    for (int i = 0; i < 3; ++i)
        Put<std::uint32_t>(k, 0);
    Put(k, 200.0f);
    Put(k, -200.0f);
    Put(k, 0.0f);
    Put<std::uint32_t>(k, 0);
    Put<std::uint8_t>(k, 0);
    return k;
}

// The reference's record: what the two messages carry that their commands keep.
struct ObjectMessage
{
    std::uint32_t m_uiObjectID;
    std::uint8_t m_ucType;
    std::uint16_t m_usRecord;
    float m_afPosition[3];
    std::uint16_t m_usHeading;
    std::uint32_t m_auiValues[8];
};

struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_pkNetwork = CAppNetworkManager::Create();
    }
    BenchSilentBoxes m_kBoxes;
    CAppNetworkManager* m_pkNetwork = nullptr;
};

constexpr std::uint32_t MESSAGES = 1000; // of each subtype per iteration

void BM_CreateAndMove1000(benchmark::State& kState)
{
    static Harness s_kHarness;
    CAppNetworkManager* pkNetwork = s_kHarness.m_pkNetwork;
    std::vector<Bytes> kCreates;
    std::vector<Bytes> kMoves;
    for (std::uint32_t i = 0; i < MESSAGES; ++i)
    {
        kCreates.push_back(CreateRecord(6000 + i));
        kMoves.push_back(MoveRecord(6000 + i));
    }
    std::deque<ObjectMessage> kReference;
    using Clock = std::chrono::steady_clock;
    double dDispatch = 0.0;
    double dReference = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        {
            // The client's main loop holds the global lock while the network manager runs the handlers.
            CAppGlobalLockGuard kMainLoopLock;
            for (std::uint32_t i = 0; i < MESSAGES; ++i)
            {
                if (!pkNetwork->DispatchMessage(0, 0, 5, 10, kCreates[i].data(),
                                                static_cast<std::uint32_t>(kCreates[i].size())) ||
                    !pkNetwork->DispatchMessage(0, 0, 5, 80, kMoves[i].data(),
                                                static_cast<std::uint32_t>(kMoves[i].size())))
                {
                    kState.SkipWithError("a handler refused its message");
                    return;
                }
            }
        }
        const auto kMiddle = Clock::now();
        for (std::uint32_t i = 0; i < MESSAGES; ++i)
        {
            ObjectMessage kCreate{};
            const char* pc = kCreates[i].data();
            std::memcpy(&kCreate.m_auiValues[0], pc, 4);
            std::memcpy(&kCreate.m_ucType, pc + 4, 1);
            std::memcpy(&kCreate.m_usRecord, pc + 5, 2);
            std::memcpy(&kCreate.m_uiObjectID, pc + 7, 4);
            std::memcpy(&kCreate.m_auiValues[1], pc + 11, 8);
            std::memcpy(kCreate.m_afPosition, pc + 19, 8);
            std::memcpy(&kCreate.m_usHeading, pc + 31, 2);
            std::memcpy(&kCreate.m_auiValues[3], pc + 34, 8);
            std::memcpy(&kCreate.m_auiValues[5], pc + 44, 12);
            kReference.push_back(kCreate);
            ObjectMessage kMove{};
            pc = kMoves[i].data();
            std::memcpy(&kMove.m_uiObjectID, pc, 4);
            std::memcpy(kMove.m_auiValues, pc + 4, 12);
            std::memcpy(kMove.m_afPosition, pc + 16, 12);
            std::memcpy(&kMove.m_auiValues[3], pc + 28, 4);
            kReference.push_back(kMove);
        }
        benchmark::DoNotOptimize(kReference);
        const auto kEnd = Clock::now();
        dDispatch += std::chrono::duration<double>(kMiddle - kStart).count();
        dReference += std::chrono::duration<double>(kEnd - kMiddle).count();
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
        if (pkQueue->GetLowCount() != 2 * MESSAGES || kReference.size() != 2 * MESSAGES)
        {
            kState.SkipWithError("not every message became a posted command");
            return;
        }
        pkQueue->Flush();
        kReference.clear();
    }
    const double dMessages = static_cast<double>(kState.iterations()) * 2 * MESSAGES;
    kState.counters["dispatch_ns"] = dDispatch / dMessages * 1e9;
    kState.counters["deque_ns"] = dReference / dMessages * 1e9;
    kState.counters["vs_deque"] = dReference > 0.0 ? dDispatch / dReference : 0.0;
}
BENCHMARK(BM_CreateAndMove1000);

// The floor of the dispatch: the two commands of each message pair built and posted, with nothing decoded.
void BM_PostOnly1000(benchmark::State& kState)
{
    static Harness s_kHarness;
    using Clock = std::chrono::steady_clock;
    double dPost = 0.0;
    for (auto _ : kState)
    {
        CAppGlobalLockGuard kMainLoopLock;
        CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
        const auto kStart = Clock::now();
        for (std::uint32_t i = 0; i < MESSAGES; ++i)
        {
            {
                CAppGlobalLockGuard kLock;
                pkQueue->PostLow(new CmdCreateObject);
            }
            CAppGlobalLockGuard kLock;
            pkQueue->PostLow(new CmdMoveActor);
        }
        dPost += std::chrono::duration<double>(Clock::now() - kStart).count();
        if (pkQueue->GetLowCount() != 2 * MESSAGES)
        {
            kState.SkipWithError("not every command was posted");
            return;
        }
        pkQueue->Flush();
    }
    kState.counters["post_ns"] = dPost / (static_cast<double>(kState.iterations()) * 2 * MESSAGES) * 1e9;
}
BENCHMARK(BM_PostOnly1000);

// The loader thread's side of the walks: 1,000 dispatched walks of registered actors run one per turn, each turn
// taking the global lock as the "LowBackground" thread does, against the same commands run at once.
void BM_LoaderTurnsOfMoves1000(benchmark::State& kState)
{
    static Harness s_kHarness;
    CAppNetworkManager* pkNetwork = s_kHarness.m_pkNetwork;
    std::vector<std::unique_ptr<CAppUserActor>> kActors;
    std::vector<Bytes> kMoves;
    for (std::uint32_t i = 0; i < MESSAGES; ++i)
    {
        kActors.push_back(std::make_unique<CAppUserActor>(9000 + i));
        CAppObjectRegistry::GetInstance()->Register(9000 + i, kActors.back().get());
        kMoves.push_back(MoveRecord(9000 + i));
    }
    using Clock = std::chrono::steady_clock;
    double dTurns = 0.0;
    double dDirect = 0.0;
    CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
    for (auto _ : kState)
    {
        {
            CAppGlobalLockGuard kMainLoopLock;
            for (const Bytes& kMove : kMoves)
                pkNetwork->DispatchMessage(0, 0, 5, 80, kMove.data(), static_cast<std::uint32_t>(kMove.size()));
        }
        if (pkQueue->GetLowCount() != MESSAGES)
        {
            kState.SkipWithError("not every walk was posted");
            break;
        }
        const auto kStart = Clock::now();
        for (;;)
        {
            CAppGlobalLockGuard kTurnLock;
            if (!pkQueue->RunOneLow())
                break;
        }
        const auto kMiddle = Clock::now();
        for (std::uint32_t i = 0; i < MESSAGES; ++i)
        {
            CmdMoveActor kCommand;
            const std::uint32_t auiValues[3] = {};
            kCommand.SetFields(9000 + i, auiValues, NiVector3(200.0f, -200.0f, 0.0f), 0, 0);
            benchmark::DoNotOptimize(kCommand.Execute());
        }
        const auto kEnd = Clock::now();
        dTurns += std::chrono::duration<double>(kMiddle - kStart).count();
        dDirect += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    for (std::uint32_t i = 0; i < MESSAGES; ++i)
        CAppObjectRegistry::GetInstance()->Unregister(9000 + i);
    const double dMessages = static_cast<double>(kState.iterations()) * MESSAGES;
    kState.counters["turn_ns"] = dTurns / dMessages * 1e9;
    kState.counters["direct_ns"] = dDirect / dMessages * 1e9;
    kState.counters["vs_direct"] = dDirect > 0.0 ? dTurns / dDirect : 0.0;
}
BENCHMARK(BM_LoaderTurnsOfMoves1000);
} // namespace
