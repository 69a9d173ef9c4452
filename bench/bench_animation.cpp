// Key evaluation per frame: 1,000 rotation and 1,000 position channels of 30 LINKEY keys evaluated at an advancing
// time through the hint scan and the routine table, against a plain loop over the same arrays with its own cursors
// doing the same lerp and fast slerp (the reference); and ten controllers sharing one interpolator at one frame
// time against one evaluation per interpolator. Items are channel evaluations. Blending: 60 bones each mixing two
// manager-controlled transform sources whose weights change every frame (two-entry rule), against a plain loop
// computing the same weights, weighted means and normalised quaternion sum over the same poses; items are bones.
// B-spline: 1,000 compact transform channels over one shared store and basis (30 control points each) evaluated at
// an advancing time, against a plain loop decoding the same control points and summing them with the same weights
// (computed once per frame); items are channels.
#include "NiAnimationKeys.h"
#include "NiAnimationLibrary.h"
#include "NiBSplineCompInterpolators.h"
#include "NiBlendValueInterpolators.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiPosData.h"
#include "NiQuaternionInterpolator.h"
#include "NiRotData.h"
#include "NiTransformInterpolator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr std::uint32_t CHANNELS = 1000;
constexpr std::uint32_t KEYS = 30;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float SPAN = 2.9f; // the keys lie from about 0 to 2.9 s

struct AnimationBenchWorld
{
    AnimationBenchWorld()
    {
        NiMainLibrary::Register();
        NiAnimationLibrary::Register();
        NiEngineStartup();
        for (std::uint32_t c = 0; c < CHANNELS; c++)
        {
            const float fOffset = 1e-4f * float(c);
            NiTimedKey* pkRot = NiKeyRow(PAYLOAD_ROTATION, LINKEY)->AllocKeys(KEYS);
            NiTimedKey* pkPos = NiKeyRow(PAYLOAD_POINT3, LINKEY)->AllocKeys(KEYS);
            for (std::uint32_t k = 0; k < KEYS; k++)
            {
                const float fTime = 0.1f * float(k) + fOffset;
                const float fAngle = 0.2f * float(k) + 0.001f * float(c);
                reinterpret_cast<NiTimedQuat*>(pkRot)[k] = {fTime, NiQuat(std::cos(fAngle), std::sin(fAngle), 0, 0)};
                reinterpret_cast<NiTimedPoint3*>(pkPos)[k] = {fTime, NiVector3(float(k), float(c), 1.0f)};
            }
            NiRefPtr<NiRotData> spRot = new NiRotData;
            spRot->ReplaceKeyArray(pkRot, KEYS, LINKEY);
            NiRefPtr<NiPosData> spPos = new NiPosData;
            spPos->ReplaceKeyArray(pkPos, KEYS, LINKEY);
            m_kRot.push_back(spRot);
            m_kPos.push_back(spPos);
        }
    }
    ~AnimationBenchWorld()
    {
        m_kRot.clear();
        m_kPos.clear();
        NiEngineShutdown();
    }

    std::vector<NiRefPtr<NiRotData>> m_kRot;
    std::vector<NiRefPtr<NiPosData>> m_kPos;
};

AnimationBenchWorld& World()
{
    static AnimationBenchWorld s_kWorld;
    return s_kWorld;
}

float NextTime(float fTime)
{
    fTime += FRAME;
    return fTime > SPAN ? 0.01f : fTime;
}

// The engine path for one frame: both contents through the table, one hint per channel.
void EngineFrame(AnimationBenchWorld& kWorld, float fTime, std::uint32_t* puiRotHint, std::uint32_t* puiPosHint,
                 NiQuat* pkRotOut, NiVector3* pkPosOut)
{
    for (std::uint32_t c = 0; c < CHANNELS; c++)
    {
        const NiKeyChannel& kRot = kWorld.m_kRot[c]->GetChannel(0);
        NiEvalQuatKeys(pkRotOut[c], fTime, kRot.GetKeys(), LINKEY, KEYS, puiRotHint[c], kRot.GetSize());
        const NiKeyChannel& kPos = kWorld.m_kPos[c]->GetChannel(0);
        NiEvalPoint3Keys(pkPosOut[c], fTime, kPos.GetKeys(), LINKEY, KEYS, puiPosHint[c], kPos.GetSize());
    }
}

