/*
 * Checks particle modifiers one by one: ageing, spawning, moving, growing, colouring, spinning,
 * forces and bounds. A typical test inserts modifiers into a small system, writes particle state
 * straight into the NiPSysData arrays, runs Simulate and reads the arrays back. Simulate takes an
 * absolute time, so the length of a step comes from the difference to earlier times, and
 * RestartSimulation is called before a test goes back to an earlier one. Spawned particles wait
 * behind the live ones until a commit. Where random numbers matter, the expected values are
 * rebuilt from a replay of the same seed.
 */
#include "NiAnimationKeys.h"
#include "NiColorA.h"
#include "NiColorData.h"
#include "NiKeyRowRoutines.h"
#include "NiNode.h"
#include "NiPSysBoundUpdateModifier.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysSpawnModifier.h"
#include "ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// Follows two particles and their offspring through two deaths. Particle 0 lives for 1 second and
// particle 1 for 0.5, so the step to time 1 separates "equal to the lifetime" from "past it".
TEST(NiPSysModifierTest, AgeDeathKeepsAnAgeEqualToTheLifetimeAndSpawnsAtTheMomentOfDeath)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8);
    auto* pkSpawn = new NiPSysSpawnModifier("Spawn", 500);
    pkSpawn->m_usMinSpawn = 0;
    pkSpawn->m_usMaxSpawn = 0;
    pkSpawn->m_fSpawnLifetime = 4.0f;
    auto* pkAge = new NiPSysAgeDeathModifier("Age", 3000);
    pkAge->m_bSpawnAtDeath = true;
    // The age modifier only detects the death; the new particle comes from the spawn modifier
    // connected here.
    pkAge->SetSpawnModifier(pkSpawn);
    spSystem->InsertModifier(pkSpawn);
    spSystem->InsertModifier(pkAge);

    NiPSysData* pkData = spSystem->GetPSysData();
    AddLiveParticles(pkData, 2, NiVector3(0, 0, 1), 1.0f);
    pkData->GetParticleInfo()[1].m_fLifetime = 0.5f;
    // A position of its own shows that the child starts where particle 1 died.
    pkData->GetVertices()[1] = NiVector3(3, 4, 5);
    spSystem->Simulate(0.0f);
    spSystem->Simulate(1.0f); // particle 0 reaches its lifetime exactly; particle 1 died at 0.5
    ASSERT_EQ(pkData->GetActiveVertexCount(), 1);
    // A kill can move particles between slots, so the survivor is identified by its user code
    // rather than by its slot.
    EXPECT_EQ(pkData->GetParticleInfo()[0].m_usUserCode, 0);
    // Min 0 and max 0 still spawn one particle, pending until the next commit.
    ASSERT_EQ(pkData->GetNumAddedParticles(), 1);
    const NiPSysParticleRecord& kChild = pkData->GetParticleInfo()[pkData->GetAddedParticlesBase()];
    EXPECT_EQ(kChild.m_usSpawnGen, 1);
    EXPECT_FLOAT_EQ(kChild.m_fAgeNow, 0.5f);    // time - moment of death
    EXPECT_FLOAT_EQ(kChild.m_fStampTime, 0.5f); // born at the moment of death
    EXPECT_EQ(pkData->GetVertices()[pkData->GetAddedParticlesBase()], NiVector3(3, 4, 5));
    EXPECT_EQ(kChild.m_kVel, NiVector3(0, 0, 1)); // no chaos: the source's velocity
    // Both die next: the first spawns one more; the spawned generation is at the limit and spawns nothing.
    spSystem->Simulate(5.0f);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 0);
    ASSERT_EQ(pkData->GetNumAddedParticles(), 1);
    // Generation 1 shows that the new particle came from particle 0, which is of generation 0; a
    // child of the child would be generation 2.
    EXPECT_EQ(pkData->GetParticleInfo()[pkData->GetAddedParticlesBase()].m_usSpawnGen, 1);
}

