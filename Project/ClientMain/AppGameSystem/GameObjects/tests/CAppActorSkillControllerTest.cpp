// The actor skill controller: text keys of the playing animation reach the actor (footsteps and the skill's
// events), the shot key sends the pending results in projectiles (split over several), and the text-key events
// place effects, sounds and camera shakes where and for whom they belong.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActRecordSeeds.h"
#include "ActorAnimFixture.h"
#include "AppActRecords.h"
#include "AppGameAccessors.h"
#include "AppTextKeyXml.h"
#include "CAppActorModelInstance.h"
#include "CAppActorSkillController.h"
#include "CAppAttackEventTarget.h"
#include "CAppCameraShakeInfo.h"
#include "CAppMonsterActor.h"
#include "CAppSequenceEvent.h"
#include "CAppSkillVisualView.h"
#include "CAppUserActor.h"
#include "CombatServices.h"
#include "NiNode.h"

namespace
{
// A skill's visuals as the tests set them.
class TestVisual : public CAppSkillVisualView
{
public:
    // The same key binding serves cast and release, so an event added with AddEvent answers for
    // both; only the motion id differs, 302 for the release and 301 for the cast. The caller
    // receives a pointer into this object, which therefore has to outlive its use.
    int32_t FindMotion(bool bRelease, int32_t, const AppTextKeyXml::CAppTextKeyEventBinding*& pkTextKeys) const override
    {
        pkTextKeys = &m_kTextKeys;
        return bRelease ? 302 : 301;
    }
    // Only slot 0 has a trail; any other slot returns false and leaves the three names untouched.
    bool GetTrailNames(int32_t iSlot, const char* apcNames[3]) const override
    {
        if (iSlot != 0)
            return false;
        apcNames[0] = "trail.dds";
        apcNames[1] = "main";
        apcNames[2] = "base";
        return true;
    }
    // Switching m_bShot off means the skill has no shot at all. A count of 0 is a different case:
    // the call still succeeds and the controller itself has to cope with zero projectiles.
    bool GetShot(CAppSkillShot& kShot) const override
    {
        if (!m_bShot)
            return false;
        kShot.m_pcFireNode = "fire_dummy";
        kShot.m_pcHitNode = "hit_dummy";
        kShot.m_iCount = m_iCount;
        kShot.m_fSpeed = 900.0f;
        kShot.m_kNames.m_pcProjectile = "arrow.nif";
        return true;
    }
    // The false return past the end of the list is what tells a caller that walks the indices to
    // stop. The event is copied out, so a test may replace the lists between calls.
    bool GetEffectEvent(bool bRelease, std::size_t uiIndex, CAppSkillEffectEvent& kEvent) const override
    {
        const std::vector<CAppSkillEffectEvent>& kEvents = bRelease ? m_kRelease : m_kCast;
        if (uiIndex >= kEvents.size())
            return false;
        kEvent = kEvents[uiIndex];
        return true;
    }
    // Events under one key share one list, created on the first call and passed to the binding by
    // raw pointer. Their index follows the order of the calls, which the shake test relies on when
    // it fetches event 3.
    void AddEvent(const char* pcKey, int32_t iType, const char* pcName, const char* pcDummy, int32_t iTarget)
    {
        AppTextKeyXml::CAppTextKeyEventList* pkList = m_kTextKeys.GetList(pcKey);
        if (!pkList)
        {
            pkList = new AppTextKeyXml::CAppTextKeyEventList(pcKey);
            m_kTextKeys.SetList(pkList);
        }
        pkList->AddEvent(iType, pcName, pcDummy, iTarget);
    }

