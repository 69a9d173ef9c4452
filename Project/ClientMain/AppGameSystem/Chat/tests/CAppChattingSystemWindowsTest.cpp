// The chat's window side and markup: page steps by screen height, row clicks that start whispers, the options
// file round trip; item tags written and read back (hostile ones refused), name tags, the item notices and the
// chat log's plain text.
#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CAppChattingSystem.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "ChatTestFakes.h"
#include "NiMBCFont.h"
#include "UIWidgetTestSupport.h"

namespace fs = std::filesystem;

class ChatWindowsTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        CAppDataRegistry::GetInstance();
        ASSERT_TRUE(LoadKeyStringTable({{"ITEM_UPGRADE_NOTICE_MSG3", "&<name> made &<item> +&<level>\tname=%s item=%s level=%d"}, {"CHATLOG_SAVE_MSG1", ""}}));
        m_pkChat = CAppChattingSystem::GetInstance();
        m_pkChat->SetSender(&m_kSender);
        m_pkChat->SetWorld(&m_kWorld);
        m_spFont = new NiMBCFont(8, TestFace(), 256);
        m_pkChat->SetFont(m_spFont);
        m_pkChat->SetListExtent(2000, 100);
    }
    void TearDown() override
    {
        CAppChattingSystem::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        m_spFont = nullptr;
        CAppStringTable::DestroyInstance();
        UIWidgetTest::TearDown();
    }
    // An item's record as its inventory icon has it: item information 0, the kind, the index in the first word.
    static CAppIconItemInfo Item(std::int32_t iKind, std::int32_t iIndex, std::int8_t cLevel)
    {
        CAppIconItemInfo kInfo;
        kInfo.Reset();
        kInfo.m_iKind = 0;
        kInfo.m_iID = iKind;
        kInfo.m_ausWords[0] = static_cast<std::uint16_t>(iIndex);
        kInfo.m_aucInfo[0] = static_cast<std::uint8_t>(cLevel);
        return kInfo;
    }

    CAppChattingSystem* m_pkChat = nullptr;
    RecordingChatSender m_kSender;
    RecordingChatWorld m_kWorld;
    NiRefPtr<NiMBCFont> m_spFont;
};

TEST_F(ChatWindowsTest, TheSizeButtonCyclesByScreenHeightAndASmallerScreenCapsThePage)
{
    struct Case
    {
        std::int32_t m_iHeight;
        std::int32_t m_iLast;
    } const akCases[] = {{768, 4}, {1024, 7}, {1200, 8}};
    for (const Case& kCase : akCases)
    {
        m_pkChat->SetPageState(0);
        std::vector<std::int32_t> kPages;
        for (std::int32_t i = 0; i <= kCase.m_iLast; ++i)
        {
            m_pkChat->StepPage(kCase.m_iHeight);
            kPages.push_back(m_pkChat->GetPageState());
        }
        std::vector<std::int32_t> kExpected;
        for (std::int32_t i = 1; i <= kCase.m_iLast; ++i)
            kExpected.push_back(i);
        kExpected.push_back(0);
        EXPECT_EQ(kPages, kExpected) << kCase.m_iHeight;
    }
    m_pkChat->SetPageState(7);
    m_pkChat->OnScreenHeightChanged(1024);
    EXPECT_EQ(m_pkChat->GetPageState(), 7);
    m_pkChat->OnScreenHeightChanged(900);
    EXPECT_EQ(m_pkChat->GetPageState(), 5);
    EXPECT_EQ(m_pkChat->GetVisibleRows(), 1 + 6 * 5);
}

