// The chat family: its sends against the scripted loopback peer, and its handlers on messages given straight to
// the handler table, with the game systems behind a recording fake.
#include <string>
#include <vector>

#include "CAppChatGameServicesStub.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppChattingSystem.h"
#include "CAppWordFilter.h"
#include "ChatTestFakes.h"
#include "LoginExchangeFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace chattest
{
constexpr DWORD LOGIN_SERVER = 0;

// Turns the handlers' calls into plain data the tests can compare whole. Calls not overridden here
// keep the stub's behaviour. Open, clear and remove share one list so their order can be checked,
// while added entries go to a list of their own.
struct RecordingChatServices : CAppChatGameServicesStub
{
    // Joins the key and its arguments with bars, so "EXP_EVENT" with 150, 2 and 3 is kept as
    // "EXP_EVENT|150|2|3"; without arguments the key stands alone.
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        std::string kShown = pcKey;
        for (const std::string& kArg : kArgs)
            kShown += "|" + kArg;
        m_kMessages.push_back(kShown);
    }
    void OpenPartyBoard() override { m_kBoard.push_back("open"); }
    void ClearPartyBoard() override { m_kBoard.push_back("clear"); }
    void AddPartyBoardEntry(const CAppPartyBoardEntryInfo& kEntry) override { m_kEntries.push_back(kEntry); }
    void RemovePartyBoardEntry(std::uint32_t uiObjectID) override
    {
        m_kBoard.push_back("remove " + std::to_string(uiObjectID));
    }
    void PlaySocialAction(std::uint32_t uiObjectID, std::uint16_t usAction) override
    {
        m_kActions.push_back({uiObjectID, usAction});
    }
    void AddScheduledNotice(const CAppScheduledNoticeInfo& kNotice) override { m_kNotices.push_back(kNotice); }
    // Notes the id but leaves m_kNotices as it is, so that list counts additions and does not
    // shrink on a removal.
    void RemoveScheduledNotice(std::uint32_t uiNoticeID) override { m_kRemovedNotices.push_back(uiNoticeID); }
    void SetQuizAllWin() override { ++m_iAllWins; }

    std::vector<std::string> m_kMessages;
    std::vector<std::string> m_kBoard;
    std::vector<CAppPartyBoardEntryInfo> m_kEntries;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> m_kActions;
    std::vector<CAppScheduledNoticeInfo> m_kNotices;
    std::vector<std::uint32_t> m_kRemovedNotices;
    int m_iAllWins = 0;
};

// Builds the wire form of a text: a length byte that does not count the closing zero, the
// characters, then the zero. "loud" becomes 4, the four letters and 0, six bytes in all. The
// length is cast to eight bits, so a text must not exceed 255 characters.
Bytes TextBytes(const std::string& kText)
{
    Bytes kBytes = PayloadBuilder().U8(static_cast<std::uint8_t>(kText.size())).Get();
    kBytes.insert(kBytes.end(), kText.begin(), kText.end());
    kBytes.push_back(0);
    return kBytes;
}

// Takes the first part by value, so the caller's bytes stay unchanged and can be reused.
Bytes Join(Bytes kA, const Bytes& kB)
{
    kA.insert(kA.end(), kB.begin(), kB.end());
    return kA;
}

class ChatProtocolTest : public LoginExchangeFixture
{
protected:
    // The base set-up has to run first, since the chat manager is fetched from its network object.
    // The cast is unchecked and relies on family 9 being the chat family.
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CAppChatGameServices::Set(&m_kServices);
        m_pkChat = static_cast<CAppChatMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(9));
        ASSERT_NE(m_pkChat, nullptr);
    }
    void TearDown() override
    {
        // The suspension flag is static and outlives the fixture. The chat line test ends with it
        // set, so without this reset the next test's sends would be swallowed.
        CAppChatMsgProtocolManager::SetSuspended(false);
        // The services object is a member of the fixture, so the global pointer must be dropped
        // before the fixture is destroyed.
        CAppChatGameServices::Set(nullptr);
        CAppChattingSystem::DestroyInstance();
        CAppWordFilter::DestroyWordFilters();
        CAppStageManager::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }
    void Connect()
    {
        // A failed assertion here returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
    // A social action as the marker that what was sent before it has all arrived.
    void ExpectNothingMoreThan(std::uint16_t usMarker)
    {
        // This action goes out last, so a message that should have been held back would reach the
        // peer ahead of it and be met by the Expect below.
        ASSERT_TRUE(m_pkChat->SendSocialAction(usMarker));
        Expect(LOGIN_SERVER, 9, 60, PayloadBuilder().U16(usMarker).Get());
    }

    RecordingChatServices m_kServices;
    CAppChatMsgProtocolManager* m_pkChat = nullptr;
};

