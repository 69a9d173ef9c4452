// Combat results: what one result shows, the splitting of multi-hit results and the reserved target's update.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppActorCombatText.h"
#include "AppGameAccessors.h"
#include "CAppAttackResult.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCameraShakeInfo.h"
#include "CAppCombatResultList.h"
#include "CAppCombatServicesStub.h"
#include "CAppMonsterActor.h"
#include "CAppMonsterShip.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppPetActor.h"
#include "CAppReservedTarget.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"

// Records every call as one line; a few answers are settable.
class CombatRecordingServices : public CAppCombatServicesStub
{
public:
    // Calls in the order they were made; tests compare the whole list where order matters and
    // clear it between steps.
    std::vector<std::string> m_kCalls;
    bool m_bSea = false;
    bool m_bShake = false;
    bool m_bHPBar = false;
    bool m_bDeferredKey = false;
    bool m_bPending = false;
    int32_t m_iWeaponKind = 0;
    // Amplitudes are kept apart from the log, whose shake line holds only the slot and the
    // frequency.
    std::vector<float> m_kShakes;

    void Log(const std::string& kLine) { m_kCalls.push_back(kLine); }
    static std::string Id(CAppObjectBase* pkObject)
    {
        return pkObject ? std::to_string(pkObject->GetObjectID()) : "null";
    }
    // The comma operator logs first and then yields true, so the caller is told that the
    // knock-back started.
    bool StartFirstKnockBack(CAppObjectBase* p) override { return Log("knockback-any " + Id(p)), true; }
    bool StartFirstPush(CAppObjectBase* p) override { return Log("push " + Id(p)), true; }
    void ChangeAction(CAppObjectBase* p, int32_t i) override { Log("action " + Id(p) + " " + std::to_string(i)); }
    bool StartKnockBackByKey(CAppObjectBase* p, int32_t k, int32_t f) override
    {
        return Log("knockback " + Id(p) + " " + std::to_string(k) + " " + std::to_string(f)), true;
    }
    void OnHit(CAppObjectBase* p, int32_t c) override { Log("onhit " + Id(p) + " " + std::to_string(c)); }
    void ApplyPendingDamage(CAppObjectBase* p, int32_t f, int32_t n) override
    {
        Log("share " + Id(p) + " from " + std::to_string(f) + " part " + std::to_string(n));
    }
    // The second number is cut to an int to keep the log text simple to compare.
    void ShowHPBar(CAppObjectBase* p, float s) override { Log("hpbar " + Id(p) + " " + std::to_string(int(s))); }
    void OnHitEffect(CAppObjectBase* p, const CAppAttackResult&) override { Log("hiteffect " + Id(p)); }
    void ApplyPendingBuffs(CAppObjectBase* p, int32_t s) override { Log("buffs " + Id(p) + " " + std::to_string(s)); }
    bool IsSeaWorld() override { return m_bSea; }
    bool IsShowHPBarOn() override { return m_bHPBar; }
    bool IsCameraShakeOn() override { return m_bShake; }
    void StartCameraShake(const CAppCameraShakeInfo& k, int32_t iSlot) override
    {
        m_kShakes.push_back(k.m_fAmplitude);
        Log("shake " + std::to_string(iSlot) + " " + std::to_string(int(k.m_fFrequency)));
    }
    void AddBattleMessage(const char* pc) override { Log(std::string("chat ") + pc); }
    void OnTutorialBattleEvent(int32_t i) override { Log("tutorial " + std::to_string(i)); }
    // Answers with the settable flag: true ends the idle pass here, false lets it go on to the
    // weapon set and the skill.
    bool RunDeferredKey() override { return Log("deferred-key"), m_bDeferredKey; }
    // This and the skill below answer false, so neither ends the idle pass and the later steps can
    // be reached.
    bool RunDeferredWeaponSet() override { return Log("weapon-set"), false; }
    bool UseArmedOrQueuedSkill() override { return Log("skill"), false; }
    void MoveAvatarTo(const NiVector3& k) override { Log("move " + std::to_string(int(k.x))); }
    void ContinueAction(CAppObjectBase* p, int32_t iKind, CAppSkillObjectBase*, const NiVector3&) override
    {
        Log("continue " + Id(p) + " " + std::to_string(iKind));
    }
    // Logged although it is only a question, so a test can tell that the pass got as far as asking
    // and then sent no attack.
    bool IsActionRequestPending() override { return Log("pending?"), m_bPending; }
    int32_t GetCurrentWeaponKind() override { return m_iWeaponKind; }
    void RequestAttack(CAppObjectBase* p) override { Log("attack " + Id(p)); }
};

