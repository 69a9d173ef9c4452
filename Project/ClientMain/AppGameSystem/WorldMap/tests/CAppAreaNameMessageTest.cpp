// The area-name message: queueing during a map change, the second line by area type and mode, the registry
// entry that replaces itself and expires, and the music only for messages shown at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CAppAreaNameMessage.h"
#include "CAppDevDataControlManager.h"
#include "CAppFontManager.h"
#include "CAppFrameTimer.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppTimeLimitObjectManager.h"

namespace
{
std::vector<std::string>& MusicPlayed()
{
    static std::vector<std::string> s_kPlayed;
    return s_kPlayed;
}
void RecordMusic(const char* pcCode)
{
    MusicPlayed().push_back(pcCode);
}

CAppAreaNameMessage::Entry MakeEntry(const char* pcCode, std::uint8_t ucType, std::uint8_t ucDiscovery = 0)
{
    CAppAreaNameMessage::Entry kEntry{};
    kEntry.m_ucType = ucType;
    kEntry.m_ucDiscovery = ucDiscovery;
    // At most the code size is copied; the field keeps its terminator.
    std::memcpy(kEntry.m_acCode, pcCode, std::min<std::size_t>(std::strlen(pcCode), CAppAreaNameMessage::CODE_SIZE));
    return kEntry;
}
} // namespace

class CAppAreaNameMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MusicPlayed().clear();
        CAppAreaNameMessage::SetMusicFunction(&RecordMusic);
        m_pkMaps = new CAppMapInfoTable;
        for (const char* pcCode : {"A_ONE", "A_TWO"})
            m_pkMaps->AddRecord(new CAppMapInfo(static_cast<std::int32_t>(m_pkMaps->GetRecordCount() + 1), 0, pcCode));
        m_pkMessage = CAppAreaNameMessage::GetInstance();
        m_pkManager = CAppTimeLimitObjectManager::GetInstance();
    }
    void TearDown() override
    {
        CAppAreaNameMessage::DestroyInstance();
        CAppTimeLimitObjectManager::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        CAppFontManager::DestroyInstance();
        // The frame timer reports its rate to the developer panel.
        CAppDevDataControlManager::DestroyInstance();
        CAppAreaNameMessage::SetMusicFunction(nullptr);
    }
    float Now() const { return CAppFrameTimer::GetGlobal().GetAccumTime(); }
    void Advance(float fSeconds)
    {
        CAppFrameTimer::GetGlobal().Advance(fSeconds);
        m_pkManager->Update(Now(), fSeconds);
    }

    CAppMapInfoTable* m_pkMaps = nullptr;
    CAppAreaNameMessage* m_pkMessage = nullptr;
    CAppTimeLimitObjectManager* m_pkManager = nullptr;
};

TEST_F(CAppAreaNameMessageTest, MessageDuringAMapChangeShowsAtFlushForItsOwnTimeWithoutMusic)
{
    m_pkMessage->SetReady();
    m_pkMessage->SetNotReady();
    m_pkMessage->OnAreaEntered(MakeEntry("A_ONE", 5), CAppAreaNameMessage::SHOW_SECONDS);
    EXPECT_EQ(m_pkMessage->GetPendingCount(), 1u);
    EXPECT_EQ(m_pkManager->GetCount(), 0u);
    Advance(3.0f);
    m_pkMessage->FlushPending();
    EXPECT_TRUE(m_pkMessage->IsReady());
    EXPECT_EQ(m_pkMessage->GetPendingCount(), 0u);
    EXPECT_STREQ(m_pkMessage->GetAreaCodeText(), "A_ONE");
    EXPECT_EQ(m_pkManager->FindByName("TimeLimitObjAreaName"), m_pkMessage);
    EXPECT_TRUE(MusicPlayed().empty());
    Advance(4.9f);
    EXPECT_EQ(m_pkManager->GetCount(), 1u);
    Advance(0.2f);
    EXPECT_EQ(m_pkManager->GetCount(), 0u);
    // The message is not owned: it lives on and shows the next area, now with its music.
    m_pkMessage->OnAreaEntered(MakeEntry("A_TWO", 5), CAppAreaNameMessage::SHOW_SECONDS);
    EXPECT_EQ(m_pkManager->FindByName("TimeLimitObjAreaName"), m_pkMessage);
    EXPECT_EQ(MusicPlayed(), std::vector<std::string>{"A_TWO"});
}