TEST(NiPSysModifierTest, SpawnRotationTakesZOntoTheVelocity)
{
    // Besides plain directions, the list has two that almost coincide with +Z and -Z, where the
    // axis to turn about is poorly defined and rounding errors grow.
    const NiVector3 akVelocities[] = {{1, 0, 0},      {0, 2, 0},      {1, 1, 1},      {-3, 0.5f, -2},
                                      {0.001f, 0, 1}, {0, 0.01f, -1}, {5, -4, 0.25f}, {-1, -1, -10}};
    for (const NiVector3& kV : akVelocities)
    {
        const NiMatrix3x3 kM = NiPSysSpawnModifier::RotationTowards(kV);
        // The reference length is computed in double, so the tolerance covers the error of the
        // tested matrix and not that of the test.
        const double dLength = std::sqrt(double(kV.x) * kV.x + double(kV.y) * kV.y + double(kV.z) * kV.z);
        const NiVector3 kZ = kM * NiVector3(0, 0, 1);
        EXPECT_NEAR(kZ.x, kV.x / dLength, 1e-5) << kV.x << "," << kV.y << "," << kV.z;
        EXPECT_NEAR(kZ.y, kV.y / dLength, 1e-5);
        EXPECT_NEAR(kZ.z, kV.z / dLength, 1e-5);
        // Orthonormal, computed in double.
        for (int r = 0; r < 3; r++)
        {
            for (int c = 0; c < 3; c++)
            {
                double dSum = 0.0;
                for (int k = 0; k < 3; k++)
                    dSum += double(kM.GetEntry(k, r)) * kM.GetEntry(k, c);
                EXPECT_NEAR(dSum, r == c ? 1.0 : 0.0, 1e-5);
            }
        }
    }
    // Exactly along Z there is no unique axis to turn about, so these inputs have fixed results.
    // For -Z the negated identity sends (0, 0, 1) to (0, 0, -1) and also flips X and Y. A zero
    // velocity gives the identity instead of a division by zero.
    EXPECT_EQ(NiPSysSpawnModifier::RotationTowards(NiVector3(0, 0, 3)), NiMatrix3x3::IDENTITY);
    EXPECT_EQ(NiPSysSpawnModifier::RotationTowards(NiVector3(0, 0, -3)), NiMatrix3x3::IDENTITY * -1.0f);
    EXPECT_EQ(NiPSysSpawnModifier::RotationTowards(NiVector3(0, 0, 0)), NiMatrix3x3::IDENTITY);
}

TEST(NiPSysModifierTest, SpawnCountAndChanceDraws)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(32);
    auto* pkSpawn = new NiPSysSpawnModifier("Spawn", 500);
    pkSpawn->m_usMinSpawn = 2;
    pkSpawn->m_usMaxSpawn = 6;
    spSystem->InsertModifier(pkSpawn);
    NiPSysData* pkData = spSystem->GetPSysData();
    AddLiveParticles(pkData, 1, NiVector3(0, 0, -2));

    srand(1);
    RandSequence kRand(1);
    // The arguments are the current time, the moment of death, the source slot and the source
    // system. Equal times make the children start at age 0.
    pkSpawn->SpawnFrom(1.0f, 1.0f, 0, spSystem);
    // The first draw decides whether anything spawns, so it has to be taken before the count is
    // replayed.
    const float fChance = kRand.Unit();
    ASSERT_LE(fChance, 1.0f);
    const float fSpread = kRand.Unit() * 4.0f;
    // The spread between minimum and maximum is 6 - 2 = 4, and a fraction above one half rounds
    // up. A spread of 2.7 gives 2 + 2 + 1 = 5, while 2.5 gives 4. The largest spread, 4.0, has no
    // fraction, so the count stays within 6.
    const int iCount = 2 + int(fSpread) + (std::fmod(fSpread, 1.0f) > 0.5f ? 1 : 0);
    EXPECT_EQ(pkData->GetNumAddedParticles(), iCount);
    // Along -Z with no direction chaos the spawned particles keep flying along -Z.
    EXPECT_EQ(pkData->GetParticleInfo()[1].m_kVel, NiVector3(0, 0, -2));

    // A chance of 0 spawns nothing (a draw above 0) and spends one draw.
    pkSpawn->m_fSpawnChance = 0.0f;
    srand(1);
    pkSpawn->SpawnFrom(1.0f, 1.0f, 0, spSystem);
    // Receiving the second value of the seed 1 sequence proves that exactly one draw was spent:
    // the chance is tested before the count is drawn.
    EXPECT_EQ(rand(), SeedOneRandValues()[1]);
}

