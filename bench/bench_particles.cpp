// One particle step of 10,000 live particles through the age-death, gravity, grow/fade, colour (three linear keys)
// and position modifiers of a particle system, against a plain struct-of-arrays loop doing the same arithmetic
// over its own copies of the same particles (the reference, with one key cursor per particle), timed in turns in
// the same run (counter vs_plain, the ratio of the two times; goal: at most 2). Items are particle steps. Both must
// end with the same particles (the benchmark fails when they differ); no particle dies.
//
// One step of 10,000 particles through a turbulence field kicking every step and a collider manager with one
// planar collider (a floor the particles bounce off) and the position modifier, against a plain loop doing the same
// random kicks, plane tests and arithmetic (counter vs_plain, goal at most 2); both must end with the same particles.
//
// An emitter controller bearing 10,000 particles a second into a system whose particles live one second, one update
// and step per 1/60 s: items are updates; "allocations_per_update" counts the heap allocations of the updates after
// the first (goal 0: the age array is reused).
#include "BenchAllocationCounter.h"
#include "NiAnimationKeys.h"
#include "NiAnimationLibrary.h"
#include "NiBoolInterpolator.h"
#include "NiColorA.h"
#include "NiColorData.h"
#include "NiEngineStartup.h"
#include "NiFloatInterpolator.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiPSysColliders.h"
#include "NiPSysData.h"
#include "NiPSysEmitter.h"
#include "NiPSysEmitterCtlr.h"
#include "NiPSysFieldModifiers.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysParticleModifiers.h"
#include "NiParticleLibrary.h"
#include "NiParticleSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>
#include <win32crt.h>

namespace
{
// Bound to the counter's own atomics, so a benchmark can switch counting on around a single call
// and read the total afterwards.
std::atomic<bool>& s_bCountAllocations = BenchAllocationCounting();
std::atomic<std::int64_t>& s_iAllocations = BenchAllocations();
} // namespace