class CombatPetServices : public CAppObjectPetServicesAbsent
{
public:
    // Matches the pet that SetUp registers as 30, which makes its fights count as the player's own
    // and gives them the PET_ chat keys.
    uint32_t GetMyPetId() override { return 30; }
};

class CombatTest : public ::testing::Test
{
protected:
    // Builds the cast that the tests name by number: 10 is the avatar, 20 a monster, 30 the
    // avatar's pet and 40 another user. The avatar's id and object are set only after it is
    // registered, since Object looks it up in the registry.
    void SetUp() override
    {
        CAppObjectRegistry::GetInstance();
        SetCombatServices(&m_kServices);
        CAppObjectPetServices::Set(&m_kPets);
        Add(std::make_unique<CAppAvatarActor>(10), "Me");
        Add(std::make_unique<CAppMonsterActor>(20), "Wolf");
        Add(std::make_unique<CAppPetActor>(30), "Pup");
        Add(std::make_unique<CAppUserActor>(40), "Other");
        SetAvatarObjectID(10);
        SetAvatar(Object(10));
        // Actors start without an action state; the avatar stands.
        static_cast<CAppActorBase*>(Object(10))->SetActionState(CAppActorBase::ACTION_IDLE);
    }
    // The services are members of the fixture, so the global pointers to them are reset before
    // they go away. The registry holds raw pointers and is destroyed before m_kObjects frees the
    // objects behind them.
    void TearDown() override
    {
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
        SetCombatServices(nullptr);
        CAppObjectPetServices::Set(nullptr);
        CAppReservedTarget::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppStringTable::DestroyInstance();
        m_kObjects.clear();
    }
    // The registry gets the raw pointer while m_kObjects keeps ownership. Registering comes before
    // the move, because spObject is null afterwards.
    void Add(std::unique_ptr<CAppObjectBase> spObject, const char* pcName)
    {
        spObject->SetName(pcName);
        CAppObjectRegistry::GetInstance()->Register(spObject->GetObjectID(), spObject.get());
        m_kObjects.push_back(std::move(spObject));
    }
    CAppObjectBase* Object(uint32_t uiID) { return CAppObjectRegistry::GetInstance()->GetObject(uiID); }
    // Message act type 0 is the plain attack of the chat table below; fields not set here keep the
    // defaults of CAppAttackResult.
    static CAppAttackResult Result(int32_t iAttacker, int32_t iTarget, int32_t iCode, int32_t iDamage)
    {
        CAppAttackResult kResult;
        kResult.m_iAttackerID = iAttacker;
        kResult.m_iTargetID = iTarget;
        kResult.m_iResultCode = iCode;
        kResult.m_iDamage = iDamage;
        kResult.m_iMessageActType = 0;
        return kResult;
    }
    // Keeps the chat and tutorial lines in their order. rfind with position 0 matches only at the
    // start of the string, so it works as a prefix test.
    std::vector<std::string> Chats() const
    {
        std::vector<std::string> kOut;
        for (const std::string& k : m_kServices.m_kCalls)
        {
            if (k.rfind("chat ", 0) == 0 || k.rfind("tutorial ", 0) == 0)
                kOut.push_back(k);
        }
        return kOut;
    }

