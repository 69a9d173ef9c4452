// The login and lobby handlers on messages given straight to the handler table.
#include "CAppDataRegistry.h"
#include "CAppExitState.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppLoginMsgProtocolManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CmdChangeStage.h"
#include "NetworkTestFixture.h"

using nettest::Bytes;
using nettest::CharacterRecord;
using nettest::Concat;
using nettest::PayloadBuilder;

using LoginLobbyHandlersTest = NetworkFixture;

// Hands login results straight to the handler, with no connection involved. Family 2, subtype 2
// starts with a 32-bit result, and only result 0 is followed by a key and a level. The loop covers
// the refusals, and the tail covers the success.
TEST_F(LoginLobbyHandlersTest, LoginResultsMoveTheFlowAndShowTheirBoxes)
{
    struct Case
    {
        std::uint32_t m_uiResult;
        // State expected afterwards. The loop puts the flow in 3 first, so 3 here means the
        // handler left it alone and 0 means it reset the flow.
        std::int32_t m_iState;
        const char* m_pcTitle;
        // A null text marks a result that must show no box, as for 9. The title is then never
        // compared.
        const char* m_pcText;
        const char* m_pcCommand;
    };
    // Results 18 and 19 keep the flow in 3 and leave the way out to the box, whose command is
    // CID_EXITCLIENT. The results that fall back to state 0 show a box without a command.
    const Case akCases[] = {
        {4, 0, "FAILURE", "SERVER_FAIL_RECV", ""},
        {9, 3, nullptr, nullptr, ""},
        {16, 0, " ", "LOGIN_ERROR", ""},
        {17, 0, " ", "LOGIN_INFO_WRONG_MSG", ""},
        {18, 3, "QUITGAME", "ERR_DATA_VERSION", "CID_EXITCLIENT"},
        {19, 3, "QUITGAME", "ERR_CLIENT_VERSION", "CID_EXITCLIENT"},
        {23, 0, " ", "LOGIN_INFO_WRONG_MSG", ""},
    };
    for (const Case& kCase : akCases)
    {
        // The recorder keeps adding boxes, so it is emptied for each case. Otherwise the count of
        // one and the look at index 0 below would see an earlier case's box.
        m_kBoxes.m_kShown.clear();
        m_pkLogin->SetState(3);
        m_pkLogin->SetAccountKey(0);
        // A refused login still returns true: here the return value says that the message could be
        // read, not that the login succeeded.
        EXPECT_TRUE(Dispatch(2, 2, PayloadBuilder().U32(kCase.m_uiResult).Get())) << kCase.m_uiResult;
        EXPECT_EQ(m_pkLogin->GetState(), kCase.m_iState) << kCase.m_uiResult;
        EXPECT_EQ(m_pkLogin->GetAccountKey(), 0u);
        if (!kCase.m_pcText)
        {
            EXPECT_TRUE(m_kBoxes.m_kShown.empty()) << kCase.m_uiResult;
            continue;
        }
        ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u) << kCase.m_uiResult;
        const nettest::ShownBox& kBox = m_kBoxes.m_kShown[0];
        EXPECT_EQ(kBox.m_kTitle, kCase.m_pcTitle);
        EXPECT_EQ(kBox.m_kText, kCase.m_pcText);
        EXPECT_EQ(kBox.m_kCommand, kCase.m_pcCommand);
        EXPECT_FALSE(kBox.m_bBothButtons);
        EXPECT_TRUE(kBox.m_bModal);
    }

    // Success keeps the key and the authority level, asks for the world list and waits in state 4.
    m_kBoxes.m_kShown.clear();
    // Twelve bytes: result 0, key, level. Level 2 must then satisfy a query for 2 but not one for
    // 3.
    EXPECT_TRUE(Dispatch(2, 2, PayloadBuilder().U32(0).U32(0xA1B2C3D4).U32(2).Get()));
    EXPECT_EQ(m_pkLogin->GetAccountKey(), 0xA1B2C3D4u);
    EXPECT_TRUE(m_pkLogin->HasAccountLevel(2));
    EXPECT_FALSE(m_pkLogin->HasAccountLevel(3));
    EXPECT_EQ(m_pkLogin->GetState(), 4);
    ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u);
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, "RECVWORLDLIST");
    // Kind 3 is what the waiting box is shown with. The error box for a refused list, checked
    // further down, has kind 0.
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_iKind, 3);
}