namespace
{
constexpr std::uint16_t PARTICLES = 10000;
constexpr float STEP = 1.0f / 60.0f;
// The oldest particle starts at 499.95 s, which leaves about 500 s, or some 30,000 steps, before
// the first death.
constexpr float LIFETIME = 1000.0f;
constexpr float STRENGTH = 2.0f;
constexpr float GROW = 0.5f;
constexpr float FADE = 2.0f;
// Must be in rising time order: the cursor in PlainParticles::Step walks forward over them.
// Particles start at up to half their life, so both segments, 0 to 0.3 and 0.3 to 1, are in use.
const NiTimedColor KEYS[3] = {{0.0f, NiColorA(1.0f, 1.0f, 0.25f, 1.0f)},
                              {0.3f, NiColorA(1.0f, 0.5f, 0.0f, 1.0f)},
                              {1.0f, NiColorA(0.5f, 0.0f, 0.0f, 0.0f)}};

// Ages run from 0 to 499.95 s in steps of 0.05 s, so only about the first ten particles start
// inside the grow time.
float StartAge(std::uint32_t i)
{
    return 0.05f * float(i % 10000);
}

// Holds the running engine and one node that serves as the frame for both the gravity and the
// turbulence modifier.
struct ParticleBenchWorld
{
    ParticleBenchWorld()
    {
        NiMainLibrary::Register();
        NiAnimationLibrary::Register();
        NiParticleLibrary::Register();
        NiEngineStartup(nullptr);
        m_spGravityFrame = new NiNode;
        m_spGravityFrame->Update(0.0f);
    }
    ~ParticleBenchWorld()
    {
        // Members are destroyed after the destructor body, so the node has to be released here,
        // while the engine is still up.
        m_spGravityFrame = nullptr;
        NiEngineShutdown();
    }
    NiRefPtr<NiNode> m_spGravityFrame;
};

// Starts the engine on the first call. Benchmarks that build engine objects call it first;
// BM_ParticlePlainLoop does without it.
ParticleBenchWorld& World()
{
    static ParticleBenchWorld s_kWorld;
    return s_kWorld;
}

// A system of PARTICLES live particles with the five modifiers.
NiRefPtr<NiParticleSystem> MakeBenchSystem()
{
    NiRefPtr<NiParticleSystem> spSystem = new NiParticleSystem(
        new NiPSysData(PARTICLES, NiPSysData::KEEP_COLORS | NiPSysData::KEEP_RADII | NiPSysData::KEEP_SIZES));
    spSystem->Update(0.0f);
    NiPSysData* pkData = spSystem->GetPSysData();
    for (std::uint32_t i = 0; i < PARTICLES; i++)
    {
        // Every slot is claimed and filled here, and the whole batch is committed once after the
        // loop. The starting values must match the PlainParticles constructor, because the results
        // are compared slot by slot.
        const std::uint16_t usSlot = pkData->ClaimParticleSlot();
        NiPSysParticleRecord& kRecord = pkData->GetParticleInfo()[usSlot];
        kRecord.m_kVel = NiVector3(float(i % 7) - 3.0f, float(i % 5) - 2.0f, 5.0f);
        kRecord.m_fAgeNow = StartAge(i);
        kRecord.m_fLifetime = LIFETIME;
        kRecord.m_fStampTime = 0.0f;
        // Lays the particles out on a 100 by 100 grid: number 1234 goes to x = 34, y = 12.
        pkData->GetVertices()[usSlot] = NiVector3(float(i % 100), float(i / 100), 0.0f);
    }
    pkData->CommitPendingParticles();
    // The order numbers 3000 to 6000 follow the sequence in PlainParticles::Step: age, gravity,
    // size and colour, then position. Moving before gravity would use the old velocity and the two
    // sides would drift apart.
    spSystem->InsertModifier(new NiPSysAgeDeathModifier("Age", 3000));
    auto* pkGravity = new NiPSysGravityModifier("Gravity", 4000);
    pkGravity->m_kGravityAxis = NiVector3(0.0f, 0.0f, -1.0f);
    pkGravity->m_fGravityStrength = STRENGTH;
    pkGravity->SetGravityObject(World().m_spGravityFrame);
    spSystem->InsertModifier(pkGravity);
    auto* pkGrow = new NiPSysGrowFadeModifier("GrowFade", 5000);
    pkGrow->m_fGrowSeconds = GROW;
    pkGrow->m_fFadeSeconds = FADE;
    spSystem->InsertModifier(pkGrow);
    NiRefPtr<NiColorData> spKeys = new NiColorData;
    // The key array is taken from the row for colour payloads and linear keys, and the same key
    // type must be given to ReplaceKeyArray.
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_COLOR, LINKEY)->AllocKeys(3);
    // The cast comes before the index so that each step covers a whole NiTimedColor and not just
    // the declared NiTimedKey.
    for (int k = 0; k < 3; k++)
        reinterpret_cast<NiTimedColor*>(pkKeys)[k] = KEYS[k];
    spKeys->ReplaceKeyArray(pkKeys, 3, LINKEY);
    auto* pkColor = new NiPSysColorModifier("Color", 5000);
    pkColor->SetColorData(spKeys);
    spSystem->InsertModifier(pkColor);
    spSystem->InsertModifier(new NiPSysPositionModifier("Move", 6000));
    return spSystem;
}

// The same particles as plain arrays.
struct PlainParticles
{
    // kStamp holds the time each particle was last brought up to date; kCursor below holds the key
    // segment it is in.
    std::vector<float> kPx, kPy, kPz, kVx, kVy, kVz, kAge, kLife, kStamp, kSize;
    std::vector<NiColorA> kColor;
    std::vector<std::uint32_t> kCursor;

    PlainParticles()
    {
        for (std::vector<float>* pkArray : {&kPx, &kPy, &kPz, &kVx, &kVy, &kVz, &kAge, &kLife, &kStamp, &kSize})
            pkArray->resize(PARTICLES);
        kColor.resize(PARTICLES);
        kCursor.assign(PARTICLES, 0);
        for (std::uint32_t i = 0; i < PARTICLES; i++)
        {
            kPx[i] = float(i % 100);
            kPy[i] = float(i / 100);
            kPz[i] = 0.0f;
            kVx[i] = float(i % 7) - 3.0f;
            kVy[i] = float(i % 5) - 2.0f;
            kVz[i] = 5.0f;
            kAge[i] = StartAge(i);
            kLife[i] = LIFETIME;
            kStamp[i] = 0.0f;
            kSize[i] = 1.0f;
        }
    }

