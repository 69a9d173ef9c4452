// The guild-war system: its modes, the battle field's set-up and tear-down, the battle clock with its
// announcements, phases, scores, captures and kills, the reservation messages and the server switch, all on an
// injected clock (the frame times given to Update) with a fake client.
#include "CAppGuildWarSystem.h"

#include <cstring>
#include <gtest/gtest.h>

#include "CGWTerritoryData.h"
#include "GuildWarTestFakes.h"

namespace
{
// These tests use only the war system's own mode and field state, so no forms, world or territory
// data are set up for them.
class GuildWarSystemTest : public ::testing::Test
{
protected:
    // The system is a singleton and would otherwise carry its mode and clock into the next test;
    // the first test relies on a new instance starting in eModeNoWar.
    void TearDown() override { CAppGuildWarSystem::DestroyInstance(); }
};

TEST_F(GuildWarSystemTest, ModesOutsideZeroToThreeAreRefusedAndAModeChangeRestartsItsClock)
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    EXPECT_EQ(pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    EXPECT_TRUE(pkWar->IsSettled());
    // Modes 0 and 1 are accepted but count as unsettled, 2 and 3 are accepted and settled. The
    // last two rows probe the values just outside the range on either side.
    const struct
    {
        int32_t m_iMode;
        bool m_bAccepted;
        bool m_bSettled;
    } akCases[] = {{0, true, false}, {1, true, false}, {2, true, true},
                   {3, true, true},  {4, false, true}, {-1, false, true}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iMode);
        // Each case starts from settled mode 3, so a refused mode must leave that state alone:
        // after SetMode(4) or SetMode(-1) IsSettled still answers true.
        pkWar->SetMode(3);
        EXPECT_EQ(pkWar->SetMode(kCase.m_iMode), kCase.m_bAccepted);
        EXPECT_EQ(pkWar->IsSettled(), kCase.m_bSettled);
    }
    pkWar->SetMode(0);
    // Only the second argument feeds the mode clock: four frames of 0.5 s give 2.0, whatever the
    // first argument says.
    for (int i = 0; i < 4; ++i)
        pkWar->Update(float(i), 0.5f);
    EXPECT_FLOAT_EQ(pkWar->GetModeTime(), 2.0f);
    // The same mode again keeps the clock; another restarts it.
    pkWar->SetMode(0);
    EXPECT_FLOAT_EQ(pkWar->GetModeTime(), 2.0f);
    pkWar->SetMode(2);
    EXPECT_FLOAT_EQ(pkWar->GetModeTime(), 0.0f);
}

TEST_F(GuildWarSystemTest, TheFieldIsSetUpAndTornDownAndTheResetLeavesNoWar)
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    pkWar->SetMode(2);
    pkWar->EnterWarField();
    EXPECT_TRUE(pkWar->IsInWarField());
    pkWar->LeaveWarField();
    EXPECT_FALSE(pkWar->IsInWarField());
    // The field is entered a second time so that Reset has something to tear down; without this
    // the check below would hold even if Reset ignored the field.
    pkWar->EnterWarField();
    pkWar->Reset();
    EXPECT_FALSE(pkWar->IsInWarField());
    EXPECT_EQ(pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
}

// Writes a 32-bit value in the host's byte order. memcpy is used because the offset need not be
// aligned for the type. The caller must make sure that offset + 4 lies within the message, as
// nothing here checks it.
void PutU32(std::vector<char>& kMsg, std::size_t uiOffset, std::uint32_t uiValue)
{
    std::memcpy(kMsg.data() + uiOffset, &uiValue, 4);
}

// Copies at most uiSize bytes and adds no terminator. A shorter text is ended by the zeros the
// message was filled with: "HOME" in a field of 8 leaves four zero bytes, while a text of exactly
// 8 characters runs right up to the next field.
void PutText(std::vector<char>& kMsg, std::size_t uiOffset, const char* pcText, std::size_t uiSize)
{
    std::memcpy(kMsg.data() + uiOffset, pcText, std::min(std::strlen(pcText), uiSize));
}

