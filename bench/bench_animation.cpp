// Key evaluation per frame: 1,000 rotation and 1,000 position channels of 30 LINKEY keys evaluated at an advancing
// time through the hint scan and the routine table, against a plain loop over the same arrays with its own cursors
// doing the same lerp and fast slerp (the reference); and ten controllers sharing one interpolator at one frame
// time against one evaluation per interpolator. Items are channel evaluations. Blending: 60 bones each mixing two
// manager-controlled transform sources whose weights change every frame (two-entry rule), against a plain loop
// computing the same weights, weighted means and normalised quaternion sum over the same poses; items are bones.
// B-spline: 1,000 compact transform channels over one shared store and basis (30 control points each) evaluated at
// an advancing time, against a plain loop decoding the same control points and summing them with the same weights
// (computed once per frame); items are channels.
// Characters: 50 characters of 60 bones, each with a controller manager cross-fading two looping clips (rotation and
// position keys per bone): the manager's update and the multi-target controller per frame, against a plain loop
// evaluating the same key arrays at the same frames, blending with the same weights and writing the same local
// transforms; items are bones. The engine runs on a counting allocator: the character frames must allocate nothing.
#include "NiAnimationKeys.h"
#include "NiAnimationLibrary.h"
#include "NiBSplineCompInterpolators.h"
#include "NiBlendValueInterpolators.h"
#include "NiControllerManager.h"
#include "NiEngineAlloc.h"
#include "NiEngineAllocator.h"
#include "NiEngineInitSettings.h"
#include "NiEngineStartup.h"
#include "NiFloatInterpolator.h"
#include "NiGeomMorpherController.h"
#include "NiMainLibrary.h"
#include "NiMultiTargetTransformController.h"
#include "NiNode.h"
#include "NiPoolAllocator.h"
#include "NiPosData.h"
#include "NiQuaternionInterpolator.h"
#include "NiRotData.h"
#include "NiTransformController.h"
#include "NiTransformInterpolator.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr std::uint32_t CHANNELS = 1000;
constexpr std::uint32_t KEYS = 30;
constexpr float FRAME = 1.0f / 60.0f;
// NextTime never hands out a time above this, and the last key of each channel lies at about 2.9 s
// or later, so no evaluation runs past the end of the keys.
constexpr float SPAN = 2.9f; // the keys lie from about 0 to 2.9 s

// The engine's pool allocator behind a count of the blocks asked for.
class CountingAllocator : public NiEngineAllocator
{
public:
    void* Allocate(uint32_t& uiSize, uint32_t& uiAlignment, NiMemEvent eEvent, bool bSizeKnownAtFree,
                   const char* pcFile, int iLine, const char* pcFunction) override
    {
        // Counted per request, before the pool answers. A reallocation counts as one more request
        // and a deallocation takes nothing off, so the total only grows.
        m_uiAllocations++;
        return m_kPool.Allocate(uiSize, uiAlignment, eEvent, bSizeKnownAtFree, pcFile, iLine, pcFunction);
    }
    void Deallocate(void* pvMemory, NiMemEvent eEvent, uint32_t uiSize) override
    {
        m_kPool.Deallocate(pvMemory, eEvent, uiSize);
    }
    void* Reallocate(void* pvMemory, uint32_t& uiSize, uint32_t& uiAlignment, NiMemEvent eEvent, bool bSizeKnownAtFree,
                     uint32_t uiOldSize, const char* pcFile, int iLine, const char* pcFunction) override
    {
        m_uiAllocations++;
        return m_kPool.Reallocate(pvMemory, uiSize, uiAlignment, eEvent, bSizeKnownAtFree, uiOldSize, pcFile, iLine,
                                  pcFunction);
    }
    void Initialize() override { m_kPool.Initialize(); }
    void Shutdown() override { m_kPool.Shutdown(); }

    // Running total since the allocator was made; a reader takes the difference of two readings.
    // It is a plain integer, so a reading is exact only while one thread allocates.
    std::uint64_t m_uiAllocations = 0;

private:
    NiPoolAllocator m_kPool;
};

// The allocator is first needed inside the constructor of AnimationBenchWorld, so its own
// construction finishes before the world's does. Statics are destroyed in reverse order, so the
// allocator still exists when the world's destructor shuts the engine down.
CountingAllocator& Allocator()
{
    static CountingAllocator s_kAllocator;
    return s_kAllocator;
}

