// The login flow from the account entry to the lobby entry, against the scripted peer.
#include "CAppLoginSystem.h"
#include "CAppRegistry.h"
#include "CmdLogin.h"
#include "LoginTestFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// The first argument of each Expect and Reply below. The two numbers after it pick the message, so
// LOGIN, 2, 1 is the login request and LOGIN, 2, 2 its answer.
constexpr DWORD LOGIN = 0;

std::string SavedId()
{
    char acText[64] = {};
    if (!CAppRegistry::ReadValue(HKEY_LOCAL_MACHINE, "Software\\Oskep\\Taluvesta", "SAVEID", acText, sizeof acText))
        return "<none>";
    return acText;
}

// Two groups "[EU]Alpha" (key "alpha-01" is listed, so it shows as "Alpha Shown") with three worlds and "Beta"
// with two; the worlds' open, available and load values are given.
struct WorldSpec
{
    const char* m_pcName;
    std::uint8_t m_ucOpen;
    std::uint8_t m_ucAvailable;
    std::uint32_t m_uiLoad;
};
// Builds the whole payload of message 2, 4: a header with the counts, then the groups, then the
// worlds. The number beside a group's name is how many worlds it owns. Worlds carry no group of
// their own, so they must be given in group order and the group numbers must add up to the number
// of worlds.
Bytes WorldList(std::initializer_list<std::pair<const char*, std::uint16_t>> kGroups,
                std::initializer_list<WorldSpec> kWorlds)
{
    PayloadBuilder kList;
    // The world count comes before the group count. This header is 4 + 2 + 2 = 8 bytes, which
    // WorldRowsShowLoadAndStatusByAccountLevel skips by hand.
    kList.U32(0).U16(static_cast<std::uint16_t>(kWorlds.size())).U16(static_cast<std::uint16_t>(kGroups.size()));
    for (const auto& kGroup : kGroups)
        kList.Text(kGroup.first, 34).U16(kGroup.second).Fill(6);
    for (const WorldSpec& kWorld : kWorlds)
        kList.Text(kWorld.m_pcName, 36).U8(kWorld.m_ucOpen).U8(kWorld.m_ucAvailable).U32(kWorld.m_uiLoad);
    return kList.Get();
}
} // namespace

class CAppLoginSystemTest : public LoginTestFixture
{
protected:
    // Connected to the peer's login server, state 2.
    void Connect()
    {
        // Connecting only starts here; the state reaches 2 while WaitState runs. A failed
        // assertion leaves this helper alone, and the calling test goes on.
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
    // Plays the exchange up to the request for the world list. The peer answers with result 0 and
    // the given account level, and the client then sends 2, 3 by itself. ReceiveList must follow
    // to answer it.
    void LogIn(std::uint32_t uiLevel)
    {
        Connect();
        ASSERT_TRUE(m_pkLogin->Login("player", "secret", 0));
        // Both texts have fields of 17 bytes, which leaves 16 characters and the terminator. The
        // length limits in RefusedTextsSendNothingAndKeepTheState match this.
        Expect(LOGIN, 2, 1, PayloadBuilder().U32(0).Text("player", 17).Text("secret", 17).Get());
        Reply(LOGIN, 2, 2, PayloadBuilder().U32(0).U32(0x1234).U32(uiLevel).Get());
        Expect(LOGIN, 2, 3, {0});
    }
    // Waits for state 5 so that the group rows are there before a test reads them or enters a
    // group.
    void ReceiveList(const Bytes& kList)
    {
        Reply(LOGIN, 2, 4, kList);
        WaitState(5);
    }
};

TEST_F(CAppLoginSystemTest, RefusedTextsSendNothingAndKeepTheState)
{
    Connect();
    struct Case
    {
        const char* m_pcAccount;
        const char* m_pcPassword;
        const char* m_pcError;
    };
    const Case akCases[] = {
        {"", "pw", "ERR_ENTERID"},
        {"abcdefghijklmnopq", "pw", "ERR_IDLENGTH"}, // 17 characters
        {"acct", "", "ERR_ENTERPASSWORD"},
        {"acct", "0123456789abcdefg", "ERR_PASSWORDLENGTH"},
    };
    for (const Case& kCase : akCases)
    {
        // Emptied for each case, so that the comparison with a single text also proves that no
        // second box was shown.
        m_kBoxes.m_kShown.clear();
        EXPECT_FALSE(m_pkLogin->Login(kCase.m_pcAccount, kCase.m_pcPassword, 0));
        EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{kCase.m_pcError});
        EXPECT_EQ(m_kBoxes.m_kShown[0].m_kTitle, " ");
        EXPECT_EQ(m_pkLogin->GetState(), 2);
    }
    // 16 characters each pass; the first request the peer sees is that one.
    ASSERT_TRUE(m_pkLogin->Login("abcdefghijklmnop", "0123456789abcdef", 7));
    Expect(LOGIN, 2, 1, PayloadBuilder().U32(7).Text("abcdefghijklmnop", 17).Text("0123456789abcdef", 17).Get());
    EXPECT_EQ(m_pkLogin->GetState(), 3);
    EXPECT_STREQ(m_pkLogin->GetAccountName(), "abcdefghijklmnop");
}

