// The actor state callback driven through its states with a recording animation: the model's text-key events on
// the actor and its targets, the end of a sequence, the hit, dying and getting-up timers and the idle variants
// chosen by the actor's id.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ActorTestDoubles.h"
#include "AppActRecords.h"
#include "CAppCallBackObjectSkillCasting.h"
#include "CAppMonsterActor.h"
#include "CAppSequenceEvent.h"

namespace
{
class SoundServices : public ActorServices
{
public:
    void PlaySoundAt(const char* pcFile, const NiVector3& kAt) override { m_kPlayed.push_back(Where(pcFile, kAt)); }
    void CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t) override
    {
        m_kPlayed.push_back(Where(pcFile, NiVector3(fX, fY, fZ)));
    }
    static std::string Where(const char* pcFile, const NiVector3& kAt)
    {
        return std::string(pcFile) + "@" + std::to_string(int(kAt.x));
    }
    std::vector<std::string> m_kPlayed;
};

class CallBackObjectTest : public ActorFixture
{
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        InstallObjectServices(&m_kSounds);
    }
    // A node at x under the actor's node, as its attach node of the index.
    static void Dummy(CAppCallbackActor& kActor, int32_t iIndex, float fX)
    {
        NiRefPtr<NiNode> spNode = new NiNode;
        spNode->SetTranslate(NiVector3(fX, 0.0f, 0.0f));
        kActor.GetNode()->AddChildNode(spNode);
        kActor.GetNode()->Update(0.0f, true);
        kActor.SetAttachNode(iIndex, spNode);
    }
    // A sequence of the table with one key holding the events (type, target, dummy, id).
    static void AddKey(CAppSequenceEventTable& kTable, int32_t iSequence, const char* pcKey,
                       const std::vector<std::tuple<int32_t, int32_t, int32_t, const char*>>& kEvents)
    {
        if (!kTable.FindSequence(iSequence))
            kTable.AddSequence(iSequence, std::make_unique<CAppSequenceEvent>(iSequence, "seq"));
        auto spList = std::make_unique<CAppTextKeyEventList>(pcKey, 0.1f);
        for (const auto& [iType, iTarget, iDummy, pcId] : kEvents)
            spList->AddEvent(iType, iTarget, iDummy, pcId);
        kTable.FindSequence(iSequence)->AddTextKey(pcKey, std::move(spList));
        kTable.FindSequence(iSequence)->RegisterAllCallBackTextKey(nullptr);
    }
    void SetTime(float fTime) { m_kSounds.m_fTime = fTime; }

    SoundServices m_kSounds;
};

TEST_F(CallBackObjectTest, TextKeyEventsPlayOnTheActorOrOnItsTargetsEachAtItsOwnNodes)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {110});
    Dummy(kActor, 0, 1.0f);
    Dummy(kActor, 5, 5.0f);
    CAppMonsterActor kTarget(3);
    kTarget.SetupAt(NiVector3(100.0f, 0.0f, 0.0f));
    Equip(kTarget, {});
    Dummy(kTarget, 0, 110.0f); // at 210 in the world
    Dummy(kTarget, 2, 120.0f); // at 220
    CAppObjectRegistry::GetInstance()->Register(3, &kTarget);
    AppActSuccess kAct;
    kAct.m_uiCasterID = 1;
    kAct.m_uiMainTargetID = 3;
    AppActResultEntry kEntry;
    kEntry.m_uiTargetID = 3;
    kAct.m_kEntries = {kEntry};
    const std::vector<uint8_t> kRecord = WriteActSuccess(kAct);
    kActor.OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));

    CAppSequenceEventTable kTable;
    using E = CAppTextKeyEvent;
    AddKey(kTable, 110, "swing",
           {{E::TYPE_SOUND, E::TARGET_SELF, 5, "swing.wav"}, {E::TYPE_EFFECT, E::TARGET_OTHER, 2, "spark.nif"}});
    AddKey(kTable, 110, "shout", {{E::TYPE_SOUND, E::TARGET_OTHER, 2, "ouch.wav"}, {E::TYPE_ACTION, 0, 0, "x"}});
    pkAnimation->m_pkEvents = &kTable;

    // A "self" sound plays at dummy 0 whatever dummy it names; the "other" effect at the target's named dummy.
    kActor.OnAnimationKey(110, "swing");
    EXPECT_EQ(m_kSounds.m_kPlayed, (std::vector<std::string>{"swing.wav@1", "spark.nif@220"}));
    // An "other" sound plays at the target's dummy 0; an action event plays nothing.
    m_kSounds.m_kPlayed.clear();
    kActor.OnAnimationKey(110, "shout");
    EXPECT_EQ(m_kSounds.m_kPlayed, std::vector<std::string>{"ouch.wav@210"});
    // Keys of sequences or names the table does not hold play nothing.
    m_kSounds.m_kPlayed.clear();
    kActor.OnAnimationKey(111, "swing");
    kActor.OnAnimationKey(110, "none");
    EXPECT_TRUE(m_kSounds.m_kPlayed.empty());
    CAppObjectRegistry::GetInstance()->Unregister(3);
}