// Runs both modifiers in the same steps. The expected sizes follow from the ages written below,
// not from ages advanced by the step.
TEST(NiPSysModifierTest, PositionAndGrowFade)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8);
    auto* pkGrow = new NiPSysGrowFadeModifier("Grow", 5000);
    pkGrow->m_fGrowSeconds = 1.0f;
    pkGrow->m_fFadeSeconds = 2.0f;
    spSystem->InsertModifier(pkGrow);
    spSystem->InsertModifier(new NiPSysPositionModifier("Move", 6000));
    NiPSysData* pkData = spSystem->GetPSysData();
    AddLiveParticles(pkData, 4, NiVector3(1, 2, 3), 10.0f);
    // With a lifetime of 10, these ages cover a newborn, a particle a quarter of the way through
    // growing, one that is fading and one in mid-life.
    const float afAges[4] = {0.0f, 0.25f, 9.0f, 5.0f};
    for (int i = 0; i < 4; i++)
        pkData->GetParticleInfo()[i].m_fAgeNow = afAges[i];
    pkData->GetParticleInfo()[3].m_usSpawnGen = 1; // neither grows nor fades
    spSystem->Simulate(0.5f);
    // The size starts at a small positive value instead of 0.
    EXPECT_EQ(pkData->GetSizes()[0], 0.0001f); // a newborn of the grow generation
    EXPECT_EQ(pkData->GetSizes()[1], 0.25f);
    EXPECT_EQ(pkData->GetSizes()[2], 0.5f); // one second left of a two-second fade
    EXPECT_EQ(pkData->GetSizes()[3], 1.0f);
    // The velocity (1, 2, 3) over half a second. The stamp time then moves to 0.5, so the next
    // step covers only the time after it.
    EXPECT_EQ(pkData->GetVertices()[0], NiVector3(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(pkData->GetParticleInfo()[0].m_fStampTime, 0.5f);
    // A fade time of 0 never fades.
    pkGrow->m_fFadeSeconds = 0.0f;
    spSystem->Simulate(0.75f);
    EXPECT_EQ(pkData->GetSizes()[2], 1.0f);
}

TEST(NiPSysModifierTest, ColorKeysOverRelativeAgeWithPerParticleHints)
{
    NiRefPtr<NiColorData> spKeys = new NiColorData;
    // The allocator returns generic keys. The casts make the index advance by the size of a colour
    // key, matching the stride passed to NiEvalColorKeys below.
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_COLOR, LINKEY)->AllocKeys(3);
    reinterpret_cast<NiTimedColor*>(pkKeys)[0] = {0.1f, NiColorA(1, 0, 0, 1)};
    reinterpret_cast<NiTimedColor*>(pkKeys)[1] = {0.5f, NiColorA(0, 1, 0, 1)};
    reinterpret_cast<NiTimedColor*>(pkKeys)[2] = {0.9f, NiColorA(0, 0, 1, 0)};
    // The pointer is still read in the loop below, so spKeys must keep this array until then.
    spKeys->ReplaceKeyArray(pkKeys, 3, LINKEY);

    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(64);
    auto* pkColor = new NiPSysColorModifier("Color", 5000);
    pkColor->SetColorData(spKeys);
    EXPECT_EQ(pkColor->GetFirstKeyTime(), 0.1f);
    EXPECT_EQ(pkColor->GetLastKeyTime(), 0.9f);
    spSystem->InsertModifier(pkColor);
    NiPSysData* pkData = spSystem->GetPSysData();
    // With a lifetime of 1, the relative age equals the age, so the key times can be compared with
    // the ages directly.
    AddLiveParticles(pkData, 64, NiVector3::ZERO, 1.0f);

    // Ages move forwards and, after kills reorder the slots, backwards: the colours always match a fresh search.
    for (int iStep = 0; iStep < 12; iStep++)
    {
        // Gives each particle a different age, wrapped at 1.2 so that some fall outside the keys.
        // In step 0, particle 5 is at 0.085, before the first key, and particle 63 at 1.071, after
        // the last.
        for (std::uint16_t i = 0; i < pkData->GetActiveVertexCount(); i++)
            pkData->GetParticleInfo()[i].m_fAgeNow = std::fmod(0.083f * float(iStep) + 0.017f * float(i), 1.2f);
        if (iStep == 6)
        {
            // Ten kills at slots 0, 3, up to 27 leave 54 particles. A key position remembered for
            // a slot may now belong to a particle of quite another age.
            for (int k = 0; k < 10; k++)
                pkData->KillParticle(static_cast<std::uint16_t>(k * 3));
        }
        spSystem->Simulate(float(iStep));
        for (std::uint16_t i = 0; i < pkData->GetActiveVertexCount(); i++)
        {
            float fT = pkData->GetParticleInfo()[i].m_fAgeNow;
            // Outside the keys the colour is that of the nearest end, so the time is limited to
            // 0.1 to 0.9 before the lookup.
            fT = fT < 0.1f ? 0.1f : (fT > 0.9f ? 0.9f : fT);
            // Starting from 0 for each particle gives a result that owes nothing to earlier
            // lookups. The same evaluator is used on both sides, which allows an exact comparison.
            std::uint32_t uiFresh = 0;
            NiColorA kExpected;
            NiEvalColorKeys(kExpected, fT, pkKeys, LINKEY, 3, uiFresh, sizeof(NiTimedColor));
            ASSERT_EQ(pkData->GetColors()[i], kExpected) << "step " << iStep << " particle " << i;
        }
    }
    // Without keys the step leaves colours alone.
    pkColor->SetColorData(nullptr);
    pkData->GetColors()[0] = NiColorA(0.5f, 0.5f, 0.5f, 0.5f);
    spSystem->Simulate(20.0f);
    EXPECT_EQ(pkData->GetColors()[0], NiColorA(0.5f, 0.5f, 0.5f, 0.5f));
}

