// The guild war's commands against a recording guild-war target and the UI double, in a town of the map table:
// the windows by class name and the territory of the map's code, tax management's access and the tax rate's
// maximum, the reservation and its participants, the admission checks in order, the cancel questions and
// requests, the reservation and join boxes, and the enter box whose checks run on the next queue pass.
#include "CmdGuildWar.h"
#include "CommandRun.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppStringTable.h"
#include "RegisterAllCommands.h"
#include "SocialCommandTarget.h"
#include "SocialTargetStub.h"
#include "TradeCommandTargetDouble.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using GuildWarForm = SocialCommandTarget::GuildWarForm;

// Joins the numbers with commas in the order given, so {31, 12, 40} becomes "31,12,40". The order
// is part of what the tests compare, and an empty list gives an empty text.
std::string Ids(const std::vector<std::uint32_t>& kIDs)
{
    std::string kText;
    for (std::uint32_t uiID : kIDs)
        kText += (kText.empty() ? "" : ",") + std::to_string(uiID);
    return kText;
}

// The guild-war face: the state set by the test, every call kept as a line in the shared list.
class GuildWarRecorder : public SocialTargetStub
{
public:
    void ToggleChatForm(ChatForm, bool) override {}
    void ToggleChatOptionWindow() override {}
    bool IsContextMenuOnTarget() override { return false; }

    // Territories 0 to 3 exist here. From 4 upwards the answer is false and kTerritory stays as
    // the caller passed it; the tests use 4 as the number for no chosen territory.
    bool GetGuildWarTerritory(std::uint32_t uiTerritory, GuildWarTerritory& kTerritory) override
    {
        if (uiTerritory >= 4)
            return false;
        kTerritory = m_akTerritories[uiTerritory];
        return true;
    }
    // The three getters hand out copies of what the test has set and log nothing, so reading state
    // never shows up in an expected list of calls.
    GuildWarState GetGuildWarState() override { return m_kState; }
    GuildWarPlayer GetGuildWarPlayer() override { return m_kPlayer; }
    GuildWarAdmission GetGuildWarAdmission() override { return m_kAdmission; }
    void SetGuildWarChosenTerritory(std::uint32_t uiTerritory, const std::vector<std::uint32_t>& kMembers) override
    {
        Log("chosen " + std::to_string(uiTerritory) + " " + Ids(kMembers));
    }
    // Stores the rate as well as logging it, so a test can check both the order of the calls and
    // the value left behind. The number indexes the array directly and must be below 4.
    void SetGuildWarNewTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate) override
    {
        m_akTerritories[uiTerritory].m_uiNewTaxRate = uiRate;
        Log("new rate " + std::to_string(uiTerritory) + " " + std::to_string(uiRate));
    }
    bool IsPortWarStage() override { return m_bPortWar; }
    // Each form exists except the one a test names in m_eMissingForm.
    bool HasGuildWarForm(GuildWarForm eForm) override { return eForm != m_eMissingForm; }
    // Forms are logged by their enum number. The expectations below show 0 for the information
    // window, 1 for the request, 2 for the timer, 4 for the result, 6 for tax management, 8 for
    // the reservation box and 9 for the join box, so renumbering the enum changes the expected
    // texts.
    void ShowGuildWarForm(GuildWarForm eForm, bool bShow) override
    {
        Log((bShow ? "show " : "hide ") + std::to_string(int(eForm)));
    }
    void ResetGuildWarForm(GuildWarForm eForm) override { Log("reset " + std::to_string(int(eForm))); }
    // The last number is in minutes while the territory keeps seconds: the 1800 of SetUp arrives
    // here as 30.
    void FillGuildWarRequestForm(const std::string& kTitle, std::uint32_t uiMin, std::uint32_t uiMax,
                                 std::uint32_t uiMinutes) override
    {
        Log("fill request " + kTitle + "|" + std::to_string(uiMin) + "|" + std::to_string(uiMax) + "|" +
            std::to_string(uiMinutes));
    }
    void SelectGuildWarRequestMember(std::int32_t iRow) override { Log("select " + std::to_string(iRow)); }
    // Returns the participants without a log line; only what the command then does with them is
    // recorded.
    std::vector<std::uint32_t> GetGuildWarChosenMembers() override { return m_kChosen; }
    void OpenGuildWarManageForm(std::uint32_t uiRate, std::uint32_t uiNewRate, std::uint32_t uiMoney,
                                std::uint32_t uiMaxRate) override
    {
        Log("manage " + std::to_string(uiRate) + "|" + std::to_string(uiNewRate) + "|" + std::to_string(uiMoney) + "|" +
            std::to_string(uiMaxRate));
    }
    void SetGuildWarManageNewRate(std::uint32_t uiRate) override { Log("manage new rate " + std::to_string(uiRate)); }
    void ShowGuildWarBox(GuildWarForm eBox, const std::string& kTitle, const std::string& kText) override
    {
        Log("gw box " + std::to_string(int(eBox)) + " " + kTitle + "|" + kText);
    }
    void RequestGuildWarTerritoryInfo(std::uint32_t uiTerritory) override
    {
        Log("info " + std::to_string(uiTerritory));
    }
    void RequestGuildWarRanking(std::uint32_t uiTerritory) override { Log("ranking " + std::to_string(uiTerritory)); }
    void RequestGuildWarJoin(std::uint32_t uiTerritory, std::int32_t iGuildID,
                             const std::vector<std::uint32_t>& kMembers) override
    {
        Log("join " + std::to_string(uiTerritory) + " " + std::to_string(iGuildID) + " " + Ids(kMembers));
    }
    void RequestGuildWarCancel(std::uint32_t uiTerritory, std::int32_t iGuildID) override
    {
        Log("cancel " + std::to_string(uiTerritory) + " " + std::to_string(iGuildID));
    }
    void RequestGuildWarTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate) override
    {
        Log("tax rate " + std::to_string(uiTerritory) + " " + std::to_string(uiRate));
    }
    void RequestGuildWarDrawOutTax(std::uint32_t uiTerritory, std::uint32_t uiMoney) override
    {
        Log("draw out " + std::to_string(uiTerritory) + " " + std::to_string(uiMoney));
    }
    void WarpGuildWarBattleField() override { Log("warp battlefield"); }
    void WarpGuildWarHome() override { Log("warp home"); }

    // Needs m_pkLog to be set before any logging call, which SetUp does before it installs this
    // object as the target.
    void Log(const std::string& kLine) { m_pkLog->push_back(kLine); }

    // Borrowed, not owned: it points at the UI double's list, so window, box and request lines
    // stand in one sequence and their relative order can be compared.
    Lines* m_pkLog = nullptr;
    GuildWarTerritory m_akTerritories[4];
    GuildWarState m_kState;
    GuildWarPlayer m_kPlayer;
    GuildWarAdmission m_kAdmission;
    std::vector<std::uint32_t> m_kChosen;
    bool m_bPortWar = false;
    // 255 matches none of the forms the tests open, so by default no form is missing.
    GuildWarForm m_eMissingForm = GuildWarForm(255);
};

