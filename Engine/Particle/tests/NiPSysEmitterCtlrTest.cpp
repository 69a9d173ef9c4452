/*
 * Checks how an emitter controller turns a birth rate and an on/off track into launches. A
 * recording emitter notes the launch time and ages it receives, and the tests compare these with
 * births worked out by hand. Births fall at multiples of 1/rate from the start of a run of
 * activity, and each update hands over those since the previous one. Because the controller
 * remembers its last emit time, the order of Update calls matters, and going back in time or
 * changing the driving sequence starts the schedule anew. The later tests cover modifier
 * controllers, the reset-on-loop controller, legacy files and a complete loaded scene.
 */
#include "NiPSysEmitterCtlr.h"
#include "NiAnimationKeys.h"
#include "NiBlendValueInterpolators.h"
#include "NiBoolInterpolator.h"
#include "NiBoolTimelineInterpolator.h"
#include "NiFloatInterpolator.h"
#include "NiKeyRowRoutines.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPSysEmitter.h"
#include "NiPSysFieldModifiers.h"
#include "NiPSysModifierCtlr.h"
#include "NiPSysParticleModifiers.h"
#include "ParticleFixtures.h"
#include "ParticleTestSupport.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
// A box emitter that records what its controller hands it, then emits as usual.
class RecordingEmitter : public NiPSysBoxEmitter
{
public:
    // The name is the one the fixture's controller looks for, so both must change together.
    RecordingEmitter() : NiPSysBoxEmitter("Emitter", 0) {}
    // Records the call before passing it on, so the log holds the full request even when the
    // system has too few free slots to serve it.
    void LaunchParticles(float fTime, std::uint16_t usCount, const float* pfAges) override
    {
        // The ages are copied because the array belongs to the caller and the log is read after
        // the call has returned.
        m_kCalls.push_back({fTime, std::vector<float>(pfAges, pfAges + usCount)});
        NiPSysBoxEmitter::LaunchParticles(fTime, usCount, pfAges);
    }
    struct Call
    {
        float fTime;
        std::vector<float> kAges;
    };
    std::vector<Call> m_kCalls;
};

// A local-space system of 200 slots with one recording emitter and its controller. The two
// interpolators are handed to the controller, so callers can pass freshly created ones.
struct EmitterFixture
{
    explicit EmitterFixture(NiInterpolator* pkRate, NiInterpolator* pkActive)
        : spSystem(MakeSystem(200, false)), pkEmitter(new RecordingEmitter), spControl(new NiPSysEmitterCtlr("Emitter"))
    {
        // The emitter joins the chain before SetTarget, so that the controller's lookup by name
        // has something to find.
        spSystem->InsertModifier(pkEmitter);
        spControl->SetBirthRateInterpolator(pkRate);
        spControl->SetActiveInterpolator(pkActive);
        spControl->SetTarget(spSystem);
        // Controller time runs unclamped over the tests' times.
        spControl->SetBeginKeyTime(0.0f);
        // The range 0 to 100 lies well beyond the latest update, 5 s, so controller time equals
        // the time passed to Update.
        spControl->SetEndKeyTime(100.0f);
    }
    // The ages handed over since the last call, in order.
    std::vector<float> TakeAges()
    {
        // Joins the ages of all recorded calls into one list, so an update that launches once per
        // run still gives a single sequence, and then empties the log so the next check sees only
        // new births.
        std::vector<float> kAges;
        for (const RecordingEmitter::Call& kCall : pkEmitter->m_kCalls)
            kAges.insert(kAges.end(), kCall.kAges.begin(), kCall.kAges.end());
        pkEmitter->m_kCalls.clear();
        return kAges;
    }

    NiRefPtr<NiParticleSystem> spSystem;
    // Not owned here: the system's chain keeps the emitter alive.
    RecordingEmitter* pkEmitter;
    NiRefPtr<NiPSysEmitterCtlr> spControl;
};

void ExpectAges(const std::vector<float>& kActual, const std::vector<double>& kExpected, const char* pcWhat)
{
    // The fatal check leaves this helper on a size mismatch, which keeps the loop below from
    // indexing past the shorter list. The calling test carries on.
    ASSERT_EQ(kActual.size(), kExpected.size()) << pcWhat;
    for (std::size_t i = 0; i < kActual.size(); i++)
        EXPECT_NEAR(kActual[i], kExpected[i], 1e-6) << pcWhat << " #" << i;
}

