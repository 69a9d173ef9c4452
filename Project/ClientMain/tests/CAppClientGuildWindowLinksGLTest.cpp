// The guild window of the demo layouts on the offscreen GL device, driven through the client's guild window links:
// a master's window shows the guild's data, the member rows with their online marks and every grade's button; a
// basic member's window keeps only the leave button, and the notice and introduction editors' buttons go.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CAppClientGuildWindowLinks.h"
#include "CAppDataRegistry.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildInfo.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildSystem.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "CAppWordFilter.h"
#include "GuildTestFakes.h"
#include "NiTestPixelCount.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIManagersTeardown.h"

namespace
{
// The window's place in the demo layout and its member list's rows (at 10, 132 in it, 26 apart).
constexpr std::int32_t GUILD_WINDOW_X = 222, GUILD_WINDOW_Y = 90;
constexpr std::int32_t MEMBER_ROW_Y = 132, MEMBER_ROW_STEP = 26;

struct Member
{
    std::uint32_t m_uiID;
    std::uint32_t m_uiGrade;
    const char* m_pcName;
    bool m_bOnline;
};

// The 458-byte guild record of the character data: guild 300, "Harbour Watch", grade 1, the member grade given.
guildtest::Payload GuildRecord(std::uint32_t uiMemberGrade)
{
    guildtest::Payload kRecord;
    kRecord.U32(0).U32(300).U32(1001).Wide("Harbour Watch", 19).U32(1).U32(uiMemberGrade).U32(12).U32(3400);
    kRecord.Wide("Muster on the quay", 129).Wide("Sailors", 65).U32(3u << 16);
    return kRecord;
}

// The member list (17, 87): result, count, then 81-byte records.
guildtest::Payload MemberList(const std::vector<Member>& kMembers)
{
    guildtest::Payload kList;
    kList.U32(0).U8(static_cast<std::uint8_t>(kMembers.size()));
    for (const Member& kMember : kMembers)
    {
        kList.U32(kMember.m_uiID).U32(kMember.m_uiGrade).Wide(kMember.m_pcName, 27).U8(12).U8(4).U32(1);
        kList.U8(kMember.m_bOnline ? 1 : 0).U32(0).U32(kMember.m_bOnline ? kMember.m_uiID : 0).U32(0xFFFFFFFFu);
    }
    return kList;
}

class GuildWindowGLTest : public UIGLTest
{
protected:
    GuildWindowGLTest() : UIGLTest(1024, 500), m_kRequests(m_kLog), m_kWorld(m_kLog) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        const std::string kGenerator = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const std::string kCommand = kGenerator + " --ui '" + m_kFolder.Path("Texture") + "'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        CreateDataRegistries();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/",
                      m_kFolder.Path("Texture").c_str());
        const char* const pcSource = "1\tNORMAL\tGUILDDISBAND\tDisband\r\n2\tNORMAL\tGUILDLEAVE\tLeave\r\n"
                                     "3\tNORMAL\tGUILDINVITE\tInvite\r\n4\tNORMAL\tJOINACCEPT\tAccept\r\n"
                                     "5\tNORMAL\tJOINREFUSAL\tRefuse\r\n";
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage(pcSource, kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        CAppWordFilter::CreateEmptyFilters();
        CAppGuildRequests::Set(&m_kRequests);
        CAppGuildWorld::Set(&m_kWorld);
        CAppClientGuildWindowLinks::Install();
        // The guild window's items exist before the layout links to them.
        m_pkGuild = CAppGuildSystem::GetInstance();
        const std::string kLayout = TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/Guild.xml";
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2));
        m_pkWindow = CAppUIManager::GetInstance()->FindForm(CAppGuildSystem::FORM);
        ASSERT_NE(m_pkWindow, nullptr);
    }
    void TearDown() override
    {
        CAppGuildSystem::DestroyInstance();
        CAppClientGuildWindowLinks::Uninstall();
        CAppGuildRequests::Set(nullptr);
        CAppGuildWorld::Set(nullptr);
        DestroyUIManagers();
        CAppWordFilter::DestroyWordFilters();
        CAppStringTable::DestroyInstance();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        UIGLTest::TearDown();
    }

    // The guild record and the member list taken, the window bound, shown and drawn.
    void DrawWindow(std::uint32_t uiMemberGrade, const std::vector<Member>& kMembers)
    {
        const guildtest::Payload kRecord = GuildRecord(uiMemberGrade);
        ASSERT_EQ(kRecord.Size(), 458u);
        ASSERT_TRUE(m_pkGuild->LoadGuildRecord(kRecord.Data(), kRecord.Size(), false));
        const guildtest::Payload kList = MemberList(kMembers);
        ASSERT_TRUE(CAppGuildMemberInfoSystem::GetInstance()->LoadMemberList(kList.Data(), kList.Size()));
        m_pkGuild->Refresh();
        m_pkGuild->ShowGuildForm(true);
        ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkWindow}));
        m_kPicture = Picture();
    }
    template <class TTest>
    std::int32_t Count(std::int32_t iX0, std::int32_t iY0, std::int32_t iX1, std::int32_t iY1, TTest&& kTest) const
    {
        return std::int32_t(CountPixelsIf(m_kPicture, std::uint32_t(GUILD_WINDOW_X + iX0),
                                          std::uint32_t(GUILD_WINDOW_Y + iY0), std::uint32_t(iX1 - iX0),
                                          std::uint32_t(iY1 - iY0), kTest));
    }
    // A button's caption in the button row (y 368, 20 high).
    std::int32_t Caption(std::int32_t iX, std::int32_t iWidth) const
    {
        return Count(iX, 368, iX + iWidth, 388, IsGold);
    }
    static bool IsGold(int r, int g, int b) { return r > 140 && g > 120 && r > b + 60; }
    static bool IsLight(int r, int g, int b) { return r + g + b > 420; }
    static bool IsMark(int r, int g, int b) { return r > 180 && g > 90 && g < 190 && b < 90; }

    TestFolder m_kFolder;
    guildtest::CallLog m_kLog;
    guildtest::FakeRequests m_kRequests;
    guildtest::FakeWorld m_kWorld;
    CAppGuildSystem* m_pkGuild = nullptr;
    UIForm* m_pkWindow = nullptr;
    NiTestPicture m_kPicture;
};

