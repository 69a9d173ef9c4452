// The act family's results reach the actors: records given to the handler table become the registered act
// commands, which run the own character's at once and the others' from the low lane, and hand their records to
// the actor the record names.
#include <cstring>
#include <memory>
#include <vector>

#include "AppActRecords.h"
#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppAttackResult.h"
#include "CAppAvatarActor.h"
#include "CAppCommandManager.h"
#include "CAppGlobalLock.h"
#include "CAppMonsterActor.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectStateFlags.h"
#include "CAppTutorialSystem.h"
#include "CmdAct.h"
#include "LoginExchangeFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace actresults
{
// An actor that records the casting calls the act commands make.
class CastingActor : public CAppActorBase
{
public:
    explicit CastingActor(AppObjectID uiID) : CAppActorBase(uiID, obj_tbl_monster) {}
    void BeginSkillCast(int32_t iActKind, int32_t iSkillCode, int32_t iValue, uint32_t uiTargetID,
                        const NiVector3&) override
    {
        m_kCalls.push_back({1, iActKind, iSkillCode, iValue, int32_t(uiTargetID)});
    }
    void CancelCasting() override { m_kCalls.push_back({2}); }
    void ChangeCastingTime(int32_t iValue) override { m_kCalls.push_back({3, iValue}); }
    void PlaySkillMotion(int32_t iActKind, int32_t iCode, float) override { m_kCalls.push_back({5, iActKind, iCode}); }
    void OnItemSuccess(const uint8_t* pucRecord, uint32_t uiLength) override
    {
        AppItemSuccess kItem;
        if (ReadItemSuccess(pucRecord, uiLength, kItem))
            m_kCalls.push_back({4, kItem.m_ucActKind, int32_t(kItem.m_kObjectIDs.size())});
    }

    std::vector<std::vector<int32_t>> m_kCalls;
};

class ActResultsTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CAppCommandManager::Create();
        RegisterActCommands();
        CAppObjectRegistry::GetInstance();
        SetAvatarObjectID(OWN);
    }
    void TearDown() override
    {
        {
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        CAppObjectRegistry::GetInstance()->Clear();
        m_kActors.clear();
        CAppObjectRegistry::DestroyInstance();
        CAppActionRequestGate::DestroyInstance();
        CAppTutorialSystem::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        SetAvatarObjectID(0xFFFFFFFFu);
        LoginExchangeFixture::TearDown();
    }
    CastingActor* Actor(AppObjectID uiID)
    {
        auto* pkActor = new CastingActor(uiID);
        pkActor->SetupAt(NiVector3(float(uiID), 0.0f, 0.0f));
        m_kActors.emplace_back(pkActor);
        CAppObjectRegistry::GetInstance()->Register(uiID, pkActor);
        return pkActor;
    }
    static Bytes Padded(std::vector<uint8_t> kRecord, std::size_t stSize)
    {
        kRecord.resize(std::max(kRecord.size(), stSize), 0);
        return Bytes(kRecord.begin(), kRecord.end());
    }
    // Runs what the handlers posted to the low lane, as the loader thread does.
    static std::size_t RunLow()
    {
        CAppGlobalLockGuard kLock;
        std::size_t stRun = 0;
        while (CAppObjectCommandQueue::GetInstance()->RunOneLow())
            ++stRun;
        return stRun;
    }

    static constexpr AppObjectID OWN = 77;
    std::vector<std::unique_ptr<CastingActor>> m_kActors;
};

AppActSuccess Hit(uint32_t uiCaster, uint32_t uiTarget, uint32_t uiSerial, int32_t iDamage)
{
    AppActSuccess kAct;
    kAct.m_uiCasterID = uiCaster;
    kAct.m_uiMainTargetID = uiTarget;
    kAct.m_uiActSerial = uiSerial;
    kAct.m_ucActKind = 0;
    AppActResultEntry kEntry;
    kEntry.m_uiTargetID = uiTarget;
    kEntry.m_iDamage = iDamage;
    kAct.m_kEntries = {kEntry};
    return kAct;
}

