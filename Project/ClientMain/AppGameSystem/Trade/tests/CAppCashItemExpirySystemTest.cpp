// The cash-item expiry warnings and notices on an injected system clock and client clock: the step each time
// left gives, the messages a scheduled item shows as time passes, the storages that are never warned, the places
// of stacked notices and the ids that close them.
#include "CAppCashItemExpirySystem.h"

#include "CAppItemBase.h"
#include "CAppItemDateServices.h"
#include "CAppItemDateWarningTimer.h"
#include "ShopFixture.h"

namespace
{
// Wall clock in whole seconds, shared by the tests of this file and not reset in SetUp. A test may
// therefore start at the time an earlier one reached, so expiry times are given relative to it and
// not as fixed numbers.
std::int64_t s_iNow = 1000000;
std::int64_t TestNow()
{
    return s_iNow;
}

// Keeps warning texts and closed ids in one list, in call order, and opened notices in another. A
// test that reads m_kLines thus also sees that nothing else was shown or closed in between.
class RecordingItemDateServices : public CAppItemDateServices
{
public:
    std::vector<std::string> m_kLines;
    std::vector<CAppItemDateNotice> m_kOpened;
    float m_fTime = 0.0f;
    // Each key but "MINUTE" reads as "h", so an expected text such as "30 min" or "3 h" also
    // proves which unit was chosen.
    std::string GetText(const char* pcKey) override { return std::string(pcKey) == "MINUTE" ? "min" : "h"; }
    void ShowDateLimit(const std::string& kItemName, const std::string& kTimeText) override
    {
        m_kLines.push_back(kItemName + " " + kTimeText);
    }
    float GetClientTime() override { return m_fTime; }
    void GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight) override
    {
        iWidth = 800;
        iHeight = 600;
    }
    bool GetNoticeTemplateRect(std::int32_t& iX, std::int32_t& iY, std::int32_t& iWidth, std::int32_t& iHeight) override
    {
        // The template sticks out on purpose: 770 + 40 = 810 is past the 800 wide screen, while
        // 200 + 380 = 580 leaves only 20 pixels below it. Both limits are thus reached within
        // three notices.
        iX = 770;
        iY = 200;
        iWidth = 40;
        iHeight = 380;
        return true;
    }
    void OpenNoticeForm(const CAppItemDateNotice& kNotice) override { m_kOpened.push_back(kNotice); }
    void CloseNoticeForm(std::int32_t iID) override { m_kLines.push_back("closed " + std::to_string(iID)); }
};
} // namespace

class CashItemExpiryTest : public ShopFixture
{
protected:
    RecordingItemDateServices m_kDates;

    // The clock and the services are in place before a test first asks for the system's instance.
    void SetUp() override
    {
        ShopFixture::SetUp();
        CAppItemBase::SetClock(&TestNow);
        CAppCashItemExpirySystem::SetServices(&m_kDates);
    }
    // The system goes first, while its services object is still set. The static pointers are then
    // cleared, because m_kDates dies with the fixture and they would outlast it.
    void TearDown() override
    {
        CAppCashItemExpirySystem::DestroyInstance();
        CAppCashItemExpirySystem::SetServices(nullptr);
        CAppItemBase::SetClock(nullptr);
        ShopFixture::TearDown();
    }
    // Puts a consumable into the slot and lets it expire iLeft seconds from now; a negative iLeft
    // gives an item that has already expired. The result is null when Bag gives no item, which is
    // why the callers assert on it.
    CAppItemBase* Timed(std::uint16_t usSerial, std::int32_t iSlot, std::int64_t iLeft, std::int32_t iStorage = 0)
    {
        CAppItemBase* pkItem = Bag(usSerial, item_tbl_consume, 0, iSlot, 1, iStorage);
        if (pkItem)
            pkItem->SetExpiryTime(static_cast<std::int32_t>(s_iNow + iLeft));
        return pkItem;
    }
    // Moves both clocks on.
    void Pass(float fSeconds)
    {
        // The cast drops fractions, so pass whole seconds: 1.5 would move this clock by 1 and the
        // client clock by 1.5, and the two would drift apart.
        s_iNow += static_cast<std::int64_t>(fSeconds);
        m_kDates.m_fTime += fSeconds;
        // The timers run last, so a command that falls due now already finds both clocks at the
        // new time.
        CTimerCommandMgr::GetInstance()->Update(m_kDates.m_fTime);
    }
};

