// Collision library hot paths, each beside a reference doing the same work without the library's framework:
//  - one ray picked at triangle level against a 20,000-triangle mesh (bound test, ray carried into model space,
//    every triangle tested, hit records filled) against a plain ray-triangle loop over the same arrays;
//  - the world update of 1,000 scene objects whose collision data refresh a box volume against composing the
//    same transforms and carrying the same boxes directly.
// A benchmark stops with an error when its work does not give the expected result.
#include "NiBoxVolume.h"
#include "NiCollisionData.h"
#include "NiCollisionLibrary.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiRayPicker.h"
#include "NiSpatialTransform.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint16_t GRID = 100; // 100 x 100 quads: 20,000 triangles
constexpr std::uint32_t OBJECTS = 1000;

void StartEngine()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    NiMainLibrary::Register();
    NiCollisionLibrary::Register();
    NiEngineStartup();
}

// A 100 x 100 quad grid in the plane z = 0 facing +z, turned and moved by its world transform.
struct MeshFixture
{
    NiRefPtr<NiTriShape> spMesh;
    NiVector3 kOrigin, kDirection;

    MeshFixture()
    {
        StartEngine();
        const std::uint16_t usSide = GRID + 1;
        const std::uint16_t usVertices = usSide * usSide;
        const std::uint16_t usTriangles = 2 * GRID * GRID;
        auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices));
        for (std::uint16_t y = 0; y < usSide; y++)
            for (std::uint16_t x = 0; x < usSide; x++)
                pkVertex[y * usSide + x] = NiVector3(float(x), float(y), 0.0f);
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3u * usTriangles));
        std::uint32_t i = 0;
        for (std::uint16_t y = 0; y < GRID; y++)
        {
            for (std::uint16_t x = 0; x < GRID; x++)
            {
                const std::uint16_t a = y * usSide + x, b = a + 1, c = a + usSide, d = c + 1;
                for (std::uint16_t v : {a, b, c, b, d, c})
                    pusList[i++] = v;
            }
        }
        spMesh = new NiTriShape(usVertices, pkVertex, nullptr, nullptr, nullptr, 0, 0, usTriangles, pusList);
        NiMatrix3x3 kTurn;
        kTurn.MakeZRotation(0.3f);
        spMesh->SetRotate(kTurn);
        spMesh->SetTranslate(NiVector3(-50.0f, -50.0f, 0.0f));
        spMesh->Update(0.0f);
        kOrigin = spMesh->GetWorldTransform().m_kRotate * NiVector3(37.3f, 61.7f, 0.0f) +
                  spMesh->GetWorldTransform().m_kTranslate + NiVector3(0.0f, 0.0f, 10.0f);
        kDirection = NiVector3(0.0f, 0.0f, -1.0f);
    }
};

MeshFixture& Mesh()
{
    static MeshFixture s_kMesh;
    return s_kMesh;
}

void BM_PickTriangleLevel(benchmark::State& kState)
{
    MeshFixture& kMesh = Mesh();
    NiRayPicker kPicker;
    kPicker.m_spTarget = kMesh.spMesh;
    for (auto _ : kState)
    {
        if (!kPicker.PickObjects(&kMesh.kOrigin, &kMesh.kDirection, false) || kPicker.m_kHits.GetHitsInUse() != 1)
        {
            kState.SkipWithError("the ray must hit exactly one triangle");
            return;
        }
        benchmark::DoNotOptimize(kPicker.m_kHits.GetAt(0)->m_fDistance);
    }
    kState.counters["triangles"] = 2.0 * GRID * GRID;
}
BENCHMARK(BM_PickTriangleLevel);

// Reference: the same arrays and the same model-space ray, one plain loop.
void BM_PlainRayTriangleLoop(benchmark::State& kState)
{
    MeshFixture& kMesh = Mesh();
    auto* pkData = static_cast<NiTriShapeData*>(kMesh.spMesh->GetModelData());
    const NiVector3* pkVertex = pkData->GetVertices();
    const std::uint16_t* pusList = pkData->GetTriList();
    const std::uint32_t uiTriangles = pkData->GetTriangleCount();
    const NiSpatialTransform& kWorld = kMesh.spMesh->GetWorldTransform();
    for (auto _ : kState)
    {
        const NiVector3 kModelOrigin = (kMesh.kOrigin - kWorld.m_kTranslate) * kWorld.m_kRotate;
        const NiVector3 kModelDirection = kMesh.kDirection * kWorld.m_kRotate;
        std::uint32_t uiHits = 0;
        float fNearest = 0.0f;
        for (std::uint32_t t = 0; t < uiTriangles; t++)
        {
            NiVector3 kPoint;
            float fT, fB1, fB2;
            if (NiRayTriangleTest(kModelOrigin, kModelDirection, pkVertex[pusList[3 * t]], pkVertex[pusList[3 * t + 1]],
                                  pkVertex[pusList[3 * t + 2]], true, kPoint, fT, fB1, fB2))
            {
                uiHits++;
                fNearest = fT;
            }
        }
        if (uiHits != 1)
        {
            kState.SkipWithError("the ray must hit exactly one triangle");
            return;
        }
        benchmark::DoNotOptimize(fNearest);
    }
}
BENCHMARK(BM_PlainRayTriangleLoop);

