// The dungeon's nearest-light lookup: 1000 actor positions against 50 light groups of 8 point lights each, timed
// against a plain loop over the same lights and boxes kept in flat arrays (counter vs_plain; goal: at most 1.5).
// Both must pick the same light for every position, or the run fails loudly.
#include "CAppDataRegistry.h"
#include "CAppMapInfo.h"
#include "CAppSceneDungeon.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPointLight.h"
#include "NiVectorExtraData.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// Nested, so that the file's helpers keep their names beside the other bench_scene files in a unity build.
namespace
{
namespace lights
{
// 50 groups of 8 make 400 lights, the number the plain loop's indices run over.
constexpr std::uint32_t LIGHT_GROUPS = 50;
constexpr std::uint32_t LIGHTS_PER_GROUP = 8;
constexpr std::uint32_t ACTORS = 1000;

// One light group copied out of the scene. kLights and kRanges run in parallel: entry l of both
// belongs to the same light.
struct PlainGroup
{
    NiVector3 kTranslate;
    NiVector3 kMax;
    NiVector3 kMin;
    std::vector<NiVector3> kLights;
    std::vector<float> kRanges;
    // With eight lights per group, group 3 starts at 24 and its light 5 has index 29.
    int32_t iBase = 0; // the index of its first light in the group-major order
};

// Writes a light scene to disk, lets the dungeon scene load it, then copies the loaded groups into
// flat arrays, so that both searches work on the same data.
struct LightFixture
{
    CAppSceneDungeon* pkScene = nullptr;
    std::vector<NiVector3> kActors;
    std::vector<PlainGroup> kGroups;
    std::vector<NiPointLight*> kLights; // group-major, as the plain loop's indices

    LightFixture()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CreateDataRegistries();
        // Rooms along x, 1200 apart, each with lights 300 apart; every fifth light is a "black" one.
        NiRefPtr<NiNode> spRoot = new NiNode;
        for (std::uint32_t g = 0; g < LIGHT_GROUPS; g++)
        {
            auto* pkGroup = new NiNode;
            // The y offset cycles through 0, 400 and 800, so group 4 stands at (4800, 400, 0).
            pkGroup->SetTranslate(NiVector3(1200.0f * g, float(g % 3) * 400.0f, 0.0f));
            for (std::uint32_t l = 0; l < LIGHTS_PER_GROUP; l++)
            {
                auto* pkLight = new NiPointLight;
                pkLight->SetName(l % 5 == 0 ? "black_torch" : "lamp");
                // Two rows of four: light 6 lies at (600, 300, 100) relative to its group.
                pkLight->SetTranslate(NiVector3(float(l % 4) * 300.0f, float(l / 4) * 300.0f, 100.0f));
                pkGroup->AddChildNode(pkLight);
            }
            spRoot->AddChildNode(pkGroup);
        }
        char acFolder[] = "/tmp/bench_lightsXXXXXX";
        // A constructor cannot report to the benchmark state, so a failed set-up ends the program.
        if (!mkdtemp(acFolder))
            std::abort();
        const std::string kFolder = std::string(acFolder) + "/";
        {
            NiObjectStream kStream;
            kStream.InsertTopObject(spRoot);
            if (!kStream.Save((kFolder + "dungeon_omnilight.nif").c_str()))
                std::abort();
        }
        // Static, so the address given to SetupLights stays valid after this constructor returns.
        static CAppMapInfo s_kInfo(1, 2, "D1");
        s_kInfo.SetFiles(kFolder.c_str(), "dungeon", "map_dungeon");
        pkScene = new CAppSceneDungeon;
        NiRefPtr<NiNode> spWorld = new NiNode;
        pkScene->SetWorldRoot(spWorld);
        pkScene->SetupLights(&s_kInfo);
        NiNode* pkOmni = pkScene->GetOmniLightRoot();
        if (!pkOmni)
            std::abort();