// Connects the war system to fake forms and a fake world. Both fakes write to one log of text
// lines, so a test can look for messages, sounds, models and requests in the same place, while the
// values given to the forms are read from their members.
class GuildWarBattleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The territory data is created before the war system and destroyed after it, so it exists
        // for the system's whole life.
        CGWTerritoryData::Create();
        m_pkWar = CAppGuildWarSystem::GetInstance();
        // The fixture keeps this pointer to read back what the system told the forms, and does not
        // delete the object itself.
        m_pkForms = new GuildWarFakeForms;
        m_pkForms->m_pkLog = &m_kWorld.m_kLog;
        m_pkWar->SetForms(m_pkForms);
        CAppGuildWarWorld::Set(&m_kWorld);
        // Lines logged while the fakes were being connected must not count in a test's own checks.
        m_kWorld.m_kLog.clear();
    }
    void TearDown() override
    {
        CAppGuildWarSystem::DestroyInstance();
        CGWTerritoryData::DestroyInstance();
        // The world is a member of this fixture and dies with it, so the global pointer is
        // cleared, but only after the two singletons are gone.
        CAppGuildWarWorld::Set(nullptr);
    }
    // The call-in (80/12) for territory 1 on the offence, with the battle and home portal names.
    std::vector<char> CallIn(std::uint32_t uiStartWait, std::uint32_t uiBattle, std::uint32_t uiAfter)
    {
        // The 72 bytes hold two numbers at 0 and 4, then texts of 8, 12, 8 and 12 bytes from
        // offset 8 to 48, and three lengths in seconds at 60, 64 and 68. Bytes 48 to 59 stay zero.
        std::vector<char> kMsg(72, 0);
        PutU32(kMsg, 0, 1);
        PutU32(kMsg, 4, 1);
        PutText(kMsg, 8, "BATTLE01", 8);       // fills char[8], no terminator
        PutText(kMsg, 16, "PORTAL000001", 12); // fills char[12], no terminator
        PutText(kMsg, 28, "HOME", 8);
        PutText(kMsg, 36, "HOMEGATE", 12);
        PutU32(kMsg, 60, uiStartWait);
        PutU32(kMsg, 64, uiBattle);
        PutU32(kMsg, 68, uiAfter);
        return kMsg;
    }
    // The field entered with the lengths of a call-in and the announcements armed.
    void EnterBattle(std::uint32_t uiStartWait, std::uint32_t uiBattle)
    {
        // The order matters: the call-in brings the wait and battle lengths, then the
        // announcements are armed, then the field is entered. The log is cleared last because the
        // call-in itself logs a sound.
        std::vector<char> kCall = CallIn(uiStartWait, uiBattle, 60);
        // A failing ASSERT returns only from this helper, not from the test that called it. It
        // also needs a function returning void, which is why the helpers that use it have no
        // result.
        ASSERT_TRUE(m_pkWar->OnCallIn(kCall.data(), 72));
        m_pkWar->ResetAnnouncements();
        m_pkWar->EnterWarField();
        m_kWorld.m_kLog.clear();
    }
    // Sends the same four values through either of the two phase messages, so a test can check
    // that both routes lead to the same handling.
    void Phase(std::uint32_t uiPhase, std::uint32_t uiElapsed, std::uint32_t uiOffence, std::uint32_t uiDefence,
               bool bChanged = false)
    {
        std::vector<char> kMsg(20, 0);
        // The 20-byte phase info has a leading number, left at zero here, and its phase starts at
        // offset 4. The 16-byte phase change starts directly with the phase; the last four bytes
        // of the buffer are then not passed on.
        const std::size_t uiBase = bChanged ? 0 : 4;
        PutU32(kMsg, uiBase, uiPhase);
        PutU32(kMsg, uiBase + 4, uiElapsed);
        PutU32(kMsg, uiBase + 8, uiOffence);
        PutU32(kMsg, uiBase + 12, uiDefence);
        ASSERT_TRUE(bChanged ? m_pkWar->OnPhaseChanged(kMsg.data(), 16) : m_pkWar->OnPhaseInfo(kMsg.data(), 20));
    }

    GuildWarFakeWorld m_kWorld;
    GuildWarFakeForms* m_pkForms = nullptr;
    CAppGuildWarSystem* m_pkWar = nullptr;
};

TEST_F(GuildWarBattleTest, AJumpOverStartThresholdsAnnouncesOnlyTheLastOnce)
{
    EnterBattle(220, 1800);
    // Phase 0 with nothing elapsed starts the countdown at the full wait of 220 s, which the frame
    // times below then use up.
    Phase(0, 0, 0, 0);
    m_pkWar->Update(0.0f, 20.0f); // 200 s left: no threshold passed yet
    EXPECT_EQ(m_kWorld.Count("msg GUILDWAR_START_TIMER|30"), 0u);
    m_pkWar->Update(0.0f, 180.0f); // 20 s left: 120, 60 and 30 passed in one frame
    EXPECT_EQ(m_kWorld.Count("msg GUILDWAR_START_TIMER|30"), 1u);
    // Thresholds skipped in a long frame are dropped rather than announced late, since "120" or
    // "60" would be wrong with 20 s left.
    EXPECT_EQ(m_kWorld.Count("msg GUILDWAR_START_TIMER|120"), 0u);
    EXPECT_EQ(m_kWorld.Count("msg GUILDWAR_START_TIMER|60"), 0u);
    // At 19.5 s no new threshold is passed. This frame shows that the 30 s message is not repeated
    // while the time stays below its threshold.
    m_pkWar->Update(0.0f, 0.5f);
    EXPECT_EQ(m_kWorld.Count("msg GUILDWAR_START_TIMER|30"), 1u);
    m_pkWar->Update(0.0f, 6.0f); // 13.5 s left
    EXPECT_EQ(m_kWorld.Count("msg GUILDWAR_START_TIMER|15"), 1u);
}

