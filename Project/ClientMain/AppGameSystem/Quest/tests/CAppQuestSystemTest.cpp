// The quest system's NPC marks and speech over a recorded world: computing a mark clears the NPC's balloon first
// and lets a class-change NPC say its balloon; merchants and guards refresh by id, other objects do not; the mark
// is kept for the code and shown on the NPC; speech refuses empty texts and texts starting with a full stop or a
// space.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CAppQuestSystem.h"

namespace questtest
{
class RecordingWorld : public CAppQuestNpcWorld
{
public:
    struct Npc
    {
        std::string m_kCode;
        std::int32_t m_iTableType;
        std::string m_kClassBalloon;
    };

    bool FindQuestNpc(const char* pcCode, std::uint32_t& uiObjectID) override
    {
        for (const auto& kEntry : m_kNpcs)
            if (kEntry.second.m_kCode == pcCode)
            {
                uiObjectID = kEntry.first;
                return true;
            }
        return false;
    }
    bool GetObjectCode(std::uint32_t uiObjectID, std::string& kCode, std::int32_t& iTableType) override
    {
        const auto kFound = m_kNpcs.find(uiObjectID);
        if (kFound == m_kNpcs.end())
            return false;
        kCode = kFound->second.m_kCode;
        iTableType = kFound->second.m_iTableType;
        return true;
    }
    void ForEachNpc(const std::function<void(std::uint32_t)>& kVisit) override
    {
        for (const auto& kEntry : m_kNpcs)
            kVisit(kEntry.first);
    }
    void ClearNpcBalloon(std::uint32_t uiObjectID) override { m_kEvents.push_back("clear " + Id(uiObjectID)); }
    bool ShowNpcBalloon(std::uint32_t uiObjectID, const char* pcText) override
    {
        m_kEvents.push_back("say " + Id(uiObjectID) + " " + pcText);
        return true;
    }
    void SetNpcQuestMark(std::uint32_t uiObjectID, std::int32_t iMark) override
    {
        m_kEvents.push_back("mark " + Id(uiObjectID) + " " + std::to_string(iMark));
    }
    std::string GetClassChangeBalloon(std::uint32_t uiObjectID) override { return m_kNpcs[uiObjectID].m_kClassBalloon; }
    // No balloon is up, no map is loaded and file names stay as given.
    bool IsNpcBalloonShown(std::uint32_t) override { return false; }
    bool GetCurrentMap(std::string&, std::string&) override { return false; }
    std::string GetLocalizedFileName(const char* pcFile) override { return pcFile ? pcFile : ""; }

    static std::string Id(std::uint32_t uiObjectID) { return std::to_string(uiObjectID); }

    std::map<std::uint32_t, Npc> m_kNpcs;
    std::vector<std::string> m_kEvents;
};
} // namespace questtest

class CAppQuestSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppQuestSystem::SetWorld(&m_kWorld); }
    void TearDown() override
    {
        CAppQuestSystem::SetWorld(nullptr);
        CAppQuestSystem::DestroyInstance();
    }
    questtest::RecordingWorld m_kWorld;
};

TEST_F(CAppQuestSystemTest, MarksClearTheBalloonAndAClassChangeNpcSaysItsBalloon)
{
    m_kWorld.m_kNpcs[10] = {"warmaster", 2, "Become a guardian"};
    m_kWorld.m_kNpcs[11] = {"guard01", 4, ""};
    m_kWorld.m_kNpcs[12] = {"citizen", 5, "never said"};
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();

    struct Case
    {
        std::uint32_t m_uiID;
        std::vector<std::string> m_kEvents;
    };
    const Case akCases[] = {
        {10, {"clear 10", "say 10 Become a guardian", "mark 10 4"}},
        {11, {"clear 11", "mark 11 4"}},
        {12, {}}, // a citizen is neither merchant nor guard
        {99, {}}, // unknown
    };
    for (const Case& kCase : akCases)
    {
        m_kWorld.m_kEvents.clear();
        pkQuests->RefreshNpcMarkById(kCase.m_uiID);
        EXPECT_EQ(m_kWorld.m_kEvents, kCase.m_kEvents) << kCase.m_uiID;
    }
    EXPECT_EQ(pkQuests->GetNpcMark("warmaster"), CAppQuestSystem::MARK_NONE);
    EXPECT_EQ(pkQuests->GetNpcMark("citizen"), -1);
    EXPECT_FLOAT_EQ(pkQuests->GetSpeechTime(), CAppQuestSystem::SPEECH_SECONDS);

    // Every NPC of the world, the citizen too.
    m_kWorld.m_kEvents.clear();
    pkQuests->RefreshAllNpcMarks();
    EXPECT_EQ(m_kWorld.m_kEvents.size(), 8u);
    EXPECT_EQ(pkQuests->GetNpcMark("citizen"), CAppQuestSystem::MARK_NONE);
}