// Each test starts from the same town, owner and player and changes only the fields it is about.
// Commands are run by name through the manager, and the lines they leave in the shared list are
// compared whole, so an extra call fails a test as surely as a lacking one.
class CmdGuildWarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::uint8_t> kImage;
        // Only these ten keys have a text. The messages expected elsewhere as bare keys, such as
        // GW_NOTSEA, are absent here, so adding a row for one of them would change the expected
        // box text.
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tSYSTEM\tFAILURE\tFailure\r\n"
                                                    "2\tSYSTEM\tGW_NO_OVER_MAX_TAX_RATE\tNot above %s percent.\r\n"
                                                    "3\tSYSTEM\tREALLY_CANCEL\tReally cancel the %s?\r\n"
                                                    "4\tSYSTEM\tRESERVATE\treservation\r\n"
                                                    "5\tSYSTEM\tGW_START\tGuild war\r\n"
                                                    "6\tSYSTEM\tBATTLE_START_CLOCK\tStarts at %s:%s.\r\n"
                                                    "7\tSYSTEM\tGW_SYSTEM_MSG_MATCH\tThe battle for %s is ready.\r\n"
                                                    "8\tSYSTEM\tGW_CASTLEHALL_HARBOR\tCastlehall harbour\r\n"
                                                    "9\tSYSTEM\tGW_SYSTEM_CASTLEHALLREQ\tCastlehall entry\r\n"
                                                    "10\tSYSTEM\tWARRING\tWarning\r\n"
                                                    "__END\r\n",
                                                    kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), std::uint32_t(kImage.size())));
        CAppCommandManager::Create();
        RegisterAllCommands();
        // "bc1" is the code that leads to territory 1, the one filled in below.
        SetMapCode("bc1");
        // Both recorders write into the UI double's list; without this their lines could not be
        // ordered against the boxes.
        m_kWar.m_pkLog = &m_kUI.m_kCalls;
        m_kTrade.m_pkLog = &m_kUI.m_kCalls;
        // Territory 1 (the town "bc1") is owned by the player's guild, whose leader he is; he stands on land.
        SocialCommandTarget::GuildWarTerritory& kTerritory = m_kWar.m_akTerritories[1];
        // In order: title key, fewest and most participants, preparation time in seconds, owning
        // guild, current tax rate, new tax rate, collected money and highest rate. The rates and
        // the money come back in the tax window's "manage 2|4|500|10".
        kTerritory = {"GW_SYSTEM_CASTLEHALLREQ", 3, 12, 1800, "Owners", 2, 4, 500, 10};
        // Guild id 7, grade 5 (the leader), the guild's name, and three eligible members, which is
        // exactly the territory's minimum.
        m_kWar.m_kPlayer = {7, 5, "Owners", 3};
        // Both flags must be set for an entry to pass; the fields left alone keep defaults that
        // raise no refusal.
        m_kWar.m_kAdmission.m_bLandWorld = m_kWar.m_kAdmission.m_bHasAvatar = true;
        SocialCommandTarget::Set(&m_kWar);
        UICommandTarget::Set(&m_kUI);
        TradeCommandTarget::Set(&m_kTrade);
    }
    // The targets are members of the fixture and die after this, so the global pointers to them
    // are cleared first. The singletons are dropped too, so that no queue entry, command id or map
    // code reaches the next test.
    void TearDown() override
    {
        TradeCommandTarget::Set(nullptr);
        UICommandTarget::Set(nullptr);
        SocialCommandTarget::Set(nullptr);
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        CAppStringTable::DestroyInstance();
    }
    // Rebuilds the table with a single map, so a later call replaces the earlier code instead of
    // adding to it. The current map id has to equal the id given to the record, here 1 for both.
    static void SetMapCode(const char* pcCode)
    {
        CAppMapInfoTable::DestroyInstance();
        CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
        pkMaps->AddRecord(new CAppMapInfo(1, 0, pcCode));
        pkMaps->SetCurrentMapID(1);
    }
    Lines Run(const char* pcName, const char* pcArgument)
    {
        return RunNamedCommand(pcName, pcArgument, m_kUI.m_kCalls);
    }
    // The line the UI double keeps for a modal failure box. The key stands where the text would
    // be, so this fits only keys the string table of SetUp lacks; modeless boxes are written out
    // in full where they are expected.
    static std::string Refusal(const char* pcKey) { return std::string("box Failure|") + pcKey + "|0|1|modal"; }
    // Looks the id up at run time, because ids follow the order of registration. It can be called
    // only after SetUp has registered the commands.
    static std::string CommandID(const char* pcName)
    {
        return std::to_string(CAppCommandManager::GetInstance()->GetCommandID(pcName));
    }

    // Declared first because it holds the list the other two write to.
    UIDouble m_kUI;
    GuildWarRecorder m_kWar;
    TradeCommandTargetDouble m_kTrade;
};

