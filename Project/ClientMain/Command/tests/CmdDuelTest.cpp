// The duel commands byte for byte at a loopback server: the request's target checks and rate, the answer as the
// avatar's state allows, the surrender texts, and what the announcements leave behind (countdowns, opponent,
// bet state, messages).
#include <bit>

#include "BattleCommandFixture.h"
#include "CAppBattleResultText.h"
#include "CAppBattleStartCountdown.h"
#include "CAppCommandManager.h"
#include "CmdDuel.h"
#include "CmdPartyBattle.h"
#include "CmdWarPvpRingOut.h"
#include "ObjectCommandTarget.h"
#include "UICommandLink.h"
#include "UICommandTargetDouble.h"

#include <string>
#include <vector>

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// The duel stance and end poses as the objects' face is asked for them.
class RecordingPoses : public ObjectCommandTarget
{
public:
    // This function and the next two are empty answers, so that the log holds nothing but stances
    // and poses.
    bool IsAvatarBusy(const CAppActorBase&) override { return false; }
    void UpdateShipFollow() override {}
    void PushBackAfterDamage(CAppObjectBase&, std::int32_t, std::int32_t, const NiVector3&, const NiVector3&) override
    {
    }
    // The object id is part of the entry, which lets a test with several actors tell whose stance
    // changed.
    void SetDuelStance(CAppActorBase& kActor, bool bOn) override
    {
        m_kCalls.push_back("stance " + std::to_string(kActor.GetObjectID()) + (bOn ? " on" : " off"));
    }
    void PlayDuelEndPose(CAppActorBase& kActor, bool bWon) override
    {
        m_kCalls.push_back("pose " + std::to_string(kActor.GetObjectID()) + (bWon ? " won" : " lost"));
    }
    std::vector<std::string> m_kCalls;
};

// The helpers look up their object on each call and keep no pointer, because the commands under
// test create and remove these objects between two checks.
class CmdDuelTest : public BattleCommandFixture
{
protected:
    // Null means that no countdown is running, which the tests use as the sign that a duel was
    // disarmed.
    static const CAppBattleStartCountdown* Countdown()
    {
        return NiCastTo<CAppBattleStartCountdown>(
            CAppTimeLimitObjectManager::GetInstance()->FindByName(CAppBattleStartCountdown::REGISTRY_NAME));
    }
    // The result banner sits in the same manager as the countdown under its own name, so clearing
    // the manager removes both.
    static const CAppBattleResultText* Banner()
    {
        return NiCastTo<CAppBattleResultText>(
            CAppTimeLimitObjectManager::GetInstance()->FindByName(CAppBattleResultText::REGISTRY_NAME));
    }
    static CAppBattleMsgBoxSystem* Box() { return CAppBattleMsgBoxSystem::GetInstance(); }
};

