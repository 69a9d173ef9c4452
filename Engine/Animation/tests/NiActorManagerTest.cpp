// The actor manager on the demo character (served from memory) with a sink that records every event: first start,
// stop, blends at key pairs, morphs, cross-fades, chains, predicted event times, registrations, cloning, renumbering
// and hostile definitions.
#include "NiActorManager.h"
#include "DemoCharacter.h"
#include "MemoryFileTable.h"
#include "NiAVObject.h"
#include "NiControllerManager.h"
#include "NiKfmDefinition.h"
#include "NiObjectStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

namespace
{
constexpr float FRAME = 1.0f / 30.0f;

} // namespace

struct ActorEventRecord
{
    std::uint32_t m_uiType;
    std::int32_t m_iId;
    std::string m_kKey;
    float m_fNow;
    float m_fEventTime;
};

class ActorRecordingSink : public NiActorEventSink
{
public:
    void OnSequenceStarted(NiActorManager*, std::int32_t iId, float fNow, float fTime) override
    {
        m_kEvents.push_back({ACT_EVT_STARTED, iId, "", fNow, fTime});
    }
    void OnSequenceStopped(NiActorManager*, std::int32_t iId, float fNow, float fTime) override
    {
        m_kEvents.push_back({ACT_EVT_STOPPED, iId, "", fNow, fTime});
    }
    void OnTextKey(NiActorManager*, std::int32_t iId, const NiInternedString& kKey, NiActorKeyMatcher*, float fNow,
                   float fTime) override
    {
        m_kEvents.push_back({ACT_EVT_TEXT_KEY, iId, kKey.GetString(), fNow, fTime});
    }
    void OnEndKey(NiActorManager*, std::int32_t iId, float fNow, float fTime) override
    {
        m_kEvents.push_back({ACT_EVT_END_KEY, iId, "end", fNow, fTime});
    }

    const ActorEventRecord* Find(std::uint32_t uiType, std::int32_t iId, const char* pcKey = "",
                                 float fAfter = -1.0f) const
    {
        for (const ActorEventRecord& kEvent : m_kEvents)
        {
            if (kEvent.m_uiType == uiType && kEvent.m_iId == iId && kEvent.m_kKey == pcKey && kEvent.m_fNow > fAfter)
                return &kEvent;
        }
        return nullptr;
    }

    std::vector<ActorEventRecord> m_kEvents;
};

namespace
{
constexpr std::int32_t IDLE = 1, WALK = 2, WAVE = 3;
} // namespace

class NiActorManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const DemoCharacterFile& kFile : DemoCharacterFiles())
            m_kFiles.Add(kFile.m_kName, kFile.m_kBytes);
        m_spActor = NiActorManager::CreateFromFile("C:\\Demo\\Chars\\Figure.kfm", false, true);
        ASSERT_TRUE(m_spActor);
        Watch(m_spActor);
    }
    void TearDown() override { m_spActor = nullptr; }

    void Watch(NiActorManager* pkActor)
    {
        pkActor->SetEventSink(&m_kSink);
        pkActor->RegisterEvent(ACT_EVT_STARTED, NiActorManager::ACT_ANY_SEQUENCE);
        pkActor->RegisterEvent(ACT_EVT_STOPPED, NiActorManager::ACT_ANY_SEQUENCE);
        pkActor->RegisterEvent(ACT_EVT_END_KEY, NiActorManager::ACT_ANY_SEQUENCE);
        pkActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, WALK, "foot");
        pkActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, NiActorManager::ACT_ANY_SEQUENCE, "morph:mid");
    }

    // Frames at 30 per second from the frame after m_iFrame until the time, each updating the actor and its model.
    void RunUntil(float fTime, NiActorManager* pkActor = nullptr)
    {
        pkActor = pkActor ? pkActor : m_spActor.Get();
        while (Now() + FRAME <= fTime + 1e-4f)
        {
            ++m_iFrame;
            pkActor->UpdateActor(Now());
            pkActor->GetModelRoot()->Update(Now());
        }
    }
    float Now() const { return float(m_iFrame) * FRAME; }
    void Start(std::int32_t iId)
    {
        ASSERT_TRUE(m_spActor->SetTargetSequence(iId));
        m_spActor->UpdateActor(Now());
        m_spActor->GetModelRoot()->Update(Now());
    }

    MemoryFileTable m_kFiles;
    ActorRecordingSink m_kSink;
    NiRefPtr<NiActorManager> m_spActor;
    int m_iFrame = 0;
};