// Builds an on/off track from time and value pairs, which must be given in ascending time. With
// hold keys a value lasts until the next key, so {0, on}, {1, off} means active from 0 to 1.
NiBoolInterpolator* ActiveKeys(std::initializer_list<std::pair<float, bool>> kKeys)
{
    // The key row for this payload and key kind allocates the array, so its elements have the size
    // that the cast to NiTimedBool below relies on.
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_BOOL, HOLDKEY)->AllocKeys(static_cast<std::uint32_t>(kKeys.size()));
    std::uint32_t i = 0;
    for (const auto& [fTime, bValue] : kKeys)
        reinterpret_cast<NiTimedBool*>(pkKeys)[i++] = {fTime, static_cast<std::uint8_t>(bValue ? 1 : 0)};
    auto* pkActive = new NiBoolInterpolator;
    // The interpolator receives the array; nothing here frees it.
    pkActive->SetKeys(pkKeys, static_cast<std::uint32_t>(kKeys.size()), HOLDKEY);
    return pkActive;
}
} // namespace

TEST(NiPSysEmitterCtlrTest, ConstantActivityBearsParticlesAtEveryTenthOfASecond)
{
    EmitterFixture kFix(new NiFloatInterpolator(10.0f), new NiBoolInterpolator(true));
    kFix.spControl->Update(0.0f);
    EXPECT_TRUE(kFix.TakeAges().empty());
    kFix.spControl->Update(0.35f);
    // At rate 10 the births up to 0.35 fall at 0.1, 0.2 and 0.3, and an age is the update time
    // minus the birth time: 0.25, 0.15, 0.05. Oldest comes first.
    ExpectAges(kFix.TakeAges(), {0.25, 0.15, 0.05}, "0 to 0.35");
    kFix.spControl->Update(0.5f);
    // Only births after 0.35 count: 0.4 and 0.5. The one exactly at the update time is included,
    // with age 0.
    ExpectAges(kFix.TakeAges(), {0.1, 0.0}, "0.35 to 0.5");

    // Time goes back with the system at a real step time: the schedule restarts from 0 and the particles are
    // emitted at that step time plus the new controller time, not at a far-future time.
    kFix.spSystem->Simulate(5.0f);
    // Drops whatever was logged up to here, so the single call expected below can only come from
    // the next update.
    kFix.pkEmitter->m_kCalls.clear();
    kFix.spControl->Update(0.25f);
    ASSERT_EQ(kFix.pkEmitter->m_kCalls.size(), 1u);
    // The system's last step time 5.0 plus the new controller time 0.25.
    EXPECT_FLOAT_EQ(kFix.pkEmitter->m_kCalls[0].fTime, 5.25f);
    ExpectAges(kFix.TakeAges(), {0.15, 0.05}, "after going back");
    // The same after Stop.
    kFix.spControl->Stop();
    // Start follows Stop at time 0, so the update to 0.15 covers just the birth at 0.1, of age
    // 0.05.
    kFix.spControl->Start(0.0f);
    kFix.spControl->Update(0.15f);
    ASSERT_EQ(kFix.pkEmitter->m_kCalls.size(), 1u);
    EXPECT_TRUE(std::isfinite(kFix.pkEmitter->m_kCalls[0].fTime));
    ExpectAges(kFix.TakeAges(), {0.05}, "after Stop");

    // Inactive: nothing.
    EmitterFixture kOff(new NiFloatInterpolator(10.0f), new NiBoolInterpolator(false));
    kOff.spControl->Update(0.0f);
    kOff.spControl->Update(1.0f);
    EXPECT_TRUE(kOff.TakeAges().empty());
}