    AppTextKeyXml::CAppTextKeyEventBinding m_kTextKeys;
    std::vector<CAppSkillEffectEvent> m_kCast;
    std::vector<CAppSkillEffectEvent> m_kRelease;
    bool m_bShot = true;
    // The default of three makes an uneven split visible: 100 damage becomes 33, 33 and 34.
    int32_t m_iCount = 3;
};

// A looping sound's state as the sound layer would see it.
struct LoopRecord
{
    std::string m_kFile;
    bool m_bMuted = false;
    bool m_bStopped = false;
};

// Reports to a record that lives longer than the sound itself, so a test can still read the state
// after the controller has dropped the sound.
class RecordingLoop : public CAppLoopSound
{
public:
    explicit RecordingLoop(LoopRecord* pkRecord) : m_pkRecord(pkRecord) {}
    // Destruction is the only stop signal there is: whoever owns the loop ends it by letting go of
    // the unique_ptr.
    ~RecordingLoop() override { m_pkRecord->m_bStopped = true; }
    void SetMuted(bool bMuted) override { m_pkRecord->m_bMuted = bMuted; }

private:
    // Not owned. SkillServices keeps each record in its own allocation, so this address stays
    // valid while the list of loops grows.
    LoopRecord* m_pkRecord;
};

class SkillServices : public CombatServices
{
public:
    // The muted state at the start is recorded as well, which lets a test tell a loop that began
    // muted from one muted later through SetMuted. The caller owns the returned sound, while the
    // record stays here.
    std::unique_ptr<CAppLoopSound> StartLoopSound(const char* pcFile, const NiVector3&, bool bMuted) override
    {
        m_kLoops.push_back(std::make_unique<LoopRecord>(LoopRecord{pcFile, bMuted}));
        return std::make_unique<RecordingLoop>(m_kLoops.back().get());
    }
    // The code has to match the one SetUp writes into the skill row; any other code has no visual.
    const CAppSkillVisualView* FindSkillVisual(const char* pcCode) override
    {
        return std::string(pcCode) == "sk000001" ? &m_kVisual : nullptr;
    }
    bool IsCameraShakeOn() override { return m_bShakeOption; }
    // Flattens a shake into amplitude, frequency, duration and kind, in that order, so that a test
    // compares it with a plain list such as 12, 30, 0.5, 2.
    void StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind) override
    {
        m_kShakes.push_back({kShake.m_fAmplitude, kShake.m_fFrequency, kShake.m_fDuration, float(iKind)});
    }
    // Claims every key as played, whatever its name, so the recorded list shows exactly which keys
    // the actor passed on.
    bool PlayFootstepKey(const char* pcKey, const NiVector3&) override
    {
        m_kKeys.push_back(pcKey);
        return true;
    }

    TestVisual m_kVisual;
    std::vector<std::unique_ptr<LoopRecord>> m_kLoops;
    bool m_bShakeOption = true;
    std::vector<std::vector<float>> m_kShakes;
    std::vector<std::string> m_kKeys;
};

// Nothing here keeps the node, so the caller has to attach it to a parent.
NiNode* Named(const char* pcName)
{
    NiNode* pkNode = new NiNode(0);
    pkNode->SetName(pcName);
    return pkNode;
}

