/*
 * Checks menu bars whose rows are cloned from one template, driven by direct mouse and key calls
 * instead of window messages. The helpers build a hidden bar; a test shows it, which puts it into
 * the UI manager's menu layer, and then aims events at the middle of a row's screen rectangle.
 * Expected positions follow from the shared sizes: a 110 x 30 bar with 100 x 20 rows starting at
 * (5, 4). Layers, capture and mouse-over are reached through singletons, so some tests reset them
 * before the next case or before ending.
 */
#include <string>
#include <vector>

#include "UIButton.h"
#include "UICheckButton.h"
#include "UILayer.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIRadioButton.h"
#include "UIStaticText.h"
#include "UIWidgetTestSupport.h"

namespace
{
// Takes width and height, not right and bottom: (5, 4, 100, 20) ends at x 105 and y 24.
UIRect MenuRect(int iLeft, int iTop, int iWidth, int iHeight)
{
    UIRect kRect;
    kRect.Set(static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop), static_cast<std::int16_t>(iWidth),
              static_cast<std::int16_t>(iHeight));
    return kRect;
}

// A row of 100 x 20 at (5, 4) whose button has four pictures and a caption.
NiRefPtr<UIMenuItem> ItemTemplate(bool bCheck = false)
{
    NiRefPtr<UIMenuItem> spItem = new UIMenuItem;
    spItem->SetRect(MenuRect(5, 4, 100, 20));
    // Radio mode needs check buttons, as its test casts the cloned button back to UICheckButton.
    NiRefPtr<UIButton> spButton = bCheck ? new UICheckButton : new UIButton;
    spButton->SetStateImage(ButtonPictures(100, 20));
    spButton->SetRect(MenuRect(0, 0, 100, 20));
    spButton->SetCaption(new UIStaticText);
    spItem->SetButton(spButton);
    spItem->SetArrowImage(new UIStaticImage);
    return spItem;
}

// Builds a hidden bar with one row per name. The name is passed for every text argument of
// AddItem, so a recorded command can be matched to its row by name.
NiRefPtr<UIMenuBar> Menu(std::initializer_list<const char*> kNames, std::int32_t iCommand = -1)
{
    NiRefPtr<UIMenuBar> spBar = new UIMenuBar;
    // The base rectangle is the height of a bar with one row; further rows add to it.
    spBar->SetBaseRect(MenuRect(0, 0, 110, 30));
    spBar->SetRect(MenuRect(0, 0, 110, 30));
    // Must come before the AddItem calls, which return null and add nothing while the bar has no
    // template.
    spBar->SetItemTemplate(ItemTemplate());
    spBar->SetShow(false);
    for (const char* pcName : kNames)
        spBar->AddItem(pcName, pcName, iCommand, pcName);
    return spBar;
}

// Tells whether the form is in the layer that showing a menu adds it to and hiding takes it from.
bool InMenuLayer(UIForm* pkForm)
{
    UILayer* pkLayer = CAppUIManager::GetInstance()->GetLayer(UIMenuBar::MENU_LAYER);
    return pkLayer->Contains(pkForm);
}

// Packs x into the low word and y into the high word, as mouse messages do. It reads the screen
// rectangle, so the bar must be shown first: row A of a bar shown at (100, 50) starts at (105, 54)
// and gives (155, 64).
LPARAM MiddleOf(UIObjectBase* pkObject)
{
    const UIRect& kRect = pkObject->GetScreenRect();
    return MAKELPARAM(kRect.m_sLeft + kRect.GetWidth() / 2, kRect.m_sTop + kRect.GetHeight() / 2);
}
} // namespace

using UIMenuBarTest = UIWidgetTest;

TEST_F(UIMenuBarTest, ItemsStackOneRowApartAndGrowTheBar)
{
    NiRefPtr<UIMenuBar> spBar = Menu({"A", "B", "C"});
    ASSERT_EQ(spBar->GetItemCount(), 3u);
    // Template top 4 plus one row height of 20 for each row before it.
    const std::int16_t asTops[] = {4, 24, 44};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        UIMenuItem* pkItem = spBar->GetItem(i);
        EXPECT_EQ(pkItem->GetPos(), UIPoint(5, asTops[i])) << i;
        EXPECT_EQ(pkItem->GetID(), static_cast<std::int32_t>(i));
        EXPECT_TRUE(pkItem->IsClone());
        EXPECT_EQ(pkItem->GetParent(), spBar.Get());
        // Each row must own its button; a shared one would carry the state of one row into the
        // others.
        EXPECT_NE(pkItem->GetButton(), spBar->GetItemTemplate()->GetButton());
    }
    // Base height 30 plus two further rows of 20. The name lookup below is case-sensitive.
    EXPECT_EQ(spBar->GetRect().GetHeight(), 70);
    EXPECT_EQ(spBar->FindItem("B"), spBar->GetItem(1));
    EXPECT_EQ(spBar->FindItem("b"), nullptr);
    EXPECT_EQ(spBar->GetItem(3), nullptr);
    spBar->EnableItem(2, false);
    // An index past the last row must be tolerated and do nothing.
    spBar->EnableItem(9, false);
    EXPECT_TRUE(spBar->GetItem(2)->GetButton()->IsDisable());

    // One item keeps the bar's rectangle; without a template nothing is added.
    EXPECT_EQ(Menu({"A"})->GetRect().GetHeight(), 30);
    NiRefPtr<UIMenuBar> spBare = new UIMenuBar;
    EXPECT_EQ(spBare->AddItem("A", "A", -1, nullptr), nullptr);
}