TEST_F(ActResultsTest, HitsAndMissesReachTheOwnCasterAtOnceAndOthersFromTheLowLane)
{
    CastingActor* pkOwn = Actor(OWN);
    CastingActor* pkOther = Actor(88);
    Actor(99);
    const std::size_t stSize = CAppActMsgProtocolManager::ACT_SUCCESS_SIZE;

    ASSERT_TRUE(Dispatch(6, 23, Padded(WriteActSuccess(Hit(OWN, 99, 5, 120)), stSize)));
    ASSERT_EQ(pkOwn->GetCombatResults().GetSize(), 1u);
    EXPECT_EQ(pkOwn->GetCombatResults().GetAt(0)->GetTargetID(), 99);
    EXPECT_EQ(pkOwn->GetCombatResults().GetAt(0)->GetDamage(), 120);
    EXPECT_EQ(pkOwn->GetCombatResults().GetActSerial(), 5u);

    // Another caster's hit waits for the loader lane.
    ASSERT_TRUE(Dispatch(6, 23, Padded(WriteActSuccess(Hit(88, 99, 6, 30)), stSize)));
    EXPECT_TRUE(pkOther->GetCombatResults().IsEmpty());
    EXPECT_EQ(RunLow(), 1u);
    ASSERT_EQ(pkOther->GetCombatResults().GetSize(), 1u);
    EXPECT_EQ(pkOther->GetCombatResults().GetAt(0)->GetDamage(), 30);

    // The own miss of the same act joins its results as a miss and frees the act-request gate.
    CAppActionRequestGate::GetInstance()->SetActPending(true);
    AppActMiss kMiss;
    kMiss.m_uiCasterID = OWN;
    kMiss.m_uiActSerial = 5;
    kMiss.m_uiTargetID = 99;
    ASSERT_TRUE(Dispatch(6, 38, Padded(WriteActMiss(kMiss), 20)));
    EXPECT_FALSE(CAppActionRequestGate::GetInstance()->IsActPending());
    ASSERT_EQ(pkOwn->GetCombatResults().GetSize(), 2u);
    EXPECT_EQ(pkOwn->GetCombatResults().GetAt(1)->GetResult(), CAppAttackResult::RESULT_MISS);

    // Another's miss leaves the own gate alone.
    CAppActionRequestGate::GetInstance()->SetActPending(true);
    kMiss.m_uiCasterID = 88;
    kMiss.m_uiActSerial = 6;
    ASSERT_TRUE(Dispatch(6, 38, Padded(WriteActMiss(kMiss), 20)));
    EXPECT_EQ(RunLow(), 1u);
    EXPECT_TRUE(CAppActionRequestGate::GetInstance()->IsActPending());
    EXPECT_EQ(pkOther->GetCombatResults().GetSize(), 2u);

    // An unknown caster changes nothing.
    ASSERT_TRUE(Dispatch(6, 23, Padded(WriteActSuccess(Hit(5000, 99, 7, 1)), stSize)));
    EXPECT_EQ(RunLow(), 1u);
    EXPECT_EQ(pkOwn->GetCombatResults().GetSize(), 2u);
    EXPECT_EQ(pkOther->GetCombatResults().GetSize(), 2u);
}

// The skill table knows one skill of act type 9.
class WarObjectServices : public CAppObjectResourceServicesAbsent
{
public:
    const CAppSkillRow* FindSkillRow(int32_t iActKind, int32_t iSkillCode) override
    {
        return iActKind == 9 && iSkillCode == 12 ? &m_kRow : nullptr;
    }
    CAppSkillRow m_kRow;
};

