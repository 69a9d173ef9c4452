// The world objects' per-frame hot spots, each beside a reference doing the same work in the same run:
//   BM_ForEachFarToNear       the registry's far-to-near walk over 500 registered objects (sorted by camera
//                             distance, later insertion first at equal distance)
//   BM_StableSortReference    the reference: std::stable_sort of the same 500 pointers by distance, walked back
//   BM_GroupUpdate            a monster group's update of 500 objects (frame set kept, each object updated)
//   BM_PlainUpdateReference   the reference: a loop calling each object's Update
//   BM_GroupAddBurst          300 objects added to a group in a burst (each new node attached and updated)
//   BM_NodeAttachReference    the reference: the same nodes attached to one NiNode, each updated once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CAppCameraManager.h"
#include "CAppMonsterActor.h"
#include "CAppObjectGroup.h"
#include "CAppObjectRegistry.h"
#include "NiCamera.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiNode.h"

namespace
{
constexpr uint32_t OBJECTS = 500;
constexpr uint32_t BURST = 300;

struct World
{
    std::vector<std::unique_ptr<CAppMonsterActor>> kObjects;
    World()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
        std::srand(7);
        for (uint32_t i = 0; i < OBJECTS; ++i)
        {
            kObjects.push_back(std::make_unique<CAppMonsterActor>(i + 1));
            // Whole-unit positions repeat, so equal distances occur as in a crowd.
            kObjects.back()->SetupAt(NiVector3(float(std::rand() % 400), float(std::rand() % 400), 0.0f));
            kObjects.back()->GetNode()->Update(0.0f);
            CAppObjectRegistry::GetInstance()->Register(i + 1, kObjects.back().get());
        }
    }
    ~World()
    {
        CAppObjectRegistry::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        kObjects.clear();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

World& GetWorld()
{
    static World s_kWorld;
    return s_kWorld;
}

void BM_ForEachFarToNear(benchmark::State& kState)
{
    GetWorld();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    uint64_t ulSum = 0;
    for (auto _ : kState)
    {
        uint32_t uiSeen = 0;
        pkRegistry->ForEachFarToNear(
            [&](CAppObjectBase* pkObject)
            {
                ulSum += pkObject->GetObjectID() * ++uiSeen;
                return false;
            });
        if (uiSeen != OBJECTS)
            kState.SkipWithError("the walk missed objects");
    }
    benchmark::DoNotOptimize(ulSum);
}
BENCHMARK(BM_ForEachFarToNear);

void BM_StableSortReference(benchmark::State& kState)
{
    World& kWorld = GetWorld();
    const NiVector3 kEye(0.0f, 0.0f, 0.0f);
    std::vector<std::pair<float, CAppObjectBase*>> kSorted;
    uint64_t ulSum = 0;
    for (auto _ : kState)
    {
        kSorted.clear();
        for (const auto& pkObject : kWorld.kObjects)
            kSorted.emplace_back(NiVector3::Distance(kEye, pkObject->GetNode()->GetWorldTranslate()), pkObject.get());
        std::stable_sort(kSorted.begin(), kSorted.end(),
                         [](const auto& kA, const auto& kB) { return kA.first < kB.first; });
        uint32_t uiSeen = 0;
        for (auto kIt = kSorted.rbegin(); kIt != kSorted.rend(); ++kIt)
            ulSum += kIt->second->GetObjectID() * ++uiSeen;
    }
    benchmark::DoNotOptimize(ulSum);
}
BENCHMARK(BM_StableSortReference);

// A group of 500 monsters with nodes under its root (owned by the group).
struct Group
{
    CAppMonsterGroup kGroup{"MonsterRoot"};
    std::vector<CAppObjectBase*> kMembers;
    Group()
    {
        GetWorld();
        for (uint32_t i = 0; i < OBJECTS; ++i)
        {
            CAppMonsterActor* pkActor = new CAppMonsterActor(10000 + i);
            pkActor->SetupAt(NiVector3(float(i), 0.0f, 0.0f));
            kGroup.Add(pkActor);
            kMembers.push_back(pkActor);
        }
    }
};

void BM_GroupUpdate(benchmark::State& kState)
{
    Group kGroup;
    float fTime = 0.0f;
    for (auto _ : kState)
        kGroup.kGroup.Update(fTime += 0.016f, 0.016f);
    if (kGroup.kMembers.front()->GetUpdateCount() == 0)
        kState.SkipWithError("the group updated nothing");
}
BENCHMARK(BM_GroupUpdate);

void BM_PlainUpdateReference(benchmark::State& kState)
{
    Group kGroup;
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += 0.016f;
        for (CAppObjectBase* pkObject : kGroup.kMembers)
            pkObject->Update(fTime, 0.016f);
    }
}
BENCHMARK(BM_PlainUpdateReference);

void BM_GroupAddBurst(benchmark::State& kState)
{
    GetWorld();
    CAppMonsterGroup kGroup("MonsterRoot");
    std::vector<CAppMonsterActor*> kActors;
    for (auto _ : kState)
    {
        kState.PauseTiming();
        kActors.clear();
        for (uint32_t i = 0; i < BURST; ++i)
        {
            kActors.push_back(new CAppMonsterActor(20000 + i));
            kActors.back()->SetupAt(NiVector3(float(i), 0.0f, 0.0f));
        }
        kState.ResumeTiming();
        for (CAppMonsterActor* pkActor : kActors)
            kGroup.Add(pkActor);
        kState.PauseTiming();
        if (kGroup.GetCount() != BURST)
            kState.SkipWithError("the group refused objects");
        kGroup.Clear();
        kState.ResumeTiming();
    }
}
BENCHMARK(BM_GroupAddBurst);

void BM_NodeAttachReference(benchmark::State& kState)
{
    GetWorld();
    NiRefPtr<NiNode> spRoot = new NiNode(0);
    std::vector<NiRefPtr<NiNode>> kNodes;
    for (auto _ : kState)
    {
        kState.PauseTiming();
        kNodes.clear();
        for (uint32_t i = 0; i < BURST; ++i)
        {
            kNodes.push_back(new NiNode(0));
            kNodes.back()->SetTranslate(NiVector3(float(i), 0.0f, 0.0f));
        }
        kState.ResumeTiming();
        for (NiNode* pkNode : kNodes)
        {
            spRoot->AddChildNode(pkNode);
            pkNode->Update(0.0f);
        }
        kState.PauseTiming();
        while (spRoot->GetArrayCount() > 0)
            spRoot->RemoveChildNodeAt(spRoot->GetArrayCount() - 1);
        kState.ResumeTiming();
    }
}
BENCHMARK(BM_NodeAttachReference);
} // namespace

BENCHMARK_MAIN();