TEST_F(GuildWarBattleTest, AResetOfTheAnnouncementsDropsLeftOversOfACancelledBattle)
{
    // Together with the reset inside EnterBattle the announcements are armed three times. If each
    // reset added to the old list instead of replacing it, the counts below would be higher than
    // one.
    m_pkWar->ResetAnnouncements();
    m_pkWar->ResetAnnouncements();
    EnterBattle(100, 1800);
    Phase(0, 0, 0, 0);
    // The wait of 100 s falls to 55 and then to 25, so each frame passes exactly one of the
    // thresholds 60 and 30.
    m_pkWar->Update(0.0f, 45.0f); // 55 s left
    m_pkWar->Update(0.0f, 30.0f); // 25 s left
    EXPECT_EQ(m_kWorld.Count("msg GUILDWAR_START_TIMER|60"), 1u);
    EXPECT_EQ(m_kWorld.Count("msg GUILDWAR_START_TIMER|30"), 1u);
}

TEST_F(GuildWarBattleTest, TheEndWarningComesAtFiveMinutesInWholeMinutes)
{
    EnterBattle(60, 600);
    Phase(1, 0, 0, 0);
    // 600 s less 299 s leaves 301 s, just above the five-minute threshold; the next 2 s bring it
    // to 299 s. The message carries 5, the minutes, not 300.
    m_pkWar->Update(0.0f, 299.0f);
    EXPECT_EQ(m_kWorld.Count("msg GW_END_TIMER|5"), 0u);
    m_pkWar->Update(0.0f, 2.0f);
    EXPECT_EQ(m_kWorld.Count("msg GW_END_TIMER|5"), 1u);
}

TEST_F(GuildWarBattleTest, PhasesSetTheTimerTheWallAndTheWarItems)
{
    EnterBattle(120, 1800);
    Phase(0, 20, 0, 0);
    EXPECT_EQ(m_pkForms->m_iTimerMode, 2);
    // The wait of 120 s less the 20 s already elapsed. A client that joins late therefore sees the
    // remaining time and not the whole wait.
    EXPECT_FLOAT_EQ(m_pkForms->m_fTimerTotal, 100.0f);
    // During the wait the timer gets its mode and total but stays hidden; only the score is on
    // screen until phase 1 shows the timer.
    EXPECT_FALSE(m_pkForms->m_abShown[CAppGuildWarForms::eTimer]);
    EXPECT_TRUE(m_pkForms->m_abShown[CAppGuildWarForms::eScore]);
    EXPECT_TRUE(m_kWorld.Has("war items blocked"));
    EXPECT_TRUE(m_kWorld.Has("wall 2700"));
    EXPECT_TRUE(m_pkWar->HasWall());

    // Phase 1 counts down from the length minus max(elapsed - wait, 0).
    Phase(1, 150, 0, 0, true);
    EXPECT_EQ(m_pkForms->m_iTimerMode, 5);
    // The total remains the whole battle length and the time already fought is given separately:
    // 150 s elapsed less the 120 s wait is 30 s, so 1770 s are left.
    EXPECT_FLOAT_EQ(m_pkForms->m_fTimerTotal, 1800.0f);
    EXPECT_FLOAT_EQ(m_pkForms->m_fTimerElapsed, 30.0f);
    EXPECT_TRUE(m_pkForms->m_abShown[CAppGuildWarForms::eTimer]);
    EXPECT_TRUE(m_kWorld.Has("msg GW_BATTLE_START"));
    EXPECT_TRUE(m_kWorld.Has("event gw_bf_start"));
    EXPECT_TRUE(m_kWorld.Has("wall removed"));
    EXPECT_TRUE(m_kWorld.Has("war items usable"));
    // 100 s elapsed is less than the 120 s wait, so the difference is held at 0. Both values
    // arrive unsigned; subtracting them without the limit would wrap to a huge elapsed time and
    // end the countdown at once. This call also covers the phase info route, the one above the
    // phase change.
    Phase(1, 100, 0, 0);
    EXPECT_FLOAT_EQ(m_pkForms->m_fTimerElapsed, 0.0f);

    // Phase 3 warps home only on the battle field's stage.
    Phase(3, 0, 0, 0);
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeInWar);
    // The same message is sent twice and only this flag differs, so the change to eModeLeaving can
    // come from nothing else.
    m_kWorld.m_bPortWarStage = true;
    Phase(3, 0, 0, 0);
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeLeaving);
}

TEST_F(GuildWarBattleTest, AMissingWallModelLeavesTheBattleWithoutWall)
{
    // Without the model no wall is made, but the rest of phase 0 must still run: the timer mode is
    // set to 2 just as with a wall.
    m_kWorld.m_bWallModel = false;
    EnterBattle(120, 1800);
    Phase(0, 0, 0, 0);
    EXPECT_FALSE(m_pkWar->HasWall());
    EXPECT_EQ(m_pkForms->m_iTimerMode, 2);
}

