// The effect manager's hot spots, each beside a reference doing the same work in the same run:
//   BM_EffectUpdate             the manager's per-frame update of 500 live looping effects (ends, culling)
//   BM_PlainRootUpdateReference the reference: the same 500 effect roots updated in a plain loop
//   BM_CreateEffectAt           100 effects created from the warm model cache (clone, wrap, place, attach, start)
//   BM_CloneAttachReference     the reference: 100 clones of the same cached model attached to one node, each
//                               updated once and given its property and effect states once (what any shown
//                               clone needs before it is drawn)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppGameAccessors.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppEffectObject.h"
#include "CAppObjectBase.h"
#include "CAppPathManager.h"
#include "EffectFixtures.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiNode.h"

namespace
{
constexpr uint32_t LIVE = 500;
// Both creation benchmarks use this count, so the time of one iteration in each covers the same
// number of objects.
constexpr uint32_t BURST = 100;

// Shared setup for the benchmarks: the constructor builds the engine, data folder, avatar and live
// effects, and the destructor undoes them.
struct World
{
    // The process id in the name keeps two runs at the same time from writing to, or deleting,
    // each other's folder.
    std::filesystem::path kFolder;
    std::unique_ptr<CAppObjectBase> spAvatar;
    // Borrowed pointers: World never deletes these roots, so they are usable only while the
    // manager keeps the effects alive.
    std::vector<NiNode*> kRoots;
    // Goes false if the folder can't be written or a live effect can't be created; the benchmarks
    // then report an error instead of a timing.
    bool bReady = false;

    World()
    {
        NiMainLibrary::Register();
        NiAnimationLibrary::Register();
        NiEngineStartup();
        kFolder = std::filesystem::temp_directory_path() / ("bench_effects_" + std::to_string(::getpid()));
        bReady = EffectFixtures::WriteEffectFolder((kFolder / "Data").string());
        CAppPathManager::Create();
        g_pkAppPathManager->BuildFromModuleFileName((kFolder / "Bin" / "bench").string().c_str());
        CAppEffectDataTable::GetInstance();
        spAvatar = std::make_unique<CAppObjectBase>(1, 0);
        spAvatar->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        SetAvatar(spAvatar.get());
        CAppEffectManager* pkManager = CAppEffectManager::GetInstance();
        // Stops at the first failed creation, since bReady is also the loop condition.
        for (uint32_t i = 0; i < LIVE && bReady; ++i)
        {
            // Lays the effects out 25 to a row, 40 units apart. The integer division runs before
            // the cast, so i = 27 gives column 2, row 1, at (80, 40, 0), and the last, i = 499,
            // lands at (960, 760, 0).
            const NiVector3 kAt(float(i % 25) * 40.0f, float(i / 25) * 40.0f, 0.0f);
            CAppEffectObject* pkEffect = pkManager->CreateEffectAtAlways("fire.nif", kAt, true);
            bReady = pkEffect != nullptr;
            if (pkEffect)
                kRoots.push_back(pkEffect->GetRoot());
        }
    }
    ~World()
    {
        CAppEffectManager::DestroyInstance();
        CAppEffectDataTable::DestroyInstance();
        // Clears the global avatar pointer before the object is freed, so it never dangles.
        SetAvatar(nullptr);
        spAvatar.reset();
        CAppPathManager::Destroy();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
        // With an error code, remove_all reports a filesystem failure here instead of throwing it
        // out of a destructor, which would end the program.
        std::error_code kError;
        std::filesystem::remove_all(kFolder, kError);
    }
};

World& GetWorld()
{
    // Built on the first call, by whichever benchmark runs first, and kept until exit. Later calls
    // reuse the same 500 effects.
    static World s_kWorld;
    return s_kWorld;
}

void BM_EffectUpdate(benchmark::State& kState)
{
    // Must precede GetInstance, because World's constructor sets up the engine and paths first. It
    // also keeps the setup cost out of the timed loop.
    World& kWorld = GetWorld();
    CAppEffectManager* pkManager = CAppEffectManager::GetInstance();
    float fTime = 1.0f;
    for (auto _ : kState)
    {
        fTime += 0.016f;
        pkManager->Update(fTime, 0.016f);
    }
    // An exact match matters: a lost effect would make the update look cheaper, and one left over
    // from another benchmark would make it look dearer.
    if (!kWorld.bReady || pkManager->GetEffectCount() != LIVE)
        kState.SkipWithError("the live effects were not all kept");
}
BENCHMARK(BM_EffectUpdate);

void BM_PlainRootUpdateReference(benchmark::State& kState)
{
    World& kWorld = GetWorld();
    float fTime = 1.0f;
    for (auto _ : kState)
    {
        // Uses the same start time and step as BM_EffectUpdate, so both drive the roots through
        // the same times.
        fTime += 0.016f;
        for (NiNode* pkRoot : kWorld.kRoots)
            pkRoot->Update(fTime, true);
    }
    if (!kWorld.bReady)
        kState.SkipWithError("the effect folder could not be made");
}
BENCHMARK(BM_PlainRootUpdateReference);

void BM_CreateEffectAt(benchmark::State& kState)
{
    World& kWorld = GetWorld();
    CAppEffectManager* pkManager = CAppEffectManager::GetInstance();
    std::vector<CAppEffectBase*> kMade;
    bool bAllMade = kWorld.bReady;
    for (auto _ : kState)
    {
        for (uint32_t i = 0; i < BURST; ++i)
        {
            CAppEffectObject* pkEffect = pkManager->CreateEffectAt("fire.nif", NiVector3(float(i), 0.0f, 0.0f), true);
            bAllMade = bAllMade && pkEffect;
            kMade.push_back(pkEffect);
        }
        // Removal is not timed, and it brings the manager back to its earlier population before
        // the next burst.
        kState.PauseTiming();
        for (CAppEffectBase* pkEffect : kMade)
            pkManager->RemoveEffect(pkEffect);
        // The vector keeps its capacity, so after the first iteration push_back does not allocate
        // inside the timed part.
        kMade.clear();
        kState.ResumeTiming();
    }
    if (!bAllMade)
        kState.SkipWithError("an effect was not made");
}
BENCHMARK(BM_CreateEffectAt);

void BM_CloneAttachReference(benchmark::State& kState)
{
    World& kWorld = GetWorld();
    // Fetched once before the loop, so the lookup is not part of the measured cost.
    NiRefPtr<NiAVObject> spModel = CAppEffectManager::GetInstance()->FindModel("fire.nif");
    NiRefPtr<NiNode> spParent = new NiNode;
    for (auto _ : kState)
    {
        for (uint32_t i = 0; i < BURST; ++i)
        {
            NiAVObject* pkClone = static_cast<NiAVObject*>(spModel->Clone());
            spParent->AddChildNode(pkClone);
            pkClone->Update(1.0f, true);
            pkClone->RebuildPropertyState();
            pkClone->RebuildEffectState();
        }
        kState.PauseTiming();
        // Takes children from the end until the array is empty, so each iteration starts with a
        // bare parent. The loop ends only because removing the last slot lowers the count.
        while (spParent->GetArrayCount() > 0)
            spParent->RemoveChildNodeAt(spParent->GetArrayCount() - 1);
        kState.ResumeTiming();
    }
    if (!kWorld.bReady || !spModel)
        kState.SkipWithError("the cached model is missing");
}
BENCHMARK(BM_CloneAttachReference);
} // namespace

BENCHMARK_MAIN();