TEST(NiPSysEmitterCtlrTest, KeyedActivityEmitsTheRunsBetweenItsKeys)
{
    // Active from 0 to 1 s at four births a second, so births are 0.25 s apart.
    EmitterFixture kFix(new NiFloatInterpolator(4.0f), ActiveKeys({{0.0f, true}, {1.0f, false}}));
    kFix.spControl->Update(0.1f);
    EXPECT_TRUE(kFix.TakeAges().empty()) << "the first update only records";
    // Born at 0.25, 0.5, 0.75 and 1.0 (the run's end included); ages within the run.
    kFix.spControl->Update(2.0f);
    // Ages are measured to the end of the run at 1.0, not to the update at 2.0: the birth at 0.25
    // has age 0.75, not 1.75.
    ExpectAges(kFix.TakeAges(), {0.75, 0.5, 0.25, 0.0}, "0.1 to 2.0");
    kFix.spControl->Update(3.0f);
    EXPECT_TRUE(kFix.TakeAges().empty()) << "after the off key";

    // Going back restarts the schedule: the next update only records the time.
    kFix.spControl->Update(0.5f);
    EXPECT_TRUE(kFix.TakeAges().empty());
    kFix.spControl->Update(0.9f);
    ExpectAges(kFix.TakeAges(), {0.15}, "0.5 to 0.9"); // born at 0.75, age within (0, 0.9]

    // Two runs between two updates.
    EmitterFixture kTwo(new NiFloatInterpolator(2.0f),
                        ActiveKeys({{0.0f, false}, {1.0f, true}, {2.0f, false}, {3.0f, true}, {4.0f, false}}));
    kTwo.spControl->Update(0.0f);
    kTwo.spControl->Update(5.0f);
    // At rate 2 the run from 1 to 2 bears at 1.5 and 2.0, and the run from 3 to 4 at 3.5 and 4.0.
    // Each run counts births from its own start, and the ages 0.5 and 0 repeat.
    ExpectAges(kTwo.TakeAges(), {0.5, 0.0, 0.5, 0.0}, "two runs");
}

TEST(NiPSysEmitterCtlrTest, HostileRatesStayBoundedAndKeepTheSixteenBitCount)
{
    // Rates that overflow a count, are negative or are not a number. The test fixes no exact
    // result, only that the ages handed over fit a 16-bit count and that pending particles stay
    // within the 200 slots.
    for (float fRate : {1e30f, -5.0f, std::nanf(""), FLT_MAX})
    {
        EmitterFixture kFix(new NiFloatInterpolator(fRate), new NiBoolInterpolator(true));
        kFix.spControl->Update(0.0f);
        kFix.spControl->Update(1.0f);
        const std::vector<float> kAges = kFix.TakeAges();
        EXPECT_LE(kAges.size(), 65535u) << fRate;
        EXPECT_LE(kFix.spSystem->GetPSysData()->GetNumAddedParticles(), 200) << fRate;
    }
    // The count is taken as 16 bits: 70000 births in the span give 70000 - 65536.
    EmitterFixture kWrap(new NiFloatInterpolator(70000.0f), new NiBoolInterpolator(true));
    kWrap.spControl->Update(0.0f);
    kWrap.spControl->Update(1.0f);
    // That leaves 4464 ages for the emitter, still far more than the slots available; the log is
    // checked, not the particle count.
    EXPECT_EQ(kWrap.TakeAges().size(), 70000u - 65536u);

    // Past 65,536 births of one run the birth index keeps counting: the ages stay within the update's span.
    EmitterFixture kLong(new NiFloatInterpolator(20000.0f), new NiBoolInterpolator(true));
    kLong.spControl->Update(0.0f);
    // 3.25 s at rate 20000 makes 65000 births, just short of 65536, so the next update is the one
    // that crosses the 16-bit limit.
    kLong.spControl->Update(3.25f);
    kLong.TakeAges();
    kLong.spControl->Update(3.5f);
    const std::vector<float> kAges = kLong.TakeAges();
    // From 3.25 to 3.5 there are 5000 births, numbers 65001 to 70000. An index wrapping at 65536
    // would shift birth times by about 3.28 s and push the ages far outside the 0.25 s span tested
    // below.
    ASSERT_EQ(kAges.size(), 5000u);
    for (float fAge : kAges)
    {
        EXPECT_GE(fAge, -1e-3f);
        EXPECT_LE(fAge, 0.25f + 1e-3f);
    }
}