// First replays the draws of SeedParticle, then checks how a step advances and wraps the angles.
TEST(NiPSysModifierTest, RotationSeedsAndWrapsAngles)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8);
    auto* pkRotation = new NiPSysRotationModifier("Spin", 5000);
    pkRotation->m_fSpinSpeed = 1.0f;
    pkRotation->m_fSpinSpeedSpread = 0.5f;
    pkRotation->m_fSpinAngle = 0.25f;
    pkRotation->m_fSpinAngleSpread = 0.1f;
    pkRotation->m_bRandomSpinSign = true;
    spSystem->InsertModifier(pkRotation);
    NiPSysData* pkData = spSystem->GetPSysData();

    srand(1);
    RandSequence kRand(1);
    pkRotation->SeedParticle(pkData, 0);
    // The replay must keep this order of draws: polar angle, azimuth, start angle, speed, sign.
    // The largest draw, 32767, gives a polar angle of about 3.1416, so the axis can point from +Z
    // round to -Z.
    const float fPolar = float(kRand.Next()) * 9.5876727e-05f;
    const float fAzimuth = kRand.Unit() * 6.2831855f;
    const float fAngle = 0.25f + kRand.Symmetric() * 0.1f;
    float fSpeed = 1.0f + kRand.Symmetric() * 0.5f;
    // The sign is drawn after the speed, and a draw of exactly 0.5 still reverses it.
    if (kRand.Unit() <= 0.5f)
        fSpeed = -fSpeed;
    const float fSin = std::sqrt(1.0f - std::cos(fPolar) * std::cos(fPolar));
    // The axis's sine comes from 1 - cos^2 of a small angle, which loses digits: compilers round it differently.
    EXPECT_NEAR(pkData->GetRotationAxes()[0].x, std::cos(fAzimuth) * fSin, 1e-6f);
    EXPECT_FLOAT_EQ(pkData->GetRotationAxes()[0].z, std::cos(fPolar));
    EXPECT_FLOAT_EQ(pkData->GetRotationAngles()[0], fAngle);
    EXPECT_FLOAT_EQ(pkData->GetRotationSpeeds()[0], fSpeed);

    // Step: angles past 10 pi reset to 0; others above 2 pi wrap; negative ones stay.
    AddLiveParticles(pkData, 3);
    // After one second these become 32, 7 and -2. The first is past 10 pi, about 31.42, and is set
    // to 0; the second loses one turn and ends near 0.717; the third stays negative.
    const float afAngles[3] = {31.0f, 6.0f, -1.0f};
    const float afSpeeds[3] = {1.0f, 1.0f, -1.0f};
    for (int i = 0; i < 3; i++)
    {
        pkData->GetRotationAngles()[i] = afAngles[i];
        pkData->GetRotationSpeeds()[i] = afSpeeds[i];
    }
    spSystem->Simulate(1.0f); // stamp times 0: one second of spin
    EXPECT_EQ(pkData->GetRotationAngles()[0], 0.0f);
    EXPECT_FLOAT_EQ(pkData->GetRotationAngles()[1], 7.0f - 6.2831855f);
    EXPECT_EQ(pkData->GetRotationAngles()[2], -2.0f);
}