TEST_F(GuildWarBattleTest, ScoresArriveThroughTheDelayedQueueAndOnlyRisingOnesSound)
{
    EnterBattle(120, 1800);
    // Both scores become 5 in one message, which gives one sound and not one for each side.
    Phase(1, 0, 5, 5);
    EXPECT_EQ(m_kWorld.Count("event gw_score_increase"), 1u);
    std::vector<char> kScore(8, 0);
    PutU32(kScore, 0, 3);
    PutU32(kScore, 4, 4);
    ASSERT_TRUE(m_pkWar->OnScore(kScore.data(), 8));
    // Frame time alone must not apply the score, however much of it passes. It changes only when
    // the world runs the queued action, which FireQueued stands for.
    m_pkWar->Update(0.0f, 5.0f);
    EXPECT_EQ(m_pkForms->m_uiOffence, 5u) << "the score waits for its delayed action";
    ASSERT_EQ(m_kWorld.m_kQueuedScores.size(), 1u);
    m_kWorld.FireQueued();
    EXPECT_EQ(m_pkForms->m_uiOffence, 3u);
    EXPECT_EQ(m_pkForms->m_uiDefence, 4u);
    EXPECT_EQ(m_pkWar->GetDefenceScore(), 4u);
    // The scores went from 5 and 5 to 3 and 4. Falling scores are shown but make no sound, so the
    // count is still the one from the phase message.
    EXPECT_EQ(m_kWorld.Count("event gw_score_increase"), 1u);
    // The offence stays at 3 and only the defence rises, from 4 to 9; one rising side is enough
    // for the sound.
    PutU32(kScore, 4, 9);
    ASSERT_TRUE(m_pkWar->OnScore(kScore.data(), 8));
    m_kWorld.FireQueued();
    EXPECT_EQ(m_kWorld.Count("event gw_score_increase"), 2u);
    // One byte short of the two 32-bit scores. The message is refused before anything is queued,
    // as the empty queue below confirms.
    EXPECT_FALSE(m_pkWar->OnScore(kScore.data(), 7));
    EXPECT_TRUE(m_kWorld.m_kQueuedScores.empty());
}

TEST_F(GuildWarBattleTest, CapturePointsAreCountedPerSideOncePerSecond)
{
    EnterBattle(120, 1800);
    Phase(1, 0, 0, 0);
    // Only actor 1 counts, for side 1. Actor 2 has 0 where the others have 37, and actor 3 belongs
    // to side 2, which has no counter of its own.
    m_kWorld.m_kActors = {{1, 1, 1, 37}, {2, 1, 0, 0}, {3, 1, 2, 37}};
    m_pkWar->Update(0.0f, 1.0f);
    EXPECT_EQ(m_pkForms->m_auiCaptured[1], 1u);
    EXPECT_EQ(m_pkForms->m_auiCaptured[0], 0u);
    for (std::uint32_t i = 0; i < 6; ++i)
        m_kWorld.m_kActors.push_back({10 + i, 1, 0, 37});
    // Six actors of side 0 have joined, but only half a second has passed since the last count, so
    // the old number stands. The next half second completes the interval and brings the count to
    // 6.
    m_pkWar->Update(0.0f, 0.5f);
    EXPECT_EQ(m_pkForms->m_auiCaptured[0], 0u);
    m_pkWar->Update(0.0f, 0.5f);
    EXPECT_EQ(m_pkForms->m_auiCaptured[0], 6u);
    // The count goes to the territory data as well as to the form, and the two must agree.
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetSide(0)->m_uiCapturedPoints, 6u);
    // Names are coloured by side; a camp code of 0 is yellow.
    EXPECT_TRUE(m_kWorld.Has("colour 1 1.00 0.00 0.00"));
    EXPECT_TRUE(m_kWorld.Has("colour 10 0.07 0.52 0.92"));
}

TEST_F(GuildWarBattleTest, APointTakenBySideTwoShowsTheNeutralModelSilently)
{
    EnterBattle(120, 1800);
    // The point's name takes up to 12 bytes from offset 4, and the side that took it is at offset
    // 16.
    std::vector<char> kMsg(32, 0);
    PutU32(kMsg, 0, 77);
    PutText(kMsg, 4, "gwpoint01", 12);
    PutU32(kMsg, 16, 2);
    ASSERT_TRUE(m_pkWar->CallChangePointOwnerShip(kMsg.data(), 32));
    EXPECT_TRUE(m_kWorld.Has("model gwobjef00.nif"));
    EXPECT_TRUE(m_kWorld.Has("effect gwobj_point_resurrect.nif"));
    EXPECT_EQ(m_pkWar->GetPointModelCount(), 1u);
    for (const std::string& kLine : m_kWorld.m_kLog)
    {
        // rfind with position 0 can match only at the start of the line, so this is a starts-with
        // test: a result of 0 means the line is a message, or below a sound.
        EXPECT_NE(kLine.rfind("msg", 0), 0u) << kLine;
        EXPECT_NE(kLine.rfind("event", 0), 0u) << kLine;
    }
    // Taken by the avatar's side: the old model goes, the side's model, the message and the sound come.
    m_kWorld.m_kLog.clear();
    PutU32(kMsg, 16, 1);
    ASSERT_TRUE(m_pkWar->CallChangePointOwnerShip(kMsg.data(), 32));
    EXPECT_TRUE(m_kWorld.Has("release model 1"));
    EXPECT_TRUE(m_kWorld.Has("model gwobjef01.nif"));
    EXPECT_TRUE(m_kWorld.Has("msg GW_POINT_GET|<GW_SYSTEM_OFFENCE>|name of gwpoint01"));
    EXPECT_TRUE(m_kWorld.Has("event gw_point_get"));
    // It is the same point as before, so its new model replaces the old one; two models here would
    // mean that the released one is still listed.
    EXPECT_EQ(m_pkWar->GetPointModelCount(), 1u);
}

