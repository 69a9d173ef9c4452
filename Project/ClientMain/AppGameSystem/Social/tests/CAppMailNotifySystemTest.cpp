// The request notices: one open notice per kind with the others waiting behind it, the answers that settle the
// waiting ones, the time-outs of waiting notices, the refusing option, battle applications whose requester is
// gone, and the HUD icons with their counts and cells.
#include "CAppMailNotifySystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppBattleApplyNotice.h"
#include "CAppNoticeServices.h"
#include "CAppPartyBattleApplyNotice.h"
#include "CAppPartyInviteNotice.h"
#include "CAppTradeRequestNotice.h"

namespace
{
// Each call is flattened into one string in m_kLog, so a test can compare content and order
// together with a single vector. Icon state and cells are kept as last values instead, because
// only the final state matters to the tests.
class RecordingNoticeServices : public CAppNoticeServices
{
public:
    void OpenPartyRequestDialog(const CAppPartyInviteNotice& kNotice) override
    {
        m_kLog.push_back("dialog " + kNotice.GetRequest().m_kName);
    }
    // Counted rather than logged, so the exact log comparisons do not depend on how often the
    // dialog is hidden.
    void HidePartyRequestDialog() override { ++m_iHides; }
    void AnswerPartyRequest(const CAppPartyInviteNotice& kNotice, std::uint32_t uiCode) override
    {
        m_kLog.push_back("party answer " + kNotice.GetRequest().m_kName + " " + std::to_string(uiCode));
    }
    // The whole question is copied for field checks, while the log gets only the text key and the
    // first argument. A question with no arguments is logged as its key followed by a space.
    void ShowQuestion(const CAppNoticeQuestion& kQuestion) override
    {
        m_kQuestions.push_back(kQuestion);
        m_kLog.push_back("question " + kQuestion.m_kTextKey + " " +
                         (kQuestion.m_kArgs.empty() ? std::string() : kQuestion.m_kArgs[0]));
    }
    void RunCommand(const char* pcCommand, const char* pcArgument) override
    {
        // The line is logged before the nested answer below, so whatever that answer causes
        // appears after it. An empty argument still leaves the trailing space that the expected
        // strings carry.
        m_kLog.push_back(std::string("run ") + pcCommand + " " + pcArgument);
        // The refuse command answers the open trade notice as the client's command does.
        if (std::string(pcCommand) == "CID_REFUSEASKTRADE")
            CAppMailNotifySystem::GetInstance()->AnswerCurrent(CAppNotice::eTrade, 0, 0);
    }
    void BeginTradeAnswer(std::uint32_t, std::uint32_t uiObjectID, const std::string&) override
    {
        // Only the object ID is logged; the other two arguments play no part in the comparisons.
        m_kLog.push_back("trade partner " + std::to_string(uiObjectID));
    }
    bool IsTradeRefused() override { return m_bTradeRefused; }
    void SendTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucCode) override
    {
        // std::to_string takes the 8-bit code as an integer, so code 1 is logged as the digit "1"
        // and not as a control character.
        m_kLog.push_back("10/103 " + std::to_string(uiSecondID) + " " + std::to_string(uiObjectID) + " " +
                         std::to_string(ucCode));
    }
    void SendBattleRefusal(bool bParty, std::uint32_t uiValueA, std::uint32_t uiObjectID,
                           std::uint32_t uiValueC) override
    {
        m_kLog.push_back(std::string(bParty ? "25/53 " : "25/13 ") + std::to_string(uiValueA) + " " +
                         std::to_string(uiObjectID) + " " + std::to_string(uiValueC));
    }
    // Object IDs below 100 are present and named after their number, so 4 gives "P4". From 100 up
    // the requester counts as gone, and kName is left untouched.
    bool FindObjectName(std::uint32_t uiObjectID, std::string& kName) override
    {
        if (uiObjectID >= 100)
            return false;
        kName = "P" + std::to_string(uiObjectID);
        return true;
    }
    // iKind indexes the five-element arrays directly, so it must lie between 0 and 4.
    void SetIconShown(std::int32_t iKind, bool bShown) override { m_abShown[iKind] = bShown; }
    void PlaceIcon(std::int32_t iKind, std::int32_t iColumn, std::int32_t iRow) override
    {
        m_aiCells[iKind][0] = iColumn;
        m_aiCells[iKind][1] = iRow;
    }