// Runs gravity, drag and bomb in turn on one system. Each modifier is removed before the next is
// inserted, so that a velocity change has a single cause. The force object sits at (0, 0, 10),
// while particles start at the origin unless moved.
TEST(NiPSysModifierTest, ForcesFromTheirObjectsFrame)
{
    NiRefPtr<NiNode> spForce = new NiNode;
    spForce->SetTranslate(NiVector3(0, 0, 10));
    spForce->Update(0.0f);
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8);
    spSystem->Update(0.0f);
    NiPSysData* pkData = spSystem->GetPSysData();

    // Planar gravity along the object's -Z axis (rotation applied), strength x 1.6.
    auto* pkGravity = new NiPSysGravityModifier("Gravity", 4000);
    // The axis has length 2 on purpose: it must be normalised. The change is 5 * 1.6 * 0.5 = 4
    // along -Z, and it would be 8 if the length counted.
    pkGravity->m_kGravityAxis = NiVector3(0, 0, -2);
    pkGravity->m_fGravityStrength = 5.0f;
    pkGravity->SetGravityObject(spForce);
    spSystem->InsertModifier(pkGravity);
    AddLiveParticles(pkData, 2, NiVector3(1, 0, 0));
    pkData->GetVertices()[1] = NiVector3(0, 0, 10); // at the origin: spherical gravity leaves it alone
    spSystem->Simulate(0.5f);
    EXPECT_EQ(pkData->GetParticleInfo()[0].m_kVel, NiVector3(1, 0, -4.0f));
    pkGravity->m_eGravityForce = NiPSysGravityModifier::FORCE_SPHERICAL;
    // Time goes back to 0.5 for the second run, and the particles need their starting velocity
    // again.
    spSystem->RestartSimulation();
    AddLiveParticles(pkData, 2, NiVector3(1, 0, 0));
    pkData->GetVertices()[1] = NiVector3(0, 0, 10);
    spSystem->Simulate(0.5f);
    // Spherical gravity pulls towards the object, so the same amount of 4 now acts along +Z.
    EXPECT_FLOAT_EQ(pkData->GetParticleInfo()[0].m_kVel.z, 4.0f);
    // At zero distance there is no direction to pull in. The velocity must stay as it was instead
    // of turning into NaN.
    EXPECT_EQ(pkData->GetParticleInfo()[1].m_kVel, NiVector3(1, 0, 0));
    spSystem->RemoveModifier(pkGravity);

    // Drag 1 at 30 steps a second removes the velocity along the axis in one step.
    auto* pkDrag = new NiPSysDragModifier("Drag", 4000);
    // Only the Y part may go: (2, 3, 4) becomes (2, 0, 4).
    pkDrag->m_kDragAxis = NiVector3(0, 1, 0);
    pkDrag->m_fDragPercent = 1.0f;
    pkDrag->SetDragObject(spForce);
    spSystem->InsertModifier(pkDrag);
    spSystem->RestartSimulation();
    AddLiveParticles(pkData, 1, NiVector3(2, 3, 4));
    spSystem->Simulate(1.0f / 30.0f);
    EXPECT_EQ(pkData->GetParticleInfo()[0].m_kVel, NiVector3(2, 0, 4));
    // The drag object's destruction leaves the drag without an object: it does nothing.
    spSystem->RestartSimulation();
    AddLiveParticles(pkData, 1, NiVector3(2, 3, 4));
    NiRefPtr<NiNode> spOther = new NiNode;
    pkDrag->SetDragObject(spOther);
    // The node has no parent, so dropping this reference destroys it. That requires the drag
    // modifier to hold no reference of its own and to forget the pointer when the node goes.
    spOther = nullptr;
    spSystem->Simulate(1.0f);
    EXPECT_EQ(pkData->GetParticleInfo()[0].m_kVel, NiVector3(2, 3, 4));
    spSystem->RemoveModifier(pkDrag);

    // A spherical bomb pushes away from its centre and leaves a particle at the centre alone.
    auto* pkBomb = new NiPSysBombModifier("Bomb", 4000);
    pkBomb->m_fBombDeltaV = 2.0f;
    pkBomb->SetBombObject(spForce);
    spSystem->InsertModifier(pkBomb);
    spSystem->RestartSimulation();
    AddLiveParticles(pkData, 2);
    pkData->GetVertices()[0] = NiVector3(0, 0, 13);
    pkData->GetVertices()[1] = NiVector3(0, 0, 10);
    spSystem->Simulate(0.5f);
    // The particle is 3 units above the centre, so it is pushed along +Z by 2 * 0.5 = 1; without
    // decay the distance does not matter.
    EXPECT_EQ(pkData->GetParticleInfo()[0].m_kVel, NiVector3(0, 0, 1));
    EXPECT_EQ(pkData->GetParticleInfo()[1].m_kVel, NiVector3(0, 0, 0));
    // Linear decay with a zero range at zero distance has no strength: no NaN reaches the particle.
    pkBomb->m_eBombSymmetry = NiPSysBombModifier::CYLINDRICAL;
    pkBomb->m_eBombDecayType = NiPSysBombModifier::LINEAR;
    pkBomb->m_fBombDecay = 0.0f;
    spSystem->Simulate(1.0f);
    EXPECT_EQ(pkData->GetParticleInfo()[1].m_kVel, NiVector3(0, 0, 0));
}