TEST_F(CAppLoginSystemTest, TheRememberedPasswordLivesOnlyWhileTheAnswerIsAwaited)
{
    struct Case
    {
        std::uint32_t m_uiResult;
        bool m_bKept;
        std::int32_t m_iState;
    };
    // Results 9 and 18 leave the login waiting in state 3 with the password kept. The four other
    // refusals go back to state 0 and result 0 goes on to state 4, and all five drop the password.
    for (const Case& kCase : {Case{9, true, 3}, Case{18, true, 3}, Case{4, false, 0}, Case{16, false, 0},
                              Case{17, false, 0}, Case{23, false, 0}, Case{0, false, 4}})
    {
        // Connect isn't called in this test. The state is set by hand and the answer goes straight
        // to Dispatch, so the return value of Login isn't asserted.
        m_pkLogin->SetState(2);
        m_pkLogin->Login("player", "secret", 0);
        // The password is held in two places, the login system and this data item, and both must
        // be emptied together. The item is filled again on each pass because an earlier result may
        // have cleared it.
        CAppDataRegistry::GetInstance()->Find("DID_ACCOUNTPW")->SetText("secret");
        ASSERT_TRUE(Dispatch(2, 2, PayloadBuilder().U32(kCase.m_uiResult).U32(1).U32(0).Get()));
        EXPECT_EQ(m_pkLogin->GetState(), kCase.m_iState) << kCase.m_uiResult;
        EXPECT_EQ(std::string(m_pkLogin->GetRememberedPassword()), kCase.m_bKept ? "secret" : "") << kCase.m_uiResult;
        auto* pkPassword = static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_ACCOUNTPW"));
        EXPECT_EQ(std::string(pkPassword->GetText()), kCase.m_bKept ? "secret" : "") << kCase.m_uiResult;
    }
}

TEST_F(CAppLoginSystemTest, UserPushLogsInAgainWithTheRememberedPair)
{
    Connect();
    ASSERT_TRUE(m_pkLogin->Login("player", "secret", 0));
    Expect(LOGIN, 2, 1, PayloadBuilder().U32(0).Text("player", 17).Text("secret", 17).Get());
    Reply(LOGIN, 2, 2, PayloadBuilder().U32(9).Get());
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return m_pkLogin->IsState(3); }));
    // The command is given no name or password, so the second request has to come from what the
    // first Login kept.
    CmdAlreadyUserPush kPush;
    kPush.Execute();
    Expect(LOGIN, 2, 1, PayloadBuilder().U32(0).Text("player", 17).Text("secret", 17).Get());
    EXPECT_EQ(m_pkLogin->GetState(), 3);
}

TEST_F(CAppLoginSystemTest, SaveIdFollowsTheCheckItemAndTheSaveFlag)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    pkRegistry->Find("DID_ACCOUNTID")->SetText("keeper");
    EXPECT_EQ(SavedId(), "<none>");
    // Checking writes at once; unchecking writes nothing.
    pkRegistry->Find("DID_CHECKIDSAVE")->SetBoolValue(true);
    EXPECT_EQ(SavedId(), "keeper");
    pkRegistry->Find("DID_CHECKIDSAVE")->SetBoolValue(false);
    EXPECT_EQ(SavedId(), "keeper");
    // Saving off writes the empty text, so a saved name is forgotten.
    EXPECT_TRUE(m_pkLogin->SaveAccountId(false));
    EXPECT_EQ(SavedId(), "");
    pkRegistry->Find("DID_ACCOUNTID")->SetText("");
    EXPECT_TRUE(m_pkLogin->SaveAccountId(true));
    EXPECT_EQ(SavedId(), "");
}

