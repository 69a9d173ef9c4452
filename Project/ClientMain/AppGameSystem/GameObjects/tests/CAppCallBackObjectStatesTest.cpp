// What the actor state callback does at text keys and on entering and leaving states, driven through its state
// tables with recording animations: a dash goes to the server's movement link record of the act (never to the
// target's spot), the first waiting hit lands at an impact key, only the local player's steps are heard and only
// while moving, two-part actions, weapon parts around skills and social actions, a monster's projectile, and the
// fishing steps.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ActorTestDoubles.h"
#include "AppActRecords.h"
#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppAttackEvent.h"
#include "CAppAttackEventTarget.h"
#include "CAppAttackResult.h"
#include "CAppCallBackObjectSkillCasting.h"
#include "CAppFishingState.h"
#include "CAppMonsterActor.h"
#include "CAppSequenceEvent.h"
#include "CAppUserActor.h"

namespace callbackstates
{
class StateServices : public ActorServices
{
public:
    void PlaySoundAt(const char* pcFile, const NiVector3&) override { m_kSounds.push_back(pcFile); }
    void CreateEffectAt(const char* pcFile, float, float, float, int32_t) override { m_kEffects.push_back(pcFile); }
    void ApplyAttackResult(const CAppAttackResult& kResult) override { m_kApplied.push_back(kResult.GetDamage()); }
    bool PlayFootstepKey(const char* pcKey, const NiVector3&) override
    {
        m_kSteps.push_back(pcKey);
        return true;
    }
    void HideLandMark() override { ++m_iLandMarkHidden; }
    NiNode* CreateFishingFloat(int32_t iKind, uint32_t, const NiVector3& kSpot) override
    {
        auto* pkFloat = new NiNode;
        pkFloat->SetName(iKind == 0 ? "float0" : "float1");
        pkFloat->SetTranslate(kSpot);
        pkFloat->Update(0.0f, true);
        return pkFloat;
    }
    void SetFishingLine(uint32_t, const NiVector3&, const NiVector3& kEnd) override { m_kLineEnds.push_back(kEnd); }
    void RemoveFishingLine(uint32_t) override { ++m_iLinesRemoved; }
    NiAVObject* LoadFishingCatch(int32_t iModel) override
    {
        auto* pkCatch = new NiNode;
        pkCatch->SetName(("catch" + std::to_string(iModel)).c_str());
        return pkCatch;
    }
    void EndFishing() override { ++m_iFishingEnds; }
    bool SceneHasRegionEffects() override { return m_bRegions; }
    // Region "west" below x -50, "east" from 1000, none between.
    NiRefPtr<NiNode> GetRegionEffectAt(const NiVector3& kAt) override
    {
        ++m_iRegionAsks;
        const char* pcName = kAt.x < -50.0f ? "west" : kAt.x >= 1000.0f ? "east" : nullptr;
        if (!pcName)
            return nullptr;
        if (!m_kRegions.count(pcName))
        {
            m_kRegions[pcName] = new NiNode;
            m_kRegions[pcName]->SetName(pcName);
        }
        return m_kRegions[pcName];
    }

    std::vector<std::string> m_kSounds, m_kEffects, m_kSteps;
    std::vector<int32_t> m_kApplied;
    std::vector<NiVector3> m_kLineEnds;
    int m_iLandMarkHidden = 0;
    int m_iLinesRemoved = 0;
    int m_iFishingEnds = 0;
    bool m_bRegions = true;
    int m_iRegionAsks = 0;
    std::map<std::string, NiRefPtr<NiNode>> m_kRegions;
};

class CallBackStatesTest : public ActorFixture
{
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        SetObjectServices(&m_kStates);
    }
    void TearDown() override
    {
        CAppObjectRegistry::GetInstance()->Clear();
        ActorFixture::TearDown();
    }
    static void AddKeys(CAppSequenceEventTable& kTable, int32_t iSequence, std::initializer_list<const char*> kKeys)
    {
        if (!kTable.FindSequence(iSequence))
            kTable.AddSequence(iSequence, std::make_unique<CAppSequenceEvent>(iSequence, "seq"));
        for (const char* pcKey : kKeys)
            kTable.FindSequence(iSequence)->AddTextKey(pcKey, std::make_unique<CAppTextKeyEventList>(pcKey, 0.1f));
        kTable.FindSequence(iSequence)->RegisterAllCallBackTextKey(nullptr);
    }
    // The caster's act with a hit of each damage on the target.
    static void Act(CAppCallbackActor& kActor, uint32_t uiTarget, uint32_t uiSerial, std::vector<int32_t> kDamages)
    {
        AppActSuccess kAct;
        kAct.m_uiCasterID = kActor.GetObjectID();
        kAct.m_uiMainTargetID = uiTarget;
        kAct.m_uiActSerial = uiSerial;
        kAct.m_afActPosition[0] = 1000.0f;
        for (int32_t iDamage : kDamages)
        {
            AppActResultEntry kEntry;
            kEntry.m_uiTargetID = uiTarget;
            kEntry.m_iDamage = iDamage;
            kAct.m_kEntries.push_back(kEntry);
        }
        const std::vector<uint8_t> kRecord = WriteActSuccess(kAct);
        kActor.OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
    }
    static NiNode* Child(CAppActorBase& kActor, const char* pcName, NiNode* pkParent = nullptr)
    {
        auto* pkNode = new NiNode;
        pkNode->SetName(pcName);
        (pkParent ? pkParent : kActor.GetNode())->AddChildNode(pkNode);
        kActor.GetNode()->Update(0.0f, true);
        return pkNode;
    }
    void SetTime(float fTime) { m_kStates.m_fTime = fTime; }
    static float X(const CAppActorBase& kActor) { return kActor.GetNode()->GetTranslate().x; }

