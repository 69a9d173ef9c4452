// The world scene's hot paths, each timed against a plain loop doing the same work in the same run (counter
// vs_plain, the ratio of the two times):
// - culling a group of 20,000 objects (100 nodes of 200, every fourth a switch node with a near and a far model)
//   with the culling sphere and the switch-node distance on, against a loop testing the same bounds against the
//   six planes and the sphere (goal: at most 2); the engine's plain frustum culler over the same tree is timed
//   too (engine_vs_plain): the per-object visits and list appends that every culler of the engine makes;
// - sorting 10,000 geometries front to back by the front-to-back accumulator, against std::sort of the same
//   depths (goal: at most 1.5);
// - merging 60,000 grass vertices (600 tufts) into one draw, against a loop doing the same transform, colour and
//   copy into arrays of its own (goal: at most 1.3); the merge allocates nothing per draw.
// Each run checks its work (visible counts, sorted order, merged vertex count) and fails loudly when it is wrong.
#include "CAppDataRegistry.h"
#include "CAppSceneBatchRenderer.h"
#include "CAppSceneCuller.h"
#include "CAppSceneTown.h"
#include "NiActiveProperties.h"
#include "NiCamera.h"
#include "NiColorA.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiFrontToBackAccumulator.h"
#include "NiFrustumCuller.h"
#include "NiMainLibrary.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiSingleShaderMaterial.h"
#include "NiSwitchNode.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVisibleArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

// Nested, so that the file's helpers keep their names beside the other bench_scene files in a unity build.
namespace
{
namespace world
{
// The counts fix what the checks below expect: 100 x 200 gives 20,000 cullable objects, and 600 x
// 100 gives 60,000 vertices, which stays under the 65,536 that 16-bit indices can address in one
// merged draw.
constexpr std::uint32_t CULL_NODES = 100;
constexpr std::uint32_t CULL_PER_NODE = 200;
constexpr std::uint32_t SORT_ITEMS = 10000;
constexpr std::uint32_t TUFTS = 600;
constexpr std::uint32_t TUFT_VERTICES = 100;

// A geometry that has only a bound, since culling and sorting here read nothing else of it.
class BenchGeometry : public NiGeometry
{
    NiDeclareTypeRecord(BenchGeometry, NiGeometry)

public:
    BenchGeometry(const NiVector3& kCenter, float fRadius) { SetWorldBound(NiBoundSphere(kCenter, fRadius)); }
    // Does nothing, so that the bound given to the constructor stays as it was set; there is no
    // vertex data to compute one from.
    void RecomputeWorldBound() override {}
};

// Returns seconds, the unit SetIterationTime expects, from a clock that changes of the system time
// do not move.
double SecondsSince(std::chrono::steady_clock::time_point kStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

// Scene data that all three benchmarks read. It is built once and the timed loops do not change
// it, so every iteration and every benchmark sees the same input.
struct WorldFixture
{
    NiRefPtr<NiCamera> spCamera;
    NiRefPtr<NiActiveProperties> spState;
    CAppSceneBase* pkScene = nullptr;
    // Culling: the group and the bounds of every geometry in it (for the plain loop).
    NiRefPtr<NiNode> spGroup;
    // One bound per visible object, not per geometry: a switch node adds a single entry although
    // it has two children.
    std::vector<NiBoundSphere> kBounds;
    // Sorting.
    std::vector<NiRefPtr<BenchGeometry>> kSortItems;
    // Merging.
    std::vector<NiRefPtr<NiTriShape>> kTufts;

    WorldFixture()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CreateDataRegistries();
        pkScene = new CAppSceneTown; // the tree switch distance (5000) comes from the scene
        spCamera = new NiCamera;     // along +x
        // The side planes lie 45 degrees off the x axis, so an object in the z = 0 plane is
        // roughly in view while |y| is below x.
        spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 20000.0f, false));
        spCamera->Update(0.0f);
        spState = new NiActiveProperties;

