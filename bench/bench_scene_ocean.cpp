// The ocean's tile fill: 226 visible tiles of 289 vertices (the most one dynamic mesh of 65,535 vertices holds)
// laid into the mesh buffers with their detail level's indices, against copying the same vertex blocks with
// memcpy and adding the tile offsets (positions and indices) in a plain loop (counter vs_plain; goal: at most
// 1.5). The fill is checked each run (tiles and vertices filled).
#include "CAppDataRegistry.h"
#include "CAppOceanWater.h"
#include "CAppWaterManager.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "NiVector2.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

// Nested, so that the file's helpers keep their names beside the other bench_scene files in a unity build.
namespace
{
namespace ocean
{
constexpr std::uint32_t SIDE = 17;
constexpr std::uint32_t TILES = 226;

double OceanSecondsSince(std::chrono::steady_clock::time_point kStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

NiTriShape* MakeTemplate()
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * SIDE * SIDE));
    for (std::uint32_t r = 0; r < SIDE; r++)
        for (std::uint32_t c = 0; c < SIDE; c++)
            pkVertices[r * SIDE + c] = NiVector3(c * 50.0f, r * 50.0f, 0.0f);
    const std::uint32_t uiIndices = (SIDE - 1) * (SIDE - 1) * 6;
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * uiIndices));
    std::uint32_t k = 0;
    for (std::uint32_t r = 0; r + 1 < SIDE; r++)
        for (std::uint32_t c = 0; c + 1 < SIDE; c++)
        {
            const auto A = static_cast<std::uint16_t>(r * SIDE + c);
            for (std::uint16_t v : {A, std::uint16_t(A + 1), std::uint16_t(A + SIDE), std::uint16_t(A + 1),
                                    std::uint16_t(A + SIDE + 1), std::uint16_t(A + SIDE)})
                pusList[k++] = v;
        }
    return new NiTriShape(SIDE * SIDE, pkVertices, nullptr, nullptr, nullptr, 0, 0,
                          static_cast<std::uint16_t>(uiIndices / 3), pusList);
}

void BM_OceanTileFill(benchmark::State& kState)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    // The world benchmarks of this program may have made the registries already; they keep them.
    const bool bOwnRegistries = CAppDataRegistry::GetInstancePointer() == nullptr;
    if (bOwnRegistries)
        CreateDataRegistries();
    NiRefPtr<NiCamera> spCamera = new NiCamera; // along +x, wide and deep: far more visible tiles than fit
    spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100000.0f, false));
    spCamera->Update(0.0f);
    NiRefPtr<NiNode> spGroup = new NiNode;
    NiNode* pkOcean = new NiNode;
    pkOcean->SetName("ocean");
    pkOcean->AddChildNode(MakeTemplate());
    spGroup->AddChildNode(pkOcean);
    spGroup->Update(0.0f);
    CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
    pkWater->AttachWaterScene(spGroup);
    auto* pkSurface = static_cast<CAppOceanWater*>(pkWater->GetWater());
    const NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    pkSurface->LayOut(kPoint, spCamera);
    if (pkSurface->GetFilledSets().size() != TILES)
    {
        kState.SkipWithError("the layout did not fill 226 tiles");
        CAppWaterManager::DestroyInstance();
        if (bOwnRegistries)
            DestroyDataRegistries();
        return;
    }

    // The reference: the same tiles' vertex blocks and index sets, copied and offset.
    std::vector<NiVector3> kPositions(65535);
    std::vector<float> kUV(2 * 65535);
    std::vector<std::uint16_t> kIndices(pkSurface->GetIndexCapacity());
    const NiVector3* pkTileVertices = pkSurface->GetTileVertices();
    const float* pfTileUV = pkSurface->GetTileTexCoords();
    std::vector<const CAppOceanWater::IndexSet*> kSets;
    for (std::uint8_t ucSet : pkSurface->GetFilledSets())
        kSets.push_back(&pkSurface->GetIndexSet(ucSet));

    double dFill = 0.0, dPlain = 0.0;
    for (auto _ : kState)
    {
        auto kStart = std::chrono::steady_clock::now();
        pkSurface->FillTiles(kPoint);
        const double dThis = OceanSecondsSince(kStart);
        if (pkSurface->GetVerticesUsed() != TILES * 289u)
        {
            kState.SkipWithError("the fill did not write every tile");
            break;
        }
        kStart = std::chrono::steady_clock::now();
        std::uint32_t v = 0, i = 0;
        for (std::uint32_t t = 0; t < TILES; t++)
        {
            const NiVector3& kTile = pkSurface->GetTile(t);
            std::memcpy(static_cast<void*>(&kPositions[v]), pkTileVertices, 289 * sizeof(NiVector3));
            std::memcpy(&kUV[2 * v], pfTileUV, 2 * 289 * sizeof(float));
            for (std::uint32_t j = 0; j < 289; j++)
            {
                kPositions[v + j].x += kTile.x;
                kPositions[v + j].y += kTile.y;
                kPositions[v + j].z += kTile.z;
            }
            const std::vector<std::uint16_t>& kSet = kSets[t]->m_kIndices;
            for (std::size_t k = 0; k < kSet.size(); k++)
                kIndices[i + k] = static_cast<std::uint16_t>(kSet[k] + v);
            v += 289;
            i += static_cast<std::uint32_t>(kSet.size());
        }
        dPlain += OceanSecondsSince(kStart);
        benchmark::DoNotOptimize(kPositions.data());
        benchmark::DoNotOptimize(kIndices.data());
        dFill += dThis;
        kState.SetIterationTime(dThis);
    }
    kState.counters["tiles"] = double(TILES);
    kState.counters["vs_plain"] = dPlain > 0.0 ? dFill / dPlain : 0.0;
    CAppWaterManager::DestroyInstance();
    if (bOwnRegistries)
        DestroyDataRegistries();
}
BENCHMARK(BM_OceanTileFill)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace ocean
} // namespace