    // Does all five stages for one particle before going on to the next, which gives the same
    // result as stage by stage because no particle depends on another.
    void Step(float fTime)
    {
        // Comes to 2.0 * 1.6 = 3.2, so a step of 1/60 s takes about 0.053 off the z velocity.
        const float fStrength = STRENGTH * 1.6f;
        for (std::uint32_t i = 0; i < PARTICLES; i++)
        {
            const float fDt = fTime - kStamp[i];
            kAge[i] += fDt;
            kVz[i] += -(fDt * fStrength);
            const float fGrow = kAge[i] < GROW ? kAge[i] / GROW : 1.0f;
            const float fLeft = kLife[i] - kAge[i];
            const float fFade = fLeft < FADE ? fLeft / FADE : 1.0f;
            // The smaller of the two factors wins. At age 0.25 the grow factor is 0.25 / 0.5 = 0.5
            // and the fade factor is 1, so the size is 0.5; the next line keeps it from reaching
            // zero.
            const float fSize = fGrow < fFade ? fGrow : fFade;
            kSize[i] = fSize < 0.0001f ? 0.0001f : fSize;
            float fT = kAge[i] / kLife[i];
            // Held within the first and last key times, so that the blend factor below stays
            // between 0 and 1.
            fT = fT < KEYS[0].m_fKeyTime ? KEYS[0].m_fKeyTime : (fT > KEYS[2].m_fKeyTime ? KEYS[2].m_fKeyTime : fT);
            std::uint32_t k = kCursor[i];
            // Age only grows, so the cursor never has to go back. It stops at 1 because three keys
            // make two segments and k + 1 must remain a valid index.
            while (k < 1 && fT > KEYS[k + 1].m_fKeyTime)
                k++;
            kCursor[i] = k;
            // For fT = 0.65 in the second segment this is 0.35 / 0.7 = 0.5, which gives the colour
            // (0.75, 0.25, 0, 0.5).
            const float fU = (fT - KEYS[k].m_fKeyTime) / (KEYS[k + 1].m_fKeyTime - KEYS[k].m_fKeyTime);
            const NiColorA& kA = KEYS[k].m_kColor;
            const NiColorA& kB = KEYS[k + 1].m_kColor;
            kColor[i] = NiColorA(kA.r + fU * (kB.r - kA.r), kA.g + fU * (kB.g - kA.g), kA.b + fU * (kB.b - kA.b),
                                 kA.a + fU * (kB.a - kA.a));
            // Uses the velocity gravity has just changed: in the first step z moves at about
            // 4.947, not 5.
            kPx[i] += fDt * kVx[i];
            kPy[i] += fDt * kVy[i];
            kPz[i] += fDt * kVz[i];
            kStamp[i] = fTime;
        }
    }
};

// Two seconds of simulated time.
constexpr int CHECK_STEPS = 120;

// Runs both for CHECK_STEPS steps and compares positions, sizes and colours.
bool EngineMatchesReference()
{
    NiRefPtr<NiParticleSystem> spSystem = MakeBenchSystem();
    PlainParticles kPlain;
    float fTime = 0.0f;
    for (int iStep = 0; iStep < CHECK_STEPS; iStep++)
    {
        // Both sides get the same accumulated time, so its rounding error cannot show up as a
        // difference between them.
        fTime += STEP;
        spSystem->Simulate(fTime);
        kPlain.Step(fTime);
    }
    const NiPSysData* pkData = spSystem->GetPSysData();
    // Checked before the slots are compared, since a slot-by-slot comparison assumes that all
    // particles are still there.
    if (pkData->GetActiveVertexCount() != PARTICLES)
        return false;
    for (std::uint32_t i = 0; i < PARTICLES; i++)
    {
        const NiVector3& kP = pkData->GetVertices()[i];
        const NiColorA& kC = pkData->GetColors()[i];
        // Small tolerances, because the two sides need not round alike in every operation.
        if (std::fabs(kP.x - kPlain.kPx[i]) > 1e-3f || std::fabs(kP.y - kPlain.kPy[i]) > 1e-3f ||
            std::fabs(kP.z - kPlain.kPz[i]) > 1e-3f || std::fabs(pkData->GetSizes()[i] - kPlain.kSize[i]) > 1e-5f ||
            std::fabs(kC.r - kPlain.kColor[i].r) > 1e-4f || std::fabs(kC.g - kPlain.kColor[i].g) > 1e-4f ||
            std::fabs(kC.a - kPlain.kColor[i].a) > 1e-4f)
        {
            return false;
        }
    }
    return true;
}

