// Skill projectiles and the actors' text keys, each beside a reference doing the same work in the same run:
//   BM_ProjectilesWithTails   200 projectiles on gravity arcs, each followed by its tail, updated for 60 frames
//                             (arc position, facing, model update; the tail's samples, spline windows, pair
//                             arrays, widening, fading and shape update)
//   BM_ArcTailReference       the reference: a plain loop evaluating the same arcs and writing the same positions
//                             into tail pair arrays of the same size (scrolled when full) and widening them
//   BM_ProjectileTailFloor    the floor the tails' update cannot go below: the reference's arcs and arrays plus
//                             the work the tail and the projectile must also do each frame (the screen test of the
//                             new sample, colours and texture coordinates by age, each strip's bound, each shape
//                             updated and the tail's property state rebuilt, the projectile's facing and update)
//                             on engine shapes of the same size
//   BM_CallbackTextKeys       200 actors' state callbacks passed one text key each: the key's event list found in
//                             the model's table, a sound and an effect played at the actor's node
//   BM_CallbackTextKeysFloor  the floor of the callbacks' keys: the key's sequence and event list found in the
//                             model's table, the key tested for the six words the skill controller acts on, and the
//                             same sound and effect calls at the actor's node
//   BM_KeyMapReference        the reference: the same keys looked up in a std::unordered_map and the same sound
//                             and effect calls made at the same nodes
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CAppActorModelInstance.h"
#include "CAppMonsterActor.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectWorldServices.h"
#include "CAppProjectileEffect.h"
#include "CAppSequenceEvent.h"
#include "CAppTracerEffect.h"
#include "EffectFixtures.h"
#include "NiBoundSphere.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "NiTriShapeDynamicData.h"

namespace
{
// Each benchmark iteration flies 200 shots side by side, 19 units apart in x, so shot 0 starts at
// x = -1900 and shot 199 at x = 1881.
constexpr int SHOTS = 200;
// At 1/60 second each, the frames cover 1.0 second. The arcs computed in the two plain loops take
// about 1.035 seconds to land, so the run stops just short of the target. More frames, a shorter
// distance or a higher speed would carry the run past the landing, and BM_ProjectilesWithTails
// gives up as soon as an Update returns false.
constexpr int FRAMES = 60;
constexpr float FRAME = 1.0f / 60.0f;
// A pair is two vertices, so a full tail holds 40 in each strip. The plain loops add one pair per
// frame: frames 1 to 20 fill the tail and frames 21 to 60 scroll it, so both paths are measured.
constexpr int TAIL_PAIRS = 20;
constexpr float TAIL_WIDTH = 10.0f;
constexpr int ACTORS = 200;

// The clock of the flights and the sound and effect calls the keys make, counted.
class BenchServices : public CAppObjectWorldServicesAbsent, public CAppObjectEffectServicesAbsent
{
public:
    // Time moves only when a benchmark writes m_fTime, so a flight does not depend on how fast the
    // machine runs it.
    float GetGlobalTime() override { return m_fTime; }
    void PlaySoundAt(const char*, const NiVector3& kAt) override
    {
        // The counter lets the text key benchmarks prove that the calls arrived. The sum uses the
        // position passed in, and they hand it to DoNotOptimize so that the work behind it is
        // kept.
        ++m_uiSounds;
        m_fSum += kAt.x;
    }
    void CreateEffectAt(const char*, float fX, float, float, int32_t) override
    {
        ++m_uiEffects;
        m_fSum += fX;
    }
    float m_fTime = 0.0f;
    uint64_t m_uiSounds = 0;
    uint64_t m_uiEffects = 0;
    float m_fSum = 0.0f;
};

// Every actor's model answers with the shared event table.
class TableAnimation : public CAppActorAnimation
{
public:
    // The table is borrowed, not copied, so it has to outlive the animations that point to it.
    // Bench fills it before it creates the actors and clears the actors before the table is
    // destroyed.
    explicit TableAnimation(const CAppSequenceEventTable* pkTable) : m_pkTable(pkTable) {}
    // The overrides from here on do nothing or return fixed answers, so a key's measured cost
    // holds no animation work. Any sequence number is accepted as present, with a length of one
    // second.
    void Update(float) override {}
    bool SetTargetSequence(int32_t) override { return true; }
    bool HasSequence(int32_t) const override { return true; }
    float GetSequenceLength(int32_t) const override { return 1.0f; }
    void SetSequenceFrequency(int32_t, float) override {}
    void SetSequenceStartOffset(int32_t, float) override {}
    void ResetSequences() override {}
    void SetHidden(bool) override {}
    void RegisterTextKeyEvents(int32_t) override {}
    int32_t GetSequenceAt(uint32_t) const override { return 0; }
    const CAppSequenceEventTable* GetSequenceEvents() const override { return m_pkTable; }

private:
    const CAppSequenceEventTable* m_pkTable;
};

// The scene shared by the benchmarks that call GetBench. The service counters run on from one
// benchmark to the next, so a check has to compare against a value read at its own start.
struct Bench
{
    BenchServices kServices;
    NiRefPtr<NiCamera> spCamera;
    std::vector<NiRefPtr<NiNode>> kStarts;
    NiRefPtr<NiNode> spModel;
    CAppSequenceEventTable kTable;
    std::vector<std::unique_ptr<CAppMonsterActor>> kActors;

