#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPSysColliders.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysSpawnModifier.h"
#include "ParticleFixtures.h"
#include "ParticleTestSupport.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace
{
// A local-space system with a collider manager and live particles at stamp time 0; the system's previous step time
// is 0 after the first step.
struct ColliderFixture
{
    explicit ColliderFixture(std::uint16_t usCount) : spSystem(MakeSystem(8, false))
    {
        pkManager = new NiPSysColliderManager("Colliders", 1);
        spSystem->InsertModifier(pkManager);
        spSystem->Simulate(0.0f);
        AddLiveParticles(spSystem->GetPSysData(), usCount);
    }
    NiPSysData* Data() const { return spSystem->GetPSysData(); }
    NiPSysParticleRecord& Record(int i) const { return Data()->GetParticleInfo()[i]; }
    NiVector3& Position(int i) const { return Data()->GetVertices()[i]; }
    void Place(int i, const NiVector3& kPosition, const NiVector3& kVelocity)
    {
        Position(i) = kPosition;
        Record(i).m_kVel = kVelocity;
    }

    NiRefPtr<NiParticleSystem> spSystem;
    NiPSysColliderManager* pkManager;
};

NiPSysSphericalCollider* Sphere(float fRadius, const NiVector3& kCentre, NiRefPtr<NiNode>& spFrame)
{
    spFrame = new NiNode;
    spFrame->SetTranslate(kCentre);
    spFrame->Update(0.0f);
    auto* pkSphere = new NiPSysSphericalCollider;
    pkSphere->m_fSphereRadius = fRadius;
    pkSphere->SetColliderObject(spFrame);
    return pkSphere;
}

// A 4 x 4 rectangle of the plane z = 0 (normal +Z), without a frame.
NiPSysPlanarCollider* Floor()
{
    auto* pkPlane = new NiPSysPlanarCollider;
    pkPlane->m_fPlaneWidth = 4.0f;
    pkPlane->m_fPlaneHeight = 4.0f;
    return pkPlane;
}
} // namespace

TEST(NiPSysColliderTest, SphereHitsAtTheRootOfItsQuadraticAndNotFromItsSurface)
{
    struct Case
    {
        NiVector3 kPosition;
        NiVector3 kVelocity;
        bool bHits;
    };
    const Case akCases[] = {
        {{-3, 0.5f, 0}, {4, 0, 0}, true},     // outside, moving in
        {{0.2f, 0.1f, 0}, {1, 2, 0}, true},   // inside, leaving
        {{-1.0004f, 0, 0}, {4, 0, 0}, false}, // on the surface (|P - C|^2 - r^2 within 0.001)
        {{-3, 0, 0}, {-4, 0, 0}, false},      // moving away
        {{-3, 1.5f, 0}, {4, 0, 0}, false},    // passes beside
        {{0.2f, 0, 0}, {0, 0, 0}, false},     // inside without velocity
        {{-30, 0, 0}, {4, 0, 0}, false},      // too far for the step
    };
    for (const Case& kCase : akCases)
    {
        ColliderFixture kFix(1);
        NiRefPtr<NiNode> spFrame;
        NiPSysSphericalCollider* pkSphere = Sphere(1.0f, NiVector3::ZERO, spFrame);
        kFix.pkManager->AddCollider(pkSphere);
        kFix.Place(0, kCase.kPosition, kCase.kVelocity);
        kFix.spSystem->Simulate(1.0f);
        const NiPSysParticleRecord& kRecord = kFix.Record(0);
        EXPECT_FALSE(std::isnan(kRecord.m_kVel.x));
        if (!kCase.bHits)
        {
            EXPECT_EQ(kRecord.m_fStampTime, 0.0f) << kCase.kPosition.x;
            EXPECT_EQ(kRecord.m_kVel, kCase.kVelocity);
            continue;
        }
        // Root of |P + t v|^2 = 1 in double: the smaller one entering, the larger one leaving.
        const NiVector3 &kP = kCase.kPosition, &kV = kCase.kVelocity;
        const double dA = double(kV.x) * kV.x + double(kV.y) * kV.y + double(kV.z) * kV.z;
        const double dB = 2.0 * (double(kP.x) * kV.x + double(kP.y) * kV.y + double(kP.z) * kV.z);
        const double dC = double(kP.x) * kP.x + double(kP.y) * kP.y + double(kP.z) * kP.z - 1.0;
        const double dRoot = std::sqrt(dB * dB - 4.0 * dA * dC);
        const double dTime = dC > 0.0 ? (-dB - dRoot) / (2.0 * dA) : (-dB + dRoot) / (2.0 * dA);
        EXPECT_NEAR(kRecord.m_fStampTime, dTime, 1e-5);
        EXPECT_NEAR(pkSphere->GetHitTime(), dTime, 1e-5);
        const NiVector3& kHit = kFix.Position(0);
        EXPECT_NEAR(kHit.Length(), 1.0, 1e-5);
        // Reflected about the normal at the hit point: the normal component flips, the speed stays (bounce 1).
        EXPECT_NEAR(kRecord.m_kVel.Length(), kV.Length(), 1e-4);
        EXPECT_NEAR(NiVector3::Dot(kRecord.m_kVel, kHit), -NiVector3::Dot(kV, kHit), 1e-4);
    }
}