// Loading: three clips of one animation file read it once; the model root and the mapped ids.
TEST_F(NiActorManagerTest, LoadsTheCharacterReadingEachFileOnce)
{
    EXPECT_EQ(1u, m_kFiles.GetOpenCount("Figure.kf"));
    EXPECT_EQ(1u, m_kFiles.GetOpenCount("figure.NIF"));
    EXPECT_STREQ("C:\\Demo\\Chars\\", m_spActor->GetKfm()->GetBaseFolder());
    std::vector<std::int32_t> kIds = m_spActor->GetMappedIds();
    std::sort(kIds.begin(), kIds.end());
    EXPECT_EQ((std::vector<std::int32_t>{IDLE, WALK, WAVE}), kIds);
    EXPECT_EQ(std::string("walk"), m_spActor->FindSequence(WALK)->GetName().GetString());
    EXPECT_EQ(m_spActor->GetControllerManager(), m_spActor->FindSequence(IDLE)->GetOwner());
    EXPECT_FALSE(m_spActor->SetTargetSequence(9));
}

// The first target starts at once with its started event in the same update; the current id again changes
// nothing; no sequence stops the current one at once with a stopped event.
TEST_F(NiActorManagerTest, FirstTargetStartsAtOnceAndNoSequenceStops)
{
    Start(IDLE);
    EXPECT_EQ(IDLE, m_spActor->GetCurrentId());
    const ActorEventRecord* pkStarted = m_kSink.Find(ACT_EVT_STARTED, IDLE);
    ASSERT_TRUE(pkStarted);
    EXPECT_EQ(0.0f, pkStarted->m_fNow);
    EXPECT_NE(SEQ_IDLE, m_spActor->GetCurrentSequence()->GetActivity());

    RunUntil(0.5f);
    const std::size_t uiEvents = m_kSink.m_kEvents.size();
    EXPECT_TRUE(m_spActor->SetTargetSequence(IDLE));
    RunUntil(0.6f);
    EXPECT_EQ(uiEvents, m_kSink.m_kEvents.size());
    EXPECT_EQ(0u, m_spActor->GetTransitionState());

    NiControllerSequence* pkIdle = m_spActor->GetCurrentSequence();
    ASSERT_TRUE(m_spActor->SetTargetSequence(NiActorManager::ACT_NO_SEQUENCE));
    const float fAsked = Now();
    RunUntil(0.7f);
    EXPECT_EQ(NiActorManager::ACT_NO_SEQUENCE, m_spActor->GetCurrentId());
    EXPECT_EQ(SEQ_IDLE, pkIdle->GetActivity());
    const ActorEventRecord* pkStopped = m_kSink.Find(ACT_EVT_STOPPED, IDLE);
    ASSERT_TRUE(pkStopped);
    EXPECT_NEAR(fAsked + FRAME, pkStopped->m_fNow, 1e-4f); // the first update after the request
}

