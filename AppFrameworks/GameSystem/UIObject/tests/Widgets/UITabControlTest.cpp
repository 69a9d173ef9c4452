/*
 * Checks a row of tabs and a pane of pages, separately and joined through one integer item. A
 * click on the tab control writes the tab's number to the item, whose observers then select the
 * tab and show the page with that number, and the command links fire. Numbers follow position, so
 * removing a tab or page renumbers those after it. The helpers build a control or pane of a given
 * size, and the tests send mouse messages in screen coordinates to widgets at the screen's top
 * left.
 */
#include <string>
#include <vector>

#include "CAppScalarData.h"
#include "UICheckButton.h"
#include "UIFrameImage.h"
#include "UIStaticText.h"
#include "UITabControl.h"
#include "UITabPane.h"
#include "UIWidgetTestSupport.h"

namespace
{
// A tab control on an 80 x 24 four-state picture with the captions, at the screen's top left.
NiRefPtr<UITabControl> Tabs(int iCount, std::int32_t iGap)
{
    NiRefPtr<UITabControl> spControl = new UITabControl;
    spControl->SetTabImage(ButtonPictures(80, 24));
    spControl->SetItemGap(iGap);
    for (int i = 0; i < iCount; ++i)
        spControl->AddTab(new UIStaticText);
    // Brings positions and sizes up to date, so that tests can compare them or send clicks by
    // screen position at once.
    spControl->UpdateRect();
    return spControl;
}

NiRefPtr<UITabPane> Pane(int iCount)
{
    NiRefPtr<UITabPane> spPane = new UITabPane;
    for (int i = 0; i < iCount; ++i)
        spPane->AddPage(new UITabPanePage);
    return spPane;
}

std::vector<std::int32_t> PageIDs(UITabPane* pkPane)
{
    // The ids are listed in child order, so 0, 1, 2 ... means that number and position agree.
    std::vector<std::int32_t> kIDs;
    for (std::uint32_t i = 0; i < pkPane->GetChildCount(); ++i)
        kIDs.push_back(pkPane->GetChildAt(i)->GetID());
    return kIDs;
}

// Three distinct colours, so a caption showing the wrong one cannot pass by chance.
const NiColorA RED(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA BLUE(0.0f, 0.0f, 1.0f, 1.0f);
const NiColorA GREEN(0.0f, 1.0f, 0.0f, 1.0f);
} // namespace

using UITabControlTest = UIWidgetTest;

// The distance between tabs is 80 + 4 = 84 pixels, giving positions 0, 84 and 168.
TEST_F(UITabControlTest, TabsLieOnePictureAndGapApart)
{
    NiRefPtr<UITabControl> spControl = Tabs(3, 4);
    ASSERT_EQ(spControl->GetTabCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(spControl->GetTab(i)->GetPos(), UIPoint(static_cast<std::int16_t>(84 * i), 0)) << i;
        EXPECT_EQ(spControl->GetTab(i)->GetID(), static_cast<std::int32_t>(i));
        ASSERT_NE(spControl->GetTab(i)->GetStateImage(), nullptr);
        // Tabs carry pictures of their own, not the control's, since one tab may look pressed
        // while its neighbours do not.
        EXPECT_NE(spControl->GetTab(i)->GetStateImage(), spControl->GetTabImage());
    }
    // The gap after the last tab counts too: 3 x 84 = 252, not 3 x 80 + 2 x 4 = 248.
    EXPECT_EQ(spControl->GetSize(), UIPoint(252, 24));

    // Removing the middle tab renumbers and closes the row.
    UIStaticText* pkLast = spControl->GetTabCaption(2);
    // The third tab moves into the gap and takes over number 1. Its caption pointer shows that it
    // is the same tab, not a new one.
    spControl->RemoveTabByID(1);
    ASSERT_EQ(spControl->GetTabCount(), 2u);
    EXPECT_EQ(spControl->GetTabCaption(1), pkLast);
    EXPECT_EQ(spControl->GetTab(1)->GetID(), 1);
    EXPECT_EQ(spControl->GetTab(1)->GetPos(), UIPoint(84, 0));
    EXPECT_EQ(spControl->GetSize(), UIPoint(168, 24));
    spControl->RemoveTab(pkLast);
    // No tab has this number, so the count stays as the line before left it.
    spControl->RemoveTabByID(7);
    EXPECT_EQ(spControl->GetTabCount(), 1u);

    // Without a picture nothing is laid out.
    NiRefPtr<UITabControl> spBare = new UITabControl;
    spBare->AddTab(new UIStaticText);
    spBare->AddTab(new UIStaticText);
    EXPECT_FALSE(spBare->AddTab(nullptr));
    EXPECT_EQ(spBare->GetTab(1)->GetPos(), UIPoint(0, 0));
    EXPECT_EQ(spBare->GetTab(1)->GetStateImage(), nullptr);
}

TEST_F(UITabControlTest, TabsReadBeforeThePictureTakeItsSizeAndCanBeClicked)
{
    // Here the captions come before the gap and the picture, the reverse of what Tabs() does; the
    // layout has to come out the same.
    NiRefPtr<UITabControl> spControl = new UITabControl;
    spControl->AddTab(new UIStaticText);
    spControl->AddTab(new UIStaticText);
    spControl->SetItemGap(4);
    spControl->SetTabImage(ButtonPictures(80, 24));
    spControl->UpdateRect();
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(spControl->GetTab(i)->GetPos(), UIPoint(static_cast<std::int16_t>(84 * i), 0)) << i;
        EXPECT_EQ(spControl->GetTab(i)->GetSize(), UIPoint(80, 24)) << i;
        EXPECT_EQ(spControl->GetTabCaption(i)->GetSize(), UIPoint(80, 24)) << i;
    }
    EXPECT_EQ(spControl->GetSize(), UIPoint(168, 24));
    // Tab 1 covers 84 to 164, so x = 100 hits it. With tabs still at size zero the click would
    // find nothing.
    spControl->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(100, 10));
    spControl->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(100, 10));
    EXPECT_EQ(spControl->GetSelected(), 1);
    EXPECT_TRUE(spControl->GetTab(1)->GetCheck());
}