TEST_F(ChatWindowsTest, ARowClickWhispersToThePlayerBeforeTheColon)
{
    // Lines of SYSTEM colour are no player's lines: the colours must differ.
    const fs::path kIni = fs::temp_directory_path() / "chat_click_colors.ini";
    std::ofstream(kIni) << "[COLOR]\nNORMAL =255,255,255\nSYSTEM=255,255,0\n";
    m_pkChat->LoadColors(kIni.string().c_str());
    fs::remove(kIni);
    CAppChatLine kLine;
    kLine.m_ucKind = CAppChattingSystem::NORMAL;
    std::snprintf(kLine.m_acName, sizeof kLine.m_acName, "Bob");
    std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "hi: there");
    kLine.m_iSenderID = 77;
    m_pkChat->ReceiveChatLine(&kLine);
    std::snprintf(kLine.m_acName, sizeof kLine.m_acName, "Me");
    m_pkChat->ReceiveChatLine(&kLine);
    m_pkChat->AddSystemLine(CAppChattingSystem::SYSTEM, "Ann: not a player's line");
    m_pkChat->SetVisibleRows(10);
    // Three lines in ten rows fill the bottom three: rows 0-6 are empty.
    EXPECT_FALSE(m_pkChat->OnListItemClicked(6));
    EXPECT_FALSE(m_pkChat->OnListItemClicked(9)); // a SYSTEM line
    EXPECT_FALSE(m_pkChat->OnListItemClicked(8)); // the player's own line
    EXPECT_EQ(m_pkChat->GetInputMode(), CAppChattingSystem::NORMAL);
    EXPECT_TRUE(m_pkChat->OnListItemClicked(7));
    EXPECT_STREQ(m_pkChat->GetWhisperTarget(), "Bob");
    EXPECT_EQ(m_pkChat->GetInputMode(), CAppChattingSystem::WHISPER);

    // The whisper-list buttons: a name starts a whisper, an index past the names does nothing.
    m_pkChat->SetInputMode(CAppChattingSystem::NORMAL, false);
    m_pkChat->AddWhisperName("Cid");
    EXPECT_TRUE(m_pkChat->SelectWhisperListEntry(0));
    EXPECT_STREQ(m_pkChat->GetWhisperTarget(), "Cid");
    EXPECT_FALSE(m_pkChat->SelectWhisperListEntry(1));
    EXPECT_FALSE(m_pkChat->SelectWhisperListEntry(7));
}

TEST_F(ChatWindowsTest, OptionsRoundTripThroughTheAccountsFile)
{
    m_kWorld.m_kAccountName = "../opt\\tester";
    const fs::path kFile = fs::current_path() / "opttester.ini";
    fs::remove(kFile);
    m_pkChat->LoadChatOption(); // no file: the defaults
    EXPECT_TRUE(m_pkChat->GetAllFilter(CAppChattingSystem::NORMAL));
    EXPECT_FALSE(m_pkChat->GetAllFilter(CAppChattingSystem::BATTLE));
    EXPECT_TRUE(m_pkChat->IsEnterChat());

    m_pkChat->SetAllFilter(CAppChattingSystem::SHOUT, false);
    m_pkChat->SetAllFilter(CAppChattingSystem::BATTLE, true);
    m_pkChat->SetEnterChat(false);
    m_pkChat->SaveChatOption();
    ASSERT_TRUE(fs::exists(kFile)); // the account name lost its folders
    m_pkChat->SetAllFilter(CAppChattingSystem::SHOUT, true);
    m_pkChat->SetAllFilter(CAppChattingSystem::BATTLE, false);
    m_pkChat->SetEnterChat(true);
    m_pkChat->LoadChatOption();
    EXPECT_FALSE(m_pkChat->GetAllFilter(CAppChattingSystem::SHOUT));
    EXPECT_TRUE(m_pkChat->GetAllFilter(CAppChattingSystem::BATTLE));
    EXPECT_FALSE(m_pkChat->IsEnterChat());

    // Values are read without regard to case; anything else is the default.
    std::ofstream(kFile) << "[CHAT_OPTION]\nNORMAL=false\nSHOUT=yes\nBATTLE=True\n";
    m_pkChat->LoadChatOption();
    EXPECT_FALSE(m_pkChat->GetAllFilter(CAppChattingSystem::NORMAL));
    EXPECT_TRUE(m_pkChat->GetAllFilter(CAppChattingSystem::SHOUT));
    EXPECT_TRUE(m_pkChat->GetAllFilter(CAppChattingSystem::BATTLE));
    fs::remove(kFile);
}

