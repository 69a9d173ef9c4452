// The command path's hot spots, each beside a reference doing the same work in the same run:
//   BM_CommandRoundTrip          a UI command cloned by id, given its argument, posted, swapped in, run and
//                                deleted by the queue (ns per command)
//   BM_VirtualCall               the reference floor: the same argument parse and work through a virtual call
//   BM_FunctionNewDelete         the goal's reference: a std::function made with new, called and deleted
//   BM_GetCommandID              the 602 start-up names looked up in the command registry
//   BM_UnorderedMapLookup        the same names in a std::unordered_map<std::string, int>
#include <benchmark/benchmark.h>

#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CmdUISelChangeList.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "RegisterAllCommands.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int BATCH = 64;
const char* const ARGUMENTS[2] = {"7", "7,DBCLICK"};

struct Registry
{
    CAppCommandManager* pkManager = nullptr;
    std::vector<std::string> kNames;
    Registry()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        pkManager = CAppCommandManager::Create();
        RegisterAllCommands();
        for (std::uint32_t i = 0; i < pkManager->GetPrototypeCount(); i++)
            kNames.emplace_back(pkManager->GetCommandName(std::int32_t(i)));
    }
    ~Registry()
    {
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

Registry& GetRegistry()
{
    static Registry s_kRegistry;
    return s_kRegistry;
}

// A list-selection command that counts what it ran, registered beside the table.
long s_lRan = 0;
class CmdBenchSelect : public CmdUISelChangeList
{
    AppDeclareCommand(CmdBenchSelect, CmdUISelChangeList)

        public : std::int32_t Execute() override
    {
        s_lRan += m_iSelectedIndex + (m_bDoubleClick ? 1 : 0);
        return 0;
    }
};

void BM_CommandRoundTrip(benchmark::State& kState)
{
    Registry& kRegistry = GetRegistry();
    static std::int32_t s_iID = -1;
    if (s_iID < 0)
    {
        RegisterCommand("CID_BENCHSELECT", new CmdBenchSelect);
        s_iID = kRegistry.pkManager->GetCommandID("CID_BENCHSELECT");
    }
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    s_lRan = 0;
    for (auto _ : kState)
    {
        for (int i = 0; i < BATCH; i++)
        {
            CAppCommandBase* pkCommand = kRegistry.pkManager->CreateCommandByID(s_iID);
            pkCommand->SetArgument(ARGUMENTS[i & 1]);
            pkQueue->Post(0, pkCommand);
        }
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
        pkQueue->ExecuteLane1();
    }
    if (s_lRan != long(kState.iterations()) * BATCH * 7 + long(kState.iterations()) * BATCH / 2)
        kState.SkipWithError("the commands did not all run");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * BATCH);
}

void BM_VirtualCall(benchmark::State& kState)
{
    CmdBenchSelect kCommand;
    CAppCommandBase* pkCommand = &kCommand;
    benchmark::DoNotOptimize(pkCommand);
    s_lRan = 0;
    for (auto _ : kState)
    {
        for (int i = 0; i < BATCH; i++)
        {
            pkCommand->SetArgument(ARGUMENTS[i & 1]);
            pkCommand->Execute();
        }
    }
    if (s_lRan == 0)
        kState.SkipWithError("nothing ran");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * BATCH);
}

void BM_FunctionNewDelete(benchmark::State& kState)
{
    s_lRan = 0;
    std::vector<std::function<void()>*> kPending;
    kPending.reserve(BATCH);
    for (auto _ : kState)
    {
        for (int i = 0; i < BATCH; i++)
        {
            CmdBenchSelect kParsed;
            kParsed.SetArgument(ARGUMENTS[i & 1]);
            const std::int32_t iIndex = kParsed.GetSelectedIndex();
            const bool bDouble = kParsed.IsDoubleClick();
            kPending.push_back(new std::function<void()>([iIndex, bDouble] { s_lRan += iIndex + (bDouble ? 1 : 0); }));
        }
        for (std::function<void()>* pkCall : kPending)
        {
            (*pkCall)();
            delete pkCall;
        }
        kPending.clear();
    }
    if (s_lRan == 0)
        kState.SkipWithError("nothing ran");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * BATCH);
}

void BM_GetCommandID(benchmark::State& kState)
{
    Registry& kRegistry = GetRegistry();
    long lSum = 0;
    for (auto _ : kState)
    {
        for (const std::string& kName : kRegistry.kNames)
            lSum += kRegistry.pkManager->GetCommandID(kName.c_str());
    }
    benchmark::DoNotOptimize(lSum);
    if (kRegistry.kNames.size() < 602 || lSum < 0)
        kState.SkipWithError("a name was not found");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * std::int64_t(kRegistry.kNames.size()));
}

void BM_UnorderedMapLookup(benchmark::State& kState)
{
    Registry& kRegistry = GetRegistry();
    std::unordered_map<std::string, int> kMap;
    for (std::size_t i = 0; i < kRegistry.kNames.size(); i++)
        kMap.emplace(kRegistry.kNames[i], int(i));
    // Callers hold the names as C texts, as layouts and code pass them.
    std::vector<const char*> kTexts;
    for (const std::string& kName : kRegistry.kNames)
        kTexts.push_back(kName.c_str());
    long lSum = 0;
    for (auto _ : kState)
    {
        for (const char* pcName : kTexts)
        {
            auto kFound = kMap.find(pcName);
            lSum += kFound == kMap.end() ? -1 : kFound->second;
        }
    }
    benchmark::DoNotOptimize(lSum);
    if (lSum < 0)
        kState.SkipWithError("a name was not found");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * std::int64_t(kTexts.size()));
}
} // namespace

BENCHMARK(BM_CommandRoundTrip);
BENCHMARK(BM_VirtualCall);
BENCHMARK(BM_FunctionNewDelete);
BENCHMARK(BM_GetCommandID);
BENCHMARK(BM_UnorderedMapLookup);
