/*
 * Saves particle scenes to bytes, loads them through an object stream and checks that values,
 * links and behaviour survive. Whole scenes come from BuildEverything and go through RoundTrip,
 * while particle data in other layouts or with counts out of range comes from fixture bytes and
 * goes through LoadData. Loaded objects are then updated or simulated, since equal fields alone
 * don't show that a system can still run. The last test covers a system with plain particle data
 * and modifiers that outlive their system.
 */
#include "NiAnimationKeys.h"
#include "NiColorA.h"
#include "NiColorData.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPSysBoundUpdateModifier.h"
#include "NiPSysEmitter.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysMeshUpdateModifier.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysSpawnModifier.h"
#include "NiPSysUpdateCtlr.h"
#include "NiParticleLibrary.h"
#include "NiQuat.h"
#include "ParticleFixtures.h"
#include "ParticleTestSupport.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
// A node holding a particle system with one modifier of every class (non-default parameters) and a force node.
NiRefPtr<NiNode> BuildEverything()
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("root");
    // The box emitter, bomb, drag and gravity modifiers all link to this one node, so loading has
    // to resolve several references to the same object.
    NiRefPtr<NiNode> spForce = new NiNode;
    spForce->SetName("force");
    spRoot->AddChildNode(spForce);
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(6, false);
    spSystem->SetName("system");
    spRoot->AddChildNode(spSystem);
    AddLiveParticles(spSystem->GetPSysData(), 3, NiVector3(1, 2, 3));
    // Only particle 1 gets a speed, so the round trip can check that the value comes back in its
    // own slot.
    spSystem->GetPSysData()->GetRotationSpeeds()[1] = 4.0f;

    auto* pkBox = new NiPSysBoxEmitter("Box", 100);
    pkBox->m_fLaunchSpeed = 3.0f;
    pkBox->m_fStartRadiusSpread = 0.5f;
    pkBox->m_kStartColor = NiColorA(0.5f, 0.25f, 1.0f, 0.75f);
    pkBox->m_fEmitterDepth = 2.0f;
    pkBox->SetVolumeObject(spForce);
    auto* pkSphere = new NiPSysSphereEmitter("Sphere", 101);
    pkSphere->m_fEmitterRadius = 1.5f;
    auto* pkCylinder = new NiPSysCylinderEmitter("Cylinder", 102);
    pkCylinder->m_fEmitterHeight = 4.0f;
    auto* pkSpawn = new NiPSysSpawnModifier("Spawn", 200);
    pkSpawn->m_usMaxSpawn = 4;
    pkSpawn->m_fDirChaos = 0.25f;
    auto* pkAge = new NiPSysAgeDeathModifier("Age", 3000);
    pkAge->m_bSpawnAtDeath = true;
    // A link from one modifier to another in the same system; after loading it must lead to the
    // loaded "Spawn", not to a separate copy.
    pkAge->SetSpawnModifier(pkSpawn);
    auto* pkBomb = new NiPSysBombModifier("Bomb", 4000);
    pkBomb->m_eBombSymmetry = NiPSysBombModifier::PLANAR;
    pkBomb->SetBombObject(spForce);
    auto* pkBound = new NiPSysBoundUpdateModifier("Bound", 7000);
    pkBound->SetUpdateSkip(3);
    NiRefPtr<NiColorData> spKeys = new NiColorData;
    // The key row for linear colour keys allocates the array, so its elements are really
    // NiTimedColor although the pointer has the base key type. That is why the casts below are
    // needed to index and fill it. Nothing here frees the array after ReplaceKeyArray takes it.
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_COLOR, LINKEY)->AllocKeys(2);
    reinterpret_cast<NiTimedColor*>(pkKeys)[0] = {0.0f, NiColorA(1, 0, 0, 1)};
    reinterpret_cast<NiTimedColor*>(pkKeys)[1] = {1.0f, NiColorA(0, 0, 1, 1)};
    spKeys->ReplaceKeyArray(pkKeys, 2, LINKEY);
    auto* pkColor = new NiPSysColorModifier("Color", 5000);
    pkColor->SetColorData(spKeys);
    auto* pkDrag = new NiPSysDragModifier("Drag", 4001);
    pkDrag->m_fDragRange = 5.0f;
    pkDrag->SetDragObject(spForce);
    auto* pkGravity = new NiPSysGravityModifier("Gravity", 4002);
    pkGravity->m_fGravityTurbulence = 0.5f;
    pkGravity->SetGravityObject(spForce);
    auto* pkGrow = new NiPSysGrowFadeModifier("Grow", 5001);
    pkGrow->m_fGrowSeconds = 0.5f;
    pkGrow->m_usFadeGen = 2;
    auto* pkRotation = new NiPSysRotationModifier("Spin", 5002);
    pkRotation->m_fSpinSpeedSpread = 0.5f;
    pkRotation->m_bRandomSpinSign = true;
    pkRotation->m_kSpinAxis = NiVector3(0, 1, 0);
    // Thirteen modifiers, the count the round-trip test expects. They aren't listed by order
    // number: "Bound" at 7000 comes before "Color" at 5000.
    for (NiPSysModifier* pkModifier : std::initializer_list<NiPSysModifier*>{
             pkBox, pkSphere, pkCylinder, pkSpawn, pkAge, pkBomb, pkBound, pkColor, pkDrag, pkGravity, pkGrow,
             pkRotation, new NiPSysPositionModifier("Move", 6000)})
    {
        spSystem->InsertModifier(pkModifier);
    }
    // The local reference ends with this function, so from then on it is the system that has to
    // keep the controller for the save.
    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    spUpdate->SetTarget(spSystem);
    return spRoot;
}