TEST_F(ChatWindowsTest, ItemTagsAreWrittenAndReadBackAndHostileOnesRefused)
{
    std::string kTag;
    CAppChattingSystem::EncodeItemLink(nullptr, kTag);
    EXPECT_EQ(kTag, "");
    const CAppIconItemInfo kItem = Item(5, 12, 3);
    CAppChattingSystem::EncodeItemLink(&kItem, kTag);
    EXPECT_EQ(kTag, "<i|5,12||u:3|d:-1>");
    CAppIconItemInfo kBack;
    ASSERT_TRUE(CAppChattingSystem::DecodeItemLink("5,12||u:3|d:-1", kBack));
    EXPECT_EQ(kBack.m_iKind, 0);
    EXPECT_EQ(kBack.m_iID, 5);
    EXPECT_EQ(kBack.m_ausWords[0], 12);
    EXPECT_EQ(kBack.m_aucInfo[0], 3);
    EXPECT_EQ(kBack.m_iValue, -1);

    // Sockets and options survive the round trip.
    CAppIconItemInfo kRich = Item(2, 7, 0);
    kRich.m_iSocketCount = 2;
    kRich.m_akSockets[0] = CAppIconSocket{40, 'a', std::bit_cast<std::uint32_t>(1.5f)};
    kRich.m_ucAttribute = 1;
    kRich.m_aiOptionExtra[0] = 9;
    kRich.m_aiOptionValue2[0] = 3;
    kRich.m_aiOptionValue3[0] = -4;
    kRich.m_auiOptionValue4[0] = std::bit_cast<std::uint32_t>(0.25f);
    kRich.m_ucInfoFlag = 1;
    kTag.clear();
    CAppChattingSystem::EncodeItemLink(&kRich, kTag);
    EXPECT_EQ(kTag, "<i|2,7||s:2,40,a,1.50,|f:1,9,3,-4,0.25,|b:|d:-1>");
    ASSERT_TRUE(CAppChattingSystem::DecodeItemLink(kTag.substr(3, kTag.size() - 4).c_str(), kBack));
    EXPECT_EQ(kBack.m_iSocketCount, 2);
    EXPECT_EQ(kBack.m_akSockets[0].m_usCode, 40);
    EXPECT_EQ(kBack.m_aiOptionValue3[0], -4);
    EXPECT_EQ(kBack.m_ucInfoFlag, 1);

    std::string kSockets = "2,7||s:6,";
    for (int i = 0; i < 6; ++i)
        kSockets += "1,a,1.00,";
    std::string kOptions = "2,7||f:11,0,";
    for (int i = 0; i < 11; ++i)
        kOptions += "1,2,0.50,";
    for (const std::string& kHostile :
         {kSockets, kOptions, std::string("48,1"), std::string("49,1"), std::string("5,70000"), std::string("5"),
          std::string("5,12|u:999"), std::string("5,12|d:99999999999"), std::string("5,12|s:1,1,ab,1.0,"),
          std::string("5,12|f:1,0,1,2,nan,"), std::string("5,12|z:1"), std::string("5,12|%s%n"), std::string("-1,3")})
        EXPECT_FALSE(CAppChattingSystem::DecodeItemLink(kHostile.c_str(), kBack)) << kHostile;
    EXPECT_FALSE(CAppChattingSystem::DecodeItemLink(nullptr, kBack));
}