// Holds the running engine and the key data that the channel benchmarks read. Its constructor
// registers the libraries and installs the counting allocator before starting the engine, and only
// then makes engine objects.
struct AnimationBenchWorld
{
    AnimationBenchWorld()
    {
        NiMainLibrary::Register();
        NiAnimationLibrary::Register();
        static NiEngineInitSettings s_kSettings;
        // Has to be set before NiEngineStartup receives the settings, or the engine would start
        // without the counter in place.
        s_kSettings.m_pkAllocator = &Allocator();
        NiEngineStartup(&s_kSettings);
        for (std::uint32_t c = 0; c < CHANNELS; c++)
        {
            // Shifts the keys of each channel by 0.1 ms against those of the channel before, so
            // channels do not all cross a key on the same frame. Channel 999 has its keys from
            // 0.0999 s to about 2.9999 s.
            const float fOffset = 1e-4f * float(c);
            NiTimedKey* pkRot = NiKeyRow(PAYLOAD_ROTATION, LINKEY)->AllocKeys(KEYS);
            NiTimedKey* pkPos = NiKeyRow(PAYLOAD_POINT3, LINKEY)->AllocKeys(KEYS);
            for (std::uint32_t k = 0; k < KEYS; k++)
            {
                const float fTime = 0.1f * float(k) + fOffset;
                const float fAngle = 0.2f * float(k) + 0.001f * float(c);
                // Angles step by 0.2 between keys, so neighbouring quaternions have a dot product
                // of cos(0.2), about 0.98. They lie in the same half of the sphere and the slerp
                // between them needs no sign change.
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
        // Members are destroyed after the destructor body, which would be after the engine has
        // shut down. Clearing the vectors here drops these references to the key data while the
        // engine still runs.
        m_kRot.clear();
        m_kPos.clear();
        NiEngineShutdown();
    }

    std::vector<NiRefPtr<NiRotData>> m_kRot;
    std::vector<NiRefPtr<NiPosData>> m_kPos;
};

// Starts the engine on the first call. A benchmark must come through here, directly or through
// Characters(), SplineWorld() or MorphBench, before it makes an engine object.
AnimationBenchWorld& World()
{
    static AnimationBenchWorld s_kWorld;
    return s_kWorld;
}

// Advances one frame and wraps to 0.01 s once the time passes SPAN. Starting at 0.01 s, 173 steps
// reach about 2.893 s and the next would give 2.91 s, so the cycle repeats every 174 frames.
float NextTime(float fTime)
{
    fTime += FRAME;
    return fTime > SPAN ? 0.01f : fTime;
}

// The engine path for one frame: both contents through the table, one hint per channel.
void EngineFrame(AnimationBenchWorld& kWorld, float fTime, std::uint32_t* puiRotHint, std::uint32_t* puiPosHint,
                 NiQuat* pkRotOut, NiVector3* pkPosOut)
{
    // The hint arrays belong to the caller and must live from frame to frame; that is what lets a
    // scan resume near the segment used last.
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
    // A time before the cursor's own key means that the clock has wrapped, so the scan starts
    // again from the first segment.
    if (fTime < pkKeys[uiCursor].m_fKeyTime)
        uiCursor = 0;
    // Stops at KEYS - 2 at the latest, so the key after the cursor exists for the interpolation.
    // For channel 0 at 0.35 s, a cursor at 0 steps past the keys at 0.1, 0.2 and 0.3 s and rests
    // at 3.
    while (uiCursor + 2 < KEYS && fTime > pkKeys[uiCursor + 1].m_fKeyTime)
        uiCursor++;
    return uiCursor;
}

// Computes what EngineFrame computes, with the key types, the key count and the interpolation
// known at compile time. The difference in time between the two is the price of the table and of
// the generic scan.
void ReferenceFrame(AnimationBenchWorld& kWorld, float fTime, std::uint32_t* puiRotCursor, std::uint32_t* puiPosCursor,
                    NiQuat* pkRotOut, NiVector3* pkPosOut)
{
    for (std::uint32_t c = 0; c < CHANNELS; c++)
    {
        const auto* pkRot = reinterpret_cast<const NiTimedQuat*>(kWorld.m_kRot[c]->GetChannel(0).GetKeys());
        // The cursor is written back for the next frame as well as used here, so a steady clock
        // moves it by one segment at most.
        std::uint32_t r = puiRotCursor[c] = Cursor(pkRot, fTime, puiRotCursor[c]);
        // Keys are 0.1 s apart, so the divisor is not zero. Before the first key the fraction is
        // negative and the segment is extended backwards: channel 999 at 0.01 s gives about -0.9.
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
    // One block split in four runs of CHANNELS entries: engine rotation hints from 0, engine
    // position hints from 1000, reference rotation cursors from 2000 and reference position
    // cursors from 3000. Sharing a run between the paths would let one steer the other's search.
    std::vector<std::uint32_t> kHints(4 * CHANNELS, 0);
    std::vector<NiQuat> kRotA(CHANNELS), kRotB(CHANNELS);
    std::vector<NiVector3> kPosA(CHANNELS), kPosB(CHANNELS);
    float fTime = 0.01f;
    // 400 frames cover the 174-frame cycle more than twice, so the backward jump of the clock is
    // compared as well as the steady advance.
    for (int iFrame = 0; iFrame < 400; iFrame++, fTime = NextTime(fTime))
    {
        EngineFrame(kWorld, fTime, &kHints[0], &kHints[CHANNELS], kRotA.data(), kPosA.data());
        ReferenceFrame(kWorld, fTime, &kHints[2 * CHANNELS], &kHints[3 * CHANNELS], kRotB.data(), kPosB.data());
        for (std::uint32_t c = 0; c < CHANNELS; c++)
        {
            const NiQuat kDiff = kRotA[c] - kRotB[c];
            // The rotation limit is on a squared length, so 1e-10 allows a difference of 1e-5. The
            // quaternions are compared as they stand: q and -q are the same rotation but would
            // count as a disagreement.
            if (NiQuat::Dot(kDiff, kDiff) > 1e-10f || (kPosA[c] - kPosB[c]).Length() > 1e-4f)
                return false;
        }
    }
    return true;
}

// Times EngineFrame on all channels, after PathsAgree has shown that BM_KeyChannelsPlainLoop
// computes the same values. Without that check a ratio between the two could compare different
// work.
void BM_KeyChannelsThroughTable(benchmark::State& kState)
{
    AnimationBenchWorld& kWorld = World();
    if (!PathsAgree(kWorld))
    {
        kState.SkipWithError("the engine and the reference evaluate differently");
        return;
    }
    // Fresh hints at zero, as in the plain loop; the ones PathsAgree moved are not carried over
    // into the timing.
    std::vector<std::uint32_t> kRotHint(CHANNELS, 0), kPosHint(CHANNELS, 0);
    std::vector<NiQuat> kRot(CHANNELS);
    std::vector<NiVector3> kPos(CHANNELS);
    float fTime = 0.01f;
    for (auto _ : kState)
    {
        fTime = NextTime(fTime);
        EngineFrame(kWorld, fTime, kRotHint.data(), kPosHint.data(), kRot.data(), kPos.data());
        // The results are not read afterwards, so their addresses are passed on to keep the
        // compiler from dropping the work that fills them.
        benchmark::DoNotOptimize(kRot.data());
        benchmark::DoNotOptimize(kPos.data());
    }
    // One rotation and one position channel per index make 2,000 items an iteration.
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * 2 * CHANNELS);
}

// Starts at the same time with zeroed cursors and steps with the same NextTime, so both benchmarks
// walk through the same sequence of frames and their item rates compare directly.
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
    // Gathers the results with &=, which does not short-circuit: after one failed evaluation the
    // rest still run, and the failure is reported once the timing is over.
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
    // Items are interpolators, not asks. Both argument values therefore count 1,000 items an
    // iteration, and the time per item with ten asks less that with one ask is the cost of nine
    // repeated asks.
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
    // An untimed pass at 1.0 s fills the cache of each interpolator. The timed loop must ask for
    // exactly this time, otherwise its first ask would evaluate keys again.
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

// The two constant poses that one bone is blended from; the index is the slot of the source in the
// blend interpolator and the index of its weight.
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
            // The two poses of a bone are 0.35 apart in angle, so their quaternions have a dot
            // product of about 0.94 and differ enough for the weights to show in the result.
            // Scales are 1.0 and 1.5.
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
    // A sawtooth from 0.25 up to about 0.742 over 64 frames, with frame 32 at 0.5. It reaches
    // neither 0 nor 1, so both sources contribute on every frame.
    return 0.25f + 0.5f * float(uiFrame % 64) / 64.0f;
}

void ReferenceBlend(const BlendBenchBone& kBone, float fWeightA, NiQuatTransform& kOut)
{
    // The weights add up to 1 apart from rounding, so fK is about 1 here. The division is still
    // part of the normalising that the blend being measured has to pay for.
    const float fK = 1.0f / (fWeightA + (1.0f - fWeightA));
    const float fA = fK * fWeightA, fB = fK * (1.0f - fWeightA);
    const NiQuatTransform& kP = kBone.akPose[0];
    const NiQuatTransform& kQ = kBone.akPose[1];
    kOut.m_kTranslate = kP.m_kTranslate * fA + kQ.m_kTranslate * fB;
    NiQuat kRot = kQ.m_kRotate;
    // q and -q turn a vector the same way, but summing two quaternions from opposite halves of the
    // sphere would cancel them. Flipping the second makes the sum follow the shorter arc.
    if (NiQuat::Dot(kRot, kP.m_kRotate) < 0.0f)
        kRot = -kRot;
    NiQuat kSum = kP.m_kRotate * fA + kRot * fB;
    // A weighted sum of two different unit quaternions is shorter than 1. With weights of 0.5 and
    // a dot product of 0.94 its length is about 0.985, which has to be scaled back before use as a
    // rotation.
    kSum.Normalize();
    kOut.m_kRotate = kSum;
    kOut.m_fScale = kP.m_fScale * fA + kQ.m_fScale * fB;
}

// Blends the poses of BlendPoses() through one engine interpolator per bone, with weights from
// FadeWeight. The last result is checked against ReferenceBlend, the same function that
// BM_BlendTwoSourcesPlainLoop times.
void BM_BlendTwoSourcesPerBone(benchmark::State& kState)
{
    // The returned world is not needed, but the engine must be running before the interpolators
    // below are made.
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
        // The index is advanced here, so the evaluation below is asked for time uiFrame + 1 of the
        // frame whose weight was just taken: frame 0 is evaluated at time 1.
        const float fWeight = FadeWeight(uiFrame++);
        for (const NiRefPtr<NiBlendTransformInterpolator>& spBlend : kBlends)
        {
            // What a sequence writes each frame; only a changed value marks the weights dirty.
            spBlend->SetWeight(0, fWeight);
            // Complements the first weight, so the pair adds up to 1 as in ReferenceBlend.
            spBlend->SetWeight(1, 1.0f - fWeight);
            spBlend->SetEase(0, 1.0f);
            spBlend->SetEase(1, 1.0f);
            bAll &= spBlend->EvaluateTransform(float(uiFrame), nullptr, kOut);
            benchmark::DoNotOptimize(kOut);
        }
    }
    // After the loop kOut holds the last bone of the last frame. uiFrame has already moved on by
    // one, so the weight of that frame is found at uiFrame - 1.
    ReferenceBlend(kPoses[BONES - 1], FadeWeight(uiFrame - 1), kExpected);
    if (!bAll || std::fabs(kOut.m_kTranslate.x - kExpected.m_kTranslate.x) > 1e-4f ||
        std::fabs(kOut.m_kRotate.x - kExpected.m_kRotate.x) > 1e-4f ||
        std::fabs(kOut.m_fScale - kExpected.m_fScale) > 1e-4f)
        kState.SkipWithError("the blend and the reference disagree");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * BONES);
}