// idle -> walk blends at idle's "end" key into walk's "start": pending until then, over 0.25 s afterwards.
TEST_F(NiActorManagerTest, BlendStartsAtTheSourceKeyWithTheDestinationKey)
{
    Start(IDLE);
    RunUntil(0.5f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(WALK));
    RunUntil(0.5f + FRAME);
    EXPECT_TRUE(m_spActor->IsBlendPending());
    EXPECT_EQ(1u, m_spActor->GetTransitionState());
    EXPECT_NEAR(2.0f, m_spActor->GetTransitionStart(), 1e-4f);
    EXPECT_NEAR(2.25f, m_spActor->GetTransitionEnd(), 1e-4f);
    EXPECT_EQ(SEQ_IDLE, m_spActor->FindSequence(WALK)->GetActivity());

    RunUntil(2.0f + FRAME);
    EXPECT_FALSE(m_spActor->IsBlendPending());
    EXPECT_NE(SEQ_IDLE, m_spActor->FindSequence(WALK)->GetActivity());
    EXPECT_EQ(IDLE, m_spActor->GetCurrentId());
    RunUntil(2.3f);
    EXPECT_EQ(WALK, m_spActor->GetCurrentId());
    // Entered at "start": the next "foot" (0.25 into the clip) comes a quarter second after the blend ended.
    RunUntil(2.7f);
    const ActorEventRecord* pkFoot = m_kSink.Find(ACT_EVT_TEXT_KEY, WALK, "foot");
    ASSERT_TRUE(pkFoot);
    EXPECT_NEAR(2.5f, pkFoot->m_fEventTime, FRAME);
    const ActorEventRecord* pkStopped = m_kSink.Find(ACT_EVT_STOPPED, IDLE);
    ASSERT_TRUE(pkStopped);
    EXPECT_NEAR(2.0f, pkStopped->m_fEventTime, 1e-4f);
}

// A morph (walk -> idle) and a cross-fade (walk -> wave, set in the shared definition) end at start + duration.
TEST_F(NiActorManagerTest, MorphAndCrossFadeEndAtStartPlusDuration)
{
    ASSERT_EQ(KFM_OK, m_spActor->GetKfm()->SetTransition(WALK, WAVE, KFM_TRANS_CROSSFADE, 0.4f));
    const struct
    {
        std::int32_t iTo;
        std::uint32_t uiState;
        float fDuration;
    } akCases[] = {{IDLE, 2, 0.5f}, {WAVE, 3, 0.4f}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.iTo);
        m_spActor->ResetPlayback();
        Start(WALK);
        RunUntil(Now() + 0.3f);
        ASSERT_TRUE(m_spActor->SetTargetSequence(kCase.iTo));
        RunUntil(Now() + FRAME);
        const float fStart = Now();
        EXPECT_EQ(kCase.uiState, m_spActor->GetTransitionState());
        EXPECT_FLOAT_EQ(fStart, m_spActor->GetTransitionStart());
        EXPECT_FLOAT_EQ(fStart + kCase.fDuration, m_spActor->GetTransitionEnd());
        RunUntil(fStart + kCase.fDuration - 0.5f * FRAME);
        EXPECT_EQ(WALK, m_spActor->GetCurrentId());
        RunUntil(fStart + kCase.fDuration + FRAME);
        EXPECT_EQ(kCase.iTo, m_spActor->GetCurrentId());
        EXPECT_EQ(0u, m_spActor->GetTransitionState());
        const ActorEventRecord* pkStarted = m_kSink.Find(ACT_EVT_STARTED, kCase.iTo, "", fStart);
        ASSERT_TRUE(pkStarted);
        EXPECT_NEAR(fStart + kCase.fDuration, pkStarted->m_fEventTime, 1e-4f);
    }
}

// idle -> wave chains through walk: walk stays until 0.0333 s before its "end" key, then blends into wave.
TEST_F(NiActorManagerTest, ChainStepWaitsUntilShortlyBeforeTheEndKey)
{
    Start(IDLE);
    RunUntil(0.2f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(WAVE));
    RunUntil(0.2f + FRAME);
    EXPECT_TRUE(m_spActor->IsChaining());
    EXPECT_EQ(WALK, m_spActor->GetNextId());
    RunUntil(2.25f);
    EXPECT_EQ(IDLE, m_spActor->GetCurrentId());
    RunUntil(2.25f + FRAME); // the blend is over: walk is current
    EXPECT_EQ(WALK, m_spActor->GetCurrentId());
    RunUntil(Now() + FRAME); // the chain takes walk off its list and schedules the step
    const float fPopped = Now();
    const float fStep = m_spActor->GetChainStepTime();
    ASSERT_NE(-FLT_MAX, fStep);
    const float fEnd = m_spActor->FindSequence(WALK)->TimeOfNextKeyByName("end", fPopped);
    EXPECT_NEAR(fEnd - NiActorManager::CHAIN_END_LEAD, fStep, 1e-4f);
    RunUntil(fStep);
    EXPECT_EQ(0u, m_spActor->GetTransitionState());
    RunUntil(fStep + FRAME);
    EXPECT_EQ(WAVE, m_spActor->GetNextId());
    RunUntil(fStep + 0.4f);
    EXPECT_EQ(WAVE, m_spActor->GetCurrentId());
    EXPECT_FALSE(m_spActor->IsChaining());
    // Each sequence started and stopped once.
    for (std::int32_t iId : {IDLE, WALK})
    {
        const auto uiStops =
            std::count_if(m_kSink.m_kEvents.begin(), m_kSink.m_kEvents.end(),
                          [&](const ActorEventRecord& k) { return k.m_uiType == ACT_EVT_STOPPED && k.m_iId == iId; });
        EXPECT_EQ(1, uiStops) << iId;
    }
}

