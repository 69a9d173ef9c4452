// The actor resources' hot spots, each beside a reference doing the same work in the same run:
//   BM_CloneForActor          an actor's copy of a held resource (its animation manager cloned onto a new model,
//                             the event table copied) for a 3-bone figure with 12 clips
//   BM_ModelCloneReference    the reference: NiObject::Clone of the same model root
//   BM_LoadEventTable         "TextKeyEvent.xml" of 100 sequences with 10 keys each read into a table against its
//                             animation set
//   BM_TinyXmlReference       the reference: TinyXML parsing the same bytes
// Each benchmark aborts when its work fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "ActorAnimFixture.h"
#include "CAppActorResourceData.h"
#include "CAppSequenceEvent.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
struct Engine
{
    Engine()
    {
        NiMainLibrary::Register();
        NiAnimationLibrary::Register();
        NiEngineStartup();
    }
    ~Engine()
    {
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

// uiClips clips (at most 100), each with uiKeys text keys spread over its half second.
std::unique_ptr<CAppActorAnimManager> MakeManager(uint32_t uiClips, uint32_t uiKeys)
{
    static std::vector<std::string> s_kNames;
    s_kNames.clear();
    s_kNames.reserve(uiClips * (uiKeys + 1));
    std::vector<ActorClip> kClips;
    for (uint32_t i = 0; i < uiClips; i++)
    {
        // Names parse to their ids ("attack_00" ..), as the game's clips do.
        s_kNames.push_back((i < 10 ? "attack_0" : "attack_") + std::to_string(i));
        ActorClip kClip{static_cast<int32_t>(i + 1), s_kNames.back().c_str(), {}};
        for (uint32_t k = 0; k < uiKeys; k++)
        {
            s_kNames.push_back(k == 0 ? std::string("start") : (k % 3 ? "foot" : "impact") + std::to_string(k));
            kClip.m_kKeys.emplace_back(s_kNames.back().c_str(), 0.05f * static_cast<float>(k));
        }
        kClips.push_back(kClip);
    }
    auto spManager = MakeActorAnimManager(kClips);
    if (!spManager)
    {
        std::fprintf(stderr, "the animation set of %u clips was not made\n", uiClips);
        std::abort();
    }
    spManager->RenumberByNames();
    return spManager;
}

// One engine for the whole run, started before the first fixture.
void StartEngine()
{
    static Engine s_kEngine;
}

struct HeldResource
{
    std::unique_ptr<CAppActorResourceData> spData;
    HeldResource()
    {
        StartEngine();
        auto spManager = MakeManager(12, 4);
        auto spTable = std::make_unique<CAppSequenceEventTable>();
        spTable->CreateFromActor(spManager.get());
        spData = std::make_unique<CAppActorResourceData>(0, spManager.release(), spTable.release());
    }
};

HeldResource& Held()
{
    static HeldResource s_kHeld;
    return s_kHeld;
}

struct TableFile
{
    std::unique_ptr<CAppActorAnimManager> spManager;
    std::string kXml;
    TableFile() : spManager((StartEngine(), MakeManager(100, 10)))
    {
        CAppSequenceEventTable kTable;
        kTable.CreateFromActor(spManager.get());
        kXml = kTable.SaveToString();
        if (kTable.GetSequences().size() != 100)
        {
            std::fprintf(stderr, "the generated table has %zu sequences\n", kTable.GetSequences().size());
            std::abort();
        }
    }
};

TableFile& Table()
{
    static TableFile s_kTable;
    return s_kTable;
}

void BM_CloneForActor(benchmark::State& kState)
{
    CAppActorResourceData& kData = *Held().spData;
    for (auto _ : kState)
    {
        std::unique_ptr<CAppActorResourceData> spClone = kData.CloneForActor();
        if (!spClone || !spClone->GetModelRoot())
            std::abort();
        benchmark::DoNotOptimize(spClone.get());
    }
}
BENCHMARK(BM_CloneForActor);

void BM_ModelCloneReference(benchmark::State& kState)
{
    NiNode* pkRoot = Held().spData->GetModelRoot();
    for (auto _ : kState)
    {
        NiRefPtr<NiObject> spClone = pkRoot->Clone();
        if (!spClone)
            std::abort();
        benchmark::DoNotOptimize(spClone.Get());
    }
}
BENCHMARK(BM_ModelCloneReference);

void BM_LoadEventTable(benchmark::State& kState)
{
    TableFile& kFile = Table();
    for (auto _ : kState)
    {
        auto spTable = CAppSequenceEventTable::LoadFromMemory(kFile.kXml.data(), kFile.kXml.size(), nullptr,
                                                              kFile.spManager.get());
        if (!spTable || spTable->GetSequences().size() != 100)
        {
            std::fprintf(stderr, "the table did not read back\n");
            std::abort();
        }
        benchmark::DoNotOptimize(spTable.get());
    }
}
BENCHMARK(BM_LoadEventTable);

void BM_TinyXmlReference(benchmark::State& kState)
{
    const std::string& kXml = Table().kXml;
    for (auto _ : kState)
    {
        TiXmlDocument kDocument;
        kDocument.Parse(kXml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (kDocument.Error())
            std::abort();
        benchmark::DoNotOptimize(kDocument.RootElement());
    }
}
BENCHMARK(BM_TinyXmlReference);
} // namespace

BENCHMARK_MAIN();