TEST_F(UITabControlTest, SelectionChecksTheTabAndColoursTheCaptions)
{
    struct Case
    {
        // The position in the list is the colour's index: 0 for unselected captions, 1 for the
        // selected one.
        std::vector<NiColorA> kColors;
        NiColorA kSelected;
        NiColorA kOther;
    };
    // Captions start green; with only a normal colour the selected caption keeps its own.
    const Case akCases[] = {{{}, GREEN, GREEN}, {{RED}, GREEN, RED}, {{RED, BLUE}, BLUE, RED}};
    for (const Case& kCase : akCases)
    {
        // A fresh control for each case, so colours set by one case cannot reach the next.
        NiRefPtr<UITabControl> spControl = Tabs(3, 0);
        for (std::uint32_t i = 0; i < 3; ++i)
            spControl->GetTabCaption(i)->SetColor(GREEN);
        for (std::uint32_t i = 0; i < kCase.kColors.size(); ++i)
            spControl->SetTabColor(i, kCase.kColors[i]);
        spControl->SelectTab(1);
        EXPECT_EQ(spControl->GetSelected(), 1);
        EXPECT_TRUE(spControl->GetTab(1)->GetCheck());
        EXPECT_FALSE(spControl->GetTab(0)->GetCheck());
        EXPECT_EQ(spControl->GetTabCaption(1)->GetColor(), kCase.kSelected) << kCase.kColors.size();
        EXPECT_EQ(spControl->GetTabCaption(2)->GetColor(), kCase.kOther) << kCase.kColors.size();
    }
    NiRefPtr<UITabControl> spControl = Tabs(2, 0);
    EXPECT_FALSE(spControl->HasTabColor(0));
    // An index with no colour set reads as white, which is why HasTabColor is needed to tell unset
    // from white.
    EXPECT_EQ(spControl->GetTabColor(5), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    // An id no tab has leaves every tab unchecked.
    spControl->SelectTab(9);
    EXPECT_FALSE(spControl->GetTab(0)->GetCheck() || spControl->GetTab(1)->GetCheck());
}

TEST_F(UITabControlTest, ClickWritesTheItemShowsThePageAndFires)
{
    RecordingCommands kCommands({"CID_TAB", "CID_OWN"});
    // Declared ahead of the control and the pane, so it is destroyed after them and outlives the
    // widgets that are linked to it.
    CAppIntData kItem(1);
    NiRefPtr<UITabControl> spControl = Tabs(3, 4);
    NiRefPtr<UITabPane> spPane = Pane(3);
    kItem.AddObserver(new UITabControlDataLink);
    // Observers are fetched back by the order they were added: 0 is the tab control's link, 1 the
    // pane's.
    spControl->SetDataLink(static_cast<UIDataLink*>(kItem.GetObserver(0)));
    kItem.AddObserver(new UITabPaneDataLink);
    spPane->SetDataLink(static_cast<UIDataLink*>(kItem.GetObserver(1)));
    // A link without an argument is sent the number of the chosen tab, "2" below; one with an
    // argument is sent that argument.
    spControl->AddCommandLink(kCommands.ID("CID_TAB"), nullptr);
    spControl->AddCommandLink(kCommands.ID("CID_OWN"), "own");
    spControl->SelectTab(0);
    spPane->ShowPage(0);

    // The tabs are not hit themselves: the control is.
    EXPECT_EQ(spControl->HitTest(200, 10), spControl.Get());
    // Tab 2 covers 168 to 248, so x = 200 is on it.
    EXPECT_TRUE(spControl->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(200, 10)));
    EXPECT_TRUE(spControl->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(200, 10)));
    EXPECT_EQ(kItem.GetInt(), 2);
    EXPECT_EQ(spControl->GetSelected(), 2);
    EXPECT_TRUE(spControl->GetTab(2)->GetCheck());
    EXPECT_EQ(spPane->GetCurrentPage(), spPane->GetChildAt(2));
    EXPECT_FALSE(spPane->GetChildAt(0)->IsShow());
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"2", "own"}));

    // The selected tab, the gap and a release outside change nothing and fire nothing.
    for (int iX : {200, 82, 400})
    {
        spControl->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(iX, 10));
        spControl->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(iX, 10));
    }
    EXPECT_EQ(spControl->GetSelected(), 2);
    EXPECT_TRUE(kCommands.Run().empty());
    EXPECT_EQ(UIFocusManager::GetInstance()->GetCapture(), nullptr);

    // Unbound, the click selects directly.
    spControl->SetDataLink(nullptr);
    // There is no press before this release: the tab under the release point is enough to select.
    // The item keeps 2 because the control no longer writes to it.
    spControl->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_EQ(spControl->GetSelected(), 0);
    EXPECT_EQ(kItem.GetInt(), 2);
    spPane->SetDataLink(nullptr);
}