class SkillControllerTest : public CombatFixture
{
protected:
    void SetUp() override
    {
        CombatFixture::SetUp();
        // From here on the actors reach this fixture's recording services, so each effect, sound,
        // shake and visual lookup ends up in m_kSkill.
        InstallObjectServices(&m_kSkill);
        CAppSkillRow kRow;
        std::snprintf(kRow.m_acCode, sizeof kRow.m_acCode, "%s", "sk000001");
        kRow.m_iTargetKind = 1;
        // The key {2, 5} is the act kind and skill code that Act writes. An act thus finds this
        // row, and the row's code leads on to the test visual.
        m_kSkill.m_kSkillRows[{2, 5}] = kRow;
    }
    void TearDown() override
    {
        // The registry holds plain pointers to the actors, so it is emptied before they are
        // destroyed.
        Registry().Clear();
        m_kActors.clear();
        CombatFixture::TearDown();
    }
    // A monster with a model holding the named dummies, registered.
    template <class T = CAppMonsterActor> T* Actor(AppObjectID uiID, std::vector<const char*> kDummies)
    {
        auto* pkActor = new T(uiID);
        // The id doubles as the x coordinate, which puts every actor at a place of its own.
        pkActor->SetupAt(NiVector3(float(uiID), 0.0f, 0.0f));
        NiNode* pkRoot = new NiNode(0);
        for (const char* pcName : kDummies)
            pkRoot->AddChildNode(Named(pcName));
        // The model has no animation manager, so no key fires by itself; the tests call
        // OnAnimationTextKey directly.
        pkActor->CreateModel(new CAppActorModelInstance(pkRoot, nullptr), nullptr);
        // m_kActors owns the actor, and the returned pointer is valid until TearDown.
        m_kActors.emplace_back(pkActor);
        Registry().Register(uiID, pkActor);
        return pkActor;
    }
    // The caster's skill act on the target with one result of the damage.
    static void Act(CAppActorBase& kCaster, uint32_t uiTarget, int32_t iDamage, uint32_t uiSerial)
    {
        AppActSuccess kAct;
        kAct.m_uiCasterID = kCaster.GetObjectID();
        kAct.m_uiMainTargetID = uiTarget;
        kAct.m_uiActSerial = uiSerial;
        // Kind 2 with code 5 selects the skill row from SetUp.
        kAct.m_ucActKind = 2;
        kAct.m_usSkillCode = 5;
        AppActResultEntry kEntry;
        kEntry.m_uiTargetID = uiTarget;
        kEntry.m_iDamage = iDamage;
        kAct.m_kEntries = {kEntry};
        // The act goes through its byte form, so the actor parses it as a received record. Its
        // result then stays pending until a shot key, and the serial becomes the key under which
        // the attack events are filed.
        const std::vector<uint8_t> kRecord = WriteActSuccess(kAct);
        kCaster.OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
    }
    // Lists the damages filed under one act serial, target by target and result by result; the
    // first null ends each loop. The flat list does not show how results are grouped, so a test
    // that cares also asks GetTarget for the next index.
    static std::vector<int32_t> Shares(CAppCallbackActor& kActor, int32_t iKey)
    {
        std::vector<int32_t> kShares;
        for (int32_t i = 0; CAppAttackEventTarget* pkTarget = kActor.GetAttackEvents().GetTarget(iKey, i); i++)
            for (int32_t j = 0; CAppAttackResult* pkResult = pkTarget->GetResult(j); j++)
                kShares.push_back(pkResult->GetDamage());
        return kShares;
    }

    // Declared before the actors, so it is destroyed after them; a loop dying with its actor still
    // writes into a record held here.
    SkillServices m_kSkill;
    std::vector<std::unique_ptr<CAppActorBase>> m_kActors;
};

TEST(SkillControllerSplit, ADamageIsSharedOutWithTheRestInTheLastPart)
{
    // Each part but the last gets the quotient rounded toward zero, and the last takes what is
    // left, so the parts always add up. For 100 in 3 that is 33, 33 and 100 - 66 = 34; for 1 in 3
    // it is 0, 0, 1; for -7 in 2 it is -3 and -7 + 3 = -4.
    const struct
    {
        int32_t m_iDamage;
        int32_t m_iParts;
        std::vector<int32_t> m_kShares;
    } akCases[] = {{100, 3, {33, 33, 34}}, {10, 1, {10}}, {1, 3, {0, 0, 1}}, {-7, 2, {-3, -4}}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppActorSkillController::SplitDamage(kCase.m_iDamage, kCase.m_iParts), kCase.m_kShares)
            << kCase.m_iDamage << "/" << kCase.m_iParts;
}

