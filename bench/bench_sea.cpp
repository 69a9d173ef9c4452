// Sea control hot paths, each beside a reference doing the same work in the same run:
//   BM_Wakes                 50 ship wakes of 81 live records rebuilt every frame (ageing, rows from the
//                            prototype grid, vertex, colour and texture arrays, bound and shape update)
//   BM_WakeArrayReference    the reference: a plain loop filling the same vertex, colour and texture arrays from
//                            the same records and computing their bounding box
//   BM_TargetCollection      the general battle mode collecting the monsters beside the ship among 500 objects
//                            of the object registry
//   BM_ZoneVectorReference   the reference: the same close-zone test over the same 500 positions in a vector
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppDataRegistry.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppSailSprayEffect.h"
#include "CAppShipGeneralBattleMode.h"
#include "EffectFixtures.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiTriShapeDynamicData.h"
#include "winbase.h"

namespace
{
// Times two pieces of the game's sea code, rebuilding ship wakes and picking battle targets, next
// to bare loops over equivalent data. The first benchmark to ask for the shared world builds it;
// the later ones reuse it, and it lives until the process ends. The wake reference makes its own
// arrays and never touches that world, while the zone reference borrows its monsters and its
// battle mode. The timed loops leave the world's clock alone, so every iteration repeats the same
// frame.
constexpr int WAKES = 50;
constexpr int RING = 81;
constexpr int OBJECTS = 500;

// Reports fixed dimensions whatever the base class would answer, so the ship has the same size in
// every run.
class SizedBenchShip : public CAppAvatarShip
{
public:
    using CAppAvatarShip::CAppAvatarShip;
    float GetBodyWidth() const override { return 100.0f; }
    float GetSizeB() const override { return 200.0f; }
};

// Owns everything the benchmarks share. The wakes, the mode and the registry are given objects
// held here, so the destructor takes things apart by hand instead of leaving it to member order:
// members would otherwise die only after its body had already shut the engine down.
struct SeaWorld
{
    std::filesystem::path kFolder;
    std::vector<NiRefPtr<NiNode>> kNodes;
    // Entry w is built on entry w of kNodes.
    std::vector<std::unique_ptr<CAppSailSprayEffect>> kWakes;
    std::unique_ptr<SizedBenchShip> upShip;
    std::unique_ptr<CAppShipGeneralBattleMode> upMode;
    std::vector<std::unique_ptr<CAppActorBase>> kMonsters;
    // Ends at 0.02 * 80 = 1.6 s, the time of the last record laid; BM_Wakes updates at this time.
    float fTime = 0.0f;
    // False when the model was not written, the effect's statics did not start or a wake did not
    // fill up. Only BM_Wakes depends on it.
    bool bReady = false;