TEST(NiPSysEmitterCtlrTest, UnderAManagerTheHeaviestSequenceDrivesAndAChangeOfSourceOnlyRecords)
{
    NiRefPtr<NiFloatInterpolator> spRateA = new NiFloatInterpolator(10.0f);
    NiRefPtr<NiFloatInterpolator> spRateB = new NiFloatInterpolator(20.0f);
    // Two entries stand for two sequences playing at once. The handles returned by InsertEntry are
    // needed later to set each one's weight and sample time.
    auto* pkRateBlend = new NiBlendFloatInterpolator(true, 0.0f, 2);
    const std::uint8_t ucA = pkRateBlend->InsertEntry(spRateA, 0.75f, 0, 1.0f);
    const std::uint8_t ucB = pkRateBlend->InsertEntry(spRateB, 0.25f, 0, 1.0f);
    pkRateBlend->NormalizeEntryWeights();
    auto* pkActiveBlend = new NiBlendBoolInterpolator(true, 0.0f, 2);
    pkActiveBlend->InsertEntry(new NiBoolInterpolator(true), 1.0f, 0, 1.0f);
    EmitterFixture kFix(pkRateBlend, pkActiveBlend);
    // From here on the controller takes its time from the heaviest entry's sample time, not from
    // the argument of Update.
    kFix.spControl->SetManagerControlled(true);

    pkRateBlend->SetSampleTime(ucA, 0.0f);
    kFix.spControl->Update(1.0f);
    EXPECT_TRUE(kFix.TakeAges().empty()) << "the first source only records";
    // Update was given 1.0, yet the recorded time is 0.0, the sample time of sequence A.
    EXPECT_EQ(kFix.spControl->GetLastEmitTime(), 0.0f);
    pkRateBlend->SetSampleTime(ucA, 0.35f);
    kFix.spControl->Update(2.0f);
    ExpectAges(kFix.TakeAges(), {0.25, 0.15, 0.05}, "sequence A at rate 10");

    // Cross-fade to B: the change of source emits nothing; then B's rate at B's sample times.
    pkRateBlend->SetWeight(ucA, 0.2f);
    pkRateBlend->SetWeight(ucB, 0.8f);
    // Changed weights are normalised again before the next update, so that B at 0.8 is the
    // heaviest entry when the controller chooses.
    pkRateBlend->NormalizeEntryWeights();
    pkRateBlend->SetSampleTime(ucB, 0.1f);
    kFix.spControl->Update(3.0f);
    EXPECT_TRUE(kFix.TakeAges().empty()) << "change of source";
    pkRateBlend->SetSampleTime(ucB, 0.2f);
    kFix.spControl->Update(4.0f);
    // B was recorded at 0.1, so rate 20 up to 0.2 gives births at 0.15 and 0.2, with ages 0.05 and
    // 0.
    ExpectAges(kFix.TakeAges(), {0.05, 0.0}, "sequence B at rate 20");
}

TEST(NiPSysEmitterCtlrTest, SlotsIdsAndFits)
{
    NiRefPtr<NiPSysEmitterCtlr> spControl = new NiPSysEmitterCtlr("Emitter");
    EXPECT_EQ(spControl->CountInterpolators(), 2);
    EXPECT_STREQ(spControl->InterpolatorIdAt(0), "BirthRate");
    EXPECT_STREQ(spControl->InterpolatorIdAt(1), "EmitterActive");
    EXPECT_EQ(spControl->InterpolatorIdAt(2), nullptr);
    EXPECT_EQ(spControl->IndexOfInterpolatorId("birthrate"), 0);
    EXPECT_EQ(spControl->IndexOfInterpolatorId("EMITTERACTIVE"), 1);
    // Identifiers match without regard to case; an unknown one gives 0xFFFF, not a valid index.
    EXPECT_EQ(spControl->IndexOfInterpolatorId("Speed"), 0xFFFF);
    NiRefPtr<NiInterpolator> spFloat = new NiFloatInterpolator(1.0f);
    NiRefPtr<NiInterpolator> spBool = new NiBoolInterpolator(true);
    NiRefPtr<NiInterpolator> spTimeline = new NiBoolTimelineInterpolator(true);
    NiRefPtr<NiBlendInterpolator> spFloatBlend = spControl->MakeBlendInterpolator(0, true, false, 0.0f, 2);
    NiRefPtr<NiBlendInterpolator> spBoolBlend = spControl->MakeBlendInterpolator(1, true, false, 0.0f, 2);
    // Slot 0 takes float sources and slot 1 boolean ones, including the timeline kind. The blend
    // interpolators made for a slot must fit that same slot.
    EXPECT_TRUE(spControl->InterpolatorFits(spFloat, 0));
    EXPECT_TRUE(spControl->InterpolatorFits(spFloatBlend, 0));
    EXPECT_FALSE(spControl->InterpolatorFits(spBool, 0));
    EXPECT_TRUE(spControl->InterpolatorFits(spBool, 1));
    EXPECT_TRUE(spControl->InterpolatorFits(spTimeline, 1));
    EXPECT_TRUE(spControl->InterpolatorFits(spBoolBlend, 1));
    EXPECT_FALSE(spControl->InterpolatorFits(spFloat, 1));
    spControl->PutInterpolatorAt(spBool, 1);
    EXPECT_EQ(spControl->InterpolatorAt(1), spBool.Get());
    spControl->PutInterpolatorAt(spFloat, 7);
    // Index 7 does not exist: the call is ignored, and the float has not ended up in slot 0
    // instead.
    EXPECT_EQ(spControl->InterpolatorAt(0), nullptr);

    // Only an emitter fits, found by name.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4);
    // The name matches but the type is a position modifier, so the controller stays unbound and
    // the system does not count as a fitting target.
    spSystem->InsertModifier(new NiPSysPositionModifier("Emitter", 1));
    spControl->SetTarget(spSystem);
    EXPECT_EQ(spControl->GetModifier(), nullptr);
    EXPECT_FALSE(spControl->TargetFits(spSystem));
}