// Sends payloads that end before the fields their handler needs. The handler must return false
// before it touches the flow state, the lists or the boxes.
TEST_F(LoginLobbyHandlersTest, ShortAndOverlongMessagesAreRefusedWithNothingChanged)
{
    m_pkLogin->SetState(3);
    const Bytes kWorld = PayloadBuilder().Text("W", 34).U16(1).Fill(6).Get();
    const Bytes kServer = PayloadBuilder().Text("S", 36).U8(1).U8(1).U32(0).Get();
    struct Case
    {
        int m_iFamily;
        int m_iSubtype;
        Bytes m_kPayload;
    };
    // Most cases stop inside a field or just before one. The 2/6 success, for example, has result,
    // address and port, 4 + 4 + 2 = 10 bytes, but lacks the 4-byte key that would make it 14. The
    // 3/14 case shows that 338 bytes behind the result are not enough for a character record.
    const Case akCases[] = {
        {2, 2, {}},
        {2, 2, PayloadBuilder().U32(0).U32(7).Get()}, // success without its value
        {2, 6, PayloadBuilder().U32(0).U32(0x0100007F).U16(80).Get()},
        {2, 7, PayloadBuilder().U32(1).U16(0).Get()},
        {2, 9, {1, 2}},
        {3, 2, {0}},
        {3, 14, PayloadBuilder().U32(0).Fill(338).Get()},
        {3, 16, PayloadBuilder().U32(0).U16(1).Get()},
        {3, 18, {}},
        {3, 20, {0, 0}},
        {3, 22, {}},
        {3, 24, {}},
    };
    // The state is set to 3 once, before the loop, and not restored between cases, so a handler
    // that moves it fails its own case and those after it.
    for (const Case& kCase : akCases)
    {
        EXPECT_FALSE(Dispatch(kCase.m_iFamily, kCase.m_iSubtype, kCase.m_kPayload))
            << kCase.m_iFamily << "," << kCase.m_iSubtype << " of " << kCase.m_kPayload.size();
        EXPECT_EQ(m_pkLogin->GetState(), 3);
    }
    EXPECT_EQ(m_pkLogin->GetServerListSize(), 0u);
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 0u);
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());
    // A refused world list: state 7 and false, no box.
    EXPECT_FALSE(Dispatch(2, 4, PayloadBuilder().U32(3).Get()));
    EXPECT_EQ(m_pkLogin->GetState(), 7);
}

// A world, server or character list the reader refuses closes the wait box and the connection and shows a box
// whose OK goes back to the login screen; nothing of the list is kept.
TEST_F(LoginLobbyHandlersTest, RefusedListsCloseTheConnectionAndOfferTheLoginScreen)
{
    // A world entry takes 34 + 2 + 6 = 42 bytes and a server entry 36 + 1 + 1 + 4 = 42 as well, so
    // the reader can't tell them apart by size. Only the counts in the head and the order, worlds
    // before servers, decide.
    const Bytes kWorld = PayloadBuilder().Text("W", 34).U16(1).Fill(6).Get();
    const Bytes kServer = PayloadBuilder().Text("S", 36).U8(1).U8(1).U32(0).Get();
    struct Case
    {
        int m_iSubtype;
        // State the flow is in while it waits for this list: 4 for the world list, 13 for the
        // character list. Both must end in 0.
        int m_iWaitingState;
        Bytes m_kPayload;
    };
    // The world list head is 8 bytes: result, server count, world count. With 65,535 of both, the
    // entries would need 131,070 * 42 = 5,504,940 bytes while only 84 are there, so the counts
    // must be checked against the payload before entries are read. The character list head is 9
    // bytes: result, last-used id and a one-byte record count.
    const Case akCases[] = {
        {4, 4, {}},
        {4, 4, PayloadBuilder().U32(0).U16(1).Get()},
        // Counts that run past the end: one world and one server announced, only the world there; 65,535 of each.
        {4, 4, Concat({PayloadBuilder().U32(0).U16(1).U16(1).Get(), kWorld})},
        {4, 4, Concat({PayloadBuilder().U32(0).U16(0xFFFF).U16(0xFFFF).Get(), kWorld, kServer})},
        {4, 4, Concat({PayloadBuilder().U32(0).U16(0).U16(0xFFFF).Get(), kWorld, kWorld})},
        {12, 13, {}},
        {12, 13, PayloadBuilder().U32(0).U32(5).Get()},
        // Two records announced, one there; one record cut short.
        {12, 13, Concat({PayloadBuilder().U32(0).U32(5).U8(2).Get(), CharacterRecord(0, "A", 5)})},
        {12, 13, Concat({PayloadBuilder().U32(0).U32(5).U8(1).Get(), PayloadBuilder().U8(0).Fill(100).Get()})},
    };
    for (const Case& kCase : akCases)
    {
        m_kBoxes.m_kShown.clear();
        m_pkLogin->SetState(kCase.m_iWaitingState);
        // Puts up the wait box that the handler has to close. It is recorded as box 0, which is
        // why the error box is looked for at index 1.
        m_pkLogin->ShowProgressBox("RECVWORLDLIST");
        const std::size_t stClosedBefore = m_kBoxes.m_kClosed.size();
        // The table holds only subtypes: 4 is the world list of family 2, 12 the character list of
        // family 3.
        const int iFamily = kCase.m_iSubtype == 4 ? 2 : 3;
        EXPECT_FALSE(Dispatch(iFamily, kCase.m_iSubtype, kCase.m_kPayload)) << kCase.m_kPayload.size();
        EXPECT_EQ(m_pkLogin->GetState(), 0);
        EXPECT_GT(m_kBoxes.m_kClosed.size(), stClosedBefore) << "the wait box stays up";
        ASSERT_EQ(m_kBoxes.m_kShown.size(), 2u);
        EXPECT_EQ(m_kBoxes.m_kShown[1].m_kText, "SERVER_FAIL_RECV");
        EXPECT_EQ(m_kBoxes.m_kShown[1].m_kCommand, "CID_GOTOLOGINSTATE");
        EXPECT_EQ(m_kBoxes.m_kShown[1].m_iKind, 0);
        EXPECT_EQ(m_pkLogin->GetServerListSize(), 0u);
        EXPECT_EQ(m_pkLogin->GetCharacterCount(), 0u);
    }
}