TEST_F(CmdDuelTest, ARequestAsksOnlyALivingPlayerOutsideAFight)
{
    // Player takes the object id, the second id and the name. The request sends both ids, so they
    // are kept different to show a mix-up.
    CAppUserActor* pkDead = Player(801, 81, "Dead");
    pkDead->SetStateFlags(OBJ_STATE_DEAD);
    CAppUserActor* pkFighting = Player(802, 82, "Busy");
    pkFighting->SetStateFlags(0x10);
    // The helpers return different pointer types; the casts give the braced list one element type.
    for (const CAppObjectBase* pkRefused :
         {static_cast<const CAppObjectBase*>(Npc(803)), static_cast<const CAppObjectBase*>(pkDead),
          static_cast<const CAppObjectBase*>(pkFighting)})
    {
        Target(*pkRefused);
        Run<CmdWarPvpRequest>();
        // The refusal is the same for an NPC, a dead player and a fighting one. Taking the
        // messages also empties them, so the next target is checked on its own.
        EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:BATTLENOTACCEPT"})) << pkRefused->GetObjectID();
    }
    // A fit target, but the avatar is in a fight itself.
    const CAppUserActor* pkRival = Player(804, 84, "Rival");
    Target(*pkRival);
    // The rival is fit to fight, so this refusal can come from nothing but the avatar's own flags.
    m_pkAvatar->SetStateFlags(0x10);
    Run<CmdWarPvpRequest>();
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:BATTLENOTACCEPT"}));
    // Four requests were refused up to here, and none of them may have reached the server.
    ExpectNothingBefore();

    // Plain, then with the middle bet: (25, 10) {second id, object id, f32 rate}.
    m_pkAvatar->SetStateFlags(0);
    Run<CmdWarPvpRequest>();
    // Without a bet the rate is 0.0f, whose bits are all zero, so U32(0) matches the float field.
    Expect(SERVER, 25, 10, PayloadBuilder().U32(84).U32(804).U32(0).Get());
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:SINGLE_BATTLEAPPLY_MSG22|Rival"}));
    // Type 1 is a bet and choice 1 its middle rate. The wire carries the fraction 0.005 while the
    // message shows the percentage: 0.005 times 100 gives "0.5".
    Box()->SetStakeChoice(1, 1);
    Run<CmdWarPvpRequest>();
    // bit_cast compares the exact bits of the float; converting the value to an integer would give
    // 0.
    Expect(SERVER, 25, 10, PayloadBuilder().U32(84).U32(804).U32(std::bit_cast<std::uint32_t>(0.005f)).Get());
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:SINGLE_BATTLEAPPLY_MSG3|Rival|0.5"}));

    // Without a target nothing happens at all.
    CAppTargetInfoSystem::GetInstance()->ClearTarget();
    Run<CmdWarPvpRequest>();
    EXPECT_TRUE(TakeMessages().empty());
    ExpectNothingBefore();
}

TEST_F(CmdDuelTest, TheAnswerNeedsARegisteredChallengerAndRefusesWhileTheAvatarCannotFight)
{
    Player(810, 81, "Challenger");
    // Null, no one, an id past 32 bits, a missing field.
    for (const char* pcRefused : {static_cast<const char*>(nullptr), "0,-1,0.0", "0,811,0.0", "0,4294968106,0.0",
                                  "0,99999999999999999999,0.0", "0,810", "", ",,"})
        EXPECT_FALSE(Run<CmdWarPvpAnswerRequest>(pcRefused)) << (pcRefused ? pcRefused : "null");
    ExpectNothingBefore();
    EXPECT_TRUE(TakeMessages().empty());

    struct Case
    {
        const char* pcArgument;
        std::uint32_t uiAvatarFlags;
        std::uint32_t uiSent;
        nettest::CallLog kShown;
        std::int32_t iStakeState;
    };
    // The first number is the answer: 0 accepts, others refuse. Accepting without a bet ends in
    // stake state 0, with a bet in 1, and a refusal in 2. With "0,810,0.5" and a dead avatar the 0
    // is sent as 1, the text is BATTLENOTSTATE and the state is 2. 1e999 is too large for a float
    // and counts as no bet.
    const Case akCases[] = {
        {"0,810,0.0", 0, 0, {"msg:SINGLE_BATTLEAPPLY_MSG25|Challenger"}, 0},
        {"0,810,0.5", 0, 0, {"msg:SINGLE_BATTLEAPPLY_MSG28|Challenger"}, 1},
        // Accepting while dead or fighting turns into a refusal.
        {"0,810,0.5", OBJ_STATE_DEAD, 1, {"msg:BATTLENOTSTATE"}, 2},
        {"0,810,0.0", 0x10, 1, {"msg:BATTLENOTSTATE"}, 2},
        {"1,810,0.0", 0, 1, {"msg:SINGLE_BATTLEAPPLY_MSG27|Challenger"}, 2},
        {"1,810,1.0", 0, 1, {"msg:SINGLE_BATTLEAPPLY_MSG5|Challenger|1.0"}, 2},
        // Another refusal number goes out as it is; a rate that is no float is no bet.
        {"7,810,0.0", 0, 7, {"msg:SINGLE_BATTLEAPPLY_MSG27|Challenger"}, 2},
        {"0,810,1e999", 0, 0, {"msg:SINGLE_BATTLEAPPLY_MSG25|Challenger"}, 0},
    };
    for (const Case& kCase : akCases)
    {
        // Each case starts from NO_BATTLE and its own avatar flags, so a state left by the case
        // before cannot satisfy the check.
        Box()->SetStakeState(CAppBattleMsgBoxSystem::NO_BATTLE);
        m_pkAvatar->SetStateFlags(kCase.uiAvatarFlags);
        ASSERT_TRUE(Run<CmdWarPvpAnswerRequest>(kCase.pcArgument)) << kCase.pcArgument;
        // The payload is the answer, then the challenger's second id 81 and object id 810.
        Expect(SERVER, 25, 13, PayloadBuilder().U32(kCase.uiSent).U32(81).U32(810).Get());
        EXPECT_EQ(TakeMessages(), kCase.kShown) << kCase.pcArgument;
        EXPECT_EQ(Box()->GetStakeState(), kCase.iStakeState) << kCase.pcArgument;
    }

    // A challenger gone between the box and the answer is named by the refusal's other text.
    CmdWarPvpAnswerRequest kLate;
    // SetArgument must run while the challenger is still registered, since it refuses unknown ids.
    ASSERT_TRUE(kLate.SetArgument("1,810,0.0"));
    Forget(810);
    m_pkAvatar->SetStateFlags(0);
    kLate.Execute();
    // Both ids still go out after the challenger has left, so the command must have kept the
    // second id 81 since SetArgument.
    Expect(SERVER, 25, 13, PayloadBuilder().U32(1).U32(81).U32(810).Get());
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:PVPREFUSE2"}));
}