// Compares the two sides before timing anything, so a speed is reported only when the results
// agree, and then starts again with a fresh pair.
void BM_ParticleSystemStep(benchmark::State& kState)
{
    World();
    if (!EngineMatchesReference())
    {
        kState.SkipWithError("the particle system and the reference disagree");
        return;
    }
    NiRefPtr<NiParticleSystem> spSystem = MakeBenchSystem();
    PlainParticles kPlain;
    float fTime = 0.0f;
    double dSystem = 0.0;
    double dPlain = 0.0;
    for (auto _ : kState)
    {
        fTime += STEP;
        // The two are timed in turn within each iteration, so a change in machine speed affects
        // both alike. Only the engine's time is reported as the iteration time; the plain time
        // goes into the ratio alone.
        auto kStart = std::chrono::steady_clock::now();
        spSystem->Simulate(fTime);
        const double dThis = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        benchmark::DoNotOptimize(spSystem->GetPSysData()->GetVertices());
        kStart = std::chrono::steady_clock::now();
        kPlain.Step(fTime);
        dPlain += std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        benchmark::DoNotOptimize(kPlain.kPx.data());
        dSystem += dThis;
        kState.SetIterationTime(dThis);
    }
    // A run of more than about 30,000 steps would outlive the oldest particle and end here with an
    // error.
    if (spSystem->GetPSysData()->GetActiveVertexCount() != PARTICLES)
        kState.SkipWithError("particles died during the run");
    kState.counters["vs_plain"] = dPlain > 0.0 ? dSystem / dPlain : 0.0;
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * PARTICLES);
}

// Times the reference on its own, without the engine's step in between disturbing the caches.
void BM_ParticlePlainLoop(benchmark::State& kState)
{
    PlainParticles kPlain;
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += STEP;
        kPlain.Step(fTime);
        benchmark::DoNotOptimize(kPlain.kPx.data());
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * PARTICLES);
}
// --- Turbulence and a floor collider -------------------------------------------------------------------------------

constexpr float KICK = 0.05f;
constexpr float BOUNCE = 0.5f;
// Reaches 500 units to each side of the centre, while the particles start between 0 and 99 in x
// and y, well inside it.
constexpr float FLOOR_SIZE = 1000.0f;

// Particles start 0.1 to 0.59 above the floor and fall at 4 to 6 units a second, so they reach it
// within about ten steps and the check covers many bounces.
NiRefPtr<NiParticleSystem> MakeCollideSystem()
{
    NiRefPtr<NiParticleSystem> spSystem = new NiParticleSystem(new NiPSysData(PARTICLES, 0), false);
    spSystem->Update(0.0f);
    NiPSysData* pkData = spSystem->GetPSysData();
    for (std::uint32_t i = 0; i < PARTICLES; i++)
    {
        const std::uint16_t usSlot = pkData->ClaimParticleSlot();
        NiPSysParticleRecord& kRecord = pkData->GetParticleInfo()[usSlot];
        kRecord.m_kVel = NiVector3(float(i % 7) - 3.0f, float(i % 5) - 2.0f, -4.0f - float(i % 3));
        kRecord.m_fLifetime = LIFETIME;
        kRecord.m_fStampTime = 0.0f;
        pkData->GetVertices()[usSlot] = NiVector3(float(i % 100), float(i / 100), 0.1f + 0.01f * float(i % 50));
    }
    pkData->CommitPendingParticles();
    auto* pkTurbulence = new NiPSysTurbulenceFieldModifier("Turbulence", 4000);
    pkTurbulence->SetFieldObject(World().m_spGravityFrame);
    pkTurbulence->m_fFieldMagnitude = KICK;
    // Far above the 60 steps a second, so that a kick falls in every step, as in
    // PlainCollideParticles::Step, which kicks unconditionally.
    pkTurbulence->SetFrequency(1000.0f);
    spSystem->InsertModifier(pkTurbulence);
    auto* pkFloor = new NiPSysPlanarCollider;
    pkFloor->m_fPlaneWidth = FLOOR_SIZE;
    pkFloor->m_fPlaneHeight = FLOOR_SIZE;
    pkFloor->m_fBounceFactor = BOUNCE;
    // Order 4500 puts the collision test after the kicks at 4000 and before the move at 6000, the
    // sequence the plain loop follows.
    auto* pkColliders = new NiPSysColliderManager("Colliders", 4500);
    pkColliders->AddCollider(pkFloor);
    spSystem->InsertModifier(pkColliders);
    spSystem->InsertModifier(new NiPSysPositionModifier("Move", 6000));
    return spSystem;
}