// Covers the answer to the world selection (2/6), the forced close (2/7) and the shared state
// message (2/9).
TEST_F(LoginLobbyHandlersTest, WorldServerAddressAndForcedClose)
{
    // A line holds the id, the text and the format of its placeholder, split by tabs: &<ip> is
    // filled through ip=%s. Ids not loaded here, such as OVERFULL, are expected to appear as the
    // id itself.
    LoadStrings({"OTHER_IP_LOGIN_MSG\tLogged in from &<ip>\tip=%s", "QUITGAME\tQuit"});
    struct Case
    {
        std::uint32_t m_uiResult;
        const char* m_pcText;
    };
    for (const Case& kCase : {Case{11, "OVERFULL"}, Case{12, "OVERFULL"}, Case{13, "OVERFULL"},
                              Case{14, "BLOCK_ACCOUNT"}, Case{15, "BLOCK_IPADDRESS"}, Case{20, "SERVERCLOSE"}})
    {
        m_kBoxes.m_kShown.clear();
        m_pkLogin->SetState(8);
        EXPECT_TRUE(Dispatch(2, 6, PayloadBuilder().U32(kCase.m_uiResult).Get()));
        EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{kCase.m_pcText});
        EXPECT_EQ(m_pkLogin->GetState(), 8); // no hand-over, nothing disconnected
    }

    // The full success has 14 bytes: result, four address bytes, port and entry key. It moves the
    // flow from 8 to 9.
    EXPECT_TRUE(Dispatch(2, 6, PayloadBuilder().U32(0).U8(10).U8(1).U8(2).U8(3).U16(4200).U32(77).Get()));
    const std::uint8_t aucAddress[4] = {10, 1, 2, 3};
    std::uint32_t uiAddress = 0;
    // The address is kept with its bytes in the order they arrived. Copying them instead of
    // shifting them together gives the right expected value on either byte order; on a
    // little-endian machine it is 0x0302010A.
    std::memcpy(&uiAddress, aucAddress, 4);
    EXPECT_EQ(m_pkLogin->GetWorldServerAddress(), uiAddress);
    EXPECT_EQ(m_pkLogin->GetWorldServerPort(), 4200);
    EXPECT_EQ(m_pkLogin->GetEntryKey(), 77u);
    // Address and port are also published as shared values 0 and 1, so they must stay equal to
    // what the login system holds. The cast is needed because shared values are signed.
    EXPECT_EQ(GetSharedValue(0), static_cast<std::int32_t>(uiAddress));
    EXPECT_EQ(GetSharedValue(1), 4200);
    EXPECT_EQ(m_pkLogin->GetState(), 9);

    m_kBoxes.m_kShown.clear();
    // Only reason 1 is sent with an address here, which fills the placeholder in the text. Three
    // messages are accepted but just two boxes appear, so one of the reasons 3 and 6 shows none.
    EXPECT_TRUE(Dispatch(2, 7, PayloadBuilder().U32(1).U8(192).U8(168).U8(0).U8(7).Get()));
    EXPECT_TRUE(Dispatch(2, 7, PayloadBuilder().U32(3).Get()));
    EXPECT_TRUE(Dispatch(2, 7, PayloadBuilder().U32(6).Get()));
    ASSERT_EQ(m_kBoxes.m_kShown.size(), 2u);
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kTitle, "Quit");
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, "Logged in from 192.168.0.7");
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kCommand, "CID_EXITCLIENT");
    EXPECT_FALSE(m_kBoxes.m_kShown[0].m_bBothButtons);
    EXPECT_EQ(m_kBoxes.m_kShown[1].m_kText, "ERR_CLOSEFROMSERVER");
    EXPECT_TRUE(m_kBoxes.m_kShown[1].m_bBothButtons);

    // The payload of 2/9 goes into shared state 2 unchanged.
    EXPECT_TRUE(Dispatch(2, 9, PayloadBuilder().U32(2).Get()));
    EXPECT_EQ(GetSharedState(2), 2);
}