TEST_F(CmdDuelTest, OnlyTheExactSurrenderTextSurrenders)
{
    // Null is refused, while a wrong text is accepted and simply has no effect.
    EXPECT_FALSE(Run<CmdSurrenderRequest>(nullptr));
    // The comparison is exact: case, a trailing space or swapped letters are enough to send
    // nothing. That includes the correctly spelled "Yes".
    for (const char* pcNothing : {"Yes", "No", "yse", "Yse ", ""})
        EXPECT_TRUE(Run<CmdSurrenderRequest>(pcNothing)) << pcNothing;
    ExpectNothingBefore();
    CmdSurrenderRequest kOther;
    kOther.SetArgument("Yes");
    EXPECT_EQ(kOther.GetAnswer(), CmdSurrenderAnswer::Answer::eNone);
    // "Yse" is the text the surrender box puts on its left button. Box and command must keep the
    // same spelling, or the button stops working.
    EXPECT_TRUE(Run<CmdSurrenderRequest>("Yse"));
    Expect(SERVER, 25, 25, Bytes{0});
}

TEST_F(CmdDuelTest, TheStartArmsTheDuelAndEveryFinishDisarmsIt)
{
    Player(820, 82, "Rival");
    CmdWarPvpStartInform kStart;
    // The last argument is a time in milliseconds: 5000 is expected back as 5.0 seconds on the
    // countdown.
    kStart.Set(820, 1.0f, 2.0f, 3.0f, 0, 5000);
    kStart.Execute();
    EXPECT_EQ(m_pkAvatar->GetDuelOpponent(), 820u);
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(Countdown()->GetMode(), 0);
    EXPECT_FLOAT_EQ(Countdown()->GetRemainingTime(), 5.0f);

    // Kind 7 clears the countdown, the opponent and the bet state and says nothing.
    Box()->SetStakeState(1);
    CmdWarPvpFinishInform kUnknown;
    kUnknown.Set(AVATAR_ID, 7);
    kUnknown.Execute();
    EXPECT_EQ(Countdown(), nullptr);
    // 0xFFFFFFFF is the value for no opponent.
    EXPECT_EQ(m_pkAvatar->GetDuelOpponent(), 0xFFFFFFFFu);
    EXPECT_EQ(Box()->GetStakeState(), CAppBattleMsgBoxSystem::NO_BATTLE);
    EXPECT_EQ(Banner(), nullptr);
    EXPECT_TRUE(TakeMessages().empty());

    // The winner names its recorded opponent, the loser the winner; bet, plain and gone pick the text.
    struct Case
    {
        std::uint32_t uiWinner;
        std::uint32_t uiKind;
        std::int32_t iStakeState;
        bool bOtherThere;
        const char* pcShown;
        std::int32_t iBanner;
    };
    // The avatar wins if the winner id is its own and loses otherwise, except that kind 5 is a
    // draw whichever id is given. {820, 2, 1, true} is a lost bet duel: the text names the winner,
    // "Rival". With the other player gone, a text without a name is used.
    const Case akCases[] = {
        {AVATAR_ID, 0, 1, true, "msg:SINGLE_BATTLEAPPLY_MSG11|Rival", CAppBattleResultText::RESULT_WIN},
        {AVATAR_ID, 3, 0, true, "msg:SINGLE_BATTLEAPPLY_MSG10|Rival", CAppBattleResultText::RESULT_WIN},
        {AVATAR_ID, 4, 0, false, "msg:BATTLEGIVEUPMSG2", CAppBattleResultText::RESULT_WIN},
        {820, 6, 0, true, "msg:SINGLE_BATTLEAPPLY_MSG15|Rival", CAppBattleResultText::RESULT_LOSE},
        {820, 2, 1, true, "msg:SINGLE_BATTLEAPPLY_MSG19|Rival", CAppBattleResultText::RESULT_LOSE},
        {820, 1, 1, false, "msg:BATTLELOSERMSG1", CAppBattleResultText::RESULT_LOSE},
        {820, 5, 0, true, "msg:BATTLEDRAWMSG1|Rival", CAppBattleResultText::RESULT_DRAW},
        {AVATAR_ID, 5, 1, false, "msg:BATTLEDRAWMSG2", CAppBattleResultText::RESULT_DRAW},
    };
    for (const Case& kCase : akCases)
    {
        // The banner of the case before is removed, so that finding one below shows that this
        // finish made it.
        CAppTimeLimitObjectManager::GetInstance()->Clear();
        // Each finish clears the opponent, so it has to be recorded again for the next case.
        m_pkAvatar->SetDuelOpponent(820);
        if (!kCase.bOtherThere)
            Forget(820);
        Box()->SetStakeState(kCase.iStakeState);
        CmdWarPvpFinishInform kFinish;
        kFinish.Set(kCase.uiWinner, kCase.uiKind);
        kFinish.Execute();
        EXPECT_EQ(TakeMessages(), (nettest::CallLog{kCase.pcShown})) << kCase.uiKind;
        EXPECT_NE(Banner(), nullptr) << kCase.uiKind;
        EXPECT_EQ(Box()->GetStakeState(), CAppBattleMsgBoxSystem::NO_BATTLE);
        if (!kCase.bOtherThere)
            CAppObjectRegistry::GetInstance()->Register(820, m_kObjects.back().get());
    }

    // A start against an opponent no longer in the world does nothing.
    Forget(820);
    CAppTimeLimitObjectManager::GetInstance()->Clear();
    // The start keeps its values from the first run; the rival's absence is the one thing that
    // differs. The opponent was already cleared by the last finish and must stay so.
    kStart.Execute();
    EXPECT_EQ(Countdown(), nullptr);
    EXPECT_EQ(m_pkAvatar->GetDuelOpponent(), 0xFFFFFFFFu);
}

