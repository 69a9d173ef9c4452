/*
 * Checks the quest list drawn on a screen form: its slots, its row positions, its width and how
 * many entries fit. A test entry supplies fixed texts and reports its removal to a list outside
 * itself. Adding, replacing or removing an entry makes the manager lay the form out again, and the
 * tests read the result from the rectangles. The form has to be registered before Init, which
 * binds the manager to it.
 */
#include <string>

#include "CAppScreenSettings.h"
#include "UIQuestMiniViewEntry.h"
#include "UIQuestMiniViewManager.h"
#include "UIStaticText.h"
#include "UIWidgetTestSupport.h"

namespace
{
// Kept outside the entries, because an entry may be destroyed as soon as it has been removed;
// SetUp empties it for each test.
std::vector<std::string>& Removed()
{
    static std::vector<std::string> s_kRemoved;
    return s_kRemoved;
}

// An entry whose title and lines are given texts.
class TestQuestEntry : public UIQuestMiniViewEntry
{
public:
    TestQuestEntry(std::string kTitle, std::vector<std::string> kLines, std::int16_t sKey = -1)
        : m_kTitle(std::move(kTitle)), m_kLines(std::move(kLines))
    {
        SetKey(sKey);
    }
    void UpdateTexts() override
    {
        m_iUpdates++;
        GetTitle()->SetText(m_kTitle.c_str(), true);
        // An entry has a title and three line texts, so further lines are not written.
        for (std::size_t i = 0; i < m_kLines.size() && i < 3; i++)
            GetLine(static_cast<std::int32_t>(i))->SetText(m_kLines[i].c_str(), true);
        // The count includes the title: an entry with one line reports 2.
        SetTextCount(static_cast<std::int32_t>(m_kLines.size()) + 1);
    }
    void OnRemove() override { Removed().push_back(m_kTitle); }

    std::string m_kTitle;
    std::vector<std::string> m_kLines;
    int m_iUpdates = 0;
};
} // namespace

class UIQuestMiniViewManagerTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        Removed().clear();
        // The right edge is 800 + 186 = 986, which the width checks rely on.
        m_spForm = Form(800, 100, 186, 300, "UID_QUESTMINI_VIEW");
        CAppUIManager::GetInstance()->AddForm(3, m_spForm);
        ASSERT_TRUE(UIQuestMiniViewManager::GetInstance()->Init());
    }
    void TearDown() override
    {
        UIQuestMiniViewManager::DestroyInstance();
        m_spForm = nullptr;
        UIWidgetTest::TearDown();
    }

    // A text as wide as the pixels in the default font (at least that wide).
    static std::string Wide(std::int32_t iPixels)
    {
        NiRefPtr<UIStaticText> spMeasure = new UIStaticText;
        const NiMBCFont* pkFont = CAppFontManager::GetInstance()->GetDefaultFont();
        spMeasure->SetFont(pkFont->GetFaceName(), pkFont->GetHeight());
        std::string kText = "W";
        spMeasure->SetText(kText.c_str(), true);
        // Stops at the first width above iPixels. The same argument gives the same text each time,
        // so a test can call this again to compare.
        while (spMeasure->GetTextWidth() <= iPixels)
        {
            kText += "W";
            spMeasure->SetText(kText.c_str(), true);
        }
        return kText;
    }

    NiRefPtr<UIForm> m_spForm;
};

TEST_F(UIQuestMiniViewManagerTest, AWideTitleWidensTheViewLeftwardsAndRemovalShrinksIt)
{
    UIQuestMiniViewManager* pkView = UIQuestMiniViewManager::GetInstance();
    // Init leaves 20 empty slots and AddEntry appends behind them, so the first entry gets index
    // 20 and the second 21.
    EXPECT_EQ(pkView->GetCount(), 20);
    EXPECT_TRUE(m_spForm->IsLocked());
    pkView->AddEntry(new TestQuestEntry("Short", {"kill 3 rats"}));
    EXPECT_EQ(pkView->GetViewWidth(), 186);
    EXPECT_EQ(m_spForm->GetRect(), UIRect(800, 100, 986, 400));

    pkView->AddEntry(new TestQuestEntry(Wide(250), {"a"}));
    const std::int16_t sWide = pkView->GetViewWidth();
    EXPECT_GT(sWide, 250);
    // The right edge stays at 986 and the left one moves: a width of 260, for example, would start
    // at 726.
    EXPECT_EQ(m_spForm->GetRect(), UIRect(static_cast<std::int16_t>(986 - sWide), 100, 986, 400));
    EXPECT_EQ(pkView->GetEntry(21)->GetTitle()->GetRect().GetWidth(), sWide);
    EXPECT_EQ(pkView->GetEntry(20)->GetTitle()->GetColor(), NiColorA(0.5f, 0.9f, 1.0f, 1.0f));
    EXPECT_EQ(pkView->GetEntry(20)->GetTitle()->GetStyle(), UIStaticText::STYLE_OUTLINE);

    // Removing the last slot shortens the array and takes the texts off the form.
    const std::uint32_t uiChildren = m_spForm->GetChildCount();
    pkView->RemoveEntry(21);
    EXPECT_EQ(pkView->GetCount(), 21);
    // Four texts leave the form: the title and the three lines, used or not.
    EXPECT_EQ(m_spForm->GetChildCount(), uiChildren - 4);
    EXPECT_EQ(Removed().back(), Wide(250));
    EXPECT_EQ(pkView->GetViewWidth(), 186);
    EXPECT_EQ(m_spForm->GetRect(), UIRect(800, 100, 986, 400));
    // An empty slot or one past the end: nothing.
    pkView->RemoveEntry(5);
    pkView->RemoveEntry(400);
    EXPECT_EQ(pkView->GetCount(), 21);
}