// Predicted times: every event is sent in the first update after its time, and the times are where the clips put
// the keys (idle's "morph:mid" at 1 s and its "end" at 2 s after it started at 0; walk's keys a whole span apart).
TEST_F(NiActorManagerTest, PredictedTimesMatchTheDispatch)
{
    Start(IDLE);
    RunUntil(2.5f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(WALK));
    RunUntil(6.5f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(IDLE));
    RunUntil(8.0f);
    ASSERT_GT(m_kSink.m_kEvents.size(), 10u);
    for (const ActorEventRecord& kEvent : m_kSink.m_kEvents)
    {
        SCOPED_TRACE(std::to_string(kEvent.m_uiType) + " " + std::to_string(kEvent.m_iId) + " " + kEvent.m_kKey);
        EXPECT_GE(kEvent.m_fNow, kEvent.m_fEventTime);
        EXPECT_LE(kEvent.m_fNow - kEvent.m_fEventTime, FRAME + 1e-4f);
    }
    const ActorEventRecord* pkMid = m_kSink.Find(ACT_EVT_TEXT_KEY, IDLE, "morph:mid");
    ASSERT_TRUE(pkMid);
    EXPECT_NEAR(1.0f, pkMid->m_fEventTime, 1e-4f);
    const ActorEventRecord* pkEnd = m_kSink.Find(ACT_EVT_END_KEY, IDLE, "end");
    ASSERT_TRUE(pkEnd);
    EXPECT_NEAR(2.0f, pkEnd->m_fEventTime, 1e-4f);
    std::vector<float> kFeet;
    for (const ActorEventRecord& kEvent : m_kSink.m_kEvents)
    {
        if (kEvent.m_iId == WALK && kEvent.m_kKey == "foot")
            kFeet.push_back(kEvent.m_fEventTime);
    }
    ASSERT_GE(kFeet.size(), 3u);
    for (std::size_t i = 1; i < kFeet.size(); i++)
        EXPECT_NEAR(1.0f, kFeet[i] - kFeet[i - 1], 1e-3f);
}

// The same registration twice is kept once; a text-key registration needs a key.
TEST_F(NiActorManagerTest, RegistrationsAreKeptOnce)
{
    const std::uint32_t uiCount = m_spActor->GetRegistrationCount();
    EXPECT_TRUE(m_spActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, WALK, "foot"));
    EXPECT_TRUE(m_spActor->RegisterEvent(ACT_EVT_END_KEY, NiActorManager::ACT_ANY_SEQUENCE));
    EXPECT_EQ(uiCount, m_spActor->GetRegistrationCount());
    EXPECT_FALSE(m_spActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, WALK, ""));
    EXPECT_FALSE(m_spActor->RegisterEvent(ACT_EVT_TEXT_KEY, WALK, nullptr));
    EXPECT_TRUE(m_spActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, WAVE, "hand"));
    EXPECT_EQ(uiCount + 1, m_spActor->GetRegistrationCount());

    Start(WALK);
    RunUntil(2.0f);
    std::vector<float> kFeet;
    for (const ActorEventRecord& kEvent : m_kSink.m_kEvents)
    {
        if (kEvent.m_kKey == "foot")
            kFeet.push_back(kEvent.m_fEventTime);
    }
    EXPECT_EQ(2u, kFeet.size()); // one event per passed key, not one per registration call
}