    CombatRecordingServices m_kServices;
    CombatPetServices m_kPets;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

TEST_F(CombatTest, IgnoredResultsShowNothing)
{
    // Codes 5 and -1 fall outside the handled results, and id 99 is not registered, first as
    // attacker and then as target. Each case returns null before a service is called.
    EXPECT_EQ(CAppAttackResult::Apply(Result(10, 20, 5, 30)), nullptr);
    EXPECT_EQ(CAppAttackResult::Apply(Result(10, 20, -1, 30)), nullptr);
    EXPECT_EQ(CAppAttackResult::Apply(Result(99, 20, 0, 30)), nullptr);
    EXPECT_EQ(CAppAttackResult::Apply(Result(10, 99, 0, 30)), nullptr);
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
}

TEST_F(CombatTest, HitAppliesSharesInOrderAndMissOnlyReacts)
{
    m_kServices.m_bHPBar = true;
    // The avatar needs exactly 100 HP for the drain limits further down: 99 leaves it 1, 100
    // leaves it 0.
    Object(10)->ApplyHPChange({100});
    // The monster hits the avatar with code 2. The key 7 must reach the knock-back and the part
    // number 2 the share, while the returned pointer is the target, not the attacker.
    CAppAttackResult kHit = Result(20, 10, 2, 30);
    kHit.m_iSecondAmount = 99; // the attacking monster has 0 HP: its share is skipped
    kHit.m_iKey = 7;
    kHit.m_iPartNumber = 2;
    EXPECT_EQ(CAppAttackResult::Apply(kHit), Object(10));
    const std::vector<std::string> kExpected = {
        "action 10 5", "knockback 10 7 1", "onhit 10 2",   "share 10 from 20 part 2",
        "hpbar 20 5",  "hpbar 10 5",       "hiteffect 10", "chat GET_DAMAGE",
        "tutorial 9",  "buffs 10 20"};
    EXPECT_EQ(m_kServices.m_kCalls, kExpected);

    // The attacker's share is applied only while it leaves the attacker above 0 HP.
    m_kServices.m_kCalls.clear();
    // The avatar now attacks and pays the second amount itself. With 99 its share appears as part
    // 1, the default part number; with 100 it would end at 0 HP and the share is left out. The
    // recorder only logs shares, so the HP is still 100 for the second try.
    CAppAttackResult kDrain = Result(10, 20, 0, 5);
    kDrain.m_iSecondAmount = 99;
    CAppAttackResult::Apply(kDrain);
    const auto HasShare = [&]
    {
        return std::find(m_kServices.m_kCalls.begin(), m_kServices.m_kCalls.end(), "share 10 from 20 part 1") !=
               m_kServices.m_kCalls.end();
    };
    EXPECT_TRUE(HasShare());
    m_kServices.m_kCalls.clear();
    kDrain.m_iSecondAmount = 100;
    CAppAttackResult::Apply(kDrain);
    EXPECT_FALSE(HasShare());

    // A miss reacts and writes its miss line only with damage above 0; no share, no HP bar, no hit effect.
    m_kServices.m_kCalls.clear();
    // Code 4 is the miss. Unlike the hit above it changes no action, and the last number of its
    // knock-back is 0 instead of 1.
    CAppAttackResult::Apply(Result(20, 10, 4, 0));
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"knockback 10 0 0", "onhit 10 4", "buffs 10 20"}));
    m_kServices.m_kCalls.clear();
    CAppAttackResult::Apply(Result(20, 10, 4, 3));
    EXPECT_EQ(Chats(), (std::vector<std::string>{"chat GET_DEFAULTDAMAGEMISS"}));
}

TEST_F(CombatTest, DeadOrBusyTargetsDoNotReact)
{
    // In action state 9 the target must get neither an action change nor an on-hit call. Other
    // calls are allowed, so the loop checks prefixes instead of comparing the whole list.
    static_cast<CAppActorBase*>(Object(20))->SetActionState(9);
    CAppAttackResult::Apply(Result(10, 20, 3, 5));
    for (const std::string& kCall : m_kServices.m_kCalls)
    {
        EXPECT_NE(kCall.rfind("onhit", 0), 0u) << kCall;
        EXPECT_NE(kCall.rfind("action", 0), 0u) << kCall;
    }
}

// At sea the reaction depends on the target's type: the monster actor 20 gets the first
// knock-back, the ship 50 gets a push. The third result is a miss on the ship and must not push it
// again, hence a count of one each.
TEST_F(CombatTest, SeaHitsKnockBackCallbackActorsAndPushShips)
{
    m_kServices.m_bSea = true;
    Add(std::make_unique<CAppMonsterShip>(50, 1), "Raider");
    CAppAttackResult::Apply(Result(10, 20, 0, 5));
    CAppAttackResult::Apply(Result(10, 50, 0, 5));
    CAppAttackResult::Apply(Result(10, 50, 4, 5));
    int iAny = 0, iPush = 0;
    for (const std::string& kCall : m_kServices.m_kCalls)
    {
        // Each comparison adds 1 when the line matches and 0 otherwise.
        iAny += kCall == "knockback-any 20";
        iPush += kCall == "push 50";
    }
    EXPECT_EQ(iAny, 1);
    EXPECT_EQ(iPush, 1);
}