TEST_F(CallBackObjectTest, AnAttackEndsIntoTheHitPoseOnlyAfterItsStartAndTheHitPoseReturnsToIdleAfterFiveSeconds)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    Equip(kActor, {110, 100});
    kActor.ForceActionState(0, 0, 0);
    SetTime(10.0f);
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    ASSERT_EQ(kActor.GetCurrentSequence(), 110);
    CAppCallBackObjectSkillCasting& kCallback = kActor.GetStateCallback();
    // The end reported at the state's start is the replaced sequence's; another sequence's end is not this one's.
    kActor.OnAnimationEnded(110, 10.0f);
    kActor.OnAnimationEnded(100, 11.0f);
    EXPECT_EQ(kActor.GetActionState(), 2);
    EXPECT_FALSE(kCallback.IsSequenceEnded());
    kActor.OnAnimationEnded(110, 11.0f);
    EXPECT_EQ(kActor.GetActionState(), 7);
    EXPECT_EQ(kActor.GetCurrentSequence(), 100);
    for (int i = 0; i < 50; i++)
        kCallback.Update(11.0f + 0.1f * float(i + 1), 0.1f);
    EXPECT_EQ(kActor.GetActionState(), 7);
    kCallback.Update(16.1f, 0.1f);
    EXPECT_EQ(kActor.GetActionState(), 0);
}

TEST_F(CallBackObjectTest, ADyingActorLiesDeadOnlyAfterItsDeathLengthHasPassedAndBeenCountedDown)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {});
    pkAnimation->m_kLengths[40] = 1.0f;
    m_kSounds.m_uiTargetId = 1;
    SetTime(5.0f);
    ASSERT_TRUE(kActor.ForceActionState(8, 0, 0));
    CAppCallBackObjectSkillCasting& kCallback = kActor.GetStateCallback();
    EXPECT_FLOAT_EQ(kCallback.GetDeathDuration(), 1.0f);
    // The fall plays from its start.
    EXPECT_EQ(pkAnimation->m_kStartOffset, (std::map<int32_t, float>{{40, 0.0f}}));
    float fTime = 5.0f;
    int iFrames = 0;
    while (kActor.GetActionState() == 8 && iFrames < 100)
    {
        fTime += 0.25f;
        kCallback.Update(fTime, 0.25f);
        ++iFrames;
    }
    // 1 s of the sequence (4 frames), then the length counted down (4 more frames).
    EXPECT_EQ(iFrames, 8);
    EXPECT_EQ(kActor.GetActionState(), 9);
    EXPECT_EQ(kCallback.GetDeathDuration(), 0.0f);
    // The dead actor was the current target: it is released.
    EXPECT_EQ(m_kSounds.m_iReleaseTarget, 1);
    // Lying dead, the death sequence starts at its end: an actor created dead lies at once.
    EXPECT_EQ(kActor.GetCurrentSequence(), 40);
    EXPECT_FLOAT_EQ(pkAnimation->m_kStartOffset[40], 1.0f);
}

TEST_F(CallBackObjectTest, AnActorsIdChoosesTheSameIdleVariantEveryTimeAndNoVariantsPlayThePlainIdle)
{
    std::vector<int32_t> kChosen;
    for (int iRun = 0; iRun < 2; iRun++)
        for (AppObjectID uiID : {7u, 8u, 1234u})
        {
            CAppMonsterActor kActor(uiID);
            kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
            Equip(kActor, {1, 2, 3, 4, 5, 7});
            const CAppCallBackObjectSkillCasting& kCallback = kActor.GetStateCallback();
            EXPECT_EQ(kCallback.GetIdleVariants(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
            kChosen.push_back(kCallback.GetVariantIndex());
        }
    EXPECT_EQ(std::vector<int32_t>(kChosen.begin(), kChosen.begin() + 3),
              std::vector<int32_t>(kChosen.begin() + 3, kChosen.end()));
    for (int32_t iIndex : kChosen)
        EXPECT_LT(iIndex, 5);

    CAppMonsterActor kActor(9);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {});
    CAppCallBackObjectSkillCasting& kCallback = kActor.GetStateCallback();
    EXPECT_EQ(kCallback.GetVariantIndex(), CAppCallBackObjectSkillCasting::NO_VARIANT);
    kCallback.SetIdleVariants({});
    EXPECT_EQ(kCallback.GetVariantIndex(), CAppCallBackObjectSkillCasting::NO_VARIANT);
    SetTime(1.0f);
    ASSERT_TRUE(kActor.ForceActionState(0, 0, 0));
    pkAnimation->m_kPlayed.clear();
    kActor.OnAnimationEnded(0, 2.0f);
    EXPECT_EQ(pkAnimation->m_kPlayed, std::vector<int32_t>{0});
    // With variants the end of the idle plays one of them.
    pkAnimation->m_kLengths[2] = 1.0f;
    kCallback.SetIdleVariants({2});
    kActor.ForceActionState(0, 0, 0);
    pkAnimation->m_kPlayed.clear();
    kActor.OnAnimationEnded(0, 3.0f);
    EXPECT_EQ(pkAnimation->m_kPlayed, std::vector<int32_t>{2});
}
} // namespace
