// The ranking window against a recording fake: the 3-second opening behind its notice, a second open while it
// runs, open while shown, the page's place on the screen, and the opening without a page address.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAppRankingServices.h"
#include "CAppRankingSystem.h"

namespace
{
// Drives the ranking window's opening, placement and closing through a fake that turns each action
// into a text line in one log, so an expectation checks the calls and their order together. Screen
// and address queries are answered from fixed values and fields and leave no line. Time moves only
// by what a test passes to Update, so nothing really waits. The fixture gives each test its own
// system instance, bound to its own fake.
class FakeRankingServices : public CAppRankingServices
{
public:
    void ShowNotice(const char* pcKey) override { m_kLog.push_back(std::string("notice ") + pcKey); }
    void CloseNotice() override { m_kLog.push_back("notice closed"); }
    void GetScreen(std::int32_t& iWidth, std::int32_t& iHeight, bool& bWindowed, std::int32_t& iCaption) override
    {
        iWidth = 1024;
        iHeight = 768;
        bWindowed = m_bWindowed;
        iCaption = 19;
    }
    std::string GetPageAddress() override { return m_kAddress; }
    bool OpenPage(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight,
                  const std::string& kAddress) override
    {
        m_kLog.push_back("page " + std::to_string(iX) + "," + std::to_string(iY) + " " + std::to_string(iWidth) + "x" +
                         std::to_string(iHeight) + " " + kAddress);
        return true;
    }
    void MovePage(std::int32_t iX, std::int32_t iY) override
    {
        m_kLog.push_back("move " + std::to_string(iX) + "," + std::to_string(iY));
    }
    void ClosePage() override { m_kLog.push_back("page closed"); }
    void ShowFrame(bool bShow) override { m_kLog.push_back(bShow ? "frame" : "no frame"); }
    void PauseGame(bool bPause) override { m_kLog.push_back(bPause ? "paused" : "resumed"); }

    // Empties the log as it returns it, so each expectation sees only the calls made since the
    // previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> kLog;
        kLog.swap(m_kLog);
        return kLog;
    }
    std::vector<std::string> m_kLog;
    std::string m_kAddress = "http://127.0.0.1/ranking";
    bool m_bWindowed = false;
};
using RankingLog = std::vector<std::string>;
} // namespace

class RankingSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppRankingSystem::SetServices(&m_kServices);
        m_pkRanking = CAppRankingSystem::GetInstance();
    }
    void TearDown() override
    {
        // The instance goes before its services are unset, and with it the offset and any running
        // countdown, which would otherwise reach the next test.
        CAppRankingSystem::DestroyInstance();
        CAppRankingSystem::SetServices(nullptr);
    }
    FakeRankingServices m_kServices;
    CAppRankingSystem* m_pkRanking = nullptr;
};

TEST_F(RankingSystemTest, TheOpeningWaitsThreeSecondsAndASecondOpenDoesNothing)
{
    m_pkRanking->Open();
    EXPECT_EQ(m_kServices.Take(), RankingLog({"notice OPEN_RANKING_MSG"}));
    m_pkRanking->Update(1.5f);
    m_pkRanking->Open(); // within the 3 s
    // The sum is now exactly 3.0 s and the page is still closed: the wait must be exceeded, not
    // just reached. Had the second Open restarted the count, the next 0.1 s would give only 1.6 s
    // and no page.
    m_pkRanking->Update(1.5f);
    EXPECT_EQ(m_kServices.Take(), RankingLog());
    EXPECT_FALSE(m_pkRanking->IsPageOpen());
    m_pkRanking->Update(0.1f);
    // 1024 x 768 full screen, no offset: (136, 184).
    EXPECT_EQ(m_kServices.Take(),
              RankingLog({"notice closed", "page 136,184 752x400 http://127.0.0.1/ranking", "frame", "paused"}));
    EXPECT_TRUE(m_pkRanking->IsPageOpen());
    // Open while shown closes.
    m_pkRanking->Open();
    EXPECT_EQ(m_kServices.Take(), RankingLog({"page closed", "resumed", "no frame"}));
    EXPECT_FALSE(m_pkRanking->IsPageOpen());
    EXPECT_FALSE(m_pkRanking->IsOpening());
}

TEST_F(RankingSystemTest, ThePagePlacementFollowsTheWindowAndTheOffset)
{
    // The middle is (1024 - 752) / 2 = 136 and (768 - 400) / 2 = 184. Windowed mode adds 3 across
    // and 22 down, the caption's 19 plus 3, giving 139 and 206. Offsets are added as they are, so
    // -1 is an ordinary offset and not a mark for "none".
    struct Case
    {
        bool m_bWindowed;
        std::int32_t m_iOffsetX, m_iOffsetY, m_iX, m_iY;
    } const akCases[] = {{true, 0, 0, 139, 206}, {false, 10, -20, 146, 164}, {false, -1, -1, 135, 183}};
    std::int32_t iNoneX = 0, iNoneY = 0;
    m_pkRanking->GetPlace(iNoneX, iNoneY); // no offset given yet: the middle
    EXPECT_EQ(iNoneX, 136);
    EXPECT_EQ(iNoneY, 184);
    for (const Case& kCase : akCases)
    {
        m_kServices.m_bWindowed = kCase.m_bWindowed;
        m_pkRanking->SetOffset(kCase.m_iOffsetX, kCase.m_iOffsetY);
        std::int32_t iX = 0, iY = 0;
        m_pkRanking->GetPlace(iX, iY);
        EXPECT_EQ(iX, kCase.m_iX);
        EXPECT_EQ(iY, kCase.m_iY);
    }
    // An open page moves with a new offset.
    m_pkRanking->SetOffset(0, 0);
    m_pkRanking->Open();
    m_pkRanking->Update(3.5f);
    // Drops the opening's lines, so that the move is the only call left to compare.
    m_kServices.Take();
    m_pkRanking->SetOffset(4, 4);
    EXPECT_EQ(m_kServices.Take(), RankingLog({"move 140,188"}));
}

TEST_F(RankingSystemTest, WithoutAPageAddressTheNoticeShowsAndCloses)
{
    m_kServices.m_kAddress.clear();
    m_pkRanking->Open();
    m_pkRanking->Update(3.5f);
    // No frame or pause line may appear: without a page the game keeps running.
    EXPECT_EQ(m_kServices.Take(), RankingLog({"notice OPEN_RANKING_MSG", "notice closed"}));
    EXPECT_FALSE(m_pkRanking->IsPageOpen());
    // And a later open starts over.
    m_pkRanking->Open();
    // The new notice shows that the failed opening left neither a countdown, which would swallow
    // this call, nor a shown state, which would turn it into a close.
    EXPECT_EQ(m_kServices.Take(), RankingLog({"notice OPEN_RANKING_MSG"}));
}