TEST_F(UITabControlTest, HoverLightsUncheckedTabsOnly)
{
    NiRefPtr<UITabControl> spControl = Tabs(2, 0);
    spControl->SelectTab(0);
    spControl->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(10, 10));
    // A selected tab keeps its pushed look under the mouse.
    EXPECT_EQ(spControl->GetTab(0)->GetState(), UIButton::STATE_PUSHED);
    // With no gap, tab 1 starts at 80, so x = 90 is on it.
    spControl->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(90, 10));
    EXPECT_EQ(spControl->GetTab(1)->GetState(), UIButton::STATE_MOUSEOVER);
    EXPECT_EQ(UIMouseOverManager::GetInstance()->GetMouseOver(), spControl->GetTab(1));
    spControl->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(500, 10));
    EXPECT_EQ(spControl->GetTab(1)->GetState(), UIButton::STATE_NORMAL);
    // The manager is shared, so it is emptied before this test's tabs are released.
    UIMouseOverManager::GetInstance()->ClearMouseOver();
}

TEST_F(UITabControlTest, CloneKeepsTabsGapAndPictureButNotTheSelection)
{
    NiRefPtr<UITabControl> spControl = Tabs(3, 4);
    spControl->SetTabColor(0, RED);
    spControl->SelectTab(2);
    NiRefPtr<UIObjectBase> spCopy;
    spControl->Clone(spCopy);
    UITabControl* pkCopy = NiCastTo<UITabControl>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    ASSERT_EQ(pkCopy->GetTabCount(), 3u);
    EXPECT_EQ(pkCopy->GetItemGap(), 4);
    // 2 x 84 = 168: the gap has been copied and the tabs laid out with it.
    EXPECT_EQ(pkCopy->GetTab(2)->GetPos(), UIPoint(168, 0));
    EXPECT_NE(pkCopy->GetTabImage(), spControl->GetTabImage());
    EXPECT_EQ(pkCopy->GetSelected(), 0);
    EXPECT_FALSE(pkCopy->HasTabColor(0));
}

