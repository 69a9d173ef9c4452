/*
 * Launches single particles from a mesh emitter and checks where each lands and how fast it moves.
 * Shared helpers build a small shape, put an emitter into a particle system, and predict the slot
 * the next particle will fill. Tests that check a random choice seed rand(), launch, then replay
 * the same seed through RandSequence to work out the expected element by hand. The seed must be
 * set right before the launch, because the replay counts draws from the start of the sequence.
 */
#include "NiPSysMeshEmitter.h"
#include "NiEngineAlloc.h"
#include "NiLines.h"
#include "NiNode.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace
{
// Copies the list into a block from NiEngineAlloc. Elements are assigned onto raw memory, so T has
// to be a plain value type. Nothing here frees the block; each result goes straight into a
// geometry constructor.
template <class T> T* Copy(std::initializer_list<T> kValues)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(kValues.size() * sizeof(T)));
    std::size_t i = 0;
    for (const T& kValue : kValues)
        pkArray[i++] = kValue;
    return pkArray;
}

// A triangle shape over the vertices (normals all along +Z when asked) and the index list.
NiRefPtr<NiTriShape> Shape(std::initializer_list<NiVector3> kVertices, std::initializer_list<std::uint16_t> kIndices,
                           bool bNormals = true)
{
    const auto usVertices = static_cast<std::uint16_t>(kVertices.size());
    NiVector3* pkNormals = nullptr;
    if (bNormals)
    {
        pkNormals = static_cast<NiVector3*>(NiEngineAlloc(usVertices * sizeof(NiVector3)));
        for (std::uint16_t i = 0; i < usVertices; i++)
            pkNormals[i] = NiVector3(0, 0, 1);
    }
    // The triangle count is the index count divided by three, so the index list must hold whole
    // triangles: 18 indices give 6.
    auto* pkData = new NiTriShapeData(usVertices, Copy(kVertices), pkNormals, nullptr, nullptr, 0, 0,
                                      static_cast<std::uint16_t>(kIndices.size() / 3), Copy(kIndices));
    NiRefPtr<NiTriShape> spShape = new NiTriShape(pkData);
    spShape->Update(0.0f);
    return spShape;
}

struct MeshSetup
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(16);
    NiPSysMeshEmitter* pkEmitter = new NiPSysMeshEmitter("Mesh", 0);
    MeshSetup()
    {
        // The launch speed of 2 is the length behind the expected velocities in the tests below.
        pkEmitter->m_fLifetimeBase = 5.0f;
        pkEmitter->m_fLaunchSpeed = 2.0f;
        spSystem->InsertModifier(pkEmitter);
        spSystem->Update(0.0f);
    }
    // One particle of age 0: its slot.
    std::uint16_t Launch()
    {
        NiPSysData* pkData = spSystem->GetPSysData();
        // Has to be worked out before the launch, which changes the counts. With particles already
        // pending, the next one goes behind them, so base 0 with one pending gives slot 1. With
        // none pending, it goes right after the active particles.
        const std::uint16_t usSlot = pkData->GetNumAddedParticles()
                                         ? pkData->GetAddedParticlesBase() + pkData->GetNumAddedParticles()
                                         : pkData->GetActiveVertexCount();
        const float fAge = 0.0f;
        pkEmitter->LaunchParticles(0.0f, 1, &fAge);
        return usSlot;
    }
    const NiVector3& Position(std::uint16_t usSlot) const { return spSystem->GetPSysData()->GetVertices()[usSlot]; }
    const NiVector3& Velocity(std::uint16_t usSlot) const
    {
        return spSystem->GetPSysData()->GetParticleInfo()[usSlot].m_kVel;
    }
};

// A seed whose draw number uiDraw (1-based) is iValue.
std::uint32_t SeedWithDraw(int iDraw, int iValue)
{
    // There is no upper limit, so iValue must be a number the generator can return at that draw;
    // otherwise the search does not end.
    for (std::uint32_t uiSeed = 0;; uiSeed++)
    {
        RandSequence kProbe(uiSeed);
        // Discards the draws before the wanted one: for draw 6, five values are skipped and the
        // sixth is compared.
        for (int i = 1; i < iDraw; i++)
            kProbe.Next();
        if (kProbe.Next() == iValue)
            return uiSeed;
    }
}
} // namespace

