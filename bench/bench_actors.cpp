// The land actors' per-frame update, beside a reference doing the same work in the same run:
//   BM_IdleActorUpdate       300 idle monsters' Update: each runs its (counting) agent, the shared animation
//                            manager through its model, its node's update and its pending-HP expiry
//   BM_DirectCallsReference  the reference: a loop making the same agent, animation-manager and node-update calls
//                            on the same objects directly
// The actor pool against building, on a generated data-table tree:
//   BM_TakePooledUserActor   a player character taken from a filled pool (and released back for the next round)
//   BM_BuildUserActor        the reference: the same character built as an empty pool builds it (its table
//                            records looked up, the actor made and its body built), then deleted
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "CAppActorModelInstance.h"
#include "CAppActorPool.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppMonsterActor.h"
#include "CAppMoveAgent.h"
#include "CAppPathManager.h"
#include "CAppUserActor.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"

namespace
{
constexpr uint32_t ACTORS = 300;

// One animation manager shared by every actor's model: counts its updates.
struct SharedAnimation
{
    uint64_t m_uiUpdates = 0;
};

class ForwardingAnimation : public CAppActorAnimation
{
public:
    explicit ForwardingAnimation(SharedAnimation* pkShared) : m_pkShared(pkShared) {}
    void Update(float) override { ++m_pkShared->m_uiUpdates; }
    bool SetTargetSequence(int32_t) override { return true; }
    bool HasSequence(int32_t) const override { return true; }
    float GetSequenceLength(int32_t) const override { return 1.0f; }
    void SetSequenceFrequency(int32_t, float) override {}
    void SetSequenceStartOffset(int32_t, float) override {}
    void ResetSequences() override {}
    void SetHidden(bool) override {}
    void RegisterTextKeyEvents(int32_t) override {}
    int32_t GetSequenceAt(uint32_t) const override { return 0; }

private:
    SharedAnimation* m_pkShared;
};

// An idle agent: answers "stopped" and counts its updates.
class CountingAgent : public CAppMoveAgent
{
public:
    explicit CountingAgent(NiAVObject* pkNode) : CAppMoveAgent(pkNode) {}
    int32_t Update(float, float) override
    {
        ++m_uiUpdates;
        return 2;
    }
    void TurnToward(const NiVector3&, float) override {}
    bool MoveTo(const NiVector3&, const NiVector3&, bool) override { return false; }
    bool MoveFromTo(const NiVector3&, const NiVector3&, float) override { return false; }
    void Stop() override {}
    void SetPosition(const NiVector3&) override {}
    void SetHeading(float) override {}
    const NiMatrix3x3& GetRotation() const override { return NiMatrix3x3::IDENTITY; }
    float GetHeading() const override { return 0.0f; }
    void SetSpeed(float) override {}
    float GetSpeed() const override { return 0.0f; }
    void SetTurnSpeed(float) override {}
    float GetTurnSpeed() const override { return 0.0f; }
    NiVector3 GetFrontVector() const override { return NiVector3(0.0f, 1.0f, 0.0f); }
    NiVector3 GetSideVector() const override { return NiVector3(1.0f, 0.0f, 0.0f); }
    NiVector3 GetUpVector() const override { return NiVector3(0.0f, 0.0f, 1.0f); }