// The reference: typed arrays, own cursors, the same lerp and fast slerp inline.
template <class K> std::uint32_t Cursor(const K* pkKeys, float fTime, std::uint32_t uiCursor)
{
    if (fTime < pkKeys[uiCursor].m_fKeyTime)
        uiCursor = 0;
    while (uiCursor + 2 < KEYS && fTime > pkKeys[uiCursor + 1].m_fKeyTime)
        uiCursor++;
    return uiCursor;
}

void ReferenceFrame(AnimationBenchWorld& kWorld, float fTime, std::uint32_t* puiRotCursor, std::uint32_t* puiPosCursor,
                    NiQuat* pkRotOut, NiVector3* pkPosOut)
{
    for (std::uint32_t c = 0; c < CHANNELS; c++)
    {
        const auto* pkRot = reinterpret_cast<const NiTimedQuat*>(kWorld.m_kRot[c]->GetChannel(0).GetKeys());
        std::uint32_t r = puiRotCursor[c] = Cursor(pkRot, fTime, puiRotCursor[c]);
        const float fRotU = (fTime - pkRot[r].m_fKeyTime) / (pkRot[r + 1].m_fKeyTime - pkRot[r].m_fKeyTime);
        pkRotOut[c] = NiQuat::Slerp(fRotU, pkRot[r].m_kQuat, pkRot[r + 1].m_kQuat);
        const auto* pkPos = reinterpret_cast<const NiTimedPoint3*>(kWorld.m_kPos[c]->GetChannel(0).GetKeys());
        std::uint32_t p = puiPosCursor[c] = Cursor(pkPos, fTime, puiPosCursor[c]);
        const float fPosU = (fTime - pkPos[p].m_fKeyTime) / (pkPos[p + 1].m_fKeyTime - pkPos[p].m_fKeyTime);
        pkPosOut[c] = pkPos[p].m_kPoint * (1.0f - fPosU) + pkPos[p + 1].m_kPoint * fPosU;
    }
}

// Both paths must compute the same values: checked over a few hundred frames before timing.
bool PathsAgree(AnimationBenchWorld& kWorld)
{
    std::vector<std::uint32_t> kHints(4 * CHANNELS, 0);
    std::vector<NiQuat> kRotA(CHANNELS), kRotB(CHANNELS);
    std::vector<NiVector3> kPosA(CHANNELS), kPosB(CHANNELS);
    float fTime = 0.01f;
    for (int iFrame = 0; iFrame < 400; iFrame++, fTime = NextTime(fTime))
    {
        EngineFrame(kWorld, fTime, &kHints[0], &kHints[CHANNELS], kRotA.data(), kPosA.data());
        ReferenceFrame(kWorld, fTime, &kHints[2 * CHANNELS], &kHints[3 * CHANNELS], kRotB.data(), kPosB.data());
        for (std::uint32_t c = 0; c < CHANNELS; c++)
        {
            const NiQuat kDiff = kRotA[c] - kRotB[c];
            if (NiQuat::Dot(kDiff, kDiff) > 1e-10f || (kPosA[c] - kPosB[c]).Length() > 1e-4f)
                return false;
        }
    }
    return true;
}

void BM_KeyChannelsThroughTable(benchmark::State& kState)
{
    AnimationBenchWorld& kWorld = World();
    if (!PathsAgree(kWorld))
    {
        kState.SkipWithError("the engine and the reference evaluate differently");
        return;
    }
    std::vector<std::uint32_t> kRotHint(CHANNELS, 0), kPosHint(CHANNELS, 0);
    std::vector<NiQuat> kRot(CHANNELS);
    std::vector<NiVector3> kPos(CHANNELS);
    float fTime = 0.01f;
    for (auto _ : kState)
    {
        fTime = NextTime(fTime);
        EngineFrame(kWorld, fTime, kRotHint.data(), kPosHint.data(), kRot.data(), kPos.data());
        benchmark::DoNotOptimize(kRot.data());
        benchmark::DoNotOptimize(kPos.data());
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * 2 * CHANNELS);
}

void BM_KeyChannelsPlainLoop(benchmark::State& kState)
{
    AnimationBenchWorld& kWorld = World();
    std::vector<std::uint32_t> kRotCursor(CHANNELS, 0), kPosCursor(CHANNELS, 0);
    std::vector<NiQuat> kRot(CHANNELS);
    std::vector<NiVector3> kPos(CHANNELS);
    float fTime = 0.01f;
    for (auto _ : kState)
    {
        fTime = NextTime(fTime);
        ReferenceFrame(kWorld, fTime, kRotCursor.data(), kPosCursor.data(), kRot.data(), kPos.data());
        benchmark::DoNotOptimize(kRot.data());
        benchmark::DoNotOptimize(kPos.data());
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * 2 * CHANNELS);
}