    SeaWorld()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CreateDataRegistries();
        // The process id keeps two runs at the same time out of each other's folder.
        kFolder = std::filesystem::temp_directory_path() / ("bench_sea_" + std::to_string(GetCurrentProcessId()));
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szEffectPath, CAppPathManager::PATH_SIZE, "%s/", kFolder.string().c_str());
        // The model must be on disk before InitStatics, and the && skips InitStatics when writing
        // fails.
        bReady = EffectFixtures::WriteModel((kFolder / "SailSpray.nif").string(),
                                            EffectFixtures::MakeSailSprayModel(RING, NiColor(1.0f, 1.0f, 1.0f))) &&
                 CAppSailSprayEffect::InitStatics();
        // Every wake full: 81 records laid 20 units apart within the last 2 s.
        for (int w = 0; w < WAKES; w++)
        {
            NiRefPtr<NiNode> spNode = new NiNode;
            kWakes.push_back(std::make_unique<CAppSailSprayEffect>(spNode, 30.0f, RING));
            for (int r = 0; r < RING; r++)
            {
                // Each turn moves the node, refreshes its world transform and only then updates
                // the wake, so each record is laid at a new place. For w = 2 and r = 3 the node
                // stands at (1000, 60, 0) at 0.06 s.
                spNode->SetTranslate(NiVector3(float(w) * 500.0f, 20.0f * float(r), 0.0f));
                spNode->Update(0.0f);
                fTime = 0.02f * float(r);
                kWakes.back()->Update(fTime, 0.02f);
            }
            bReady = bReady && kWakes.back()->GetLiveCount() == RING;
            kNodes.push_back(spNode);
        }
        // The player's ship among 500 monsters spread over a square of 2000 around it.
        upShip = std::make_unique<SizedBenchShip>(1);
        upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
        CAppShipRangeRecord kRecord;
        // The farthest monster, at (-1000, -1000), is about 1414 from the ship, well within 3000.
        kRecord.m_fFrontMax = kRecord.m_fSideMax = 3000.0f;
        upMode = std::make_unique<CAppShipGeneralBattleMode>(upShip.get(), kRecord);
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
        for (int i = 0; i < OBJECTS; i++)
        {
            auto upMonster = std::make_unique<CAppActorBase>(AppObjectID(100 + i), 1);
            // Rows of 25, 80 apart in x and 100 apart in y: i = 30 is column 5 of row 1, at (-600,
            // -900).
            upMonster->SetupAt(NiVector3(float(i % 25) * 80.0f - 1000.0f, float(i / 25) * 100.0f - 1000.0f, 0.0f));
            // The qualified name runs the base class's Update itself, not an override.
            upMonster->CAppObjectBase::Update(0.0f, 0.0f);
            // The registry gets a bare pointer; kMonsters stays the owner.
            pkRegistry->Register(upMonster->GetObjectID(), upMonster.get());
            kMonsters.push_back(std::move(upMonster));
        }
    }
    ~SeaWorld()
    {
        // The registry goes before the monsters it points to, and the mode before the ship it was
        // built on.
        CAppObjectRegistry::DestroyInstance();
        kMonsters.clear();
        upMode.reset();
        upShip.reset();
        kWakes.clear();
        kNodes.clear();
        CAppSailSprayEffect::ReleaseStatics();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        // With an error code remove_all reports failure instead of throwing out of the destructor.
        std::error_code kIgnored;
        std::filesystem::remove_all(kFolder, kIgnored);
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

// Building happens in the first call, which the benchmarks make ahead of their timed loops.
SeaWorld& GetSea()
{
    static SeaWorld s_kSea;
    return s_kSea;
}

void BM_Wakes(benchmark::State& kState)
{
    SeaWorld& kSea = GetSea();
    if (!kSea.bReady)
    {
        kState.SkipWithError("the wakes could not be built");
        return;
    }
    for (auto _ : kState)
    {
        for (auto& upWake : kSea.kWakes)
        {
            // A time step of 0 at an unchanged time keeps all 81 records alive, so each call
            // rebuilds the same 243 vertices.
            upWake->Update(kSea.fTime, 0.0f);
            if (upWake->GetStripData()->GetActiveVertexCount() != 3 * RING)
            {
                kState.SkipWithError("a wake lost its records");
                return;
            }
        }
    }
}
BENCHMARK(BM_Wakes);

void BM_WakeArrayReference(benchmark::State& kState)
{
    std::vector<NiVector3> kPositions(std::size_t(3 * RING)), kRecords(RING);
    std::vector<NiColorA> kColors(std::size_t(3 * RING)), kGridColors(std::size_t(3 * RING), NiColorA(1, 1, 1, 1));
    std::vector<NiVector2> kUV(std::size_t(3 * RING)), kGridUV(std::size_t(3 * RING), NiVector2(0.5f, 0.5f));
    std::vector<float> kTimes(RING);
    for (int r = 0; r < RING; r++)
    {
        kRecords[std::size_t(r)] = NiVector3(0.0f, 20.0f * float(r), 0.0f);
        kTimes[std::size_t(r)] = 0.02f * float(r);
    }
    NiMatrix3x3 kRotation;
    kRotation.MakeZRotation(0.3f);
    const NiVector3 akCorners[3] = {NiVector3(-1, -1, 0), NiVector3(0, -1, 0), NiVector3(1, -1, 0)};
    float fSum = 0.0f;
    for (auto _ : kState)
    {
        for (int w = 0; w < WAKES; w++)
        {
            // Starts inside out, so the first vertex sets both corners.
            NiVector3 kMin(1e30f, 1e30f, 1e30f), kMax(-1e30f, -1e30f, -1e30f);
            for (int i = 0; i < RING; i++)
            {
                // The oldest record has age 1.6 and alpha 1 - 0.64 = 0.36, the newest age 0 and
                // alpha 1.
                const float fAge = 1.6f - kTimes[std::size_t(i)];
                const float fAlpha = 1.0f - fAge * 0.4f;
                const NiMatrix3x3 kM = kRotation * (fAge + 30.0f);
                for (int c = 0; c < 3; c++)
                {
                    const std::size_t v = std::size_t(3 * i + c);
                    const NiVector3 kP = kRecords[std::size_t(i)] + kM * akCorners[c];
                    kPositions[v] = kP;
                    kUV[v] = kGridUV[v];
                    kColors[v] = NiColorA(kGridColors[v].r, kGridColors[v].g, kGridColors[v].b, fAlpha);
                    kMin = NiVector3(std::min(kMin.x, kP.x), std::min(kMin.y, kP.y), std::min(kMin.z, kP.z));
                    kMax = NiVector3(std::max(kMax.x, kP.x), std::max(kMax.y, kP.y), std::max(kMax.z, kP.z));
                }
            }
            // Using the box keeps the compiler from dropping its computation.
            fSum += kMax.x - kMin.x;
        }
        benchmark::DoNotOptimize(kPositions.data());
        benchmark::DoNotOptimize(kColors.data());
        benchmark::DoNotOptimize(kUV.data());
    }
    benchmark::DoNotOptimize(fSum);
}
BENCHMARK(BM_WakeArrayReference);

void BM_TargetCollection(benchmark::State& kState)
{
    SeaWorld& kSea = GetSea();
    for (auto _ : kState)
    {
        kSea.upMode->CollectTargets();
        // An empty result would mean that only a fruitless search was timed.
        if (kSea.upMode->GetTargets().empty())
        {
            kState.SkipWithError("no monster beside the ship");
            return;
        }
    }
}
BENCHMARK(BM_TargetCollection);

void BM_ZoneVectorReference(benchmark::State& kState)
{
    SeaWorld& kSea = GetSea();
    std::vector<NiVector3> kPositions;
    // Positions are copied ahead of the loop, so the timing holds the zone test without registry
    // or node access.
    for (const auto& upMonster : kSea.kMonsters)
        kPositions.push_back(upMonster->GetNode()->GetWorldTranslate());
    std::vector<int32_t> kIDs;
    for (auto _ : kState)
    {
        // clear keeps the capacity, so later iterations do not allocate.
        kIDs.clear();
        for (std::size_t i = 0; i < kPositions.size(); i++)
            if (kSea.upMode->CloseZone(kPositions[i]) != -1)
                kIDs.push_back(int32_t(i));
        if (kIDs.empty())
        {
            kState.SkipWithError("no monster beside the ship");
            return;
        }
    }
}
BENCHMARK(BM_ZoneVectorReference);
} // namespace
