// Scene graph update passes over a tree of 100000 objects, ten levels deep below the root, where one object in
// 100 carries a controller that moves it. The full pass updates every object; the selective pass (after
// SetUpdateSelectionFlags and UpdateBound) visits only the animated branches. Both report objects of the tree
// per second, so their rates compare directly.
#include "NiAVObject.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiTimeController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint32_t BENCH_OBJECT_COUNT = 100000;
constexpr std::uint32_t BENCH_DEPTH = 10;
constexpr std::uint32_t BENCH_CONTROLLED_EVERY = 100;

// A leaf with a unit model bound.
class BenchLeaf : public NiAVObject
{
    NiDeclareTypeRecord(BenchLeaf, NiAVObject)

        public : void RecomputeWorldBound() override
    {
        m_kWorldBound.Update(NiBoundSphere(NiVector3::ZERO, 1.0f), m_kWorld);
    }
};

// Moves its object back and forth along x.
class BenchMover : public NiTimeController
{
    NiDeclareTypeRecord(BenchMover, NiTimeController)

        public : explicit BenchMover(NiAVObject* pkMoved)
        : m_pkMoved(pkMoved), m_kBase(pkMoved->GetTranslate())
    {
    }
    void Update(float fTime) override
    {
        m_pkMoved->SetTranslate(NiVector3(m_kBase.x + std::sin(fTime), m_kBase.y, m_kBase.z));
    }
    bool ChangesTransforms() const override { return true; }

private:
    NiAVObject* m_pkMoved;
    NiVector3 m_kBase;
};

struct SceneGraphFixture
{
    NiRefPtr<NiNode> spRoot;
    std::uint32_t uiObjects = 0;

    SceneGraphFixture()
    {
        NiMainLibrary::Register();
        NiEngineStartup();

        // Breadth first: every interior object gets 3 or 4 children until the count is reached; the objects of
        // the deepest level are leaves.
        spRoot = new NiNode;
        std::vector<NiNode*> kLevel{spRoot};
        uiObjects = 1;
        for (std::uint32_t uiDepth = 1; uiDepth <= BENCH_DEPTH && uiObjects < BENCH_OBJECT_COUNT; uiDepth++)
        {
            std::vector<NiNode*> kNext;
            const bool bLeaves = uiDepth == BENCH_DEPTH;
            for (std::size_t i = 0; i < kLevel.size() && uiObjects < BENCH_OBJECT_COUNT; i++)
            {
                const std::uint32_t uiChildren = (i % 2) ? 4 : 3;
                for (std::uint32_t c = 0; c < uiChildren && uiObjects < BENCH_OBJECT_COUNT; c++)
                {
                    NiAVObject* pkChild = nullptr;
                    if (bLeaves)
                    {
                        pkChild = new BenchLeaf;
                    }
                    else
                    {
                        NiNode* pkNode = new NiNode;
                        kNext.push_back(pkNode);
                        pkChild = pkNode;
                    }
                    pkChild->SetTranslate(NiVector3(float(c), float(uiDepth), 0.0f));
                    kLevel[i]->AddChildNode(pkChild);
                    if (uiObjects % BENCH_CONTROLLED_EVERY == 0)
                        pkChild->PrependController(new BenchMover(pkChild));
                    uiObjects++;
                }
            }
            kLevel.swap(kNext);
        }
        spRoot->Update(0.0f);
    }
    ~SceneGraphFixture()
    {
        spRoot = nullptr;
        NiEngineShutdown();
    }
};

SceneGraphFixture& Fixture()
{
    static SceneGraphFixture s_kFixture;
    return s_kFixture;
}

void BM_SceneGraphFullUpdate(benchmark::State& kState)
{
    SceneGraphFixture& kFixture = Fixture();
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += 0.016f;
        kFixture.spRoot->Update(fTime);
        benchmark::DoNotOptimize(kFixture.spRoot->GetWorldBound().m_fRadius);
    }
    // The update must have reached the leaves: their bounds make the root's.
    if (!(kFixture.spRoot->GetWorldBound().m_fRadius > 0.0f))
        kState.SkipWithError("the update left the scene without a bound");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * kFixture.uiObjects);
}
BENCHMARK(BM_SceneGraphFullUpdate)->Unit(benchmark::kMillisecond);

void BM_SceneGraphSelectiveUpdate(benchmark::State& kState)
{
    SceneGraphFixture& kFixture = Fixture();
    bool bSelective = false;
    bool bRigid = true;
    kFixture.spRoot->SetUpdateSelectionFlags(bSelective, false, bRigid);
    kFixture.spRoot->UpdateBound();
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += 0.016f;
        kFixture.spRoot->PropagateSelectedUpdateDown(fTime);
        benchmark::DoNotOptimize(kFixture.spRoot->GetWorldBound().m_fRadius);
    }
    // The update must have reached the leaves: their bounds make the root's.
    if (!(kFixture.spRoot->GetWorldBound().m_fRadius > 0.0f))
        kState.SkipWithError("the update left the scene without a bound");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * kFixture.uiObjects);
}
BENCHMARK(BM_SceneGraphSelectiveUpdate)->Unit(benchmark::kMillisecond);
} // namespace