        spGroup = new NiNode(CULL_NODES);
        // World bounds and translations are written directly throughout this group, because Update
        // is not called on it. The radius of 20,000 covers every node, the farthest centre being
        // at x = 15,050.
        spGroup->SetWorldBound(NiBoundSphere(NiVector3(5000.0f, 0.0f, 0.0f), 20000.0f));
        for (std::uint32_t n = 0; n < CULL_NODES; n++)
        {
            // The spread gives both tests something to reject. Node 0 at (200, -1500) lies about
            // 919 outside a side plane, beyond its radius of 900, and node 99 at x = 15,050 is
            // past the culling distance of 10,000, while node 5 at (950, 0) is in view.
            const NiVector3 kNodeCentre(200.0f + 150.0f * n, float(n % 11) * 300.0f - 1500.0f, 0.0f);
            auto* pkNode = new NiNode(CULL_PER_NODE);
            // Must enclose all children, or a culler that drops the whole node would lose objects
            // the plain loop still counts. The farthest child is about 566 from the centre plus
            // its own radius of 10, well inside 900.
            pkNode->SetWorldBound(NiBoundSphere(kNodeCentre, 900.0f));
            spGroup->AddChildNode(pkNode);
            for (std::uint32_t i = 0; i < CULL_PER_NODE; i++)
            {
                // Two layers of 10 x 10 objects, 80 apart, with the layers 1 apart in z. Object
                // 123 gets the offset (-160, -240, 1).
                const NiVector3 kAt = kNodeCentre + NiVector3(float(i % 10) * 80.0f - 400.0f,
                                                              float((i / 10) % 10) * 80.0f - 400.0f, float(i / 100));
                // Every fourth object makes 50 switch nodes per node, 5,000 in the group.
                if (i % 4 == 0)
                {
                    auto* pkSwitch = new NiSwitchNode;
                    pkSwitch->SetWorldTranslate(kAt);
                    pkSwitch->SetWorldBound(NiBoundSphere(kAt, 10.0f));
                    for (int c = 0; c < 2; c++)
                    {
                        // Both models have the same bound, so the visible count does not depend on
                        // which of them the switch distance picks.
                        auto* pkChild = new BenchGeometry(kAt, 10.0f);
                        pkChild->PushPropertiesDown(spState);
                        pkSwitch->AddChildNode(pkChild);
                    }
                    pkSwitch->SetIndex(0);
                    pkNode->AddChildNode(pkSwitch);
                }
                else
                {
                    auto* pkGeometry = new BenchGeometry(kAt, 10.0f);
                    pkGeometry->PushPropertiesDown(spState);
                    pkNode->AddChildNode(pkGeometry);
                }
                kBounds.emplace_back(kAt, 10.0f);
            }
        }

        for (std::uint32_t i = 0; i < SORT_ITEMS; i++)
        {
            // Scrambled but repeatable depths: 0, 7919, 5831 and so on. As 10007 is prime and
            // larger than SORT_ITEMS, no two items share an x, and the largest product, about 79
            // million, fits in 32 bits.
            const float fX = float((i * 7919u) % 10007u);
            kSortItems.emplace_back(new BenchGeometry(NiVector3(fX, float(i % 13), 0.0f), 1.0f));
        }

        for (std::uint32_t t = 0; t < TUFTS; t++)
        {
            // These arrays are handed to the shape below and are not freed here.
            auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * TUFT_VERTICES));
            auto* pkColors = static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * TUFT_VERTICES));
            // Holds two texture coordinate sets one after the other. The second starts at
            // TUFT_VERTICES, and PlainMerge turns its v into the vertex alpha.
            auto* pkUV = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * TUFT_VERTICES * 2));
            for (std::uint32_t v = 0; v < TUFT_VERTICES; v++)
            {
                pkVertices[v] = NiVector3(float(v % 10), float(v / 10), float(v % 3));
                pkColors[v] = NiColorA(0.5f, 0.8f, 0.3f, 1.0f);
                pkUV[v] = NiVector2(float(v % 2), float(v % 5) * 0.2f);
                pkUV[TUFT_VERTICES + v] = NiVector2(0.0f, float(v % 2));
            }
            // Whole triangles only: 100 / 3 gives 33, so 99 indices are written and vertex 99 is
            // in no triangle, though it is still merged and counted.
            const std::uint32_t uiTriangles = TUFT_VERTICES / 3;
            auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3 * uiTriangles));
            for (std::uint32_t k = 0; k < 3 * uiTriangles; k++)
                pusList[k] = static_cast<std::uint16_t>(k);
            auto* pkShape = new NiTriShape(TUFT_VERTICES, pkVertices, nullptr, pkColors, pkUV, 2, 0,
                                           static_cast<std::uint16_t>(uiTriangles), pusList);
            // Tufts stand in a grid of 30 by 20, 50 apart; tuft 31 is at (50, 50, 0).
            pkShape->SetTranslate(NiVector3(float(t % 30) * 50.0f, float(t / 30) * 50.0f, 0.0f));
            pkShape->SetScale(1.5f);
            pkShape->AddRenderProperty(new NiMaterialProperty);
            // Update carries the translation and scale into the world transform, and
            // RebuildPropertyState, which has to follow AddRenderProperty, makes the material
            // reachable through GetPropertyState. PlainMerge reads both.
            pkShape->Update(0.0f);
            pkShape->RebuildPropertyState();
            kTufts.emplace_back(pkShape);
        }
    }
};

