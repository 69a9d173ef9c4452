// The chat core: which lists a line of each kind reaches and in which colour, the row cap, hostile markup and
// refused senders, object speech; the send path with its guards, command words, whisper and GM texts; the keys.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CAppChattingSystem.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppWordFilter.h"
#include "ChatTestFakes.h"
#include "NiMBCFont.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIIDRegistry.h"
#include "UIWidgetTestSupport.h"

namespace fs = std::filesystem;

// Drives the chat core with no window behind it. Received lines go in through ReceiveChatLine or
// AddSystemLine and are checked as rows of the lists; typed texts go in through the send, input
// and key methods and are checked in m_kSender, while balloons, messages, centre texts and emotes
// land in m_kWorld. The chat system is a process-wide singleton, so SetUp must give it the fakes,
// a font and a list extent before a test adds lines, and TearDown takes it down so that the next
// test starts empty.
class ChatCoreTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        CAppDataRegistry::GetInstance();
        // CMD1 words are the short prefixes and CMD3 the long words, a difference the mode test
        // relies on. One emote word has a slash and one has none, since the two are sent
        // differently.
        ASSERT_TRUE(LoadKeyStringTable({{"GENERALCHAT_CMD1", "/s"},
                                        {"GENERALCHAT_CMD3", "/say"},
                                        {"PARTYCHAT_CMD1", "/p"},
                                        {"SALECHAT_CMD1", "/t"},
                                        {"SHOUTCHAT_CMD1", "/y"},
                                        {"WHISPERCHAT_CMD1", "/w"},
                                        {"WHISPERCHAT_CMD3", "/whisper"},
                                        {"BOW_COMMAND", "/bow"},
                                        {"GREET_COMMAND", "hello"}}));
        m_pkChat = CAppChattingSystem::GetInstance();
        m_pkChat->SetSender(&m_kSender);
        m_pkChat->SetWorld(&m_kWorld);
        m_spFont = new NiMBCFont(8, TestFace(), 256);
        m_pkChat->SetFont(m_spFont);
        m_pkChat->SetListExtent(400, 100);
    }
    void TearDown() override
    {
        UIFocusManager::GetInstance()->SetFocus(nullptr);
        // The chat system goes before the registry, the font and the string table it was set up
        // with. The sender and the world are fixture members handed over by address and are still
        // alive here.
        CAppChattingSystem::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        m_spFont = nullptr;
        CAppWordFilter::DestroyWordFilters();
        CAppStringTable::DestroyInstance();
        UIWidgetTest::TearDown();
    }

    void Receive(std::uint8_t ucKind, const char* pcName, const char* pcText, std::uint8_t ucGM = 0)
    {
        CAppChatLine kLine;
        kLine.m_ucKind = ucKind;
        std::snprintf(kLine.m_acName, sizeof kLine.m_acName, "%s", pcName);
        std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "%s", pcText);
        kLine.m_ucIsGM = ucGM;
        kLine.m_iSenderID = 77;
        m_pkChat->ReceiveChatLine(&kLine);
    }
    std::size_t Count(CAppChattingSystem::ChatList eList) const { return m_pkChat->GetRows(eList).size(); }
    // Which lists hold rows: "A" ALL, "W" whisper, "P" party, "G" guild, "T" trade.
    std::string Where() const
    {
        // The letters stand in the order of ChatList, one per list, so a new list needs a letter
        // here too or the index runs past the string. Rows in lists 0 and 2 give AP, always in
        // list order, which lets the tests compare plain strings.
        std::string kWhere;
        const char* pcLetters = "AWPGT";
        for (std::uint32_t i = 0; i < CAppChattingSystem::LIST_COUNT; ++i)
            if (Count(CAppChattingSystem::ChatList(i)) > 0)
                kWhere.push_back(pcLetters[i]);
        return kWhere;
    }
    NiRefPtr<UIEditBox> EditBox()
    {
        NiRefPtr<UIEditBox> spBox = new UIEditBox;
        UIRect kRect;
        kRect.Set(0, 0, 300, 16);
        spBox->SetRect(kRect);
        spBox->SetFont(TestFace(), 10);
        return spBox;
    }

    CAppChattingSystem* m_pkChat = nullptr;
    RecordingChatSender m_kSender;
    RecordingChatWorld m_kWorld;
    NiRefPtr<NiMBCFont> m_spFont;
};

