/*
 * Checks where, how fast and for how long the box, sphere and cylinder emitters launch particles.
 * Most tests seed the global rand(), launch, then replay the same seed through a RandSequence and
 * rebuild the expected values draw by draw, so the order of the draws is part of what is pinned.
 * An emitter has to be inserted in a system before it launches, because the particle arrays are
 * reached through that system. Since rand() is shared state, tests that depend on its values call
 * srand() themselves just before launching.
 */
#include "NiPSysEmitter.h"
#include "NiColorA.h"
#include "NiNode.h"
#include "ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Launches one particle of age 0 at time 1 and answers its slot.
std::uint16_t LaunchOne(NiPSysEmitter* pkEmitter)
{
    // The slot is worked out before the launch as base plus particles already added, which is
    // where the next new particle goes. If the launch creates nothing, the slot returned holds no
    // new particle.
    NiPSysData* pkData = pkEmitter->GetSystem()->GetPSysData();
    const std::uint16_t usBefore = pkData->GetAddedParticlesBase() + pkData->GetNumAddedParticles();
    const float fAge = 0.0f;
    pkEmitter->LaunchParticles(1.0f, 1, &fAge);
    return usBefore;
}

// A system with the emitter attached; speed, lifetime and extents are set by the caller.
template <class T> NiRefPtr<NiParticleSystem> SystemWith(T* pkEmitter, std::uint16_t usSlots = 8)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(usSlots);
    spSystem->InsertModifier(pkEmitter);
    return spSystem;
}
} // namespace

TEST(NiPSysEmitterTest, RandRecurrenceMatchesTheHandWrittenSeedOneValues)
{
    // Both generators advance side by side in the loop, so this also shows that RandSequence keeps
    // its own state and does not consume values from rand().
    srand(1);
    RandSequence kExpected(1);
    for (int iValue : SeedOneRandValues())
    {
        EXPECT_EQ(rand(), iValue);
        EXPECT_EQ(kExpected.Next(), iValue);
    }
}