TEST_F(SkillControllerTest, TheShotKeySendsThePendingResultInProjectilesThatShareItsDamage)
{
    // The node names match those GetShot hands out: the shot leaves from the caster's fire_dummy
    // and flies to the target's hit_dummy.
    CAppMonsterActor* pkCaster = Actor(1, {"fire_dummy"});
    Actor(2, {"hit_dummy"});
    Act(*pkCaster, 2, 100, 7);
    ASSERT_EQ(pkCaster->GetCombatResults().GetSize(), 1u);
    pkCaster->OnAnimationTextKey("atk_shot00");
    EXPECT_EQ(Shares(*pkCaster, 7), (std::vector<int32_t>{33, 33, 34}));
    // Sending the shot uses the result up, so a second shot key could not deal the damage again.
    EXPECT_TRUE(pkCaster->GetCombatResults().IsEmpty());

    // One projectile carries the whole result; "impact00" shoots as well.
    m_kSkill.m_kVisual.m_iCount = 1;
    Act(*pkCaster, 2, 80, 8);
    pkCaster->OnAnimationTextKey("impact00");
    EXPECT_EQ(Shares(*pkCaster, 8), (std::vector<int32_t>{80}));

    // No projectiles, no fire node or no target object: no event, the results stay pending.
    m_kSkill.m_kVisual.m_iCount = 0;
    Act(*pkCaster, 2, 50, 9);
    pkCaster->OnAnimationTextKey("shot00");
    EXPECT_EQ(pkCaster->GetAttackEvents().GetTarget(9, 0), nullptr);
    EXPECT_EQ(pkCaster->GetCombatResults().GetSize(), 1u);
    // Back to a count that shoots, so that the lacking fire node is the only thing holding back
    // the next shot. A fresh actor also keeps the result of act 9 out of this case.
    m_kSkill.m_kVisual.m_iCount = 2;
    CAppMonsterActor* pkUnarmed = Actor(3, {});
    Act(*pkUnarmed, 2, 50, 10);
    pkUnarmed->OnAnimationTextKey("shot00");
    EXPECT_EQ(pkUnarmed->GetAttackEvents().GetTarget(10, 0), nullptr);
    // No actor is registered under 99. The check asks for serial 11 alone, because the caster
    // still had act 9 pending when this act arrived.
    Act(*pkCaster, 99, 50, 11);
    pkCaster->OnAnimationTextKey("shot00");
    EXPECT_EQ(pkCaster->GetAttackEvents().GetTarget(11, 0), nullptr);
}

TEST_F(SkillControllerTest, AGroundSkillSendsEveryPendingResultToTheActPosition)
{
    // Target kind 3 turns the same skill into a ground skill; SetUp gives it kind 1.
    m_kSkill.m_kSkillRows[{2, 5}].m_iTargetKind = 3;
    CAppMonsterActor* pkCaster = Actor(1, {"fire_dummy"});
    Actor(2, {});
    Actor(3, {});
    // Built by hand because Act writes a single entry and no position.
    AppActSuccess kAct;
    kAct.m_uiCasterID = 1;
    kAct.m_uiMainTargetID = 2;
    kAct.m_uiActSerial = 4;
    kAct.m_ucActKind = 2;
    kAct.m_usSkillCode = 5;
    kAct.m_afActPosition[0] = 50.0f;
    AppActResultEntry kFirst;
    kFirst.m_uiTargetID = 2;
    kFirst.m_iDamage = 10;
    AppActResultEntry kSecond = kFirst;
    kSecond.m_uiTargetID = 3;
    kSecond.m_iDamage = 20;
    kAct.m_kEntries = {kFirst, kSecond};
    const std::vector<uint8_t> kRecord = WriteActSuccess(kAct);
    pkCaster->OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
    pkCaster->OnAnimationTextKey("shot00");
    // The damages arrive whole although the visual still asks for three projectiles, and neither
    // target has a hit_dummy: a shot at the ground is not split and needs no target node.
    EXPECT_EQ(Shares(*pkCaster, 4), (std::vector<int32_t>{10, 20}));
    // With no second target under this serial, both results travel in one event, in the order of
    // the act's entries.
    EXPECT_EQ(pkCaster->GetAttackEvents().GetTarget(4, 1), nullptr);
}