// Pairs each successful send with its expected bytes at once. Refused, filtered and suspended
// sends put nothing on the wire, so a later message has to prove their silence.
TEST_F(ChatProtocolTest, SendsCarryTheirTextsBehindTheirLengths)
{
    Connect();
    ASSERT_TRUE(m_pkChat->SendChat(4, "hello"));
    // Four bytes of kind, the length 5, five letters and the zero: 11 bytes for a text of 5.
    Expect(LOGIN_SERVER, 9, 10, Join(PayloadBuilder().U32(4).Get(), TextBytes("hello"))); // text + 6
    ASSERT_TRUE(m_pkChat->SendSpeakerChat("loud", 7));
    // The item value is the second argument of the call but the first byte of the payload.
    Expect(LOGIN_SERVER, 9, 11, Join(PayloadBuilder().U8(7).Get(), TextBytes("loud"))); // text + 3
    ASSERT_TRUE(m_pkChat->SendWhisper("psst", "Bob's"));
    Bytes kName = PayloadBuilder().Name("Bob's").Get();
    // A name takes two bytes per character, so the apostrophe at index 3 lies at bytes 6 and 7.
    kName[6] = 0xFE; // the apostrophe travels as U+FEFE
    kName[7] = 0xFE;
    // The name field is a fixed 54 bytes whatever the name's length: 54 + 1 + 4 + 1 makes 60 bytes
    // for "psst".
    Expect(LOGIN_SERVER, 9, 20, Join(kName, TextBytes("psst"))); // text + 56
    ASSERT_TRUE(m_pkChat->SendCheat("level 10"));
    Expect(LOGIN_SERVER, 9, 30, TextBytes("level 10")); // text + 2
    // The GM call window's line, byte for byte: the length byte, the text and its zero.
    ASSERT_TRUE(m_pkChat->SendCheat("item C 0 5"));
    Expect(LOGIN_SERVER, 9, 30, Bytes{10, 'i', 't', 'e', 'm', ' ', 'C', ' ', '0', ' ', '5', 0});
    ASSERT_TRUE(m_pkChat->SendHeadNotice(2, "party at the docks, level 30 and up"));
    // The notice has a fixed field of 21 bytes. The first 20 characters fit with their zero, and
    // the rest is cut without failing the send.
    Expect(LOGIN_SERVER, 9, 3, PayloadBuilder().U8(2).Text("party at the docks, ", 21).Get());
    ASSERT_TRUE(m_pkChat->SendHeadNoticeClose());
    Expect(LOGIN_SERVER, 9, 4, {0});
    ASSERT_TRUE(m_pkChat->SendPartyBoardOpen());
    Expect(LOGIN_SERVER, 9, 6, {0});
    // 255 is the largest length one byte can hold; one character more would wrap it to 0, which is
    // why 256 is refused below.
    const std::string kLongest(255, 'x');
    ASSERT_TRUE(m_pkChat->SendChat(0, kLongest.c_str()));
    Expect(LOGIN_SERVER, 9, 10, Join(PayloadBuilder().U32(0).Get(), TextBytes(kLongest)));

    // Refused: a text over 255 bytes, a whisper target with a blank or "NULL", the speaker without its item.
    const std::string kTooLong(256, 'x');
    EXPECT_FALSE(m_pkChat->SendChat(0, kTooLong.c_str()));
    EXPECT_FALSE(m_pkChat->SendCheat(kTooLong.c_str()));
    EXPECT_FALSE(m_pkChat->SendWhisper("hi", "Bob Smith"));
    EXPECT_FALSE(m_pkChat->SendWhisper("hi", "NULL"));
    EXPECT_FALSE(m_pkChat->SendSpeakerChat("loud", 255));
    // A whisper the keyword filter holds is shown as filtered and not sent.
    CAppWordFilter::CreateEmptyFilters();
    CAppWordFilter::GetKeywordFilter()->AddWord(u"curse");
    // The word was added in lower case and still matches "CURSE" inside a longer word. The answer
    // is true although nothing is sent, so the return value alone does not show that a whisper
    // left.
    EXPECT_TRUE(m_pkChat->SendWhisper("you CURSEd thing", "Bob"));
    // Comparing the whole list also shows that the refusals above raised no message.
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"CHATTING_MSG_FILTERING"});
    ExpectNothingMoreThan(1);

    // Suspended: every send but the cheat answers true and sends nothing.
    CAppChatMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(m_pkChat->SendChat(0, "hello"));
    EXPECT_TRUE(m_pkChat->SendWhisper("hello", "Bob"));
    EXPECT_TRUE(m_pkChat->SendPartyBoardClose());
    EXPECT_TRUE(m_pkChat->SendSocialAction(9));
    ASSERT_TRUE(m_pkChat->SendCheat("allwin 1"));
    // The cheat being the next message to arrive also shows that the four sends before it stayed
    // silent.
    Expect(LOGIN_SERVER, 9, 30, TextBytes("allwin 1"));
    // Must come before the marker, because the social action that serves as marker is itself
    // silenced while suspended.
    CAppChatMsgProtocolManager::SetSuspended(false);
    ExpectNothingMoreThan(2);
}