TEST_F(CmdDuelTest, ARingOutCountsDownUntilTheFighterIsBack)
{
    CmdWarPvpRingOut kOut;
    // 15000 milliseconds become 15.0 seconds. Mode 1 sets this countdown apart from the duel
    // start's mode 0.
    kOut.SetRingOut(true, 15000);
    kOut.Execute();
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(Countdown()->GetMode(), 1);
    EXPECT_FLOAT_EQ(Countdown()->GetRemainingTime(), 15.0f);
    CmdWarPvpRingOut kBack;
    // On the way back the time plays no part: the countdown disappears although 15000 is passed
    // again.
    kBack.SetRingOut(false, 15000);
    kBack.Execute();
    EXPECT_EQ(Countdown(), nullptr);
}

TEST_F(CmdDuelTest, TheRequestResultTextFollowsTheBetType)
{
    Player(830, 83, "Other");
    struct Case
    {
        std::uint32_t uiResult;
        std::uint32_t uiType;
        const char* pcShown; // null: nothing
        std::int32_t iStakeState;
    };
    // Bet type 0 leads to stake state 0 and type 1 to state 1, whether the text reports an
    // acceptance or a refusal. Result 3 has no text and ends in state 2.
    const Case akCases[] = {
        {0, 0, "msg:SINGLE_BATTLEAPPLY_MSG29|Other", 0},
        {0, 1, "msg:SINGLE_BATTLEAPPLY_MSG30|Other", 1},
        {2, 0, "msg:SINGLE_BATTLEAPPLY_MSG24|Other", 0},
        {1, 1, "msg:SINGLE_BATTLEAPPLY_MSG4|Other|1.0", 1},
        {3, 1, nullptr, 2},
    };
    for (const Case& kCase : akCases)
    {
        Box()->SetStakeState(CAppBattleMsgBoxSystem::NO_BATTLE);
        // The second value is the bet choice. Choice 2 appears as "1.0" in the text for result 1,
        // as choice 1 appeared as "0.5" in the request.
        Box()->SetStakeChoice(kCase.uiType, 2);
        CmdWarPvpAskInform kResult;
        kResult.Set(kCase.uiResult, 830);
        kResult.Execute();
        EXPECT_EQ(TakeMessages(), kCase.pcShown ? nettest::CallLog{kCase.pcShown} : nettest::CallLog{})
            << kCase.uiResult;
        EXPECT_EQ(Box()->GetStakeState(), kCase.iStakeState) << kCase.uiResult;
    }
}