        // Read from the scene's own root, not from spRoot: the benchmark compares light pointers,
        // and those of the tree built above are different objects.
        for (unsigned int g = 0; g < pkOmni->GetArrayCount(); g++)
        {
            auto* pkGroup = static_cast<NiNode*>(pkOmni->GetAt(g));
            PlainGroup kPlain;
            // Taken before this group's lights are appended, which makes it the index of the first
            // one.
            kPlain.iBase = int32_t(kLights.size());
            kPlain.kTranslate = pkGroup->GetTranslate();
            // The groups were built above without MaxPoint and MinPoint, so this read depends on
            // SetupLights having run.
            const float* pfMax =
                static_cast<NiVectorExtraData*>(pkGroup->FindExtraData(NiInternedString("MaxPoint")))->GetValue();
            const float* pfMin =
                static_cast<NiVectorExtraData*>(pkGroup->FindExtraData(NiInternedString("MinPoint")))->GetValue();
            kPlain.kMax = NiVector3(pfMax[0], pfMax[1], pfMax[2]);
            kPlain.kMin = NiVector3(pfMin[0], pfMin[1], pfMin[2]);
            for (unsigned int l = 0; l < pkGroup->GetArrayCount(); l++)
            {
                auto* pkLight = static_cast<NiPointLight*>(pkGroup->GetAt(l));
                // World positions and ranges are worked out once here, leaving the plain loop only
                // distances and comparisons.
                kPlain.kLights.push_back(pkLight->GetWorldTranslate());
                kPlain.kRanges.push_back(CAppSceneDungeon::GetLightRange(pkLight));
                kLights.push_back(pkLight);
            }
            kGroups.push_back(kPlain);
        }
        // Actors spread over the rooms and beyond them.
        std::srand(7);
        // x runs from -2000 to 61999, y from -1000 to 1999 and z from 0 to 399, while the lights
        // written above span x from 0 to 59700. The fixed seed repeats the same positions from run
        // to run with the same C library.
        for (std::uint32_t a = 0; a < ACTORS; a++)
            kActors.emplace_back(float(std::rand() % 64000) - 2000.0f, float(std::rand() % 3000) - 1000.0f,
                                 float(std::rand() % 400));
    }
};

LightFixture& Fixture()
{
    static LightFixture s_kFixture;
    return s_kFixture;
}

// The bounds are inclusive, so a point exactly on a face of the box counts as inside.
bool Inside(const PlainGroup& kGroup, const NiVector3& kPoint)
{
    return kPoint.x >= kGroup.kMin.x && kPoint.x <= kGroup.kMax.x && kPoint.y >= kGroup.kMin.y &&
           kPoint.y <= kGroup.kMax.y && kPoint.z >= kGroup.kMin.z && kPoint.z <= kGroup.kMax.z;
}

// The same search over flat arrays -> the index of the light (group-major), or -1.
int32_t PlainFind(const std::vector<PlainGroup>& kGroups, const NiVector3& kPoint)
{
    // Shared by all the groups, so where boxes overlap the nearest light of all of them wins, not
    // that of the first box.
    float fBest = FLT_MAX;
    int32_t iResult = -1;
    float fGroupBest = FLT_MAX;
    std::size_t stNearest = 0;
    bool bAnyGroup = false;
    for (std::size_t g = 0; g < kGroups.size(); g++)
    {
        const PlainGroup& kGroup = kGroups[g];
        const float fDistance = NiVector3::Distance(kGroup.kTranslate, kPoint);
        // This pass also notes the group whose origin is nearest, for the fallback below. The
        // strict comparison keeps the earlier group on a tie.
        if (fDistance < fGroupBest)
        {
            fGroupBest = fDistance;
            stNearest = g;
            bAnyGroup = true;
        }
        if (Inside(kGroup, kPoint))
        {
            for (std::size_t l = 0; l < kGroup.kLights.size(); l++)
            {
                const float fLight = NiVector3::Distance(kGroup.kLights[l], kPoint);
                // A light must beat the best so far and also reach the point with its own range; a
                // distance equal to the range does not count.
                if (fLight < fBest && fLight < kGroup.kRanges[l])
                {
                    fBest = fLight;
                    iResult = kGroup.iBase + int32_t(l);
                }
            }
        }
    }
    // Without any group stNearest would index an empty vector, so the search ends here with -1.
    if (iResult >= 0 || !bAnyGroup)
        return iResult;
    fBest = FLT_MAX;
    // The fallback takes the nearest light of the nearest group and ignores box and range. A point
    // at (-2000, 0, 0) that nothing reached would go to group 0, 2000 away, and its light 0.
    const PlainGroup& kGroup = kGroups[stNearest];
    for (std::size_t l = 0; l < kGroup.kLights.size(); l++)
    {
        const float fLight = NiVector3::Distance(kGroup.kLights[l], kPoint);
        if (fLight < fBest)
        {
            fBest = fLight;
            iResult = kGroup.iBase + int32_t(l);
        }
    }
    return iResult;
}

double SecondsSince(std::chrono::steady_clock::time_point kStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void BM_SceneFindPointLight(benchmark::State& kState)
{
    LightFixture& kFixture = Fixture();
    // Both result arrays are allocated ahead of the loop, so neither timing includes an
    // allocation.
    std::vector<NiPointLight*> kFound(ACTORS);
    std::vector<int32_t> kPlain(ACTORS);
    double dFind = 0.0;
    double dPlain = 0.0;
    for (auto _ : kState)
    {
        auto kStart = std::chrono::steady_clock::now();
        for (std::uint32_t a = 0; a < ACTORS; a++)
            kFound[a] = kFixture.pkScene->FindPointLight(kFixture.kActors[a]);
        // Read before the clock restarts for the plain loop; the comparison of results comes after
        // both timings.
        const double dThis = SecondsSince(kStart);
        kStart = std::chrono::steady_clock::now();
        for (std::uint32_t a = 0; a < ACTORS; a++)
            kPlain[a] = PlainFind(kFixture.kGroups, kFixture.kActors[a]);
        dPlain += SecondsSince(kStart);
        dFind += dThis;
        benchmark::DoNotOptimize(kPlain.data());
        for (std::uint32_t a = 0; a < ACTORS; a++)
        {
            // The negative test comes first, because -1 must not be used as an index. It also
            // makes an actor without a light a failure.
            if (kPlain[a] < 0 || kFound[a] != kFixture.kLights[std::size_t(kPlain[a])])
            {
                kState.SkipWithError("the lookup and the plain loop chose different lights");
                return;
            }
        }
        // Only the scene's lookups are reported as the iteration time, which covers 1000 of them:
        // 500 microseconds would mean 0.5 per actor.
        kState.SetIterationTime(dThis);
    }
    kState.counters["actors"] = double(ACTORS);
    kState.counters["vs_plain"] = dPlain > 0.0 ? dFind / dPlain : 0.0;
}
BENCHMARK(BM_SceneFindPointLight)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace lights
} // namespace