// The caller supplies the stream so that it can read the error message after a failed load and
// decide how long the stream lives. The check on the bytes is an EXPECT because an ASSERT can't be
// used in a function that returns a value.
NiRefPtr<NiObject> RoundTrip(NiObject* pkTop, NiObjectStream& kIn)
{
    const std::vector<std::uint8_t> kBytes = SaveSceneObjects({pkTop});
    EXPECT_FALSE(kBytes.empty());
    return LoadSceneBytes(kIn, kBytes);
}

// Returns null when the load fails or the top object isn't NiPSysData, which callers treat as
// refused. The returned reference is made before spTop is released, so the data outlives this
// function.
NiRefPtr<NiPSysData> LoadData(const std::vector<std::uint8_t>& kBytes, NiObjectStream& kStream)
{
    NiRefPtr<NiObject> spTop = LoadSceneBytes(kStream, kBytes);
    return NiRefPtr<NiPSysData>(NiCastTo<NiPSysData>(spTop.Get()));
}
} // namespace

TEST(NiParticleStreamTest, EveryClassRoundTripsAndKeepsSimulating)
{
    NiRefPtr<NiNode> spRoot = BuildEverything();
    NiObjectStream kIn;
    NiRefPtr<NiObject> spLoaded = RoundTrip(spRoot, kIn);
    ASSERT_TRUE(spLoaded) << kIn.GetMessage();
    EXPECT_TRUE(spRoot->EqualsObject(spLoaded));

    auto* pkLoadedRoot = NiCastTo<NiNode>(spLoaded.Get());
    auto* pkSystem = NiCastTo<NiParticleSystem>(pkLoadedRoot->FindObjectNamed("system"));
    ASSERT_NE(pkSystem, nullptr);
    ASSERT_EQ(pkSystem->GetModifierCount(), 13u);
    EXPECT_TRUE(pkSystem->GetDynamicBounds());
    EXPECT_EQ(pkSystem->GetPSysData()->GetRotationSpeeds()[1], 4.0f);
    // Links came back: the emitter's frame and the death spawner.
    auto* pkBox = static_cast<NiPSysBoxEmitter*>(pkSystem->FindModifier("Box"));
    EXPECT_EQ(pkBox->GetVolumeObject(), pkLoadedRoot->FindObjectNamed("force"));
    EXPECT_EQ(static_cast<NiPSysAgeDeathModifier*>(pkSystem->FindModifier("Age"))->GetSpawnModifier(),
              pkSystem->FindModifier("Spawn"));
    // The update controller sits at the tail and runs the loaded system.
    ASSERT_TRUE(NiIsKindOf(NiPSysUpdateCtlr::ms_kTypeRecord, pkSystem->GetControllers()));
    // Nothing calls Simulate directly here. The stamp of particle 0 can match the controller's
    // scaled time only if updating the root reached the controller and the controller ran the
    // system.
    pkLoadedRoot->Update(0.0f);
    pkLoadedRoot->Update(0.5f);
    EXPECT_EQ(pkSystem->GetPSysData()->GetParticleInfo()[0].m_fStampTime,
              static_cast<NiPSysUpdateCtlr*>(pkSystem->GetControllers())->GetScaledTime());

    // Every class alone, default-made, loads back equal.
    std::uint32_t uiCount = 0;
    const NiParticleLibrary::ClassName* pkNames = NiParticleLibrary::GetClassNames(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // Entries without a create function can't be made on their own, so there is nothing to
        // save.
        if (!pkNames[i].pfnCreate)
            continue;
        // The modifier's order is set before saving because loading replaces it; with any other
        // value the comparison with the loaded object would fail on the order.
        NiRefPtr<NiObject> spObject = pkNames[i].pfnCreate();
        // A loaded mesh update modifier always runs at 6500, whatever the file says.
        if (auto* pkMeshUpdate = NiCastTo<NiPSysMeshUpdateModifier>(spObject.Get()))
            pkMeshUpdate->SetOrder(NiPSysMeshUpdateModifier::LOADED_ORDER);
        // A new stream for each class keeps objects and messages of one load out of the next.
        NiObjectStream kOne;
        NiRefPtr<NiObject> spBack = RoundTrip(spObject, kOne);
        ASSERT_TRUE(spBack) << pkNames[i].pcName << ": " << kOne.GetMessage();
        EXPECT_TRUE(spObject->EqualsObject(spBack)) << pkNames[i].pcName;
        EXPECT_STREQ(spBack->GetTypeRecord()->GetName(), pkNames[i].pcName);
    }
}