    std::vector<std::string> m_kLog;
    std::vector<CAppNoticeQuestion> m_kQuestions;
    int m_iHides = 0;
    bool m_bTradeRefused = false;
    // Zero-initialised, so an icon that was never touched reads as hidden.
    bool m_abShown[5] = {};
    int m_aiCells[5][2] = {};
};

class CAppMailNotifySystemTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppNoticeServices::Set(&m_kServices); }
    // The system is destroyed while the services are still set, and only then is the pointer
    // cleared. The services object is a fixture member and so outlives both steps.
    void TearDown() override
    {
        CAppMailNotifySystem::DestroyInstance();
        CAppNoticeServices::Set(nullptr);
    }

    // Fields other than the name and the kind keep the defaults of Request. The caller gets sole
    // ownership and hands it on to AddNotice.
    static std::unique_ptr<CAppNotice> Invite(const char* pcName, std::uint8_t ucKind = 0, float fTimeOut = 30.0f)
    {
        CAppPartyInviteNotice::Request kRequest;
        kRequest.m_kName = pcName;
        kRequest.m_ucRequestKind = ucKind;
        return std::make_unique<CAppPartyInviteNotice>(kRequest, fTimeOut);
    }
    // All values derive from the object ID, so a log line identifies its notice: Trade(2) has
    // second ID 1002, object ID 2 and name "T2".
    static std::unique_ptr<CAppNotice> Trade(std::uint32_t uiObjectID, float fTimeOut = 30.0f)
    {
        return std::make_unique<CAppTradeRequestNotice>(uiObjectID + 1000, uiObjectID, "T" + std::to_string(uiObjectID),
                                                        fTimeOut);
    }
    CAppMailNotifySystem& System() { return *CAppMailNotifySystem::GetInstance(); }

    RecordingNoticeServices m_kServices;
};

TEST_F(CAppMailNotifySystemTest, AcceptingTheOpenInvitationRefusesTheWaitingOneAndHidesTheIcon)
{
    System().AddNotice(Invite("first"));
    System().AddNotice(Invite("second"));
    // The first invitation opens at once. The second only waits, so it leaves no line in the log.
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"dialog first"});
    // GetCount covers the waiting notices and leaves out the open one: two were added and the
    // count is 1.
    EXPECT_EQ(System().GetCount(CAppNotice::eParty), 1u);
    EXPECT_TRUE(m_kServices.m_abShown[CAppNotice::eParty]);

    m_kServices.m_kLog.clear();
    // Accepting settles the invitations waiting behind the open one. The waiting "second" is
    // answered with code 2, the same value as the last argument here, and "first" gets no logged
    // answer.
    System().AnswerCurrent(CAppNotice::eParty, 1, 2);
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"party answer second 2"});
    EXPECT_EQ(m_kServices.m_iHides, 1);
    EXPECT_EQ(System().GetCount(CAppNotice::eParty), 0u);
    EXPECT_FALSE(m_kServices.m_abShown[CAppNotice::eParty]);
    // The queue of a kind still exists when it is idle; only its open notice is null.
    EXPECT_EQ(System().GetQueue(CAppNotice::eParty)->GetOpen(), nullptr);
}

TEST_F(CAppMailNotifySystemTest, RefusingTheOpenTradeRequestOpensTheNext)
{
    System().AddNotice(Trade(1));
    System().AddNotice(Trade(2));
    // Unlike an acceptance, a refusal sends nothing to the waiting request but opens it. That is
    // why the log holds a second question and no "10/103" line.
    System().AnswerCurrent(CAppNotice::eTrade, 0, 0);
    // The log is not cleared in between, so it covers both openings. Each one asks the question
    // before it names the trade partner.
    const std::vector<std::string> kExpected = {"question TRADEREQUEST_QUESTION_MSG1 T1", "trade partner 1",
                                                "question TRADEREQUEST_QUESTION_MSG1 T2", "trade partner 2"};
    EXPECT_EQ(m_kServices.m_kLog, kExpected);
    ASSERT_EQ(m_kServices.m_kQuestions.size(), 2u);
    EXPECT_EQ(m_kServices.m_kQuestions[0].m_kYesCommand, "CID_ACCEPTASKTRADE");
    EXPECT_EQ(m_kServices.m_kQuestions[0].m_kNoCommand, "CID_REFUSEASKTRADE");
    EXPECT_EQ(m_kServices.m_kQuestions[0].m_kTitleKey, "TRADEREQUEST");
    // The trade question counts down from the notice's own time-out, here the helper's default of
    // 30.
    EXPECT_FLOAT_EQ(m_kServices.m_kQuestions[0].m_fCountDown, 30.0f);
    EXPECT_EQ(System().GetCount(CAppNotice::eTrade), 0u);
}