    Bench()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        // One object serves as both the world and the effect services. The globals are given its
        // address, so the destructor sets them back to null before this member goes away.
        CAppObjectWorldServices::Set(&kServices);
        CAppObjectEffectServices::Set(&kServices);
        spCamera = EffectFixtures::MakeTopDownCamera(3000.0f, 2000.0f);
        CAppTracerEffect::SetCameraOverride(spCamera);
        spModel = new NiNode;
        for (int i = 0; i < SHOTS; i++)
        {
            NiRefPtr<NiNode> spStart = new NiNode;
            // The start points are repeated as literals in BM_ArcTailReference and
            // BM_ProjectileTailFloor. Change all three together, or the compared loops no longer
            // fly the same arcs.
            spStart->SetTranslate(NiVector3(-1900.0f + 19.0f * float(i), -500.0f, 0.0f));
            // The node has no parent, so this update alone brings its world position in line with
            // the translation just set.
            spStart->Update(0.0f);
            kStarts.push_back(spStart);
        }
        // Sequence 110's key "swing00": a sound and an effect at the actor's own node.
        kTable.AddSequence(110, std::make_unique<CAppSequenceEvent>(110, "attack"));
        // The list holds exactly two events, one sound and one effect. The three text key
        // benchmarks expect 2 * ACTORS calls per iteration, so adding an event here means changing
        // their checks, and BM_KeyMapReference's own map as well.
        auto spList = std::make_unique<CAppTextKeyEventList>("swing00", 0.1f);
        spList->AddEvent(CAppTextKeyEvent::TYPE_SOUND, CAppTextKeyEvent::TARGET_SELF, 0, "swing.wav");
        spList->AddEvent(CAppTextKeyEvent::TYPE_EFFECT, CAppTextKeyEvent::TARGET_SELF, 0, "spark.nif");
        // The lookup can be used without a null test because sequence 110 was added just above.
        // The move leaves spList empty, so events must be added before this line.
        kTable.FindSequence(110)->AddTextKey("swing00", std::move(spList));
        for (int i = 0; i < ACTORS; i++)
        {
            auto upActor = std::make_unique<CAppMonsterActor>(uint32_t(i + 1));
            upActor->SetNode(new NiNode(0));
            // Actor i stands at x = i, which gives the sound and effect calls differing positions
            // to add to m_fSum.
            upActor->GetNode()->SetTranslate(NiVector3(float(i), 0.0f, 0.0f));
            upActor->CreateModel(new CAppActorModelInstance(new NiNode(0), new TableAnimation(&kTable)), nullptr);
            // Attach point 0 is the actor's own node. The floor and the map reference read their
            // position through GetAttachNode(0), so both depend on this line and on the world
            // update that follows it.
            upActor->SetAttachNode(0, upActor->GetNode());
            upActor->GetNode()->Update(0.0f);
            upActor->ForceActionState(0, 0, 0);
            kActors.push_back(std::move(upActor));
        }
    }
    ~Bench()
    {
        // Members are destroyed only after this body ends, which would be after NiEngineShutdown.
        // The actors, nodes and camera are therefore released by hand while the engine is still
        // up, and the camera override is cleared before the camera it refers to is let go.
        kActors.clear();
        CAppTracerEffect::SetCameraOverride(nullptr);
        CAppObjectWorldServices::Set(nullptr);
        CAppObjectEffectServices::Set(nullptr);
        CAppObjectRegistry::DestroyInstance();
        kStarts.clear();
        spModel = nullptr;
        spCamera = nullptr;
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

Bench& GetBench()
{
    // The scene is built on the first call, so a run filtered down to benchmarks that do not use
    // it never starts the engine from here. It is destroyed at program exit.
    static Bench s_kBench;
    return s_kBench;
}

NiVector3 TargetOf(int i)
{
    // The target lies straight across from start i: same x, same height, 1,000 units further in y.
    // All flights are thus parallel and have the same arc, and the x axis is the direction across
    // the flight that the plain loops widen along.
    return NiVector3(-1900.0f + 19.0f * float(i), 500.0f, 0.0f);
}

void BM_ProjectilesWithTails(benchmark::State& kState)
{
    Bench& kBench = GetBench();
    // The shots are declared before the tails, so an early return destroys the tails first, the
    // same order as the explicit clears at the end.
    std::vector<std::unique_ptr<CAppProjectileEffect>> kShots(SHOTS);
    std::vector<std::unique_ptr<CAppProjectileTail>> kTails(SHOTS);
    for (auto _ : kState)
    {
        // The clock goes back to zero before the shots are set up, so each iteration flies over
        // the same times. Building the 200 shots and tails is part of the measured time.
        kBench.kServices.m_fTime = 0.0f;
        for (int i = 0; i < SHOTS; i++)
        {
            kShots[std::size_t(i)] =
                std::make_unique<CAppProjectileEffect>(kBench.spModel, "shot.nif", nullptr, 1, 0, i, 0);
            const NiVector3 kTarget = TargetOf(i);
            kShots[std::size_t(i)]->SetTargetPosition(kBench.kStarts[std::size_t(i)], kTarget.x, kTarget.y, kTarget.z,
                                                      1000.0f, nullptr, CAppProjectileEffect::TYPE_CURVE, true);
            // The tail is built on the shot's root node, so the shot has to exist first. The index
            // list is the shared one, which all the tails use together.
            kTails[std::size_t(i)] = std::make_unique<CAppProjectileTail>(
                kShots[std::size_t(i)]->GetRoot(), &TracerIndexList::GetShared(), "", TAIL_PAIRS, TAIL_WIDTH);
            // As the shot's own tail: it lasts the flight (here the whole run) and a second more.
            kTails[std::size_t(i)]->SetEndTime(float(FRAMES) * FRAME);
            kTails[std::size_t(i)]->Start();
        }
        for (int f = 1; f <= FRAMES; f++)
        {
            const float fTime = float(f) * FRAME;
            kBench.kServices.m_fTime = fTime;
            for (int i = 0; i < SHOTS; i++)
            {
                // The shot is updated before its tail, so that the tail follows the root from
                // where this frame has put it.
                if (!kShots[std::size_t(i)]->Update(fTime, FRAME))
                {
                    kState.SkipWithError("a projectile ended in flight");
                    return;
                }
                if (!kTails[std::size_t(i)]->Update(fTime, FRAME))
                {
                    kState.SkipWithError("a projectile's tail ended in flight");
                    return;
                }
            }
        }
        for (int i = 0; i < SHOTS; i++)
            if (kTails[std::size_t(i)]->GetVertexCount() < 2 * TAIL_PAIRS)
            {
                kState.SkipWithError("a tail did not fill");
                return;
            }
        benchmark::DoNotOptimize(kShots[0]->GetPosition());
    }
    kTails.clear();
    kShots.clear();
}
BENCHMARK(BM_ProjectilesWithTails);

// One tail's arrays as the plain loop keeps them: two crossed strips of pairs and the pair times.
struct PlainTail
{
    // Vertices 2k and 2k + 1 of a strip are the two edges of pair k, and kTimes[k] is the time it
    // was added. Pair 0 is the oldest. iVertices counts the vertices in use in one strip and holds
    // for both.
    std::vector<NiVector3> kStrips[2];
    std::vector<float> kTimes;
    int iVertices = 0;
};

void BM_ArcTailReference(benchmark::State& kState)
{
    std::vector<PlainTail> kTails(SHOTS);
    for (PlainTail& kTail : kTails)
    {
        kTail.kStrips[0].resize(2 * TAIL_PAIRS);
        kTail.kStrips[1].resize(2 * TAIL_PAIRS);
        kTail.kTimes.resize(TAIL_PAIRS);
    }
    std::vector<NiVector3> kStarts(SHOTS), kVelocities(SHOTS);
    for (auto _ : kState)
    {
        for (int i = 0; i < SHOTS; i++)
        {
            // The smaller root of the arc's quadratic at speed 1000 over a level distance.
            const NiVector3 kStart(-1900.0f + 19.0f * float(i), -500.0f, 0.0f);
            const NiVector3 kLine = TargetOf(i) - kStart;
            const float fX = kLine.Length();
            // A level shot lands where fA * tan² - fX * tan + fA = 0, with fA = gravity * fX² / (2
            // * speed²) and gravity 500. For fX = 1000, fA is 250 and the smaller root is (1000 -
            // 866) / 500 = 0.268, about 15 degrees. The velocity is then about 966 forward and 259
            // up. The square root needs fX to be at most 2000, the longest reach at this speed.
            const float fA = 250.0f * fX * fX / (1000.0f * 1000.0f);
            const float fTan = (fX - std::sqrt(fX * fX - 4.0f * fA * fA)) / (2.0f * fA);
            const float fCos = 1.0f / std::sqrt(1.0f + fTan * fTan);
            const NiVector3 kFlat = kLine * (1.0f / fX);
            kStarts[std::size_t(i)] = kStart;
            kVelocities[std::size_t(i)] = kFlat * (1000.0f * fCos) + NiVector3(0.0f, 0.0f, 1000.0f * fCos * fTan);
            kTails[std::size_t(i)].iVertices = 0;
        }
        for (int f = 1; f <= FRAMES; f++)
        {
            const float fT = float(f) * FRAME;
            for (int i = 0; i < SHOTS; i++)
            {
                PlainTail& kTail = kTails[std::size_t(i)];
                NiVector3 kPoint = kStarts[std::size_t(i)] + kVelocities[std::size_t(i)] * fT;
                // 250 is half the gravity of 500 and belongs with the 250 in fA. Changing one
                // without the other would make the arc miss its target.
                kPoint.z -= 250.0f * fT * fT;
                if (kTail.iVertices >= 2 * TAIL_PAIRS)
                {
                    // When the tail is full, the oldest pair is dropped by moving the others down
                    // one place. iVertices falls from 40 to 38, so the new pair goes into slots 38
                    // and 39 and the newest pair stays last.
                    for (std::vector<NiVector3>& kStrip : kTail.kStrips)
                        std::copy(kStrip.begin() + 2, kStrip.end(), kStrip.begin());
                    std::copy(kTail.kTimes.begin() + 1, kTail.kTimes.end(), kTail.kTimes.begin());
                    kTail.iVertices -= 2;
                }
                kTail.kTimes[std::size_t(kTail.iVertices / 2)] = fT;
                // Both edges start at the same point, so the new pair has no width until the
                // widening below opens it.
                for (std::vector<NiVector3>& kStrip : kTail.kStrips)
                    kStrip[std::size_t(kTail.iVertices)] = kStrip[std::size_t(kTail.iVertices + 1)] = kPoint;
                kTail.iVertices += 2;
                // Widening: pair k opened to k / pairs of the width across the flight and upward.
                const int iPairs = kTail.iVertices / 2;
                const float fStep = TAIL_WIDTH / float(iPairs);
                const NiVector3 akAxes[2] = {NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f)};
                for (int s = 0; s < 2; s++)
                    for (int k = 0; k < iPairs; k++)
                    {
                        NiVector3& kA = kTail.kStrips[s][std::size_t(2 * k)];
                        NiVector3& kB = kTail.kStrips[s][std::size_t(2 * k + 1)];
                        // Each edge moves by half of what the pair's width is off its goal. With
                        // 20 pairs fStep is 0.5: the new pair 19 opens from 0 to 9.5, each edge
                        // moving 4.75. A pair that scrolled from k to k - 1 is 0.5 too wide, so
                        // fMove is -0.25 and its edges close in. Pair 0 has a goal of zero.
                        const float fMove = (float(k) * fStep - NiVector3::Distance(kA, kB)) * 0.5f;
                        kA = kA - akAxes[s] * fMove;
                        kB = kB + akAxes[s] * fMove;
                    }
            }
        }
        // Testing one tail is enough, since each tail gains one pair per frame under the same
        // rules.
        if (kTails[0].iVertices != 2 * TAIL_PAIRS)
        {
            kState.SkipWithError("the plain tails did not fill");
            return;
        }
        benchmark::DoNotOptimize(kTails[0].kStrips[0][0]);
    }
}
BENCHMARK(BM_ArcTailReference);

// One tail's engine side as the floor keeps it: a root over two dynamic strips of the tail's size.
struct FloorTail
{
    // The position, colour and texture pointers are the same arrays that are handed to the shape
    // data, kept here so that the frame loop can write into them directly.
    NiRefPtr<NiNode> spRoot;
    NiRefPtr<NiNode> spShot;
    NiRefPtr<NiTriShapeDynamicData> aspData[2];
    NiRefPtr<NiTriShape> aspShapes[2];
    NiVector3* apkPositions[2] = {};
    NiColorA* apkColors[2] = {};
    NiVector2* apkTexCoords[2] = {};
};

void BM_ProjectileTailFloor(benchmark::State& kState)
{
    Bench& kBench = GetBench();
    constexpr int VERTICES = 2 * TAIL_PAIRS;
    std::vector<FloorTail> kEngine(SHOTS);
    // The engine objects are built once, outside the timed loop, and reused by each iteration. The
    // floor therefore leaves out the construction that BM_ProjectilesWithTails pays for each time.
    for (FloorTail& kTail : kEngine)
    {
        kTail.spRoot = new NiNode;
        kTail.spShot = new NiNode;
        for (int s = 0; s < 2; s++)
        {
            kTail.apkPositions[s] = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * VERTICES));
            kTail.apkColors[s] = static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * VERTICES));
            kTail.apkTexCoords[s] = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * VERTICES));
            for (int v = 0; v < VERTICES; v++)
            {
                kTail.apkPositions[s][v] = NiVector3(0.0f, 0.0f, 0.0f);
                kTail.apkColors[s][v] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
                kTail.apkTexCoords[s][v] = NiVector2(0.0f, 0.0f);
            }
            // A strip of 40 vertices has 38 triangles, two for each of the 19 gaps between pairs.
            // The const_cast is there because the index list is handed out as const. All the
            // shapes share that one list, so nothing may write through this pointer.
            kTail.aspData[s] = new NiTriShapeDynamicData(
                uint16_t(VERTICES), kTail.apkPositions[s], nullptr, kTail.apkColors[s], kTail.apkTexCoords[s], 1, 0,
                uint16_t(VERTICES - 2), const_cast<uint16_t*>(TracerIndexList::GetShared().Get()), 0, 0, true);
            kTail.aspShapes[s] = new NiTriShape(kTail.aspData[s]);
            kTail.spRoot->AddChildNode(kTail.aspShapes[s]);
        }
        kTail.spRoot->Update(0.0f);
        kTail.spRoot->RebuildPropertyState();
    }
    std::vector<PlainTail> kTails(SHOTS);
    // Only the times are sized. The strips of PlainTail stay empty here because the positions live
    // in the engine arrays, so indexing kStrips in this benchmark would be out of range.
    for (PlainTail& kTail : kTails)
        kTail.kTimes.resize(TAIL_PAIRS);
    std::vector<NiVector3> kStarts(SHOTS), kVelocities(SHOTS), kLast(SHOTS);
    NiCamera* pkCamera = kBench.spCamera;
    for (auto _ : kState)
    {
        for (int i = 0; i < SHOTS; i++)
        {
            const NiVector3 kStart(-1900.0f + 19.0f * float(i), -500.0f, 0.0f);
            const NiVector3 kLine = TargetOf(i) - kStart;
            const float fX = kLine.Length();
            const float fA = 250.0f * fX * fX / (1000.0f * 1000.0f);
            const float fTan = (fX - std::sqrt(fX * fX - 4.0f * fA * fA)) / (2.0f * fA);
            const float fCos = 1.0f / std::sqrt(1.0f + fTan * fTan);
            const NiVector3 kFlat = kLine * (1.0f / fX);
            // kLast starts at the launch point, so the first frame already has a step of real
            // length, about 16 forward and 4 up. A zero step would make the facing below divide by
            // zero.
            kStarts[std::size_t(i)] = kLast[std::size_t(i)] = kStart;
            kVelocities[std::size_t(i)] = kFlat * (1000.0f * fCos) + NiVector3(0.0f, 0.0f, 1000.0f * fCos * fTan);
            kTails[std::size_t(i)].iVertices = 0;
        }
        uint32_t uiProjected = 0;
        for (int f = 1; f <= FRAMES; f++)
        {
            const float fT = float(f) * FRAME;
            for (int i = 0; i < SHOTS; i++)
            {
                PlainTail& kTail = kTails[std::size_t(i)];
                FloorTail& kEngineTail = kEngine[std::size_t(i)];
                NiVector3 kPoint = kStarts[std::size_t(i)] + kVelocities[std::size_t(i)] * fT;
                kPoint.z -= 250.0f * fT * fT;
                // The projectile: faced along its step and updated where it is.
                const NiVector3 kStep = kPoint - kLast[std::size_t(i)];
                NiMatrix3x3 kFacing;
                // The pitch comes from the step's rise over its length, and on the first frame
                // 4.24 / 16.65 gives about 14.8 degrees, negated. The clamp keeps a quotient that
                // rounding pushed past 1 from turning asin into NaN. The heading is measured from
                // the y axis, so these flights have a heading of zero.
                kFacing.FromEulerAnglesXYZ(-std::asin(std::clamp(kStep.z / kStep.Length(), -1.0f, 1.0f)), 0.0f,
                                           std::atan2(kStep.x, kStep.y));
                kEngineTail.spShot->SetRotate(kFacing);
                kEngineTail.spShot->SetTranslate(kPoint);
                kEngineTail.spShot->Update(fT);
                // The new sample's screen test against the last one.
                float fAX, fAY, fBX, fBY;
                // The second point is projected only if the first one succeeds. The count is
                // tested after the frames, which keeps the projections from being optimised away
                // and catches a camera that sees none of the samples.
                uiProjected += pkCamera->WorldPointToScreen(kPoint, fAX, fAY, 0.00001f) &&
                               pkCamera->WorldPointToScreen(kLast[std::size_t(i)], fBX, fBY, 0.00001f);
                kLast[std::size_t(i)] = kPoint;
                NiVector3* pkA = kEngineTail.apkPositions[0];
                NiVector3* pkB = kEngineTail.apkPositions[1];
                if (kTail.iVertices >= VERTICES)
                {
                    std::copy(pkA + 2, pkA + VERTICES, pkA);
                    std::copy(pkB + 2, pkB + VERTICES, pkB);
                    std::copy(kTail.kTimes.begin() + 1, kTail.kTimes.end(), kTail.kTimes.begin());
                    kTail.iVertices -= 2;
                }
                kTail.kTimes[std::size_t(kTail.iVertices / 2)] = fT;
                // Both strips get the same centre point. They part only in the widening, where
                // strip 0 opens along x and strip 1 along z.
                pkA[kTail.iVertices] = pkA[kTail.iVertices + 1] = pkB[kTail.iVertices] = pkB[kTail.iVertices + 1] =
                    kPoint;
                kTail.iVertices += 2;
                const int iPairs = kTail.iVertices / 2;
                const float fStep = TAIL_WIDTH / float(iPairs);
                const NiVector3 akAxes[2] = {NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f)};
                for (int s = 0; s < 2; s++)
                    for (int k = 0; k < iPairs; k++)
                    {
                        NiVector3& kA = kEngineTail.apkPositions[s][2 * k];
                        NiVector3& kB = kEngineTail.apkPositions[s][2 * k + 1];
                        const float fMove = (float(k) * fStep - NiVector3::Distance(kA, kB)) * 0.5f;
                        kA = kA - akAxes[s] * fMove;
                        kB = kB + akAxes[s] * fMove;
                    }
                // Colours and texture coordinates by age, the same on both strips.
                for (int k = 0; k < iPairs; k++)
                {
                    // A pair fades to nothing over two seconds. A full tail spans 19 frames from
                    // its oldest pair to its newest, so its oldest pair is 0.317 seconds old and
                    // has an alpha of about 0.84.
                    const float fAlpha = 1.0f - std::min(1.0f, (fT - kTail.kTimes[std::size_t(k)]) * 0.5f);
                    // The coordinate runs from 1 at the oldest pair down to 1 / iPairs at the
                    // newest, which is 0.05 for a full tail. It is rewritten each frame because
                    // scrolling changes a pair's k.
                    const float fU = float(iPairs - k) / float(iPairs);
                    kEngineTail.apkColors[0][2 * k] = kEngineTail.apkColors[0][2 * k + 1] =
                        NiColorA(1.0f, 1.0f, 1.0f, fAlpha);
                    kEngineTail.apkTexCoords[0][2 * k] = NiVector2(fU, 0.0f);
                    kEngineTail.apkTexCoords[0][2 * k + 1] = NiVector2(fU, 1.0f);
                }
                std::copy(kEngineTail.apkColors[0], kEngineTail.apkColors[0] + kTail.iVertices,
                          kEngineTail.apkColors[1]);
                std::copy(kEngineTail.apkTexCoords[0], kEngineTail.apkTexCoords[0] + kTail.iVertices,
                          kEngineTail.apkTexCoords[1]);
                // The first two frames give 2 and 4 vertices and skip the engine work. The shapes
                // are first updated on frame 3, with 6 vertices.
                if (kTail.iVertices <= 4)
                    continue;
                // Each strip's counts and bound, each shape updated, the tail's property state rebuilt.
                for (int s = 0; s < 2; s++)
                {
                    const NiVector3* pkPositions = kEngineTail.apkPositions[s];
                    NiVector3 kMin = pkPositions[0], kMax = pkPositions[0];
                    for (int v = 1; v < kTail.iVertices; v++)
                    {
                        kMin = NiVector3(std::min(kMin.x, pkPositions[v].x), std::min(kMin.y, pkPositions[v].y),
                                         std::min(kMin.z, pkPositions[v].z));
                        kMax = NiVector3(std::max(kMax.x, pkPositions[v].x), std::max(kMax.y, pkPositions[v].y),
                                         std::max(kMax.z, pkPositions[v].z));
                    }
                    // The sphere is centred on the middle of the strip's box, and its radius
                    // reaches the farthest vertex, so it holds all the vertices in use. Comparing
                    // squared lengths leaves a single square root per strip.
                    const NiVector3 kCenter = (kMin + kMax) * 0.5f;
                    float fSquared = 0.0f;
                    for (int v = 0; v < kTail.iVertices; v++)
                        fSquared = std::max(fSquared, (pkPositions[v] - kCenter).SqrLength());
                    NiTriShapeDynamicData* pkData = kEngineTail.aspData[s];
                    // The counts follow the part of the arrays in use, for example 4 triangles at
                    // 6 vertices and 38 at 40. Entries beyond iVertices may still hold values from
                    // the previous iteration.
                    pkData->SetActiveTriangleCount(uint16_t(kTail.iVertices - 2));
                    pkData->SetActiveVertexCount(uint16_t(kTail.iVertices));
                    pkData->SetBound(NiBoundSphere(kCenter, std::sqrt(fSquared)));
                    pkData->MarkAsChanged(0x01 | 0x04 | 0x08);
                    kEngineTail.aspShapes[s]->Update(0.0f, true);
                }
                kEngineTail.spRoot->RebuildPropertyState();
            }
        }
        if (kTails[0].iVertices != VERTICES || uiProjected == 0)
        {
            kState.SkipWithError("the floor's tails did not fill or no sample projected");
            return;
        }
        benchmark::DoNotOptimize(kEngine[0].apkPositions[0][0]);
    }
}
BENCHMARK(BM_ProjectileTailFloor);