TEST_F(ChatCoreTest, EachKindReachesItsListsAndUnknownKindsNone)
{
    // Each case pairs a raw kind number with the letters Where must give: kind 5 reaches ALL and
    // whisper, kind 13 every list but ALL, and 6, 7, 15 and 200 none at all.
    struct Case
    {
        std::uint8_t m_ucKind;
        const char* m_pcWhere;
    } const akCases[] = {
        {0, "AWPGT"}, {1, "AP"}, {2, "AG"}, {3, "AT"},    {4, "A"},     {5, "AW"},    {6, ""},      {7, ""},
        {8, "A"},     {9, "AWPGT"}, {10, "A"}, {11, "AWPGT"}, {12, "AWPGT"}, {13, "WPGT"}, {14, "AWPGT"}, {15, ""},
        {200, ""},
    };
    for (const Case& kCase : akCases)
    {
        m_pkChat->Reset();
        Receive(kCase.m_ucKind, "Bob", "ahoy");
        EXPECT_EQ(Where(), kCase.m_pcWhere) << int(kCase.m_ucKind);
    }
    // Players' lines carry the name link; system lines the text alone; the struct lists follow.
    m_pkChat->Reset();
    m_kWorld.m_kBalloons.clear();
    // Both texts hold percent signs: a text used as a format string would come out changed, or
    // read arguments that are not there.
    Receive(CAppChattingSystem::SHOUT, "Bob", "50% off");
    Receive(CAppChattingSystem::SYSTEM, "", "%s%n");
    ASSERT_EQ(Count(CAppChattingSystem::LIST_ALL), 2u);
    EXPECT_EQ(m_pkChat->GetRows(CAppChattingSystem::LIST_ALL)[0].m_kText, "<n|Bob|77> 50% off");
    EXPECT_EQ(m_pkChat->GetRows(CAppChattingSystem::LIST_ALL)[1].m_kText, "%s%n");
    ASSERT_EQ(m_pkChat->GetListItem(CAppChattingSystem::LIST_ALL)->GetCount(), 2u);
    EXPECT_EQ(m_kWorld.m_kBalloons, std::vector<std::string>{"Bob: 50% off"});

    // Without the avatar, or before the list is laid out, nothing is kept.
    m_kWorld.m_bAvatar = false;
    Receive(CAppChattingSystem::NORMAL, "Bob", "late");
    // The avatar is back before the extent goes to zero, so each dropped line has one cause only.
    // The two earlier rows stay through both changes.
    m_kWorld.m_bAvatar = true;
    m_pkChat->SetListExtent(0, 0);
    Receive(CAppChattingSystem::NORMAL, "Bob", "early");
    EXPECT_EQ(Count(CAppChattingSystem::LIST_ALL), 2u);
}

