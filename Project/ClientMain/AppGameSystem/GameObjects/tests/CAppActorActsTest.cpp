/*
 * Checks how an actor turns byte records of acts, misses, casts and item uses into combat results,
 * stuns, motions and effects. A typical test fills a record struct, has a writer turn it into
 * bytes, hands those to the actor's handler and then looks in three places: the actor's pending
 * result list, the calls kept by the recording actor, and the calls kept by the fixture's
 * m_kCombat. Targets are found by id, so they must be registered before a record names them.
 * Results normally wait in the list until a record with a new serial arrives, which is why serials
 * are chosen with care. The last test compares the stored fuzz seeds with what the writers produce
 * now.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "ActRecordSeeds.h"
#include "AppActRecords.h"
#include "CombatServices.h"
#include "NiNode.h"
#include "TestPaths.h"

namespace
{
// An actor that records the motions and casts its act messages start.
class ActingActor : public CAppActorBase
{
public:
    // Every actor here is created with the monster table, including the one a test later makes the
    // local player through SetAvatarObjectID.
    explicit ActingActor(AppObjectID uiID) : CAppActorBase(uiID, obj_tbl_monster) {}
    void BeginSkillCast(int32_t iActKind, int32_t iSkillCode, int32_t iValue, uint32_t uiTargetID,
                        const NiVector3& kPosition) override
    {
        // The unsigned target id is cast so that the whole call fits one int32_t row, which a test
        // can compare with a single expected vector.
        m_kCasts.push_back({iActKind, iSkillCode, iValue, int32_t(uiTargetID)});
        m_kCastAt = kPosition;
    }
    void PlayAttackMotion(bool bCritical, uint8_t ucMotion, float fDelay) override
    {
        // A leading 0 marks an attack motion and a leading 1 a skill motion, so one list keeps
        // both kinds in call order. The delay is cut to a whole number: 250.0f is kept as 250.
        m_kMotions.push_back({0, bCritical ? 1 : 0, ucMotion, int32_t(fDelay)});
    }
    void PlaySkillMotion(int32_t iActKind, int32_t iCode, float fDelay) override
    {
        m_kMotions.push_back({1, iActKind, iCode, int32_t(fDelay)});
    }

    // One row per cast: act kind, skill code, casting value, target id.
    std::vector<std::vector<int32_t>> m_kCasts;
    // One row per motion: {0, critical, motion, delay} for attacks and {1, act kind, code, delay}
    // for skills.
    std::vector<std::vector<int32_t>> m_kMotions;
    // Holds the position of the latest cast only; an earlier one is overwritten.
    NiVector3 m_kCastAt{0.0f, 0.0f, 0.0f};
};

// Owns the actors of a test and keeps them registered for as long as they live.
class ActorActsTest : public CombatFixture
{
protected:
    // Creates, places and registers an actor. The fixture keeps ownership, so the returned pointer
    // is good only until m_kActors is cleared. The id also gives the x coordinate, so actors with
    // different ids stand apart.
    ActingActor* Actor(AppObjectID uiID)
    {
        auto* pkActor = new ActingActor(uiID);
        pkActor->SetupAt(NiVector3(float(uiID), 0.0f, 0.0f));
        m_kActors.emplace_back(pkActor);
        Registry().Register(uiID, pkActor);
        return pkActor;
    }
    void TearDown() override
    {
        // The registry was given raw pointers, so it is emptied before the actors are destroyed;
        // the other way round it would hold dangling pointers for a moment. The base teardown
        // comes last.
        Registry().Clear();
        m_kActors.clear();
        CombatFixture::TearDown();
    }
    // Passes the record's exact byte count, so a test can shorten the vector to imitate a record
    // that arrived cut.
    static void Run(CAppActorBase& kActor, const std::vector<uint8_t>& kRecord)
    {
        kActor.OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
    }

    // Holding pointers rather than actors keeps earlier Actor() results valid when the vector
    // grows.
    std::vector<std::unique_ptr<ActingActor>> m_kActors;
};

// Fields not given here keep the defaults of the entry type; tests set the others themselves.
AppActResultEntry Entry(uint32_t uiTarget, int32_t iDamage, uint8_t ucResult = 0)
{
    AppActResultEntry kEntry;
    kEntry.m_uiTargetID = uiTarget;
    kEntry.m_iDamage = iDamage;
    kEntry.m_ucResult = ucResult;
    return kEntry;
}

// Builds an act whose main target is the first entry's target, or 0 when there are no entries.
AppActSuccess Act(uint32_t uiCaster, uint32_t uiSerial, uint8_t ucKind, std::vector<AppActResultEntry> kEntries)
{
    AppActSuccess kAct;
    kAct.m_uiCasterID = uiCaster;
    // Must run before the entries are moved into the act below, since it still reads them.
    kAct.m_uiMainTargetID = kEntries.empty() ? 0 : kEntries[0].m_uiTargetID;
    kAct.m_uiActSerial = uiSerial;
    kAct.m_ucActKind = ucKind;
    kAct.m_kEntries = std::move(kEntries);
    return kAct;
}

TEST_F(ActorActsTest, AnActSuccessRecordFillsTheActAndItsPendingResultsFieldByField)
{
    ActingActor* pkCaster = Actor(1);
    Actor(2);
    Actor(3);
    AppActSuccess kAct;
    kAct.m_uiCasterID = 1;
    // The main target is the second entry's actor, not the first, so the checks can tell "main
    // target" from "first entry" for both the target id and the critical flag.
    kAct.m_uiMainTargetID = 3;
    kAct.m_afActPosition[0] = 11.0f;
    kAct.m_afActPosition[1] = 12.0f;
    kAct.m_afActPosition[2] = 13.0f;
    // Four different bytes make the byte order visible: little-endian storage puts 0xD4 first.
    kAct.m_uiActSerial = 0xA1B2C3D4u;
    kAct.m_ucActKind = 1;
    kAct.m_usSkillCode = 0x1234;
    kAct.m_ucMotion = 6;
    kAct.m_iDelay = 250;
    kAct.m_afCasterPosition[0] = 21.0f;
    kAct.m_afCasterPosition[1] = 22.0f;
    kAct.m_afCasterPosition[2] = 23.0f;
    AppActResultEntry kFirst = Entry(2, 1000);
    kFirst.m_ucCritical = 0;
    kFirst.m_ucDisplay = 7;
    // An act type of 255 comes back from the stored result as 12, while the second entry's 4 is
    // kept as it is.
    kFirst.m_ucActType = 255;
    kFirst.m_usActionIndex = 0x0102;
    kFirst.m_iSecondAmount = -5;
    AppActResultEntry kSecond = Entry(3, 40, 1);
    kSecond.m_ucCritical = 1;
    kSecond.m_ucActType = 4;
    kAct.m_kEntries = {kFirst, kSecond};
    const std::vector<uint8_t> kRecord = WriteActSuccess(kAct);
    // 47 fixed bytes and 18 for each entry, so 83 bytes here.
    ASSERT_EQ(kRecord.size(), 47u + 2 * 18u);
    // The layout the server sends: the serial at 20, the count at 46, the first entry's damage at 47 + 6.
    EXPECT_EQ(kRecord[20], 0xD4);
    // The low byte of skill code 0x1234.
    EXPECT_EQ(kRecord[27], 0x34);
    EXPECT_EQ(kRecord[46], 2);
    // 1000 is 0x03E8, so its low byte 0xE8 comes first.
    EXPECT_EQ(kRecord[47 + 6], 0xE8);

    Run(*pkCaster, kRecord);
    EXPECT_EQ(pkCaster->GetActPosition(), NiVector3(11.0f, 12.0f, 13.0f));
    EXPECT_EQ(pkCaster->GetStopPoint(), NiVector3(21.0f, 22.0f, 23.0f));
    EXPECT_EQ(pkCaster->GetTargetID(), 3u);
    EXPECT_EQ(pkCaster->GetActTargets(), (std::vector<uint32_t>{2, 3}));
    CAppCombatResultList& kList = pkCaster->GetCombatResults();
    EXPECT_EQ(kList.GetActSerial(), 0xA1B2C3D4u);
    ASSERT_EQ(kList.GetSize(), 2u);
    const CAppAttackResult& kResult = *kList.GetAt(0);
    EXPECT_EQ(kResult.GetAttackerID(), 1);
    EXPECT_EQ(kResult.GetTargetID(), 2);
    EXPECT_EQ(kResult.GetDamage(), 1000);
    EXPECT_EQ(kResult.GetResult(), 0);
    EXPECT_EQ(kResult.GetPart(), 1);
    EXPECT_EQ(kResult.GetActType(), 12);
    EXPECT_EQ(kResult.GetActionIndex(), 0x0102);
    EXPECT_EQ(kResult.GetSecondAmount(), -5);
    EXPECT_EQ(kResult.GetActSerial(), 0xA1B2C3D4u);
    // The message type and index come from the act's own kind and skill code, unlike the act type
    // and action index above, which come from the entry.
    EXPECT_EQ(kResult.GetMessageActType(), 1);
    EXPECT_EQ(kResult.GetMessageActionIndex(), 0x1234);
    EXPECT_EQ(kResult.GetDisplayFlag(), 1);
    EXPECT_EQ(kList.GetAt(1)->GetActType(), 4);
    EXPECT_EQ(kList.GetAt(1)->GetCritical(), 1);
    // The attack motion takes the critical flag of the main target's entry.
    EXPECT_EQ(pkCaster->m_kMotions, (std::vector<std::vector<int32_t>>{{0, 1, 6, 250}}));
    // The results are only pending at this point; nothing has been applied yet.
    EXPECT_TRUE(m_kCombat.m_kApplied.empty());
}

TEST_F(ActorActsTest, TheEntriesReadAreThoseTheRecordHoldsWhateverItsCountSays)
{
    ActingActor* pkCaster = Actor(1);
    Actor(2);
    struct Case
    {
        // Count byte written into the record, whatever number of entries follows it.
        uint8_t m_ucCount;
        std::size_t m_uiWritten;
        // Bytes cut from the end. In the third case 3 entries take 54 bytes; without 10 of them 44
        // remain, which is two whole entries of 18 and 8 bytes that are ignored.
        std::size_t m_uiTruncate;
        // The smallest of the stated count, the whole entries present and the limit of 32: a count
        // of 60 with 40 entries written gives 32.
        std::size_t m_uiExpected;
    };
    const Case akCases[] = {
        {200, 3, 0, 3},  // a count beyond the record
        {2, 3, 0, 2},    // fewer than written
        {3, 3, 10, 2},   // a cut last entry
        {0, 0, 0, 0},    // none
        {60, 40, 0, 32}, // more than the command keeps
    };
    uint32_t uiSerial = 1;
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(int(kCase.m_ucCount));
        AppActSuccess kAct = Act(1, uiSerial++, 4, std::vector<AppActResultEntry>(kCase.m_uiWritten, Entry(2, 1)));
        kAct.m_ucCount = kCase.m_ucCount;
        std::vector<uint8_t> kRecord = WriteActSuccess(kAct);
        kRecord.resize(kRecord.size() - kCase.m_uiTruncate);
        // Without this, results left from the previous case would be shown when the next serial
        // arrives.
        pkCaster->GetCombatResults().DeleteAll();
        Run(*pkCaster, kRecord);
        EXPECT_EQ(pkCaster->GetCombatResults().GetSize(), kCase.m_uiExpected);
    }
    // A record shorter than its fixed part changes nothing.
    pkCaster->GetCombatResults().DeleteAll();
    std::vector<uint8_t> kShort = WriteActSuccess(Act(1, 99, 0, {Entry(2, 1)}));
    // One byte less than the fixed part of 47.
    kShort.resize(46);
    Run(*pkCaster, kShort);
    // After five cases uiSerial is 6, so the list must still carry serial 5 and not 99. DeleteAll
    // empties the results but leaves the serial.
    EXPECT_EQ(pkCaster->GetCombatResults().GetActSerial(), uiSerial - 1);
    EXPECT_EQ(pkCaster->GetCombatResults().GetSize(), 0u);
    // A null record must be turned away even though a length is claimed. There is nothing to
    // compare; the test passes by returning from the call.
    pkCaster->OnActSuccess(nullptr, 500);
}

TEST_F(ActorActsTest, TheSameSerialAddsToPendingResultsAndANewOneShowsThemFirst)
{
    ActingActor* pkCaster = Actor(1);
    Actor(2);
    Run(*pkCaster, WriteActSuccess(Act(1, 7, 4, {Entry(2, 10)})));
    Run(*pkCaster, WriteActSuccess(Act(1, 7, 4, {Entry(2, 20)})));
    EXPECT_EQ(pkCaster->GetCombatResults().GetSize(), 2u);
    EXPECT_TRUE(m_kCombat.m_kApplied.empty());
    Run(*pkCaster, WriteActSuccess(Act(1, 8, 4, {Entry(2, 30)})));
    // Serial 8 replaces 7, so both waiting results are applied in arrival order, 10 and then 20,
    // before 30 is stored.
    ASSERT_EQ(m_kCombat.m_kApplied.size(), 2u);
    EXPECT_EQ(m_kCombat.m_kApplied[0].GetDamage(), 10);
    EXPECT_EQ(m_kCombat.m_kApplied[1].GetDamage(), 20);
    ASSERT_EQ(pkCaster->GetCombatResults().GetSize(), 1u);
    EXPECT_EQ(pkCaster->GetCombatResults().GetAt(0)->GetDamage(), 30);
}

TEST_F(ActorActsTest, ResultCodesDecideStoringAndStunning)
{
    ActingActor* pkCaster = Actor(1);
    ActingActor* pkLiving = Actor(2);
    ActingActor* pkDead = Actor(3);
    ActingActor* pkKnocked = Actor(4);
    // Set before the act, so the same code 2 that stuns actor 2 leaves this one unstunned.
    pkDead->SetStateFlags(OBJ_STATE_DEAD);
    Run(*pkCaster, WriteActSuccess(Act(1, 1, 4,
                                       {Entry(2, 5, 2), Entry(3, 5, 2), Entry(4, 5, 3), Entry(2, 5, 5), Entry(77, 5, 0),
                                        Entry(2, 5, 1)})));
    EXPECT_TRUE(pkLiving->IsStunned());
    EXPECT_FALSE(pkDead->IsStunned());
    EXPECT_TRUE(pkKnocked->IsStunned());
    // Code 5 and the unknown target are skipped; every target is still one of the act's.
    CAppCombatResultList& kList = pkCaster->GetCombatResults();
    // Six entries go in and two are skipped, so the last one, with code 1, lands at index 3.
    ASSERT_EQ(kList.GetSize(), 4u);
    EXPECT_EQ(kList.GetAt(1)->GetTargetID(), 3);
    EXPECT_EQ(kList.GetAt(3)->GetResult(), 1);
    // Target 2 appears in three entries but is listed once, in order of first appearance.
    EXPECT_EQ(pkCaster->GetActTargets(), (std::vector<uint32_t>{2, 3, 4, 77}));
}

// In these cases kinds 0 and 1 split in two with weapon 5000 but not with 4000, and kind 2 splits
// by the hit count of its skill row. Kind 6 does not split, even with a hit count of 3.
TEST_F(ActorActsTest, MultiHitActsSplitTheirResults)
{
    struct Case
    {
        uint8_t m_ucKind;
        int32_t m_iWeapon;
        int32_t m_iHits;
        // Number of parts expected; 0 means no split call at all.
        int32_t m_iParts;
    };
    const Case akCases[] = {
        {0, 5000, 1, 2}, {1, 5000, 1, 2}, {0, 4000, 1, 0}, {2, 0, 3, 3}, {3, 5000, 1, 0}, {6, 5000, 3, 0},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(int(kCase.m_ucKind) * 10000 + kCase.m_iWeapon + kCase.m_iHits);
        m_kCombat.m_kSplits.clear();
        m_kCombat.m_kSkillRows.clear();
        CAppSkillRow kRow;
        kRow.m_iHitCount = kCase.m_iHits;
        // Rows are looked up by act kind and skill code together, so the act below has to carry
        // code 40 as well.
        m_kCombat.m_kSkillRows[{kCase.m_ucKind, 40}] = kRow;
        ActingActor kCaster(1);
        kCaster.SetWeaponCode(kCase.m_iWeapon);
        Actor(2);
        AppActSuccess kAct = Act(1, 1, kCase.m_ucKind, {Entry(2, 100)});
        kAct.m_usSkillCode = 40;
        Run(kCaster, WriteActSuccess(kAct));
        if (kCase.m_iParts == 0)
            EXPECT_TRUE(m_kCombat.m_kSplits.empty());
        else
            EXPECT_EQ(m_kCombat.m_kSplits,
                      (std::vector<std::pair<int32_t, int32_t>>{{kCase.m_iParts, kCase.m_iParts}}));
        // Actor 2 is created anew for each case, so the old one is unregistered and then
        // destroyed, in the same order as in TearDown.
        Registry().Clear();
        m_kActors.clear();
    }
}

TEST_F(ActorActsTest, MotionsByActKind)
{
    ActingActor* pkCaster = Actor(1);
    Actor(2);
    CAppSkillRow kRow;
    // Only kind 2 with code 40 gets a row. Kind 2 needs it to play a motion, while kinds 6, 9 and
    // 10 play theirs without one.
    m_kCombat.m_kSkillRows[{2, 40}] = kRow;
    struct Case
    {
        uint8_t m_ucKind;
        uint16_t m_usSkill;
        std::vector<std::vector<int32_t>> m_kMotions;
    };
    const Case akCases[] = {
        {2, 40, {{1, 2, 40, 0}}},
        {2, 41, {}},
        {6, 41, {{1, 6, 41, 0}}},
        {9, 41, {{1, 9, 41, 0}}},
        {10, 41, {{1, 10, 41, 0}}},
        {4, 41, {}},
        {7, 41, {}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(int(kCase.m_ucKind));
        pkCaster->m_kMotions.clear();
        // The kind doubles as the serial. The two kind 2 cases therefore share serial 2, which
        // does not matter here because only motions are compared.
        AppActSuccess kAct = Act(1, kCase.m_ucKind, kCase.m_ucKind, {Entry(2, 1)});
        kAct.m_usSkillCode = kCase.m_usSkill;
        Run(*pkCaster, WriteActSuccess(kAct));
        EXPECT_EQ(pkCaster->m_kMotions, kCase.m_kMotions);
    }
}

TEST_F(ActorActsTest, ActsOnTheLocalPlayerCancelTradeAndStandItUpAndItsOwnAttacksReserveTheTarget)
{
    ActingActor* pkCaster = Actor(1);
    ActingActor* pkPlayer = Actor(2);
    // From here on actor 2 counts as the local player, both as a target and as a caster.
    SetAvatarObjectID(2);
    pkPlayer->SetStateFlags(OBJ_STATE_SEATED);
    m_kCombat.m_iTradeState = 3;
    Run(*pkCaster, WriteActSuccess(Act(1, 1, 0, {Entry(2, 1)})));
    EXPECT_EQ(m_kCombat.m_iTradeCancels, 1);
    EXPECT_EQ(m_kCombat.m_kSitStates, std::vector<uint8_t>{0});
    EXPECT_EQ(pkCaster->m_kMotions.size(), 1u);

    // The player's own attack reserves its target and plays no motion.
    Run(*pkPlayer, WriteActSuccess(Act(2, 2, 1, {Entry(1, 1)})));
    EXPECT_EQ(m_kCombat.m_kPending, (std::vector<std::pair<int32_t, uint32_t>>{{1, 1u}}));
    EXPECT_TRUE(pkPlayer->m_kMotions.empty());
    // The second act is aimed at actor 1, so it does not cancel the trade again.
    EXPECT_EQ(m_kCombat.m_iTradeCancels, 1);
}

TEST_F(ActorActsTest, TextKeyHitModeShowsHitsAndMissesAtOnce)
{
    ActingActor* pkCaster = Actor(1);
    Actor(2);
    pkCaster->SetTextKeyHitMode(true);
    AppActResultEntry kEntry = Entry(2, 50);
    kEntry.m_usActionIndex = 9;
    AppActSuccess kAct = Act(1, 4, 2, {kEntry});
    kAct.m_usSkillCode = 33;
    Run(*pkCaster, WriteActSuccess(kAct));
    ASSERT_EQ(m_kCombat.m_kApplied.size(), 1u);
    // The applied result carries the act's skill code 33, not the entry's action index 9.
    EXPECT_EQ(m_kCombat.m_kApplied[0].GetActionIndex(), 33);
    EXPECT_EQ(m_kCombat.m_kApplied[0].GetAttackerID(), 1);
    EXPECT_EQ(m_kCombat.m_kApplied[0].GetActSerial(), 4u);
    // In this mode the result never waits in the list, so no later serial is needed to show it.
    EXPECT_EQ(pkCaster->GetCombatResults().GetSize(), 0u);

    AppActMiss kMiss;
    kMiss.m_uiCasterID = 1;
    kMiss.m_uiActSerial = 5;
    kMiss.m_uiTargetID = 2;
    kMiss.m_iActKind = 3;
    kMiss.m_usSkillCode = 12;
    const std::vector<uint8_t> kRecord = WriteActMiss(kMiss);
    pkCaster->OnActMiss(kRecord.data(), uint32_t(kRecord.size()));
    ASSERT_EQ(m_kCombat.m_kApplied.size(), 2u);
    EXPECT_EQ(m_kCombat.m_kApplied[1].GetResult(), CAppAttackResult::RESULT_MISS);
    EXPECT_EQ(m_kCombat.m_kApplied[1].GetMessageActType(), 3);
    EXPECT_EQ(m_kCombat.m_kApplied[1].GetMessageActionIndex(), 12);
}

TEST_F(ActorActsTest, AMissWaitsAsResultFourAndANewSerialShowsWhatWaited)
{
    ActingActor* pkCaster = Actor(1);
    Actor(2);
    Run(*pkCaster, WriteActSuccess(Act(1, 1, 0, {Entry(2, 10)})));
    AppActMiss kMiss;
    kMiss.m_uiActSerial = 2;
    kMiss.m_uiTargetID = 2;
    kMiss.m_iActKind = 0;
    kMiss.m_usSkillCode = 0;
    std::vector<uint8_t> kRecord = WriteActMiss(kMiss);
    pkCaster->OnActMiss(kRecord.data(), uint32_t(kRecord.size()));
    // The one applied result is the earlier hit with serial 1, pushed out by the miss's serial 2.
    EXPECT_EQ(m_kCombat.m_kApplied.size(), 1u);
    ASSERT_EQ(pkCaster->GetCombatResults().GetSize(), 1u);
    const CAppAttackResult& kResult = *pkCaster->GetCombatResults().GetAt(0);
    EXPECT_EQ(kResult.GetResult(), 4);
    EXPECT_EQ(kResult.GetDamage(), 0);
    EXPECT_EQ(kResult.GetActType(), 12);
    EXPECT_EQ(kResult.GetActionIndex(), 255);
    EXPECT_EQ(pkCaster->GetCombatResults().GetActSerial(), 2u);
    // A miss record one byte short is ignored, so the list stays at one result.
    kRecord.pop_back();
    pkCaster->OnActMiss(kRecord.data(), uint32_t(kRecord.size()));
    EXPECT_EQ(pkCaster->GetCombatResults().GetSize(), 1u);
}

TEST_F(ActorActsTest, ACastingResultBeginsTheCast)
{
    ActingActor* pkCaster = Actor(1);
    AppActCasting kCast;
    kCast.m_uiCasterID = 1;
    kCast.m_ucActKind = 3;
    kCast.m_usSkillCode = 501;
    // A negative value shows that the sign survives the trip through the bytes.
    kCast.m_iCastingValue = -2;
    kCast.m_afTarget[0] = 5.0f;
    kCast.m_afTarget[2] = -7.0f;
    kCast.m_uiTargetID = 2;
    std::vector<uint8_t> kRecord = WriteActCasting(kCast);
    ASSERT_EQ(kRecord.size(), 31u);
    pkCaster->OnCastingResult(kRecord.data(), uint32_t(kRecord.size()));
    EXPECT_EQ(pkCaster->m_kCasts, (std::vector<std::vector<int32_t>>{{3, 501, -2, 2}}));
    // The y coordinate was never set and arrives as 0.
    EXPECT_EQ(pkCaster->m_kCastAt, NiVector3(5.0f, 0.0f, -7.0f));
    // With 30 of its 31 bytes the record starts no second cast.
    kRecord.pop_back();
    pkCaster->OnCastingResult(kRecord.data(), uint32_t(kRecord.size()));
    EXPECT_EQ(pkCaster->m_kCasts.size(), 1u);
}

TEST_F(ActorActsTest, ItemUseEffectsGoOnNamedNodesExceptTempOnesAndOnlyForItemActs)
{
    ActingActor* pkUser = Actor(1);
    ActingActor* pkTarget = Actor(2);
    NiNode* pkHand = new NiNode(0);
    pkHand->SetName("R_hand");
    pkTarget->GetNode()->AddChildNode(pkHand);
    CombatServices::ItemEffects kEffects;
    kEffects.m_akFiles[0] = "heal.nif";
    kEffects.m_akNodes[0] = "R_hand";
    kEffects.m_akFiles[1] = "temp.nif";
    kEffects.m_akNodes[1] = "temp";
    kEffects.m_akFiles[2] = "none.nif";
    kEffects.m_akNodes[2] = "missing";
    m_kCombat.m_kItemEffects[{7, 3}] = kEffects;
    // The same effects are registered for kind 4, so a missing effect later can only be due to the
    // act kind, not to a failed lookup.
    m_kCombat.m_kItemEffects[{4, 3}] = kEffects;

    AppItemSuccess kItem;
    kItem.m_uiUserID = 1;
    kItem.m_uiTargetID = 2;
    kItem.m_ucActKind = 7;
    kItem.m_usIndex = 3;
    // No actor is registered under 99, so that id yields no effect. The count below claims 250 ids
    // and must not lead to reading past these two.
    kItem.m_kObjectIDs = {2, 99};
    kItem.m_ucCount = 250; // more ids claimed than sent
    std::vector<uint8_t> kRecord = WriteItemSuccess(kItem);
    pkUser->OnItemSuccess(kRecord.data(), uint32_t(kRecord.size()));
    EXPECT_EQ(pkUser->GetTargetID(), 2u);
    // Of three files only the first is used: "temp" is skipped by its name and "missing" matches
    // no node of the target.
    ASSERT_EQ(m_kCombat.m_kNodeEffects.size(), 1u);
    EXPECT_EQ(m_kCombat.m_kNodeEffects[0].m_kFile, "heal.nif");
    EXPECT_EQ(m_kCombat.m_kNodeEffects[0].m_pkNode, pkHand);
    EXPECT_EQ(m_kCombat.m_kNodeEffects[0].m_uiOwner, 2u);

    kItem.m_ucActKind = 4;
    kRecord = WriteItemSuccess(kItem);
    pkUser->OnItemSuccess(kRecord.data(), uint32_t(kRecord.size()));
    // Still the single effect from the kind 7 record.
    EXPECT_EQ(m_kCombat.m_kNodeEffects.size(), 1u);
}

TEST_F(ActorActsTest, TheStunMarkerShowsAtOnceAtSeaAndOnLandOnlyWhenAsked)
{
    ActingActor* pkLand = Actor(1);
    NiNode* pkHead = new NiNode(0);
    pkHead->SetName("head");
    pkLand->GetNode()->AddChildNode(pkHead);
    pkLand->SetStunned(true);
    EXPECT_TRUE(pkLand->IsStunned());
    // On land the flag alone is set; the marker waits for ShowStunMarker.
    EXPECT_TRUE(m_kCombat.m_kActorEffects.empty());
    pkLand->ShowStunMarker();
    pkLand->ShowStunMarker(); // one marker at most
    ASSERT_EQ(m_kCombat.m_kActorEffects.size(), 1u);
    EXPECT_EQ(m_kCombat.m_kActorEffects[0].m_kFile, "buff_stun00.nif");
    EXPECT_EQ(m_kCombat.m_kActorEffects[0].m_pkNode, pkHead);
    EXPECT_EQ(m_kCombat.m_kActorEffects[0].m_uiOwner, 1u);
    pkLand->SetStunned(false);
    EXPECT_FALSE(pkLand->IsStunned());
    // Ending the stun also releases the marker and takes it off the actor's effect list.
    EXPECT_EQ(m_kCombat.m_kReleased.size(), 1u);
    EXPECT_TRUE(pkLand->GetAttachedEffects().IsEmpty());

    m_kCombat.m_bSea = true;
    ActingActor* pkSea = Actor(2);
    // This actor has no "head" node, so the marker goes on "top" instead.
    NiNode* pkTop = new NiNode(0);
    pkTop->SetName("top");
    pkSea->GetNode()->AddChildNode(pkTop);
    pkSea->SetStunned(true);
    ASSERT_EQ(m_kCombat.m_kActorEffects.size(), 2u);
    EXPECT_EQ(m_kCombat.m_kActorEffects[1].m_pkNode, pkTop);

    // Without a head or top node only the flag is set.
    ActingActor* pkBare = Actor(3);
    pkBare->SetStunned(true);
    EXPECT_TRUE(pkBare->IsStunned());
    EXPECT_EQ(m_kCombat.m_kActorEffects.size(), 2u);
}

TEST_F(ActorActsTest, AttachedEffectsHandBackFinishedOnesAndEverythingAtTheEnd)
{
    CAppAttachedEffectList kList;
    NiNode kNode(0);
    CAppEffectBase* pkFirst = kList.AddEffect("a.nif", &kNode, 1, 0, 1.0f);
    CAppEffectBase* pkSecond = kList.AddEffect("b.nif", &kNode, 1, 0, 1.0f);
    ASSERT_NE(pkFirst, pkSecond);
    // The fixture will report this effect as finished, so the next update drops it from the list
    // and releases it.
    m_kCombat.m_pkFinished = pkFirst;
    kList.Update(1.0f, 0.1f);
    ASSERT_EQ(kList.GetCount(), 1u);
    EXPECT_EQ(kList.GetAt(0), pkSecond);
    EXPECT_EQ(m_kCombat.m_kReleased, std::vector<CAppEffectBase*>{pkFirst});
    m_kCombat.m_bEffectsCreated = false;
    // When no effect can be created the caller gets null and no empty entry is added to the list.
    EXPECT_EQ(kList.AddEffect("c.nif", &kNode, 1, 0, 1.0f), nullptr);
    EXPECT_EQ(kList.GetCount(), 1u);
    kList.RemoveAll();
    // Each effect is released exactly once: the finished one by Update, the remaining one by
    // RemoveAll.
    EXPECT_EQ(m_kCombat.m_kReleased, (std::vector<CAppEffectBase*>{pkFirst, pkSecond}));
}
// The committed seeds of fuzz_actrecords are the writers' output.
TEST(ActRecordSeeds, CorpusMatchesTheRecordWriters)
{
    // Whoever changes a record layout or a seed has to regenerate the files in this directory, or
    // the test fails.
    const std::string kDirPath = TestPath("TALUVESTA_ACT_SEEDS", "source:fuzz/corpus/fuzz_actrecords");
    const char* pcDir = kDirPath.c_str();
    for (const auto& kSeed : BuildActRecordSeeds())
    {
        // Binary mode keeps the bytes untouched on platforms that translate line ends. A file that
        // cannot be opened reads as empty, so it shows up as a mismatch for any seed that has
        // content.
        std::ifstream kFile(std::string(pcDir) + "/" + kSeed.first, std::ios::binary);
        const std::vector<uint8_t> kRead{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        // EXPECT rather than ASSERT lets the loop go on, so one run names every seed that differs.
        // Extra files in the directory go unnoticed, since only the built seeds are walked.
        EXPECT_EQ(kRead, kSeed.second) << kSeed.first;
    }
}
} // namespace