void BM_CallbackTextKeys(benchmark::State& kState)
{
    Bench& kBench = GetBench();
    // The benchmark library may call this function several times, and the counters are never
    // reset, so only the difference from here is checked.
    const uint64_t uiBefore = kBench.kServices.m_uiSounds + kBench.kServices.m_uiEffects;
    for (auto _ : kState)
        for (const auto& upActor : kBench.kActors)
            upActor->OnAnimationKey(110, "swing00");
    // Each of the 200 actors has to cause one sound and one effect, so an iteration adds exactly
    // 400 calls. A key that was not found would otherwise show up as a very fast result.
    if (kBench.kServices.m_uiSounds + kBench.kServices.m_uiEffects - uiBefore !=
        uint64_t(2 * ACTORS) * uint64_t(kState.iterations()))
        kState.SkipWithError("a key did not play its sound and effect");
    benchmark::DoNotOptimize(kBench.kServices.m_fSum);
}
BENCHMARK(BM_CallbackTextKeys);

void BM_CallbackTextKeysFloor(benchmark::State& kState)
{
    Bench& kBench = GetBench();
    const uint64_t uiBefore = kBench.kServices.m_uiSounds + kBench.kServices.m_uiEffects;
    // None of these words occurs in "swing00", so all six tests run for each actor and uiWords has
    // to stay 0. Testing it after the loop also keeps the comparisons from being dropped.
    const char* const apcWords[6] = {"shot00", "r_ton", "l_ton", "r_toff", "l_toff", "impact00"};
    const char* pcKey = "swing00";
    uint64_t uiWords = 0;
    for (auto _ : kState)
        for (const auto& upActor : kBench.kActors)
        {
            for (const char* pcWord : apcWords)
                uiWords += CAppSequenceEvent::KeyHas(pcKey, pcWord);
            const CAppSequenceEvent* pkSequence = kBench.kTable.FindSequence(110);
            const CAppTextKeyEventList* pkList = pkSequence ? pkSequence->FindTextKey(pcKey) : nullptr;
            // A missing sequence or key only skips the actor here. The call count after the loop
            // then comes out short and reports it.
            if (!pkList)
                continue;
            const NiVector3 kAt = upActor->GetAttachNode(0)->GetWorldTranslate();
            for (int32_t i = 0; i < pkList->GetEventCount(); i++)
            {
                const CAppTextKeyEvent* pkEvent = pkList->GetEvent(i);
                if (pkEvent->GetType() == CAppTextKeyEvent::TYPE_SOUND)
                    kBench.kServices.PlaySoundAt(pkEvent->GetId(), kAt);
                else
                    kBench.kServices.CreateEffectAt(pkEvent->GetId(), kAt.x, kAt.y, kAt.z, 0);
            }
        }
    if (uiWords != 0 || kBench.kServices.m_uiSounds + kBench.kServices.m_uiEffects - uiBefore !=
                            uint64_t(2 * ACTORS) * uint64_t(kState.iterations()))
        kState.SkipWithError("a key did not play its sound and effect, or matched a word");
    benchmark::DoNotOptimize(kBench.kServices.m_fSum);
}
BENCHMARK(BM_CallbackTextKeysFloor);