TEST_F(ActResultsTest, AWarObjectsOwnSkillPlaysItsVisualOnTheObjectItNames)
{
    CAppObjectResourceServices* pkPreviousResources =
        CAppObjectResourceServices::IsInstalled() ? &CAppObjectResourceServices::Get() : nullptr;
    WarObjectServices kServices;
    CAppObjectResourceServices::Set(&kServices);
    CastingActor* pkWarObject = Actor(300);
    CastingActor* pkCaster = Actor(88);
    const std::size_t stSize = CAppActMsgProtocolManager::ACT_SUCCESS_SIZE;
    auto Act = [&](uint32_t uiCaster, uint8_t ucKind, uint16_t usIndex)
    {
        AppActSuccess kAct = Hit(uiCaster, 300, 9, 0);
        kAct.m_ucActKind = ucKind;
        kAct.m_usSkillCode = usIndex;
        ASSERT_TRUE(Dispatch(6, 23, Padded(WriteActSuccess(kAct), stSize)));
        RunLow();
    };
    // The caster (the war object's own, never seen) is missing: a known skill of act type 9 plays on the object.
    Act(4000, 9, 12);
    EXPECT_EQ(pkWarObject->m_kCalls, (std::vector<std::vector<int32_t>>{{5, 9, 12}}));
    // An unknown skill, another act type, or a caster that exists play nothing on it; a caster plays its own.
    Act(4000, 9, 13);
    Act(4000, 2, 12);
    Act(88, 9, 12);
    EXPECT_EQ(pkWarObject->m_kCalls.size(), 1u);
    EXPECT_EQ(pkCaster->m_kCalls, (std::vector<std::vector<int32_t>>{{5, 9, 12}}));
    CAppObjectResourceServices::Set(pkPreviousResources);
}

TEST_F(ActResultsTest, CastsCancelsTimeChangesAndItemUsesReachTheirActor)
{
    CastingActor* pkOwn = Actor(OWN);
    CastingActor* pkOther = Actor(88);

    AppActCasting kCast;
    kCast.m_uiCasterID = OWN;
    kCast.m_ucActKind = 2;
    kCast.m_usSkillCode = 31;
    kCast.m_iCastingValue = 1500;
    kCast.m_uiTargetID = 88;
    ASSERT_TRUE(Dispatch(6, 5, Padded(WriteActCasting(kCast), 31)));
    ASSERT_TRUE(Dispatch(6, 7, PayloadBuilder().U32(OWN).U32(0).U32(3).Get()));
    // The time change names its actor by the second word; the first decides only who runs it.
    ASSERT_TRUE(Dispatch(6, 39, PayloadBuilder().U32(OWN).U32(88).U32(900).Get()));
    EXPECT_EQ(pkOwn->m_kCalls, (std::vector<std::vector<int32_t>>{{1, 2, 31, 1500, 88}, {2}}));
    EXPECT_EQ(pkOther->m_kCalls, (std::vector<std::vector<int32_t>>{{3, 900}}));

    AppItemSuccess kItem;
    kItem.m_uiUserID = 88;
    kItem.m_ucActKind = 7;
    kItem.m_kObjectIDs = {OWN, 88};
    ASSERT_TRUE(Dispatch(6, 33, Padded(WriteItemSuccess(kItem), 145)));
    EXPECT_EQ(pkOther->m_kCalls.size(), 1u);
    EXPECT_EQ(RunLow(), 1u);
    EXPECT_EQ(pkOther->m_kCalls.back(), (std::vector<int32_t>{4, 7, 2}));
}