TEST_F(ChatWindowsTest, TheLogWritesPlainRowsAndNameTagsOpenThePlayerMenu)
{
    EXPECT_EQ(CAppChattingSystem::PlainText("<n|abc|77> hi <e|3>"), "abc: hi ");
    EXPECT_EQ(CAppChattingSystem::PlainText("a < b <x|y> c"), "a < b  c");
    EXPECT_EQ(CAppChattingSystem::PlainText("<n|abc|1> open <i|5,1"), "abc: open <i|5,1");

    m_kWorld.m_kAccountName = "..\\log/er";
    m_pkChat->AddSystemLine(CAppChattingSystem::CHEAT, "<n|abc|77> hi <e|3>");
    m_pkChat->AddSystemLine(CAppChattingSystem::CHEAT, "%s%n 100%");
    std::string kPath;
    ASSERT_TRUE(m_pkChat->SaveChatLog(&kPath));
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    EXPECT_EQ(fs::path(kPath).filename().string().rfind("loger_[", 0), 0u) << kPath;
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    EXPECT_EQ(kText.str(), "abc: hi \r\n%s%n 100%\r\n");
    EXPECT_EQ(m_kWorld.m_kMessages, std::vector<std::string>{"CHATLOG_SAVE_MSG1"});
    fs::remove_all(fs::path(kPath).parent_path());

    EXPECT_FALSE(m_pkChat->OnNameLinkClicked("Me|5"));
    EXPECT_FALSE(m_pkChat->OnNameLinkClicked(""));
    EXPECT_FALSE(m_pkChat->OnNameLinkClicked("Bob|x"));
    EXPECT_TRUE(m_pkChat->OnNameLinkClicked("Bob|77"));
    EXPECT_EQ(m_kWorld.m_kMenus, std::vector<std::string>{"77 Bob"});
}

TEST_F(ChatWindowsTest, OnlyUpgradesOfEightToTenAreAnnounced)
{
    const CAppIconItemInfo kSeven = Item(5, 12, 7);
    EXPECT_FALSE(m_pkChat->PostItemNotice(0, &kSeven));
    EXPECT_FALSE(m_pkChat->PostItemNotice(0, nullptr));
    const CAppIconItemInfo kEight = Item(5, 12, 8);
    EXPECT_FALSE(m_pkChat->PostItemNotice(2, &kEight));
    EXPECT_TRUE(m_kSender.m_kSent.empty());
    ASSERT_TRUE(m_pkChat->PostItemNotice(0, &kEight));
    ASSERT_EQ(m_kSender.m_kSent.size(), 1u);
    EXPECT_EQ(m_kSender.m_kSent[0].m_iValue, CAppChattingSystem::REINFORCE);
    EXPECT_EQ(m_kSender.m_kSent[0].m_kText, "Me made <i|5,12||u:8|d:-1> +8");
}