    StateServices m_kStates;
};

TEST_F(CallBackStatesTest, DashKeysStepTowardTheActsMovementLinkRecordAndNeverOntoTheTarget)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {110, 100});
    CAppSequenceEventTable kTable;
    AddKeys(kTable, 110, {"dash00", "dash01", "dash02", "dash03"});
    pkAnimation->m_pkEvents = &kTable;

    // Without the server's record the attack's dash keys leave the actor where it stands (the act's position,
    // 1000 away, is the target's spot).
    Act(kActor, 3, 41, {0});
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    kActor.OnAnimationKey(110, "dash00");
    EXPECT_EQ(X(kActor), 0.0f);
    kActor.ForceActionState(0, 0, 0);
    EXPECT_EQ(X(kActor), 0.0f);

    // With it (the server's dash message comes once the attack plays) each key covers the rest of the way divided
    // by the keys left, whatever its own number.
    Act(kActor, 3, 42, {0});
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    kActor.DashAttack(3, 42, NiVector3(400.0f, 0.0f, 0.0f), 0);
    kActor.DashAttack(5, 43, NiVector3(-400.0f, 0.0f, 0.0f), 0); // another act's record
    for (float fX : {100.0f, 200.0f, 300.0f, 400.0f, 400.0f})
    {
        kActor.OnAnimationKey(110, "dash03");
        EXPECT_NEAR(X(kActor), fX, 1e-3f);
    }
    // An attack cut short ends at its record all the same (leaving the earlier attack put the actor at 400).
    Act(kActor, 3, 44, {0});
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    EXPECT_NEAR(X(kActor), 400.0f, 1e-3f);
    kActor.SetPosition(NiVector3(0.0f, 0.0f, 0.0f));
    kActor.DashAttack(3, 44, NiVector3(800.0f, 0.0f, 0.0f), 0);
    kActor.OnAnimationKey(110, "dash00");
    EXPECT_NEAR(X(kActor), 200.0f, 1e-3f);
    kActor.ForceActionState(7, 0, 0);
    EXPECT_NEAR(X(kActor), 800.0f, 1e-3f);
}

TEST_F(CallBackStatesTest, AnImpactKeyLandsTheFirstWaitingHitOnlyInAttacksAndSkills)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {110, 300});
    CAppMonsterActor kTarget(3);
    kTarget.SetupAt(NiVector3(100.0f, 0.0f, 0.0f));
    CAppObjectRegistry::GetInstance()->Register(3, &kTarget);
    CAppSequenceEventTable kTable;
    AddKeys(kTable, 110, {"impact00", "r_impact01", "swing00"});
    AddKeys(kTable, 300, {"l_impact00"});
    pkAnimation->m_pkEvents = &kTable;
    Act(kActor, 3, 7, {10, 20, 30, 40});
    ASSERT_EQ(kActor.GetCombatResults().GetSize(), 4u);

    kActor.ForceActionState(0, 0, 0);
    kActor.OnAnimationKey(110, "impact00");
    EXPECT_TRUE(m_kStates.m_kApplied.empty());
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    kActor.OnAnimationKey(110, "swing00");
    EXPECT_TRUE(m_kStates.m_kApplied.empty());
    kActor.OnAnimationKey(110, "impact00");
    kActor.OnAnimationKey(110, "r_impact01");
    EXPECT_EQ(m_kStates.m_kApplied, (std::vector<int32_t>{10, 20}));
    ASSERT_TRUE(kActor.ForceActionState(3, 300, 0));
    kActor.OnAnimationKey(300, "l_impact00");
    EXPECT_EQ(m_kStates.m_kApplied, (std::vector<int32_t>{10, 20, 30}));
    // A skill that ends shows what still waits and forgets its targets.
    kActor.ForceActionState(7, 0, 0);
    EXPECT_EQ(m_kStates.m_kApplied, (std::vector<int32_t>{10, 20, 30, 40}));
    EXPECT_TRUE(kActor.GetActTargets().empty());
}