TEST_F(GuildWarBattleTest, OnlyTheAvatarsDeathStartsTheResurrectionCountdown)
{
    EnterBattle(0, 1800);
    Phase(1, 0, 0, 0);
    // The 84 bytes hold the id of the one who died at 0, the killer's name at 4, the victim's at
    // 32 and the seconds until resurrection at 80.
    std::vector<char> kDeath(84, 0);
    PutText(kDeath, 4, "Killer", 28);
    PutText(kDeath, 32, "Victim", 28);
    PutU32(kDeath, 0, m_kWorld.m_uiAvatarID);
    PutU32(kDeath, 80, 40);
    ASSERT_TRUE(m_pkWar->CallDie(kDeath.data(), 84));
    EXPECT_TRUE(m_kWorld.Has("msg GW_WHO_KILL|Killer|Victim"));
    EXPECT_TRUE(m_kWorld.Has("msg GW_RESURRECT_TIME|40"));
    EXPECT_FLOAT_EQ(m_pkWar->GetResurrectCountdown(), 40.0f);
    // Another player dies with a wait of 10 s. Had the id not been compared with the avatar's, the
    // avatar's running 40 s would be overwritten.
    PutU32(kDeath, 0, 5);
    PutU32(kDeath, 80, 10);
    ASSERT_TRUE(m_pkWar->CallDie(kDeath.data(), 84));
    EXPECT_FLOAT_EQ(m_pkWar->GetResurrectCountdown(), 40.0f);
    m_pkWar->Update(0.0f, 12.0f); // 28 s left: the 30 s threshold
    EXPECT_TRUE(m_kWorld.Has("msg GW_RESURRECT_TIME|30"));
    std::vector<char> kBack(12, 0);
    PutU32(kBack, 0, m_kWorld.m_uiAvatarID);
    // The resurrection comes with 28 s still on the clock. It must set the countdown to zero, or
    // the remaining thresholds would still be announced to a living avatar.
    ASSERT_TRUE(m_pkWar->OnResurrect(kBack.data(), 12));
    EXPECT_FLOAT_EQ(m_pkWar->GetResurrectCountdown(), 0.0f);
    EXPECT_TRUE(m_kWorld.Has("move 1000"));
}

TEST_F(GuildWarBattleTest, TheResultIsShownByItsDelayedActionWithCutCounts)
{
    // The size is 4 + 2 * 816: a result number and one block for each side, the second at 0x334 =
    // 820. In a block the names start at 40, 28 bytes each for 24 members, the member values
    // follow at 40 + 24 * 28 = 712, and the member count is at 808.
    std::vector<char> kMsg(1636, 0);
    PutU32(kMsg, 0, 1);
    PutText(kMsg, 4 + 40, "First", 28);
    kMsg[4 + 40 + 24 * 28 + 3] = 5;
    PutU32(kMsg, 4 + 808, 1);
    // The count comes from the message and must be cut to the 24 members a block has room for.
    // Reading 99 names of 28 bytes from offset 860 would run to 3632, far past the 1636 bytes
    // received.
    PutU32(kMsg, 0x334 + 808, 99); // more than 24 members
    ASSERT_TRUE(m_pkWar->OnBattleResult(kMsg.data(), 1636));
    // The sound comes as soon as the message is handled; only the result window waits for the
    // queue.
    EXPECT_TRUE(m_kWorld.Has("event gw_battle_end"));
    m_pkWar->Update(0.0f, 5.0f);
    EXPECT_FALSE(m_pkForms->m_abShown[CAppGuildWarForms::eResult]) << "the result waits for its delayed action";
    m_kWorld.FireQueued();
    EXPECT_TRUE(m_pkForms->m_abShown[CAppGuildWarForms::eResult]);
    EXPECT_EQ(m_pkForms->m_kResult.m_uiResult, 1u);
    ASSERT_EQ(m_pkForms->m_kResult.m_akMembers[0].size(), 1u);
    EXPECT_EQ(m_pkForms->m_kResult.m_akMembers[0][0].m_kName, "First");
    EXPECT_EQ(m_pkForms->m_kResult.m_akMembers[0][0].m_ucPoints, 5u);
    EXPECT_EQ(m_pkForms->m_kResult.m_akMembers[1].size(), 24u);
    EXPECT_FALSE(m_pkWar->OnBattleResult(kMsg.data(), 1635));
}