TEST(NiPSysEmitterTest, BoxEmitterDrawsLifetimeVelocityThenZYXThenRadius)
{
    auto* pkBox = new NiPSysBoxEmitter("Box", 1000);
    pkBox->m_fLaunchSpeed = 2.0f;
    pkBox->m_fLaunchSpeedSpread = 0.5f;
    pkBox->m_fTilt = 0.3f;
    pkBox->m_fTiltSpread = 0.2f;
    pkBox->m_fHeading = 1.0f;
    pkBox->m_fHeadingSpread = 0.4f;
    pkBox->m_fLifetimeBase = 3.0f;
    pkBox->m_fLifetimeSpread = 1.0f;
    pkBox->m_fStartRadius = 0.5f;
    pkBox->m_fStartRadiusSpread = 0.25f;
    pkBox->m_kStartColor = NiColorA(0.25f, 0.5f, 0.75f, 1.0f);
    // Three different extents make a swapped axis show up as a wrong position.
    pkBox->m_fEmitterWidth = 4.0f;
    pkBox->m_fEmitterHeight = 6.0f;
    pkBox->m_fEmitterDepth = 8.0f;
    NiRefPtr<NiParticleSystem> spSystem = SystemWith(pkBox);

    srand(1);
    RandSequence kRand(1);
    const std::uint16_t usSlot = LaunchOne(pkBox);
    // Each draw has its own statement because C++ leaves the evaluation order of function
    // arguments open; folding them into one expression could shuffle the sequence. Centred() stays
    // within half a unit of 0, so this lifetime lies between 2.5 and 3.5.
    const float fLifetime = 3.0f + kRand.Centred() * 1.0f;
    const float fSpeed = 2.0f + kRand.Centred() * 0.5f;
    const float fTilt = 0.3f + kRand.Symmetric() * 0.2f;
    const float fHeading = 1.0f + kRand.Symmetric() * 0.4f;
    // Depth is drawn first and width last, so these three lines must not be sorted into x, y, z.
    const float fZ = kRand.Centred() * 8.0f;
    const float fY = kRand.Centred() * 6.0f;
    const float fX = kRand.Centred() * 4.0f;
    const float fRadius = 0.5f + kRand.Symmetric() * 0.25f;

    NiPSysData* pkData = spSystem->GetPSysData();
    const NiPSysParticleRecord& kRecord = pkData->GetParticleInfo()[usSlot];
    EXPECT_FLOAT_EQ(kRecord.m_fLifetime, fLifetime);
    EXPECT_FLOAT_EQ(kRecord.m_kVel.x, fSpeed * std::sin(fTilt) * std::cos(fHeading));
    EXPECT_FLOAT_EQ(kRecord.m_kVel.y, fSpeed * std::sin(fTilt) * std::sin(fHeading));
    EXPECT_FLOAT_EQ(kRecord.m_kVel.z, fSpeed * std::cos(fTilt));
    EXPECT_EQ(pkData->GetVertices()[usSlot], NiVector3(fX, fY, fZ));
    EXPECT_FLOAT_EQ(pkData->GetRadii()[usSlot], fRadius);
    EXPECT_EQ(pkData->GetSizes()[usSlot], 1.0f);
    EXPECT_EQ(pkData->GetColors()[usSlot], NiColorA(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(kRecord.m_fStampTime, 1.0f);
    EXPECT_EQ(kRecord.m_usSpawnGen, 0);
    // Exactly eight draws were made.
    EXPECT_EQ(rand(), kRand.Next());
}

TEST(NiPSysEmitterTest, SphereAndCylinderPointsFollowTheirDrawOrder)
{
    auto* pkSphere = new NiPSysSphereEmitter("Sphere", 1000);
    pkSphere->m_fEmitterRadius = 3.0f;
    pkSphere->m_fLifetimeBase = 5.0f;
    NiRefPtr<NiParticleSystem> spSphereSystem = SystemWith(pkSphere);
    srand(1);
    RandSequence kRand(1);
    std::uint16_t usSlot = LaunchOne(pkSphere);
    // Skips the lifetime, speed, tilt and heading draws. They are consumed even though the spreads
    // are left unset here, so the position starts at the fifth value.
    for (int i = 0; i < 4; i++)
        kRand.Next();
    const float fR = kRand.Unit() * 3.0f;
    const float fTheta = kRand.Unit() * 6.2831855f;
    // Both angles span a full turn, phi included.
    const float fPhi = kRand.Unit() * 6.2831855f;
    const NiVector3 kSpherePoint = spSphereSystem->GetPSysData()->GetVertices()[usSlot];
    EXPECT_FLOAT_EQ(kSpherePoint.x, fR * std::sin(fPhi) * std::cos(fTheta));
    EXPECT_FLOAT_EQ(kSpherePoint.y, fR * std::sin(fPhi) * std::sin(fTheta));
    EXPECT_FLOAT_EQ(kSpherePoint.z, fR * std::cos(fPhi));

    auto* pkCylinder = new NiPSysCylinderEmitter("Cylinder", 1000);
    pkCylinder->m_fEmitterRadius = 2.0f;
    pkCylinder->m_fEmitterHeight = 10.0f;
    pkCylinder->m_fLifetimeBase = 5.0f;
    NiRefPtr<NiParticleSystem> spCylinderSystem = SystemWith(pkCylinder);
    // Reseeding restarts the sequence, so the cylinder's draws do not depend on how many the
    // sphere used.
    srand(1);
    RandSequence kRand2(1);
    usSlot = LaunchOne(pkCylinder);
    for (int i = 0; i < 4; i++)
        kRand2.Next();
    const float fCylR = kRand2.Unit() * 2.0f;
    const float fCylTheta = kRand2.Unit() * 6.2831855f;
    // The height is centred on the origin: 10 gives z from -5 to 5.
    const float fCylZ = kRand2.Centred() * 10.0f;
    const NiVector3 kCylinderPoint = spCylinderSystem->GetPSysData()->GetVertices()[usSlot];
    EXPECT_FLOAT_EQ(kCylinderPoint.x, fCylR * std::cos(fCylTheta));
    EXPECT_FLOAT_EQ(kCylinderPoint.y, fCylR * std::sin(fCylTheta));
    EXPECT_EQ(kCylinderPoint.z, fCylZ);
}

TEST(NiPSysEmitterTest, ZeroVariationsLaunchAlongZAtExactlyTheSpeed)
{
    auto* pkBox = new NiPSysBoxEmitter("Box", 1000);
    // Tilt, heading and the spreads keep their constructor defaults, so the test also relies on
    // those being 0: sin 0 removes x and y, and cos 0 leaves the full 7.5 on z.
    pkBox->m_fLaunchSpeed = 7.5f;
    pkBox->m_fLifetimeBase = 2.0f;
    NiRefPtr<NiParticleSystem> spSystem = SystemWith(pkBox);
    const float afAges[3] = {0.0f, 0.5f, 1.0f};
    pkBox->LaunchParticles(1.0f, 3, afAges);
    NiPSysData* pkData = spSystem->GetPSysData();
    // ASSERT rather than EXPECT, so the loop never reads slots that were not filled.
    ASSERT_EQ(pkData->GetNumAddedParticles(), 3);
    for (std::uint16_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(pkData->GetParticleInfo()[i].m_kVel, NiVector3(0.0f, 0.0f, 7.5f));
        EXPECT_EQ(pkData->GetParticleInfo()[i].m_fAgeNow, afAges[i]);
        // The stamp is the moment of birth, not of the launch call: ages 0, 0.5 and 1 at time 1
        // give 1, 0.5 and 0.
        EXPECT_EQ(pkData->GetParticleInfo()[i].m_fStampTime, 1.0f - afAges[i]);
    }
}

TEST(NiPSysEmitterTest, AParticleOlderThanItsLifetimeCostsOneDrawAndIsNotCreated)
{
    auto* pkBox = new NiPSysBoxEmitter("Box", 1000);
    pkBox->m_fLifetimeBase = 1.0f;
    NiRefPtr<NiParticleSystem> spSystem = SystemWith(pkBox);
    srand(1);
    const float afAges[2] = {1.5f, 1.0f}; // too old; exactly the lifetime
    pkBox->LaunchParticles(2.0f, 1, afAges);
    EXPECT_EQ(spSystem->GetPSysData()->GetNumAddedParticles(), 0);
    // The lifetime has to be drawn before the age can be compared with it, so the rejected
    // particle uses up value 0 and rand() now yields value 1.
    EXPECT_EQ(rand(), SeedOneRandValues()[1]);
    // Age 1.0 equals the lifetime and is still launched: the rejection is strictly for older
    // particles.
    pkBox->LaunchParticles(2.0f, 1, afAges + 1);
    EXPECT_EQ(spSystem->GetPSysData()->GetNumAddedParticles(), 1);
}

TEST(NiPSysEmitterTest, VolumeEdgeCases)
{
    // A box of width 2 places on the X segment [-1, 1] of its volume object's frame.
    NiRefPtr<NiNode> spFrame = new NiNode;
    spFrame->SetTranslate(NiVector3(5, 0, 0));
    spFrame->Update(0.0f);
    auto* pkBox = new NiPSysBoxEmitter("Box", 1000);
    pkBox->m_fEmitterWidth = 2.0f;
    pkBox->m_fLifetimeBase = 1.0f;
    pkBox->SetVolumeObject(spFrame);
    // As many slots as ages, so the launch below fills the system completely.
    NiRefPtr<NiParticleSystem> spSystem = SystemWith(pkBox, 64);
    spSystem->Update(0.0f);
    std::vector<float> kAges(64, 0.0f);
    pkBox->LaunchParticles(0.0f, 64, kAges.data());
    NiPSysData* pkData = spSystem->GetPSysData();
    for (std::uint16_t i = 0; i < 64; i++)
    {
        const NiVector3& kP = pkData->GetVertices()[i];
        // The frame sits at x = 5 and the half width is 1, hence 4 to 6. Height and depth are
        // unset, which keeps y and z at exactly 0.
        EXPECT_GE(kP.x, 4.0f);
        EXPECT_LE(kP.x, 6.0f);
        EXPECT_EQ(kP.y, 0.0f);
        EXPECT_EQ(kP.z, 0.0f);
    }
    // A destroyed volume object is forgotten: particles go back to the system's frame.
    spFrame = nullptr;
    // Dropping the test's pointer destroys the node, which shows that the emitter holds no owning
    // reference to it.
    EXPECT_EQ(pkBox->GetVolumeObject(), nullptr);
    // A full system stops the launch at the first failed claim.
    pkBox->LaunchParticles(0.0f, 1, kAges.data());
    EXPECT_EQ(pkData->GetNumAddedParticles(), 64);

    // A sphere whose radius draw is 0 places at the volume origin: find a seed whose fifth value is 0.
    auto* pkSphere = new NiPSysSphereEmitter("Sphere", 1000);
    pkSphere->m_fEmitterRadius = 3.0f;
    pkSphere->m_fLifetimeBase = 1.0f;
    NiRefPtr<NiParticleSystem> spSphereSystem = SystemWith(pkSphere);
    std::uint32_t uiSeed = 0;
    for (;; uiSeed++)
    {
        RandSequence kProbe(uiSeed);
        for (int i = 0; i < 4; i++)
            kProbe.Next();
        // The fifth value scales the radius, so 0 x 3 collapses the point to the origin whatever
        // the two angles are. Probing through RandSequence leaves rand() alone until the seed
        // found is set.
        if (kProbe.Next() == 0)
            break;
    }
    srand(uiSeed);
    const std::uint16_t usSlot = LaunchOne(pkSphere);
    EXPECT_EQ(spSphereSystem->GetPSysData()->GetVertices()[usSlot], NiVector3(0, 0, 0));
}