// Works on plain values and makes no engine objects, so it does not call World().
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
constexpr std::uint32_t CHARACTERS = 50;
constexpr std::uint32_t CHARACTER_BONES = 60;
constexpr std::uint32_t CLIP_KEYS = 10;
constexpr float CLIP_SPAN = 0.9f;       // keys at 0, 0.1, ..., 0.9 s
constexpr float FADE_SECONDS = 1000.0f; // the cross-fade lasts through the whole run

// Keys of clip c, bone b: a turn about x and a move along y.
NiTransformData* ClipData(std::uint32_t c, std::uint32_t b)
{
    NiTimedKey* pkRot = NiKeyRow(PAYLOAD_ROTATION, LINKEY)->AllocKeys(CLIP_KEYS);
    NiTimedKey* pkPos = NiKeyRow(PAYLOAD_POINT3, LINKEY)->AllocKeys(CLIP_KEYS);
    for (std::uint32_t k = 0; k < CLIP_KEYS; k++)
    {
        const float fTime = 0.1f * float(k);
        // Clip 0 turns forwards and clip 1 backwards. At their last keys the angles are 0.9 and
        // -0.9 apart from the shared bone offset, and the quaternions' dot product is cos(1.8),
        // about -0.23. Such frames take the sign flip in the blend, which the poses of
        // BlendPoses() do not.
        const float fAngle = 0.1f * float(k) * (c ? -1.0f : 1.0f) + 0.01f * float(b);
        reinterpret_cast<NiTimedQuat*>(pkRot)[k] = {fTime, NiQuat(std::cos(fAngle), std::sin(fAngle), 0, 0)};
        // x tells the bones apart, and y is one unit higher in clip 1 than in clip 0 at the same
        // key, so the moving weights show in the translation too.
        reinterpret_cast<NiTimedPoint3*>(pkPos)[k] = {fTime, NiVector3(float(b), float(k + c), 1.0f)};
    }
    auto* pkData = new NiTransformData;
    pkData->ReplaceRotKeys(pkRot, CLIP_KEYS, LINKEY);
    pkData->ReplacePosKeys(pkPos, CLIP_KEYS, LINKEY);
    // Returned as a raw pointer with no reference held; BuildCharacter passes it straight to the
    // interpolator that uses it.
    return pkData;
}