// A pet item's tag carries the pet record its icon copies from the pet item: the name and the form, condition and
// term for every pet, level, experience, grade and trait grades for a combat pet; read back, they fill the pet
// record of the tooltip's item record (its skills empty). Pet sections that do not fit the record are refused.
TEST_F(ChatWindowsTest, APetItemsTagCarriesItsPetRecordAndReadsBackIntoIt)
{
    constexpr std::int32_t PET_KIND = 44;
    const auto Pet = [](const char16_t* pcName, std::int32_t iForm)
    {
        CAppIconItemInfo kInfo = Item(PET_KIND, 3, 0);
        kInfo.m_iValue = 66;
        std::uint8_t* pucPet = kInfo.m_kDetail.m_aucData;
        std::memcpy(pucPet, pcName, std::char_traits<char16_t>::length(pcName) * 2);
        const auto Put = [pucPet](std::uint32_t uiAt, auto tValue)
        { std::memcpy(pucPet + uiAt, &tValue, sizeof tValue); };
        pucPet[54] = 12;           // level
        Put(56, 345.5);            // experience
        Put(80, iForm);            // form
        Put(88, std::int32_t(1));  // condition: summoned
        Put(96, std::int32_t(3));  // grade
        Put(112, std::int32_t(0)); // trait grades
        Put(116, std::int32_t(1));
        Put(120, std::int32_t(2));
        Put(148, std::uint32_t(0xFFFFFFFF)); // no term
        return kInfo;
    };
    struct Case
    {
        const char16_t* m_pcName;
        std::int32_t m_iForm;
        const char* m_pcTag;
    } const akCases[] = {
        {u"Pip", 2, "<i|44,3||p:Pip,2,1,-1,12,345.50,3,0,1,2,|d:66>"},
        {u"Pip", 0, "<i|44,3||p:Pip,0,1,-1,|d:66>"},
        {u"", 1, "<i|44,3||p:#,1,1,-1,|d:66>"},
        {u"a|b>", 0, "<i|44,3||p:#,0,1,-1,|d:66>"}, // a name the tag cannot carry
    };
    for (const Case& kCase : akCases)
    {
        const CAppIconItemInfo kPet = Pet(kCase.m_pcName, kCase.m_iForm);
        std::string kTag;
        CAppChattingSystem::EncodeItemLink(&kPet, kTag);
        EXPECT_EQ(kTag, kCase.m_pcTag);
    }

    CAppIconItemInfo kBack;
    ASSERT_TRUE(CAppChattingSystem::DecodeItemLink("44,3||p:Pip,2,1,-1,12,345.50,3,0,1,2,|d:66", kBack));
    const CAppIconItemInfo kPet = Pet(u"Pip", 2);
    const std::uint8_t* pucBack = kBack.m_kDetail.m_aucData;
    for (const std::uint32_t uiAt : {0u, 54u, 80u, 88u, 96u, 112u, 116u, 120u, 148u})
        EXPECT_EQ(std::memcmp(pucBack + uiAt, kPet.m_kDetail.m_aucData + uiAt,
                              uiAt == 0    ? 54
                              : uiAt == 54 ? 1
                                           : 4),
                  0)
            << "offset " << uiAt;
    double dExperience = 0.0;
    std::memcpy(&dExperience, pucBack + 56, sizeof dExperience);
    EXPECT_DOUBLE_EQ(dExperience, 345.5);
    for (std::uint32_t uiSlot = 0; uiSlot < 5; ++uiSlot)
        EXPECT_EQ(pucBack[152 + 2 * uiSlot] & pucBack[153 + 2 * uiSlot], 0xFF) << "skill slot " << uiSlot;
    EXPECT_EQ(kBack.m_iValue, 66);
    // Written again, the same tag.
    std::string kAgain;
    CAppChattingSystem::EncodeItemLink(&kBack, kAgain);
    EXPECT_EQ(kAgain, "<i|44,3||p:Pip,2,1,-1,12,345.50,3,0,1,2,|d:66>");

    // Another kind's pet section is checked and left out of the record.
    ASSERT_TRUE(CAppChattingSystem::DecodeItemLink("5,12||p:Pip,0,1,-1,", kBack));
    EXPECT_EQ(kBack.m_kDetail.m_aucData[0], 0);

    for (const std::string& kHostile :
         {std::string("44,3||p:") + std::string(27, 'n') + ",0,1,-1,", std::string("44,3||p:Pip,2,1,-1,"),
          std::string("44,3||p:Pip,0,1,-1,12,1.00,3,0,1,2,"), std::string("44,3||p:Pip,2,1,-1,256,1.00,3,0,1,2,"),
          std::string("44,3||p:Pip,2,1,-1,12,nan,3,0,1,2,"), std::string("44,3||p:Pip,2,1,-1,12,1e999,3,0,1,2,"),
          std::string("44,3||p:,0,1,-1,"), std::string("44,3||p:Pip,x,1,-1,"), std::string("44,3||p:Pip,0,1,")})
        EXPECT_FALSE(CAppChattingSystem::DecodeItemLink(kHostile.c_str(), kBack)) << kHostile;
}

