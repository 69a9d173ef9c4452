/*
 * Checks a particle system whose particles are each shown by a scene object cloned from a
 * template. The shared fixture builds a root, a system and its data, and a modifier chain running
 * from emitter to mesh update. The tests launch particles, step the system directly or through the
 * root's update, and look at the mesh node's children, whose indices match the particle indices. A
 * launched particle stays pending until the next step commits it, so a launch is followed by a
 * step before live counts or positions are read. The stream tests cover pool sizes, missing pools
 * and refilling after loading.
 */
#include "NiMeshParticleSystem.h"
#include "NiMeshPSysData.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPSysBoundUpdateModifier.h"
#include "NiPSysEmitter.h"
#include "NiPSysMeshUpdateModifier.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysUpdateCtlr.h"
#include "ParticleFixtures.h"
#include "ParticleTestSupport.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

namespace
{
// Owns a ready system under a root node. The raw modifier pointers stay valid because the system's
// chain holds references to the modifiers, so they must not be used after a modifier is removed or
// the fixture is gone.
struct MeshSystem
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    // Eight particle slots, with 2 as the default pool size; that 2 is the capacity the tests
    // later expect from every pool made by SetPoolCount.
    NiRefPtr<NiMeshPSysData> spData = new NiMeshPSysData(8, NiPSysData::KEEP_ALL, 2);
    NiRefPtr<NiMeshParticleSystem> spSystem = new NiMeshParticleSystem(spData, false);
    NiPSysBoxEmitter* pkEmitter = new NiPSysBoxEmitter("Emitter", 0);
    // Order 6500 puts the mesh update behind the position modifier at 6000, so objects are placed
    // at positions already moved in the same step.
    NiPSysMeshUpdateModifier* pkUpdate = new NiPSysMeshUpdateModifier("Meshes", 6500);
    NiRefPtr<NiNode> spTemplate = new NiNode;

    MeshSystem()
    {
        spTemplate->SetName("spark");
        // The child makes the template more than a bare node, so a test can tell a deep clone from
        // a shallow one.
        spTemplate->AddChildNode(new NiNode);
        // Ten seconds outlasts every time the tests step to, so no particle dies of age and each
        // kill is an explicit one.
        pkEmitter->m_fLifetimeBase = 10.0f;
        pkEmitter->m_fLaunchSpeed = 1.0f;
        pkUpdate->SetMeshAt(0, spTemplate);
        spSystem->InsertModifier(pkEmitter);
        spSystem->InsertModifier(new NiPSysAgeDeathModifier("Age", 3000));
        spSystem->InsertModifier(new NiPSysPositionModifier("Move", 6000));
        spSystem->InsertModifier(pkUpdate);
        // One pool, for generation 0, the only generation these tests launch.
        spData->SetPoolCount(1);
        spRoot->AddChildNode(spSystem);
        // The offset separates local from world coordinates: a mistake between the two shows up as
        // 5 units in y.
        spRoot->SetTranslate(NiVector3(0, 5, 0));
        spRoot->Update(0.0f);
    }
    // Launches particles of age zero at time 0. They take slots behind the live ones and count as
    // live only after the next step.
    void Launch(std::uint16_t usCount)
    {
        const std::vector<float> kAges(usCount, 0.0f);
        pkEmitter->LaunchParticles(0.0f, usCount, kAges.data());
    }
};
} // namespace