// One animated figure. The root, the manager and the clips are held by reference; the bones are
// plain pointers to children of spRoot, and pkMulti is a plain pointer to the controller that
// follows the manager, so neither may be used after the counted members are released.
struct BenchCharacter
{
    NiRefPtr<NiNode> spRoot;
    NiRefPtr<NiControllerManager> spManager;
    NiMultiTargetTransformController* pkMulti = nullptr;
    NiRefPtr<NiControllerSequence> aspClips[2];
    NiNode* apkBones[CHARACTER_BONES] = {};
};

// Clip 0 plays from time 0; at the second frame it starts a cross-fade into clip 1 that lasts FADE_SECONDS.
void BuildCharacter(BenchCharacter& kCharacter)
{
    kCharacter.spRoot = new NiNode;
    kCharacter.spRoot->SetName("root");
    for (std::uint32_t b = 0; b < CHARACTER_BONES; b++)
    {
        kCharacter.apkBones[b] = new NiNode;
        // The names must differ within a character, because AddController below ties each
        // controller to its bone by name.
        kCharacter.apkBones[b]->SetName(("bone" + std::to_string(b)).c_str());
        kCharacter.apkBones[b]->SetSelectiveUpdate(true);
        kCharacter.spRoot->AddChildNode(kCharacter.apkBones[b]);
    }
    kCharacter.spManager = new NiControllerManager(kCharacter.spRoot, false);
    for (std::uint32_t c = 0; c < 2; c++)
    {
        NiRefPtr<NiControllerSequence> spClip = new NiControllerSequence(c ? "clip1" : "clip0", CHARACTER_BONES, 0);
        spClip->SetCycleType(NiTimeController::LOOP);
        spClip->SetKeyTimes(0.0f, CLIP_SPAN);
        // Controllers are added in bone order. The benchmarks rely on this when they read binding
        // b of a clip as the one for bone b.
        for (std::uint32_t b = 0; b < CHARACTER_BONES; b++)
        {
            NiRefPtr<NiTransformController> spController = new NiTransformController;
            spController->SetInterpolator(new NiTransformInterpolator(ClipData(c, b)));
            spClip->AddController(kCharacter.apkBones[b]->GetName().GetString(), spController);
        }
        kCharacter.spManager->AddSequence(spClip);
        kCharacter.aspClips[c] = spClip;
    }
    kCharacter.pkMulti = NiCastTo<NiMultiTargetTransformController>(kCharacter.spManager->GetNext());
    kCharacter.aspClips[0]->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false);
    // This update at time 0 gives the first clip its start before the fade is requested.
    kCharacter.spManager->Update(0.0f);
    kCharacter.spManager->FadeBetween(kCharacter.aspClips[0], kCharacter.aspClips[1], FADE_SECONDS, 0, true, 1.0f,
                                      nullptr);
    // The fade is picked up by this update, so it counts from FRAME and not from 0.
    // ReferenceCharacterFrame subtracts FRAME for that reason; moving this call to another time
    // means changing it there as well.
    kCharacter.spManager->Update(FRAME);
    kCharacter.pkMulti->Update(FRAME);
}