TEST_F(CAppLoginSystemTest, GroupRowsTakeTheirNamesAndFlags)
{
    LogIn(1);
    ReceiveList(
        WorldList({{"[EU]alpha-01", 1}, {"[EU]Alpha", 1}, {"Gamma", 0}}, {{"w-one", 1, 1, 0}, {"EU-W-1", 1, 1, 0}}));
    CAppStructListData* pkGroups = List("DID_GROUPLIST");
    ASSERT_EQ(pkGroups->GetCount(), 3u);
    // A listed key shows its name (whole, so the bracketed one is not listed); the flag key is after the "]".
    EXPECT_EQ(Text(pkGroups->GetAt(0), 0), "[EU]alpha-01");
    // The part after the bracket is "alpha-01" here and "Alpha" in the next row. Only "Alpha"
    // finds a flag of its own, fla007; this row gets the same fla-01 as "Gamma".
    EXPECT_EQ(Icon(pkGroups->GetAt(0), 1), "fla-01");
    EXPECT_EQ(Text(pkGroups->GetAt(1), 0), "[EU]Alpha");
    EXPECT_EQ(Icon(pkGroups->GetAt(1), 1), "fla007");
    EXPECT_EQ(Text(pkGroups->GetAt(2), 0), "Gamma");
    EXPECT_EQ(Icon(pkGroups->GetAt(2), 1), "fla-01");
    // Groups and worlds share one run of entries, groups first. Three groups take 0 to 2, so entry
    // 3 is the first world, "w-one", under its listed name.
    EXPECT_STREQ(m_pkLogin->GetServerEntry(3)->m_acName, "World One");
    // Worlds are looked up whole.
    m_pkLogin->SetCurGroupIndex(0);
    m_pkLogin->EnterGroup();
    m_pkLogin->SetCurGroupIndex(1);
    m_pkLogin->EnterGroup();
    CAppStructListData* pkWorlds = List("DID_WORLDLIST");
    // Entering the second group replaces the rows of the first. Rows that piled up would give a
    // count of 2.
    ASSERT_EQ(pkWorlds->GetCount(), 1u);
    EXPECT_EQ(Text(pkWorlds->GetAt(0), 0), "EU-W-1");
    EXPECT_EQ(Icon(pkWorlds->GetAt(0), 3), "fla012");
}

TEST_F(CAppLoginSystemTest, WorldRowsShowLoadAndStatusByAccountLevel)
{
    const std::initializer_list<WorldSpec> kWorlds = {{"L0", 1, 1, 0},       {"L2", 1, 1, 2},     {"L3", 1, 1, 3},
                                                      {"L4", 1, 1, 4},       {"Closed", 0, 0, 0}, {"OpenOnly", 1, 0, 1},
                                                      {"AvailOnly", 0, 1, 1}};
    struct Row
    {
        std::uint32_t m_uiCode;
        const char* m_pcStatus;
    };
    // Unset members stay at their initial values: code 0 and the empty text.
    const Row akLevel1[] = {{0, "SERVERNORMAL"}, {1, "SERVERCONGESTION"}, {2, "SERVERFULL"}, {0, ""},
                            {3, "SERVERCLOSE"},  {3, "SERVERCLOSE"},      {3, "SERVERCLOSE"}};
    // Differs from level 1 only in the last two rows. At level 1 a world must be both open and
    // available or it shows as closed; at level 2 it shows as closed only when it is neither.
    const Row akLevel2[] = {{0, "SERVERNORMAL"},
                            {1, "SERVERCONGESTION"},
                            {2, "SERVERFULL"},
                            {0, ""},
                            {3, "SERVERCLOSE"},
                            {0, "Wait"},
                            {0, ""}};
    for (std::uint32_t uiLevel : {1u, 2u})
    {
        m_pkLogin->SetAccountLevel(uiLevel);
        // RecvWorldList takes the records after the 8-byte header, with the counts as arguments: 7
        // worlds, 1 group. The byte buffer is a temporary that dies at the end of this statement,
        // so whatever EnterGroup reads later must have been copied by then.
        m_pkLogin->RecvWorldList(reinterpret_cast<const char*>(WorldList({{"G", 7}}, kWorlds).data()) + 8, 7, 1);
        m_pkLogin->SetCurGroupIndex(0);
        m_pkLogin->EnterGroup();
        CAppStructListData* pkWorlds = List("DID_WORLDLIST");
        ASSERT_EQ(pkWorlds->GetCount(), 7u);
        const Row* pkRows = uiLevel == 1 ? akLevel1 : akLevel2;
        for (std::uint32_t i = 0; i < 7; ++i)
        {
            EXPECT_EQ(UInt(pkWorlds->GetAt(i), 1), pkRows[i].m_uiCode) << uiLevel << " row " << i;
            EXPECT_EQ(Text(pkWorlds->GetAt(i), 2), pkRows[i].m_pcStatus) << uiLevel << " row " << i;
        }
    }
}