// The same particles and steps as plain arrays: kicks in slot order (x, y, z), the floor z = 0 of the same size.
struct PlainCollideParticles
{
    std::vector<float> kPx, kPy, kPz, kVx, kVy, kVz, kStamp;
    // Start of the interval the next floor test covers; Step moves it forward once all particles
    // are done.
    float fPrevTime = 0.0f;

    PlainCollideParticles()
    {
        for (std::vector<float>* pkArray : {&kPx, &kPy, &kPz, &kVx, &kVy, &kVz, &kStamp})
            pkArray->resize(PARTICLES);
        for (std::uint32_t i = 0; i < PARTICLES; i++)
        {
            kPx[i] = float(i % 100);
            kPy[i] = float(i / 100);
            kPz[i] = 0.1f + 0.01f * float(i % 50);
            kVx[i] = float(i % 7) - 3.0f;
            kVy[i] = float(i % 5) - 2.0f;
            kVz[i] = -4.0f - float(i % 3);
        }
    }

    static bool Inside(float fX, float fY)
    {
        // Holds the square of half the side, 500 * 500 = 250000, so comparing squares tests |x| <
        // 500 without a square root. The edge itself counts as outside.
        const float fHalf = (FLOOR_SIZE * 0.5f) * (FLOOR_SIZE * 0.5f);
        return fX * fX < fHalf && fY * fY < fHalf;
    }