// Checks how groups and their worlds end up in one flat list, and how names that fill their fields
// are cut.
TEST_F(LoginLobbyHandlersTest, WorldListEntriesBecomeTheServerList)
{
    // One group whose name fills its field, two worlds: the first closed, the second with a full-length name.
    const std::string kGroupName(34, 'W');
    const std::string kWorldName(36, 'S');
    const Bytes kList = Concat({PayloadBuilder().U32(0).U16(2).U16(1).Get(),
                                PayloadBuilder().Text(kGroupName.c_str(), 34).U16(2).Fill(6).Get(),
                                PayloadBuilder().Text("Shut", 36).U8(0).U8(0).U32(9).Get(),
                                PayloadBuilder().Text(kWorldName.c_str(), 36).U8(1).U8(1).U32(0x01020304).Get()});
    m_pkLogin->SetState(4);
    EXPECT_TRUE(Dispatch(2, 4, kList));
    EXPECT_EQ(m_pkLogin->GetState(), 5);
    ASSERT_EQ(m_pkLogin->GetGroupCount(), 1u);
    // Groups come first and worlds follow, so one group and two worlds give entries 0, 1 and 2.
    // The closed world "Shut" keeps its entry.
    ASSERT_EQ(m_pkLogin->GetServerListSize(), 3u);
    EXPECT_EQ(m_pkLogin->GetWorldTotal(), 2u);
    // Names are cut at their fields, terminator included: a group's 34 bytes, a server's 36.
    EXPECT_EQ(std::string(m_pkLogin->GetServerEntry(0)->m_acName), kGroupName.substr(0, 33));
    EXPECT_EQ(m_pkLogin->GetServerEntry(0)->m_usWorldCount, 2);
    EXPECT_EQ(std::string(m_pkLogin->GetServerEntry(1)->m_acName), "Shut");
    EXPECT_EQ(std::string(m_pkLogin->GetServerEntry(2)->m_acName), kWorldName.substr(0, 35));
    EXPECT_EQ(m_pkLogin->GetServerEntry(2)->m_uiLoad, 0x01020304u);
    // The index counts worlds from zero and is not the list position: this entry sits at position
    // 2 but is world 1.
    EXPECT_EQ(m_pkLogin->GetServerEntry(2)->m_uiIndex, 1u);
    // An index equal to the list size gives null rather than an entry.
    EXPECT_EQ(m_pkLogin->GetServerEntry(3), nullptr);
    // A new login forgets the list.
    EXPECT_TRUE(Dispatch(2, 2, PayloadBuilder().U32(0).U32(1).U32(0).Get()));
    EXPECT_EQ(m_pkLogin->GetServerListSize(), 0u);
}