// Uses one mesh for three emission types, reseeding with 1 before each launch. No particles are
// committed in between, so each launch fills the slot after the previous one.
TEST(NiPSysMeshEmitterTest, VertexFaceAndEdgePositionsFollowTheDrawOrder)
{
    MeshSetup kSetup;
    // The triangles (0, 1, 2) and (1, 3, 2) share an edge, and vertex 3 is lifted to z = 2 so that
    // a wrong pick also shows in z.
    NiRefPtr<NiTriShape> spMesh = Shape({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 2}}, {0, 1, 2, 1, 3, 2});
    NiRefPtr<NiNode> spPlace = new NiNode;
    // The parent's offset shows that positions go through the mesh's world transform: without it z
    // would lie between 0 and 2 instead of 10 and 12.
    spPlace->SetTranslate(NiVector3(0, 0, 10));
    spPlace->AddChildNode(spMesh);
    spPlace->Update(0.0f);
    kSetup.pkEmitter->AddSourceMesh(spMesh);
    // The mask makes the check accept further flags, as long as the four bits of 0x33 are set once
    // the mesh is a source.
    EXPECT_EQ(spMesh->GetModelData()->GetKeepFlags() & 0x33, 0x33);

    // Vertex: draws 5 (mesh) and 6 (vertex); the normal times the launch speed, carried into the system.
    kSetup.pkEmitter->m_eEmissionType = NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES;
    srand(1);
    RandSequence kRand(1);
    std::uint16_t usSlot = kSetup.Launch();
    // Skips the first five draws, the last of which chose the mesh, so the next value is the
    // element draw.
    for (int i = 0; i < 5; i++)
        kRand.Next();
    // The factor is the vertex count minus one and the result is truncated: 0.5 gives 1.5 and so
    // vertex 1. The last vertex is reached only when the unit value is 1.
    const std::uint32_t uiVertex = std::uint32_t(kRand.Unit() * 3.0f);
    const NiVector3 akVertices[4] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 2}};
    EXPECT_EQ(kSetup.Position(usSlot), akVertices[uiVertex] + NiVector3(0, 0, 10));
    EXPECT_EQ(kSetup.Velocity(usSlot), NiVector3(0, 0, 2));

    // Face surface: triangle from draw 6, then the square-root and second factors.
    kSetup.pkEmitter->m_eEmissionType = NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE;
    srand(1);
    RandSequence kFace(1);
    usSlot = kSetup.Launch();
    for (int i = 0; i < 5; i++)
        kFace.Next();
    // Here the factor is the full triangle count of 2. A draw of 20000 gives about 1.22 and so
    // triangle 1, while 16000 gives about 0.98 and so triangle 0.
    const std::uint32_t uiTriangle = std::uint32_t(float(kFace.Next()) * 2.0f * 3.0518509e-05f);
    const std::uint16_t ausTriangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
    const NiVector3& kP0 = akVertices[ausTriangles[uiTriangle][0]];
    const NiVector3 kE1 = akVertices[ausTriangles[uiTriangle][1]] - kP0;
    const NiVector3 kE2 = akVertices[ausTriangles[uiTriangle][2]] - kP0;
    // Uses the emitter's own approximate root. Its error may reach 0.2 percent, which on edges of
    // length 4 would exceed the 1e-5 tolerance if std::sqrt were used here.
    const float fA = NiPSysMeshEmitter::FastSqrt(kFace.Unit());
    const float fB = kFace.Unit();
    // The weights are 1 - fA for the second corner, fA * fB for the third and the rest for the
    // first, so the point stays inside the triangle. With triangle 0 and both factors 0.5 it is
    // (2, 1, 0) before the offset. The square root keeps points from crowding towards one corner.
    const NiVector3 kExpected = kP0 + kE1 + (kE2 * fB - kE1) * fA + NiVector3(0, 0, 10);
    EXPECT_NEAR(kSetup.Position(usSlot).x, kExpected.x, 1e-5f);
    EXPECT_NEAR(kSetup.Position(usSlot).y, kExpected.y, 1e-5f);
    EXPECT_NEAR(kSetup.Position(usSlot).z, kExpected.z, 1e-5f);

    // Edge centre: triangle, then rand mod 3 picks the edge.
    kSetup.pkEmitter->m_eEmissionType = NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER;
    srand(1);
    RandSequence kEdge(1);
    usSlot = kSetup.Launch();
    for (int i = 0; i < 5; i++)
        kEdge.Next();
    const std::uint32_t uiEdgeTriangle = std::uint32_t(float(kEdge.Next()) * 2.0f * 3.0518509e-05f);
    const int iEdge = kEdge.Next() % 3;
    const std::uint16_t* pusT = ausTriangles[uiEdgeTriangle];
    // Edge 0 joins corners 0 and 1, edge 1 joins 1 and 2, and edge 2 joins 0 and 2. For triangle 1
    // and edge 1 these are vertices 3 and 2, whose midpoint (2, 4, 1) becomes (2, 4, 11) in the
    // system.
    const NiVector3 kA = akVertices[iEdge == 1 ? pusT[1] : pusT[0]];
    const NiVector3 kB = akVertices[iEdge == 0 ? pusT[1] : pusT[2]];
    EXPECT_EQ(kSetup.Position(usSlot), (kA + kB) * 0.5f + NiVector3(0, 0, 10));
}