// A clone shares the definition and the registrations and plays its own copies of the clips.
TEST_F(NiActorManagerTest, CloneSharesDefinitionAndRegistrations)
{
    NiRefPtr<NiActorManager> spClone = m_spActor->CloneActor();
    ASSERT_TRUE(spClone);
    EXPECT_EQ(m_spActor->GetKfm(), spClone->GetKfm());
    ASSERT_EQ(m_spActor->GetRegistrationCount(), spClone->GetRegistrationCount());
    for (std::uint32_t i = 0; i < spClone->GetRegistrationCount(); i++)
        EXPECT_EQ(m_spActor->GetRegistrationAt(i), spClone->GetRegistrationAt(i));
    EXPECT_NE(m_spActor->GetModelRoot(), spClone->GetModelRoot());
    for (std::int32_t iId : {IDLE, WALK, WAVE})
    {
        NiControllerSequence* pkCopy = spClone->FindSequence(iId);
        ASSERT_TRUE(pkCopy);
        EXPECT_NE(m_spActor->FindSequence(iId), pkCopy);
        EXPECT_EQ(m_spActor->FindSequence(iId)->GetName(), pkCopy->GetName());
        EXPECT_EQ(spClone->GetControllerManager(), pkCopy->GetOwner());
    }
    EXPECT_EQ(&m_kSink, spClone->GetEventSink());
    ASSERT_TRUE(spClone->SetTargetSequence(WAVE));
    spClone->UpdateActor(0.0f);
    EXPECT_TRUE(m_kSink.Find(ACT_EVT_STARTED, WAVE));
    EXPECT_EQ(SEQ_IDLE, m_spActor->FindSequence(WAVE)->GetActivity());
}

// Renumbering during a chain: target, chain list, id map, registrations and queued events all follow.
TEST_F(NiActorManagerTest, RekeyRenumbersEveryUse)
{
    Start(IDLE);
    ASSERT_TRUE(m_spActor->SetTargetSequence(WAVE));
    RunUntil(2.4f); // walk is current, on the chain's way to wave
    ASSERT_EQ(WALK, m_spActor->GetCurrentId());
    ASSERT_TRUE(m_spActor->IsChaining());
    ASSERT_EQ(KFM_OK, m_spActor->RekeySequence(WAVE, 30));
    ASSERT_EQ(KFM_OK, m_spActor->RekeySequence(WALK, 20));
    EXPECT_EQ(KFM_NO_SEQUENCE, m_spActor->RekeySequence(WALK, 21));
    EXPECT_EQ(20, m_spActor->GetCurrentId());
    EXPECT_EQ(30, m_spActor->GetTargetId());
    const auto& kChain = m_spActor->GetChainIds();
    EXPECT_NE(kChain.end(), std::find(kChain.begin(), kChain.end(), 30));
    EXPECT_EQ(kChain.end(), std::find(kChain.begin(), kChain.end(), WAVE));
    EXPECT_FALSE(m_spActor->FindSequence(WALK));
    EXPECT_EQ(std::string("walk"), m_spActor->FindSequence(20)->GetName().GetString());
    EXPECT_TRUE(m_spActor->GetKfm()->FindTransition(20, 30));
    bool bFootRegistration = false;
    for (std::uint32_t i = 0; i < m_spActor->GetRegistrationCount(); i++)
    {
        EXPECT_NE(WALK, m_spActor->GetRegistrationAt(i)->m_iSequenceId);
        bFootRegistration = bFootRegistration || m_spActor->GetRegistrationAt(i)->m_iSequenceId == 20;
    }
    EXPECT_TRUE(bFootRegistration);
    bool bQueuedWalk = false;
    for (const NiActorEvent& kEvent : m_spActor->GetEventQueue())
    {
        EXPECT_NE(WALK, kEvent.m_iSequenceId);
        bQueuedWalk = bQueuedWalk || kEvent.m_iSequenceId == 20;
    }
    EXPECT_TRUE(bQueuedWalk);
    RunUntil(4.0f);
    EXPECT_EQ(30, m_spActor->GetCurrentId());
    EXPECT_TRUE(m_kSink.Find(ACT_EVT_STOPPED, 20));
}