    uint64_t m_uiUpdates = 0;
};

struct World
{
    SharedAnimation kShared;
    std::vector<std::unique_ptr<CAppMonsterActor>> kActors;
    World()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        for (uint32_t i = 0; i < ACTORS; ++i)
        {
            auto upActor = std::make_unique<CAppMonsterActor>(i + 1);
            upActor->SetNode(new NiNode(0));
            upActor->GetNode()->SetTranslate(NiVector3(float(i % 20) * 100.0f, float(i / 20) * 100.0f, 0.0f));
            upActor->CreateModel(new CAppActorModelInstance(new NiNode(0), new ForwardingAnimation(&kShared)), nullptr);
            upActor->SetMoveAgent(new CountingAgent(upActor->GetNode()));
            upActor->ForceActionState(0, 0, 0);
            kActors.push_back(std::move(upActor));
        }
    }
    ~World()
    {
        kActors.clear();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

World& GetWorld()
{
    static World s_kWorld;
    return s_kWorld;
}

// Fails the benchmark loudly when the loop did not update every actor's animation once per iteration.
void CheckUpdated(benchmark::State& kState, const World& kWorld, uint64_t uiBefore)
{
    if (kWorld.kShared.m_uiUpdates - uiBefore != uint64_t(kState.iterations()) * ACTORS)
        kState.SkipWithError("the animation manager missed updates");
}

// Runs one frame over every actor per iteration at 60 frames a second.
template <class Fn> void RunFrames(benchmark::State& kState, Fn&& fnActor)
{
    World& kWorld = GetWorld();
    float fTime = 0.0f;
    const uint64_t uiBefore = kWorld.kShared.m_uiUpdates;
    for (auto _ : kState)
    {
        fTime += 1.0f / 60.0f;
        for (const auto& upActor : kWorld.kActors)
            fnActor(*upActor, fTime);
    }
    CheckUpdated(kState, kWorld, uiBefore);
}

void BM_IdleActorUpdate(benchmark::State& kState)
{
    RunFrames(kState, [](CAppMonsterActor& kActor, float fTime) { kActor.Update(fTime, 1.0f / 60.0f); });
}
BENCHMARK(BM_IdleActorUpdate);

void BM_DirectCallsReference(benchmark::State& kState)
{
    RunFrames(kState, [](CAppMonsterActor& kActor, float fTime) {
        benchmark::DoNotOptimize(kActor.GetMoveAgent()->Update(fTime, 1.0f / 60.0f));
        kActor.GetActorManager()->Update(fTime);
        kActor.GetNode()->Update(fTime, true);
    });
}
BENCHMARK(BM_DirectCallsReference);

// The generated data tables the pool builds its characters from, in a scratch installation.
struct PoolWorld
{
    std::filesystem::path kFolder;
    PoolWorld()
    {
        GetWorld();
        kFolder = std::filesystem::temp_directory_path() / ("bench_actorpool_" + std::to_string(::getpid()));
        std::filesystem::create_directories(kFolder / "Bin");
        CreateDataRegistries();
        CAppPathManager::Create();
        g_pkAppPathManager->BuildFromModuleFileName((kFolder / "Bin" / "gameclient").string().c_str());
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = 5;
        bLoaded = CAppDataTableSkeleton::Write((kFolder / "Data" / "DataTable").string().c_str(), kOptions) &&
                  CAppDataTableManager::GetInstance()->LoadAllTables();
    }
    ~PoolWorld()
    {
        CAppActorPool::DestroyInstance();
        DestroyDataTableSingletons();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        std::error_code kError;
        std::filesystem::remove_all(kFolder, kError);
    }
    bool bLoaded = false;
};

PoolWorld& GetPoolWorld()
{
    static PoolWorld s_kWorld;
    return s_kWorld;
}

void BM_TakePooledUserActor(benchmark::State& kState)
{
    if (!GetPoolWorld().bLoaded)
    {
        kState.SkipWithError("the data tables did not load");
        return;
    }
    CAppActorPool* pkPool = CAppActorPool::GetInstance();
    pkPool->DeleteUserActors();
    pkPool->Fill();
    int32_t iSex = 0;
    for (auto _ : kState)
    {
        CAppUserActor* pkUser = pkPool->TakeUserActor(0, iSex);
        if (!pkUser || pkUser->GetTableRecord() != 0)
        {
            kState.SkipWithError("the pool gave no record-0 character");
            break;
        }
        benchmark::DoNotOptimize(pkUser);
        pkPool->Release(pkUser);
        iSex ^= 1;
    }
    pkPool->DeleteUserActors();
}
BENCHMARK(BM_TakePooledUserActor);

void BM_BuildUserActor(benchmark::State& kState)
{
    if (!GetPoolWorld().bLoaded)
    {
        kState.SkipWithError("the data tables did not load");
        return;
    }
    CAppActorPool* pkPool = CAppActorPool::GetInstance();
    pkPool->DeleteUserActors();
    int32_t iSex = 0;
    for (auto _ : kState)
    {
        // The queue is empty: the take builds the character first.
        CAppUserActor* pkUser = pkPool->TakeUserActor(0, iSex);
        if (!pkUser || pkUser->GetTableRecord() != 0)
        {
            kState.SkipWithError("no record-0 character was built");
            break;
        }
        benchmark::DoNotOptimize(pkUser);
        delete pkUser;
        iSex ^= 1;
    }
}
BENCHMARK(BM_BuildUserActor);
} // namespace

BENCHMARK_MAIN();