// A degenerate triangle makes the emitter move on to the next one, wrapping at the end. The mesh
// offers nothing but degenerate ones, so this pins down where the search gives up.
TEST(NiPSysMeshEmitterTest, SixDegenerateTrianglesInARowUseTheSixth)
{
    MeshSetup kSetup;
    // Triangle k = (k, k, k + 1): all degenerate; vertex k at (k, 0, 0).
    NiRefPtr<NiTriShape> spMesh = Shape({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}},
                                        {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6});
    kSetup.pkEmitter->AddSourceMesh(spMesh);
    kSetup.pkEmitter->m_eEmissionType = NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER;
    srand(1);
    RandSequence kRand(1);
    const std::uint16_t usSlot = kSetup.Launch();
    for (int i = 0; i < 5; i++)
        kRand.Next();
    const std::uint32_t uiStart = std::uint32_t(float(kRand.Next()) * 6.0f * 3.0518509e-05f);
    // Five steps on from the first pick, modulo the six triangles: a start of 3 ends at 8 % 6 = 2.
    const std::uint32_t uiUsed = (uiStart + 5) % 6;
    // The average x of the corners k, k and k + 1; triangle 5 gives (10 + 6) / 3, about 5.33.
    const float fX = (float(uiUsed) * 2.0f + float(uiUsed + 1)) * 0.33333334f;
    EXPECT_FLOAT_EQ(kSetup.Position(usSlot).x, fX);
}

TEST(NiPSysMeshEmitterTest, VelocityKinds)
{
    MeshSetup kSetup;
    NiRefPtr<NiTriShape> spMesh = Shape({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    kSetup.pkEmitter->AddSourceMesh(spMesh);
    kSetup.pkEmitter->m_eInitVelocityType = NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION;
    // An axis of zero length has no direction, so the velocity must be zero. A NaN from dividing
    // by the length would fail the comparison.
    kSetup.pkEmitter->m_kEmissionAxis = NiVector3(0, 0, 0);
    std::uint16_t usSlot = kSetup.Launch();
    EXPECT_EQ(kSetup.Velocity(usSlot), NiVector3(0, 0, 0));
    // The axis is normalised before the speed is applied: (0, 3, 0) becomes (0, 1, 0) and then (0,
    // 2, 0).
    kSetup.pkEmitter->m_kEmissionAxis = NiVector3(0, 3, 0);
    usSlot = kSetup.Launch();
    EXPECT_EQ(kSetup.Velocity(usSlot), NiVector3(0, 2, 0));
    // Random: a unit direction at the launch speed.
    kSetup.pkEmitter->m_eInitVelocityType = NiPSysMeshEmitter::NI_VELOCITY_USE_RANDOM;
    // No seed is set, because only the length is checked and it holds for whichever direction is
    // drawn.
    usSlot = kSetup.Launch();
    EXPECT_NEAR(kSetup.Velocity(usSlot).Length(), 2.0f, 1e-5f);
}

TEST(NiPSysMeshEmitterTest, LineEdgesStayInsideTheVertexArray)
{
    MeshSetup kSetup;
    NiRefPtr<NiLines> spLines =
        new NiLines(3, Copy<NiVector3>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}), nullptr, nullptr, 0, 0, nullptr);
    spLines->Update(0.0f);
    kSetup.pkEmitter->AddSourceMesh(spLines);
    kSetup.pkEmitter->m_eEmissionType = NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER;
    // The vertex draw (the sixth) at 32767: u = 1 lands on the last vertex; the last edge is used.
    srand(SeedWithDraw(6, 32767));
    const std::uint16_t usSlot = kSetup.Launch();
    EXPECT_EQ(kSetup.Position(usSlot), NiVector3(2, 1, 0));
}