TEST(NiPSysEmitterCtlrTest, OlderFilesTurnTheirDataIntoInterpolators)
{
    NiObjectStream kEmitterFile;
    NiRefPtr<NiObject> spTop = LoadSceneBytes(kEmitterFile, LegacyEmitterCtlrFile());
    auto* pkControl = NiCastTo<NiPSysEmitterCtlr>(spTop.Get());
    ASSERT_NE(pkControl, nullptr) << kEmitterFile.GetMessage();
    EXPECT_STREQ(pkControl->GetModifierName().GetString(), "Emitter");
    auto* pkRate = NiCastTo<NiFloatInterpolator>(pkControl->GetBirthRateInterpolator());
    auto* pkActive = NiCastTo<NiBoolInterpolator>(pkControl->GetActiveInterpolator());
    ASSERT_NE(pkRate, nullptr);
    ASSERT_NE(pkActive, nullptr);
    EXPECT_EQ(pkRate->CountChannelKeys(0), 2u);
    EXPECT_EQ(pkRate->GetChannelKeyKind(0), static_cast<std::uint32_t>(LINKEY));
    EXPECT_EQ(pkActive->CountChannelKeys(0), 2u);
    // Starts as true so that the false checked below must have been written by EvaluateBool.
    bool bValue = true;
    ASSERT_TRUE(pkActive->EvaluateBool(1.5f, nullptr, bValue));
    EXPECT_FALSE(bValue);
    // The converted controller drives an emitter as its keys say.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(16, false);
    auto* pkEmitter = new RecordingEmitter;
    spSystem->InsertModifier(pkEmitter);
    pkControl->SetTarget(spSystem);
    // Takes the time range from the converted keys, whose last one lies at 2.0; otherwise the
    // updates below would run against whatever range the controller had before.
    pkControl->RecomputeKeyTimeRange();
    EXPECT_EQ(pkControl->GetEndKeyTime(), 2.0f);
    pkControl->Update(0.1f);
    pkControl->Update(2.0f);
    ASSERT_EQ(pkEmitter->m_kCalls.size(), 1u);
    // The update at 0.1 only records. The next one hands over all four births in a single call,
    // since the keys form one run of activity.
    EXPECT_EQ(pkEmitter->m_kCalls[0].kAges.size(), 4u);

    NiObjectStream kModifierFile;
    // The returned reference is not kept; the two controllers are reached through the stream's
    // object list, so the stream must outlive their use.
    ASSERT_TRUE(LoadSceneBytes(kModifierFile, LegacyModifierCtlrFile())) << kModifierFile.GetMessage();
    ASSERT_EQ(kModifierFile.GetObjectCount(), 2u);
    auto* pkSpeed = NiCastTo<NiPSysEmitterSpeedCtlr>(kModifierFile.GetObjectAt(0));
    auto* pkOnOff = NiCastTo<NiPSysModifierActiveCtlr>(kModifierFile.GetObjectAt(1));
    ASSERT_NE(pkSpeed, nullptr);
    ASSERT_NE(pkOnOff, nullptr);
    EXPECT_TRUE(NiIsKindOf(NiFloatInterpolator::ms_kTypeRecord, pkSpeed->GetInterpolator()));
    // The on/off controller receives a timeline interpolator, unlike the emitter controller's
    // active slot above, which was converted to a plain boolean one.
    EXPECT_TRUE(NiIsKindOf(NiBoolTimelineInterpolator::ms_kTypeRecord, pkOnOff->GetInterpolator()));
    // Both animate the emitter: speed 3 to 5 over 2 s, on from 1 s.
    pkSpeed->SetTarget(spSystem);
    pkOnOff->SetTarget(spSystem);
    pkSpeed->Update(1.0f);
    pkOnOff->Update(0.5f);
    // Halfway through the 2 s from 3 to 5 the speed is 4.
    EXPECT_FLOAT_EQ(pkEmitter->m_fLaunchSpeed, 4.0f);
    EXPECT_FALSE(pkEmitter->GetActive());
    pkOnOff->Update(1.5f);
    EXPECT_TRUE(pkEmitter->GetActive());
}