TEST_F(CmdGuildWarTest, OpeningAWindowAsksForTheTerritoryOfTheMapCode)
{
    struct Case
    {
        const char* m_pcMapCode;
        const char* m_pcForm;
        Lines m_kCalls;
    };
    // The code is matched without regard to case. "bc2" and "AC" both give 4, for which the
    // recorder has no territory, and the request still goes out with that number.
    const Case akCases[] = {
        {"bc1", "CGWRankUI", {"ranking 1"}},
        {"BC1", "CGWRankUI", {"ranking 1"}},
        {"ec1", "CGWInfoUI", {"info 3"}},
        {"bc2", "CGWRankUI", {"ranking 4"}},
        {"AC", "CGWInfoUI", {"info 4"}},
        // The request window is of the information window's kind; the timer and score windows open nothing.
        {"bc1", "CGWRequestUI", {"info 1"}},
        {"bc1", "CGWTimerUI", {}},
        {"bc1", "CGWScoreUI", {}},
        {"bc1", "CGWNoSuchUI", {}},
        {"bc1", "", {}},
    };
    for (const Case& kCase : akCases)
    {
        SetMapCode(kCase.m_pcMapCode);
        EXPECT_EQ(Run("CID_GW_OPEN_UI", kCase.m_pcForm), kCase.m_kCalls) << kCase.m_pcMapCode << " " << kCase.m_pcForm;
    }
    // A window the layouts lack opens nothing.
    m_kWar.m_eMissingForm = GuildWarForm::eRank;
    // The map code is still "bc1" from the last row, with which the first row got "ranking 1", so
    // only the missing form can explain the empty result.
    EXPECT_EQ(Run("CID_GW_OPEN_UI", "CGWRankUI"), Lines{});
}