TEST_F(CAppAreaNameMessageTest, SecondLineFollowsTheTypeAndThePreviousType)
{
    m_pkMessage->SetReady();
    const struct
    {
        std::uint8_t m_ucType;
        const char* m_pcLine;
    } akCases[] = {
        {1, "DISCOVERYMSG2"}, // right after SetReady
        {2, ""},              // entered flag cleared by the first message
        {6, "DISCOVERYMSG2"},
        {5, "DISCOVERYMSG3"}, // after 6
        {7, "DISCOVERYMSG2"},
        {5, "DISCOVERYMSG2"}, // after 7
        {7, "DISCOVERYMSG2"},
        {6, "DISCOVERYMSG4"}, // after 7
        {8, "DISCOVERMSG_PK_SYSTEM_02"},
        {11, "DISCOVERMSG_PK_SYSTEM_02"},
        {9, "DISCOVERMSG_PK_SYSTEM_01"},
        {4, ""},
        {10, ""},
    };
    for (const auto& kCase : akCases)
    {
        m_pkMessage->OnAreaEntered(MakeEntry("A_ONE", kCase.m_ucType), 5.0f);
        EXPECT_EQ(m_pkMessage->GetSecondLineText(), kCase.m_pcLine) << int(kCase.m_ucType);
        EXPECT_EQ(m_pkMessage->GetAreaType(), kCase.m_ucType);
    }
    EXPECT_EQ(m_pkMessage->GetMessageMode(), 1);
    // SetReady again: types 1 to 3 get their line once more, for one message.
    m_pkMessage->SetReady();
    m_pkMessage->OnAreaEntered(MakeEntry("A_TWO", 3), 5.0f);
    EXPECT_EQ(m_pkMessage->GetSecondLineText(), "DISCOVERYMSG2");
    m_pkMessage->OnAreaEntered(MakeEntry("A_TWO", 3), 5.0f);
    EXPECT_EQ(m_pkMessage->GetSecondLineText(), "");
    // Two messages in a row keep one registry entry.
    EXPECT_EQ(m_pkManager->GetCount(), 1u);
}

TEST_F(CAppAreaNameMessageTest, DiscoveryModeAlwaysShowsTheDiscoveryLineAndUnknownAreasKeepTheTexts)
{
    m_pkMessage->SetReady();
    m_pkMessage->OnAreaEntered(MakeEntry("A_ONE", 6, 1), 5.0f);
    EXPECT_EQ(m_pkMessage->GetMessageMode(), 0);
    EXPECT_EQ(m_pkMessage->GetSecondLineText(), "DISCOVERYMSG1");
    m_pkMessage->OnAreaEntered(MakeEntry("A_TWO", 9), 5.0f);
    EXPECT_EQ(m_pkMessage->GetSecondLineText(), "DISCOVERYMSG1");
    EXPECT_EQ(m_pkMessage->GetAreaType(), 0);
    // A code of twelve letters without a terminator and a code the table lacks change nothing.
    CAppAreaNameMessage::Entry kLong = MakeEntry("ABCDEFGHIJKLMNOP", 9);
    EXPECT_FALSE(m_pkMessage->Show(kLong.m_acCode, 0, 9));
    EXPECT_STREQ(m_pkMessage->GetAreaCodeText(), "A_TWO");
    EXPECT_FALSE(m_pkMessage->Show(nullptr, 0, 9));
}