// Each frame every interpolator is asked by kState.range(0) controllers at the same time; the first computes, the
// others take the cached value.
void BM_SharedInterpolator(benchmark::State& kState)
{
    AnimationBenchWorld& kWorld = World();
    std::vector<NiRefPtr<NiQuaternionInterpolator>> kInterps;
    for (std::uint32_t c = 0; c < CHANNELS; c++)
        kInterps.push_back(new NiQuaternionInterpolator(kWorld.m_kRot[c]));
    const int iAsks = int(kState.range(0));
    float fTime = 0.01f;
    NiQuat kOut(1, 0, 0, 0);
    bool bAll = true;
    for (auto _ : kState)
    {
        fTime = NextTime(fTime);
        for (const NiRefPtr<NiQuaternionInterpolator>& spInterp : kInterps)
        {
            for (int i = 0; i < iAsks; i++)
                bAll &= spInterp->EvaluateQuaternion(fTime, nullptr, kOut);
        }
        benchmark::DoNotOptimize(kOut);
    }
    if (!bAll)
        kState.SkipWithError("an evaluation gave no value");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * CHANNELS);
}

// The floor under the shared case: nine asks per interpolator that all find the cached value (one virtual call,
// one compare and a copy each).
void BM_CachedAsksOnly(benchmark::State& kState)
{
    AnimationBenchWorld& kWorld = World();
    std::vector<NiRefPtr<NiQuaternionInterpolator>> kInterps;
    for (std::uint32_t c = 0; c < CHANNELS; c++)
        kInterps.push_back(new NiQuaternionInterpolator(kWorld.m_kRot[c]));
    NiQuat kOut(1, 0, 0, 0);
    bool bAll = true;
    for (const NiRefPtr<NiQuaternionInterpolator>& spInterp : kInterps)
        bAll &= spInterp->EvaluateQuaternion(1.0f, nullptr, kOut);
    for (auto _ : kState)
    {
        for (const NiRefPtr<NiQuaternionInterpolator>& spInterp : kInterps)
        {
            for (int i = 0; i < 9; i++)
                bAll &= spInterp->EvaluateQuaternion(1.0f, nullptr, kOut);
        }
        benchmark::DoNotOptimize(kOut);
    }
    if (!bAll)
        kState.SkipWithError("an evaluation gave no value");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * CHANNELS);
}
constexpr std::uint32_t BONES = 60;

struct BlendBenchBone
{
    NiQuatTransform akPose[2];
};

std::vector<BlendBenchBone> BlendPoses()
{
    std::vector<BlendBenchBone> kBones(BONES);
    for (std::uint32_t b = 0; b < BONES; b++)
    {
        for (std::uint32_t s = 0; s < 2; s++)
        {
            const float fAngle = 0.05f * float(b + 7 * s);
            kBones[b].akPose[s] =
                NiQuatTransform(NiVector3(float(b), float(s), 1.0f),
                                NiQuat(std::cos(fAngle), std::sin(fAngle), 0.0f, 0.0f), 1.0f + 0.5f * float(s));
        }
    }
    return kBones;
}

// The frame's weights of the two sequences: a cross-fade that moves every frame.
float FadeWeight(std::uint32_t uiFrame)
{
    return 0.25f + 0.5f * float(uiFrame % 64) / 64.0f;
}

void ReferenceBlend(const BlendBenchBone& kBone, float fWeightA, NiQuatTransform& kOut)
{
    const float fK = 1.0f / (fWeightA + (1.0f - fWeightA));
    const float fA = fK * fWeightA, fB = fK * (1.0f - fWeightA);
    const NiQuatTransform& kP = kBone.akPose[0];
    const NiQuatTransform& kQ = kBone.akPose[1];
    kOut.m_kTranslate = kP.m_kTranslate * fA + kQ.m_kTranslate * fB;
    NiQuat kRot = kQ.m_kRotate;
    if (NiQuat::Dot(kRot, kP.m_kRotate) < 0.0f)
        kRot = -kRot;
    NiQuat kSum = kP.m_kRotate * fA + kRot * fB;
    kSum.Normalize();
    kOut.m_kRotate = kSum;
    kOut.m_fScale = kP.m_fScale * fA + kQ.m_fScale * fB;
}