// The five scroll ranges start at (1, 1, 1) with the value -1; a line refreshes each list's range to (rows,
// max(lines, rows), 1), the player's own line sets each value to its own list's rows, and a page reaches the
// five page states. A row click takes the list of the tab the tab control wrote.
TEST_F(ChatWindowsTest, ScrollRangesFollowTheListsPagesReachTheirItemsAndClicksTheWrittenTab)
{
    const auto Range = [this](CAppChattingSystem::ChatList eList)
    {
        std::uint32_t auiRange[3] = {};
        m_pkChat->GetScrollRangeItem(eList)->GetRange(auiRange[0], auiRange[1], auiRange[2]);
        return std::vector<std::uint32_t>(auiRange, auiRange + 3);
    };
    const auto Value = [this](CAppChattingSystem::ChatList eList)
    { return static_cast<const CAppNumericData*>(m_pkChat->GetScrollRangeItem(eList))->GetUInt(); };
    for (std::uint32_t i = 0; i < CAppChattingSystem::LIST_COUNT; ++i)
    {
        const auto eList = static_cast<CAppChattingSystem::ChatList>(i);
        ASSERT_NE(m_pkChat->GetScrollRangeItem(eList), nullptr);
        EXPECT_EQ(Range(eList), (std::vector<std::uint32_t>{1, 1, 1})) << i;
        EXPECT_EQ(Value(eList), 0xFFFFFFFFu) << i;
    }
    // Player lines differ from SYSTEM ones by colour (row clicks below).
    const fs::path kIni = fs::temp_directory_path() / "chat_tab_colors.ini";
    std::ofstream(kIni) << "[COLOR]\nNORMAL =255,255,255\nSYSTEM=255,255,0\n";
    m_pkChat->LoadColors(kIni.string().c_str());
    fs::remove(kIni);
    m_pkChat->SetVisibleRows(4);
    CAppChatLine kLine;
    std::snprintf(kLine.m_acName, sizeof kLine.m_acName, "Dan");
    kLine.m_iSenderID = 9;
    for (const std::uint8_t ucKind : {0, 0, 0, 0, 0, 4, 1, 1})
    {
        kLine.m_ucKind = ucKind;
        std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "line %d", ucKind);
        m_pkChat->ReceiveChatLine(&kLine);
    }
    // ALL: 8 rows; party: five NORMAL and two PARTY; whisper: the five NORMAL; guild: five.
    EXPECT_EQ(Range(CAppChattingSystem::LIST_ALL), (std::vector<std::uint32_t>{4, 8, 1}));
    EXPECT_EQ(Range(CAppChattingSystem::LIST_PARTY), (std::vector<std::uint32_t>{4, 7, 1}));
    EXPECT_EQ(Range(CAppChattingSystem::LIST_WHISPER), (std::vector<std::uint32_t>{4, 5, 1}));
    m_pkChat->SetVisibleRows(6);
    EXPECT_EQ(Range(CAppChattingSystem::LIST_WHISPER), (std::vector<std::uint32_t>{6, 6, 1}));
    std::snprintf(kLine.m_acName, sizeof kLine.m_acName, "Me");
    kLine.m_ucKind = 0;
    m_pkChat->ReceiveChatLine(&kLine);
    // Each list's value is its own end: the whisper list's six lines, not the ALL list's nine.
    for (std::uint32_t i = 0; i < CAppChattingSystem::LIST_COUNT; ++i)
    {
        const auto eList = static_cast<CAppChattingSystem::ChatList>(i);
        EXPECT_EQ(Value(eList), Range(eList)[1]) << i;
    }
    EXPECT_EQ(Value(CAppChattingSystem::LIST_ALL), 9u);
    EXPECT_EQ(Value(CAppChattingSystem::LIST_WHISPER), 6u);

    m_pkChat->SetPageState(2);
    EXPECT_EQ(m_pkChat->GetPageState(), 2);
    for (std::uint32_t i = 0; i < CAppChattingSystem::LIST_COUNT; ++i)
        EXPECT_EQ(static_cast<const CAppNumericData*>(
                      m_pkChat->GetPageStateItem(static_cast<CAppChattingSystem::ChatList>(i)))
                      ->GetUInt(),
                  2u)
            << i;

    // The tab control writes the tab item: the party tab's eight rows fill it, the first is Dan's; the guild tab's
    // six leave two empty rows above them.
    m_pkChat->SetVisibleRows(8);
    CAppDataItem* pkTab = CAppDataRegistry::GetInstance()->Find("DID_CHAT_UITABINDEX");
    ASSERT_NE(pkTab, nullptr);
    pkTab->SetIntValue(CAppChattingSystem::LIST_GUILD);
    EXPECT_EQ(m_pkChat->GetTabIndex(), CAppChattingSystem::LIST_GUILD);
    EXPECT_FALSE(m_pkChat->OnListItemClicked(1));
    pkTab->SetIntValue(CAppChattingSystem::LIST_PARTY);
    EXPECT_TRUE(m_pkChat->OnListItemClicked(0));
    EXPECT_STREQ(m_pkChat->GetWhisperTarget(), "Dan");
    pkTab->SetIntValue(99);
    EXPECT_EQ(m_pkChat->GetTabIndex(), CAppChattingSystem::LIST_ALL);
}