TEST_F(GuildWarBattleTest, ReservationAnswersSetStateButtonAndBoxes)
{
    // The result is at 0, the territory at 4 and the hour at 8. Only the low byte of the hour is
    // written, the rest is zero already.
    std::vector<char> kMsg(12, 0);
    PutU32(kMsg, 4, 2);
    kMsg[8] = 20;
    kMsg[10] = 30;
    ASSERT_TRUE(m_pkWar->OnReservationResult(kMsg.data(), 12));
    // The reference is kept for the whole test, so ResetReservation and the later messages have to
    // change this same object in place.
    const CGWReservation& kReservation = CGWTerritoryData::GetInstance()->GetReservation();
    EXPECT_EQ(kReservation.m_uiState, 0u);
    EXPECT_EQ(kReservation.m_uiTerritory, 2u);
    EXPECT_EQ(kReservation.m_sHour, 20);
    EXPECT_TRUE(m_kWorld.Has("sound ac_wear00.mp3"));
    EXPECT_TRUE(m_kWorld.Has("box  |SUCCESS_RESERVATION|modeless"));
    EXPECT_EQ(m_kWorld.m_iButton, 1);
    // Both refusals show the same title and text and differ only in whether the box is modal, so
    // both are sent before the log is checked for the two kinds.
    for (std::uint32_t uiResult : {1u, 7u})
    {
        PutU32(kMsg, 0, uiResult);
        ASSERT_TRUE(m_pkWar->OnReservationResult(kMsg.data(), 12));
    }
    EXPECT_TRUE(m_kWorld.Has("box FAILURE|GW_NOTRESERVATION|modeless"));
    EXPECT_TRUE(m_kWorld.Has("box FAILURE|GW_NOTRESERVATION|modal"));

    // 63 with no territory keeps the state and the button.
    CGWTerritoryData::GetInstance()->ResetReservation();
    // The successful reservation left the button at 1. It is set back by hand so that an unwanted
    // change by the state message would be seen.
    m_kWorld.m_iButton = 0;
    std::vector<char> kState(8, 0);
    // The number in the message is not the number stored: 4 becomes state 2, and the 3 sent
    // further down becomes state 0, which also switches the button on.
    PutU32(kState, 0, 4);
    kState[4] = 9;
    ASSERT_TRUE(m_pkWar->OnReservationState(kState.data(), 8));
    EXPECT_EQ(kReservation.m_uiState, 2u);
    EXPECT_EQ(kReservation.m_sHour, 9);
    EXPECT_EQ(m_kWorld.m_iButton, 0);
    PutU32(kState, 0, 3);
    ASSERT_TRUE(m_pkWar->OnReservationState(kState.data(), 8));
    EXPECT_EQ(kReservation.m_uiState, 0u);
    EXPECT_EQ(m_kWorld.m_iButton, 1);
}

TEST_F(GuildWarBattleTest, ACancelWithReasonThreeShowsABoxOutsideAndWarpsHomeInside)
{
    std::vector<char> kMsg(4, 0);
    PutU32(kMsg, 0, 3);
    m_kWorld.m_iButton = 1;
    ASSERT_TRUE(m_pkWar->OnReservationCancel(kMsg.data(), 4));
    EXPECT_TRUE(m_kWorld.Has("box  |NO_BATTLE_FEW_GUILDNUM|modeless"));
    EXPECT_EQ(m_kWorld.m_iButton, 0);
    // The first cancel logged the very box whose absence is checked next.
    m_kWorld.m_kLog.clear();
    m_kWorld.m_bPortWarStage = true;
    m_kWorld.m_iButton = 1;
    ASSERT_TRUE(m_pkWar->OnReservationCancel(kMsg.data(), 4));
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeLeaving);
    EXPECT_FALSE(m_kWorld.Has("box  |NO_BATTLE_FEW_GUILDNUM|modeless"));
    EXPECT_EQ(m_kWorld.m_iButton, 0);
    // Reason 4 must leave the button as it is, so it is set to 1 first; reason 3 took it to 0 in
    // both cases above.
    PutU32(kMsg, 0, 4);
    m_kWorld.m_iButton = 1;
    ASSERT_TRUE(m_pkWar->OnReservationCancel(kMsg.data(), 4));
    EXPECT_EQ(m_kWorld.m_iButton, 1);
}

TEST_F(GuildWarBattleTest, TheCallInStoresFullFieldsAndShowsTheJoinBox)
{
    std::vector<char> kCall = CallIn(120, 1800, 60);
    ASSERT_TRUE(m_pkWar->OnCallIn(kCall.data(), 72));
    const CGWReservation& kReservation = CGWTerritoryData::GetInstance()->GetReservation();
    // Neither of the first two texts has a terminator. Reading up to the first zero byte would
    // give "BATTLE01PORTAL000001HOME", so each text must be limited by the length of its field.
    EXPECT_EQ(kReservation.m_kBattleGroup, "BATTLE01");
    EXPECT_EQ(kReservation.m_kBattlePortal, "PORTAL000001");
    EXPECT_EQ(kReservation.m_kHomePortal, "HOMEGATE");
    EXPECT_EQ(kReservation.m_uiState, 1u);
    EXPECT_EQ(m_pkWar->GetBattleLength(), 1800);
    EXPECT_TRUE(m_pkForms->m_abShown[CAppGuildWarForms::eJoinBox]);
    EXPECT_EQ(m_pkForms->m_kBoxTitle, "<GW_START>");
    EXPECT_TRUE(m_kWorld.Has("event gw_enter_call"));
    EXPECT_EQ(m_kWorld.m_iButton, 1);
    EXPECT_FALSE(m_pkWar->OnCallIn(kCall.data(), 71));
}