TEST_F(UITabControlTest, PaneShowsOnePageAndRenumbersAfterRemoval)
{
    NiRefPtr<UITabPane> spPane = Pane(4);
    EXPECT_FALSE(spPane->AddPage(nullptr));
    EXPECT_EQ(PageIDs(spPane), (std::vector<std::int32_t>{0, 1, 2, 3}));
    // Page 2 is made current so that the removal below takes away the page on show; the pane then
    // falls back to page 0.
    spPane->ShowPage(2);
    UIObjectBase* pkLast = spPane->GetChildAt(3);
    spPane->RemovePageByID(2);
    EXPECT_EQ(spPane->GetCurrentPage(), spPane->GetChildAt(0));
    EXPECT_TRUE(spPane->GetChildAt(0)->IsShow());
    EXPECT_EQ(PageIDs(spPane), (std::vector<std::int32_t>{0, 1, 2}));
    // The old page 3 is now number 2, the same object in a new place.
    EXPECT_EQ(spPane->GetChildAt(2), pkLast);
    // Removing another page keeps the current one.
    spPane->RemovePage(pkLast);
    EXPECT_EQ(spPane->GetCurrentPage(), spPane->GetChildAt(0));
    // An unknown id hides every page.
    spPane->ShowPage(9);
    EXPECT_EQ(spPane->GetCurrentPage(), nullptr);
    EXPECT_FALSE(spPane->GetChildAt(0)->IsShow() || spPane->GetChildAt(1)->IsShow());

    // The background covers the pane; a clone has the pages but neither background nor current page.
    UIRect kRect;
    kRect.Set(10, 10, 200, 100);
    // Set while the pane has no size yet; SetRect then stretches it to 200 x 100.
    spPane->SetBackImage(new UIFrameImage);
    spPane->SetRect(kRect);
    EXPECT_EQ(spPane->GetBackImage()->GetSize(), UIPoint(200, 100));
    // A page is shown first, so the null current page in the clone proves that the choice is not
    // copied.
    spPane->ShowPage(1);
    NiRefPtr<UIObjectBase> spCopy;
    spPane->Clone(spCopy);
    UITabPane* pkCopy = NiCastTo<UITabPane>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetChildCount(), 2u);
    EXPECT_NE(pkCopy->GetChildAt(1), spPane->GetChildAt(1));
    // Pages are cloned as their own class, not as plain base objects.
    EXPECT_TRUE(NiIsKindOf(UITabPanePage::ms_kTypeRecord, pkCopy->GetChildAt(1)));
    EXPECT_EQ(pkCopy->GetBackImage(), nullptr);
    EXPECT_EQ(pkCopy->GetCurrentPage(), nullptr);
}

TEST_F(UITabControlTest, PanePassesMouseToTheCurrentPage)
{
    NiRefPtr<UITabPane> spPane = Pane(2);
    UIRect kRect;
    kRect.Set(0, 0, 100, 100);
    spPane->SetRect(kRect);
    spPane->GetChildAt(0)->SetRect(kRect);
    spPane->GetChildAt(1)->SetRect(kRect);
    // Both pages and their controls cover the same spot, so the current page alone decides which
    // control gets the mouse.
    UITestControl* pkOnZero = Control(static_cast<UINode*>(spPane->GetChildAt(0)), 0, 0, 50, 50);
    UITestControl* pkOnOne = Control(static_cast<UINode*>(spPane->GetChildAt(1)), 0, 0, 50, 50);
    spPane->ShowPage(1);
    spPane->UpdateRect();
    // Presses passed on by a page report not handled; moves report the child's answer.
    EXPECT_FALSE(spPane->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(10, 10)));
    EXPECT_TRUE(spPane->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(10, 10)));
    // The press did reach the control on page 1, although the pane answered false.
    EXPECT_EQ(pkOnOne->Count("ldown"), 1);
    EXPECT_EQ(pkOnZero->m_kCalls.size(), 0u);
    // (80, 80) is inside the page but outside its 50 x 50 control, so nothing takes the move.
    EXPECT_FALSE(spPane->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(80, 80)));
}