// Transitions that cannot be played: a chain step to a sequence that did not load ends the chain with the target
// pending; a blend whose source key the clip lacks starts at once; a definition nested past 1000 entries loads and
// plays without walking forever.
TEST_F(NiActorManagerTest, UnplayableTransitionsLeaveTheTargetPending)
{
    NiKfmDefinition* pkKfm = m_spActor->GetKfm();
    pkKfm->SetSequence(9, "Missing.kf", 0);
    pkKfm->SetTransition(IDLE, WAVE, KFM_TRANS_CHAIN, 0.0f);
    ASSERT_EQ(KFM_OK, pkKfm->AddChainStep(IDLE, WAVE, 9, -1.0f));
    pkKfm->SetTransition(IDLE, 9, KFM_TRANS_BLEND, 0.2f);
    Start(IDLE);
    ASSERT_TRUE(m_spActor->SetTargetSequence(WAVE));
    RunUntil(1.0f);
    EXPECT_EQ(IDLE, m_spActor->GetCurrentId());
    EXPECT_FALSE(m_spActor->IsChaining());
    EXPECT_EQ(WAVE, m_spActor->GetTargetId());
    EXPECT_EQ(0u, m_spActor->GetTransitionState());

    pkKfm->SetTransition(IDLE, WAVE, KFM_TRANS_BLEND, 0.2f);
    ASSERT_EQ(KFM_OK, pkKfm->AddKeyPair(IDLE, WAVE, "nokey", "hand"));
    RunUntil(1.0f + FRAME);
    EXPECT_EQ(1u, m_spActor->GetTransitionState());
    EXPECT_FALSE(m_spActor->IsBlendPending());
    EXPECT_FLOAT_EQ(Now(), m_spActor->GetTransitionStart());
    RunUntil(1.5f);
    EXPECT_EQ(WAVE, m_spActor->GetCurrentId());
}

// The entry points through which the game's kinds of the manager settle the playback.
class SettlingActor : public NiActorManager
{
public:
    using NiActorManager::CompleteRefusedTransition;
    using NiActorManager::NiActorManager;
    using NiActorManager::RetargetWithoutLookup;
};

// A transition completed at once, as a kind does when the controller manager refused it: the next sequence is
// current at full weight and the transition is over; with nothing waiting nothing changes. A target set without
// the lookup starts the playback over and waits as the target.
TEST_F(NiActorManagerTest, KindsCompleteARefusedTransitionAndRetargetWithoutTheLookup)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    ASSERT_EQ(KFM_OK, spKfm->LoadFromFile("C:\\Demo\\Chars\\Figure.kfm"));
    spKfm->SetBaseFolder("C:\\Demo\\Chars\\");
    NiRefPtr<SettlingActor> spActor = new SettlingActor(spKfm, false);
    NiObjectStream kStream;
    ASSERT_TRUE(spActor->LoadFiles(kStream));
    EXPECT_FALSE(spActor->CompleteRefusedTransition(0.0f, false));
    EXPECT_EQ(NiActorManager::ACT_NO_SEQUENCE, spActor->GetCurrentId());

    ASSERT_TRUE(spActor->SetTargetSequence(WALK));
    RunUntil(0.3f, spActor);
    ASSERT_TRUE(spActor->SetTargetSequence(IDLE));
    RunUntil(Now() + FRAME, spActor);
    ASSERT_EQ(2u, spActor->GetTransitionState()); // the morph into idle is under way
    NiControllerSequence* pkIdle = spActor->FindSequence(IDLE);
    EXPECT_TRUE(spActor->CompleteRefusedTransition(Now(), false));
    EXPECT_EQ(IDLE, spActor->GetCurrentId());
    EXPECT_EQ(pkIdle, spActor->GetCurrentSequence());
    EXPECT_EQ(nullptr, spActor->GetNextSequence());
    EXPECT_EQ(NiActorManager::ACT_NO_SEQUENCE, spActor->GetNextId());
    EXPECT_EQ(0u, spActor->GetTransitionState());
    EXPECT_FALSE(spActor->IsBlendPending());
    EXPECT_NE(SEQ_IDLE, pkIdle->GetActivity());
    EXPECT_FLOAT_EQ(1.0f, pkIdle->GetPlayWeight());
    RunUntil(Now() + 0.5f, spActor);
    EXPECT_EQ(IDLE, spActor->GetCurrentId());

    spActor->RetargetWithoutLookup(9); // an id the definition does not have
    EXPECT_EQ(9, spActor->GetTargetId());
    EXPECT_EQ(NiActorManager::ACT_NO_SEQUENCE, spActor->GetCurrentId());
    EXPECT_EQ(nullptr, spActor->GetCurrentSequence());
    EXPECT_EQ(SEQ_IDLE, pkIdle->GetActivity());
}