TEST(NiPSysEmitterCtlrTest, ResetOnLoopRestartsTheSystemWhenItsTimeDrops)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8, false);
    AddLiveParticles(spSystem->GetPSysData(), 3);
    NiRefPtr<NiPSysResetOnLoopCtlr> spReset = new NiPSysResetOnLoopCtlr;
    spReset->SetBeginKeyTime(0.0f);
    spReset->SetEndKeyTime(1.0f);
    // CLAMP is set on purpose: the controller must replace it with LOOP, since a clamped time
    // would stay at the end and never drop.
    spReset->SetCycleType(NiTimeController::CLAMP);
    spReset->SetTarget(spSystem);
    spReset->Update(0.9f);
    EXPECT_FALSE(spSystem->GetResetSystem());
    EXPECT_EQ(spReset->GetCycleType(), NiTimeController::LOOP);
    spReset->Update(1.1f); // scaled 0.1
    EXPECT_NEAR(spReset->GetScaledTime(), 0.1f, 1e-5);
    // The scaled time fell from 0.9 to 0.1, which marks a loop. The controller only requests the
    // restart; the particles stay until the next step.
    EXPECT_TRUE(spSystem->GetResetSystem());
    spSystem->Simulate(1.1f);
    // The step carries out the pending restart, which removes the three particles and clears the
    // request.
    EXPECT_EQ(spSystem->GetPSysData()->GetActiveVertexCount(), 0);
    EXPECT_FALSE(spSystem->GetResetSystem());
}

TEST(NiPSysEmitterCtlrTest, ModifierControllersFollowTheirInterpolators)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8, false);
    auto* pkEmitter = new RecordingEmitter;
    spSystem->InsertModifier(pkEmitter);
    auto* pkSpin = new NiPSysRotationModifier("Spin", 5);
    spSystem->InsertModifier(pkSpin);
    NiRefPtr<NiPSysInitialRotSpeedCtlr> spSpin = new NiPSysInitialRotSpeedCtlr("Spin");
    spSpin->SetInterpolator(new NiFloatInterpolator(2.5f));
    spSpin->SetBeginKeyTime(0.0f);
    spSpin->SetEndKeyTime(2.0f);
    spSpin->SetTarget(spSystem);
    // The binding identifier is the name of the driven modifier, which tells apart controllers of
    // one type on the same system.
    EXPECT_STREQ(spSpin->GetBindingId(), "Spin");
    spSpin->Update(1.0f);
    EXPECT_EQ(pkSpin->m_fSpinSpeed, 2.5f);
    // The pose interpolator holds the modifier's current value.
    NiRefPtr<NiInterpolator> spPose = spSpin->MakePoseInterpolator(0);
    // Starts at a value other than 2.5, so the check below proves that the pose interpolator
    // supplied it.
    float fPose = 0.0f;
    ASSERT_TRUE(spPose->EvaluateFloat(0.0f, nullptr, fPose));
    EXPECT_EQ(fPose, 2.5f);

    NiRefPtr<NiPSysModifierActiveCtlr> spActive = new NiPSysModifierActiveCtlr("Spin");
    spActive->SetInterpolator(new NiBoolInterpolator(false));
    spActive->SetBeginKeyTime(0.0f);
    spActive->SetEndKeyTime(2.0f);
    spActive->SetTarget(spSystem);
    spActive->Update(1.0f);
    EXPECT_FALSE(pkSpin->GetActive());

    // Round trip of the system with its controllers: equal, and bound again after loading.
    NiRefPtr<NiPSysEmitterCtlr> spEmit = new NiPSysEmitterCtlr("Emitter");
    spEmit->SetBirthRateInterpolator(new NiFloatInterpolator(3.0f));
    spEmit->SetActiveInterpolator(ActiveKeys({{0.0f, true}, {2.0f, false}}));
    spEmit->SetTarget(spSystem);
    NiObjectStream kIn;
    NiRefPtr<NiObject> spBack = LoadSceneBytes(kIn, SaveSceneObjects({spSystem}));
    ASSERT_TRUE(spBack) << kIn.GetMessage();
    EXPECT_TRUE(spSystem->EqualsObject(spBack));
    auto* pkBackSystem = static_cast<NiParticleSystem*>(spBack.Get());
    // Counts the modifier controllers found on the loaded system, so the loop cannot pass just
    // because the controller list came back empty.
    int iBound = 0;
    for (NiTimeController* pkControl = pkBackSystem->GetControllers(); pkControl; pkControl = pkControl->GetNext())
    {
        if (auto* pkModifierControl = NiCastTo<NiPSysModifierCtlr>(pkControl))
        {
            // The pointer must be the loaded system's own modifier, looked up again by name, not
            // one belonging to the saved system.
            EXPECT_EQ(pkModifierControl->GetModifier(),
                      pkBackSystem->FindModifier(pkModifierControl->GetModifierName()));
            iBound++;
        }
    }
    // The spin, activity and emitter controllers.
    EXPECT_EQ(iBound, 3);
    NiRefPtr<NiObject> spClone = spSystem->Clone();
    EXPECT_TRUE(spSystem->EqualsObject(spClone));
}