TEST_F(CmdGuildWarTest, OnlyTheLeaderOfTheOwningGuildOpensTaxManagement)
{
    struct Case
    {
        const char* m_pcWhat;
        const char* m_pcMapCode;
        const char* m_pcOwner;
        SocialCommandTarget::GuildWarPlayer m_kPlayer;
        Lines m_kCalls;
    };
    // The rows separate the checks from each other. With no owner, the player's guild name is
    // empty too, so comparing the two names alone would let him in; with no guild, the name and
    // grade match and only the id of -1 refuses him.
    const Case akCases[] = {
        {"the owning leader", "bc1", "Owners", {7, 5, "Owners", 0}, {"manage 2|4|500|10"}},
        {"no territory here", "zz1", "Owners", {7, 5, "Owners", 0}, {Refusal("GW_NO_AUTHORY_DRAWOUT_TAX")}},
        {"no owner", "bc1", "", {7, 5, "", 0}, {Refusal("GW_NO_AUTHORY_DRAWOUT_TAX")}},
        {"no guild", "bc1", "Owners", {-1, 5, "Owners", 0}, {Refusal("GW_NO_AUTHORY_DRAWOUT_TAX")}},
        {"leader of another guild", "bc1", "Owners", {9, 5, "Others", 0}, {Refusal("GW_NO_AUTHORY_DRAWOUT_TAX")}},
        {"sub-master of the owners", "bc1", "Owners", {7, 4, "Owners", 0}, {Refusal("GW_NO_AUTHORY_OPEN_TAX_INFO")}},
        // The grade is tested before the guild's name.
        {"member of another guild", "bc1", "Owners", {9, 1, "Others", 0}, {Refusal("GW_NO_AUTHORY_OPEN_TAX_INFO")}},
    };
    for (const Case& kCase : akCases)
    {
        SetMapCode(kCase.m_pcMapCode);
        // Owner and player are set anew for each row, so no row depends on the one before it.
        m_kWar.m_akTerritories[1].m_kOwnerGuild = kCase.m_pcOwner;
        m_kWar.m_kPlayer = kCase.m_kPlayer;
        EXPECT_EQ(Run("CID_GW_OPEN_UI", "CGWManageUI"), kCase.m_kCalls) << kCase.m_pcWhat;
    }
}