const std::vector<Member> TEN_MEMBERS = {
    {1001, 5, "Arden", true},    {2101, 4, "Corwen", true}, {2102, 3, "Ysolde", false}, {2103, 1, "Bramble", true},
    {2104, 2, "Fenwick", false}, {2105, 1, "Marlow", true}, {2106, 1, "Pellam", false}, {2107, 1, "Quill", true},
    {2108, 1, "Rhoswen", false}, {2109, 1, "Tobin", true},
};

TEST_F(GuildWindowGLTest, TheMastersWindowShowsTheGuildItsMemberRowsAndEveryButton)
{
    ASSERT_NO_FATAL_FAILURE(DrawWindow(5, TEN_MEMBERS));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetGuildName(), "Harbour Watch");
    // The guild's name (70, 30), its grade text "4" (312, 30) and the notice (70, 72) in white.
    EXPECT_GT(Count(70, 30, 250, 48, IsLight), 40) << "the name";
    EXPECT_GT(Count(312, 30, 342, 48, IsLight), 3) << "the grade text";
    EXPECT_GT(Count(70, 72, 572, 90, IsLight), 40) << "the notice";
    // Eight rows of the ten members, each with its name; the online mark filled exactly for the online ones.
    for (std::int32_t i = 0; i < 8; ++i)
    {
        const std::int32_t iY = MEMBER_ROW_Y + i * MEMBER_ROW_STEP;
        EXPECT_GT(Count(30, iY, 180, iY + 24, IsLight), 15) << "member row " << i;
        const std::int32_t iMark = Count(340, iY, 358, iY + 24, IsMark);
        if (TEN_MEMBERS[std::size_t(i)].m_bOnline)
            EXPECT_GT(iMark, 30) << "member row " << i;
        else
            EXPECT_LT(iMark, 3) << "member row " << i;
    }
    // The grade order's gold digit in the master's row, none beyond the rows shown.
    EXPECT_GT(Count(10, MEMBER_ROW_Y, 26, MEMBER_ROW_Y + 24, IsGold), 3);
    // The master's buttons: disband (in the leave button's place), invite, the editors', accept and refuse.
    for (const auto& [iX, iWidth] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {8, 64}, {78, 64}, {148, 64}, {218, 64}, {384, 90}, {482, 90}})
        EXPECT_GT(Caption(iX, iWidth), 10) << "the button at " << iX;
}

TEST_F(GuildWindowGLTest, ABasicMembersWindowKeepsOnlyTheLeaveButton)
{
    ASSERT_NO_FATAL_FAILURE(DrawWindow(1, TEN_MEMBERS));
    EXPECT_GT(Caption(8, 64), 10) << "leave";
    for (const auto& [iX, iWidth] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{78, 64}, {148, 64}, {218, 64}, {384, 90}, {482, 90}})
        EXPECT_EQ(Caption(iX, iWidth), 0) << "the button at " << iX;
    // The emblem window's button stays for every grade.
    EXPECT_GT(Caption(288, 64), 10) << "emblem";
}
} // namespace