TEST_F(CombatTest, CriticalOfTheAvatarShakesTheCamera)
{
    m_kServices.m_bSea = true;
    m_kServices.m_bShake = true;
    Add(std::make_unique<CAppAvatarShip>(60), "MyShip");
    Add(std::make_unique<CAppMonsterShip>(50, 1), "Raider");
    // Ship 60 serves as the attacker. Its critical with code 0 shakes with amplitude 20 and the
    // one with code 2 with 40; the results after those add no shake.
    CAppAttackResult kResult = Result(60, 50, 0, 5);
    kResult.m_ucCritical = 1;
    CAppAttackResult::Apply(kResult);
    kResult.m_iResultCode = 2;
    CAppAttackResult::Apply(kResult);
    kResult.m_ucCritical = 0;
    CAppAttackResult::Apply(kResult); // not critical
    m_kServices.m_bShake = false;
    kResult.m_ucCritical = 1;
    CAppAttackResult::Apply(kResult);              // option off
    CAppAttackResult::Apply(Result(50, 60, 2, 5)); // not the avatar attacking
    EXPECT_EQ(m_kServices.m_kShakes, (std::vector<float>{20.0f, 40.0f}));
}

TEST_F(CombatTest, BattleChatKeysBySideFamilyAndKind)
{
    // One row is one result and the exact chat and tutorial lines it must cause; an empty list
    // demands silence.
    struct Case
    {
        int32_t iAttacker, iTarget, iAct, iCode;
        uint8_t ucCritical;
        std::vector<std::string> kLines;
    };
    // The key is built from the side, the kind and the outcome: pet 30 hitting 20 with act 0 and a
    // critical gives PET_, GIVE_ and CRIDEFAULTDAMAGE. Where a tutorial line follows, it is 0 for
    // a critical and 9 for a plain hit; the avatar's own attacks and misses have none.
    const Case akCases[] = {
        {10, 20, 0, 4, 0, {"chat GIVE_DEFAULTDAMAGEMISS"}},
        {10, 20, 1, 1, 1, {"chat GIVE_CRIDEFAULTDAMAGE"}},
        {10, 20, 0, 0, 0, {"chat GIVE_DEFAULTDAMAGE"}},
        {20, 10, 0, 0, 1, {"chat GET_CRIDAMAGE", "tutorial 0"}},
        {20, 10, 0, 0, 0, {"chat GET_DAMAGE", "tutorial 9"}},
        {30, 20, 0, 0, 1, {"chat PET_GIVE_CRIDEFAULTDAMAGE", "tutorial 0"}},
        {30, 20, 0, 0, 0, {"chat PET_GIVE_DEFAULTDAMAGE", "tutorial 9"}},
        {20, 30, 0, 4, 0, {"chat PET_GET_DEFAULTDAMAGEMISS"}},
        {20, 30, 0, 0, 1, {"chat PET_GET_CRIDAMAGE", "tutorial 0"}},
        {20, 30, 0, 0, 0, {"chat PET_GET_DAMAGE", "tutorial 9"}},
        // Monster, NPC and pet skills: plain keys for the player, skill keys for the pet, with the prefix.
        {10, 20, 6, 0, 0, {"chat [SKILL] GIVE_DEFAULTDAMAGE"}},
        {20, 10, 9, 0, 1, {"chat [SKILL] GET_CRIDAMAGE", "tutorial 0"}},
        {20, 30, 10, 0, 0, {"chat [SKILL] PET_GET_SKILLDAMAGE"}},
        {30, 20, 6, 0, 1, {"chat [SKILL] PET_GIVE_CRISKILLDEFAULTDAMAGE"}},
        // No line: act types without text, none, a skill without its record, and other parties' fights.
        {10, 20, 7, 0, 0, {}},
        {10, 20, 13, 0, 0, {}},
        {10, 20, 12, 0, 0, {}},
        {10, 20, 2, 0, 0, {}},
        {40, 20, 0, 0, 0, {}},
    };
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kCalls.clear();
        // Damage is 12 in every row, which the miss rows need, since a miss with damage 0 writes
        // no line.
        CAppAttackResult kResult = Result(kCase.iAttacker, kCase.iTarget, kCase.iCode, 12);
        kResult.m_iMessageActType = kCase.iAct;
        kResult.m_ucCritical = kCase.ucCritical;
        CAppAttackResult::Apply(kResult);
        // Comparing the whole list also catches a surplus line, not just a missing one.
        EXPECT_EQ(Chats(), kCase.kLines) << kCase.iAttacker << ">" << kCase.iTarget << " act " << kCase.iAct << " code "
                                         << kCase.iCode;
    }
}