void BM_KeyMapReference(benchmark::State& kState)
{
    Bench& kBench = GetBench();
    struct Event
    {
        bool bSound;
        std::string kId;
    };
    std::unordered_map<std::string, std::vector<Event>> kKeys;
    // These two entries mirror the events that Bench puts in the model's table, in the same order.
    kKeys["swing00"] = {{true, "swing.wav"}, {false, "spark.nif"}};
    const uint64_t uiBefore = kBench.kServices.m_uiSounds + kBench.kServices.m_uiEffects;
    // The key string is built once outside the loop, so the timed lookup pays for hashing and
    // comparing but not for making a std::string.
    const std::string kKey = "swing00";
    for (auto _ : kState)
        for (const auto& upActor : kBench.kActors)
        {
            const auto kFound = kKeys.find(kKey);
            if (kFound == kKeys.end())
                continue;
            const NiVector3 kAt = upActor->GetAttachNode(0)->GetWorldTranslate();
            for (const Event& kEvent : kFound->second)
                if (kEvent.bSound)
                    kBench.kServices.PlaySoundAt(kEvent.kId.c_str(), kAt);
                else
                    kBench.kServices.CreateEffectAt(kEvent.kId.c_str(), kAt.x, kAt.y, kAt.z, 0);
        }
    // This is the same count as in the other two text key benchmarks, which shows that all three
    // made the same number of service calls for each iteration.
    if (kBench.kServices.m_uiSounds + kBench.kServices.m_uiEffects - uiBefore !=
        uint64_t(2 * ACTORS) * uint64_t(kState.iterations()))
        kState.SkipWithError("a key did not play its sound and effect");
    benchmark::DoNotOptimize(kBench.kServices.m_fSum);
}
BENCHMARK(BM_KeyMapReference);
} // namespace