TEST(NiPSysEmitterCtlrTest, TheControlSceneRunsAfterLoadingWithEveryControllerBound)
{
    NiObjectStream kIn;
    NiRefPtr<NiObject> spTop = LoadSceneBytes(kIn, ParticleControlSceneFile());
    auto* pkRoot = NiCastTo<NiNode>(spTop.Get());
    ASSERT_NE(pkRoot, nullptr) << kIn.GetMessage();
    auto* pkSystem = NiCastTo<NiParticleSystem>(pkRoot->FindObjectNamed("system"));
    ASSERT_NE(pkSystem, nullptr);
    for (NiTimeController* pkControl = pkSystem->GetControllers(); pkControl; pkControl = pkControl->GetNext())
    {
        if (auto* pkModifierControl = NiCastTo<NiPSysModifierCtlr>(pkControl))
        {
            EXPECT_NE(pkModifierControl->GetModifier(), nullptr) << pkModifierControl->GetModifierName().GetString();
        }
    }
    // A fixed seed makes the random part of emission the same on every run with a given C library.
    srand(3);
    // Stays true once a single young particle has been seen, so the particles may be of any age in
    // the other steps.
    bool bEmitted = false;
    // Thirty-one updates in steps of 0.1 s, from 0 to 3 s; each one runs the controllers and the
    // simulation through the root.
    for (int i = 0; i <= 30; i++)
    {
        pkRoot->Update(0.1f * float(i));
        const NiPSysData* pkData = pkSystem->GetPSysData();
        for (std::uint16_t j = 0; j < pkData->GetActiveVertexCount(); j++)
        {
            // From 1 s on, a young particle was born from the emitter controller.
            bEmitted = bEmitted || (i >= 10 && pkData->GetParticleInfo()[j].m_fAgeNow < 0.5f);
            // Fatal, so the test stops at the first step with a bad position; the message gives
            // the time reached.
            ASSERT_TRUE(std::isfinite(pkData->GetVertices()[j].x)) << "time " << 0.1f * float(i);
            ASSERT_TRUE(std::isfinite(pkData->GetParticleInfo()[j].m_kVel.z));
        }
        auto* pkAir = static_cast<NiPSysAirFieldModifier*>(pkSystem->FindModifier("Air"));
        // The friction is checked after every update, so its controller must keep it between 0 and
        // 1 throughout, not just at the end.
        EXPECT_GE(pkAir->m_fAirFriction, 0.0f);
        EXPECT_LE(pkAir->m_fAirFriction, 1.0f);
    }
    EXPECT_TRUE(bEmitted);
    auto* pkEmitter = static_cast<NiPSysEmitter*>(pkSystem->FindModifier("Emitter"));
    // The launch speed is checked once, after the last update, and must lie in the range from 1 to
    // 3.
    EXPECT_GE(pkEmitter->m_fLaunchSpeed, 1.0f);
    EXPECT_LE(pkEmitter->m_fLaunchSpeed, 3.0f);
}