// Only one sub-menu may be open at a time: hovering another row hides the old one, takes it out of
// the menu layer and opens the new one.
TEST_F(UIMenuBarTest, HoveringSwapsTheOpenSubMenu)
{
    NiRefPtr<UIMenuBar> spBar = Menu({"A", "B", "C"});
    NiRefPtr<UIMenuBar> spSubA = Menu({"A1"});
    NiRefPtr<UIMenuBar> spSubB = Menu({"B1", "B2"});
    spBar->GetItem(0)->SetSubMenu(spSubA);
    spBar->GetItem(1)->SetSubMenu(spSubB);
    spBar->Show(100, 50);
    EXPECT_TRUE(InMenuLayer(spBar));

    UIMenuItem* pkA = spBar->GetItem(0);
    UIMenuItem* pkB = spBar->GetItem(1);
    EXPECT_TRUE(pkA->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MiddleOf(pkA)));
    EXPECT_TRUE(spSubA->IsShow());
    // The sub-menu opens at the row's top right corner: 100 + 5 + 100 = 205 across and 50 + 4 = 54
    // down. Row B lies 20 lower, hence 74 below.
    EXPECT_EQ(spSubA->GetPos(), UIPoint(205, 54));
    EXPECT_EQ(pkA->GetButton()->GetState(), UIButton::STATE_MOUSEOVER);

    pkB->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MiddleOf(pkB));
    EXPECT_FALSE(spSubA->IsShow());
    EXPECT_FALSE(InMenuLayer(spSubA));
    EXPECT_TRUE(spSubB->IsShow());
    EXPECT_EQ(spSubB->GetPos(), UIPoint(205, 74));
    EXPECT_EQ(pkA->GetButton()->GetState(), UIButton::STATE_NORMAL);
    EXPECT_EQ(spBar->GetHoveredItem(), pkB);

    // Escape hides the bar with its open sub-menu.
    EXPECT_FALSE(spBar->OnKeyDown('A'));
    EXPECT_TRUE(spBar->OnKeyDown(VK_ESCAPE));
    EXPECT_FALSE(spBar->IsShow());
    EXPECT_FALSE(spSubB->IsShow());
    EXPECT_FALSE(InMenuLayer(spBar) || InMenuLayer(spSubB));
    // The mouse-over manager is shared, so it is cleared while the hovered rows still exist.
    UIMouseOverManager::GetInstance()->ClearMouseOver();
}

// A row with a sub-menu takes the press but not the release, and its bar stays open. A plain row
// runs its command only when the release falls on its button, and then hides the popup.
TEST_F(UIMenuBarTest, PlainItemFiresAndClosesThePopupSubMenuItemIgnoresClicks)
{
    RecordingCommands kCommands({"CID_MENU"});
    NiRefPtr<UIMenuBar> spBar = Menu({"A", "B"}, kCommands.ID("CID_MENU"));
    spBar->GetItem(0)->SetSubMenu(Menu({"A1"}));
    spBar->Show(100, 50);
    CAppUIManager::GetInstance()->SetPopup(spBar);

    UIMenuItem* pkA = spBar->GetItem(0);
    EXPECT_TRUE(pkA->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MiddleOf(pkA)));
    EXPECT_FALSE(pkA->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, MiddleOf(pkA)));
    EXPECT_TRUE(spBar->IsShow());
    // Ends any capture left by the first row, so the checks on the second start clean.
    UIFocusManager::GetInstance()->ReleaseCapture();

    // A release outside the button fires nothing.
    UIMenuItem* pkB = spBar->GetItem(1);
    pkB->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MiddleOf(pkB));
    // The bar covers x 100 to 210 and y 50 to 100, so (600, 600) is well outside. The release
    // still counts as handled.
    EXPECT_TRUE(pkB->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(600, 600)));
    EXPECT_TRUE(kCommands.Run().empty());
    EXPECT_TRUE(spBar->IsShow());

    EXPECT_TRUE(pkB->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MiddleOf(pkB)));
    EXPECT_EQ(pkB->GetButton()->GetState(), UIButton::STATE_PUSHED);
    EXPECT_TRUE(pkB->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, MiddleOf(pkB)));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"B"});
    EXPECT_FALSE(spBar->IsShow());
    EXPECT_FALSE(InMenuLayer(spBar));
    // A finished click must give the capture back, or later mouse input would keep going to a
    // hidden menu.
    EXPECT_EQ(UIFocusManager::GetInstance()->GetCapture(), nullptr);

    // Without a button an item takes no mouse message.
    NiRefPtr<UIMenuItem> spEmpty = new UIMenuItem;
    EXPECT_FALSE(spEmpty->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, 0));
    EXPECT_FALSE(spEmpty->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, 0));
    EXPECT_FALSE(spEmpty->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, 0));
}