TEST_F(CAppMailNotifySystemTest, OnlyWaitingNoticesTimeOut)
{
    // Trade 1 is open and trade 2 waits behind it. The invitation opens as well, since each kind
    // has its own queue.
    System().AddNotice(Trade(1, 5.0f));
    System().AddNotice(Trade(2, 5.0f));
    System().AddNotice(Invite("late", 1, 5.0f));
    m_kServices.m_kLog.clear();
    // The second argument is the time step. After 4.0 the waiting request is still below its limit
    // of 5.0, so nothing happens.
    System().Update(0.0f, 4.0f);
    EXPECT_TRUE(m_kServices.m_kLog.empty());
    // The steps now add up to 4.0 + 1.0 = 5.0, which shows that reaching the limit exactly is
    // enough to expire.
    System().Update(4.0f, 1.0f);
    // The waiting trade request answers code 1 and leaves; the open ones (trade and party) stay.
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"10/103 1002 2 1"});
    EXPECT_EQ(System().GetCount(CAppNotice::eTrade), 0u);
    EXPECT_NE(System().GetQueue(CAppNotice::eTrade)->GetOpen(), nullptr);
    EXPECT_NE(System().GetQueue(CAppNotice::eParty)->GetOpen(), nullptr);
    // A further 100.0 is far beyond both limits, yet the open notices send nothing: the log still
    // has its one line.
    System().Update(5.0f, 100.0f);
    EXPECT_EQ(m_kServices.m_kLog.size(), 1u);
}

TEST_F(CAppMailNotifySystemTest, AnExpiredWaitingInvitationAnswersWithCodeOne)
{
    System().AddNotice(Invite("open", 0, 5.0f));
    System().AddNotice(Invite("waiting", 1, 5.0f));
    m_kServices.m_kLog.clear();
    // The step of 6.0 exceeds the limit of both invitations, but only the waiting one is answered.
    // Its code is 1, not the 2 sent when another invitation is accepted.
    System().Update(0.0f, 6.0f);
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"party answer waiting 1"});
    // The icon follows the waiting count: it is hidden although the invitation "open" is still
    // open.
    EXPECT_FALSE(m_kServices.m_abShown[CAppNotice::eParty]);
}

TEST_F(CAppMailNotifySystemTest, TheRefusingOptionRefusesATradeRequestAtOnce)
{
    m_kServices.m_bTradeRefused = true;
    // The notice opens normally first, with its question and partner, and the refuse command then
    // runs while AddNotice is still on the stack. The nested AnswerCurrent makes the kind idle
    // again, so the next request opens instead of waiting.
    System().AddNotice(Trade(1));
    System().AddNotice(Trade(2));
    const std::vector<std::string> kExpected = {
        "question TRADEREQUEST_QUESTION_MSG1 T1", "trade partner 1", "run CID_REFUSEASKTRADE ",
        "question TRADEREQUEST_QUESTION_MSG1 T2", "trade partner 2", "run CID_REFUSEASKTRADE "};
    EXPECT_EQ(m_kServices.m_kLog, kExpected);
    EXPECT_EQ(System().GetQueue(CAppNotice::eTrade)->GetOpen(), nullptr);
    EXPECT_EQ(System().GetCount(CAppNotice::eTrade), 0u);
}