TEST_F(CashItemExpiryTest, EachTimeLeftGivesTheNextStepAndItsText)
{
    CAppCashItemExpirySystem* pkSystem = CAppCashItemExpirySystem::GetInstance();
    struct Case
    {
        std::int64_t m_iLeft;
        float m_fDelay;
        const char* m_pcText;
    };
    // The delay is the time left minus the next lower step. 36000 - 21600 = 14400 until "6 h", but
    // at exactly 21600 that step is already reached, so the next is "3 h" after 21600 - 10800 =
    // 10800. The last step is 600: 601 waits 1 second, 600 and below give no delay and an empty
    // text.
    const Case akCases[] = {{36000, 14400, "6 h"}, {21601, 1, "6 h"},      {21600, 10800, "3 h"},
                            {10800, 7200, "1 h"},  {3600, 1800, "30 min"}, {1800, 1200, "10 min"},
                            {601, 1, "10 min"},    {600, 0, ""},           {-5, 0, ""}};
    for (const Case& kCase : akCases)
    {
        CAppItemBase* pkItem = Timed(1, 0, kCase.m_iLeft);
        ASSERT_NE(pkItem, nullptr);
        // Filled beforehand so that the cases without a warning prove the text is emptied and not
        // merely left alone.
        std::string kText = "stale";
        EXPECT_FLOAT_EQ(pkSystem->ComputeWarning(0, 0, kText), kCase.m_fDelay) << kCase.m_iLeft;
        EXPECT_EQ(kText, kCase.m_pcText) << kCase.m_iLeft;
        // Frees serial 1 and slot 0, which the next case uses again.
        m_pkInven->DeleteItem(1);
    }
    // No expiry (0, -1) and empty slots give nothing.
    for (std::int32_t iExpiry : {0, -1})
    {
        CAppItemBase* pkItem = Bag(1, item_tbl_consume, 0, 0);
        pkItem->SetExpiryTime(iExpiry);
        std::string kText;
        EXPECT_EQ(pkSystem->ComputeWarning(0, 0, kText), 0.0f);
        m_pkInven->DeleteItem(1);
    }
    // The last item was deleted above, so slot 0 is empty here.
    std::string kText;
    EXPECT_EQ(pkSystem->ComputeWarning(0, 0, kText), 0.0f);
    EXPECT_FALSE(pkSystem->ScheduleWarning(0, 0));
}

TEST_F(CashItemExpiryTest, AScheduledItemIsWarnedAtEachStepUntilTenMinutesAreLeft)
{
    CAppCashItemExpirySystem* pkSystem = CAppCashItemExpirySystem::GetInstance();
    ASSERT_NE(Timed(1, 3, 21600), nullptr);
    // The name may be null and then counts as empty. Items made by Timed share one kind and index,
    // so this name also holds for the later items of this test.
    const char* pcName = m_pkInven->GetBagItem(3)->GetName();
    const std::string kName = pcName ? pcName : "";
    ASSERT_TRUE(pkSystem->ScheduleWarning(0, 3));
    // The timer's name is built from the storage and the slot padded to three digits, here storage
    // 0 and slot 3. An id of 0 means that no such timer exists.
    EXPECT_EQ(CTimerCommandMgr::GetInstance()->FindTimerID("ITEMDATE_CMD_0_003") != 0, true);
    // One second short of the first delay of 21600 - 10800 = 10800.
    Pass(10799);
    EXPECT_TRUE(m_kDates.m_kLines.empty()) << "no six-hour warning for exactly 6 hours";
    // Now 10801 seconds have passed and 10799 are left, yet the text names the step, "3 h". The
    // extra second stays in the steps below, which leave 3599, 1799 and 599 seconds.
    Pass(2);
    EXPECT_EQ(m_kDates.m_kLines, std::vector<std::string>{kName + " 3 h"});
    Pass(7200);
    Pass(1800);
    Pass(1200);
    EXPECT_EQ(m_kDates.m_kLines,
              (std::vector<std::string>{kName + " 3 h", kName + " 1 h", kName + " 30 min", kName + " 10 min"}));
    EXPECT_EQ(CTimerCommandMgr::GetInstance()->GetCount(), 0) << "nothing follows ten minutes";

    // 601 s left: one ten-minute warning after a second, none after; 600 s: none at all.
    m_kDates.m_kLines.clear();
    ASSERT_NE(Timed(2, 4, 601), nullptr);
    ASSERT_TRUE(pkSystem->ScheduleWarning(0, 4));
    // Scheduled again (placed, then its time learnt): still one warning.
    ASSERT_TRUE(pkSystem->ScheduleWarning(0, 4));
    // Scheduling the same slot again replaces its timer; a second one would show the warning
    // twice.
    EXPECT_EQ(CTimerCommandMgr::GetInstance()->GetCount(), 1);
    Pass(2);
    // Runs far past the expiry itself, which must not add a line either.
    Pass(3600);
    EXPECT_EQ(m_kDates.m_kLines, std::vector<std::string>{kName + " 10 min"});
    ASSERT_NE(Timed(3, 5, 600), nullptr);
    // Exactly 600 seconds is already the last step, so nothing is left to schedule.
    EXPECT_FALSE(pkSystem->ScheduleWarning(0, 5));

    // A cancelled slot is not warned.
    m_kDates.m_kLines.clear();
    ASSERT_NE(Timed(4, 6, 4000), nullptr);
    ASSERT_TRUE(pkSystem->ScheduleWarning(0, 6));
    pkSystem->CancelWarning(0, 6);
    // Without the cancel this span would cover the one-hour step after 400 seconds and the two
    // steps after it.
    Pass(4000);
    EXPECT_TRUE(m_kDates.m_kLines.empty());
}