TEST(NiPSysMeshEmitterTest, GeometryWithoutUsableElementsLeavesThePositionAlone)
{
    MeshSetup kSetup;
    NiPSysData* pkData = kSetup.spSystem->GetPSysData();
    // No mesh, a mesh without vertices, triangles naming vertices past the array.
    const std::uint16_t usNoMesh = kSetup.Launch();
    EXPECT_EQ(kSetup.Position(usNoMesh), NiVector3(0, 0, 0));
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape(new NiTriShapeData);
    spEmpty->Update(0.0f);
    // Only index 9 is out of range. The triangle is unusable as a face, but its edge from vertex 0
    // to vertex 1 still is valid.
    NiRefPtr<NiTriShape> spBadIndices = Shape({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {0, 1, 9});
    for (NiTriShape* pkMesh : {spEmpty.Get(), spBadIndices.Get()})
    {
        // The smart pointer keeps the emitter alive across the repeated RemoveModifier and
        // InsertModifier calls of the inner loop.
        NiRefPtr<NiPSysMeshEmitter> spEmitter = new NiPSysMeshEmitter("Other", 1);
        NiPSysMeshEmitter* pkEmitter = spEmitter;
        pkEmitter->m_fLifetimeBase = 1.0f;
        pkEmitter->AddSourceMesh(pkMesh);
        for (std::uint32_t uiType = 0; uiType <= 4; uiType++)
        {
            pkEmitter->m_eEmissionType = uiType;
            kSetup.spSystem->InsertModifier(pkEmitter);
            const std::uint16_t usSlot = pkData->GetAddedParticlesBase() + pkData->GetNumAddedParticles();
            // A marker outside the mesh, whose coordinates run from 1 to 3. It tells an untouched
            // position from one that was written, even if the origin was written.
            pkData->GetVertices()[usSlot] = NiVector3(-5, -5, -5);
            const float fAge = 0.0f;
            pkEmitter->LaunchParticles(0.0f, 1, &fAge);
            const NiVector3& kPlaced = pkData->GetVertices()[usSlot];
            // Both face types need all three corners, so with the bad index the marker has to
            // survive.
            const bool bFace = uiType == NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER ||
                               uiType == NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE;
            if (pkMesh == spEmpty.Get() || bFace)
            {
                EXPECT_EQ(kPlaced, NiVector3(-5, -5, -5)) << uiType;
            }
            else
            {
                // A vertex, or an edge between the two vertices that exist; the edges to vertex 9 place nothing.
                EXPECT_TRUE(kPlaced == NiVector3(-5, -5, -5) || (kPlaced.x >= 1.0f && kPlaced.x <= 3.0f)) << uiType;
            }
            kSetup.spSystem->RemoveModifier(pkEmitter);
        }
    }
}

TEST(NiPSysMeshEmitterTest, SkinnedVerticesAreDeformedByTheirBones)
{
    MeshSetup kSetup;
    // Two bones: vertex 0 on bone 0, vertex 1 on bone 1, vertex 2 half and half.
    NiRefPtr<NiTriShape> spMesh = Shape({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2});
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetTranslate(NiVector3(0, 0, 2));
    NiRefPtr<NiNode> spBone0 = new NiNode;
    spBone0->SetTranslate(NiVector3(10, 0, 0));
    NiRefPtr<NiNode> spBone1 = new NiNode;
    // The turn and the scale make bone 1 differ from bone 0, so a vertex that follows the wrong
    // bone ends up elsewhere.
    NiMatrix3x3 kTurn;
    kTurn.MakeZRotation(1.5707964f);
    spBone1->SetRotate(kTurn);
    spBone1->SetScale(2.0f);
    spRoot->AddChildNode(spBone0);
    spRoot->AddChildNode(spBone1);
    spRoot->AddChildNode(spMesh);
    spRoot->Update(0.0f);
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData;
    spSkinData->SetBoneCount(2);
    // Each entry is a vertex index with its weight. The weights of a vertex add up to 1 over both
    // bones, as 0.5 + 0.5 for vertex 2.
    const NiSkinData::BoneVertData akBone0[2] = {{0, 1.0f}, {2, 0.5f}};
    const NiSkinData::BoneVertData akBone1[2] = {{1, 1.0f}, {2, 0.5f}};
    spSkinData->SetBoneVertData(0, akBone0, 2);
    spSkinData->SetBoneVertData(1, akBone1, 2);
    // The order must match the bone numbers used for SetBoneVertData, since the two are paired by
    // index.
    NiAVObject* apkBones[2] = {spBone0, spBone1};
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, spRoot, apkBones, 2);
    spMesh->SetSkinInstance(spSkin);
    kSetup.pkEmitter->AddSourceMesh(spMesh);
    kSetup.pkEmitter->m_eEmissionType = NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES;

    // The engine's own CPU skinning gives the deformed vertices (in the mesh's model space; the mesh sits at the
    // root's origin, so the system sees them moved by the root).
    NiVector3 akDeformed[3];
    spSkin->DeformVertices(spMesh->GetModelData()->GetVertices(), nullptr, 3, akDeformed, nullptr, nullptr, nullptr,
                           sizeof(NiVector3));
    // The loop does not replay the draws; it accepts a match with one of the three deformed
    // vertices. Many seeds are used so that different vertices get their turn.
    for (std::uint32_t uiSeed = 1; uiSeed < 40; uiSeed++)
    {
        srand(uiSeed);
        const std::uint16_t usSlot = kSetup.Launch();
        // Without a pending particle the slot would hold old data, and the comparison below would
        // mean nothing.
        ASSERT_NE(kSetup.spSystem->GetPSysData()->GetNumAddedParticles(), 0);
        const NiVector3 kPoint = kSetup.Position(usSlot) - NiVector3(0, 0, 2);
        bool bMatches = false;
        for (const NiVector3& kDeformed : akDeformed)
            bMatches = bMatches || (kPoint - kDeformed).Length() < 1e-4f;
        EXPECT_TRUE(bMatches) << kPoint.x << ", " << kPoint.y << ", " << kPoint.z;
        // Committing makes the particle active, so the next Launch() takes its slot from the
        // active count.
        kSetup.spSystem->GetPSysData()->CommitPendingParticles();
        // Restarting above 12 active particles leaves room in the system of 16 for the remaining
        // seeds.
        if (kSetup.spSystem->GetPSysData()->GetActiveVertexCount() > 12)
            kSetup.spSystem->RestartSimulation();
    }
    // The partition was built for the cache (and stays with it only).
    ASSERT_NE(kSetup.pkEmitter->GetSkinCache(0)->GetPartition(), nullptr);
    EXPECT_EQ(spSkin->GetSkinPartition(), nullptr);

    // A strip partition whose strip runs past its index list yields no triangle.
    NiSkinPartition* pkPartition = kSetup.pkEmitter->GetSkinCache(0)->GetPartition();
    NiSkinPartition::Partition& kPart = pkPartition->GetPartitions()[0];
    // The mesh has a single triangle. Five triangles in one strip would need seven indices, more
    // than its list holds.
    kPart.m_usTriangles = 5;
    kSetup.pkEmitter->m_eEmissionType = NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER;
    kSetup.spSystem->RestartSimulation();
    for (std::uint32_t uiSeed = 1; uiSeed < 20; uiSeed++)
    {
        srand(uiSeed);
        NiPSysData* pkData = kSetup.spSystem->GetPSysData();
        const std::uint16_t usSlot = kSetup.Launch();
        const NiVector3 kPoint = pkData->GetVertices()[usSlot];
        EXPECT_TRUE(std::isfinite(kPoint.x) && std::isfinite(kPoint.y) && std::isfinite(kPoint.z));
        pkData->CommitPendingParticles();
        if (pkData->GetActiveVertexCount() > 12)
            kSetup.spSystem->RestartSimulation();
    }
}

TEST(NiPSysMeshEmitterTest, FastSquareRootIsCloseToTheSquareRoot)
{
    // The tolerance is relative, 0.2 percent of the root: 0.25 allows 0.5 plus or minus 0.001, and
    // 0.0001 allows 0.01 plus or minus 0.00002.
    for (float f : {0.0001f, 0.01f, 0.25f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(NiPSysMeshEmitter::FastSqrt(f), std::sqrt(f), 0.002f * std::sqrt(f)) << f;
}