// Needs no connection: the messages go straight to the handlers, and the results are read from the
// chatting system and the harness's world.
TEST_F(ChatProtocolTest, ChatLinesReachTheChattingSystemWhole)
{
    // The header is 6 bytes, the name 54 and the text with its length and zero 8, so the message
    // is 68 bytes long.
    const Bytes kChat = Join(PayloadBuilder().U8(1).U32(77).U8(2).Name("Ann's").Get(), TextBytes("hi all"));
    Bytes kEscaped = kChat;
    // The name begins at offset 6 and its apostrophe 6 bytes further on, at 12 and 13. The handler
    // has to turn the escape back into an ordinary apostrophe.
    kEscaped[6 + 6] = 0xFE;
    kEscaped[6 + 7] = 0xFE;
    ChatTestHarness kHarness;
    kHarness.Install();
    ASSERT_TRUE(Dispatch(9, 50, kEscaped));
    // Held as a reference, so the checks further down see lines added later. It stays usable as
    // long as the chatting system is not destroyed.
    const auto& kLines = CAppChattingSystem::GetInstance()->GetRows(CAppChattingSystem::LIST_ALL);
    ASSERT_EQ(kLines.size(), 1u);
    EXPECT_EQ(kLines[0].m_ucKind, 2);
    EXPECT_EQ(kLines[0].m_kText, "<n|Ann's|77> hi all");
    // The same line is filed in the guild list as well as in the list of all lines.
    EXPECT_EQ(CAppChattingSystem::GetInstance()->GetRows(CAppChattingSystem::LIST_GUILD).size(), 1u);

    // A text running past the message, a cut name field or header: refused, no line.
    Bytes kShortText = kChat;
    // The length byte still says 6, but just the four characters "hi a" are left behind it.
    kShortText.resize(kShortText.size() - 3);
    // The 40-byte message ends inside the name field, which runs from byte 6 to 59; the three-byte
    // one does not even fill the header.
    for (const Bytes& kBad : {kShortText, Bytes(kChat.begin(), kChat.begin() + 40), Bytes{1, 2, 3}})
        EXPECT_FALSE(Dispatch(9, 50, kBad));
    EXPECT_EQ(kLines.size(), 1u);
    // An unterminated name of 27 units keeps 26 bytes.
    Bytes kLongName = PayloadBuilder().U8(0).U32(5).U8(0).Fill(54, 'A').Get();
    // Zeroing the odd bytes turns the fill into 27 two-byte letters with no zero unit to end the
    // name.
    for (std::size_t i = 1; i < 54; i += 2)
        kLongName[6 + i] = 0;
    ASSERT_TRUE(Dispatch(9, 50, Join(kLongName, TextBytes("x"))));
    EXPECT_EQ(kLines[1].m_kText, "<n|" + std::string(26, 'A') + "|5> x");

    // Object speech: line 3 of the object's row, nothing for line 12 or a short payload; the suspension flag.
    std::vector<std::uint8_t> kRow(16 + 12 * 12, 0);
    std::memcpy(kRow.data() + 16 + 12 * 3, "OBJCHAT_IDLE", 12);
    kHarness.m_kWorld.m_kObjectRows[900] = kRow;
    ASSERT_TRUE(Dispatch(9, 68, PayloadBuilder().U32(900).U32(3).Get()));
    ASSERT_TRUE(Dispatch(9, 68, PayloadBuilder().U32(900).U32(12).Get()));
    EXPECT_FALSE(Dispatch(9, 68, PayloadBuilder().U32(900).U8(3).Get()));
    EXPECT_EQ(kHarness.m_kWorld.m_kSpeech, std::vector<std::string>{"900 OBJCHAT_IDLE"});
    CAppChatMsgProtocolManager::SetSuspended(true);
    // While suspended the handler still answers true, but the line is dropped and the count stays
    // at 2.
    EXPECT_TRUE(Dispatch(9, 50, kChat));
    EXPECT_EQ(kLines.size(), 2u);
}