TEST_F(CmdGuildWarTest, ATaxRateAboveTheMaximumIsRefusedWithTheMaximum)
{
    // One above the maximum of 10 is refused, and the text has the maximum filled in for its %s.
    EXPECT_EQ(Run("CID_GW_MANAGE_SET_TAXRATE", "11"), Lines{"box Failure|Not above 10 percent.|0|1|modal"});
    // The refusal comes before anything is stored: the new rate is still the 4 of SetUp.
    EXPECT_EQ(m_kWar.m_akTerritories[1].m_uiNewTaxRate, 4u);
    // The maximum itself is allowed. The rate is stored first and then requested from the server
    // side, and zero below goes the same way.
    EXPECT_EQ(Run("CID_GW_MANAGE_SET_TAXRATE", "10"), (Lines{"new rate 1 10", "tax rate 1 10"}));
    EXPECT_EQ(m_kWar.m_akTerritories[1].m_uiNewTaxRate, 10u);
    EXPECT_EQ(Run("CID_GW_MANAGE_SET_TAXRATE", "0"), (Lines{"new rate 1 0", "tax rate 1 0"}));
    // 300 and -1 are no rates of 44 or 255 percent: both are above the maximum.
    for (const char* pcRate : {"300", "-1", "99999999999"})
        EXPECT_EQ(Run("CID_GW_MANAGE_SET_TAXRATE", pcRate), Lines{"box Failure|Not above 10 percent.|0|1|modal"})
            << pcRate;
    // Outside a territory nothing is set.
    SetMapCode("zz1");
    // 5 would be a valid rate, so it is the lack of a territory that stops it, and it does so
    // without a box.
    EXPECT_EQ(Run("CID_GW_MANAGE_SET_TAXRATE", "5"), Lines{});

    // A command made directly needs no manager, which lets the result of SetArgument itself be
    // checked.
    CmdGWManageSetTaxRate kCommand;
    EXPECT_FALSE(kCommand.SetArgument(nullptr));
}

TEST_F(CmdGuildWarTest, TheTaxDialogAndItsButtons)
{
    // The dialog is handed the names of the commands its buttons fire: the one that sets the typed
    // rate and the one that fills in the maximum.
    EXPECT_EQ(Run("CID_GW_MANAGE_CHANGE_TAX_RATE", nullptr),
              Lines{"dialog GW_TAX_RATE|CID_GW_MANAGE_SET_TAXRATE||CID_GW_MANAGE_SET_MAX_TAXRATE|-1"});
    // Only puts the territory's highest rate into the window; no rate is stored or requested until
    // the set command runs.
    EXPECT_EQ(Run("CID_GW_MANAGE_SET_MAX_TAXRATE", nullptr), Lines{"manage new rate 10"});
    // Asks for the whole collected sum, the 500 of SetUp, and for nothing at all once the sum is
    // zero.
    EXPECT_EQ(Run("CID_GW_MANAGE_COLLECT_MONEY", nullptr), Lines{"draw out 1 500"});
    m_kWar.m_akTerritories[1].m_uiMoney = 0;
    EXPECT_EQ(Run("CID_GW_MANAGE_COLLECT_MONEY", nullptr), Lines{});
}

TEST_F(CmdGuildWarTest, EnteringFromTheTimerRunsTheChecksInOrder)
{
    using Admission = SocialCommandTarget::GuildWarAdmission;
    struct Case
    {
        const char* m_pcWhat;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*m_pfSet)(Admission&);
        Lines m_kCalls;
    };
    // The timer window is reset and hidden only when every check has passed; the refused rows
    // expect the box alone, so the window stays as it was.
    const Lines kEnter = {"reset 2", "hide 2", "warp battlefield"};
    // Rows that break two conditions fix the order: sea comes before seat and avatar, seat before
    // party, and stun before death. A missing avatar on land ends the command without a box. A
    // duel target of 0 already counts as a duel, and an open bank gives the same text as a trade.
    const Case akCases[] = {
        {"free", [](Admission&) {}, kEnter},
        {"at sea, seated",
         [](Admission& k)
         {
             k.m_bLandWorld = false;
             k.m_bSeated = true;
         },
         {Refusal("GW_NOTSEA")}},
        {"at sea without avatar",
         [](Admission& k)
         {
             k.m_bLandWorld = false;
             k.m_bHasAvatar = false;
         },
         {Refusal("GW_NOTSEA")}},
        {"no avatar", [](Admission& k) { k.m_bHasAvatar = false; }, {}},
        {"seated in a party",
         [](Admission& k) { k.m_bSeated = k.m_bInParty = true; },
         {Refusal("GW_NOTADMITTANCE_SEATDOWN")}},
        {"stunned and dead",
         [](Admission& k)
         {
             k.m_bStunned = true;
             k.m_iActionState = 8;
         },
         {Refusal("GW_NOTADMITTANCE_STUN")}},
        {"dead (8)", [](Admission& k) { k.m_iActionState = 8; }, {Refusal("GW_NOTADMITTANCE_DEATH")}},
        {"dead (9)", [](Admission& k) { k.m_iActionState = 9; }, {Refusal("GW_NOTADMITTANCE_DEATH")}},
        {"cannot move", [](Admission& k) { k.m_bCanMove = false; }, {Refusal("GW_NOTADMITTANCE_NOTMOVE")}},
        {"in a party", [](Admission& k) { k.m_bInParty = true; }, {Refusal("GW_NOTADMITTANCE_PARTY")}},
        {"trading", [](Admission& k) { k.m_iTradeState = 1; }, {Refusal("GW_NOTTRADING")}},
        {"in a duel", [](Admission& k) { k.m_iDuelTarget = 0; }, {Refusal("GW_NOTPVP")}},
        {"bank open", [](Admission& k) { k.m_bBankShown = true; }, {Refusal("GW_NOTTRADING")}},
    };
    for (const Case& kCase : akCases)
    {
        // A fresh state for each row, so a flag set by an earlier row cannot cause the next
        // refusal.
        Admission kState;
        kState.m_bLandWorld = kState.m_bHasAvatar = true;
        kCase.m_pfSet(kState);
        m_kWar.m_kAdmission = kState;
        EXPECT_EQ(Run("CID_GW_TIMER_ENTER", nullptr), kCase.m_kCalls) << kCase.m_pcWhat;
    }
}