TEST_F(SkillControllerTest, TextKeyEventsPlaceEffectsSoundsAndShakesUnlessHidden)
{
    TestVisual& kVisual = m_kSkill.m_kVisual;
    // Without a shot, the key does nothing but run the events added below.
    kVisual.m_bShot = false;
    kVisual.AddEvent("impact01", AppTextKeyXml::CAppTextKeyEvent::EFFECT, "self.nif", "head",
                     AppTextKeyXml::CAppTextKeyEvent::SELF);
    kVisual.AddEvent("impact01", AppTextKeyXml::CAppTextKeyEvent::EFFECT, "other.nif", "hit_dummy",
                     AppTextKeyXml::CAppTextKeyEvent::OTHER);
    kVisual.AddEvent("impact01", AppTextKeyXml::CAppTextKeyEvent::SOUND, "area.wav", "",
                     AppTextKeyXml::CAppTextKeyEvent::AREA);
    kVisual.AddEvent("impact01", AppTextKeyXml::CAppTextKeyEvent::SHAKE, "", "", 0);
    // AddEvent takes no shake values, so they are written into the fourth event afterwards.
    AppTextKeyXml::CAppTextKeyEvent* pkShake = kVisual.m_kTextKeys.GetList("impact01")->GetEvent(3);
    pkShake->m_fImpact = 12.0f;
    pkShake->m_fFrequency = 30.0f;
    pkShake->m_fTime = 0.5f;
    pkShake->m_iShakeType = 2;

    CAppMonsterActor* pkCaster = Actor(1, {"head"});
    CAppMonsterActor* pkTarget = Actor(2, {"hit_dummy"});
    // The act supplies the target that the OTHER event needs. The visual has no release events
    // here, so the act itself adds nothing to the recorded effects.
    Act(*pkCaster, 2, 10, 1);
    pkCaster->OnAnimationTextKey("impact01");
    // The caster's own effect and the one on the target are recorded in separate lists; only the
    // second carries an owner, which must be the target and not the caster.
    EXPECT_EQ(m_kSkill.m_kEffects, (std::vector<std::string>{"self.nif"}));
    ASSERT_EQ(m_kSkill.m_kNodeEffects.size(), 1u);
    EXPECT_EQ(m_kSkill.m_kNodeEffects[0].m_kFile, "other.nif");
    EXPECT_EQ(m_kSkill.m_kNodeEffects[0].m_uiOwner, pkTarget->GetObjectID());
    EXPECT_EQ(m_kSkill.m_kSounds, (std::vector<std::string>{"area.wav"}));
    EXPECT_EQ(m_kSkill.m_kShakes, (std::vector<std::vector<float>>{{12.0f, 30.0f, 0.5f, 2.0f}}));
    // A key without events, and "l_toff", start nothing.
    pkCaster->OnAnimationTextKey("l_toff");
    pkCaster->OnAnimationTextKey("swing00");
    EXPECT_EQ(m_kSkill.m_kEffects.size(), 1u);
    EXPECT_EQ(m_kSkill.m_kTrails.size(), 0u);

    // Hidden: nothing is shown or heard; the shake still follows the option.
    pkCaster->SetHidden(true);
    pkCaster->OnAnimationTextKey("impact01");
    EXPECT_EQ(m_kSkill.m_kEffects.size(), 1u);
    EXPECT_EQ(m_kSkill.m_kNodeEffects.size(), 1u);
    EXPECT_EQ(m_kSkill.m_kSounds.size(), 1u);
    pkCaster->SetHidden(false);
    m_kSkill.m_bShakeOption = false;
    pkCaster->OnAnimationTextKey("impact01");
    // The first key made one shake and the hidden one a second; with the option off the third adds
    // none, so the count stays at 2. The effects skipped the hidden key instead and go from 1 to
    // 2.
    EXPECT_EQ(m_kSkill.m_kShakes.size(), 2u);
    EXPECT_EQ(m_kSkill.m_kEffects.size(), 2u);

    // Another player's skill never shakes the camera; the local player's does.
    m_kSkill.m_bShakeOption = true;
    // A player actor is needed here, since the monster above shook the camera without being the
    // avatar.
    CAppUserActor* pkPlayer = Actor<CAppUserActor>(5, {"head"});
    Act(*pkPlayer, 2, 10, 2);
    // Counting from here keeps the checks independent of the shakes recorded so far.
    const std::size_t uiShakes = m_kSkill.m_kShakes.size();
    pkPlayer->OnAnimationTextKey("impact01");
    EXPECT_EQ(m_kSkill.m_kShakes.size(), uiShakes);
    // Only the avatar id changes between the two identical keys, so it alone decides whether a
    // player's skill shakes.
    SetAvatarObjectID(5);
    pkPlayer->OnAnimationTextKey("impact01");
    EXPECT_EQ(m_kSkill.m_kShakes.size(), uiShakes + 1);
}