// The modifier measures only every third particle in a step and merges the partial spheres into
// the bound. The test therefore checks the partial spheres during the steps, and single particles
// only after a full round.
TEST(NiPSysModifierTest, BoundUpdateCoversEveryPartialBound)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(200);
    auto* pkBound = new NiPSysBoundUpdateModifier("Bound", 7000);
    pkBound->SetUpdateSkip(3);
    spSystem->InsertModifier(pkBound);
    NiPSysData* pkData = spSystem->GetPSysData();
    AddLiveParticles(pkData, 100);
    for (std::uint16_t i = 0; i < 100; i++)
        pkData->GetVertices()[i] = NiVector3(float(i % 7) * 3.0f, float(i) * 0.5f, float(i % 3) * -2.0f);

    for (int iStep = 0; iStep < 7; iStep++)
    {
        // Read before the step, so it names the subset about to be measured: 0, 1, 2, then 0
        // again.
        EXPECT_EQ(pkBound->GetSkipPosition(), iStep % 3);
        spSystem->Simulate(float(iStep));
        const NiBoundSphere& kBound = pkData->GetBound();
        for (std::uint32_t i = 0; i < pkBound->GetPartialBoundCount(); i++)
        {
            const NiBoundSphere& kPart = pkBound->GetPartialBound(i);
            // A radius of 0 after the first entry marks a subset without a measurement yet, which
            // the bound need not cover.
            if (i > 0 && kPart.m_fRadius == 0.0f)
                continue;
            // One sphere lies within another when the distance of the centres plus the inner
            // radius is no more than the outer radius. The small slack allows for float rounding.
            const float fReach = (kPart.m_kCenter - kBound.m_kCenter).Length() + kPart.m_fRadius;
            EXPECT_LE(fReach, kBound.m_fRadius * 1.0001f + 1e-4f) << "step " << iStep << " part " << i;
        }
    }
    // Once all three subsets have been measured every particle is inside.
    const NiBoundSphere& kBound = pkData->GetBound();
    for (std::uint16_t i = 0; i < 100; i++)
        EXPECT_LE((pkData->GetVertices()[i] - kBound.m_kCenter).Length(), kBound.m_fRadius * 1.0001f + 1e-4f);

    // Fewer particles shrink the subset count: the position wraps instead of running past the partial bounds.
    while (pkData->GetActiveVertexCount() > 10)
        pkData->KillParticle(0);
    spSystem->Simulate(8.0f);
    EXPECT_EQ(pkBound->GetSkipPosition(), 0);
    for (std::uint32_t i = 1; i < pkBound->GetPartialBoundCount(); i++)
        EXPECT_EQ(pkBound->GetPartialBound(i).m_fRadius, 0.0f);
    // No particles: an empty bound.
    spSystem->RestartSimulation();
    spSystem->Simulate(9.0f);
    EXPECT_EQ(pkData->GetBound().m_fRadius, 0.0f);
}