    void Step(float fTime)
    {
        // Kicks every particle before any floor test. The draws must stay in slot order and x, y,
        // z order, or the same seed would give a particle other kicks than in the engine.
        for (std::uint32_t i = 0; i < PARTICLES; i++)
        {
            // Maps a draw of 0 to -1 and one of 32767 to about 1.
            const float fX = float(rand()) * 6.1037019e-05f - 1.0f;
            const float fY = float(rand()) * 6.1037019e-05f - 1.0f;
            const float fZ = float(rand()) * 6.1037019e-05f - 1.0f;
            kVx[i] += fX * KICK;
            kVy[i] += fY * KICK;
            kVz[i] += fZ * KICK;
        }
        for (std::uint32_t i = 0; i < PARTICLES; i++)
        {
            const float fS = kPz[i];
            float fEnd = fPrevTime;
            bool bHit = false;
            float fHx = kPx[i], fHy = kPy[i], fHz = kPz[i];
            // A particle already on the plane is hit at the start of the step: fEnd stays at
            // fPrevTime, so after the bounce it still moves for the whole step.
            if (std::fabs(fS) < 0.001f)
            {
                bHit = Inside(kPx[i], kPy[i]);
            }
            else
            {
                const float fSpan = fTime - fPrevTime;
                const float fTravel = fSpan * kVz[i];
                float fEndDistance = fS + fTravel;
                // An end point this close counts as touching, not crossing: the product below
                // becomes zero, and the next step picks the particle up with the near-plane test
                // above.
                if (std::fabs(fEndDistance) < 0.001f)
                    fEndDistance = 0.0f;
                // Negative only if start and end lie on opposite sides. From z = 0.05 at -6, a
                // step of 1/60 s travels -0.1 and ends at -0.05, so the crossing comes at 1/120 s,
                // half way through.
                if (fS * fEndDistance < 0.0f)
                {
                    const float fCross = -fS * fSpan / fTravel;
                    fHx = kPx[i] + kVx[i] * fCross;
                    fHy = kPy[i] + kVy[i] * fCross;
                    fHz = kPz[i] + kVz[i] * fCross;
                    // Rounding can put the hit point just past the plane. It is pushed back
                    // towards the side it came from, by an amount scaled to its largest
                    // coordinate.
                    if (fS * fHz < 0.0f)
                    {
                        const float fLargest = std::fmax(std::fabs(fHx), std::fmax(std::fabs(fHy), std::fabs(fHz)));
                        fHz += fS < 0.0f ? -4.76837158203125e-07f * fLargest : 4.76837158203125e-07f * fLargest;
                    }
                    // A crossing beyond the floor's edge is no hit, and the particle falls on
                    // through.
                    if (Inside(fHx, fHy))
                    {
                        bHit = true;
                        fEnd = fPrevTime + fCross;
                    }
                }
            }
            if (bHit)
            {
                const float fH = kVz[i];
                // Contact exactly at the end of the step, with no speed away from the floor,
                // brings the particle to rest in z instead of bouncing it.
                if (fEnd == fTime && fH < 0.001f)
                {
                    kVz[i] = 0.0f;
                }
                else
                {
                    kVx[i] *= BOUNCE;
                    kVy[i] *= BOUNCE;
                    // Mirrors the z velocity and then damps it: -6 becomes 6 and then 3. The
                    // sideways speeds are halved as well.
                    kVz[i] = (kVz[i] - 2.0f * fH) * BOUNCE;
                }
                kPx[i] = fHx;
                kPy[i] = fHy;
                kPz[i] = fHz;
            }
            // Only the time left after the hit is still to be moved. A hit at 1/120 s leaves 1/120
            // s at speed 3, which ends at z = 0.025; without a hit, this is the full step.
            kStamp[i] = fEnd;
            const float fDt = fTime - kStamp[i];
            kPx[i] += fDt * kVx[i];
            kPy[i] += fDt * kVy[i];
            kPz[i] += fDt * kVz[i];
            kStamp[i] = fTime;
        }
        fPrevTime = fTime;
    }
};

// Both sides draw from the one global rand sequence, so it is reseeded before each of them;
// otherwise the second would carry on where the first stopped and get different kicks.
bool CollidersMatchReference()
{
    NiRefPtr<NiParticleSystem> spSystem = MakeCollideSystem();
    PlainCollideParticles kPlain;
    srand(16);
    spSystem->Simulate(0.0f);
    srand(16);
    kPlain.Step(0.0f);
    float fTime = 0.0f;
    for (int iStep = 0; iStep < CHECK_STEPS; iStep++)
    {
        fTime += STEP;
        // The seed changes from step to step, so the kicks vary over the run while staying equal
        // for both sides.
        srand(17 + iStep);
        spSystem->Simulate(fTime);
        srand(17 + iStep);
        kPlain.Step(fTime);
    }
    const NiPSysData* pkData = spSystem->GetPSysData();
    if (pkData->GetActiveVertexCount() != PARTICLES)
        return false;
    for (std::uint32_t i = 0; i < PARTICLES; i++)
    {
        const NiVector3& kP = pkData->GetVertices()[i];
        if (std::fabs(kP.x - kPlain.kPx[i]) > 1e-3f || std::fabs(kP.y - kPlain.kPy[i]) > 1e-3f ||
            std::fabs(kP.z - kPlain.kPz[i]) > 1e-3f)
        {
            return false;
        }
    }
    return true;
}