TEST_F(UIQuestMiniViewManagerTest, RowsOfFifteenOrThirtyAndEmptySlotsSkipped)
{
    UIQuestMiniViewManager* pkView = UIQuestMiniViewManager::GetInstance();
    pkView->Clear();
    ASSERT_TRUE(pkView->Init());
    // Wide(200) is wider than the 186 pixel view, so the second line needs two rows.
    ASSERT_TRUE(pkView->SetEntry(new TestQuestEntry("One", {"a", Wide(200), "c"}), 0));
    ASSERT_TRUE(pkView->SetEntry(new TestQuestEntry("Gap", {"x"}), 1));
    ASSERT_TRUE(pkView->SetEntry(new TestQuestEntry("Two", {"b"}), 2));
    const UIQuestMiniViewEntry* pkOne = pkView->GetEntry(0);
    EXPECT_EQ(pkOne->GetTitle()->GetRect().m_sTop, 0);
    EXPECT_EQ(pkOne->GetLine(0)->GetRect().m_sTop, 15);
    EXPECT_EQ(pkOne->GetLine(1)->GetRect().m_sTop, 30);
    // The wide line takes two rows: the third line is 30 further down.
    EXPECT_EQ(pkOne->GetLine(2)->GetRect().m_sTop, 60);
    // The middle slot emptied: the next entry follows the first one (its last row ends at 75, then 16).
    pkView->RemoveEntry(1);
    // Slot 1 is not the last, so it is only emptied and the indices behind it stay as they are.
    EXPECT_EQ(pkView->GetCount(), 20);
    EXPECT_EQ(pkView->GetEntry(1), nullptr);
    // 60 + 15 ends the first entry at 75, and the gap of 16 gives 91.
    EXPECT_EQ(pkView->GetEntry(2)->GetTitle()->GetRect().m_sTop, 91);
    EXPECT_FALSE(pkView->GetEntry(2)->GetLine(1)->IsShow());

    // Refresh by key; a slot already taken is removed first with its texts; negative slots are refused.
    TestQuestEntry* pkKeyed = new TestQuestEntry("Keyed", {"k"}, 77);
    pkView->SetEntry(pkKeyed, 5);
    pkView->RefreshEntry(77);
    // One update came from SetEntry and the second from the refresh by key.
    EXPECT_EQ(pkKeyed->m_iUpdates, 2);
    const std::uint32_t uiChildren = m_spForm->GetChildCount();
    pkView->SetEntry(new TestQuestEntry("Replacement", {"r"}), 5);
    EXPECT_EQ(Removed().back(), "Keyed");
    // Four texts go and four come, so none of the old entry's texts stay behind on the form.
    EXPECT_EQ(m_spForm->GetChildCount(), uiChildren);
    // On the stack, unlike the entries handed over with new: a refused entry stays with the
    // caller, and the manager must not keep or delete it.
    TestQuestEntry kRefused("Refused", {});
    EXPECT_FALSE(pkView->SetEntry(&kRefused, -1));
}

TEST_F(UIQuestMiniViewManagerTest, CapacityFollowsTheScreenHeight)
{
    for (auto [uiHeight, iLimit] : {std::pair{600u, 6}, {768u, 6}, {1024u, 8}, {1280u, 12}, {1600u, 15}})
        EXPECT_EQ(UIQuestMiniViewManager::CapacityForHeight(uiHeight), iLimit) << uiHeight;

    UIQuestMiniViewManager* pkView = UIQuestMiniViewManager::GetInstance();
    for (int i = 0; i < 5; i++)
        pkView->AddEntry(new TestQuestEntry("Q" + std::to_string(i), {"x"}));
    // The 20 empty slots do not count: five entries are below the limit of six for a height of
    // 768.
    EXPECT_FALSE(pkView->IsFull());
    pkView->AddEntry(new TestQuestEntry("Q5", {"x"}));
    EXPECT_TRUE(pkView->IsFull()); // the test screen is 1024 x 768
    // The limit follows the current height at each call: 1024 allows eight, so the same six
    // entries no longer fill the view.
    UIObjectBase::SetScreenSize(1280, 1024);
    EXPECT_FALSE(pkView->IsFull());
    pkView->AddEntry(new TestQuestEntry("Q6", {"x"}));
    pkView->AddEntry(new TestQuestEntry("Q7", {"x"}));
    EXPECT_TRUE(pkView->IsFull());

    // Clear forgets the form and its texts.
    pkView->Clear();
    EXPECT_EQ(m_spForm->GetChildCount(), 0u);
    EXPECT_EQ(pkView->GetCount(), 0);
    EXPECT_EQ(pkView->GetForm(), nullptr);
}