void BM_BlendTwoSourcesPerBone(benchmark::State& kState)
{
    World();
    const std::vector<BlendBenchBone> kPoses = BlendPoses();
    std::vector<NiRefPtr<NiBlendTransformInterpolator>> kBlends;
    for (const BlendBenchBone& kBone : kPoses)
    {
        NiRefPtr<NiBlendTransformInterpolator> spBlend = new NiBlendTransformInterpolator(true, 0.0f, 2);
        for (std::uint32_t s = 0; s < 2; s++)
            spBlend->InsertEntry(new NiTransformInterpolator(kBone.akPose[s]), 1.0f, 0, 1.0f);
        // The sequences' frame times, written once both slots are filled.
        spBlend->SetSampleTime(0, 0.5f);
        spBlend->SetSampleTime(1, 0.5f);
        kBlends.push_back(spBlend);
    }
    std::uint32_t uiFrame = 0;
    NiQuatTransform kOut, kExpected;
    bool bAll = true;
    for (auto _ : kState)
    {
        const float fWeight = FadeWeight(uiFrame++);
        for (const NiRefPtr<NiBlendTransformInterpolator>& spBlend : kBlends)
        {
            // What a sequence writes each frame; only a changed value marks the weights dirty.
            spBlend->SetWeight(0, fWeight);
            spBlend->SetWeight(1, 1.0f - fWeight);
            spBlend->SetEase(0, 1.0f);
            spBlend->SetEase(1, 1.0f);
            bAll &= spBlend->EvaluateTransform(float(uiFrame), nullptr, kOut);
            benchmark::DoNotOptimize(kOut);
        }
    }
    ReferenceBlend(kPoses[BONES - 1], FadeWeight(uiFrame - 1), kExpected);
    if (!bAll || std::fabs(kOut.m_kTranslate.x - kExpected.m_kTranslate.x) > 1e-4f ||
        std::fabs(kOut.m_kRotate.x - kExpected.m_kRotate.x) > 1e-4f ||
        std::fabs(kOut.m_fScale - kExpected.m_fScale) > 1e-4f)
        kState.SkipWithError("the blend and the reference disagree");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * BONES);
}

void BM_BlendTwoSourcesPlainLoop(benchmark::State& kState)
{
    const std::vector<BlendBenchBone> kPoses = BlendPoses();
    std::uint32_t uiFrame = 0;
    NiQuatTransform kOut;
    for (auto _ : kState)
    {
        const float fWeight = FadeWeight(uiFrame++);
        for (const BlendBenchBone& kBone : kPoses)
        {
            ReferenceBlend(kBone, fWeight, kOut);
            benchmark::DoNotOptimize(kOut);
        }
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * BONES);
}
} // namespace

BENCHMARK(BM_BlendTwoSourcesPerBone);
BENCHMARK(BM_BlendTwoSourcesPlainLoop);
BENCHMARK(BM_KeyChannelsThroughTable);
BENCHMARK(BM_KeyChannelsPlainLoop);
BENCHMARK(BM_SharedInterpolator)->Arg(1)->Arg(10);
BENCHMARK(BM_CachedAsksOnly);

namespace
{
constexpr std::uint32_t SPLINE_POINTS = 30;
constexpr std::uint32_t SPLINE_VALUES = 8; // 3 translation, 4 rotation, 1 scale per control point

struct SplineBenchWorld
{
    SplineBenchWorld()
    {
        World();
        std::vector<std::int16_t> kValues;
        for (std::uint32_t c = 0; c < CHANNELS; c++)
        {
            for (std::uint32_t uiDimension : {3u, 4u, 1u})
            {
                for (std::uint32_t k = 0; k < SPLINE_POINTS; k++)
                {
                    for (std::uint32_t j = 0; j < uiDimension; j++)
                        kValues.push_back(static_cast<std::int16_t>((c * 131 + k * 977 + j * 4099) % 60001 - 30000));
                }
            }
        }
        m_spData = new NiBSplineData;
        m_spData->SetCompactControlPoints(kValues.data(), static_cast<std::uint32_t>(kValues.size()));
        m_spBasis = new NiBSplineBasisData(SPLINE_POINTS);
        for (std::uint32_t c = 0; c < CHANNELS; c++)
        {
            const std::uint32_t uiBase = c * SPLINE_POINTS * SPLINE_VALUES;
            NiRefPtr<NiBSplineCompTransformInterpolator> spInterp = new NiBSplineCompTransformInterpolator(
                m_spData, uiBase, uiBase + 3 * SPLINE_POINTS, uiBase + 7 * SPLINE_POINTS, m_spBasis);
            spInterp->SetTimeRange(0.0f, SPAN);
            spInterp->SetOffsetAndHalfRange(0, float(c), 10.0f);
            spInterp->SetOffsetAndHalfRange(1, 0.0f, 1.0f);
            spInterp->SetOffsetAndHalfRange(2, 1.0f, 0.5f);
            m_kInterps.push_back(spInterp);
        }
    }