TEST_F(CAppQuestSystemTest, SpeechRefusesEmptyAndMarkedTexts)
{
    m_kWorld.m_kNpcs[10] = {"warmaster", 2, ""};
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    for (const char* pcText : {static_cast<const char*>(nullptr), "", ".hidden", " blank"})
        EXPECT_FALSE(pkQuests->ShowNpcSpeech(10, pcText)) << (pcText ? pcText : "null");
    EXPECT_TRUE(m_kWorld.m_kEvents.empty());
    EXPECT_FLOAT_EQ(pkQuests->GetSpeechTime(), 0.0f);
    EXPECT_TRUE(pkQuests->ShowNpcSpeech(10, "Hello"));
    EXPECT_EQ(m_kWorld.m_kEvents, std::vector<std::string>{"say 10 Hello"});
    // Without the world nothing is found or said.
    CAppQuestSystem::SetWorld(nullptr);
    EXPECT_FALSE(pkQuests->ShowNpcSpeech(10, "Hello"));
    EXPECT_EQ(pkQuests->ComputeNpcMark("warmaster", -1), CAppQuestSystem::MARK_NONE);
}

// The level window: the sea level for a sea quest, the land level otherwise; a limit kind below 2 bounds the level
// from above, kind 2 leaves it open; an unknown code is never in range.
TEST_F(CAppQuestSystemTest, LevelWindowUsesTheQuestsLevelKindAndItsLimit)
{
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    const auto Add = [pkQuests](const char* pcCode, std::int32_t iKind, std::uint16_t usLevel, std::int32_t iLimitKind,
                                std::uint16_t usLimit)
    {
        CQuestInfo kInfo;
        kInfo.m_kCode = pcCode;
        kInfo.m_iSourceType = CQuestInfo::SOURCE_NPC;
        kInfo.m_iLevelKind = iKind;
        kInfo.m_usLevel = usLevel;
        kInfo.m_iLevelLimitKind = iLimitKind;
        kInfo.m_usLevelLimit = usLimit;
        ASSERT_TRUE(pkQuests->AddQuestInfo(kInfo));
    };
    Add("land", 0, 10, 0, 20);
    Add("sea", 1, 10, 1, 20);
    Add("open", 0, 10, 2, 5);
    Add("nolevel", 2, 0, 2, 0);
    const struct
    {
        const char* m_pcCode;
        std::int32_t m_iLand;
        std::int32_t m_iSea;
        bool m_bInRange;
    } akCases[] = {{"land", 10, 0, true},   {"land", 20, 0, true},     {"land", 9, 15, false},
                   {"land", 21, 15, false}, {"sea", 0, 10, true},      {"sea", 15, 21, false},
                   {"sea", 15, 9, false},   {"open", 10, 0, true},     {"open", 99, 0, true},
                   {"open", 9, 50, false},  {"nolevel", 0, 0, true},   {"missing", 50, 50, false}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(pkQuests->IsLevelInRange(kCase.m_iLand, kCase.m_iSea, kCase.m_pcCode), kCase.m_bInRange)
            << kCase.m_pcCode << " " << kCase.m_iLand << "/" << kCase.m_iSea;
    EXPECT_FALSE(pkQuests->IsLevelInRange(50, 50, nullptr));
}
