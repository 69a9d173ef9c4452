// What the actor state callback does at text keys and on entering and leaving states, driven through its state
// tables with recording animations: a dash goes to the server's movement link record of the act (never to the
// target's spot), the first waiting hit lands at an impact key, only the local player's steps are heard and only
// while moving, two-part actions, weapon parts around skills and social actions, a monster's projectile, the
// fishing steps, players' shots and firearm hits from their weapon's item data, the hit-key flag, the swing's
// after-image, the move poses and the agent's stop, the reservation on dying, the skill-end request and a rod's idle.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ActorTestDoubles.h"
#include "AppActRecords.h"
#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppAttackEvent.h"
#include "CAppAttackEventTarget.h"
#include "CAppAttackResult.h"
#include "CAppCallBackObjectSkillCasting.h"
#include "CAppFirePoints.h"
#include "CAppFishingState.h"
#include "CAppMonsterActor.h"
#include "CAppSequenceEvent.h"
#include "CAppUserActor.h"
#include "CAppWeaponItemServices.h"

namespace callbackstates
{
class StateServices : public ActorServices
{
public:
    void PlaySoundAt(const char* pcFile, const NiVector3&) override { m_kSounds.push_back(pcFile); }
    void CreateEffectAt(const char* pcFile, float fX, float, float, int32_t) override
    {
        m_kEffects.push_back(pcFile);
        m_kEffectX.push_back(fX);
    }
    bool GetCameraPosition(NiVector3& kPosition) override
    {
        kPosition = NiVector3(0.0f, 0.0f, 0.0f);
        return true;
    }
    bool StartWeaponTrail(const CAppFirePoints*, bool, const char* const* ppcNames, bool, uint32_t,
                          float fDuration) override
    {
        m_kTrails.push_back(std::string(ppcNames[0]) + "|" + ppcNames[1]);
        m_kTrailLengths.push_back(fDuration);
        return true;
    }
    uint32_t GetMyPetId() override { return m_uiPet; }
    bool SendSkillEnd(bool bPet, uint16_t usSkill) override
    {
        m_kSkillEnds.push_back({bPet, usSkill});
        return true;
    }
    void EndPetPointerMode() override { ++m_iPointerModeEnds; }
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
    NiRefPtr<NiAVObject> LoadFishingCatch(int32_t iModel) override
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

    std::vector<std::string> m_kSounds, m_kEffects, m_kSteps, m_kTrails;
    std::vector<float> m_kEffectX, m_kTrailLengths;
    std::vector<std::pair<bool, uint16_t>> m_kSkillEnds;
    uint32_t m_uiPet = 0xFFFFFFFFu;
    std::vector<int32_t> m_kApplied;
    std::vector<NiVector3> m_kLineEnds;
    int m_iLandMarkHidden = 0;
    int m_iPointerModeEnds = 0;
    int m_iLinesRemoved = 0;
    int m_iFishingEnds = 0;
    bool m_bRegions = true;
    int m_iRegionAsks = 0;
    std::map<std::string, NiRefPtr<NiNode>> m_kRegions;
};

// The weapon a player wears, as its item data gives it.
class WeaponData : public CAppWeaponItemServices
{
public:
    bool GetEquippedWeapon(const CAppUserActor&, CAppWeaponItemData& kOut) override
    {
        kOut = m_kData;
        return m_bWorn;
    }
    void Set(int32_t iKind, const char* pcProjectile, const char* pcHitEffect = "", const char* pcHitSound = "")
    {
        m_bWorn = true;
        m_kData = CAppWeaponItemData();
        m_kData.m_iItemKind = iKind;
        std::strcpy(m_kData.m_acProjectile, pcProjectile);
        std::strcpy(m_kData.m_acHitEffect, pcHitEffect);
        std::strcpy(m_kData.m_acHitSound, pcHitSound);
        m_kData.m_fProjectileSpeed = 1200.0f;
    }

