// One particle step of 10,000 live particles through the age-death, gravity, grow/fade, colour (three linear keys)
// and position modifiers of a particle system, against a plain struct-of-arrays loop doing the same arithmetic
// over its own copies of the same particles (the reference, with one key cursor per particle), timed in turns in
// the same run (counter vs_plain, the ratio of the two times; goal: at most 2). Items are particle steps. Both must
// end with the same particles (the benchmark fails when they differ); no particle dies.
#include "NiAnimationKeys.h"
#include "NiAnimationLibrary.h"
#include "NiColorA.h"
#include "NiColorData.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiPSysData.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysParticleModifiers.h"
#include "NiParticleLibrary.h"
#include "NiParticleSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr std::uint16_t PARTICLES = 10000;
constexpr float STEP = 1.0f / 60.0f;
constexpr float LIFETIME = 1000.0f;
constexpr float STRENGTH = 2.0f;
constexpr float GROW = 0.5f;
constexpr float FADE = 2.0f;
const NiTimedColor KEYS[3] = {{0.0f, NiColorA(1.0f, 1.0f, 0.25f, 1.0f)},
                              {0.3f, NiColorA(1.0f, 0.5f, 0.0f, 1.0f)},
                              {1.0f, NiColorA(0.5f, 0.0f, 0.0f, 0.0f)}};

float StartAge(std::uint32_t i)
{
    return 0.05f * float(i % 10000);
}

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
        m_spGravityFrame = nullptr;
        NiEngineShutdown();
    }
    NiRefPtr<NiNode> m_spGravityFrame;
};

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
        const std::uint16_t usSlot = pkData->ClaimParticleSlot();
        NiPSysParticleRecord& kRecord = pkData->GetParticleInfo()[usSlot];
        kRecord.m_kVel = NiVector3(float(i % 7) - 3.0f, float(i % 5) - 2.0f, 5.0f);
        kRecord.m_fAgeNow = StartAge(i);
        kRecord.m_fLifetime = LIFETIME;
        kRecord.m_fStampTime = 0.0f;
        pkData->GetVertices()[usSlot] = NiVector3(float(i % 100), float(i / 100), 0.0f);
    }
    pkData->CommitPendingParticles();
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
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_COLOR, LINKEY)->AllocKeys(3);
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

    void Step(float fTime)
    {
        const float fStrength = STRENGTH * 1.6f;
        for (std::uint32_t i = 0; i < PARTICLES; i++)
        {
            const float fDt = fTime - kStamp[i];
            kAge[i] += fDt;
            kVz[i] += -(fDt * fStrength);
            const float fGrow = kAge[i] < GROW ? kAge[i] / GROW : 1.0f;
            const float fLeft = kLife[i] - kAge[i];
            const float fFade = fLeft < FADE ? fLeft / FADE : 1.0f;
            const float fSize = fGrow < fFade ? fGrow : fFade;
            kSize[i] = fSize < 0.0001f ? 0.0001f : fSize;
            float fT = kAge[i] / kLife[i];
            fT = fT < KEYS[0].m_fKeyTime ? KEYS[0].m_fKeyTime : (fT > KEYS[2].m_fKeyTime ? KEYS[2].m_fKeyTime : fT);
            std::uint32_t k = kCursor[i];
            while (k < 1 && fT > KEYS[k + 1].m_fKeyTime)
                k++;
            kCursor[i] = k;
            const float fU = (fT - KEYS[k].m_fKeyTime) / (KEYS[k + 1].m_fKeyTime - KEYS[k].m_fKeyTime);
            const NiColorA& kA = KEYS[k].m_kColor;
            const NiColorA& kB = KEYS[k + 1].m_kColor;
            kColor[i] = NiColorA(kA.r + fU * (kB.r - kA.r), kA.g + fU * (kB.g - kA.g), kA.b + fU * (kB.b - kA.b),
                                 kA.a + fU * (kB.a - kA.a));
            kPx[i] += fDt * kVx[i];
            kPy[i] += fDt * kVy[i];
            kPz[i] += fDt * kVz[i];
            kStamp[i] = fTime;
        }
    }
};

constexpr int CHECK_STEPS = 120;

// Runs both for CHECK_STEPS steps and compares positions, sizes and colours.
bool EngineMatchesReference()
{
    NiRefPtr<NiParticleSystem> spSystem = MakeBenchSystem();
    PlainParticles kPlain;
    float fTime = 0.0f;
    for (int iStep = 0; iStep < CHECK_STEPS; iStep++)
    {
        fTime += STEP;
        spSystem->Simulate(fTime);
        kPlain.Step(fTime);
    }
    const NiPSysData* pkData = spSystem->GetPSysData();
    if (pkData->GetActiveVertexCount() != PARTICLES)
        return false;
    for (std::uint32_t i = 0; i < PARTICLES; i++)
    {
        const NiVector3& kP = pkData->GetVertices()[i];
        const NiColorA& kC = pkData->GetColors()[i];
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
    if (spSystem->GetPSysData()->GetActiveVertexCount() != PARTICLES)
        kState.SkipWithError("particles died during the run");
    kState.counters["vs_plain"] = dPlain > 0.0 ? dSystem / dPlain : 0.0;
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * PARTICLES);
}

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
} // namespace

BENCHMARK(BM_ParticleSystemStep)->UseManualTime();
BENCHMARK(BM_ParticlePlainLoop);