// The reference for one character at time t: both clips' frames from their time shifts, the fade's weights, the
// keys through plain cursors, the blend and the writes.
struct ReferenceCharacter
{
    const NiTimedQuat* apkRot[2][CHARACTER_BONES];
    const NiTimedPoint3* apkPos[2][CHARACTER_BONES];
    float afShift[2];
    NiNode* apkBones[CHARACTER_BONES];
};

float LoopFrame(float fInput)
{
    // fmod keeps the sign of its input, so a negative time needs one span added: -0.2 becomes 0.7,
    // while 1.0 becomes 0.1.
    float fFrame = std::fmod(fInput, CLIP_SPAN);
    return fFrame < 0.0f ? fFrame + CLIP_SPAN : fFrame;
}

void ReferenceCharacterFrame(const ReferenceCharacter& kCharacter, float fTime)
{
    // The share of the second clip, starting from 0 at time FRAME: at 500 s after that it is 0.5.
    // It is not clamped, so it is a valid weight only until FADE_SECONDS have passed.
    const float fIn = (fTime - FRAME) / FADE_SECONDS;
    const float afWeight[2] = {1.0f - fIn, fIn};
    float afU[2];
    std::uint32_t auiKey[2];
    for (std::uint32_t c = 0; c < 2; c++)
    {
        const float fFrame = LoopFrame(fTime + kCharacter.afShift[c]);
        // Keys are evenly spaced, so a division finds the segment: frame 0.75 gives key 7 and a
        // fraction of 0.5. The cap at CLIP_KEYS - 2 keeps the following key in the array when the
        // frame reaches 0.9. Each bone of a clip has the same key times, so one index serves them
        // all.
        auiKey[c] = std::min(CLIP_KEYS - 2, std::uint32_t(fFrame / 0.1f));
        const float fStart = 0.1f * float(auiKey[c]);
        afU[c] = (fFrame - fStart) / 0.1f;
    }
    for (std::uint32_t b = 0; b < CHARACTER_BONES; b++)
    {
        NiVector3 kTranslate(0.0f, 0.0f, 0.0f);
        NiQuat kSum(0.0f, 0.0f, 0.0f, 0.0f);
        for (std::uint32_t c = 0; c < 2; c++)
        {
            const NiTimedQuat* pkRot = kCharacter.apkRot[c][b] + auiKey[c];
            const NiTimedPoint3* pkPos = kCharacter.apkPos[c][b] + auiKey[c];
            NiQuat kRot = NiQuat::Slerp(afU[c], pkRot[0].m_kQuat, pkRot[1].m_kQuat);
            // For the first clip the sum is still zero and there is nothing to align with. For the
            // second, the sum is the first rotation scaled by its weight, so the sign of the dot
            // product is that against the first rotation.
            if (c && NiQuat::Dot(kRot, kSum) < 0.0f)
                kRot = -kRot;
            kSum = kSum + kRot * afWeight[c];
            kTranslate = kTranslate + (pkPos[0].m_kPoint * (1.0f - afU[c]) + pkPos[1].m_kPoint * afU[c]) * afWeight[c];
        }
        kSum.Normalize();
        // Written to the nodes because the engine path also ends in the bones' local transforms;
        // leaving it out would make the reference cheaper than the work it stands for.
        kCharacter.apkBones[b]->SetTranslate(kTranslate);
        kCharacter.apkBones[b]->SetRotate(NiQuatTransform::RotationMatrix(kSum));
    }
}

std::vector<BenchCharacter>& Characters()
{
    // Called before the static vector below is constructed, so the world is complete first and
    // destroyed last. The characters then release their engine objects before the engine shuts
    // down.
    World();
    static std::vector<BenchCharacter> s_kCharacters(CHARACTERS);
    static bool s_bBuilt = false;
    // Both character benchmarks, and repeated calls by the library, share one set of characters.
    // They are built once, and their clips and fades persist between calls.
    if (!s_bBuilt)
    {
        s_bBuilt = true;
        for (BenchCharacter& kCharacter : s_kCharacters)
            BuildCharacter(kCharacter);
    }
    return s_kCharacters;
}