TEST(NiMeshParticleSystemTest, ParticlesGetTheirObjectsAndGiveThemBackToThePool)
{
    MeshSystem kMesh;
    NiNode* pkMeshes = kMesh.spData->GetParticleMeshes();
    kMesh.Launch(3);
    // Seeded objects are clones of the template, hidden until the particles are committed.
    ASSERT_NE(pkMeshes->GetAt(0), nullptr);
    EXPECT_NE(pkMeshes->GetAt(0), kMesh.spTemplate.Get());
    ASSERT_NE(NiCastTo<NiNode>(pkMeshes->GetAt(0)), nullptr);
    EXPECT_EQ(static_cast<NiNode*>(pkMeshes->GetAt(0))->GetChildCount(), 1u); // the template's child came along
    EXPECT_TRUE(pkMeshes->GetAt(2)->GetAppCulled());
    // The step commits the three pending particles, which is what uncovers their objects.
    kMesh.spSystem->Simulate(0.5f);
    EXPECT_FALSE(pkMeshes->GetAt(2)->GetAppCulled());
    // Each object sits at its particle with the particle's size.
    for (std::uint16_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(pkMeshes->GetAt(i)->GetTranslate(), kMesh.spData->GetVertices()[i]);
        EXPECT_EQ(pkMeshes->GetAt(i)->GetScale(), 1.0f);
    }

    // A kill gives the object back to its generation's pool and moves the last particle's object into the hole.
    NiAVObject* pkKilled = pkMeshes->GetAt(0);
    // Both pointers are taken before the kill, since the kill rearranges the children: slot 2
    // moves to slot 0 and slot 2 becomes empty.
    NiAVObject* pkLast = pkMeshes->GetAt(2);
    kMesh.spData->KillParticle(0);
    EXPECT_EQ(pkMeshes->GetAt(0), pkLast);
    EXPECT_EQ(pkMeshes->GetAt(2), nullptr);
    ASSERT_EQ(kMesh.spData->GetPool(0)->GetCount(), 1);
    // The next particle takes the pooled object.
    kMesh.Launch(1);
    // Two particles are live after the kill, so the new one claims slot 2, and taking the pooled
    // object leaves the pool empty again.
    EXPECT_EQ(pkMeshes->GetAt(2), pkKilled);
    EXPECT_EQ(kMesh.spData->GetPool(0)->GetCount(), 0);
    // Lowering the count detaches the objects beyond it; a full pool drops what it cannot hold.
    kMesh.spSystem->Simulate(0.6f);
    // The step before this commits the relaunched particle, giving three live ones; lowering the
    // count to 1 must then clear slots 1 and 2.
    kMesh.spData->SetActiveVertexCount(1);
    EXPECT_EQ(pkMeshes->GetAt(1), nullptr);
    kMesh.spData->ReturnMesh(0, new NiNode);
    kMesh.spData->ReturnMesh(0, new NiNode);
    kMesh.spData->ReturnMesh(0, new NiNode);
    // Three nodes were offered to a pool of capacity 2, so the count stops at 2.
    EXPECT_EQ(kMesh.spData->GetPool(0)->GetCount(), 2);
    kMesh.spData->ReturnMesh(7, new NiNode); // no such pool: released
    kMesh.spData->SetPoolCount(3);
    EXPECT_EQ(kMesh.spData->GetPool(2)->GetCapacity(), 2);
    kMesh.spData->SetPoolCount(1);
    EXPECT_EQ(kMesh.spData->GetPoolCount(), 1u);
}

TEST(NiMeshParticleSystemTest, TheMeshNodeFollowsTheSystemAndGivesItsBound)
{
    MeshSystem kMesh;
    // Order 7000 runs the bound update after the meshes have been placed at 6500.
    kMesh.spSystem->InsertModifier(new NiPSysBoundUpdateModifier("Bound", 7000));
    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    // With the controller attached, updating the root steps the system; the test itself never
    // calls Simulate.
    spUpdate->SetTarget(kMesh.spSystem);
    kMesh.Launch(4);
    // The update at time 0 commits the four launched particles, and the one at 0.25 moves them
    // along their velocities.
    kMesh.spRoot->Update(0.0f);
    kMesh.spRoot->Update(0.25f);
    NiNode* pkMeshes = kMesh.spData->GetParticleMeshes();
    // Not in world space: the node takes the system's world transform, the particles move with it.
    EXPECT_EQ(pkMeshes->GetTranslate(), NiVector3(0, 5, 0));
    EXPECT_EQ(kMesh.spSystem->GetMeshTime(), 0.25f);
    EXPECT_EQ(kMesh.spData->GetActiveVertexCount(), 4);
    // The vertices are local to the system, so an object's world position is the node's
    // translation plus the vertex.
    const NiVector3 kExpected = NiVector3(0, 5, 0) + kMesh.spData->GetVertices()[1];
    EXPECT_EQ(pkMeshes->GetAt(1)->GetWorldTranslate(), kExpected);
    EXPECT_EQ(kMesh.spSystem->GetWorldBound(), pkMeshes->GetWorldBound());
    EXPECT_GT(pkMeshes->GetWorldBound().m_fRadius, 0.0f);
    // A clone runs on its own objects.
    NiRefPtr<NiObject> spCopy = kMesh.spSystem->Clone();
    auto* pkClone = NiCastTo<NiMeshParticleSystem>(spCopy.Get());
    ASSERT_NE(pkClone, nullptr);
    ASSERT_NE(pkClone->GetParticleMeshes(), nullptr);
    EXPECT_NE(pkClone->GetParticleMeshes(), pkMeshes);
    // Stepping the clone on its own shows that it can run without the original's root or mesh
    // node.
    pkClone->Update(0.5f);
}