TEST_F(NiActorManagerTest, HostileDefinitionsLoadAndPlaySafely)
{
    for (const KfmFixture& kFixture : KfmFixtureFiles())
    {
        SCOPED_TRACE(kFixture.m_kName);
        m_kFiles.Add(kFixture.m_kName, kFixture.m_kFile);
        NiRefPtr<NiActorManager> spActor =
            NiActorManager::CreateFromFile(("Chars\\" + kFixture.m_kName).c_str(), false, true);
        ASSERT_EQ(kFixture.m_uiResult == 0, bool(spActor));
        if (!spActor)
            continue;
        Watch(spActor);
        EXPECT_FALSE(spActor->SetTargetSequence(9)); // the sequence whose file is missing never loads
        int iFrame = 0;
        for (std::int32_t iTarget : {IDLE, WAVE, WALK, IDLE})
        {
            spActor->SetTargetSequence(iTarget);
            for (int i = 0; i < 60; i++, iFrame++)
            {
                spActor->UpdateActor(float(iFrame) * FRAME);
                spActor->GetModelRoot()->Update(float(iFrame) * FRAME);
            }
        }
        EXPECT_NE(NiActorManager::ACT_NO_SEQUENCE, spActor->GetCurrentId());
    }
}

// Creation fails without the model file, or when the model has no object of the root name.
TEST_F(NiActorManagerTest, CreationNeedsTheModelAndItsRoot)
{
    KfmSpec kSpec = KfmSampleSpec();
    kSpec.m_kModel = "Nowhere.nif";
    m_kFiles.Add("nomodel.kfm", KfmBinaryFile(kSpec, 0x02020000));
    EXPECT_FALSE(NiActorManager::CreateFromFile("nomodel.kfm", false, true));
    kSpec = KfmSampleSpec();
    kSpec.m_kRoot = "Tail";
    m_kFiles.Add("noroot.kfm", KfmBinaryFile(kSpec, 0x02020000));
    EXPECT_FALSE(NiActorManager::CreateFromFile("noroot.kfm", false, true));
    NiRefPtr<NiActorManager> spUnloaded = NiActorManager::CreateFromFile("noroot.kfm", false, false);
    ASSERT_TRUE(spUnloaded);
    EXPECT_TRUE(spUnloaded->GetMappedIds().empty());
    EXPECT_FALSE(NiActorManager::CreateFromFile("absent.kfm", false, true));
}

// A sink may change the queue while it is being sent: a reset from inside the end-key event empties it, and
// nothing queued before the reset is sent afterwards.
TEST_F(NiActorManagerTest, SinkMayResetDuringDispatch)
{
    class ResettingSink : public ActorRecordingSink
    {
    public:
        void OnEndKey(NiActorManager* pkActor, std::int32_t iId, float fNow, float fTime) override
        {
            ActorRecordingSink::OnEndKey(pkActor, iId, fNow, fTime);
            pkActor->ResetPlayback();
        }
    } kSink;
    m_spActor->SetEventSink(&kSink);
    Start(WALK);
    RunUntil(1.5f);
    const ActorEventRecord* pkEnd = kSink.Find(ACT_EVT_END_KEY, WALK, "end");
    ASSERT_TRUE(pkEnd);
    EXPECT_EQ(NiActorManager::ACT_NO_SEQUENCE, m_spActor->GetCurrentId());
    EXPECT_TRUE(m_spActor->GetEventQueue().empty());
    EXPECT_EQ(pkEnd, &kSink.m_kEvents.back());
}