TEST_F(GuildWarBattleTest, AHomePortalOutsideTheFieldIsIgnored)
{
    std::vector<char> kMsg(20, 0);
    PutText(kMsg, 0, "GROUPNAM", 8);
    PutText(kMsg, 8, "PORTALNAME12", 12);
    ASSERT_TRUE(m_pkWar->OnHomePortal(kMsg.data(), 20));
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    m_pkWar->SetMode(CAppGuildWarSystem::eModeInWar);
    // With the portal found under "group/name" its name is stored and the avatar stays in the war.
    // Once the record is gone, the same message makes the system leave instead.
    m_kWorld.m_kPortals["GROUPNAM/PORTALNAME12"] = 4;
    ASSERT_TRUE(m_pkWar->OnHomePortal(kMsg.data(), 20));
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetReservation().m_kHomePortal, "PORTALNAME12");
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeInWar);
    m_kWorld.m_kPortals.clear();
    ASSERT_TRUE(m_pkWar->OnHomePortal(kMsg.data(), 20));
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeLeaving);
}

// Adds what a server switch needs: a stored call-in, portal records for both ways and the
// addresses of both servers. The tests then play the server by changing the fake's answers between
// frames.
class GuildWarSwitchTest : public GuildWarBattleTest
{
protected:
    void SetUp() override
    {
        GuildWarBattleTest::SetUp();
        std::vector<char> kCall = CallIn(120, 1800, 60);
        ASSERT_TRUE(m_pkWar->OnCallIn(kCall.data(), 72));
        // The ids 7 and 8 show up in the portal requests, "send 60 7" towards the battle and "send
        // 60 8" towards home, so a mixed-up direction shows in the log.
        m_kWorld.m_kPortals["BATTLE01/PORTAL000001"] = 7;
        m_kWorld.m_kPortals["HOME/HOMEGATE"] = 8;
        // Entries 0 and 1 are used for the way home ("connect 111:1111"), entries 3 and 4 for the
        // battle server ("connect 333:3333").
        m_kWorld.m_aiAddress[0] = 111;
        m_kWorld.m_aiAddress[1] = 1111;
        m_kWorld.m_aiAddress[3] = 333;
        m_kWorld.m_aiAddress[4] = 3333;
        m_kWorld.m_kLog.clear();
    }
    // An answer set in the fake is noticed only by a later Update, so every change in the tests is
    // followed by at least one frame.
    void Frames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            m_pkWar->Update(0.0f, 0.016f);
    }
    // Lines of the log that are requests, switch steps or boxes (the order the test checks).
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> kSteps;
        for (const std::string& kLine : m_kWorld.m_kLog)
            if (kLine.rfind("send", 0) == 0 || kLine.rfind("prepare", 0) == 0 || kLine == "close" ||
                kLine.rfind("connect", 0) == 0 || kLine == "suspend" || kLine == "resume" ||
                kLine.rfind("enter game", 0) == 0 || kLine == "finish home" || kLine == "quit box")
                kSteps.push_back(kLine);
        return kSteps;
    }
};

TEST_F(GuildWarSwitchTest, ToTheBattleServerStepByStepWithoutBlocking)
{
    m_pkWar->WarpBattleField();
    m_pkWar->WarpBattleField(); // already switching: nothing changes
    Frames(3);
    EXPECT_EQ(m_pkWar->GetWarpStep(), 1u); // the portal answer is pending
    // 0 means a request was answered with success. Entry 3 belongs to the portal request, 0 to
    // "send 5", 1 to "send 7" and 2 to the login "send 2/8".
    m_kWorld.m_aiStatus[3] = 0;
    Frames(3);
    EXPECT_EQ(m_pkWar->GetWarpStep(), 1u); // waits for the port-war loading state
    m_kWorld.m_bPortWarLoading = true;
    Frames(1);
    m_kWorld.m_aiStatus[0] = 0;
    Frames(1);
    m_kWorld.m_aiStatus[1] = 0;
    Frames(1);
    // The old connection still reports itself as up after "close". Connecting or logging in now
    // would go over the old line, so the switch has to wait until it has gone down.
    m_kWorld.m_bConnected = true; // still closing
    Frames(2);
    m_kWorld.m_bConnected = false;
    Frames(1);
    m_kWorld.m_bConnected = true;
    Frames(2);
    m_kWorld.m_aiStatus[2] = 2; // "again": the login is sent once more
    Frames(2);
    m_kWorld.m_aiStatus[2] = 0;
    Frames(1);
    m_kWorld.m_iLoginState = 14;
    Frames(1);
    EXPECT_TRUE(m_kWorld.m_bSuspended);
    m_kWorld.m_iLoginState = 19;
    Frames(1);
    EXPECT_FALSE(m_kWorld.m_bSuspended);
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    // One "send 60 7" in spite of two calls to WarpBattleField, and two logins because of the
    // answer 2. The order is compared as a whole, so an additional or early step fails too.
    const std::vector<std::string> kExpected = {"send 60 7", "prepare battle",    "send 5",   "send 7",
                                                "close",     "connect 333:3333",  "send 2/8", "send 2/8",
                                                "suspend",   "enter game battle", "resume"};
    EXPECT_EQ(Steps(), kExpected);
    EXPECT_TRUE(m_kWorld.Has("score reset"));
}