TEST_F(CAppMailNotifySystemTest, BattleApplicationsAskWithTheirStakeAndAnAbsentRequesterIsRefused)
{
    System().AddNotice(std::make_unique<CAppBattleApplyNotice>(7, 150, 0.5f, 30.0f)); // requester gone
    // The refused application above left the kind idle, so this one opens at once. Object 3 is
    // below 100 and is found as "P3".
    System().AddNotice(std::make_unique<CAppPartyBattleApplyNotice>(8, 3, 9, 0.0f, 30.0f));
    // Single and party applications share the eBattle queue, so this one waits behind the open
    // party application.
    System().AddNotice(std::make_unique<CAppBattleApplyNotice>(7, 4, 0.5f, 30.0f));
    const std::vector<std::string> kExpected = {"25/13 7 150 0", "question PARTY_BATTLEAPPLY_MSG4 P3"};
    EXPECT_EQ(m_kServices.m_kLog, kExpected);
    ASSERT_EQ(m_kServices.m_kQuestions.size(), 1u);
    // The leading digit is 0 for yes and 1 for no. The rest is the notice's third value, its
    // object ID and the stake: (8, 3, 9, 0.0f) gives "9,3,0.0", and the 8 does not appear.
    EXPECT_EQ(m_kServices.m_kQuestions[0].m_kYesArgument, "0,9,3,0.0");
    EXPECT_EQ(m_kServices.m_kQuestions[0].m_kNoArgument, "1,9,3,0.0");
    // The question counts down from 20 although the notice was given a time-out of 30, unlike the
    // trade question.
    EXPECT_FLOAT_EQ(m_kServices.m_kQuestions[0].m_fCountDown, 20.0f);
    EXPECT_EQ(m_kServices.m_kQuestions[0].m_kTitle, " ");

    // Refused while the player could fight: the waiting single application opens next with its stake.
    m_kServices.m_kLog.clear();
    System().AnswerCurrent(CAppNotice::eBattle, 0, 1);
    ASSERT_EQ(m_kServices.m_kQuestions.size(), 2u);
    EXPECT_EQ(m_kServices.m_kQuestions[1].m_kTextKey, "SINGLE_BATTLEAPPLY_MSG2");
    // The single application passes its name and then the stake twice. Its answer argument is the
    // choice, the object ID and the stake.
    EXPECT_EQ(m_kServices.m_kQuestions[1].m_kArgs, (std::vector<std::string>{"P4", "0.5", "0.5"}));
    EXPECT_EQ(m_kServices.m_kQuestions[1].m_kYesArgument, "0,4,0.5");
    EXPECT_EQ(m_kServices.m_kQuestions[1].m_kYesCommand, "CID_PVPANSWER");
}

TEST_F(CAppMailNotifySystemTest, AcceptedBattleRefusesTheWaitingApplicationsWithCodeZero)
{
    System().AddNotice(std::make_unique<CAppBattleApplyNotice>(1, 2, 0.0f, 30.0f));
    System().AddNotice(std::make_unique<CAppBattleApplyNotice>(3, 4, 0.0f, 30.0f));
    System().AddNotice(std::make_unique<CAppPartyBattleApplyNotice>(5, 6, 7, 0.0f, 30.0f));
    // Drops the question of the first application, which is already open, so that only the
    // refusals remain to be compared.
    m_kServices.m_kLog.clear();
    System().AnswerCurrent(CAppNotice::eBattle, 1, 0);
    // The refusals go out in order of arrival, each in its own form. The single one ends in code
    // 0, while the party one ends in 7, the notice's own third value.
    EXPECT_EQ(m_kServices.m_kLog, (std::vector<std::string>{"25/13 3 4 0", "25/53 5 6 7"}));
}