TEST_F(CallBackStatesTest, OnlyTheLocalPlayersStepsAreHeardAndOnlyWhileMoving)
{
    CAppMonsterActor kOther(1);
    CAppMonsterActor kAvatar(2);
    CAppSequenceEventTable kTable;
    AddKeys(kTable, 10, {"left_foot"});
    AddKeys(kTable, 0, {"left_foot"});
    for (CAppMonsterActor* pkActor : {&kOther, &kAvatar})
    {
        pkActor->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        Equip(*pkActor, {10})->m_pkEvents = &kTable;
    }
    SetAvatarObjectID(2);
    const std::tuple<CAppMonsterActor*, int32_t, int32_t, bool> kCases[] = {
        {&kAvatar, 1, 10, true}, {&kAvatar, 0, 0, false}, {&kOther, 1, 10, false}};
    for (const auto& [pkActor, iState, iSequence, bHeard] : kCases)
    {
        m_kStates.m_kSteps.clear();
        pkActor->ForceActionState(iState, 0, 0);
        pkActor->OnAnimationKey(iSequence, "left_foot");
        EXPECT_EQ(m_kStates.m_kSteps.size(), bHeard ? 1u : 0u) << pkActor->GetObjectID() << " " << iState;
    }
    // The local player stopping hides its walk marker.
    m_kStates.m_iLandMarkHidden = 0;
    kAvatar.ForceActionState(1, 0, 0);
    kAvatar.ForceActionState(0, 0, 0);
    EXPECT_EQ(m_kStates.m_iLandMarkHidden, 1);
}

TEST_F(CallBackStatesTest, TwoPartActionsGoOnToTheirSecondPartAndOthersEndIntoIdle)
{
    CAppUserActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {50, 60, 70, 80, 10220, 10230, 10240});
    pkAnimation->m_kCycles = {{50, 2}, {60, 0}, {70, 2}, {80, 0}};

    // A clamped first part ends past its end time into the second, which loops until something else comes.
    SetTime(1.0f);
    ASSERT_TRUE(kActor.ForceActionState(11, 0x10000 + 50, 0));
    EXPECT_FALSE(kActor.AreWeaponPartsHidden());
    kActor.GetStateCallback().Update(1.9f, 0.9f);
    EXPECT_EQ(kActor.GetCurrentSequence(), 50);
    kActor.GetStateCallback().Update(2.1f, 0.2f);
    EXPECT_EQ(kActor.GetCurrentSequence(), 60);
    kActor.GetStateCallback().Update(9.0f, 0.2f);
    kActor.OnAnimationEnded(60, 9.0f);
    EXPECT_EQ(kActor.GetActionState(), 11);
    // Another clamped action ends into idle at the end of its sequence; a looping one never does.
    ASSERT_TRUE(kActor.ForceActionState(11, 0x10000 + 80, 0));
    EXPECT_TRUE(kActor.AreWeaponPartsHidden());
    kActor.GetStateCallback().Update(20.0f, 0.2f);
    kActor.OnAnimationEnded(80, 20.0f);
    EXPECT_EQ(kActor.GetActionState(), 11);
    SetTime(21.0f);
    ASSERT_TRUE(kActor.ForceActionState(11, 0x10000 + 70, 0));
    EXPECT_FALSE(kActor.AreWeaponPartsHidden());
    kActor.OnAnimationEnded(70, 21.5f);
    EXPECT_EQ(kActor.GetActionState(), 0);

    // A special sequence: 10220 goes on to 10230, which stays; another ends into idle and shows the weapon.
    ASSERT_TRUE(kActor.ForceActionState(14, 10220, 0));
    EXPECT_TRUE(kActor.AreWeaponPartsHidden());
    kActor.OnAnimationEnded(10220, 22.0f);
    EXPECT_EQ(kActor.GetCurrentSequence(), 10230);
    kActor.OnAnimationEnded(10230, 23.0f);
    EXPECT_EQ(kActor.GetActionState(), 14);
    ASSERT_TRUE(kActor.ForceActionState(14, 10240, 0));
    kActor.OnAnimationEnded(10240, 24.0f);
    EXPECT_EQ(kActor.GetActionState(), 0);
    EXPECT_FALSE(kActor.AreWeaponPartsHidden());
}