// Compares the modifier with a separate calculation for planar and spherical gravity, with and
// without decay and turbulence. Each case gets a new system, so no velocity carries over.
TEST(NiPSysModifierTest, GravityDecayAndTurbulenceCases)
{
    // Gravity node at (0, 0, 10) turned a quarter about Z: its X axis is the system's Y axis.
    NiRefPtr<NiNode> spFrame = new NiNode;
    spFrame->SetTranslate(NiVector3(0, 0, 10));
    NiMatrix3x3 kTurn;
    kTurn.MakeZRotation(1.5707964f);
    spFrame->SetRotate(kTurn);
    spFrame->Update(0.0f);
    // The test sets no gravity axis, so the expected direction rests on X being the default.
    // Taking it through kTurn leaves the sign of the turn to the matrix class.
    const NiVector3 kAxis = kTurn * NiVector3(1, 0, 0);
    const NiVector3 kParticle(0, 3, 4);
    const float fDt = 0.5f;
    struct Case
    {
        std::uint32_t uiForce;
        float fDecay;
        float fTurbulence;
    };
    const Case akCases[] = {
        {NiPSysGravityModifier::FORCE_PLANAR, 0.0f, 0.0f},    {NiPSysGravityModifier::FORCE_PLANAR, 0.2f, 0.0f},
        {NiPSysGravityModifier::FORCE_PLANAR, 0.0f, 0.3f},    {NiPSysGravityModifier::FORCE_PLANAR, 0.2f, 0.3f},
        {NiPSysGravityModifier::FORCE_SPHERICAL, 0.0f, 0.0f}, {NiPSysGravityModifier::FORCE_SPHERICAL, 0.1f, 0.3f}};
    for (const Case& kCase : akCases)
    {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4);
        spSystem->Update(0.0f);
        auto* pkGravity = new NiPSysGravityModifier("Gravity", 1);
        pkGravity->m_fGravityStrength = 2.0f;
        pkGravity->m_eGravityForce = kCase.uiForce;
        pkGravity->m_fGravityDecay = kCase.fDecay;
        pkGravity->m_fGravityTurbulence = kCase.fTurbulence;
        pkGravity->m_fTurbulenceScale = 2.0f;
        pkGravity->SetGravityObject(spFrame);
        spSystem->InsertModifier(pkGravity);
        AddLiveParticles(spSystem->GetPSysData(), 1);
        spSystem->GetPSysData()->GetVertices()[0] = kParticle;
        // Seeded directly before the step, so that the turbulence draws are the first three of the
        // sequence.
        srand(1);
        spSystem->Simulate(fDt);

        RandSequence kRand(1);
        NiVector3 kTurbulence = NiVector3::ZERO;
        // The three draws are taken in the order x, y, z. With a turbulence of 0.3 and a scale of
        // 2 they are multiplied by 0.3 * 2 * 500 = 300.
        if (kCase.fTurbulence != 0.0f)
        {
            kTurbulence.x = kRand.Symmetric();
            kTurbulence.y = kRand.Symmetric();
            kTurbulence.z = kRand.Symmetric();
            kTurbulence = kTurbulence * (kCase.fTurbulence * 2.0f * 500.0f);
        }
        const NiVector3 kToOrigin = NiVector3(0, 0, 10) - kParticle;
        NiVector3 kDirection = kAxis;
        float fFactor = 1.0f;
        if (kCase.uiForce == NiPSysGravityModifier::FORCE_PLANAR)
        {
            const float fE = NiVector3::Dot(kToOrigin, kAxis);
            // Both branches give exp(-|fE| * decay), so the force weakens equally on either side
            // of the plane. At a distance of 3 and a decay of 0.2 the factor is exp(-0.6), about
            // 0.55.
            fFactor = fE < 0.0f ? std::exp(fE * kCase.fDecay) : std::exp(-(fE * kCase.fDecay));
        }
        else
        {
            // Here the direction runs from the particle to the node, and the full distance counts:
            // (0, -3, 6) has length 6.71, so a decay of 0.1 gives a factor of about 0.51.
            kDirection = kToOrigin * (1.0f / kToOrigin.Length());
            fFactor = std::exp(-kToOrigin.Length() * kCase.fDecay);
        }
        // 3.2 is the strength 2 times 1.6. The turbulence is added afterwards, so decay does not
        // weaken it, and the time step scales both.
        const NiVector3 kExpected = (kDirection * (fFactor * 3.2f) + kTurbulence) * fDt;
        const NiVector3& kVel = spSystem->GetPSysData()->GetParticleInfo()[0].m_kVel;
        // Turbulence velocities can be over a hundred, where float rounding is coarser, hence the
        // wider tolerance.
        EXPECT_NEAR(kVel.x, kExpected.x, 1e-3f) << kCase.uiForce << " " << kCase.fDecay << " " << kCase.fTurbulence;
        EXPECT_NEAR(kVel.y, kExpected.y, 1e-3f);
        EXPECT_NEAR(kVel.z, kExpected.z, 1e-3f);
    }
}

// Without decay the change has length 2 * 0.5 = 1. The particle is 5 away from the centre in the
// direction (0.6, 0.8, 0), and no bomb object is set, so the system's own frame applies.
TEST(NiPSysModifierTest, BombDecayAndSymmetryCases)
{
    // Bomb at the origin, axis X; particle at (3, 4, 0); delta-v 2 over half a second.
    const NiVector3 kParticle(3, 4, 0);
    struct Case
    {
        std::uint32_t uiDecayType;
        std::uint32_t uiSymmetry;
        float fDecay;
        NiVector3 kExpected;
    };
    // Linear decay scales by (range - distance) / range: 10 and 5 give one half, while a range of
    // 4 is already exceeded and gives 0. The cylindrical case ignores the part along X and pushes
    // along +Y. The planar case uses only that part, a distance of 3, so a range of 6 gives 0.5.
    const Case akCases[] = {
        {NiPSysBombModifier::NONE, NiPSysBombModifier::SPHERICAL, 0.0f, NiVector3(0.6f, 0.8f, 0.0f)},
        {NiPSysBombModifier::LINEAR, NiPSysBombModifier::SPHERICAL, 10.0f, NiVector3(0.3f, 0.4f, 0.0f)},
        {NiPSysBombModifier::EXPONENTIAL, NiPSysBombModifier::SPHERICAL, 10.0f,
         NiVector3(0.6f, 0.8f, 0.0f) * std::exp(-0.5f)},
        {NiPSysBombModifier::NONE, NiPSysBombModifier::CYLINDRICAL, 0.0f, NiVector3(0.0f, 1.0f, 0.0f)},
        {NiPSysBombModifier::LINEAR, NiPSysBombModifier::PLANAR, 6.0f, NiVector3(0.5f, 0.0f, 0.0f)},
        {NiPSysBombModifier::LINEAR, NiPSysBombModifier::SPHERICAL, 4.0f, NiVector3(0.0f, 0.0f, 0.0f)}, // beyond
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2);
        auto* pkBomb = new NiPSysBombModifier("Bomb", 1);
        pkBomb->m_fBombDeltaV = 2.0f;
        pkBomb->m_fBombDecay = kCase.fDecay;
        pkBomb->m_eBombDecayType = kCase.uiDecayType;
        pkBomb->m_eBombSymmetry = kCase.uiSymmetry;
        spSystem->InsertModifier(pkBomb);
        AddLiveParticles(spSystem->GetPSysData(), 1);
        spSystem->GetPSysData()->GetVertices()[0] = kParticle;
        spSystem->Simulate(0.5f);
        const NiVector3& kVel = spSystem->GetPSysData()->GetParticleInfo()[0].m_kVel;
        EXPECT_NEAR(kVel.x, kCase.kExpected.x, 1e-5f) << kCase.uiDecayType << " " << kCase.uiSymmetry;
        EXPECT_NEAR(kVel.y, kCase.kExpected.y, 1e-5f);
        EXPECT_NEAR(kVel.z, kCase.kExpected.z, 1e-5f);
    }
}