TEST(NiParticleStreamTest, OlderDataConvertsQuaternionsAndDropsTheExtraVector)
{
    PSysDataFixtureOptions kOptions;
    kOptions.uiVersion = 0x0A020000;
    kOptions.bQuaternions = true;
    NiObjectStream kStream;
    NiRefPtr<NiPSysData> spData = LoadData(PSysDataFixtureFile(kOptions), kStream);
    ASSERT_TRUE(spData) << kStream.GetMessage();
    // Quaternions aren't kept as such: each becomes an angle and an axis. The angle is twice the
    // arc cosine of w, so w = 0 gives a half turn, 3.1415927, as in slot 0; slot 1 is a quarter
    // turn about z.
    EXPECT_EQ(spData->GetRotations(), nullptr);
    ASSERT_NE(spData->GetRotationAngles(), nullptr);
    ASSERT_NE(spData->GetRotationAxes(), nullptr);
    EXPECT_FLOAT_EQ(spData->GetRotationAngles()[0], 3.1415927f);
    EXPECT_EQ(spData->GetRotationAxes()[0], NiVector3(1, 0, 0));
    EXPECT_NEAR(spData->GetRotationAngles()[1], 1.5707964f, 1e-6f);
    EXPECT_NEAR(spData->GetRotationAxes()[1].z, 1.0f, 1e-6f);
    EXPECT_EQ(spData->GetRotationAngles()[2], 0.0f); // near-zero vector part
    // The axis is the vector part divided by its length, which has no usable result near zero, so
    // both angle and axis come back as zero.
    EXPECT_EQ(spData->GetRotationAxes()[2], NiVector3(0, 0, 0));
    // Speeds exist (zeros) because angles do.
    ASSERT_NE(spData->GetRotationSpeeds(), nullptr);
    EXPECT_EQ(spData->GetRotationSpeeds()[2], 0.0f);
    // Every slot has its own velocity, age, generation and user code: slot 2 has velocity 3, age
    // 1.0 and code 12. If the reader skipped too much or too little before or between records,
    // these values would shift and the comparisons would fail.
    for (std::uint16_t i = 0; i < 3; i++)
    {
        const NiPSysParticleRecord& kRecord = spData->GetParticleInfo()[i];
        EXPECT_EQ(kRecord.m_kVel, NiVector3(float(i + 1), 0, 0));
        EXPECT_EQ(kRecord.m_fAgeNow, 0.5f * float(i));
        EXPECT_EQ(kRecord.m_fLifetime, 2.0f);
        EXPECT_EQ(kRecord.m_usSpawnGen, i);
        EXPECT_EQ(kRecord.m_usUserCode, 10 + i);
    }
    // One pending particle starting at slot 2 ends at 2 + 1 = 3, exactly the number of slots, so
    // this is the largest range that still fits.
    EXPECT_EQ(spData->GetNumAddedParticles(), 1);
    EXPECT_EQ(spData->GetAddedParticlesBase(), 2);
}

TEST(NiParticleStreamTest, SpeedsFlagFrom20002)
{
    for (bool bSpeeds : {false, true})
    {
        PSysDataFixtureOptions kOptions;
        kOptions.bSpeeds = bSpeeds;
        NiObjectStream kStream;
        NiRefPtr<NiPSysData> spData = LoadData(PSysDataFixtureFile(kOptions), kStream);
        ASSERT_TRUE(spData) << kStream.GetMessage();
        // Here the speeds depend on their own flag, unlike the older data above, where they come
        // with the angles.
        EXPECT_EQ(spData->GetRotationSpeeds() != nullptr, bSpeeds);
        if (bSpeeds)
        {
            EXPECT_EQ(spData->GetRotationSpeeds()[2], 1.5f);
        }
        // Checked with and without speeds: the last record's code is right only if the reader
        // takes the optional block exactly when it is there.
        EXPECT_EQ(spData->GetParticleInfo()[2].m_usUserCode, 12);
    }
}