    NiRefPtr<NiBSplineData> m_spData;
    NiRefPtr<NiBSplineBasisData> m_spBasis;
    std::vector<NiRefPtr<NiBSplineCompTransformInterpolator>> m_kInterps;
};

SplineBenchWorld& SplineWorld()
{
    static SplineBenchWorld s_kWorld;
    return s_kWorld;
}

// The reference for one channel: decode the four control points of each part and sum them with the weights.
void ReferenceSpline(const SplineBenchWorld& kWorld, std::uint32_t c, std::uint32_t uiFirst, const float* pfWeights,
                     NiQuatTransform& kOut)
{
    const std::int16_t* psValues = kWorld.m_spData->GetCompactControlPoints() + c * SPLINE_POINTS * SPLINE_VALUES;
    const NiBSplineCompTransformInterpolator& kInterp = *kWorld.m_kInterps[c];
    float afOut[8] = {};
    const std::uint32_t auiOffset[3] = {0, 3 * SPLINE_POINTS, 7 * SPLINE_POINTS};
    const std::uint32_t auiDimension[3] = {3, 4, 1};
    std::uint32_t uiOut = 0;
    for (std::uint16_t p = 0; p < 3; p++)
    {
        const float fOffset = kInterp.GetOffset(p), fHalf = kInterp.GetHalfRange(p);
        const std::int16_t* psPoint = psValues + auiOffset[p] + uiFirst * auiDimension[p];
        for (std::uint32_t j = 0; j < 4; j++)
        {
            for (std::uint32_t k = 0; k < auiDimension[p]; k++)
                afOut[uiOut + k] +=
                    pfWeights[j] * (fOffset + fHalf * (float(psPoint[j * auiDimension[p] + k]) * 3.0518509e-5f));
        }
        uiOut += auiDimension[p];
    }
    kOut.m_kTranslate = NiVector3(afOut[0], afOut[1], afOut[2]);
    NiQuat kRotate(afOut[3], afOut[4], afOut[5], afOut[6]);
    kRotate.Normalize();
    kOut.m_kRotate = kRotate;
    kOut.m_fScale = afOut[7];
}

void BM_CompactSplineChannels(benchmark::State& kState)
{
    SplineBenchWorld& kWorld = SplineWorld();
    float fTime = 0.0f;
    NiQuatTransform kOut;
    bool bAll = true;
    for (auto _ : kState)
    {
        fTime = NextTime(fTime);
        for (const NiRefPtr<NiBSplineCompTransformInterpolator>& spInterp : kWorld.m_kInterps)
        {
            bAll &= spInterp->EvaluateTransform(fTime, nullptr, kOut);
            benchmark::DoNotOptimize(kOut);
        }
    }
    // The last channel against the reference at the last time.
    NiBSplineBasisData kBasis(SPLINE_POINTS);
    const std::uint32_t uiFirst = kBasis.ComputeWeights(fTime / SPAN);
    NiQuatTransform kExpected;
    ReferenceSpline(kWorld, CHANNELS - 1, uiFirst, kBasis.GetWeights(), kExpected);
    if (!bAll || std::fabs(kOut.m_kTranslate.x - kExpected.m_kTranslate.x) > 1e-3f ||
        std::fabs(kOut.m_kRotate.y - kExpected.m_kRotate.y) > 1e-5f ||
        std::fabs(kOut.m_fScale - kExpected.m_fScale) > 1e-5f)
        kState.SkipWithError("the B-spline channels and the reference disagree");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * CHANNELS);
}

void BM_CompactSplinePlainLoop(benchmark::State& kState)
{
    SplineBenchWorld& kWorld = SplineWorld();
    NiBSplineBasisData kBasis(SPLINE_POINTS);
    float fTime = 0.0f;
    NiQuatTransform kOut;
    for (auto _ : kState)
    {
        fTime = NextTime(fTime);
        const std::uint32_t uiFirst = kBasis.ComputeWeights(fTime / SPAN);
        for (std::uint32_t c = 0; c < CHANNELS; c++)
        {
            ReferenceSpline(kWorld, c, uiFirst, kBasis.GetWeights(), kOut);
            benchmark::DoNotOptimize(kOut);
        }
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * CHANNELS);
}
} // namespace

BENCHMARK(BM_CompactSplineChannels);
BENCHMARK(BM_CompactSplinePlainLoop);