TEST_F(CAppLoginSystemTest, EnteringAWorldChecksTheSelection)
{
    WriteOptions(1, 1);
    LogIn(1);
    ReceiveList(WorldList({{"A", 2}, {"B", 3}},
                          {{"A-1", 1, 1, 0}, {"A-2", 1, 1, 0}, {"B-1", 1, 1, 0}, {"B-2", 0, 1, 0}, {"B-3", 1, 1, 0}}));
    // The saved channel preselects B-2 (world 3) in group 1.
    m_pkLogin->SetCurGroupIndex(1);
    m_pkLogin->EnterGroup();
    EXPECT_EQ(m_pkLogin->GetState(), 7);
    // Entries 0 and 1 are the groups, 2 and 3 are A's worlds, so B starts at 4 and B-2 is entry 5.
    EXPECT_EQ(m_pkLogin->GetFirstWorld(), 4u);
    EXPECT_EQ(m_pkLogin->GetCurWorldIndex(), 5u);
    m_pkLogin->SelectWorld();
    EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{"ERR_SERVERCLOSE"});
    // Past the group's worlds, and no channel at all (0xFFFF wraps below the group's first world).
    m_pkLogin->SetCurWorldIndex(3);
    // SetCurWorldIndex counts within the group: 4 + 3 = 7, one past B-3 at entry 6.
    m_pkLogin->SelectWorld();
    m_pkLogin->SetCurWorldIndex(0xFFFF);
    m_pkLogin->SelectWorld();
    EXPECT_EQ(m_kBoxes.Texts(), (std::vector<std::string>{"ERR_SERVERCLOSE", "ERR_SELECTSERVER", "ERR_SELECTSERVER"}));
    EXPECT_EQ(m_pkLogin->GetState(), 7);
    // B-3 is world 4 on the server.
    m_pkLogin->SetCurWorldIndex(2);
    m_pkLogin->SelectWorld();
    // Entry 4 + 2 = 6 less the two groups gives 4, sent as two bytes with the low one first.
    Expect(LOGIN, 2, 5, {4, 0});
    EXPECT_EQ(m_pkLogin->GetState(), 8);
    EXPECT_EQ(m_pkLogin->GetChosenWorldID(), 4);
    // None of these results leaves state 8. Only the last box is compared, after all three have
    // been handled.
    for (std::uint32_t uiResult : {11u, 12u, 13u})
        m_pkLogin->RecvSelectWorldResult(uiResult);
    EXPECT_EQ(m_kBoxes.Texts().back(), "OVERFULL");
    EXPECT_EQ(m_pkLogin->GetState(), 8);
}

TEST_F(CAppLoginSystemTest, GroupCommandsSelectAndEnter)
{
    LogIn(1);
    ReceiveList(WorldList({{"A", 1}, {"B", 1}}, {{"A-1", 1, 1, 0}, {"B-1", 1, 1, 0}}));
    CmdSetCurSelectGroup kSelect;
    // An index alone moves the selection and the state stays 5. With DBCLICK after it, the same
    // command also enters the group, which gives state 7.
    kSelect.SetArgument("1");
    kSelect.Execute();
    EXPECT_EQ(m_pkLogin->GetCurGroupIndex(), 1u);
    EXPECT_EQ(m_pkLogin->GetState(), 5);
    kSelect.SetArgument("0,DBCLICK");
    kSelect.Execute();
    EXPECT_EQ(m_pkLogin->GetState(), 7);
    CmdBackSelectGroup().Execute();
    EXPECT_EQ(m_pkLogin->GetState(), 5);
    CmdSelectGroup kEnter;
    kEnter.SetArgument("");
    kEnter.Execute(); // no index: the selection stays
    EXPECT_EQ(m_pkLogin->GetCurGroupIndex(), 0u);
    EXPECT_EQ(m_pkLogin->GetState(), 7);
    CmdSelectWorld kWorld;
    // The command both selects and sends. World 0 of group 0 is entry 2, less two groups, so the
    // peer gets 0.
    kWorld.SetArgument("0");
    kWorld.Execute();
    Expect(LOGIN, 2, 5, {0, 0});
    EXPECT_EQ(m_pkLogin->GetState(), 8);
}

TEST_F(CAppLoginSystemTest, LoginAndBackCommandsShowTheirBoxes)
{
    m_pkLogin->SetLoginServerAddress("");
    CmdLogin().Execute();
    ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u);
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kTitle, "FAILURE");
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, "SERVER_FAIL_RECV");
    EXPECT_EQ(m_pkLogin->GetState(), 0);
    m_pkLogin->SetLoginServerAddress("127.0.0.1");
    CmdLogin().Execute();
    // The command returns while the connection is still being made, so state 1 and the progress
    // box can be seen before WaitState lets it finish.
    EXPECT_EQ(m_pkLogin->GetState(), 1);
    EXPECT_EQ(m_kBoxes.m_kShown.back().m_kText, "PROCESSLOGIN");
    EXPECT_EQ(m_kBoxes.m_kShown.back().m_iKind, 3);
    WaitState(2);
    CmdGotoLoginState().Execute();
    EXPECT_EQ(m_kBoxes.m_kShown.back().m_kText, "MSG_GOTOLOGIN");
    // Checked with no wait in between: the connection must be gone by the time the command
    // returns.
    EXPECT_EQ(m_pkNetwork->GetServerKind(), CAppNetworkManager::eServerNone);
}