TEST_F(CallBackStatesTest, AMonsterShootsItsTablesProjectileCarryingTheHitsOfTargetsWithADamageNode)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {110});
    CAppSequenceEventTable kTable;
    AddKeys(kTable, 110, {"shot00"});
    pkAnimation->m_pkEvents = &kTable;
    Child(kActor, "proj");
    CAppCharacterResRecord kRecord = {};
    std::strcpy(kRecord.m_acProjectileModel, "arrow.nif");
    std::strcpy(kRecord.m_acProjectileDamageEffect, "arrow_hit.nif");
    kRecord.m_fProjectileSpeed = 900.0f;
    kActor.SetCharacterResRecord(&kRecord);
    CAppMonsterActor kTarget(3);
    kTarget.SetupAt(NiVector3(500.0f, 0.0f, 0.0f));
    Equip(kTarget, {});
    kTarget.SetAttachNode(2, Child(kTarget, "damage"));
    CAppMonsterActor kNoDamageNode(4);
    kNoDamageNode.SetupAt(NiVector3(-500.0f, 0.0f, 0.0f));
    Equip(kNoDamageNode, {});
    CAppObjectRegistry::GetInstance()->Register(3, &kTarget);
    CAppObjectRegistry::GetInstance()->Register(4, &kNoDamageNode);

    // A "temp" projectile is none: the results wait on.
    std::strcpy(kRecord.m_acProjectileModel, "temp");
    Act(kActor, 3, 9, {25});
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    kActor.OnAnimationKey(110, "shot00");
    EXPECT_EQ(kActor.GetAttackEvents().GetFirstPending(), nullptr);
    EXPECT_EQ(kActor.GetCombatResults().GetSize(), 1u);

    std::strcpy(kRecord.m_acProjectileModel, "arrow.nif");
    Act(kActor, 4, 9, {35});
    kActor.OnAnimationKey(110, "shot00");
    CAppAttackEvent* pkShot = kActor.GetAttackEvents().GetFirstPending();
    ASSERT_NE(pkShot, nullptr);
    EXPECT_STREQ(pkShot->GetProjectileName(), "arrow.nif");
    EXPECT_EQ(pkShot->GetKey(), 9);
    // The hit on the target with a damage node flies along; the other is dropped.
    ASSERT_EQ(pkShot->GetTargetCount(), 1);
    ASSERT_EQ(pkShot->GetTarget(0)->GetResultCount(), 1);
    EXPECT_EQ(pkShot->GetTarget(0)->GetResult(0)->GetDamage(), 25);
    EXPECT_TRUE(kActor.GetCombatResults().IsEmpty());
    EXPECT_TRUE(m_kStates.m_kApplied.empty());
}