TEST_F(LoginLobbyHandlersTest, CharacterListCreationAndDeletion)
{
    // Slots 0, 2 and 4, one record without a slot, one for a slot outside the five; the last-used id is slot 2's.
    const Bytes kList = Concat({PayloadBuilder().U32(0).U32(202).U8(5).Get(), CharacterRecord(0, "Ann", 100),
                                CharacterRecord(255, "Nobody", 202), CharacterRecord(2, "Bo'b", 202),
                                CharacterRecord(9, "Far", 300), CharacterRecord(4, "Cy", 404)});
    m_pkLogin->SetState(13);
    EXPECT_TRUE(Dispatch(3, 12, kList));
    EXPECT_EQ(m_pkLogin->GetState(), 14);
    // Five records arrive, but slots 255 and 9 lie outside the five slots 0 to 4, so three are
    // stored.
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 3u);
    // Id 202 is both the last-used id and the id of the record without a slot, which comes first.
    // The selection must still land on slot 2, the stored one.
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 2);
    EXPECT_EQ(m_pkLogin->GetCharacterName(2), "Bo'b");
    EXPECT_EQ(m_pkLogin->GetCharacterID(4), 404u);

    // A creation refused for a duplicate name stores nothing; a success stores and selects.
    EXPECT_TRUE(Dispatch(3, 14, PayloadBuilder().U32(11).Get()));
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 3u);
    // The new record names its own slot, 1, which was free, so the count goes from 3 to 4 and the
    // selection moves from 2 to 1.
    EXPECT_TRUE(Dispatch(3, 14, Concat({PayloadBuilder().U32(0).Get(), CharacterRecord(1, "Dee", 111)})));
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 4u);
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 1);

    // A guild master cannot be deleted; a deletion removes the record.
    EXPECT_TRUE(Dispatch(3, 16, PayloadBuilder().U32(18).U32(404).Get()));
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 4u);
    EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{"GUIDMASTERPC_DELET_MSG1"});
    // The server names the character by id, not by slot: 404 has to be found in slot 4, which is
    // empty afterwards.
    EXPECT_TRUE(Dispatch(3, 16, PayloadBuilder().U32(0).U32(404).Get()));
    EXPECT_EQ(m_pkLogin->FindCharacterBySlot(4), nullptr);
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 3u);

    // A name that fills its field without a terminator ends at the field's end.
    m_pkLogin->ClearCharacters();
    Bytes kLong = CharacterRecord(3, "ABCDEFGHIJKLMNOPQRSTUVWXYZA", 5);
    CAppLobbyCharacter kRecord;
    // Read gets only a pointer and no length, so the caller must make sure that a whole record
    // lies behind it.
    kRecord.Read(reinterpret_cast<const char*>(kLong.data()));
    EXPECT_TRUE(m_pkLogin->AddCharacter(kRecord));
    EXPECT_EQ(m_pkLogin->GetCharacterName(3), "ABCDEFGHIJKLMNOPQRSTUVWXYZA");

    // A failed list offers only quitting.
    m_kBoxes.m_kShown.clear();
    EXPECT_FALSE(Dispatch(3, 12, PayloadBuilder().U32(1).Get()));
    EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{"ERR_CLOSEFROMSERVER"});
}