TEST_F(CmdGuildWarTest, JoiningHidesTheBoxThenChecksTheWarPhase)
{
    struct Case
    {
        const char* m_pcWhat;
        std::uint32_t m_uiPhase;
        std::uint32_t m_uiChosen;
        bool m_bLand;
        bool m_bAvatar;
        Lines m_kCalls;
    };
    // The join box, form 9, is hidden first in every row, refused or not. Phases 0 and 1 let the
    // player through if a territory is chosen; phase 2, or the number 4 for no territory, gives
    // the member refusal.
    const Case akCases[] = {
        {"started, reserved", 1, 2, true, true, {"hide 9", "warp battlefield"}},
        {"waiting, reserved", 0, 0, true, true, {"hide 9", "warp battlefield"}},
        {"reservations open", 2, 2, true, true, {"hide 9", Refusal("GW_SYSTEM_MEMBEROVER")}},
        {"no territory chosen", 1, 4, true, true, {"hide 9", Refusal("GW_SYSTEM_MEMBEROVER")}},
        {"at sea", 1, 2, false, true, {"hide 9", Refusal("GW_NOTSEA")}},
        {"no avatar", 1, 2, true, false, {"hide 9"}},
    };
    for (const Case& kCase : akCases)
    {
        m_kWar.m_kState.m_uiPhase = kCase.m_uiPhase;
        m_kWar.m_kState.m_uiChosenTerritory = kCase.m_uiChosen;
        m_kWar.m_kAdmission.m_bLandWorld = kCase.m_bLand;
        m_kWar.m_kAdmission.m_bHasAvatar = kCase.m_bAvatar;
        EXPECT_EQ(Run("CID_GW_JOINCANCEL_JOIN", nullptr), kCase.m_kCalls) << kCase.m_pcWhat;
    }
}

TEST_F(CmdGuildWarTest, TheReservationButtonChecksBeforeTheRequestWindow)
{
    // Phase 2 (reservations open), a leader with three eligible members for a minimum of three.
    EXPECT_EQ(Run("CID_GW_INFO_REQUEST_JOIN", nullptr),
              (Lines{"hide 0", "fill request Castlehall entry|3|12|30", "show 1"}));
    struct Case
    {
        const char* m_pcWhat;
        std::uint32_t m_uiPhase;
        SocialCommandTarget::GuildWarPlayer m_kPlayer;
        const char* m_pcMapCode;
        std::string m_kBox;
    };
    // Each row breaks one condition, except the second, where the phase refusal wins over the
    // missing guild. Grade 3 is refused for its authority, while grade 4 gets as far as the member
    // count and fails there with 2 against a minimum of 3, so both 4 and 5 may reserve.
    const Case akCases[] = {
        {"reserved already", 0, {7, 5, "Owners", 3}, "bc1", "box Failure|GW_NOTRESERVATION|0|1|modeless"},
        {"no guild and reserved", 1, {-1, 0, "", 0}, "bc1", "box Failure|GW_NOTRESERVATION|0|1|modeless"},
        {"no guild", 2, {-1, 5, "", 3}, "bc1", Refusal("NONGUILD")},
        {"grade 3", 2, {7, 3, "Owners", 3}, "bc1", Refusal("GW_SYSTEM_NOTAUTHORITY")},
        {"too few members", 2, {7, 4, "Owners", 2}, "bc1", Refusal("GW_SYSTEM_NOTMEMBER")},
        {"no territory here", 2, {7, 5, "Owners", 3}, "zz1", "box Failure|GW_NOTRESERVATION|0|1|modeless"},
    };
    for (const Case& kCase : akCases)
    {
        m_kWar.m_kState.m_uiPhase = kCase.m_uiPhase;
        m_kWar.m_kPlayer = kCase.m_kPlayer;
        SetMapCode(kCase.m_pcMapCode);
        // The box is the only call expected: on a refusal the information window is not hidden and
        // the request window is neither filled nor shown.
        EXPECT_EQ(Run("CID_GW_INFO_REQUEST_JOIN", nullptr), Lines{kCase.m_kBox}) << kCase.m_pcWhat;
    }
}