TEST_F(CombatTest, SplitDividesAmountsWithTheRemainderLast)
{
    CAppCombatResultList kList;
    // The key belongs to the list, not to the result: the split copies 42 into the m_iKey of each
    // part.
    kList.m_iAttackKey = 42;
    auto* pkResult = new CAppAttackResult(Result(20, 10, 1, 10));
    pkResult->m_iSecondAmount = 5;
    pkResult->m_iDisplayKind = 3;
    pkResult->m_ucCritical = 1;
    kList.Add(pkResult);

    // Splitting into 1 or 0 parts leaves the single result as it was, with its damage of 10.
    CAppAttackResult::ApplySplit(kList, 1, 0);
    CAppAttackResult::ApplySplit(kList, 0, 1);
    ASSERT_EQ(kList.GetSize(), 1u);
    EXPECT_EQ(kList.GetAt(0)->m_iDamage, 10);

    CAppAttackResult::ApplySplit(kList, 3, 0);
    ASSERT_EQ(kList.GetSize(), 3u);
    // The numbers fit dividing what is left by the parts left. For 10 that is 10/3 = 3, 7/2 = 3,
    // 4/1 = 4; for 5 it is 5/3 = 1, 4/2 = 2, 2/1 = 2. Nothing is lost to rounding, and the part
    // numbers count down to 1 for the last.
    const int32_t aiDamage[] = {3, 3, 4}, aiSecond[] = {1, 2, 2}, aiPart[] = {3, 2, 1};
    for (std::size_t i = 0; i < 3; i++)
    {
        const CAppAttackResult& kPart = *kList.GetAt(i);
        EXPECT_EQ(kPart.m_iDamage, aiDamage[i]);
        EXPECT_EQ(kPart.m_iSecondAmount, aiSecond[i]);
        EXPECT_EQ(kPart.m_iPartNumber, aiPart[i]);
        EXPECT_EQ(kPart.m_iKey, 42);
        // The display kind 3 of the original is reset in the parts, while the critical flag and
        // the attacker carry over.
        EXPECT_EQ(kPart.m_iDisplayKind, 0);
        EXPECT_EQ(kPart.m_ucCritical, 1);
        EXPECT_EQ(kPart.m_iAttackerID, 20);
    }
    // Splitting only rewrites the list; nothing is shown until the parts are applied.
    EXPECT_TRUE(m_kServices.m_kCalls.empty());

    // ApplyAll applies every part in list order and empties the list.
    CAppAttackResult::ApplyAll(kList);
    EXPECT_EQ(kList.GetSize(), 0u);
    std::vector<std::string> kShares;
    // Only the target's shares are picked out, because each part also logs reactions, chat and
    // buffs.
    for (const std::string& kCall : m_kServices.m_kCalls)
    {
        if (kCall.rfind("share 10", 0) == 0)
            kShares.push_back(kCall);
    }
    EXPECT_EQ(kShares, (std::vector<std::string>{"share 10 from 20 part 3", "share 10 from 20 part 2",
                                                 "share 10 from 20 part 1"}));
}

TEST_F(CombatTest, ReservedTargetTimersAndClear)
{
    CAppReservedTarget& kReserved = *CAppReservedTarget::GetInstance();
    // A timer that was never started counts as done, so a first attack need not wait.
    EXPECT_TRUE(kReserved.IsTimerDone(0));
    // Timers start in milliseconds, while the second argument of Update is in seconds: 0.2 s of
    // 500 ms is a progress of 0.4. The next 0.4 s brings 0.6 s in total, past the end, and the
    // progress stays at 1.
    kReserved.StartTimer(1, 500);
    EXPECT_FALSE(kReserved.IsTimerDone(1));
    kReserved.Update(0.0f, 0.2f);
    EXPECT_NEAR(kReserved.GetTimerProgress(1), 0.4f, 1e-5f);
    kReserved.Update(0.0f, 0.4f);
    EXPECT_TRUE(kReserved.IsTimerDone(1));
    EXPECT_FLOAT_EQ(kReserved.GetTimerProgress(1), 1.0f);

    // Fills all three parts of the state, the reservation, the move position and the pending
    // object, to show which of them Clear touches.
    kReserved.Reserve(2, 20, nullptr, 1.0f, 2.0f, 3.0f);
    kReserved.SetMovePosition(5.0f, 6.0f, 7.0f);
    kReserved.SetPendingObject(1, 20);
    EXPECT_EQ(kReserved.GetReservedTarget(), Object(20));
    kReserved.Clear();
    EXPECT_EQ(kReserved.GetReservedTarget(), nullptr);
    // Clear replaces the reserved kind 2 by 12, the kind that stands for no reservation. The move
    // position and the pending object survive it.
    EXPECT_EQ(kReserved.GetActionKind(), 12);
    EXPECT_FALSE(CAppReservedTarget::IsSet(kReserved.GetActionPosition()));
    EXPECT_TRUE(CAppReservedTarget::IsSet(kReserved.GetMovePosition()));
    EXPECT_EQ(kReserved.GetPendingObjectID(), 20);
}