// Follows the results of world entry (3/2), character selection (3/18) and world loaded (3/20),
// failures before successes.
TEST_F(LoginLobbyHandlersTest, EntryAndSelectionResults)
{
    LoadStrings({"FAILED_SELECTCHAR\tSelection failed (&<code>)\tcode=%u"});
    m_pkLogin->SetState(12);
    EXPECT_TRUE(Dispatch(3, 2, PayloadBuilder().U32(19).Get()));
    EXPECT_EQ(m_pkLogin->GetState(), 0);
    EXPECT_TRUE(Dispatch(3, 2, PayloadBuilder().U32(5).Get()));
    EXPECT_EQ(m_kBoxes.Texts(), (std::vector<std::string>{"NO_FINISH_WORK_SAME_ACCOUNT_EXIT", "SERVER_FAIL_RECV"}));
    // Result 19 left the flow in 0, and success still moves it to 13: the handler does not insist
    // on coming from 12.
    EXPECT_TRUE(Dispatch(3, 2, PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(m_pkLogin->GetState(), 13);

    m_kBoxes.m_kShown.clear();
    m_pkLogin->SetState(15);
    // A failed selection keeps the flow in 15 and puts the result code into the text, so 7 becomes
    // "(7)". Unlike the login result boxes, this one is not modal.
    EXPECT_TRUE(Dispatch(3, 18, PayloadBuilder().U32(7).Get()));
    EXPECT_EQ(m_pkLogin->GetState(), 15);
    ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u);
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, "Selection failed (7)");
    EXPECT_FALSE(m_kBoxes.m_kShown[0].m_bModal);
    EXPECT_EQ(m_kBoxes.m_kShown[0].m_kCommand, "CID_EXITCLIENT");
    EXPECT_TRUE(Dispatch(3, 18, PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(m_pkLogin->GetState(), 18);

    // The world-loaded answer: a failure offers quitting and is false.
    m_kBoxes.m_kShown.clear();
    EXPECT_FALSE(Dispatch(3, 20, PayloadBuilder().U32(1).Get()));
    EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{"ERR_CLOSEFROMSERVER"});
    EXPECT_TRUE(Dispatch(3, 20, PayloadBuilder().U32(0).Get()));
}

// The server's go-ahead for the lobby may start a stage change only while the stage is idle. The
// test sends it first while loading, then when idle.
TEST_F(LoginLobbyHandlersTest, LobbyStartOnlyFromTheIdleState)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    ASSERT_TRUE(pkStages->SetStage(nettest::MakeWorldStage()));
    ASSERT_TRUE(pkStages->ChangeState(CAppStageBase::eLoading));
    CAppStageBase* pkStage = pkStages->GetCurrentStage();

    // A refusal returns true even in the loading state, so the result is looked at before the
    // stage's state. The single system message counted below comes from the success that follows.
    EXPECT_TRUE(Dispatch(3, 24, PayloadBuilder().U32(4).Get())); // refused by the server: nothing
    EXPECT_FALSE(Dispatch(3, 24, PayloadBuilder().U32(0).Get()));
    ASSERT_EQ(m_kBoxes.m_kSystem.size(), 1u);
    EXPECT_EQ(m_kBoxes.m_kSystem[0], "ERROR|CAppLobbyMsgProtocolManager::RecvLobbyStart() => "
                                     "pkCurState->GetStateID() != CAppStageBase::eIdle");
    // The refused start must leave no trace: the current state keeps running and the exit state
    // has no command that a later exit could carry out.
    EXPECT_EQ(pkStage->GetCurrentState()->GetUpdateState(), eIdleState);
    auto* pkExit = static_cast<CAppExitState*>(pkStage->FindState(CAppStageBase::eExit));
    EXPECT_EQ(pkExit->GetPendingCommand(), nullptr);

    ASSERT_TRUE(pkStages->ChangeState(CAppStageBase::eIdle));
    EXPECT_TRUE(Dispatch(3, 24, PayloadBuilder().U32(0).Get()));
    CAppStageStateBase* pkIdle = pkStage->GetCurrentState();
    // The change has two halves that must go together: the idle state is told to move on to the
    // exit state, and the exit state holds the command saying where to go from there.
    EXPECT_EQ(pkIdle->GetNextStateID(), CAppStageBase::eExit);
    EXPECT_EQ(pkIdle->GetUpdateState(), eChangeState);
    // NiCastTo gives null when the object is of another type, so the assertion has to come before
    // the command is used.
    auto* pkCommand = NiCastTo<CmdChangeStage>(pkExit->GetPendingCommand());
    ASSERT_NE(pkCommand, nullptr);
    EXPECT_EQ(pkCommand->GetStageType(), 0);
    EXPECT_EQ(pkCommand->GetStateID(), 8);
    EXPECT_STREQ(pkCommand->GetArgument(), "map_barrack");

    // The singletons are destroyed only after the last look at the stage, states and command,
    // which were reached through the stage manager.
    CAppLoginSystem::DestroyInstance();
    CAppStageManager::DestroyInstance();
    CAppDataRegistry::DestroyInstance();
    CAppDataNameMap::DestroyInstance();
    CAppDataIDRegistry::DestroyInstance();
}

TEST_F(LoginLobbyHandlersTest, TheLoginSenderRefusesTextsThatDoNotFit)
{
    // The send function itself refuses what does not fit its fields.
    auto* pkLogin = static_cast<CAppLoginMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(2));
    // Both texts travel in 17-byte fields that include the terminator, so 16 characters is the
    // most that fits. The account and the password with 17 characters are refused, and so is an
    // empty one of either.
    for (const auto& [pcAccount, pcPassword] : {std::pair{"abcdefghijklmnopq", "pw"}, std::pair{"", "pw"},
                                                std::pair{"acct", ""}, std::pair{"acct", "0123456789abcdefg"}})
        EXPECT_FALSE(pkLogin->Login(pcAccount, pcPassword, 0)) << pcAccount << "/" << pcPassword;
    // A refused login must not leave its account name behind in the login system.
    EXPECT_STREQ(m_pkLogin->GetAccountName(), "");
}