TEST_F(ChatCoreTest, ColoursComeFromTheFileAndGMColoursOnlyForNormalAndShout)
{
    const fs::path kIni = fs::temp_directory_path() / "chat_colors.ini";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before LoadColors opens it. The blank before the equals sign in NORMAL must not become part
    // of the key.
    std::ofstream(kIni) << "[COLOR]\nNORMAL =255,255,255\nPARTY=0,255,0\nSHOUT=255,255,0\n"
                           "[GMCOLOR]\nNORMAL =255,0,255\nPARTY=255,0,0\nSHOUT=0,0,255\n";
    m_pkChat->LoadColors(kIni.string().c_str());
    EXPECT_EQ(m_pkChat->GetColor(CAppChattingSystem::PARTY), NiColorA(0, 1, 0, 1));
    EXPECT_EQ(m_pkChat->GetColor(CAppChattingSystem::GUILD), NiColorA(0.5f, 0.5f, 0.5f, 1)); // missing key
    EXPECT_EQ(m_pkChat->GetColor(CAppChattingSystem::DEBUG), NiColorA(1, 0, 0, 1));
    EXPECT_EQ(m_pkChat->GetColor(6), NiColorA(0, 0, 0, 0));

    Receive(CAppChattingSystem::NORMAL, "Gm", "a", 1);
    // The GM section does hold a PARTY colour, red, but the row must stay the green of the plain
    // section.
    Receive(CAppChattingSystem::PARTY, "Gm", "b", 1);
    Receive(CAppChattingSystem::SHOUT, "Gm", "c", 1);
    Receive(CAppChattingSystem::NORMAL, "Bob", "d", 0);
    const auto& kRows = m_pkChat->GetRows(CAppChattingSystem::LIST_ALL);
    ASSERT_EQ(kRows.size(), 4u);
    EXPECT_EQ(kRows[0].m_kColor, NiColorA(1, 0, 1, 1));
    EXPECT_EQ(kRows[1].m_kColor, NiColorA(0, 1, 0, 1));
    EXPECT_EQ(kRows[2].m_kColor, NiColorA(0, 0, 1, 1));
    EXPECT_EQ(kRows[3].m_kColor, NiColorA(1, 1, 1, 1));
    fs::remove(kIni);
}

TEST_F(ChatCoreTest, ListsKeepTheNewest1024RowsAndLongLinesAreCutIntoRows)
{
    for (int i = 0; i < 1025; ++i)
        m_pkChat->AddSystemLine(CAppChattingSystem::CHEAT, ("line " + std::to_string(i)).c_str());
    const auto& kRows = m_pkChat->GetRows(CAppChattingSystem::LIST_ALL);
    ASSERT_EQ(kRows.size(), CAppChattingSystem::MAX_ROWS);
    EXPECT_EQ(kRows.front().m_kText, "line 1");
    EXPECT_EQ(kRows.back().m_kText, "line 1024");
    EXPECT_EQ(m_pkChat->GetListItem(CAppChattingSystem::LIST_ALL)->GetCount(), CAppChattingSystem::MAX_ROWS);

    // A line wider than the list becomes several rows; a name tag stays whole in the first.
    m_pkChat->Reset();
    m_pkChat->SetListExtent(120, 100);
    Receive(CAppChattingSystem::NORMAL, "Bob", std::string(80, 'x').c_str());
    const auto& kCut = m_pkChat->GetRows(CAppChattingSystem::LIST_ALL);
    ASSERT_GT(kCut.size(), 1u);
    EXPECT_EQ(kCut[0].m_kText.rfind("<n|Bob|77>", 0), 0u);
    std::string kJoined;
    for (const auto& kRow : kCut)
        kJoined += kRow.m_kText;
    // Joining the rows gives back the whole text: a cut adds no character and loses none.
    EXPECT_EQ(kJoined, "<n|Bob|77> " + std::string(80, 'x'));
}

TEST_F(ChatCoreTest, RefusedSendersAndUnterminatedTagsLeaveNoTrace)
{
    m_kWorld.m_kRefused.insert("Pest");
    Receive(CAppChattingSystem::NORMAL, "Pest", "buy gold");
    Receive(CAppChattingSystem::SPEAKER, "Pest", "buy gold");
    EXPECT_EQ(Where(), "");
    EXPECT_TRUE(m_kWorld.m_kBalloons.empty());
    EXPECT_TRUE(m_kWorld.m_kCentre.empty());

    // An opened item tag with no closing bracket drops the whole line, not just the tag. A bracket
    // followed by a blank opens no tag and stays plain text.
    m_pkChat->AddSystemLine(CAppChattingSystem::SYSTEM, "see <i|5,12 and more");
    EXPECT_EQ(Where(), "");
    m_pkChat->AddSystemLine(CAppChattingSystem::SYSTEM, "a < b and c > d");
    EXPECT_EQ(Count(CAppChattingSystem::LIST_ALL), 1u);
    m_pkChat->AddSystemLine(CAppChattingSystem::SYSTEM, nullptr);
    EXPECT_EQ(Count(CAppChattingSystem::LIST_ALL), 1u);
}