// The spawn modifier belongs to the target while the dying particle belongs to the source, so the
// child crosses between two frames.
TEST(NiPSysModifierTest, SpawnIntoAnotherSystemCarriesPositionAndVelocity)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiParticleSystem> spSource = MakeSystem(4, false);
    NiRefPtr<NiParticleSystem> spTarget = MakeSystem(4, false);
    spSource->SetTranslate(NiVector3(10, 0, 0));
    NiMatrix3x3 kTurn;
    kTurn.MakeZRotation(1.5707964f);
    spSource->SetRotate(kTurn);
    spTarget->SetTranslate(NiVector3(0, 0, 5));
    spRoot->AddChildNode(spSource);
    spRoot->AddChildNode(spTarget);
    // Brings both world transforms up to date before the spawn; they are what the particle is
    // carried through.
    spRoot->Update(0.0f);
    auto* pkSpawn = new NiPSysSpawnModifier("Spawn", 1);
    pkSpawn->m_fSpawnLifetime = 3.0f;
    // Inserting it into the target decides where the child goes; the source is only passed to
    // SpawnFrom.
    spTarget->InsertModifier(pkSpawn);
    AddLiveParticles(spSource->GetPSysData(), 1, NiVector3(2, 0, 0));
    spSource->GetPSysData()->GetVertices()[0] = NiVector3(1, 0, 0);
    pkSpawn->SpawnFrom(1.0f, 0.75f, 0, spSource);
    NiPSysData* pkData = spTarget->GetPSysData();
    ASSERT_EQ(pkData->GetNumAddedParticles(), 1);
    // Through the source's world transform into the world, then into the target's frame; the velocity turned by
    // the rotations only.
    const NiVector3 kWorld = NiVector3(10, 0, 0) + kTurn * NiVector3(1, 0, 0);
    // The target has no live particles, so its first pending child is in slot 0.
    const NiVector3& kPosition = pkData->GetVertices()[0];
    EXPECT_NEAR(kPosition.x, kWorld.x, 1e-5f);
    EXPECT_NEAR(kPosition.y, kWorld.y, 1e-5f);
    // The world height is 0 and the target sits at z = 5, which makes -5. The target is neither
    // turned nor moved in x and y, so those match the world position.
    EXPECT_NEAR(kPosition.z, -5.0f, 1e-5f);
    const NiPSysParticleRecord& kRecord = pkData->GetParticleInfo()[0];
    const NiVector3 kTurned = kTurn * NiVector3(2, 0, 0);
    EXPECT_NEAR(kRecord.m_kVel.x, kTurned.x, 1e-5f);
    EXPECT_NEAR(kRecord.m_kVel.y, kTurned.y, 1e-5f);
    // The quarter turn moves the whole speed of 2 onto the Y axis. Treating the velocity like a
    // point would have added the source's offset of 10 in x.
    EXPECT_NEAR(std::fabs(kRecord.m_kVel.y), 2.0f, 1e-5f);
    // The current time 1.0 minus the moment of death 0.75.
    EXPECT_FLOAT_EQ(kRecord.m_fAgeNow, 0.25f);
    EXPECT_EQ(kRecord.m_usSpawnGen, 1);
    EXPECT_FLOAT_EQ(kRecord.m_fLifetime, 3.0f);
}