TEST_F(CmdDuelTest, CampValuesReachOnlyAnActorStillInTheWorld)
{
    CAppUserActor* pkOther = Player(840, 84, "Other");
    CmdWarAlterHTTCode kCamp;
    kCamp.Set(840, 3, 9);
    kCamp.Execute();
    EXPECT_EQ(pkOther->GetCampCode(), 3);
    EXPECT_EQ(pkOther->GetCampID(), 9);
    // The object stays alive after Forget, so pkOther may still be read below. Its camp code must
    // remain 3 and not become 4.
    Forget(840);
    kCamp.Set(840, 4, 4);
    kCamp.Execute();
    EXPECT_EQ(pkOther->GetCampCode(), 3);
}
} // namespace

namespace
{
TEST_F(CmdDuelTest, TheEndPoseIsForALivingPlayerStillInTheWorld)
{
    RecordingPoses kPoses;
    ObjectCommandTarget::Set(&kPoses);
    Player(850, 85, "Winner");
    CAppUserActor* pkDead = Player(851, 86, "Dead");
    pkDead->SetStateFlags(OBJ_STATE_DEAD);
    Npc(852);
    // 850 is a living player, 851 a dead one, 852 an NPC and 853 was never registered. The avatar
    // is included to show that it is treated like other players.
    for (const std::uint32_t uiID : {850u, 851u, 852u, 853u, AVATAR_ID})
    {
        CmdWarFinishInform kEnd;
        kEnd.Set(uiID, uiID == 850u);
        kEnd.Execute();
    }
    // The target is a raw pointer to a local, so it is cleared before kPoses ends.
    ObjectCommandTarget::Set(nullptr);
    // For each actor the stance is switched off before the end pose plays. The dead player, the
    // NPC and the unknown id leave no entry at all.
    EXPECT_EQ(kPoses.m_kCalls,
              (std::vector<std::string>{"stance 850 off", "pose 850 won", "stance 700 off", "pose 700 lost"}));
}
} // namespace