TEST_F(CombatTest, ReservedTargetIdleStepsRunInOrder)
{
    CAppReservedTarget& kReserved = *CAppReservedTarget::GetInstance();
    // A deferred key stops the pass at step (a).
    m_kServices.m_bDeferredKey = true;
    // No time passes in this update; it only runs the idle steps, and the true answer to the first
    // ends the pass before the weapon set is asked.
    kReserved.Update(0.0f, 0.0f);
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"deferred-key"}));
    m_kServices.m_bDeferredKey = false;

    // A move position is walked to before the attack, and reset.
    m_kServices.m_kCalls.clear();
    // With both a move position and an attack waiting, one pass does only the move. Resetting the
    // position is what lets the next pass reach the attack instead of walking again.
    kReserved.SetMovePosition(5.0f, 6.0f, 7.0f);
    kReserved.Reserve(0, 20, nullptr, 0.0f, 0.0f, 0.0f);
    kReserved.Update(0.0f, 0.0f);
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"deferred-key", "weapon-set", "skill", "move 5"}));
    EXPECT_FALSE(CAppReservedTarget::IsSet(kReserved.GetMovePosition()));

    // Then the reserved attack, paced by the timer of the weapon kind.
    m_kServices.m_kCalls.clear();
    // Weapon kind 5 is paced by timer 1, which has just been given one second. With no time passed
    // the pass ends at the pending question; after 2 s the timer has run out and the attack on 20
    // goes out.
    m_kServices.m_iWeaponKind = 5;
    kReserved.StartTimer(1, 1000);
    kReserved.Update(0.0f, 0.0f);
    EXPECT_EQ(m_kServices.m_kCalls.back(), "pending?");
    m_kServices.m_kCalls.clear();
    kReserved.Update(0.0f, 2.0f);
    EXPECT_EQ(m_kServices.m_kCalls.back(), "attack 20");

    // While moving: the weapon set, then the action continues.
    m_kServices.m_kCalls.clear();
    // In state 1 neither the deferred key nor the skill is asked. The reservation has outlived its
    // attack, so the action continues on 20 with the reserved kind 0.
    static_cast<CAppActorBase*>(Object(10))->SetActionState(1);
    kReserved.Update(0.0f, 0.0f);
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"weapon-set", "continue 20 0"}));
}

TEST_F(CombatTest, ReservationOnTheOwnIdIsDroppedWhenIdle)
{
    CAppReservedTarget& kReserved = *CAppReservedTarget::GetInstance();
    // Target 10 is the avatar itself. The reservation stays while the avatar is in state 3 and is
    // dropped on the first update in state 0, when the target id becomes -1.
    kReserved.Reserve(0, 10, nullptr, 0.0f, 0.0f, 0.0f);
    static_cast<CAppActorBase*>(Object(10))->SetActionState(3);
    kReserved.Update(0.0f, 0.0f);
    EXPECT_EQ(kReserved.GetTargetID(), 10); // busy: nothing happens
    static_cast<CAppActorBase*>(Object(10))->SetActionState(0);
    kReserved.Update(0.0f, 0.0f);
    EXPECT_EQ(kReserved.GetTargetID(), -1);
    // Dropping it must not send an attack on the avatar first, in either of the two updates.
    for (const std::string& kCall : m_kServices.m_kCalls)
        EXPECT_NE(kCall.rfind("attack", 0), 0u);
}
