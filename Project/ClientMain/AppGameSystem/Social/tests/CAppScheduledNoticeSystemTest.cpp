// Scheduled notices against an injected calendar clock: the window, the line cycle per interval, replacing and
// removing by id, and the ten-line limit.
#include "CAppScheduledNoticeSystem.h"
#include "CAppScheduledNotice.h"
#include "CAppScheduledNoticeServices.h"

#include <gtest/gtest.h>

namespace
{
// Feeds the notice system two separate times: m_llNow decides whether a notice's window is open,
// while the seconds passed to Update decide when its next line is due. Lines that come due arrive
// in m_kShown, which the tests compare in order. The fixture sets the services before a test first
// uses the system.
class ClockAndLines : public CAppScheduledNoticeServices
{
public:
    std::int64_t GetCalendarTime() override { return m_llNow; }
    void ShowNoticeLine(const char* pcText) override { m_kShown.emplace_back(pcText); }

    // Lies inside the default window of 500 to 2000, so notices are active unless a test moves the
    // clock or the window.
    std::int64_t m_llNow = 1000;
    std::vector<std::string> m_kShown;
};

class ScheduledNoticeTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppScheduledNoticeSystem::SetServices(&m_kClock); }
    void TearDown() override
    {
        // m_kClock dies with the fixture while the system is a singleton, so the pointer is
        // withdrawn here.
        CAppScheduledNoticeSystem::SetServices(nullptr);
        CAppScheduledNoticeSystem::DestroyInstance();
    }
    // The tests pass the raw pointer straight to AddNoticeRecord and never delete it themselves.
    static CAppScheduledNotice* Notice(std::uint32_t uiID, std::uint32_t uiInterval, std::vector<std::string> kLines,
                                       std::int64_t llStart = 500, std::int64_t llEnd = 2000)
    {
        return new CAppScheduledNotice(uiID, llStart, llEnd, uiInterval, kLines);
    }

    ClockAndLines m_kClock;
};

TEST_F(ScheduledNoticeTest, LinesCycleOnePerIntervalInsideTheWindowOnly)
{
    CAppScheduledNoticeSystem* pkSystem = CAppScheduledNoticeSystem::GetInstance();
    pkSystem->AddNoticeRecord(Notice(1, 2, {"a", "b", "c"}));
    // First update inside the window shows at once; then a line only after more than two seconds.
    for (int i = 0; i < 6; ++i)
        pkSystem->Update(1.0f);
    // With interval 2 and steps of one second, update 1 shows "a". Updates 2 and 3 reach only 1
    // and 2 seconds, and update 4 passes 2 and shows "b".
    EXPECT_EQ(m_kClock.m_kShown, (std::vector<std::string>{"a", "b"}));
    for (int i = 0; i < 4; ++i)
        pkSystem->Update(1.0f);
    // Update 7 shows "c", and update 10 wraps round to "a".
    EXPECT_EQ(m_kClock.m_kShown, (std::vector<std::string>{"a", "b", "c", "a"}));
    // Leaving the window resets the elapsed time: the next line shows at once when it opens again.
    m_kClock.m_llNow = 3000;
    pkSystem->Update(1.0f);
    EXPECT_EQ(m_kClock.m_kShown.size(), 4u);
    m_kClock.m_llNow = 1500;
    pkSystem->Update(1.0f);
    // Only the elapsed time was reset; the place in the cycle survives, so "b" follows the last
    // "a".
    EXPECT_EQ(m_kClock.m_kShown.back(), "b");
}

TEST_F(ScheduledNoticeTest, ZeroLinesZeroIntervalAndEndedNotices)
{
    const struct
    {
        const char* m_pcName;
        std::uint32_t m_uiInterval;
        std::vector<std::string> m_kLines;
        std::int64_t m_llEnd;
        std::size_t m_stShownAfterFour;
    } akCases[] = {
        {"no lines", 0, {}, 2000, 0},
        {"interval 0 shows every update", 0, {"x", "y"}, 2000, 4},
        {"ended notice shows nothing", 0, {"x"}, 999, 0},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        m_kClock.m_kShown.clear();
        CAppScheduledNoticeSystem* pkSystem = CAppScheduledNoticeSystem::GetInstance();
        // All cases share one system and the id 7, so each starts from an empty store.
        pkSystem->RemoveAllNotices();
        pkSystem->AddNoticeRecord(Notice(7, kCase.m_uiInterval, kCase.m_kLines, 500, kCase.m_llEnd));
        for (int i = 0; i < 4; ++i)
            pkSystem->Update(0.25f);
        EXPECT_EQ(m_kClock.m_kShown.size(), kCase.m_stShownAfterFour);
        // An ended notice stays stored.
        EXPECT_NE(pkSystem->Find(7), nullptr);
    }
}

TEST_F(ScheduledNoticeTest, ReplacingRestartsAtTheFirstLineAndRemovingStopsIt)
{
    CAppScheduledNoticeSystem* pkSystem = CAppScheduledNoticeSystem::GetInstance();
    pkSystem->AddNoticeRecord(Notice(3, 0, {"one", "two", "three"}));
    pkSystem->Update(0.5f);
    pkSystem->Update(0.5f);
    EXPECT_EQ(pkSystem->Find(3)->GetNextLine(), 2u);
    pkSystem->AddNoticeRecord(Notice(3, 0, {"new one", "new two"}));
    EXPECT_EQ(pkSystem->GetCount(), 1u);
    pkSystem->Update(0.5f);
    EXPECT_EQ(m_kClock.m_kShown.back(), "new one");
    pkSystem->RemoveNoticeRecord(3);
    // An unknown id and a null notice are both ignored: the count still ends at 0.
    pkSystem->RemoveNoticeRecord(99);
    pkSystem->AddNoticeRecord(nullptr);
    pkSystem->Update(0.5f);
    EXPECT_EQ(pkSystem->GetCount(), 0u);
    EXPECT_EQ(m_kClock.m_kShown.size(), 3u);
}

TEST_F(ScheduledNoticeTest, ANoticeKeepsAtMostTenLines)
{
    std::vector<std::string> kLines;
    for (int i = 0; i < 11; ++i)
        kLines.push_back("line " + std::to_string(i));
    CAppScheduledNotice kNotice(1, 0, 5000, 0, kLines);
    EXPECT_EQ(kNotice.GetLineCount(), 10u);
    for (int i = 0; i < 11; ++i)
        kNotice.Update(0.1f, m_kClock);
    EXPECT_EQ(m_kClock.m_kShown.back(), "line 0");
}
} // namespace