TEST_F(CallBackStatesTest, FishingStepsPlayTheirSequencesSoundsEffectsAndCatch)
{
    CAppUserActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    Equip(kActor, {40000, 40010, 40020, 40021, 40030, 40040, 40050});
    NiNode* pkHand = Child(kActor, "L_hand05", Child(kActor, "Bip01 L Hand"));
    ASSERT_NE(kActor.GetFishingState(), nullptr);
    kActor.GetFishingState()->SetPoint(0.0f, 1500.0f, 0.0f);
    kActor.GetFishingState()->SetCatch(37);
    SetAvatarObjectID(1);
    CAppCallBackObjectSkillCasting& kCallback = kActor.GetStateCallback();

    for (int32_t iMessage = 1; iMessage <= 6; iMessage++)
    {
        ASSERT_TRUE(kActor.ForceActionState(16, iMessage, 0));
        EXPECT_EQ(kActor.GetCurrentSequence(), 40000 + 10 * (iMessage - 1)) << iMessage;
        EXPECT_EQ(kCallback.GetFishingStep(), iMessage);
    }
    // The haul plays its sound, the outcomes the end sound; the float is the second kind's after the haul.
    EXPECT_EQ(m_kStates.m_kSounds, (std::vector<std::string>{"fi_end.wav", "fi_end.wav"}));
    EXPECT_EQ(m_kStates.m_kEffects, (std::vector<std::string>{"fishing_end.nif", "fishing_end.nif"}));

    // The cast: "fishing_start.nif" 0.8 s in, then on to the wait with the first float.
    m_kStates.m_kEffects.clear();
    ASSERT_TRUE(kActor.ForceActionState(16, 1, 0));
    kCallback.Update(1.0f, 0.5f);
    EXPECT_TRUE(m_kStates.m_kEffects.empty());
    kCallback.Update(1.3f, 0.3f);
    EXPECT_EQ(m_kStates.m_kEffects, std::vector<std::string>{"fishing_start.nif"});
    kActor.OnAnimationEnded(40000, 2.0f);
    EXPECT_EQ(kCallback.GetFishingStep(), 2);
    EXPECT_EQ(kActor.GetCurrentSequence(), 40010);
    ASSERT_NE(kCallback.GetFishingFloat(), nullptr);
    EXPECT_STREQ(kCallback.GetFishingFloat()->GetName(), "float0");

    // An outcome shows the catch 0.8333 s in, in the left hand under "FISH" at scale 30.
    ASSERT_TRUE(kActor.ForceActionState(16, 4, 0));
    kCallback.Update(3.0f, 0.8f);
    EXPECT_EQ(pkHand->FindObjectNamed("FISH"), nullptr);
    kCallback.Update(3.1f, 0.1f);
    auto* pkFish = NiCastTo<NiNode>(pkHand->FindObjectNamed("FISH"));
    ASSERT_NE(pkFish, nullptr);
    EXPECT_EQ(pkFish->GetScale(), 30.0f);
    EXPECT_NE(pkFish->FindObjectNamed("catch0"), nullptr);
    // Its end goes on to the end step with the hand emptied; 5 s later the fishing system ends it.
    kActor.OnAnimationEnded(40030, 4.0f);
    EXPECT_EQ(kCallback.GetFishingStep(), 6);
    EXPECT_EQ(kActor.GetCurrentSequence(), 40050);
    EXPECT_EQ(pkFish->FindObjectNamed("catch0"), nullptr);
    for (int i = 0; i < 9; i++)
        kCallback.Update(4.5f + 0.5f * float(i), 0.5f);
    EXPECT_EQ(m_kStates.m_iFishingEnds, 0);
    kCallback.Update(9.5f, 0.5f);
    EXPECT_EQ(m_kStates.m_iFishingEnds, 1);
    // Leaving fishing removes the line and lets the float go.
    const int iRemoved = m_kStates.m_iLinesRemoved;
    kActor.ForceActionState(0, 0, 0);
    EXPECT_EQ(kCallback.GetFishingFloat(), nullptr);
    EXPECT_EQ(kCallback.GetFishingStep(), 7);
    EXPECT_GE(m_kStates.m_iLinesRemoved, iRemoved);
}

TEST_F(CallBackStatesTest, AMovingActorTakesTheRegionEffectOfWhereItIsEverySixtyUnits)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(-100.0f, 0.0f, 0.0f));
    Equip(kActor, {10});
    ASSERT_TRUE(kActor.ForceActionState(1, 0, 0));
    CAppCallBackObjectSkillCasting& kCallback = kActor.GetStateCallback();
    const auto Walk = [&](float fX)
    {
        kActor.SetPosition(NiVector3(fX, 0.0f, 0.0f));
        kCallback.Update(0.0f, 0.1f);
        NiNode* pkEffect = kCallback.GetRegionEffect();
        if (pkEffect)
        {
            EXPECT_EQ(pkEffect->GetParent(), kActor.GetNode());
        }
        return pkEffect ? std::string(pkEffect->GetName()) : std::string("none");
    };
    // Steps shorter than 60 units do not ask again; leaving a region drops its effect, entering one attaches it.
    const std::tuple<float, const char*, int> kSteps[] = {{-100.0f, "west", 1}, {-41.0f, "west", 1},
                                                          {-40.0f, "none", 2},  {980.0f, "none", 3},
                                                          {1039.0f, "none", 3}, {1040.0f, "east", 4}};
    for (const auto& [fX, pcRegion, iAsks] : kSteps)
    {
        EXPECT_EQ(Walk(fX), pcRegion) << fX;
        EXPECT_EQ(m_kStates.m_iRegionAsks, iAsks) << fX;
    }
    NiNode* pkEast = kCallback.GetRegionEffect();
    // A scene without region effects, or another state, leaves the effect as it is; detaching takes it off.
    m_kStates.m_bRegions = false;
    EXPECT_EQ(Walk(-500.0f), "east");
    m_kStates.m_bRegions = true;
    kActor.ForceActionState(0, 0, 0);
    EXPECT_EQ(Walk(-500.0f), "east");
    kCallback.DetachRegionEffect();
    EXPECT_EQ(kCallback.GetRegionEffect(), nullptr);
    EXPECT_EQ(pkEast->GetParent(), nullptr);
}
} // namespace callbackstates
