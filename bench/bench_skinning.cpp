// Software skinning: NiSkinInstance::DeformVertices over 10,000 vertices bound to 4 bones each (positions and
// normals, packed and interleaved outputs). Items are vertices.
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
// Measures how fast DeformVertices blends 10,000 vertices over 32 bones, once into separate
// position and normal arrays and once into one interleaved array. Both benchmarks share a single
// fixture, built on first use, which starts the engine, makes the bones, source vertices and
// weights, and ties them together in one skin instance. Each benchmark owns its output buffers and
// passes a stride that tells the call how far apart consecutive results lie. The fixture has to
// release its engine objects before it shuts the engine down.
constexpr std::uint32_t kVertexCount = 10000;
constexpr std::uint32_t kBoneCount = 32;
constexpr std::uint32_t kInfluences = 4;

// Holds the inputs as plain arrays beside the engine objects. The benchmarks only read the arrays,
// so one fixture serves both.
struct SkinningFixture
{
    std::vector<NiRefPtr<NiNode>> kBones;
    NiRefPtr<NiNode> spRoot;
    NiRefPtr<NiSkinInstance> spInstance;
    std::vector<NiVector3> kPositions;
    std::vector<NiVector3> kNormals;

    SkinningFixture()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        // A fixed seed gives both benchmarks, and repeated runs of one build, the same bones,
        // vertices and weights.
        std::mt19937 kRandom(7);
        std::uniform_real_distribution<float> kUnit(-1.0f, 1.0f);

        spRoot = new NiNode;
        NiRefPtr<NiSkinData> spData = new NiSkinData;
        spData->SetBoneCount(kBoneCount);
        std::vector<NiAVObject*> kBonePointers;
        for (std::uint32_t b = 0; b < kBoneCount; b++)
        {
            NiRefPtr<NiNode> spBone = new NiNode;
            NiMatrix3x3 kRotate;
            kRotate.MakeRotation(kUnit(kRandom) * 3.0f, NiVector3(0, 0, 1));
            // The world transform is set directly, since the bones are not attached to spRoot and
            // get no node update here.
            spBone->SetWorldTransform(
                NiSpatialTransform(kRotate, NiVector3(kUnit(kRandom), kUnit(kRandom), kUnit(kRandom)), 1.0f));
            spData->GetBoneData()[b].m_kSkinToBone.m_kTranslate = NiVector3(kUnit(kRandom), 0, 0);
            kBonePointers.push_back(spBone);
            // kBonePointers holds bare pointers; this reference keeps the bone alive after spBone
            // goes out of scope.
            kBones.push_back(spBone);
        }

        // Each vertex takes four distinct bones with weights summing to 1.
        std::vector<std::vector<NiSkinData::BoneVertData>> kWeights(kBoneCount);
        for (std::uint32_t v = 0; v < kVertexCount; v++)
        {
            kPositions.emplace_back(kUnit(kRandom), kUnit(kRandom), kUnit(kRandom));
            // The added 2 keeps z at 1 or above, so the vector has a length to divide by when it
            // is unitized.
            NiVector3 kNormal(kUnit(kRandom), kUnit(kRandom), kUnit(kRandom) + 2.0f);
            kNormal.Unitize();
            kNormals.push_back(kNormal);
            const std::uint32_t uiFirst = v % kBoneCount;
            for (std::uint32_t i = 0; i < kInfluences; i++)
            {
                // Steps of 7 keep the four bones distinct modulo 32: vertex 30 takes bones 30, 5,
                // 12 and 19, each with weight 0.25.
                kWeights[(uiFirst + i * 7) % kBoneCount].push_back({static_cast<std::uint16_t>(v), 1.0f / kInfluences});
            }
        }
        // A bone receives about 40,000 / 32 = 1250 entries, well within the 16-bit count. Raising
        // kVertexCount past 65,536 would also overflow the 16-bit vertex index.
        for (std::uint32_t b = 0; b < kBoneCount; b++)
            spData->SetBoneVertData(b, kWeights[b].data(), static_cast<std::uint16_t>(kWeights[b].size()));
        spInstance = new NiSkinInstance(spData, spRoot, kBonePointers.data(), kBoneCount);
    }

    ~SkinningFixture()
    {
        // Members are destroyed only after this body ends, so the references are dropped by hand
        // while the engine is still running.
        spInstance = nullptr;
        kBones.clear();
        spRoot = nullptr;
        NiEngineShutdown();
    }
};

SkinningFixture& Fixture()
{
    static SkinningFixture s_kFixture;
    return s_kFixture;
}

void BM_DeformVerticesPacked(benchmark::State& kState)
{
    SkinningFixture& kFixture = Fixture();
    std::vector<NiVector3> kOutPositions(kVertexCount);
    std::vector<NiVector3> kOutNormals(kVertexCount);
    for (auto _ : kState)
    {
        kFixture.spInstance->DeformVertices(kFixture.kPositions.data(), kFixture.kNormals.data(), kVertexCount,
                                            kOutPositions.data(), kOutNormals.data(), nullptr, nullptr,
                                            sizeof(NiVector3));
        benchmark::DoNotOptimize(kOutPositions.data());
        benchmark::ClobberMemory();
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * kVertexCount);
}
BENCHMARK(BM_DeformVerticesPacked);

// Position and normal interleaved in one 24-byte vertex, as the renderer packs them.
void BM_DeformVerticesInterleaved(benchmark::State& kState)
{
    SkinningFixture& kFixture = Fixture();
    // Two vectors per vertex: vertex v has its position at 2v and its normal at 2v + 1, so vertex
    // 9999 ends at element 19,999.
    std::vector<NiVector3> kOut(2 * kVertexCount);
    for (auto _ : kState)
    {
        kFixture.spInstance->DeformVertices(kFixture.kPositions.data(), kFixture.kNormals.data(), kVertexCount,
                                            &kOut[0], &kOut[1], nullptr, nullptr, 2 * sizeof(NiVector3));
        benchmark::DoNotOptimize(kOut.data());
        benchmark::ClobberMemory();
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * kVertexCount);
}
BENCHMARK(BM_DeformVerticesInterleaved);
} // namespace