TEST_F(ActResultsTest, StunCommandStunsAndFreesOnlyLivingActors)
{
    CastingActor* pkLiving = Actor(88);
    CastingActor* pkDead = Actor(89);
    pkDead->SetStateFlags(OBJ_STATE_DEAD);
    auto Stun = [](std::uint8_t ucValue, std::uint32_t uiID)
    {
        std::unique_ptr<CAppCommandBase> pkCommand(CAppCommandManager::GetInstance()->CreateCommand(CmdStun::NAME));
        ASSERT_NE(pkCommand, nullptr);
        const Bytes kRecord = PayloadBuilder().U8(ucValue).U32(uiID).Get();
        ASSERT_TRUE(pkCommand->SetRecord(kRecord.data(), std::uint32_t(kRecord.size())));
        pkCommand->Execute();
    };
    Stun(1, 88);
    Stun(1, 89);
    Stun(1, 4000);
    EXPECT_TRUE(pkLiving->IsStunned());
    EXPECT_FALSE(pkDead->IsStunned());
    Stun(0, 88);
    EXPECT_FALSE(pkLiving->IsStunned());

    // Records shorter than a command's fixed part are refused.
    struct Short
    {
        const char* m_pcName;
        std::uint32_t m_uiLength;
    } const akShort[] = {{CmdStun::NAME, 4},
                         {CmdActSuccess::NAME, 46},
                         {CmdActMiss::NAME, 17},
                         {CmdCastingResult::NAME, 30},
                         {CmdItemSuccess::NAME, 16},
                         {CmdActCastingCancel::NAME, 11},
                         {CmdActCastingTimeChange::NAME, 11}};
    const std::vector<std::uint8_t> kZeros(64, 0);
    for (const Short& kShort : akShort)
    {
        std::unique_ptr<CAppCommandBase> pkCommand(CAppCommandManager::GetInstance()->CreateCommand(kShort.m_pcName));
        ASSERT_NE(pkCommand, nullptr) << kShort.m_pcName;
        EXPECT_FALSE(pkCommand->SetRecord(kZeros.data(), kShort.m_uiLength)) << kShort.m_pcName;
        EXPECT_TRUE(pkCommand->SetRecord(kZeros.data(), kShort.m_uiLength + 1)) << kShort.m_pcName;
    }
}
TEST_F(ActResultsTest, DeathsMarkTheActorAndTheOwnKillOfAMissingObjectIsTriedOnceMore)
{
    // On land (the avatar is a land actor) an actor without HP dies at once.
    CAppAvatarActor kAvatar(OWN);
    SetAvatar(&kAvatar);
    CAppTutorialSystem::GetInstance();
    CastingActor* pkMonster = Actor(88);
    pkMonster->SetObjectTableType(obj_tbl_monster);
    CastingActor* pkPlayer = Actor(89);
    pkPlayer->SetObjectTableType(obj_tbl_player);

    ASSERT_TRUE(Dispatch(6, 40, PayloadBuilder().U32(88).U32(OWN).U32(0).Get()));
    EXPECT_TRUE(CAppObjectBase::IsDead(pkMonster));
    ASSERT_TRUE(Dispatch(6, 40, PayloadBuilder().U32(89).U32(OWN).U32(0).Get()));
    EXPECT_TRUE(CAppObjectBase::IsDead(pkPlayer));
    // Only the monster the own character killed counts as a kill for the tutorial.
    EXPECT_EQ(CAppTutorialSystem::GetInstance()->GetBattleEvents(), (std::vector<int32_t>{1}));

    // Another's kill of an unknown object is dropped; the own one is posted once more, then dropped.
    ASSERT_TRUE(Dispatch(6, 40, PayloadBuilder().U32(500).U32(90).U32(0).Get()));
    EXPECT_EQ(RunLow(), 1u);
    ASSERT_TRUE(Dispatch(6, 40, PayloadBuilder().U32(500).U32(OWN).U32(0).Get()));
    EXPECT_EQ(RunLow(), 1u);
    SetAvatar(nullptr);
}
TEST_F(ActResultsTest, ADashMessageGivesTheActorTheMovementLinkRecordOfItsAct)
{
    CAppMonsterActor kDasher(88);
    kDasher.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppObjectRegistry::GetInstance()->Register(88, &kDasher);
    auto Bits = [](float f)
    {
        std::uint32_t ui = 0;
        std::memcpy(&ui, &f, sizeof ui);
        return ui;
    };
    // Actor 88, act serial 12, source 99, the dash's end (250, -40, 5), flag 1, padded to 28 bytes.
    const Bytes kDash = PayloadBuilder()
                            .U32(88)
                            .U32(12)
                            .U32(99)
                            .U32(Bits(250.0f))
                            .U32(Bits(-40.0f))
                            .U32(Bits(5.0f))
                            .U8(1)
                            .Fill(3)
                            .Get();
    ASSERT_TRUE(Dispatch(6, 62, kDash));
    EXPECT_EQ(kDasher.FindKnockBackB(12), nullptr);
    EXPECT_EQ(RunLow(), 1u);
    const CAppCallbackActor::KnockBackEntry* pkLink = kDasher.FindKnockBackB(12);
    ASSERT_NE(pkLink, nullptr);
    EXPECT_EQ(pkLink->m_uiSourceID, 99u);
    EXPECT_TRUE(pkLink->m_kTarget == NiVector3(250.0f, -40.0f, 5.0f));
    EXPECT_EQ(pkLink->m_ucFlag, 1);
    // A record too short for the dash is refused.
    EXPECT_FALSE(Dispatch(6, 62, Bytes(kDash.begin(), kDash.begin() + 24)));
    // A dash (of act serial 13) whose end is no finite position leaves no record.
    Bytes kNaN = kDash;
    const std::uint32_t auiPatch[2] = {13u, 0x7FC00000u};
    std::memcpy(kNaN.data() + 4, &auiPatch[0], sizeof auiPatch[0]);
    std::memcpy(kNaN.data() + 16, &auiPatch[1], sizeof auiPatch[1]);
    Dispatch(6, 62, kNaN);
    RunLow();
    EXPECT_EQ(kDasher.FindKnockBackB(13), nullptr);
    CAppObjectRegistry::GetInstance()->Unregister(88);
}
// The HP record (8, 10): the object that takes the change decides the lane; a damage from a present source waits
// for the hit that shows it, one whose source is gone (kind 0) and other kinds apply at once; the own character's
// record for an object not there yet is tried once more.
TEST_F(ActResultsTest, HPRecordsChangeTheObjectAndADamageWaitsForItsHit)
{
    CastingActor* pkOwn = Actor(OWN);
    CastingActor* pkMonster = Actor(88);
    for (CastingActor* pkActor : {pkOwn, pkMonster})
    {
        pkActor->SetMaxHP(100);
        CAppHPChange kFull;
        kFull.m_iNewHP = 100;
        pkActor->ApplyHPChange(kFull);
    }
    auto HP =
        [](std::int32_t iNewHP, std::uint32_t uiID, std::uint32_t uiKind, std::uint32_t uiSource, std::int32_t iChange)
    {
        return PayloadBuilder()
            .U32(std::uint32_t(iNewHP))
            .U32(uiID)
            .U32(uiKind)
            .U32(uiSource)
            .U32(std::uint32_t(iChange))
            .Get();
    };

    // The own character's hit on the monster: posted (the monster is another's), queued as pending damage, shown
    // by the hit's share.
    ASSERT_TRUE(Dispatch(8, 10, HP(40, 88, 5, OWN, -60)));
    EXPECT_EQ(pkMonster->GetHP(), 100);
    EXPECT_EQ(RunLow(), 1u);
    EXPECT_EQ(pkMonster->GetHP(), 100);
    ASSERT_EQ(pkMonster->GetPendingHPChanges().size(), 1u);
    pkMonster->ApplyPendingHPPart(OWN, 1);
    EXPECT_EQ(pkMonster->GetHP(), 40);
    EXPECT_TRUE(pkMonster->GetPendingHPChanges().empty());

    // The own character's change runs at once; a damage whose source is gone, or a kind that never waits, sets
    // the new HP.
    struct Case
    {
        std::uint32_t m_uiKind;
        std::uint32_t m_uiSource;
        std::int32_t m_iNewHP;
    } const akCases[] = {{5, 4000, 70}, {11, 4000, 60}, {1, OWN, 55}, {3, 88, 90}, {2, OWN, 95}};
    for (const Case& kCase : akCases)
    {
        ASSERT_TRUE(Dispatch(8, 10, HP(kCase.m_iNewHP, OWN, kCase.m_uiKind, kCase.m_uiSource, 0)));
        EXPECT_EQ(pkOwn->GetHP(), kCase.m_iNewHP) << kCase.m_uiKind;
        EXPECT_TRUE(pkOwn->GetPendingHPChanges().empty()) << kCase.m_uiKind;
    }
    EXPECT_EQ(RunLow(), 0u);

    // A record for a missing object: another's is dropped, the own character's posted once more.
    ASSERT_TRUE(Dispatch(8, 10, HP(10, 500, 5, OWN, -5)));
    EXPECT_EQ(RunLow(), 1u);
    CAppObjectRegistry::GetInstance()->Unregister(OWN);
    m_kActors.erase(m_kActors.begin());
    ASSERT_TRUE(Dispatch(8, 10, HP(10, OWN, 5, 88, -5)));
    EXPECT_EQ(RunLow(), 1u);
    EXPECT_EQ(RunLow(), 0u);
    // A record shorter than its 20 bytes fails.
    EXPECT_FALSE(Dispatch(8, 10, Bytes(19, 0)));
}

} // namespace actresults