// 1,000 children of one turned and scaled root, each with collision data holding a box.
struct ObjectsFixture
{
    NiRefPtr<NiNode> spRoot;
    std::vector<NiCollisionData*> kData;

    ObjectsFixture()
    {
        StartEngine();
        spRoot = new NiNode(OBJECTS);
        NiMatrix3x3 kTurn;
        kTurn.MakeYRotation(0.4f);
        spRoot->SetRotate(kTurn);
        spRoot->SetScale(1.5f);
        for (std::uint32_t i = 0; i < OBJECTS; i++)
        {
            NiRefPtr<NiNode> spChild = new NiNode(0);
            spChild->SetTranslate(NiVector3(float(i % 10), float((i / 10) % 10), float(i / 100)));
            auto* pkData = new NiCollisionData(spChild);
            const float afExtent[3] = {0.5f, 1.0f, 0.25f};
            pkData->SetModelVolume(new NiBoxVolume(afExtent, NiVector3(0.1f, 0.2f, 0.3f), NiVector3::UNIT_X,
                                                   NiVector3::UNIT_Y, NiVector3::UNIT_Z));
            kData.push_back(pkData);
            spRoot->AddChildNode(spChild);
        }
    }
};

ObjectsFixture& Objects()
{
    static ObjectsFixture s_kObjects;
    return s_kObjects;
}

bool LastBoxFollows(const ObjectsFixture& kObjects)
{
    const NiCollisionData* pkLast = kObjects.kData.back();
    const auto* pkWorld = static_cast<const NiBoxVolume*>(pkLast->GetWorldVolume());
    const NiSpatialTransform& kXf = pkLast->GetSceneObject()->GetWorldTransform();
    const NiVector3 kExpected = kXf.m_kRotate * NiVector3(0.1f, 0.2f, 0.3f) * kXf.m_fScale + kXf.m_kTranslate;
    return (pkWorld->GetCenter() - kExpected).Length() < 1e-4f && pkWorld->GetExtent(1) == 1.5f;
}

void BM_WorldUpdateRefreshesBoxes(benchmark::State& kState)
{
    ObjectsFixture& kObjects = Objects();
    float fAngle = 0.0f;
    for (auto _ : kState)
    {
        NiMatrix3x3 kTurn;
        kTurn.MakeYRotation(fAngle += 0.001f);
        kObjects.spRoot->SetRotate(kTurn);
        // The world-transform step of the scene update: parent first, then each child, whose collision data
        // carry its box.
        kObjects.spRoot->UpdateWorldTransform();
        for (std::uint32_t i = 0; i < OBJECTS; i++)
            kObjects.spRoot->GetAt(i)->UpdateWorldTransform();
        benchmark::ClobberMemory();
    }
    if (!LastBoxFollows(kObjects))
        kState.SkipWithError("the world boxes must follow the objects");
}
BENCHMARK(BM_WorldUpdateRefreshesBoxes);

// Reference: compose the same transforms and carry the same boxes, in plain arrays.
void BM_ApplyTransformsDirectly(benchmark::State& kState)
{
    ObjectsFixture& kObjects = Objects();
    std::vector<NiSpatialTransform> kLocal, kWorld(OBJECTS);
    std::vector<NiOrientedBox> kModelBox, kWorldBox(OBJECTS);
    for (std::uint32_t i = 0; i < OBJECTS; i++)
    {
        kLocal.push_back(kObjects.spRoot->GetAt(i)->GetLocalTransform());
        kModelBox.push_back(static_cast<const NiBoxVolume*>(kObjects.kData[i]->GetModelVolume())->GetBox());
    }
    NiSpatialTransform kRoot = kObjects.spRoot->GetLocalTransform();
    float fAngle = 0.0f;
    for (auto _ : kState)
    {
        kRoot.m_kRotate.MakeYRotation(fAngle += 0.001f);
        for (std::uint32_t i = 0; i < OBJECTS; i++)
        {
            const NiSpatialTransform& kXf = kWorld[i] = kRoot * kLocal[i];
            const NiOrientedBox& kIn = kModelBox[i];
            NiOrientedBox& kOut = kWorldBox[i];
            kOut.m_kCenter = kXf.m_kRotate * kIn.m_kCenter * kXf.m_fScale + kXf.m_kTranslate;
            for (int k = 0; k < 3; k++)
            {
                kOut.m_akAxis[k] = kXf.m_kRotate * kIn.m_akAxis[k];
                kOut.m_afExtent[k] = kIn.m_afExtent[k] * kXf.m_fScale;
            }
        }
        benchmark::ClobberMemory();
    }
    if (kWorldBox.back().m_afExtent[1] != 1.5f)
        kState.SkipWithError("the boxes must be carried");
}
BENCHMARK(BM_ApplyTransformsDirectly);
} // namespace

BENCHMARK_MAIN();