TEST_F(GuildWarSwitchTest, HomeAgainClearsTheBattle)
{
    m_pkWar->SetMode(CAppGuildWarSystem::eModeInWar);
    m_pkWar->WarpHome();
    Frames(1);
    m_kWorld.m_aiStatus[3] = 0;
    Frames(1);
    m_kWorld.m_aiStatus[1] = 0;
    Frames(1);
    Frames(1);
    m_kWorld.m_bConnected = true;
    Frames(1);
    m_kWorld.m_aiStatus[2] = 0;
    m_kWorld.m_iLoginState = 14;
    Frames(2);
    m_kWorld.m_iLoginState = 19;
    Frames(1);
    // Unlike the way to the battle there is no "send 5", and "finish home" comes as the last step,
    // after the game has been resumed.
    const std::vector<std::string> kExpected = {"send 60 8",        "prepare home", "send 7",  "close",
                                                "connect 111:1111", "send 2/8",     "suspend", "enter game home",
                                                "resume",           "finish home"};
    EXPECT_EQ(Steps(), kExpected);
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    EXPECT_EQ(m_pkWar->GetPhase(), uint32_t(CAppGuildWarSystem::ePhaseNone));
}

TEST_F(GuildWarSwitchTest, FailuresCloseTheConnectionAndShowTheQuitBox)
{
    // Each row breaks the switch at a different step: the portal lookup, the connection and the
    // login. m_iFrames is only an upper limit; 2000 frames of 0.016 s give 32 s of injected time
    // for the connection attempts to run out.
    const struct
    {
        const char* m_pcName;
        void (*m_pfnArrange)(GuildWarFakeWorld&);
        int m_iFrames;
    } akCases[] = {
        {"no portal record", [](GuildWarFakeWorld& kWorld) { kWorld.m_kPortals.clear(); }, 3},
        {"unreachable battle server",
         [](GuildWarFakeWorld& kWorld)
         {
             kWorld.m_bPortWarLoading = true;
             kWorld.m_aiStatus[3] = 0;
             kWorld.m_aiStatus[0] = 0;
             kWorld.m_aiStatus[1] = 0;
             kWorld.m_bConnectRefused = true;
         },
         2000},
        {"login refused with 5",
         [](GuildWarFakeWorld& kWorld)
         {
             kWorld.m_bPortWarLoading = true;
             kWorld.m_aiStatus[3] = 0;
             kWorld.m_aiStatus[0] = 0;
             kWorld.m_aiStatus[1] = 0;
         },
         8},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        GuildWarFakeWorld kFresh;
        kFresh.m_kPortals = m_kWorld.m_kPortals;
        kFresh.m_aiAddress[3] = 333;
        // The content is assigned to the existing member instead of registering kFresh, because
        // the war system and the forms' log pointer refer to m_kWorld, and kFresh is gone at the
        // end of the pass.
        m_kWorld = kFresh;
        kCase.m_pfnArrange(m_kWorld);
        m_pkWar->WarpBattleField();
        // The loop stops as soon as the system leaves eModeEntering, so a failure may come earlier
        // than the limit.
        for (int i = 0; i < kCase.m_iFrames && m_pkWar->GetMode() == CAppGuildWarSystem::eModeEntering; ++i)
        {
            m_pkWar->Update(0.0f, 0.016f);
            if (m_kWorld.m_aiStatus[2] == 3)
            {
                m_kWorld.m_bConnected = true;
                m_kWorld.m_aiStatus[2] = 5;
            }
            if (!m_kWorld.m_bConnected && !m_kWorld.m_bConnectRefused)
                m_kWorld.m_bConnected = false;
        }
        // Falling back to eModeNoWar also matters for the next case, since WarpBattleField does
        // nothing while a switch is running.
        EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
        EXPECT_TRUE(m_kWorld.Has("quit box"));
        EXPECT_TRUE(m_kWorld.Has("close"));
        EXPECT_FALSE(m_kWorld.m_bSuspended);
        EXPECT_FALSE(m_kWorld.Has("enter game battle"));
    }
}

} // namespace