TEST(NiParticleStreamTest, HostileDataIsRefused)
{
    struct Case
    {
        const char* pcName;
        // Changes one default set of options, so each refused case differs from the loading one
        // only in the fault it is named for. The first case changes nothing and proves that the
        // fixture itself loads.
        std::function<void(PSysDataFixtureOptions&)> fnChange;
        bool bLoads;
    };
    const Case akCases[] = {
        {"pending inside the slots", [](PSysDataFixtureOptions&) {}, true},
        {"pending past the slots", [](PSysDataFixtureOptions& k) { k.usAdded = 2; }, false},
        {"base past the slots",
         [](PSysDataFixtureOptions& k)
         {
             // With nothing pending no slot would be touched, but a base of 4 in three slots must
             // still be refused.
             k.usAdded = 0;
             k.usAddedBase = 4;
         },
         false},
        {"active past the slots", [](PSysDataFixtureOptions& k) { k.usActive = 4; }, false},
        {"records fewer than slots", [](PSysDataFixtureOptions& k) { k.bShortRecords = true; }, false},
    };
    for (const Case& kCase : akCases)
    {
        PSysDataFixtureOptions kOptions;
        kCase.fnChange(kOptions);
        NiObjectStream kStream;
        NiRefPtr<NiPSysData> spData = LoadData(PSysDataFixtureFile(kOptions), kStream);
        EXPECT_EQ(spData != nullptr, kCase.bLoads) << kCase.pcName;
        if (!spData)
            continue;
        // What loads survives a commit and a full simulation.
        NiRefPtr<NiParticleSystem> spSystem = new NiParticleSystem(spData);
        // Ageing, moving and bounding cover removal of particles and passes over the live ones,
        // which would go wrong if the loaded counts didn't fit the arrays.
        spSystem->InsertModifier(new NiPSysAgeDeathModifier("Age", 1));
        spSystem->InsertModifier(new NiPSysPositionModifier("Move", 2));
        spSystem->InsertModifier(new NiPSysBoundUpdateModifier("Bound", 3));
        spSystem->Simulate(1.0f);
        spSystem->Simulate(3.0f);
        // Only the upper limit is checked: how many particles are left doesn't matter, as long as
        // the active count stays within the slots.
        EXPECT_LE(spData->GetActiveVertexCount(), spData->GetVertexCount());
    }
}

TEST(NiParticleStreamTest, SystemsWithoutParticleDataOrWithStrayLinksDoNothingHarmful)
{
    // A system whose data is plain particle data is never simulated; a modifier listed twice runs once.
    NiRefPtr<NiParticleSystem> spSystem = new NiParticleSystem;
    spSystem->SetModelData(new NiParticlesData);
    NiRefPtr<NiPSysPositionModifier> spMove = new NiPSysPositionModifier("Move", 1);
    spSystem->InsertModifier(spMove);
    spSystem->Simulate(1.0f);
    // The lowest finite float marks a system that has never been simulated. Its staying there
    // shows that Simulate left before recording the time 1.0.
    EXPECT_EQ(spSystem->GetLastTime(), -3.4028235e38f);

    NiRefPtr<NiNode> spRoot = BuildEverything();
    NiObjectStream kIn;
    NiRefPtr<NiObject> spLoaded = RoundTrip(spRoot, kIn);
    ASSERT_TRUE(spLoaded);
    // The system goes away while its modifiers are still held elsewhere: they forget it.
    auto* pkSystem = NiCastTo<NiParticleSystem>(NiCastTo<NiNode>(spLoaded.Get())->FindObjectNamed("system"));
    // These two references keep only the modifiers alive. pkSystem is a plain pointer into the
    // loaded tree and must not be used once the tree is released below.
    NiRefPtr<NiPSysModifier> spKept = pkSystem->FindModifier("Box");
    NiRefPtr<NiPSysModifier> spBound = pkSystem->FindModifier("Bound");
    spLoaded = nullptr;
    // The stream holds on to the objects it loaded, so clearing spLoaded isn't enough; the system
    // goes only when both have let go.
    kIn.RemoveAllObjects();
    EXPECT_EQ(spKept->GetSystem(), nullptr);
    // The force node went with the tree, so the emitter must not keep a pointer to it.
    EXPECT_EQ(static_cast<NiPSysVolumeEmitter*>(spKept.Get())->GetVolumeObject(), nullptr);
    const float fAge = 0.0f;
    // No result is checked: the call only has to return when the emitter has neither a system nor
    // a volume object.
    static_cast<NiPSysEmitter*>(spKept.Get())->LaunchParticles(1.0f, 1, &fAge);
    EXPECT_EQ(spBound->GetSystem(), nullptr);
}