// Built on the first call and then kept, so the setup cost falls outside the timed sections and is
// not repeated when the library runs a benchmark function again.
WorldFixture& Fixture()
{
    static WorldFixture s_kFixture;
    return s_kFixture;
}

// The plain culling loop: six planes and the sphere over the same bounds.
std::uint32_t PlainCull(const std::vector<NiBoundSphere>& kBounds, const NiFrustumPlaneSet& kPlanes,
                        const NiVector3& kCentre, float fRadius)
{
    // The count has to agree exactly with the scene culler's, so the edge cases matter: a bound
    // that just touches a plane from outside is rejected, while one that just touches the sphere
    // is kept.
    std::uint32_t uiVisible = 0;
    for (const NiBoundSphere& kBound : kBounds)
    {
        bool bInside = true;
        // Stops at the first plane that rejects the bound.
        for (std::uint32_t p = 0; p < 6 && bInside; p++)
            bInside = kPlanes.GetPlane(p).Distance(kBound.m_kCenter) > -kBound.m_fRadius;
        // Comparing squares avoids a root. With radii 10 and 10,000 the reach is 10,010, so an
        // object centred 10,005 away still counts because its edge is inside.
        const float fReach = kBound.m_fRadius + fRadius;
        if (bInside && (kBound.m_kCenter - kCentre).SqrLength() <= fReach * fReach)
            uiVisible++;
    }
    return uiVisible;
}