TEST_F(CAppMailNotifySystemTest, ShownIconsFillThreeColumnsAndHiddenOnesTakeNoCell)
{
    System().BindUI();
    System().AddNotice(Invite("a"));
    System().AddNotice(Invite("b"));
    System().AddNotice(Trade(1));
    System().AddNotice(Trade(2));
    System().SetUnreadCount(3);
    System().AddNotice(std::make_unique<CAppBattleApplyNotice>(1, 2, 0.0f, 30.0f));
    System().AddNotice(std::make_unique<CAppBattleApplyNotice>(1, 3, 0.0f, 30.0f));
    // Indexed by kind, as column and row. The n-th shown icon, counted from 0, sits at column n %
    // 3 and row n / 3, so the fourth lands in {0, 1}. Kind 2 is not shown, takes no cell and is
    // skipped by the loop.
    const int aiExpected[5][2] = {{0, 0}, {1, 0}, {0, 0}, {2, 0}, {0, 1}};
    for (int i : {0, 1, 3, 4})
    {
        EXPECT_TRUE(m_kServices.m_abShown[i]) << i;
        EXPECT_EQ(m_kServices.m_aiCells[i][0], aiExpected[i][0]) << i;
        EXPECT_EQ(m_kServices.m_aiCells[i][1], aiExpected[i][1]) << i;
    }
    EXPECT_FALSE(m_kServices.m_abShown[CAppNotice::eQuest]);
    EXPECT_EQ(System().GetCount(CAppNotice::eMail), 3u);

    // Accepting empties the party queue and hides its icon. The other three close the gap, and
    // kind 4 moves up from the second row to {2, 0}.
    System().AnswerCurrent(CAppNotice::eParty, 1, 2);
    const int aiShifted[5][2] = {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(m_kServices.m_abShown[CAppNotice::eParty]);
    for (int i : {1, 3, 4})
    {
        EXPECT_EQ(m_kServices.m_aiCells[i][0], aiShifted[i][0]) << i;
        EXPECT_EQ(m_kServices.m_aiCells[i][1], aiShifted[i][1]) << i;
    }

    // Hiding leaves the counts alone, which is why RefreshIcons can bring back the icons that
    // still have something to show. The party icon stays hidden because its count is 0.
    System().HideIcons();
    for (bool bShown : m_kServices.m_abShown)
        EXPECT_FALSE(bShown);
    System().RefreshIcons();
    EXPECT_TRUE(m_kServices.m_abShown[CAppNotice::eTrade]);
    EXPECT_TRUE(m_kServices.m_abShown[CAppNotice::eMail]);
    EXPECT_FALSE(m_kServices.m_abShown[CAppNotice::eParty]);
}

TEST_F(CAppMailNotifySystemTest, UnreadCountsOfZeroOrAboveAThousandHideTheMailIcon)
{
    System().SetUnreadCount(5); // before the icons are bound: nothing shown yet
    EXPECT_FALSE(m_kServices.m_abShown[CAppNotice::eMail]);
    // Binding applies the count stored earlier, so the 5 shows up without being set again.
    System().BindUI();
    EXPECT_TRUE(m_kServices.m_abShown[CAppNotice::eMail]);
    struct Case
    {
        std::uint32_t uiCount;
        bool bShown;
        std::uint32_t uiStored;
    };
    // 1000 is the last count accepted; 1001 and the largest 32-bit value are stored as 0, not
    // clamped to 1000. Shown and hidden cases alternate at first, so a stale icon state from the
    // case before would be noticed.
    for (const Case& kCase : {Case{1000, true, 1000}, Case{0, false, 0}, Case{1, true, 1}, Case{1001, false, 0},
                              Case{0xFFFFFFFFu, false, 0}})
    {
        System().SetUnreadCount(kCase.uiCount);
        EXPECT_EQ(m_kServices.m_abShown[CAppNotice::eMail], kCase.bShown) << kCase.uiCount;
        EXPECT_EQ(System().GetUnreadCount(), kCase.uiStored) << kCase.uiCount;
    }
}

TEST_F(CAppMailNotifySystemTest, ResetDropsEveryNoticeWithoutAWord)
{
    System().AddNotice(Trade(1));
    System().AddNotice(Trade(2));
    System().AddNotice(Invite("a"));
    m_kServices.m_kLog.clear();
    // Unlike a time-out or an acceptance, a reset sends no answer for the waiting request and does
    // not open it either.
    System().Reset();
    EXPECT_TRUE(m_kServices.m_kLog.empty());
    EXPECT_EQ(System().GetQueue(CAppNotice::eTrade)->GetOpen(), nullptr);
    EXPECT_EQ(System().GetCount(CAppNotice::eTrade), 0u);
    EXPECT_FALSE(m_kServices.m_abShown[CAppNotice::eTrade]);
    // The kinds are idle again: the next request opens at once.
    System().AddNotice(Trade(3));
    EXPECT_NE(System().GetQueue(CAppNotice::eTrade)->GetOpen(), nullptr);
}
} // namespace