TEST(NiPSysColliderTest, PlaneBouncesCrossingParticlesAndSlidesRestingOnes)
{
    ColliderFixture kFix(4);
    NiPSysPlanarCollider* pkFloor = Floor();
    pkFloor->m_fBounceFactor = 0.5f;
    kFix.pkManager->AddCollider(pkFloor);
    kFix.Place(0, NiVector3(0, 0, 1), NiVector3(1, 0, -4));       // crosses at 0.25 s
    kFix.Place(1, NiVector3(3, 0, 1), NiVector3(0, 0, -4));       // crosses outside the rectangle
    kFix.Place(2, NiVector3(0, 1, 1), NiVector3(0, 0, -0.9995f)); // ends within 0.001 of the plane
    kFix.Place(3, NiVector3(1, 1, 0), NiVector3(2, 0, -1));       // resting on the plane
    kFix.spSystem->Simulate(1.0f);
    EXPECT_NEAR(kFix.Record(0).m_fStampTime, 0.25f, 1e-6);
    EXPECT_NEAR(kFix.Position(0).x, 0.25f, 1e-6);
    EXPECT_NEAR(kFix.Position(0).z, 0.0f, 1e-6);
    EXPECT_EQ(kFix.Record(0).m_kVel, NiVector3(0.5f, 0, 2)); // bounced, times 0.5
    EXPECT_EQ(kFix.Record(1).m_fStampTime, 0.0f);
    EXPECT_EQ(kFix.Record(1).m_kVel, NiVector3(0, 0, -4));
    EXPECT_EQ(kFix.Record(2).m_fStampTime, 0.0f);
    EXPECT_EQ(kFix.Record(2).m_kVel, NiVector3(0, 0, -0.9995f));
    // Resting: a hit at the previous step time, which is not the current time here: it bounces.
    EXPECT_EQ(kFix.Record(3).m_fStampTime, 0.0f);
    EXPECT_EQ(kFix.Record(3).m_kVel, NiVector3(1, 0, 0.5f));

    // When the previous step time is the current time the resting particle slides: the normal part is removed.
    ColliderFixture kSlide(1);
    kSlide.pkManager->AddCollider(Floor());
    kSlide.Place(0, NiVector3(1, 1, 0.0005f), NiVector3(2, 0, -1));
    kSlide.spSystem->Simulate(0.0f);
    EXPECT_EQ(kSlide.Record(0).m_kVel, NiVector3(2, 0, 0));
    EXPECT_EQ(kSlide.Record(0).m_fStampTime, 0.0f);
}

TEST(NiPSysColliderTest, TheEarliestHitOfTheChainAppliesAndADyingParticleMakesRoom)
{
    // Hits 0.3 s and 0.1 s after the previous step: the 0.1 s one applies, whichever comes first in the chain.
    for (bool bNearFirst : {false, true})
    {
        ColliderFixture kFix(1);
        NiRefPtr<NiNode> spFar;
        NiRefPtr<NiNode> spNear;
        NiPSysSphericalCollider* pkFar = Sphere(1.0f, NiVector3(4.0f, 0, 0), spFar);   // entered at x = 3
        NiPSysSphericalCollider* pkNear = Sphere(1.0f, NiVector3(2.0f, 0, 0), spNear); // entered at x = 1
        kFix.pkManager->AddCollider(bNearFirst ? pkNear : pkFar);
        kFix.pkManager->AddCollider(bNearFirst ? pkFar : pkNear);
        kFix.Place(0, NiVector3::ZERO, NiVector3(10, 0, 0));
        kFix.spSystem->Simulate(1.0f);
        EXPECT_NEAR(kFix.Record(0).m_fStampTime, 0.1f, 1e-6) << bNearFirst;
        EXPECT_NEAR(kFix.Position(0).x, 1.0f, 1e-5);
        EXPECT_EQ(kFix.Record(0).m_kVel, NiVector3(-10, 0, 0));
    }

    // Die on collide: the last live particle moves into the slot and waits for the next step.
    ColliderFixture kFix(3);
    NiPSysPlanarCollider* pkFloor = Floor();
    pkFloor->m_bDieOnHit = true;
    pkFloor->m_bSpawnOnHit = true;
    auto* pkSpawn = new NiPSysSpawnModifier("Spawn", 0);
    pkSpawn->m_usMinSpawn = 1;
    pkSpawn->m_usMaxSpawn = 1;
    kFix.spSystem->InsertModifier(pkSpawn);
    pkFloor->SetSpawnModifier(pkSpawn);
    kFix.pkManager->AddCollider(pkFloor);
    kFix.Place(0, NiVector3(0, 0, 1), NiVector3(0, 0, -2)); // hits at 0.5 s and dies
    kFix.Place(1, NiVector3(1, 0, 5), NiVector3(0, 0, 0));
    kFix.Place(2, NiVector3(0, 1, 0.5f), NiVector3(0, 0, -2)); // would hit at 0.25 s
    kFix.spSystem->Simulate(1.0f);
    ASSERT_EQ(kFix.Data()->GetActiveVertexCount(), 2);
    EXPECT_EQ(kFix.Record(0).m_usUserCode, 2); // moved in, not tested: stamp of the dead particle's hit
    EXPECT_NEAR(kFix.Record(0).m_fStampTime, 0.5f, 1e-6);
    EXPECT_EQ(kFix.Record(0).m_kVel, NiVector3(0, 0, -2));
    EXPECT_EQ(kFix.Record(1).m_fStampTime, 0.0f);
    EXPECT_EQ(kFix.Data()->GetNumAddedParticles(), 1); // spawned at the hit
}