void BM_SceneCullGroup(benchmark::State& kState)
{
    WorldFixture& kFixture = Fixture();
    // Room for all 20,000 objects from the start, so the lists need not grow while the clock runs.
    NiVisibleArray akLists[3] = {NiVisibleArray(20000, 1024), NiVisibleArray(20000, 1024), NiVisibleArray(20000, 1024)};
    CAppSceneCuller kCuller(akLists, kFixture.pkScene);
    // Centre and distance must equal those passed to PlainCull below, or the two counts differ.
    kCuller.SetCullingCentre(NiVector3(1.0f, 0.0f, 0.0f));
    kCuller.SetCullingDistance(10000.0f);
    kCuller.SetSwitchNodeLOD(true);
    NiFrustumPlaneSet kPlanes;
    // Set once, before the loop, as the camera does not move.
    kPlanes.Set(kFixture.spCamera->GetViewFrustum(), kFixture.spCamera->GetWorldTransform());
    // The engine's own frustum culler over the same tree: the visits and list appends every culler of the
    // engine pays (the floor under the scene culler's extra tests).
    NiVisibleArray kEngineSet(20000, 1024);
    NiFrustumCuller kEngineCuller(&kEngineSet);
    double dCull = 0.0;
    double dPlain = 0.0;
    double dEngine = 0.0;
    for (auto _ : kState)
    {
        // Emptied before the clock starts; otherwise entries of the last iteration would add to
        // the count checked below.
        for (NiVisibleArray& kList : akLists)
            kList.RemoveAll();
        kEngineSet.RemoveAll();
        auto kStart = std::chrono::steady_clock::now();
        kEngineCuller.CullScene(kFixture.spCamera, kFixture.spGroup, nullptr);
        dEngine += SecondsSince(kStart);
        kStart = std::chrono::steady_clock::now();
        kCuller.CullScene(kFixture.spCamera, kFixture.spGroup, &akLists[0]);
        const double dThis = SecondsSince(kStart);
        kStart = std::chrono::steady_clock::now();
        const std::uint32_t uiPlain = PlainCull(kFixture.kBounds, kPlanes, NiVector3(1.0f, 0.0f, 0.0f), 10000.0f);
        dPlain += SecondsSince(kStart);
        dCull += dThis;
        benchmark::DoNotOptimize(uiPlain);
        // The test for zero is needed because two empty results would agree and the run would time
        // no visible object.
        if (akLists[0].GetCount() != uiPlain || uiPlain == 0)
        {
            kState.SkipWithError("the culler and the plain loop disagree on what is visible");
            return;
        }
        // Only the scene culler's time is reported; the other two passes appear just in the
        // ratios, which divide sums over all iterations.
        kState.SetIterationTime(dThis);
    }
    kState.counters["objects"] = double(kFixture.kBounds.size());
    kState.counters["vs_plain"] = dPlain > 0.0 ? dCull / dPlain : 0.0;
    kState.counters["engine_vs_plain"] = dPlain > 0.0 ? dEngine / dPlain : 0.0;
}
BENCHMARK(BM_SceneCullGroup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opens the accumulator's sort, item list and depths to the benchmark, so the sort can be timed
// without collecting or drawing.
class SortProbe : public NiFrontToBackAccumulator
{
public:
    void Sort() { SortByDepth(); }
    void Clear() { m_kItems.RemoveAll(); }
    bool IsNearestLast() const
    {
        // Depths may stay equal or fall but not rise: 9, 7, 7, 2 passes and 9, 2, 7 fails at the
        // last step.
        for (std::uint32_t i = 1; i < m_uiNumItems; i++)
        {
            if (m_pfDepths[i - 1] < m_pfDepths[i])
                return false;
        }
        // Without the count an empty or partly filled accumulator would pass as sorted.
        return m_uiNumItems == SORT_ITEMS;
    }
};

void BM_SceneFrontToBackSort(benchmark::State& kState)
{
    WorldFixture& kFixture = Fixture();
    NiVisibleArray kSet(SORT_ITEMS, 1024);
    for (const NiRefPtr<BenchGeometry>& spItem : kFixture.kSortItems)
        kSet.Add(spItem);
    NiRefPtr<SortProbe> spSort = new SortProbe;
    std::vector<std::pair<float, NiGeometry*>> kPlain(SORT_ITEMS);
    double dSort = 0.0;
    double dPlain = 0.0;
    for (auto _ : kState)
    {
        spSort->BeginAccumulation(kFixture.spCamera);
        spSort->AddVisibleSet(&kSet);
        auto kStart = std::chrono::steady_clock::now();
        spSort->Sort();
        const double dThis = SecondsSince(kStart);
        // Checked before Clear and EndAccumulation, while the accumulator still holds this
        // iteration's result, and outside the timed span.
        const bool bSorted = spSort->IsNearestLast();
        spSort->Clear();
        spSort->EndAccumulation();

        const NiVector3 kDirection = kFixture.spCamera->GetWorldDirection();
        kStart = std::chrono::steady_clock::now();
        // Refilled each time so that std::sort starts from the scrambled order again and not from
        // its own last result. Filling the depths is part of the plain time.
        for (std::uint32_t i = 0; i < SORT_ITEMS; i++)
            kPlain[i] = {NiVector3::Dot(kDirection, kSet.GetAt(i)->GetWorldBound().m_kCenter), kSet.GetAt(i)};
        std::sort(kPlain.begin(), kPlain.end(),
                  [](const std::pair<float, NiGeometry*>& a, const std::pair<float, NiGeometry*>& b)
                  { return a.first > b.first; });
        dPlain += SecondsSince(kStart);
        benchmark::DoNotOptimize(kPlain.data());
        if (!bSorted)
        {
            kState.SkipWithError("the accumulator did not sort nearest last");
            return;
        }
        dSort += dThis;
        kState.SetIterationTime(dThis);
    }
    kState.counters["items"] = double(SORT_ITEMS);
    kState.counters["vs_plain"] = dPlain > 0.0 ? dSort / dPlain : 0.0;
}
BENCHMARK(BM_SceneFrontToBackSort)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The plain merge: the same transform, colour and copy into arrays of its own.
void PlainMerge(const std::vector<NiRefPtr<NiTriShape>>& kTufts, std::vector<NiVector3>& kPositions,
                std::vector<NiColorA>& kColors, std::vector<NiVector2>& kUV, std::vector<std::uint16_t>& kIndices)
{
    // Running offsets of the next free vertex and index. The output vectors are written by
    // position, so the caller must size them beforehand.
    std::uint32_t v = 0;
    std::uint32_t i = 0;
    for (const NiRefPtr<NiTriShape>& spShape : kTufts)
    {
        auto* pkData = static_cast<NiTriShapeData*>(spShape->GetModelData());
        // Each shape needs a material property, vertex colours and two texture coordinate sets, as
        // all are read without a test.
        const auto* pkMaterial =
            static_cast<const NiMaterialProperty*>(spShape->GetPropertyState()->GetProperty(NiProperty::MATERIAL));
        const NiColor& kDiffuse = pkMaterial->GetDiffuseColor();
        const NiSpatialTransform& kWorld = spShape->GetWorldTransform();
        // Folding the scale into the rotation leaves one matrix product and one addition per
        // vertex. Vertex 12 of tuft 31, (2, 1, 0), becomes (3, 1.5, 0) and then (53, 51.5, 0).
        const NiMatrix3x3 kRotate = kWorld.m_kRotate * kWorld.m_fScale;
        const std::uint32_t n = pkData->GetVertexCount();
        const NiVector3* pkSource = pkData->GetVertices();
        const NiColorA* pkColor = pkData->GetColors();
        const NiVector2* pkSet0 = pkData->GetTextures();
        const NiVector2* pkSet1 = pkSet0 + n;
        for (std::uint32_t j = 0; j < n; j++)
        {
            kPositions[v + j] = kRotate * pkSource[j] + kWorld.m_kTranslate;
            kUV[v + j] = pkSet0[j];
            // Alpha comes from the second coordinate set and not from the vertex colour: v = 0
            // gives 1, v = 1 gives 0.
            kColors[v + j] = NiColorA(pkColor[j].r * kDiffuse.r, pkColor[j].g * kDiffuse.g, pkColor[j].b * kDiffuse.b,
                                      1.0f - pkSet1[j].v);
        }
        const std::uint16_t* pusList = pkData->GetTriList();
        // Indices are shifted by the vertices already written, so the second tuft's 0 to 98 become
        // 100 to 198. The last tuft starts at 59,900 and ends at 59,998, which still fits 16 bits.
        for (std::uint32_t k = 0; k < 3u * pkData->GetTriangleCount(); k++)
            kIndices[i + k] = static_cast<std::uint16_t>(pusList[k] + v);
        v += n;
        i += 3u * pkData->GetTriangleCount();
    }
}

void BM_SceneMergeGrass(benchmark::State& kState)
{
    WorldFixture& kFixture = Fixture();
    NiVisibleArray kList(TUFTS, 64);
    for (const NiRefPtr<NiTriShape>& spTuft : kFixture.kTufts)
        kList.Add(spTuft);
    NiRefPtr<CAppSceneBatchRenderer> spBatch = new CAppSceneBatchRenderer;
    NiRefPtr<NiMaterial> spMaterial = NiSingleShaderMaterial::Create("FxGrass", false);
    const std::uint32_t uiVertices = TUFTS * TUFT_VERTICES;
    std::vector<NiVector3> kPositions(uiVertices);
    std::vector<NiColorA> kColors(uiVertices);
    std::vector<NiVector2> kUV(uiVertices);
    // One index per vertex is slightly more than enough: 600 tufts of 99 indices need 59,400.
    std::vector<std::uint16_t> kIndices(uiVertices);
    double dMerge = 0.0;
    double dPlain = 0.0;
    for (auto _ : kState)
    {
        // Reset each iteration, so that the check below sees the counts of this one merge.
        spBatch->ResetMergeStats();
        auto kStart = std::chrono::steady_clock::now();
        spBatch->MergeWithMaterial(nullptr, kList, spMaterial);
        const double dThis = SecondsSince(kStart);
        kStart = std::chrono::steady_clock::now();
        PlainMerge(kFixture.kTufts, kPositions, kColors, kUV, kIndices);
        dPlain += SecondsSince(kStart);
        benchmark::DoNotOptimize(kPositions.data());
        const CAppSceneBatchRenderer::MergeStats& kStats = spBatch->GetMergeStats();
        // A merge split over several draws, or one that left tufts out, would not be the work
        // PlainMerge does, and the ratio would mean nothing.
        if (kStats.uiDraws != 1 || kStats.uiVertices != uiVertices)
        {
            kState.SkipWithError("the merge did not make one draw of every vertex");
            return;
        }
        dMerge += dThis;
        kState.SetIterationTime(dThis);
    }
    kState.counters["vertices"] = double(uiVertices);
    kState.counters["vs_plain"] = dPlain > 0.0 ? dMerge / dPlain : 0.0;
}
BENCHMARK(BM_SceneMergeGrass)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace world
} // namespace