namespace
{
TEST_F(CmdDuelTest, TheSurrenderQuestionLinksTheDuelsOrThePartyBattlesAnswer)
{
    CAppCommandManager::Create();
    RegisterCommand("CID_PVPSURRENDERREQYEST", new CmdSurrenderRequest);
    RegisterCommand("CID_PARTYPVPSURRENDERREQYEST", new CmdWarTvtSurrenderRequest);
    // The box's buttons store command ids and not names, so the expected links are built from the
    // ids given out at registration.
    const std::int32_t iDuel = CAppCommandManager::GetInstance()->GetCommandID("CID_PVPSURRENDERREQYEST");
    const std::int32_t iParty = CAppCommandManager::GetInstance()->GetCommandID("CID_PARTYPVPSURRENDERREQYEST");
    UIDouble kUI;
    UICommandTarget::Set(&kUI);
    // A plain duel, then a party battle with a bet of 0.5 percent (the text's argument is the percentage).
    Box()->SetStakeState(0);
    Run<CmdSurrenderMessageBox>();
    Box()->SetStakeState(1);
    Box()->SetStakePercent(0.5f);
    CAppPartySystem::GetInstance()->SetPartyBattle(true);
    Run<CmdSurrenderMessageBox>();
    UICommandTarget::Set(nullptr);
    CAppCommandManager::DestroyInstance();
    const std::string kDuel = std::to_string(iDuel), kParty = std::to_string(iParty);
    // Both buttons run the same command and differ in their argument: "Yse" surrenders, "No" sends
    // nothing. The count down of 20 is put on the right button, the one that does not surrender.
    EXPECT_EQ(kUI.m_kCalls,
              (std::vector<std::string>{"box  |SINGLE_BATTLEAPPLY_MSG6|1|1|modal", "link box 1 left " + kDuel + "|Yse",
                                        "link box 1 right " + kDuel + "|No", "count down box 1 right 20",
                                        "box  |SINGLE_BATTLEAPPLY_MSG8|1|1|modal", "link box 1 left " + kParty + "|Yse",
                                        "link box 1 right " + kParty + "|No", "count down box 1 right 20"}));
}

TEST_F(CmdDuelTest, TheBetBoxOpensWithoutABetAndItsButtonAsksForTheDuel)
{
    CAppCommandManager::Create();
    RegisterCommand("CID_PVPREQUEST", new CmdWarPvpRequest);
    RegisterCommand("CID_TVTREQUEST", new CmdWarTvtAskRequest);
    UIDouble kUI;
    UIDoubleObject* pkButton = kUI.Add(60, UIDoubleObject::PLAIN, "UID_BATTLEMSGBOX_REQUEST_BT");
    // A link is already on the button. Opening the box must replace it; if the new one were
    // appended, a click would run both.
    pkButton->AddCommandLink(0, "old");
    UICommandTarget::Set(&kUI);
    // A bet is chosen beforehand, so that the type 0 below shows that opening the box resets the
    // choice.
    Box()->SetStakeChoice(1, 2);
    Run<CmdShowPvpExpBattingbox>();
    EXPECT_EQ(Box()->GetStakeType(), 0u);
    ASSERT_NE(pkButton->GetCommandLink(0), nullptr);
    // An empty second place shows that the old link was removed and not pushed back.
    EXPECT_EQ(pkButton->GetCommandLink(1), nullptr);
    EXPECT_EQ(pkButton->GetCommandLink(0)->GetCommandID(),
              CAppCommandManager::GetInstance()->GetCommandID("CID_PVPREQUEST"));
    // The party box uses the same button, so its link must take the place of the duel's and again
    // stand alone.
    Run<CmdShowPartyPvpExpBattingbox>();
    EXPECT_EQ(pkButton->GetCommandLink(1), nullptr);
    EXPECT_EQ(pkButton->GetCommandLink(0)->GetCommandID(),
              CAppCommandManager::GetInstance()->GetCommandID("CID_TVTREQUEST"));
    UICommandTarget::Set(nullptr);
    CAppCommandManager::DestroyInstance();
}
} // namespace
