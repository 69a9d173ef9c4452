// Frustum culling of 100000 geometries, half of them in front of the camera and half behind it, collected into a
// visible array. Grouped: 1000 nodes of 100 geometries each, so that a group wholly inside the frustum passes
// its children with no plane left to test. Flat: the geometries are children of two nodes whose bounds enclose
// the whole scene (a node holds at most 65,535 children), so every geometry is tested against the planes
// itself. Both report the time per geometry (ns_per_object).
#include "NiCamera.h"
#include "NiEngineStartup.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiVisibleArray.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
constexpr std::uint32_t BENCH_GROUPS = 1000;
constexpr std::uint32_t BENCH_PER_GROUP = 100;
constexpr std::uint32_t BENCH_GEOMETRIES = BENCH_GROUPS * BENCH_PER_GROUP;
constexpr std::uint32_t BENCH_FLAT_HALVES = 2;

// A geometry whose world bound is placed by hand.
class BenchCullGeometry : public NiGeometry
{
    NiDeclareTypeRecord(BenchCullGeometry, NiGeometry)

        public : explicit BenchCullGeometry(const NiVector3& kCenter)
    {
        SetWorldBound(NiBoundSphere(kCenter, 0.5f));
    }
    void RecomputeWorldBound() override {}
};

// Centre of group g: in front of the camera (+x) for even g, behind it for odd g, inside the 45-degree frustum.
NiVector3 GroupCentre(std::uint32_t uiGroup)
{
    const float fDistance = 20.0f + float((uiGroup / 2) % 50);
    const float fSign = (uiGroup % 2) ? -1.0f : 1.0f;
    return NiVector3(fSign * fDistance, float(uiGroup % 7) - 3.0f, float(uiGroup % 5) - 2.0f);
}

NiVector3 MemberCentre(const NiVector3& kGroup, std::uint32_t uiMember)
{
    return kGroup +
           NiVector3(float(uiMember % 5) - 2.0f, float((uiMember / 5) % 5) - 2.0f, float(uiMember / 25) - 2.0f);
}

struct CullingFixture
{
    NiRefPtr<NiCamera> spCamera;
    NiRefPtr<NiNode> spGrouped;
    NiRefPtr<NiNode> spFlat;

    CullingFixture()
    {
        NiMainLibrary::Register();
        NiEngineStartup();

        spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f, false));
        spCamera->Update(0.0f);

        // Bounds are set by hand; no update pass runs over the trees.
        const NiBoundSphere kAll(NiVector3::ZERO, 2000.0f);
        spGrouped = new NiNode(BENCH_GROUPS);
        spGrouped->SetWorldBound(kAll);
        spFlat = new NiNode(BENCH_FLAT_HALVES);
        spFlat->SetWorldBound(kAll);
        NiNode* apkFlatHalves[BENCH_FLAT_HALVES];
        for (NiNode*& pkHalf : apkFlatHalves)
        {
            pkHalf = new NiNode(BENCH_GEOMETRIES / BENCH_FLAT_HALVES);
            pkHalf->SetWorldBound(kAll);
            spFlat->AddChildNode(pkHalf);
        }
        for (std::uint32_t g = 0; g < BENCH_GROUPS; g++)
        {
            const NiVector3 kCentre = GroupCentre(g);
            NiNode* pkGroup = new NiNode(BENCH_PER_GROUP);
            pkGroup->SetWorldBound(NiBoundSphere(kCentre, 6.0f));
            spGrouped->AddChildNode(pkGroup);
            for (std::uint32_t m = 0; m < BENCH_PER_GROUP; m++)
            {
                pkGroup->AddChildNode(new BenchCullGeometry(MemberCentre(kCentre, m)));
                apkFlatHalves[g % BENCH_FLAT_HALVES]->AddChildNode(new BenchCullGeometry(MemberCentre(kCentre, m)));
            }
        }
    }
    ~CullingFixture()
    {
        spGrouped = nullptr;
        spFlat = nullptr;
        spCamera = nullptr;
        NiEngineShutdown();
    }
};

CullingFixture& Fixture()
{
    static CullingFixture s_kFixture;
    return s_kFixture;
}

void RunCull(benchmark::State& kState, NiNode* pkRoot)
{
    CullingFixture& kFixture = Fixture();
    NiVisibleArray kVisible(BENCH_GEOMETRIES, 1024);
    NiFrustumCuller kCuller(&kVisible);
    for (auto _ : kState)
    {
        kVisible.RemoveAll();
        kCuller.CullScene(kFixture.spCamera, pkRoot, nullptr);
        benchmark::DoNotOptimize(kVisible.GetCount());
    }
    if (kVisible.GetCount() != BENCH_GEOMETRIES / 2)
        kState.SkipWithError("expected half of the geometries to be visible");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * BENCH_GEOMETRIES);
    kState.counters["ns_per_object"] = benchmark::Counter(
        double(BENCH_GEOMETRIES) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CullGrouped(benchmark::State& kState)
{
    RunCull(kState, Fixture().spGrouped);
}
BENCHMARK(BM_CullGrouped)->Unit(benchmark::kMillisecond);

void BM_CullFlat(benchmark::State& kState)
{
    RunCull(kState, Fixture().spFlat);
}
BENCHMARK(BM_CullFlat)->Unit(benchmark::kMillisecond);
} // namespace