    bool m_bWorn = false;
    CAppWeaponItemData m_kData;
};

class CallBackStatesTest : public ActorFixture
{
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        InstallObjectServices(&m_kStates);
        SetWeaponItemServices(&m_kWeapon);
    }
    void TearDown() override
    {
        SetWeaponItemServices(nullptr);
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
    WeaponData m_kWeapon;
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

// A state entered with the timed-state flag set ignores an end reported at its own start time (the end of the
// sequence it replaced); with the flag cleared the state has no start time, so that end counts.
TEST_F(CallBackStatesTest, AnEndAtTheStatesStartCountsOnlyWhenTheTimedStateFlagIsClear)
{
    for (const uint8_t ucFlag : {uint8_t{1}, uint8_t{0}})
    {
        SCOPED_TRACE(int(ucFlag));
        CAppUserActor kActor(1);
        kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        RecordingAnimation* pkAnimation = Equip(kActor, {70});
        pkAnimation->m_kCycles = {{70, 2}};
        kActor.SetTimedStateFlag(ucFlag);
        SetTime(21.0f);
        ASSERT_TRUE(kActor.ForceActionState(11, 0x10000 + 70, 0));
        kActor.OnAnimationEnded(70, 21.0f);
        EXPECT_EQ(kActor.GetActionState(), ucFlag ? 11 : 0);
    }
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
    kActor.SetAgentState(1);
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

TEST_F(CallBackStatesTest, APlayersShotFliesWithItsWeaponsDataAndCarriesTheHitsOfTargetsWithADamageNode)
{
    CAppUserActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    // Each weapon's idle is there too: a missing pose falls back to the bare hands.
    RecordingAnimation* pkAnimation = Equip(kActor, {4000, 4110});
    kActor.SetWeaponCode(4000);
    CAppSequenceEventTable kTable;
    AddKeys(kTable, 4110, {"shot00"});
    pkAnimation->m_pkEvents = &kTable;
    kActor.SetAttachNode(8, Child(kActor, "fire1"));
    CAppMonsterActor kTarget(3);
    kTarget.SetupAt(NiVector3(500.0f, 0.0f, 0.0f));
    Equip(kTarget, {});
    kTarget.SetAttachNode(2, Child(kTarget, "damage"));
    CAppObjectRegistry::GetInstance()->Register(3, &kTarget);
    SetAvatarObjectID(1);

    // No weapon worn, or one whose projectile is "temp": nothing flies and the hit waits on.
    Act(kActor, 3, 9, {25});
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    EXPECT_FALSE(kActor.GetHitKeyFlag());
    kActor.OnAnimationKey(4110, "shot00");
    m_kWeapon.Set(item_tbl_magicball, "temp");
    kActor.OnAnimationKey(4110, "shot00");
    EXPECT_EQ(kActor.GetAttackEvents().GetFirstPending(), nullptr);
    EXPECT_EQ(kActor.GetCombatResults().GetSize(), 1u);
    // The local player's shot key marks its hit moment all the same.
    EXPECT_TRUE(kActor.GetHitKeyFlag());

    m_kWeapon.Set(item_tbl_magicball, "orb");
    kActor.OnAnimationKey(4110, "shot00");
    CAppAttackEvent* pkShot = kActor.GetAttackEvents().GetFirstPending();
    ASSERT_NE(pkShot, nullptr);
    EXPECT_STREQ(pkShot->GetProjectileName(), "Proj_Cariad_Fly.nif");
    ASSERT_EQ(pkShot->GetTargetCount(), 1);
    ASSERT_EQ(pkShot->GetTarget(0)->GetResultCount(), 1);
    EXPECT_EQ(pkShot->GetTarget(0)->GetResult(0)->GetDamage(), 25);
    EXPECT_TRUE(kActor.GetCombatResults().IsEmpty());
    // A new attack starts without the mark.
    kActor.ForceActionState(0, 0, 0);
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    EXPECT_FALSE(kActor.GetHitKeyFlag());
}

TEST_F(CallBackStatesTest, FirearmImpactsShowTheWeaponsHitAtTheFiringHandAndOnlyForGuns)
{
    CAppUserActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {2000, 2110, 4000, 4110, 5000, 5110, 6000, 6110, 7000, 7110});
    CAppSequenceEventTable kTable;
    for (int32_t iSequence : {2110, 4110, 5110, 6110, 7110})
        AddKeys(kTable, iSequence, {"l_impact00", "r_impact00", "impact00", "swing00"});
    pkAnimation->m_pkEvents = &kTable;
    NiNode* pkRight = Child(kActor, "fire1");
    pkRight->SetTranslate(NiVector3(10.0f, 0.0f, 0.0f));
    NiNode* pkLeft = Child(kActor, "fire1_l");
    pkLeft->SetTranslate(NiVector3(-10.0f, 0.0f, 0.0f));
    kActor.GetNode()->Update(0.0f, true);
    kActor.SetAttachNode(8, pkRight);
    kActor.SetAttachNode(9, pkLeft);
    kActor.SetAttachNode(0, Child(kActor, "head"));

    struct Case
    {
        int32_t m_iWeapon;
        const char* m_pcKey;
        int32_t m_iItemKind;
        bool m_bShown;
        float m_fX;
    };
    const Case akCases[] = {
        {5000, "l_impact00", item_tbl_gun, true, -10.0f}, {6000, "r_impact00", item_tbl_gun, true, 10.0f},
        {7000, "impact00", item_tbl_gun, true, 10.0f},    {5000, "swing00", item_tbl_gun, false, 0.0f},
        {6000, "impact00", item_tbl_knife, false, 0.0f},  {2000, "impact00", item_tbl_gun, false, 0.0f},
        {4000, "impact00", item_tbl_gun, false, 0.0f},
    };
    for (const Case& kCase : akCases)
    {
        m_kStates.m_kEffects.clear();
        m_kStates.m_kEffectX.clear();
        m_kStates.m_kSounds.clear();
        m_kWeapon.Set(kCase.m_iItemKind, "temp", "gun_hit.nif", "gun_hit.wav");
        kActor.SetWeaponCode(kCase.m_iWeapon);
        kActor.ForceActionState(0, 0, 0);
        ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
        kActor.OnAnimationKey(kActor.GetCurrentSequence(), kCase.m_pcKey);
        const std::string kLabel = std::to_string(kCase.m_iWeapon) + " " + kCase.m_pcKey;
        if (!kCase.m_bShown)
        {
            EXPECT_TRUE(m_kStates.m_kEffects.empty()) << kLabel;
            EXPECT_TRUE(m_kStates.m_kSounds.empty()) << kLabel;
            continue;
        }
        ASSERT_EQ(m_kStates.m_kEffects, std::vector<std::string>{"gun_hit.nif"}) << kLabel;
        EXPECT_FLOAT_EQ(m_kStates.m_kEffectX[0], kCase.m_fX) << kLabel;
        EXPECT_EQ(m_kStates.m_kSounds, std::vector<std::string>{"gun_hit.wav"}) << kLabel;
    }
}

TEST_F(CallBackStatesTest, AnAttacksSwingKeyStartsTheAfterImageForTheSequencesLength)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    RecordingAnimation* pkAnimation = Equip(kActor, {110});
    pkAnimation->m_kLengths[110] = 0.75f;
    pkAnimation->m_kLengths[0] = 2.0f;
    CAppSequenceEventTable kTable;
    AddKeys(kTable, 110, {"r_ton00", "l_ton00", "r_toff00"});
    AddKeys(kTable, 0, {"r_ton00"});
    pkAnimation->m_pkEvents = &kTable;
    for (const char* pcName : {"fire1", "fire2"})
    {
        auto* pkPoint = new NiNode(0);
        pkPoint->SetName(pcName);
        kActor.GetModelRoot()->AddChildNode(pkPoint);
    }
    kActor.GetNode()->Update(0.0f, true);
    // The model's fire points are found again now that it has them.
    kActor.GetFirePoints()->Find(kActor.GetModelRoot());

    ASSERT_TRUE(kActor.ForceActionState(0, 0, 0));
    kActor.OnAnimationKey(0, "r_ton00");
    EXPECT_TRUE(m_kStates.m_kTrails.empty());
    ASSERT_TRUE(kActor.ForceActionState(2, 0, 0));
    for (const char* pcKey : {"r_ton00", "r_toff00", "l_ton00"})
        kActor.OnAnimationKey(110, pcKey);
    EXPECT_EQ(m_kStates.m_kTrails,
              (std::vector<std::string>{"swoosh.tga|FxAfterImageTracer", "swoosh.tga|FxAfterImageTracer"}));
    EXPECT_EQ(m_kStates.m_kTrailLengths, (std::vector<float>{0.75f, 0.75f}));
}

TEST_F(CallBackStatesTest, MovingPlaysBackStepRunOrWalkAndEndsWhenTheAgentStops)
{
    CAppMonsterActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    Equip(kActor, {10, 20, 170});
    const std::tuple<int32_t, int32_t, int32_t> kCases[] = {{0, 1, 20}, {0, 0, 10}, {5, 1, 170}, {8, 0, 170}};
    for (const auto& [iTurn, iArgument, iSequence] : kCases)
    {
        kActor.ForceActionState(0, 0, 0);
        kActor.GetHeadTurn().SetKind(iTurn);
        ASSERT_TRUE(kActor.ForceActionState(1, iArgument, 0));
        EXPECT_EQ(kActor.GetCurrentSequence(), iSequence) << iTurn << " " << iArgument;
    }
    // While the agent walks the actor stays moving; once it stops or arrives the actor stands.
    CAppCallBackObjectSkillCasting& kCallback = kActor.GetStateCallback();
    for (int32_t iResult : {0, 2})
    {
        kActor.ForceActionState(1, 0, 0);
        kActor.SetAgentState(1);
        kCallback.Update(1.0f, 0.1f);
        EXPECT_EQ(kActor.GetActionState(), 1);
        kActor.SetAgentState(iResult);
        kCallback.Update(1.1f, 0.1f);
        EXPECT_EQ(kActor.GetActionState(), 0) << iResult;
    }
}

TEST_F(CallBackStatesTest, DyingClearsOnlyTheLocalPlayersReservation)
{
    CAppMonsterActor kAvatar(1);
    CAppMonsterActor kOther(2);
    for (CAppMonsterActor* pkActor : {&kAvatar, &kOther})
    {
        pkActor->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        Equip(*pkActor, {40});
    }
    SetAvatarObjectID(1);
    const auto Clears = [this]
    { return std::count(m_kStates.m_kCalls.begin(), m_kStates.m_kCalls.end(), std::string("clear")); };
    const auto iBefore = Clears();
    ASSERT_TRUE(kOther.ForceActionState(8, 0, 0));
    EXPECT_EQ(Clears(), iBefore);
    ASSERT_TRUE(kAvatar.ForceActionState(10, 0, 0));
    EXPECT_EQ(Clears(), iBefore + 1);
}

TEST_F(CallBackStatesTest, LeavingASkillTellsTheServerForTheLocalPlayerAndItsPetByActionCodeAndEndsThePetsPointer)
{
    CAppMonsterActor kAvatar(1);
    CAppMonsterActor kPet(2);
    CAppMonsterActor kOther(3);
    for (CAppMonsterActor* pkActor : {&kAvatar, &kPet, &kOther})
    {
        pkActor->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        Equip(*pkActor, {300});
    }
    SetAvatarObjectID(1);
    m_kStates.m_uiPet = 2;
    // Codes 6, 8, 22, 28-33, 50 and 51 in either slot end with the request; others and codes past 51 do not.
    const std::tuple<int32_t, int32_t, bool> kRows[] = {{29, -1, true}, {-1, 51, true}, {7, 34, false},
                                                        {52, 5, false}, {8, 0, true},   {27, 49, false}};
    uint16_t usCode = 700;
    for (const auto& [iFirst, iSecond, bSent] : kRows)
    {
        CAppSkillRow kRow;
        kRow.m_aiActionCodes[0] = iFirst;
        kRow.m_aiActionCodes[1] = iSecond;
        m_kStates.m_kSkills[++usCode] = kRow;
        for (CAppMonsterActor* pkActor : {&kAvatar, &kPet, &kOther})
        {
            m_kStates.m_kSkillEnds.clear();
            m_kStates.m_iPointerModeEnds = 0;
            ASSERT_TRUE(pkActor->SelectSkillRow(1, usCode));
            ASSERT_TRUE(pkActor->ForceActionState(3, 300, 0));
            pkActor->ForceActionState(0, 0, 0);
            std::vector<std::pair<bool, uint16_t>> kExpected;
            if (bSent && pkActor != &kOther)
                kExpected.push_back({pkActor == &kPet, usCode});
            EXPECT_EQ(m_kStates.m_kSkillEnds, kExpected) << iFirst << " " << iSecond << " " << pkActor->GetObjectID();
            // The pet's area-skill cursor goes with its request only.
            EXPECT_EQ(m_kStates.m_iPointerModeEnds, bSent && pkActor == &kPet ? 1 : 0) << iFirst << " " << iSecond;
        }
    }
}

TEST_F(CallBackStatesTest, AnIdlePlayerHoldingAFishingRodKeepsItsPlainStance)
{
    CAppUserActor kActor(1);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    Equip(kActor, {1, 2, 3});
    kActor.GetStateCallback().SetIdleVariants({1, 2, 3});
    ASSERT_TRUE(kActor.ForceActionState(0, 0, 0));
    m_kWeapon.Set(item_tbl_fishing, "temp");
    for (int i = 0; i < 5; i++)
    {
        kActor.OnAnimationEnded(kActor.GetCurrentSequence(), 2.0f + float(i));
        EXPECT_EQ(kActor.GetCurrentSequence(), 0);
    }
    // With another weapon the idle changes between its variants.
    m_kWeapon.Set(item_tbl_knife, "temp");
    std::set<int32_t> kPlayed;
    for (int i = 0; i < 20; i++)
    {
        kActor.OnAnimationEnded(kActor.GetCurrentSequence(), 10.0f + float(i));
        kPlayed.insert(kActor.GetCurrentSequence());
    }
    EXPECT_EQ(kPlayed, (std::set<int32_t>{1, 2, 3}));
}
} // namespace callbackstates