TEST_F(CashItemExpiryTest, OnlyTheBagAndTheEquipmentAreWarned)
{
    CAppCashItemExpirySystem* pkSystem = CAppCashItemExpirySystem::GetInstance();
    ASSERT_NE(Timed(1, 0, 36000), nullptr);
    // The bank storages, ship and crew slots: other storage numbers.
    for (std::int32_t iStorage : {2, 3, 4, 5, 6, 7})
        EXPECT_FALSE(pkSystem->ScheduleWarning(iStorage, 0)) << iStorage;
    EXPECT_FALSE(pkSystem->ScheduleWarning(0, 120));
    EXPECT_FALSE(pkSystem->ScheduleWarning(1, 18));
    // A refused call must not leave a timer behind, which the false results alone would not show.
    EXPECT_EQ(CTimerCommandMgr::GetInstance()->GetCount(), 0);
}

TEST_F(CashItemExpiryTest, NoticesStackInsideTheScreenAndCloseOncePerId)
{
    CAppCashItemExpirySystem* pkSystem = CAppCashItemExpirySystem::GetInstance();
    ASSERT_NE(Timed(1, 0, -10), nullptr);
    const std::int32_t iFirst = pkSystem->ShowExpiryNotice(1);
    const std::int32_t iSecond = pkSystem->ShowExpiryNotice(1);
    // No item has serial 77. The notice still opens and gets an id, only without item data.
    const std::int32_t iThird = pkSystem->ShowExpiryNotice(77);
    ASSERT_EQ(m_kDates.m_kOpened.size(), 3u);
    // The template at (770, 200) of 40 x 380 on 800 x 600: offsets (0, 0), (10, 20), (20, 40), pulled inside.
    EXPECT_EQ(m_kDates.m_kOpened[0].m_iX, 760);
    EXPECT_EQ(m_kDates.m_kOpened[0].m_iY, 200);
    EXPECT_EQ(m_kDates.m_kOpened[1].m_iX, 760);
    EXPECT_EQ(m_kDates.m_kOpened[1].m_iY, 220);
    // The third offset gives 200 + 40 = 240, and 240 + 380 = 620 is past the screen's 600, so it
    // is pulled back to 220, the same height as the second notice.
    EXPECT_EQ(m_kDates.m_kOpened[2].m_iY, 220);
    EXPECT_TRUE(m_kDates.m_kOpened[0].m_bHasItem);
    EXPECT_FALSE(m_kDates.m_kOpened[2].m_bHasItem) << "an item the inventory does not hold";
    EXPECT_EQ(m_kDates.m_kOpened[2].CloseArgument(), std::to_string(iThird));

    pkSystem->CloseExpiryNotice(iFirst);
    pkSystem->CloseExpiryNotice(iFirst);
    EXPECT_EQ(m_kDates.m_kLines, std::vector<std::string>{"closed " + std::to_string(iFirst)});
    // A new notice never takes the id of one still open.
    const std::int32_t iFourth = pkSystem->ShowExpiryNotice(1);
    EXPECT_NE(iFourth, iSecond);
    EXPECT_NE(iFourth, iThird);
    // Three opened and one closed leaves two, and the fourth makes three; the repeated close did
    // not count twice.
    EXPECT_EQ(pkSystem->GetNoticeCount(), 3u);
}