// Times the engine's cross-fade of all characters, then recomputes the last frame of the first one
// with ReferenceCharacterFrame. It fails when the bones differ or when the timed frames asked the
// engine's allocator for memory.
void BM_CharactersCrossFading(benchmark::State& kState)
{
    std::vector<BenchCharacter>& kCharacters = Characters();
    // Clip 1 must be fading in, or the loop would time a single clip while the reference blends
    // two.
    if (!kCharacters[0].pkMulti || kCharacters[0].aspClips[1]->GetActivity() != SEQ_XFADE_IN)
    {
        kState.SkipWithError("the characters were not set up");
        return;
    }
    float fTime = FRAME;
    // Read after Characters() has built the figures, so the memory they took is left out.
    const std::uint64_t uiAllocationsBefore = Allocator().m_uiAllocations;
    std::uint64_t uiFrames = 0;
    for (auto _ : kState)
    {
        fTime += FRAME;
        for (BenchCharacter& kCharacter : kCharacters)
        {
            // The manager goes first, because it moves the sequences to the new time, which the
            // multi-target controller then needs to write the bones.
            kCharacter.spManager->Update(fTime);
            kCharacter.pkMulti->Update(fTime);
        }
        uiFrames++;
    }
    // Taken before the check below, which makes engine nodes of its own and would otherwise be
    // counted as work of the frames.
    const std::uint64_t uiAllocations = Allocator().m_uiAllocations - uiAllocationsBefore;

    // The bones of the last frame against the reference's for the same time.
    BenchCharacter& kFirst = kCharacters[0];
    ReferenceCharacter kReference;
    for (std::uint32_t c = 0; c < 2; c++)
    {
        kReference.afShift[c] = kFirst.aspClips[c]->GetTimeShift();
        for (std::uint32_t b = 0; b < CHARACTER_BONES; b++)
        {
            // The cast is unchecked. It holds because BuildCharacter gives each controller a
            // NiTransformInterpolator.
            auto* pkInterp =
                static_cast<NiTransformInterpolator*>(kFirst.aspClips[c]->GetBindingAt(b)->m_spInterp.Get());
            NiTransformData* pkData = pkInterp->GetTransformData();
            kReference.apkRot[c][b] =
                reinterpret_cast<const NiTimedQuat*>(pkData->GetChannel(NiTransformData::ROTATION).GetKeys());
            kReference.apkPos[c][b] =
                reinterpret_cast<const NiTimedPoint3*>(pkData->GetChannel(NiTransformData::POSITION).GetKeys());
        }
    }
    // Spare nodes for the reference to write to. Given the character's own bones it would
    // overwrite the engine's result, and the comparison would look at the same values twice.
    std::vector<NiRefPtr<NiNode>> kCheckBones;
    for (std::uint32_t b = 0; b < CHARACTER_BONES; b++)
    {
        kCheckBones.emplace_back(new NiNode);
        kReference.apkBones[b] = kCheckBones.back();
    }
    ReferenceCharacterFrame(kReference, fTime);
    bool bAgree = true;
    for (std::uint32_t b = 0; b < CHARACTER_BONES; b++)
    {
        // The clips turn about x, which leaves the x axis where it is, so a wrong angle would not
        // show on it. The y axis moves with the turn, and comparing where it lands also avoids the
        // double sign of quaternions.
        const NiVector3 kX = kFirst.apkBones[b]->GetRotate() * NiVector3(0.0f, 1.0f, 0.0f);
        const NiVector3 kY = kReference.apkBones[b]->GetRotate() * NiVector3(0.0f, 1.0f, 0.0f);
        bAgree &= (kFirst.apkBones[b]->GetTranslate() - kReference.apkBones[b]->GetTranslate()).Length() < 1e-3f &&
                  (kX - kY).Length() < 1e-3f;
    }
    if (!bAgree)
        kState.SkipWithError("the characters and the reference disagree");
    else if (uiAllocations != 0)
        kState.SkipWithError("the character frames allocated memory");
    kState.counters["allocations"] = double(uiAllocations);
    kState.counters["frames"] = double(uiFrames);
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * CHARACTERS * CHARACTER_BONES);
}

// Runs ReferenceCharacterFrame over the characters of BM_CharactersCrossFading, with the same
// keys, time shifts and bones. It writes into those shared bones, so what they hold afterwards
// comes from the reference.
void BM_CharactersPlainLoop(benchmark::State& kState)
{
    std::vector<BenchCharacter>& kCharacters = Characters();
    std::vector<ReferenceCharacter> kReferences(CHARACTERS);
    for (std::uint32_t i = 0; i < CHARACTERS; i++)
    {
        for (std::uint32_t c = 0; c < 2; c++)
        {
            kReferences[i].afShift[c] = kCharacters[i].aspClips[c]->GetTimeShift();
            for (std::uint32_t b = 0; b < CHARACTER_BONES; b++)
            {
                auto* pkInterp = static_cast<NiTransformInterpolator*>(
                    kCharacters[i].aspClips[c]->GetBindingAt(b)->m_spInterp.Get());
                NiTransformData* pkData = pkInterp->GetTransformData();
                kReferences[i].apkRot[c][b] =
                    reinterpret_cast<const NiTimedQuat*>(pkData->GetChannel(NiTransformData::ROTATION).GetKeys());
                kReferences[i].apkPos[c][b] =
                    reinterpret_cast<const NiTimedPoint3*>(pkData->GetChannel(NiTransformData::POSITION).GetKeys());
            }
        }
        for (std::uint32_t b = 0; b < CHARACTER_BONES; b++)
            kReferences[i].apkBones[b] = kCharacters[i].apkBones[b];
    }
    // Begins at the time BuildCharacter ended on, so the first timed frame is 2 * FRAME in both
    // character benchmarks.
    float fTime = FRAME;
    for (auto _ : kState)
    {
        fTime += FRAME;
        for (const ReferenceCharacter& kReference : kReferences)
            ReferenceCharacterFrame(kReference, fTime);
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * CHARACTERS * CHARACTER_BONES);
}
} // namespace