TEST_F(ChatProtocolTest, CheatEchoesShowTheirEventMessages)
{
    struct Case
    {
        std::uint32_t m_uiResult;
        const char* m_pcEcho;
        std::vector<std::string> m_kMessages;
        const char* m_pcLine; // null: no chat line
    };
    // Result 4 shows nothing, 2 a failure and 0 a success. Event messages need both result 0 and
    // the OK mark. The number of values then picks the message: solocheck with none gives
    // EXP_EVENT_CHECK, with one or two just its heading, and with 5, 6, 0 and "time" the start
    // message carrying 5 and 6.
    const Case akCases[] = {
        {4, "solocheck >> OK,1", {}, nullptr},
        {2, "solocheck >> OK,1", {}, "cheat failure"},
        {0, "x >> OK solocheck,", {"SOLO_EXP_EVENT", "EXP_EVENT_CHECK"}, "cheat success"},
        {0, "x >> OK solocheck,1,", {"SOLO_EXP_EVENT"}, "cheat success"},
        {0, "x >> OK solocheck,1,2,", {"SOLO_EXP_EVENT"}, "cheat success"},
        {0, "x >> OK partyevent,150,2,3,", {"PARTY_EXP_EVENT", "EXP_EVENT|150|2|3"}, "cheat success"},
        {0, "x >> OK solocheck,5,6,0,time,", {"SOLO_EXP_EVENT", "EXP_EVENT_CHECK_START_MIN|5|6"}, "cheat success"},
        {0, "x >> OK partyfree", {"PARTY_EXP_EVENT", "EXP_EVENT_FREE"}, "cheat success"},
        {0, "solocheck, but no OK mark", {}, "cheat success"},
    };
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kMessages.clear();
        // Starts each case with an empty chatting system, so a line left by the case before cannot
        // be counted. This also covers the cases that leave the loop body early.
        CAppChattingSystem::DestroyInstance();
        ChatTestHarness kChat;
        kChat.Install();
        const Bytes kEcho =
            PayloadBuilder().U32(kCase.m_uiResult).U8(0).Text(kCase.m_pcEcho, std::strlen(kCase.m_pcEcho) + 1).Get();
        EXPECT_TRUE(Dispatch(9, 35, kEcho)) << kCase.m_pcEcho;
        EXPECT_EQ(m_kServices.m_kMessages, kCase.m_kMessages) << kCase.m_uiResult << " " << kCase.m_pcEcho;
        const auto& kLines = CAppChattingSystem::GetInstance()->GetRows(CAppChattingSystem::LIST_ALL);
        if (!kCase.m_pcLine)
        {
            EXPECT_TRUE(kLines.empty()) << kCase.m_pcEcho;
            continue;
        }
        ASSERT_EQ(kLines.size(), 1u) << kCase.m_pcEcho;
        EXPECT_EQ(kLines[0].m_ucKind, CAppChattingSystem::CHEAT);
        EXPECT_EQ(kLines[0].m_kText, kCase.m_pcLine);
        CAppChattingSystem::DestroyInstance();
    }
    // An echo without its terminator is read to the message's end only.
    EXPECT_TRUE(Dispatch(9, 35, PayloadBuilder().U32(0).U8(0).Text("x >> OK partyfree", 17).Get()));
    // The 17 bytes sent are exactly the text without a zero, and the keyword at its very end is
    // still recognised.
    EXPECT_EQ(m_kServices.m_kMessages.back(), "EXP_EVENT_FREE");

    // The all-win mark of a sent cheat reaches the quiz with the success, once.
    Connect();
    ASSERT_TRUE(m_pkChat->SendCheat("allwin 1"));
    // Sending the cheat sets the mark; the quiz is not told until a success comes back.
    EXPECT_TRUE(CAppChatMsgProtocolManager::IsAllWinMarked());
    EXPECT_TRUE(Dispatch(9, 35, PayloadBuilder().U32(0).U8(0).Text("ok", 3).Get()));
    // The first success used up the mark, so this second one leaves the count at 1.
    EXPECT_TRUE(Dispatch(9, 35, PayloadBuilder().U32(0).U8(0).Text("ok", 3).Get()));
    EXPECT_EQ(m_kServices.m_iAllWins, 1);
}