TEST_F(CmdGuildWarTest, TheReservationSendsTheChosenParticipants)
{
    // The row is the number before the comma; the double-click mark after it is ignored.
    EXPECT_EQ(Run("CID_GW_REQUEST_MEMBER_LIST_SETCURINDEX", "2,DBCLICK"), Lines{"select 2"});
    m_kWar.m_kChosen = {31, 12};
    // Two participants are below the minimum of three. The request window is hidden before the
    // count is tested, so it is gone after a refusal as well.
    EXPECT_EQ(Run("CID_GW_REQUEST_ENTER", nullptr), (Lines{"hide 1", Refusal("GW_SYSTEM_NOTMEMBER")}));
    m_kWar.m_kChosen = {31, 12, 40};
    // The choice is kept locally before the request is sent. The request carries territory 1,
    // guild 7 and the participants in the order chosen.
    EXPECT_EQ(Run("CID_GW_REQUEST_ENTER", nullptr), (Lines{"hide 1", "chosen 1 31,12,40", "join 1 7 31,12,40"}));
    SetMapCode("zz1");
    EXPECT_EQ(Run("CID_GW_REQUEST_ENTER", nullptr), (Lines{"hide 1", "box Failure|GW_NOTRESERVATION|0|1|modeless"}));
}

TEST_F(CmdGuildWarTest, CancelsGoToTheChosenTerritoryWithTheGuild)
{
    // Differs on purpose from the map's territory, which is 1: "cancel 2 7" shows that the cancel
    // uses the reserved territory and not the place where the player stands.
    m_kWar.m_kState.m_uiChosenTerritory = 2;
    struct Case
    {
        const char* m_pcName;
        Lines m_kCalls;
    };
    // The two cancel questions send nothing themselves. They open a box and link its left button
    // to the command that does the cancelling, and that command hides its own box before the
    // request.
    const Case akCases[] = {
        {"CID_GW_TIMER_CANCLE", {"reset 2", "hide 2", "cancel 2 7"}},
        {"CID_GW_REALLY_LEAVE_BF", {"cancel 2 7"}},
        {"CID_GW_REALLY_RESERVATE_CANCEL", {"hide 8", "cancel 2 7"}},
        {"CID_GW_REALLY_JOIN_CANCEL", {"hide 9", "cancel 2 7"}},
        {"CID_GW_OK_RESERVATECANCEL_OK", {"hide 8"}},
        {"CID_GW_JOINCANCEL_OK", {"hide 9"}},
        {"CID_CLOSE_GW_ENTER_MSGBOX", {"close box 5"}},
        {"CID_GW_OK_RESERVATECANCEL_CANCEL",
         {"box Warning|Really cancel the reservation?|1|1|modeless",
          "link box 1 left " + CommandID("CID_GW_REALLY_RESERVATE_CANCEL") + "|"}},
        {"CID_GW_JOINCANCEL_CANCEL",
         {"box Warning|Really cancel the Guild war?|1|1|modeless",
          "link box 1 left " + CommandID("CID_GW_REALLY_JOIN_CANCEL") + "|"}},
        // Outside the port war stage there is no battlefield to leave.
        {"CID_GW_TIMER_EXIT", {}},
    };
    // Every command is given "5", but only the one closing the enter box uses it, as the number of
    // the box.
    for (const Case& kCase : akCases)
        EXPECT_EQ(Run(kCase.m_pcName, "5"), kCase.m_kCalls) << kCase.m_pcName;
    // In the port war stage leaving is a question first; the cancel request goes out only through
    // the linked command.
    m_kWar.m_bPortWar = true;
    EXPECT_EQ(Run("CID_GW_TIMER_EXIT", nullptr),
              (Lines{"box GW_ABSENT_LEAVE|GW_SYSTEM_MSG_WAROUT|1|1|modeless",
                     "link box 1 left " + CommandID("CID_GW_REALLY_LEAVE_BF") + "|"}));
}