BENCHMARK(BM_CharactersCrossFading);
BENCHMARK(BM_CharactersPlainLoop);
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

// One store of 240,000 control values and one basis, shared by all channels. Each channel owns 240
// consecutive values: 90 for translation, 120 for rotation and 30 for scale.
struct SplineBenchWorld
{
    SplineBenchWorld()
    {
        World();
        std::vector<std::int16_t> kValues;
        for (std::uint32_t c = 0; c < CHANNELS; c++)
        {
            // This order of the parts fixes the layout. The offsets handed to the interpolators
            // below and auiOffset in ReferenceSpline must follow it.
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
            // Channel 2 starts at value 480, so its translation lies at 480, its rotation at 570
            // and its scale at 690.
            const std::uint32_t uiBase = c * SPLINE_POINTS * SPLINE_VALUES;
            NiRefPtr<NiBSplineCompTransformInterpolator> spInterp = new NiBSplineCompTransformInterpolator(
                m_spData, uiBase, uiBase + 3 * SPLINE_POINTS, uiBase + 7 * SPLINE_POINTS, m_spBasis);
            // The same span by which the reference divides its time, so both reach the same place
            // on the curve.
            spInterp->SetTimeRange(0.0f, SPAN);
            // Sets how the 16-bit values of a part are spread around a centre. Values reach 30000
            // in size, so translations of channel c stay within about 9.2 of c, and the scale
            // stays between about 0.54 and 1.46, clear of zero.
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
    // The same start as uiBase in the SplineBenchWorld constructor.
    const std::int16_t* psValues = kWorld.m_spData->GetCompactControlPoints() + c * SPLINE_POINTS * SPLINE_VALUES;
    const NiBSplineCompTransformInterpolator& kInterp = *kWorld.m_kInterps[c];
    // Collects all parts in the order of the store: translation in 0 to 2, rotation in 3 to 6,
    // scale in 7. It must start at zero because the weighted points are added up in it.
    float afOut[8] = {};
    const std::uint32_t auiOffset[3] = {0, 3 * SPLINE_POINTS, 7 * SPLINE_POINTS};
    const std::uint32_t auiDimension[3] = {3, 4, 1};
    std::uint32_t uiOut = 0;
    for (std::uint16_t p = 0; p < 3; p++)
    {
        const float fOffset = kInterp.GetOffset(p), fHalf = kInterp.GetHalfRange(p);
        // Control points of a part are stored whole, one after the other. For rotation with
        // uiFirst at 5 this is 90 + 5 * 4, value 110 of the channel. Four points are read from
        // here, so uiFirst may be at most SPLINE_POINTS - 4.
        const std::int16_t* psPoint = psValues + auiOffset[p] + uiFirst * auiDimension[p];
        for (std::uint32_t j = 0; j < 4; j++)
        {
            // Each value is first scaled so that 32767 stands for 1, then spread by the half range
            // and moved by the offset. A scale value of -30000 gives 1 - 0.5 * 0.9155, about
            // 0.542.
            for (std::uint32_t k = 0; k < auiDimension[p]; k++)
                afOut[uiOut + k] +=
                    pfWeights[j] * (fOffset + fHalf * (float(psPoint[j * auiDimension[p] + k]) * 3.0518509e-5f));
        }
        uiOut += auiDimension[p];
    }
    kOut.m_kTranslate = NiVector3(afOut[0], afOut[1], afOut[2]);
    NiQuat kRotate(afOut[3], afOut[4], afOut[5], afOut[6]);
    // A weighted sum of quaternion control points does not have unit length, so it is scaled to
    // one before it serves as a rotation.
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
    // Uses a basis of its own, so the weights are worked out anew and not taken from the one the
    // interpolators share.
    const std::uint32_t uiFirst = kBasis.ComputeWeights(fTime / SPAN);
    NiQuatTransform kExpected;
    ReferenceSpline(kWorld, CHANNELS - 1, uiFirst, kBasis.GetWeights(), kExpected);
    // The translation limit is wider because the last channel is centred on 999, where
    // neighbouring floats are already about 6e-5 apart. Rotation and scale are of the order of 1.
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
        // The weights depend on the time alone, so one computation serves all channels of the
        // frame. They are read from kBasis inside the loop below, so it must finish before the
        // next call replaces them.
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

// A 5,000-vertex mesh with four relative morph targets: the morpher's update (twice per frame, the second adding
// no morph) and its deferred step, against a plain weighted sum over the same arrays with the same weights.
namespace
{
constexpr std::uint32_t MORPH_VERTICES = 5000;
constexpr std::uint32_t MORPH_TARGETS = 4;

// Target 0 is the base shape and keeps its full weight. The others climb from 0 to a quarter of
// their index each second and then drop back: target 2 at 1.5 s has 0.25.
float MorphRampWeight(std::uint32_t uiTarget, float fTime)
{
    const float fPhase = std::fmod(fTime, 1.0f);
    return uiTarget == 0 ? 1.0f : 0.25f * float(uiTarget) * fPhase;
}

// A mesh with its morpher, built anew for each run of either benchmark, so that neither starts
// from vertices or controller state left by the other.
struct MorphBench
{
    NiRefPtr<NiTriShape> spShape;
    NiRefPtr<NiGeomMorpherController> spMorph;
    NiRefPtr<NiMorphData> spTargets;

    MorphBench()
    {
        World(); // the engine and the animation library started
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(MORPH_VERTICES * sizeof(NiVector3)));
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
        // One triangle is enough, since the morph works on vertices and not on faces.
        pusList[0] = 0, pusList[1] = 1, pusList[2] = 2;
        spShape =
            new NiTriShape(new NiTriShapeData(MORPH_VERTICES, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
        spTargets = new NiMorphData;
        spTargets->SetTargets(MORPH_TARGETS, MORPH_VERTICES);
        // Targets after the first are offsets added to it, which is why the plain loop can sum all
        // of them by weight.
        spTargets->SetRelativeTargets(true);
        for (std::uint32_t t = 0; t < MORPH_TARGETS; t++)
        {
            for (std::uint32_t v = 0; v < MORPH_VERTICES; v++)
                spTargets->GetTarget(t)->m_pkVertices[v] = NiVector3(float(v), float(t), float(v % 7));
        }
        spMorph = new NiGeomMorpherController;
        spMorph->SetMorphData(spTargets, false);
        // Starts at 1: the base target gets no interpolator, and BM_MorphDeferredStep checks that
        // its weight is still 1 at the end.
        for (std::uint32_t t = 1; t < MORPH_TARGETS; t++)
        {
            // Linear keys at 0 and 1 with the ramp's values; the controller loops over [0, 1].
            NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(2);
            reinterpret_cast<NiTimedFloat*>(pkKeys)[0] = {0.0f, MorphRampWeight(t, 0.0f)};
            // Written out, because MorphRampWeight wraps at a whole second and would give 0 for
            // time 1. The key has to hold the value the ramp climbs towards.
            reinterpret_cast<NiTimedFloat*>(pkKeys)[1] = {1.0f, 0.25f * float(t)};
            auto* pkInterp = new NiFloatInterpolator;
            pkInterp->SetKeys(pkKeys, 2, LINKEY);
            spMorph->PutInterpolatorAt(pkInterp, std::uint16_t(t));
        }
        // Looping over one second matches the fmod in MorphRampWeight, so both benchmarks see the
        // same weights at the same time.
        spMorph->SetCycleType(NiTimeController::LOOP);
        spMorph->SetBeginKeyTime(0.0f);
        spMorph->SetEndKeyTime(1.0f);
        spMorph->SetTarget(spShape);
    }
};

void BM_MorphDeferredStep(benchmark::State& kState)
{
    MorphBench kBench;
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += FRAME;
        kBench.spMorph->Update(fTime);
        kBench.spMorph->Update(fTime);
        // The weighted sum itself is done in this step, after both updates, so it runs once a
        // frame however often the controller was updated.
        kBench.spMorph->OnPreDraw();
    }
    // A morph still pending after the last OnPreDraw would mean that the loop had timed the
    // updates without the vertex work.
    if (kBench.spMorph->IsPending() || kBench.spMorph->GetWeight(0) != 1.0f)
        kState.SkipWithError("the morph did not run");
    benchmark::DoNotOptimize(kBench.spShape->GetModelData()->GetVertices()[MORPH_VERTICES - 1]);
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * MORPH_VERTICES);
}

void BM_MorphPlainLoop(benchmark::State& kState)
{
    MorphBench kBench;
    // Writes into the vertex array of a shape built the same way, so both benchmarks move the same
    // amount of memory.
    NiVector3* pkOut = kBench.spShape->GetModelData()->GetVertices();
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += FRAME;
        // The sum below only adds, so the last frame's result has to be cleared first.
        for (std::uint32_t v = 0; v < MORPH_VERTICES; v++)
            pkOut[v] = NiVector3(0.0f, 0.0f, 0.0f);
        for (std::uint32_t t = 0; t < MORPH_TARGETS; t++)
        {
            const float fWeight = MorphRampWeight(t, fTime);
            // A target that hardly counts is passed over whole. Just after a whole second this can
            // hit the ramped targets: target 1 falls below the limit while the phase is under
            // 0.004.
            if (std::fabs(fWeight) < 0.001f)
                continue;
            const NiVector3* pkTarget = kBench.spTargets->GetTarget(t)->m_pkVertices;
            for (std::uint32_t v = 0; v < MORPH_VERTICES; v++)
                pkOut[v] += pkTarget[v] * fWeight;
        }
        benchmark::DoNotOptimize(pkOut);
        // Makes the compiler treat the vertices as read, so the stores of each frame really happen
        // and are not merged with the next.
        benchmark::ClobberMemory();
    }
    // Items are vertices of the finished mesh, 5,000 an iteration, regardless of how many targets
    // went into each.
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * MORPH_VERTICES);
}
} // namespace

BENCHMARK(BM_MorphDeferredStep);
BENCHMARK(BM_MorphPlainLoop);