TEST_F(ChatProtocolTest, WhisperResultsNameTheirTarget)
{
    CAppChattingSystem::GetInstance()->SetWhisperTarget("Bob");
    // The payload is just the 4-byte result, so the name in the message has to come from the
    // whisper target set above. All four results are accepted, yet they give two messages between
    // them.
    for (std::uint32_t uiResult : {0u, 1u, 7u, 9u})
        EXPECT_TRUE(Dispatch(9, 40, PayloadBuilder().U32(uiResult).Get()));
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"NOTEXISTENCE", "PCREFUSE_RECORD_MSG3|Bob"}));
}

TEST_F(ChatProtocolTest, PartyBoardListsAndUpdatesBuildTheirEntries)
{
    // A compact entry whose values are longer than the record's fields: cut, terminated.
    PayloadBuilder kEntry;
    // The name length counts bytes, not characters: 60 for the 30 units that follow.
    kEntry.U32(31).U16(2).U8(60);
    for (int i = 0; i < 30; ++i)
        kEntry.U16('N');
    // The six single bytes have different values, so a field read from the wrong place shows up;
    // the tab must come from the last of them.
    kEntry.U8(8)
        .Text("abcdefgh", 8)
        .U8(1)
        .U8(2)
        .U8(3)
        .U8(4)
        .U8(5)
        .U8(6)
        .U8(30)
        .Text("0123456789012345678901234567890", 30);
    // The stated size of 500 does not match the 113 bytes of the entry, yet the list is accepted:
    // the size has to lie within its limits, not be exact.
    const Bytes kList = Join(PayloadBuilder().U8(1).U32(500).U16(1).Get(), kEntry.Get());
    ASSERT_TRUE(Dispatch(9, 7, kList));
    EXPECT_EQ(m_kServices.m_kBoard, (std::vector<std::string>{"clear", "open"}));
    ASSERT_EQ(m_kServices.m_kEntries.size(), 1u);
    const CAppPartyBoardEntryInfo& kGot = m_kServices.m_kEntries[0];
    EXPECT_EQ(kGot.m_uiObjectID, 31u);
    EXPECT_EQ(std::u16string(kGot.m_awcName), std::u16string(26, u'N'));
    // Of the 8 characters sent 6 are kept, followed by the terminator.
    EXPECT_STREQ(kGot.m_acMapCode, "abcdef");
    EXPECT_EQ(kGot.m_uiTab, 6u);
    // Of the 30 characters sent 21 are kept.
    EXPECT_EQ(std::string(kGot.m_acText), std::string("012345678901234567890"));

    // Sizes outside 2..64000 add nothing but still clear and open; flag 0 only opens.
    for (std::uint32_t uiSize : {1u, 64001u})
    {
        m_kServices.m_kBoard.clear();
        m_kServices.m_kEntries.clear();
        EXPECT_TRUE(Dispatch(9, 7, Join(PayloadBuilder().U8(1).U32(uiSize).U16(1).Get(), kEntry.Get()))) << uiSize;
        EXPECT_EQ(m_kServices.m_kBoard, (std::vector<std::string>{"clear", "open"}));
        EXPECT_TRUE(m_kServices.m_kEntries.empty());
    }
    m_kServices.m_kBoard.clear();
    EXPECT_TRUE(Dispatch(9, 7, {0}));
    EXPECT_EQ(m_kServices.m_kBoard, (std::vector<std::string>{"open"}));

    // Lengths of 255 that the message does not hold: the entries before stay, the list fails.
    m_kServices.m_kEntries.clear();
    // The second entry claims a name of 255 bytes with 10 behind it. Entries are handed over as
    // they are read, so the first has already been added when the second fails.
    const Bytes kLying = Join(PayloadBuilder().U8(1).U32(500).U16(2).Get(),
                              Join(kEntry.Get(), PayloadBuilder().U32(1).U16(0).U8(255).Fill(10).Get()));
    EXPECT_FALSE(Dispatch(9, 7, kLying));
    EXPECT_EQ(m_kServices.m_kEntries.size(), 1u);

    // Updates: a fixed record added, an id removed, a short record refused.
    m_kServices.m_kEntries.clear();
    m_kServices.m_kBoard.clear();
    // Unlike the list's compact entries, this record has fixed widths and no length bytes: 54
    // bytes of name, 7 of map code and 22 of text, 105 bytes in all with the leading flag.
    const Bytes kRecord = PayloadBuilder()
                              .U8(1)
                              .U32(44)
                              .U16(0)
                              .Name("Cy")
                              .Text("tn1", 7)
                              .U32(0)
                              .U32(0)
                              .U8(0)
                              .U8(0)
                              .U8(0)
                              .U32(2)
                              .Text("lfg", 22)
                              .Get();
    ASSERT_TRUE(Dispatch(9, 9, kRecord));
    ASSERT_EQ(m_kServices.m_kEntries.size(), 1u);
    EXPECT_EQ(m_kServices.m_kEntries[0].m_uiObjectID, 44u);
    EXPECT_EQ(std::u16string(m_kServices.m_kEntries[0].m_awcName), u"Cy");
    EXPECT_STREQ(m_kServices.m_kEntries[0].m_acText, "lfg");
    EXPECT_FALSE(Dispatch(9, 9, Bytes(kRecord.begin(), kRecord.end() - 1)));
    // With flag 0 the object id alone follows, so five bytes make a complete removal.
    ASSERT_TRUE(Dispatch(9, 9, PayloadBuilder().U8(0).U32(44).Get()));
    EXPECT_EQ(m_kServices.m_kBoard, (std::vector<std::string>{"remove 44"}));
}