void BM_ParticleCollideStep(benchmark::State& kState)
{
    World();
    if (!CollidersMatchReference())
    {
        kState.SkipWithError("the colliding system and the reference disagree");
        return;
    }
    NiRefPtr<NiParticleSystem> spSystem = MakeCollideSystem();
    PlainCollideParticles kPlain;
    srand(16);
    // A step at time zero for both sides: it kicks once and moves nothing, so the timed steps
    // start from the same state as in the check.
    spSystem->Simulate(0.0f);
    srand(16);
    kPlain.Step(0.0f);
    float fTime = 0.0f;
    double dSystem = 0.0;
    double dPlain = 0.0;
    for (auto _ : kState)
    {
        fTime += STEP;
        // Seeding happens before the clock starts, so its cost is not counted, and both sides get
        // the same kicks to work on.
        srand(5);
        auto kStart = std::chrono::steady_clock::now();
        spSystem->Simulate(fTime);
        const double dThis = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        benchmark::DoNotOptimize(spSystem->GetPSysData()->GetVertices());
        srand(5);
        kStart = std::chrono::steady_clock::now();
        kPlain.Step(fTime);
        dPlain += std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        benchmark::DoNotOptimize(kPlain.kPx.data());
        dSystem += dThis;
        kState.SetIterationTime(dThis);
    }
    kState.counters["vs_plain"] = dPlain > 0.0 ? dSystem / dPlain : 0.0;
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * PARTICLES);
}

// --- Emitter controller --------------------------------------------------------------------------------------------

void BM_EmitterControllerUpdate(benchmark::State& kState)
{
    World();
    // Room for 20,000 particles, twice the roughly 10,000 alive at once at this rate and lifetime.
    NiRefPtr<NiParticleSystem> spSystem = new NiParticleSystem(new NiPSysData(20000, 0), false);
    auto* pkEmitter = new NiPSysBoxEmitter("Emitter", 0);
    pkEmitter->m_fLifetimeBase = 1.0f;
    spSystem->InsertModifier(pkEmitter);
    spSystem->InsertModifier(new NiPSysAgeDeathModifier("Age", 3000));
    spSystem->InsertModifier(new NiPSysPositionModifier("Move", 6000));
    // The name must match that of the emitter modifier inserted above, which this controller
    // drives.
    NiRefPtr<NiPSysEmitterCtlr> spControl = new NiPSysEmitterCtlr("Emitter");
    spControl->SetBirthRateInterpolator(new NiFloatInterpolator(10000.0f));
    spControl->SetActiveInterpolator(new NiBoolInterpolator(true));
    spControl->SetBeginKeyTime(0.0f);
    // Far beyond the simulated time of a run, so the controller stays inside its key range.
    spControl->SetEndKeyTime(1.0e6f);
    spControl->SetTarget(spSystem);
    float fTime = 0.0f;
    // An untimed update at time zero, so the first timed one already covers an ordinary step of
    // 1/60 s.
    spControl->Update(fTime);
    spSystem->Simulate(fTime);
    std::int64_t iUpdates = 0;
    s_iAllocations = 0;
    for (auto _ : kState)
    {
        fTime += STEP;
        // Off for the first update, which may still set up the age array. It is cleared again
        // before Simulate, so allocations made there are not counted.
        s_bCountAllocations = iUpdates > 0;
        spControl->Update(fTime);
        s_bCountAllocations = false;
        spSystem->Simulate(fTime);
        iUpdates++;
    }
    // About rate x min(run time, lifetime) particles live (births fall within a step of the schedule).
    const float fExpected = 10000.0f * std::fmin(fTime, 1.0f);
    // After a second or more the limit is 0.95 * 10000 - 200 = 9300. The 200 covers a little more
    // than one step's births (about 167), so a very short run does not fail.
    if (float(spSystem->GetPSysData()->GetActiveVertexCount()) < 0.95f * fExpected - 200.0f)
        kState.SkipWithError("the emitter controller bore too few particles");
    // The first update was not counted, so the divisor is one less; with a single update there is
    // nothing to average and the result is 0.
    kState.counters["allocations_per_update"] =
        iUpdates > 1 ? double(s_iAllocations.load()) / double(iUpdates - 1) : 0.0;
    kState.counters["live"] = spSystem->GetPSysData()->GetActiveVertexCount();
    kState.SetItemsProcessed(iUpdates);
}
} // namespace

// Manual time makes the library use the values passed to SetIterationTime, which leave out the
// plain loop that runs in the same iteration.
BENCHMARK(BM_ParticleSystemStep)->UseManualTime();
BENCHMARK(BM_ParticlePlainLoop);
BENCHMARK(BM_ParticleCollideStep)->UseManualTime();
BENCHMARK(BM_EmitterControllerUpdate);