TEST_F(ChatCoreTest, SpeakersNoticesAndOwnLinesReachTheCentreAndTheBalloons)
{
    m_pkChat->SetInputMode(CAppChattingSystem::SHOUT, false);
    Receive(CAppChattingSystem::SPEAKER, "Bob", "hear me");
    EXPECT_EQ(m_pkChat->GetInputMode(), CAppChattingSystem::NORMAL);
    Receive(CAppChattingSystem::NOTIFY, "", "server restarts");
    EXPECT_EQ(m_kWorld.m_kCentre, (std::vector<std::string>{"speaker Bob : hear me", "notice server restarts"}));

    // The player's own whisper adds the target to the whisper names; its own lines go to its own balloon.
    m_pkChat->SetWhisperTarget("Ann");
    Receive(CAppChattingSystem::WHISPER, "Me", "psst");
    Receive(CAppChattingSystem::NORMAL, "Me", "hi all");
    EXPECT_EQ(m_pkChat->GetWhisperNames(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(m_kWorld.m_kBalloons.back(), "(own): hi all");
}

TEST_F(ChatCoreTest, ObjectSpeechReadsKeyNOfTheRowAndNothingPastTheTwelfth)
{
    // Twelve keys of 12 bytes follow the offset, the last one at byte 16 + 12 * 11 = 148. The zero
    // fill ends the keys shorter than their slot: OBJCHAT_A01 takes 11 bytes and the twelfth stays
    // zero.
    std::vector<std::uint8_t> kRow(CAppChattingSystem::OBJ_CHAT_KEY_OFFSET + 12 * 12, 0);
    for (std::uint32_t uiLine = 0; uiLine < 12; ++uiLine)
    {
        const std::string kKey = uiLine == 4 ? "SHORT" : "OBJCHAT_" + std::string(1, char('A' + uiLine)) + "01";
        std::memcpy(kRow.data() + 16 + 12 * uiLine, kKey.data(), std::min<std::size_t>(kKey.size(), 12));
    }
    m_kWorld.m_kObjectRows[500] = kRow;
    EXPECT_TRUE(m_pkChat->RecvObjChat(500, 0));
    EXPECT_TRUE(m_pkChat->RecvObjChat(500, 11));
    EXPECT_FALSE(m_pkChat->RecvObjChat(500, 4));  // a key under 9 characters
    EXPECT_FALSE(m_pkChat->RecvObjChat(500, 12)); // no thirteenth key
    EXPECT_FALSE(m_pkChat->RecvObjChat(501, 0));  // not a speaking object
    // Twenty bytes end before the first slot does, which runs from 16 to 28.
    m_kWorld.m_kObjectRows[502] = std::vector<std::uint8_t>(20, 'k');
    EXPECT_FALSE(m_pkChat->RecvObjChat(502, 0)); // a row too short for its keys
    EXPECT_EQ(m_kWorld.m_kSpeech, (std::vector<std::string>{"500 OBJCHAT_A01", "500 OBJCHAT_L01"}));
}

TEST_F(ChatCoreTest, TheThirdEqualTextWithinASecondIsRefusedAndTradeAndShoutShareThreeSeconds)
{
    // The first two equal texts go out at once and the third is refused. A second later one more
    // passes but the next is refused again, so waiting does not restore the allowance of two.
    EXPECT_TRUE(m_pkChat->SendChatMessage("yo", 255));
    EXPECT_TRUE(m_pkChat->SendChatMessage("yo", 255));
    EXPECT_FALSE(m_pkChat->SendChatMessage("yo", 255));
    m_kWorld.m_dTime += 1.0;
    EXPECT_TRUE(m_pkChat->SendChatMessage("yo", 255));
    EXPECT_FALSE(m_pkChat->SendChatMessage("yo", 255));
    EXPECT_TRUE(m_pkChat->SendChatMessage("other", 255));
    EXPECT_EQ(m_kSender.m_kSent.size(), 4u);
    EXPECT_TRUE(m_kWorld.m_kMessages.empty());

    m_pkChat->SetInputMode(CAppChattingSystem::TRADE, false);
    EXPECT_TRUE(m_pkChat->SendChatMessage("selling", 255));
    m_pkChat->SetInputMode(CAppChattingSystem::SHOUT, false);
    // The text differs from the trade line, so the repeat rule cannot be what refuses it. The wait
    // runs across the change from trade to shout: 2.9 seconds are too few, 2.9 + 0.1 are enough.
    m_kWorld.m_dTime += 2.9;
    EXPECT_FALSE(m_pkChat->SendChatMessage("anything", 255));
    m_kWorld.m_dTime += 0.1;
    EXPECT_TRUE(m_pkChat->SendChatMessage("anything", 255));
    ASSERT_EQ(m_kSender.m_kSent.size(), 6u);
    EXPECT_EQ(m_kSender.m_kSent[4].m_iValue, CAppChattingSystem::TRADE);
    EXPECT_EQ(m_kSender.m_kSent[5].m_iValue, CAppChattingSystem::SHOUT);
}

TEST_F(ChatCoreTest, WordsSwitchModesOrPlayEmotesAndTypedPrefixesOnlyWithTheirShortWords)
{
    // "/" + a CMD3 word + blank is no prefix; the word entered alone switches and sends nothing.
    EXPECT_FALSE(m_pkChat->OnInputTextChanged("/whisper "));
    EXPECT_EQ(m_pkChat->GetInputMode(), CAppChattingSystem::NORMAL);
    EXPECT_TRUE(m_pkChat->OnInputTextChanged("/w "));
    EXPECT_EQ(m_pkChat->GetInputMode(), CAppChattingSystem::WHISPER);
    m_pkChat->SetInputMode(CAppChattingSystem::NORMAL, false);
    EXPECT_FALSE(m_pkChat->SendChatMessage("/whisper", 255));
    EXPECT_EQ(m_pkChat->GetInputMode(), CAppChattingSystem::WHISPER);
    EXPECT_TRUE(m_kSender.m_kSent.empty());

    // An emote word with "/" only plays; one without is sent as well, in the mode it was typed in.
    m_pkChat->SetInputMode(CAppChattingSystem::NORMAL, false);
    EXPECT_FALSE(m_pkChat->SendChatMessage("/bow", 255));
    EXPECT_TRUE(m_pkChat->SendChatMessage("hello", 255));
    EXPECT_EQ(m_kWorld.m_kActions, (std::vector<std::int32_t>{13, 0}));
    ASSERT_EQ(m_kSender.m_kSent.size(), 1u);
    EXPECT_EQ(m_kSender.m_kSent[0].m_kText, "hello");

    // Party and guild need a party and a guild.
    m_pkChat->SetInputMode(CAppChattingSystem::PARTY, false);
    EXPECT_FALSE(m_pkChat->SendChatMessage("crew?", 255));
    m_pkChat->SetInputMode(CAppChattingSystem::GUILD, false);
    EXPECT_FALSE(m_pkChat->SendChatMessage("guild?", 255));
    EXPECT_EQ(m_kWorld.m_kMessages, (std::vector<std::string>{"NONPARTY", "NONGUILD"}));
}

TEST_F(ChatCoreTest, WhispersNeedANameGMTextsAreRewrittenAndLongTextsCut)
{
    m_pkChat->SetInputMode(CAppChattingSystem::WHISPER, false);
    EXPECT_FALSE(m_pkChat->SendChatMessage("psst", 255));
    m_kWorld.m_kRefused.insert("Pest");
    m_pkChat->SetWhisperTarget("Pest");
    EXPECT_FALSE(m_pkChat->SendChatMessage("psst", 255));
    EXPECT_EQ(m_kWorld.m_kMessages, (std::vector<std::string>{"INSERTWHISPERNAME", "PCREFUSE_RECORD_MSG1 Pest"}));
    m_pkChat->SetWhisperTarget("Ann");
    // The filters must exist before GetKeywordFilter is used. The added word is lower case but
    // also matches Scurvy, and each of its six letters becomes a star.
    CAppWordFilter::CreateEmptyFilters();
    CAppWordFilter::GetKeywordFilter()->AddWord(u"scurvy");
    EXPECT_TRUE(m_pkChat->SendChatMessage("you Scurvy dog", 255));

    // "!" starts a GM command: every "!" goes and commas become blanks; a command too long is refused.
    EXPECT_TRUE(m_pkChat->SendInputText("!item,5,!3"));
    EXPECT_FALSE(m_pkChat->SendCheatText(std::string(255, 'x').c_str()));

    // Over 255 bytes: cut at the last whole character (a double-byte character is not split).
    m_pkChat->SetInputMode(CAppChattingSystem::NORMAL, false);
    // The double-byte character fills bytes 255 and 256, so a plain cut at 255 would leave its
    // first half; the text ends after the 254 letters instead, and the tail goes with it.
    const std::string kLong = std::string(254, 'a') + "\xB0\xA1" + "tail";
    EXPECT_TRUE(m_pkChat->SendChatMessage(kLong.c_str(), 255));
    ASSERT_EQ(m_kSender.m_kSent.size(), 3u);
    EXPECT_EQ(m_kSender.m_kSent[0].m_kWhat, "whisper");
    EXPECT_EQ(m_kSender.m_kSent[0].m_kText, "you ****** dog");
    EXPECT_EQ(m_kSender.m_kSent[0].m_kTarget, "Ann");
    EXPECT_EQ(m_kSender.m_kSent[1].m_kWhat, "cheat");
    EXPECT_EQ(m_kSender.m_kSent[1].m_kText, "item 5 3");
    EXPECT_EQ(m_kSender.m_kSent[2].m_kText, std::string(254, 'a'));

    // The speaker mode needs its item.
    m_pkChat->SetInputMode(CAppChattingSystem::SPEAKER_MODE, false);
    EXPECT_FALSE(m_pkChat->SendChatMessage("loud", CAppChattingSystem::NO_SPEAKER_SLOT));
    EXPECT_TRUE(m_pkChat->SendChatMessage("loud", 4));
    EXPECT_EQ(m_kSender.m_kSent.back().m_kWhat, "speaker");
}

TEST_F(ChatCoreTest, EnterKeepsTheHistoryRepeatsAreIgnoredAndArrowsRecall)
{
    NiRefPtr<UIEditBox> spInput = EditBox();
    NiRefPtr<UIEditBox> spWhisper = EditBox();
    m_pkChat->SetInputControls(spInput, nullptr, spWhisper);
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();

    // Enter without a focused edit box focuses the input.
    EXPECT_TRUE(m_pkChat->OnKeyDown(0x0D, 0x001C0001));
    EXPECT_TRUE(pkFocus->IsFocus(spInput));
    for (const char* pcLine : {"one", "two", "three"})
    {
        // The focus has to stay on the input after each Enter, or the next one would only focus it
        // again and its line would be missing from the history.
        spInput->SetText(pcLine, 0, spInput->GetTextColor());
        EXPECT_TRUE(m_pkChat->OnKeyDown(0x0D, 0x001C0001));
    }
    // An auto-repeat is not handled and records nothing.
    spInput->SetText("four", 0, spInput->GetTextColor());
    // Bit 30 of the second value is what differs from the presses above; Windows sets it when the
    // key was already down.
    EXPECT_FALSE(m_pkChat->OnKeyDown(0x0D, 0x401C0001));
    EXPECT_EQ(m_pkChat->GetHistory(), (std::deque<std::string>{"one", "two", "three"}));

    m_pkChat->RecallHistory(true);
    EXPECT_STREQ(spInput->GetText(), "three");
    m_pkChat->RecallHistory(true);
    EXPECT_STREQ(spInput->GetText(), "two");
    m_pkChat->RecallHistory(false);
    m_pkChat->RecallHistory(false);
    EXPECT_STREQ(spInput->GetText(), "one"); // down from the last goes round to the first

    // Escape leaves the input; an empty input loses the focus on Enter.
    EXPECT_TRUE(m_pkChat->OnKeyDown(0x1B, 0x00010001));
    EXPECT_FALSE(pkFocus->IsFocus(spInput));
    EXPECT_FALSE(m_pkChat->OnKeyDown(0x1B, 0x00010001));
    // The edit boxes are locals that go out of scope before TearDown destroys the chat system, so
    // they are taken out of it first.
    m_pkChat->SetInputControls(nullptr, nullptr, nullptr);
}

TEST_F(ChatCoreTest, WhisperNamesKeepTheLastFiveWithoutRepeats)
{
    // The second a changes nothing, not even the order: a, b, c, d, e fill the five places and f
    // pushes out a. Had the repeat moved a to the end, b would be the one to go.
    for (const char* pcName : {"a", "b", "a", "c", "d", "e", "f"})
        m_pkChat->AddWhisperName(pcName);
    EXPECT_EQ(m_pkChat->GetWhisperNames(), (std::vector<std::string>{"b", "c", "d", "e", "f"}));
    m_pkChat->Reset();
    EXPECT_TRUE(m_pkChat->GetWhisperNames().empty());
}

namespace
{
// Keeps the records the chat system hands the list realignment.
class RecordingAlign : public CAppCommandBase
{
    AppDeclareCommand(RecordingAlign, CAppCommandBase) public
        : bool SetRecord(const void* pvData, std::uint32_t uiSize) override
    {
        // Takes a record of exactly three 32-bit integers, 12 bytes, and refuses any other size
        // before copying, since the copy reads that many bytes from the caller.
        if (uiSize != sizeof m_aiRecord)
            return false;
        std::memcpy(m_aiRecord, pvData, sizeof m_aiRecord);
        ms_kRecords.emplace_back(m_aiRecord, m_aiRecord + 3);
        return true;
    }
    std::int32_t Execute() override { return 0; }
    // Static, so the test can read the records without knowing which instance was handed them.
    // They outlast a test and have to be cleared before use.
    static inline std::vector<std::vector<std::int32_t>> ms_kRecords;

private:
    std::int32_t m_aiRecord[3] = {};
};
} // namespace

TEST_F(ChatCoreTest, OnlyTheOwnLinesMakeTheChatListFollow)
{
    CAppCommandManager::Create()->Register("CID_LISTCTRALIGN", new RecordingAlign);
    const std::int32_t iWindow = UIIDRegistry::GetInstance()->RegisterID("UID_CHATTINGWINDOW");
    RecordingAlign::ms_kRecords.clear();
    Receive(CAppChattingSystem::NORMAL, "Bob", "hello");
    Receive(CAppChattingSystem::NORMAL, "Me", "hi all");
    Receive(CAppChattingSystem::WHISPER, "Me", "psst");
    EXPECT_EQ(RecordingAlign::ms_kRecords,
              (std::vector<std::vector<std::int32_t>>{{iWindow, 1, -1}, {iWindow, 1, -1}}));
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    // The two commands are still waiting in the queue being written, as nothing here runs it.
    EXPECT_EQ(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0).GetSize(), 2u);
    // TearDown of this fixture does not name these three singletons, so the test removes them
    // itself, the queue with its waiting commands first.
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
}