TEST(NiMeshParticleSystemTest, MeshDataStreamsBeforeAndFrom10101)
{
    PSysDataFixtureOptions kOld;
    kOld.uiVersion = 0x0A010000;
    kOld.bMeshData = true;
    NiObjectStream kOldStream;
    NiRefPtr<NiObject> spOld = LoadSceneBytes(kOldStream, PSysDataFixtureFile(kOld));
    auto* pkOld = NiCastTo<NiMeshPSysData>(spOld.Get());
    ASSERT_NE(pkOld, nullptr) << kOldStream.GetMessage();
    EXPECT_EQ(pkOld->GetDefaultPoolSize(), 3u); // the slot count
    ASSERT_EQ(pkOld->GetPoolCount(), 1u);
    EXPECT_EQ(pkOld->GetPool(0)->GetCapacity(), 3);
    EXPECT_EQ(pkOld->GetRadii()[2], 0.75f);

    PSysDataFixtureOptions kNew;
    kNew.bMeshData = true;
    NiObjectStream kNewStream;
    NiRefPtr<NiObject> spNew = LoadSceneBytes(kNewStream, PSysDataFixtureFile(kNew));
    auto* pkNew = NiCastTo<NiMeshPSysData>(spNew.Get());
    ASSERT_NE(pkNew, nullptr) << kNewStream.GetMessage();
    EXPECT_EQ(pkNew->GetDefaultPoolSize(), 5u);
    ASSERT_EQ(pkNew->GetPoolCount(), 2u);
    EXPECT_EQ(pkNew->GetPool(0)->GetCapacity(), 4);
    // The file lists two pools but the second is absent. It keeps its index as null, so the pool
    // count stays 2.
    EXPECT_EQ(pkNew->GetPool(1), nullptr);
    // Saved and loaded again, a missing pool stays missing.
    NiObjectStream kAgain;
    NiRefPtr<NiObject> spAgain = LoadSceneBytes(kAgain, SaveSceneObjects({pkNew}));
    ASSERT_TRUE(spAgain);
    EXPECT_TRUE(pkNew->EqualsObject(spAgain));
    EXPECT_EQ(static_cast<NiMeshPSysData*>(spAgain.Get())->GetPool(1), nullptr);

    PSysDataFixtureOptions kHuge;
    kHuge.bMeshData = true;
    // 65536 is one more than 16 bits can hold; the load must fail and not cut the capacity down to
    // 0.
    kHuge.kPoolCapacities = {0x10000};
    NiObjectStream kHugeStream;
    EXPECT_FALSE(LoadSceneBytes(kHugeStream, PSysDataFixtureFile(kHuge)));
}

TEST(NiMeshParticleSystemTest, ARoundTripFillsThePoolsWhenTheDataAsks)
{
    MeshSystem kMesh;
    // Set before saving, because the flag has to travel in the stream for the loaded data to fill
    // its pools.
    kMesh.spData->SetFillPoolsOnLoad(true);
    kMesh.Launch(2);
    kMesh.spSystem->Simulate(0.1f);
    NiObjectStream kStream;
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, SaveSceneObjects({kMesh.spRoot}));
    ASSERT_TRUE(spLoaded) << kStream.GetMessage();
    // The saved data's pool is empty while the loaded one is filled, so equality does not depend
    // on how many objects a pool currently holds.
    EXPECT_TRUE(kMesh.spRoot->EqualsObject(spLoaded));
    auto* pkSystem = NiCastTo<NiMeshParticleSystem>(NiCastTo<NiNode>(spLoaded.Get())->GetAt(0));
    ASSERT_NE(pkSystem, nullptr);
    auto* pkData = NiCastTo<NiMeshPSysData>(pkSystem->GetModelData());
    ASSERT_NE(pkData, nullptr);
    // Pool 0 (capacity 2) holds two clones of the template.
    ASSERT_EQ(pkData->GetPoolCount(), 1u);
    EXPECT_EQ(pkData->GetPool(0)->GetCount(), 2);
    // Two different pointers show that the pool was filled with separate clones, not with one
    // object entered twice.
    EXPECT_NE(pkData->GetPool(0)->GetMeshes()[0], pkData->GetPool(0)->GetMeshes()[1]);
    EXPECT_EQ(pkSystem->FindModifier("Meshes")->GetOrder(), NiPSysMeshUpdateModifier::LOADED_ORDER);
    pkSystem->Simulate(0.2f);
    // The two saved particles survive loading and a further step.
    EXPECT_EQ(pkData->GetActiveVertexCount(), 2);
}