TEST_F(ChatProtocolTest, ScheduledNoticesAndSocialActions)
{
    PayloadBuilder kNotice;
    // Six 4-byte values and the count make a 25-byte head. Each of the ten texts takes 54 + 12 =
    // 66 bytes, which gives the 685 checked below.
    kNotice.U32(3).U32(100).U32(0).U32(200).U32(1).U32(60).U8(10);
    for (int i = 0; i < 10; ++i)
        kNotice.Name(("notice " + std::to_string(i)).c_str()).Fill(12);
    const Bytes kFull = kNotice.Get();
    ASSERT_EQ(kFull.size(), 685u);
    ASSERT_TRUE(Dispatch(9, 65, kFull));
    ASSERT_EQ(m_kServices.m_kNotices.size(), 1u);
    // The end time arrives as two 32-bit halves, low half first: 200 and 1 make 4294967496.
    EXPECT_EQ(m_kServices.m_kNotices[0].m_llEndTime, 200 + (1ll << 32));
    ASSERT_EQ(m_kServices.m_kNotices[0].m_kTexts.size(), 10u);
    EXPECT_EQ(m_kServices.m_kNotices[0].m_kTexts[9], "notice 9");
    // Subtype 66 takes the same payload as 65 but removes the notice with that id as well as
    // adding it.
    ASSERT_TRUE(Dispatch(9, 66, kFull));
    EXPECT_EQ(m_kServices.m_kRemovedNotices, std::vector<std::uint32_t>{3});
    EXPECT_EQ(m_kServices.m_kNotices.size(), 2u);
    // A count above 10, texts the message does not hold: refused.
    Bytes kEleven = kFull;
    // Byte 24 is the count, right behind the six 4-byte values.
    kEleven[24] = 11;
    EXPECT_FALSE(Dispatch(9, 65, kEleven));
    EXPECT_FALSE(Dispatch(9, 65, Bytes(kFull.begin(), kFull.end() - 1)));
    EXPECT_EQ(m_kServices.m_kNotices.size(), 2u);

    // Social actions play on land only.
    CAppStageManager::GetInstance()->SetWorldType(0);
    ASSERT_TRUE(Dispatch(9, 61, PayloadBuilder().U32(8).U16(3).Get()));
    CAppStageManager::GetInstance()->SetWorldType(1);
    // In world type 1 the message is still accepted, but action 4 is not played, so just the pair
    // of object 8 and action 3 is recorded.
    ASSERT_TRUE(Dispatch(9, 61, PayloadBuilder().U32(8).U16(4).Get()));
    EXPECT_EQ(m_kServices.m_kActions, (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{8, 3}}));
}
} // namespace chattest