TEST_F(SkillControllerTest, CastAndReleaseEventsShowOnTheActorItsTargetsAndTheActPosition)
{
    TestVisual& kVisual = m_kSkill.m_kVisual;
    // The fields read: 0 for an effect or 1 for a sound, the file, the place (0 the caster, 1 the
    // act's targets, 2 the act position), the node and whether it loops. The last entry names a
    // node the caster lacks, so it must be skipped without stopping the others.
    kVisual.m_kCast = {{0, "cast.nif", 0, "head", false},
                       {1, "cast.wav", 0, "head", false},
                       {1, "loop.wav", 0, "head", true},
                       {0, "missing.nif", 0, "nowhere", false}};
    // The sound aimed at the targets is expected to stay silent: only area.wav, placed at the act
    // position, is heard.
    kVisual.m_kRelease = {{0, "hit.nif", 1, "hit_dummy", false},
                          {0, "area.nif", 2, "", false},
                          {1, "area.wav", 2, "", false},
                          {1, "other.wav", 1, "", false}};
    CAppMonsterActor* pkCaster = Actor(1, {"head"});
    CAppMonsterActor* pkTarget = Actor(2, {"hit_dummy"});
    CAppActorSkillController& kController = pkCaster->GetSkillController();
    // The controller takes its skill from this row, so this has to come before StartCast.
    ASSERT_TRUE(kController.Prepare(m_kSkill.FindSkillRow(2, 5)));

    kController.StartCast();
    EXPECT_TRUE(kController.IsCasting());
    ASSERT_EQ(m_kSkill.m_kActorEffects.size(), 1u);
    EXPECT_EQ(m_kSkill.m_kActorEffects[0].m_kFile, "cast.nif");
    EXPECT_EQ(m_kSkill.m_kActorEffects[0].m_uiOwner, 1u);
    // The one-shot sound plays once; the looping one is kept until the cast is cancelled.
    EXPECT_EQ(m_kSkill.m_kSounds, (std::vector<std::string>{"cast.wav"}));
    ASSERT_EQ(m_kSkill.m_kLoops.size(), 1u);
    EXPECT_EQ(m_kSkill.m_kLoops[0]->m_kFile, "loop.wav");
    EXPECT_FALSE(m_kSkill.m_kLoops[0]->m_bMuted);
    // Only the loop is held. The one-shot sound is not counted, as nothing has to stop it later.
    EXPECT_EQ(kController.GetCastSoundCount(), 1u);
    EXPECT_EQ(kController.GetCastEffects().GetCount(), 1u);
    kController.CancelCasting();
    EXPECT_FALSE(kController.IsCasting());
    EXPECT_TRUE(kController.GetCastEffects().IsEmpty());
    // The record turns to stopped when the controller destroys its sound, so this also proves that
    // the sound was let go.
    EXPECT_TRUE(m_kSkill.m_kLoops[0]->m_bStopped);
    EXPECT_EQ(kController.GetCastSoundCount(), 0u);
    EXPECT_EQ(m_kSkill.m_kReleased.size(), 1u);

    // The release shows on each act target and at the act position.
    Act(*pkCaster, 2, 10, 1);
    ASSERT_EQ(m_kSkill.m_kActorEffects.size(), 2u);
    EXPECT_EQ(m_kSkill.m_kActorEffects[1].m_kFile, "hit.nif");
    EXPECT_EQ(m_kSkill.m_kActorEffects[1].m_uiOwner, pkTarget->GetObjectID());
    EXPECT_EQ(m_kSkill.m_kEffects, (std::vector<std::string>{"area.nif"}));
    EXPECT_EQ(m_kSkill.m_kSounds, (std::vector<std::string>{"cast.wav", "area.wav"}));
    kController.Reset();
    EXPECT_TRUE(kController.GetReleaseEffects().IsEmpty());

    // A hidden actor starts no effect and no one-shot sound; its loop starts muted and is heard once it shows.
    pkCaster->SetHidden(true);
    // The loop has to start even while hidden, because showing the actor later only unmutes sounds
    // that already run.
    kController.StartCast();
    EXPECT_EQ(m_kSkill.m_kActorEffects.size(), 2u);
    EXPECT_EQ(m_kSkill.m_kSounds.size(), 2u);
    ASSERT_EQ(m_kSkill.m_kLoops.size(), 2u);
    EXPECT_TRUE(m_kSkill.m_kLoops[1]->m_bMuted);
    pkCaster->SetHidden(false);
    // The same loop is unmuted, not replaced by a new one.
    EXPECT_FALSE(m_kSkill.m_kLoops[1]->m_bMuted);
    EXPECT_FALSE(m_kSkill.m_kLoops[1]->m_bStopped);

    // A looping release sound goes with the release.
    kVisual.m_kRelease = {{1, "wind.wav", 2, "", true}};
    kController.StartRelease(1.0f);
    ASSERT_EQ(m_kSkill.m_kLoops.size(), 3u);
    EXPECT_EQ(kController.GetReleaseSoundCount(), 1u);
    // After the reset neither the cast's loop (index 1) nor the release's (index 2) may still
    // play.
    kController.Reset();
    EXPECT_TRUE(m_kSkill.m_kLoops[1]->m_bStopped);
    EXPECT_TRUE(m_kSkill.m_kLoops[2]->m_bStopped);
}