// The checked row must stay pushed both while the mouse is over it and after it moves to another
// row, where a plain button would change its picture.
TEST_F(UIMenuBarTest, RadioModeKeepsTheCheckedItemsPicture)
{
    NiRefPtr<UIMenuBar> spBar = new UIMenuBar;
    spBar->SetBaseRect(MenuRect(0, 0, 110, 30));
    spBar->SetItemTemplate(ItemTemplate(true));
    // Set before the rows are added; their buttons then become children of the radio group instead
    // of their menu items.
    spBar->SetRadioMode(true);
    ASSERT_NE(spBar->GetRadioGroup(), nullptr);
    spBar->AddItem("A", "A", -1, nullptr);
    spBar->AddItem("B", "B", -1, nullptr);
    EXPECT_EQ(spBar->GetRadioGroup()->GetChildCount(), 2u);
    EXPECT_EQ(spBar->GetItem(1)->GetButton()->GetParent(), spBar->GetRadioGroup());
    spBar->SelectRadio(1);
    UICheckButton* pkChecked = static_cast<UICheckButton*>(spBar->GetItem(1)->GetButton());
    EXPECT_TRUE(pkChecked->GetCheck());
    spBar->Show(0, 0);
    spBar->GetItem(1)->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MiddleOf(spBar->GetItem(1)));
    EXPECT_EQ(pkChecked->GetState(), UIButton::STATE_PUSHED);
    spBar->GetItem(0)->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MiddleOf(spBar->GetItem(0)));
    EXPECT_EQ(pkChecked->GetState(), UIButton::STATE_PUSHED);
    UIMouseOverManager::GetInstance()->ClearMouseOver();
    spBar->Hide();
}

// Covers three cases: an empty bar, a bar too low for its row, and a bar that already fits.
TEST_F(UIMenuBarTest, FitHeightSpreadsItemsOfALowBar)
{
    NiRefPtr<UIMenuBar> spBar = Menu({});
    spBar->SetRect(MenuRect(0, 0, 110, 20));
    spBar->FitHeight();
    EXPECT_EQ(spBar->GetRect().GetHeight(), 20);

    NiRefPtr<UIMenuBar> spLow = new UIMenuBar;
    spLow->SetBaseRect(MenuRect(0, 0, 110, 20));
    spLow->SetRect(MenuRect(0, 0, 110, 20));
    NiRefPtr<UIMenuItem> spTemplate = ItemTemplate();
    spTemplate->SetRect(MenuRect(5, 0, 100, 8));
    spLow->SetItemTemplate(spTemplate);
    spLow->AddItem("A", "A", -1, nullptr);
    spLow->FitHeight();
    // 1.2 x 25 = 30 high; gap (30 - 2 x 8) / 3 = 4.
    EXPECT_EQ(spLow->GetRect().GetHeight(), 30);
    EXPECT_EQ(spLow->GetItem(0)->GetRect(), MenuRect(5, 4, 100, 8));

    // A bar as high as its frame keeps its items where they are.
    NiRefPtr<UIMenuBar> spTall = Menu({"A", "B", "C"});
    spTall->FitHeight();
    EXPECT_EQ(spTall->GetRect().GetHeight(), 70);
    EXPECT_EQ(spTall->GetItem(2)->GetPos(), UIPoint(5, 44));
}

// A copy takes over the settings but none of the rows, and gets a template of its own, so changing
// one bar's template leaves the other alone.
TEST_F(UIMenuBarTest, CopyTakesTemplateBaseAndRadioModeAndHideEndsOnCycles)
{
    NiRefPtr<UIMenuBar> spBar = Menu({"A", "B"});
    spBar->SetRadioMode(true);
    NiRefPtr<UIObjectBase> spCopy;
    spBar->Clone(spCopy);
    UIMenuBar* pkCopy = NiCastTo<UIMenuBar>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetItemCount(), 0u);
    ASSERT_NE(pkCopy->GetItemTemplate(), nullptr);
    EXPECT_NE(pkCopy->GetItemTemplate(), spBar->GetItemTemplate());
    EXPECT_EQ(pkCopy->GetBaseRect(), spBar->GetBaseRect());
    EXPECT_TRUE(pkCopy->IsRadioMode());
    // The copy's first row starts at the template position again, although the source already
    // holds two rows.
    EXPECT_EQ(pkCopy->AddItem("X", "X", -1, nullptr)->GetPos(), UIPoint(5, 4));

    // A sub-menu leading back to its own bar: showing and hiding end.
    spBar->GetItem(0)->SetSubMenu(spBar);
    spBar->Show(0, 0);
    spBar->HoverItem(spBar->GetItem(0));
    spBar->Hide();
    EXPECT_FALSE(spBar->IsShow());
    // Undoes the cycle so that the bar does not stay linked to itself when the test ends.
    spBar->GetItem(0)->SetSubMenu(nullptr);
}