TEST(NiPSysColliderTest, StreamsKeepTheChainAndRefuseOneThatLoops)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, false);
    auto* pkManager = new NiPSysColliderManager("Colliders", 1);
    spSystem->InsertModifier(pkManager);
    NiRefPtr<NiNode> spFrame;
    NiPSysSphericalCollider* pkSphere = Sphere(2.5f, NiVector3(1, 2, 3), spFrame);
    pkSphere->SetColliderObject(nullptr);
    pkSphere->m_bDieOnHit = true;
    pkManager->AddCollider(pkSphere);
    NiPSysPlanarCollider* pkFloor = Floor();
    pkFloor->m_kPlaneYAxis = NiVector3(0, 0, 1);
    pkManager->AddCollider(pkFloor);
    NiObjectStream kIn;
    NiRefPtr<NiObject> spBack = LoadSceneBytes(kIn, SaveSceneObjects({spSystem}));
    ASSERT_TRUE(spBack) << kIn.GetMessage();
    EXPECT_TRUE(spSystem->EqualsObject(spBack));
    auto* pkLoaded =
        static_cast<NiPSysColliderManager*>(static_cast<NiParticleSystem*>(spBack.Get())->FindModifier("Colliders"));
    ASSERT_NE(pkLoaded->GetColliders(), nullptr);
    EXPECT_EQ(pkLoaded->GetColliders()->GetManager(), pkLoaded);
    EXPECT_EQ(pkLoaded->GetColliders()->GetNext()->GetManager(), pkLoaded);
    NiRefPtr<NiObject> spClone = spSystem->Clone();
    EXPECT_TRUE(spSystem->EqualsObject(spClone));

    // Before 10.0.1.19 the sphere has no radius field: 1.0.
    NiObjectStream kOld;
    NiRefPtr<NiObject> spOld = LoadSceneBytes(kOld, OldSphericalColliderFile());
    auto* pkOld = NiCastTo<NiPSysSphericalCollider>(spOld.Get());
    ASSERT_NE(pkOld, nullptr) << kOld.GetMessage();
    EXPECT_EQ(pkOld->m_fSphereRadius, 1.0f);
    EXPECT_EQ(pkOld->m_fBounceFactor, 0.5f);
    EXPECT_TRUE(pkOld->m_bDieOnHit);

    // The gravity modifier's turbulence arrived after 10.0.1.13.
    for (const auto& [uiVersion, fTurbulence, fScale] :
         {std::tuple{0x0A00010Du, 0.0f, 1.0f}, std::tuple{0x0A00010Eu, 0.25f, 3.0f}})
    {
        NiObjectStream kGravityFile;
        NiRefPtr<NiObject> spGravity = LoadSceneBytes(kGravityFile, GravityModifierFile(uiVersion));
        auto* pkGravity = NiCastTo<NiPSysGravityModifier>(spGravity.Get());
        ASSERT_NE(pkGravity, nullptr) << std::hex << uiVersion << ": " << kGravityFile.GetMessage();
        EXPECT_EQ(pkGravity->m_fGravityStrength, 2.0f);
        EXPECT_EQ(pkGravity->m_eGravityForce, NiPSysGravityModifier::FORCE_SPHERICAL);
        EXPECT_EQ(pkGravity->m_fGravityTurbulence, fTurbulence) << std::hex << uiVersion;
        EXPECT_EQ(pkGravity->m_fTurbulenceScale, fScale) << std::hex << uiVersion;
    }

    // A chain whose next link returns to itself is refused.
    NiObjectStream kLoop;
    EXPECT_FALSE(LoadSceneBytes(kLoop, SelfLinkedColliderFile()));
}