TEST_F(SkillControllerTest, ThePlayingAnimationsTextKeysReachTheActor)
{
    // The step key at 0.1 lies between the start and end keys, and the clip runs to 0.5, beyond
    // the last update below.
    auto spManager = MakeActorAnimManager({{111, "attack_00", {{"start", 0.0f}, {"foot01", 0.1f}, {"end", 0.5f}}}});
    ASSERT_TRUE(spManager);
    // Only this key is registered, so the start key does not show up in the recorded list.
    ASSERT_TRUE(spManager->RegisterEventForKey(ACT_EVT_TEXT_KEY, 111, "foot01"));
    NiNode* pkRoot = NiCastTo<NiNode>(spManager->GetModelRoot());
    ASSERT_NE(pkRoot, nullptr);
    // The model instance is given the raw pointer below, so the unique_ptr has to let go or the
    // manager would have two owners.
    CAppActorAnimManager* pkManager = spManager.release();
    // The model's event table, completed from its animations as the resource data does.
    CAppSequenceEventTable kTable;
    kTable.CreateFromActor(pkManager);
    // The manager keeps a pointer to the local table. The table is declared before the monster and
    // so outlives it.
    pkManager->SetSequenceEvents(&kTable);
    CAppMonsterActor kMonster(1);
    kMonster.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kMonster.CreateModel(new CAppActorModelInstance(pkRoot, pkManager), nullptr);
    // Footsteps are the local player's, while it moves.
    SetAvatarObjectID(1);
    kMonster.SetActionState(1);
    ASSERT_TRUE(pkManager->SetTargetSequence(111));
    // The key at 0.1 is crossed between 0.05 and 0.2 and must fire once; the step to 0.3 shows
    // that it does not repeat.
    for (float fTime : {0.0f, 0.05f, 0.2f, 0.3f})
        pkManager->Update(fTime);
    EXPECT_EQ(m_kSkill.m_kKeys, (std::vector<std::string>{"foot01"}));
    // The avatar id is set outside the fixture, so it is put back to a value that matches no actor
    // in these tests.
    SetAvatarObjectID(0xFFFFFFFFu);
}
} // namespace