TEST_F(CmdGuildWarTest, ClosingTheResultInThePortWarStageWarpsHome)
{
    EXPECT_EQ(Run("CID_GW_CLOSE_UI", "CGWResultUI"), Lines{"hide 4"});
    EXPECT_EQ(Run("CID_GW_CLOSE_UI", "CGWRequestUI"), Lines{"hide 1"});
    EXPECT_EQ(Run("CID_GW_CLOSE_UI", "CGWNoSuchUI"), Lines{});
    // The stage changes the closing of the result window only: it now also warps home, after the
    // hide, while tax management is just hidden as before.
    m_kWar.m_bPortWar = true;
    EXPECT_EQ(Run("CID_GW_CLOSE_UI", "CGWResultUI"), (Lines{"hide 4", "warp home"}));
    EXPECT_EQ(Run("CID_GW_CLOSE_UI", "CGWManageUI"), Lines{"hide 6"});
    CmdGWCloseUI kCommand;
    EXPECT_FALSE(kCommand.SetArgument(nullptr));
}

TEST_F(CmdGuildWarTest, TheReservationInfoShowsTheBoxOfThePhase)
{
    // Phase, chosen territory, hour and minute. Phase 0 shows box 8 with the territory's own
    // title, and the minute is not padded, so 5 past 21 reads "21:5".
    m_kWar.m_kState = {0, 1, 21, 5};
    EXPECT_EQ(Run("CID_UIINSTANCE_SERVER_RESERVATE_INFO", nullptr), Lines{"gw box 8 Castlehall entry|Starts at 21:5."});
    // Once the war has started, the reservation box is hidden before the join box opens, so the
    // two never stand together.
    m_kWar.m_kState = {1, 1, 21, 5};
    EXPECT_EQ(Run("CID_UIINSTANCE_SERVER_RESERVATE_INFO", nullptr),
              (Lines{"hide 8", "gw box 9 Guild war|The battle for Castlehall harbour is ready."}));
    // No territory chosen: empty texts in their place.
    m_kWar.m_kState = {1, 4, 0, 0};
    EXPECT_EQ(Run("CID_UIINSTANCE_SERVER_RESERVATE_INFO", nullptr),
              (Lines{"hide 8", "gw box 9 Guild war|The battle for  is ready."}));
    // While reservations are open there is nothing to announce, though a territory and a time are
    // set.
    m_kWar.m_kState = {2, 1, 21, 5};
    EXPECT_EQ(Run("CID_UIINSTANCE_SERVER_RESERVATE_INFO", nullptr), Lines{});
}

TEST_F(CmdGuildWarTest, TheEnterBoxClosesAndTheChecksRunOnTheNextQueuePass)
{
    // Seated gives the checks a visible result, a refusal, which shows when they run.
    m_kWar.m_kAdmission.m_bSeated = true;
    // Only the box closes at this point. A refusal here would mean the checks ran inside the
    // command instead of waiting in the queue.
    EXPECT_EQ(Run("CID_OK_GW_ENTER_MSGBOX", "12"), Lines{"close box 12"});
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    // The swap has to come first: it makes what the command has just queued available to the pass
    // that follows.
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    // The earlier "close box 12" is not expected again, so this relies on Run leaving the shared
    // list empty.
    EXPECT_EQ(m_kUI.m_kCalls, Lines{Refusal("GW_NOTADMITTANCE_SEATDOWN")});

    CmdOKGWEnterMsgbox kCommand;
    EXPECT_FALSE(kCommand.SetArgument(nullptr));
}
} // namespace
