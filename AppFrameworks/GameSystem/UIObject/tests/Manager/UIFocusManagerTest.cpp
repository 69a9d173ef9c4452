/*
 * Checks who receives keyboard and mouse input, and how data links keep controls in step with data
 * items. The focus and mouse-over managers are singletons that remember one control at a time.
 * UITestControl records the calls made to it, and Count tells how often a given call arrived, so
 * the tests can prove both that a notice was sent and that it was not repeated. The last test
 * follows a link from attachment through replacement to the destruction of its control.
 */
#include "CAppScalarData.h"
#include "UIDataLink.h"
#include "UIEditBox.h"
#include "UITestSupport.h"

using UIFocusManagerTest = UITest;

TEST_F(UIFocusManagerTest, FocusNeedsTheFlag)
{
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    NiRefPtr<UITestControl> spFocusable = Control(nullptr, 0, 0, 1, 1);
    spFocusable->SetFocusEnable(true);
    NiRefPtr<UITestControl> spPlain = Control(nullptr, 0, 0, 1, 1);
    pkFocus->SetFocus(spFocusable);
    EXPECT_TRUE(pkFocus->IsFocus(spFocusable));
    EXPECT_TRUE(spFocusable->IsFocused());
    pkFocus->SetFocus(spFocusable);
    // Setting the focus to its present holder is no change, so the control is not told a second
    // time.
    EXPECT_EQ(spFocusable->Count("focusin"), 1);
    // A flag-less object only removes the focus.
    pkFocus->SetFocus(spPlain);
    EXPECT_EQ(pkFocus->GetFocus(), nullptr);
    EXPECT_EQ(spFocusable->Count("focusout"), 1);
    EXPECT_EQ(spPlain->Count("focusin"), 0);
    // Neither control is an edit box, so taking the focus has not set the last edit box.
    EXPECT_EQ(pkFocus->GetLastEditBox(), nullptr);
    // No control has the focus here, so a bare pointer comparison would answer true for null; the
    // manager must answer false.
    EXPECT_FALSE(pkFocus->IsFocus(nullptr));

    // The saved focus comes back without a flag test.
    pkFocus->SaveFocus(spPlain);
    pkFocus->RestoreFocus();
    EXPECT_EQ(pkFocus->GetFocus(), spPlain.Get());
    EXPECT_EQ(spPlain->Count("focusin"), 1);
    pkFocus->Clear();
    EXPECT_EQ(pkFocus->GetFocus(), nullptr);
    // Clear drops the focus silently, unlike SetFocus with a flag-less object, which sends
    // focusout.
    EXPECT_EQ(spPlain->Count("focusout"), 0);
}

TEST_F(UIFocusManagerTest, CaptureAndEscape)
{
    HWND hWnd = MakeTestWindow(0, 0, 100, 100);
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    EXPECT_FALSE(pkFocus->ReleaseCapture());
    NiRefPtr<UITestControl> spButton = Control(nullptr, 0, 0, 10, 10);
    pkFocus->SetCapture(hWnd, spButton);
    EXPECT_EQ(GetCapture(), hWnd);
    for (int i = 0; i < 2; i++)
        EXPECT_TRUE(pkFocus->OnCaptureMouseMove(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50)));
    // The point 50, 50 lies outside the 10 by 10 control. A captured control is told so on each
    // such move, not just on the first, and the move still counts as handled.
    EXPECT_EQ(spButton->Count("focusout"), 2);
    spButton->m_bAnswer = false;
    // Inside the control the move is passed on and the control's own answer is returned, here the
    // false set through m_bAnswer.
    EXPECT_FALSE(pkFocus->OnCaptureMouseMove(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
    EXPECT_EQ(spButton->Count("move 5,5"), 1);

    // ESC releases the capture; without one it is not handled, and the focus does not see it.
    NiRefPtr<UITestControl> spFocused = Control(nullptr, 0, 0, 1, 1);
    spFocused->SetFocusEnable(true);
    pkFocus->SetFocus(spFocused);
    EXPECT_TRUE(pkFocus->OnKeyDown(VK_ESCAPE));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(pkFocus->OnKeyDown(VK_ESCAPE));
    EXPECT_EQ(spFocused->Count("key 27"), 0);
    EXPECT_TRUE(pkFocus->OnKeyDown('A'));
    DestroyWindow(hWnd);
}

TEST_F(UIFocusManagerTest, MouseOver)
{
    UIMouseOverManager* pkOver = UIMouseOverManager::GetInstance();
    NiRefPtr<UITestControl> spA = Control(nullptr, 0, 0, 10, 10);
    NiRefPtr<UITestControl> spB = Control(nullptr, 20, 0, 10, 10);
    pkOver->SetMouseOver(spA);
    // Becoming the mouse-over control triggers no call; only the control being replaced is told,
    // by focusout.
    EXPECT_TRUE(spA->m_kCalls.empty());
    pkOver->SetMouseOver(spB);
    EXPECT_EQ(spA->Count("focusout"), 1);
    EXPECT_EQ(spB->Count("focusin"), 0);
    EXPECT_TRUE(pkOver->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(25, 5)));
    EXPECT_EQ(spB->Count("move 25,5"), 1);
    // Leaving it tells it once and forgets it.
    EXPECT_TRUE(pkOver->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
    // The point 5, 5 lies in A, yet A is not picked up: the manager tests just the control it was
    // given, and finding the next one is left to the caller.
    EXPECT_EQ(pkOver->GetMouseOver(), nullptr);
    EXPECT_EQ(spB->Count("focusout"), 1);
    EXPECT_FALSE(pkOver->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
}

namespace
{
// Shows the item's value in the owner's name.
class NameLink : public UIDataLink
{
public:
    // The arguments are ignored and the value is read from the first subject. The owner may be
    // null, because the tests add the link to the item before giving it to a control.
    void OnNotify(int32_t, uint32_t, void*) override
    {
        // The cast is unchecked, so this link may observe nothing but CAppIntData items.
        const CAppIntData* pkItem = static_cast<const CAppIntData*>(GetSubject(0));
        if (pkItem != nullptr && GetOwner() != nullptr)
            GetOwner()->SetName(std::to_string(pkItem->GetInt()).c_str());
    }
};
} // namespace

TEST_F(UIFocusManagerTest, DataLinksFollowTheirControls)
{
    // Declared before the forms, the item is destroyed after them and so outlasts the controls
    // whose links observe it.
    CAppIntData kItem(1);
    kItem.SetIntValue(5);
    NiRefPtr<UIForm> spForm = Form(0, 0, 10, 10);
    NiRefPtr<UIForm> spInner = Form(0, 0, 5, 5);
    spForm->AddChildNode(spInner);
    UITestControl* pkDeep = Control(spInner, 0, 0, 1, 1);
    NameLink* pkLink = new NameLink;
    kItem.AddObserver(pkLink);
    pkDeep->SetDataLink(pkLink);
    EXPECT_EQ(pkLink->GetOwner(), pkDeep);
    // A pull from the top reaches linked descendants inside child nodes.
    spForm->UpdateData();
    EXPECT_STREQ(pkDeep->GetName().GetText(), "5");
    kItem.SetIntValue(6);
    // This time no UpdateData is needed: the change itself notifies the link.
    EXPECT_STREQ(pkDeep->GetName().GetText(), "6");

    // A second link replaces the first, which no longer observes the item.
    NameLink* pkSecond = new NameLink;
    pkDeep->SetDataLink(pkSecond);
    // The second link was never added to the item, so an empty first slot proves that the replaced
    // link was taken off.
    EXPECT_EQ(kItem.GetObserver(0), nullptr);
    kItem.SetIntValue(7);
    EXPECT_STREQ(pkDeep->GetName().GetText(), "6");

    // A destroyed control takes its link off the item.
    NameLink* pkThird = new NameLink;
    kItem.AddObserver(pkThird);
    pkDeep->SetDataLink(pkThird);
    NiRefPtr<UIObjectBase> spRemoved;
    spInner->RemoveChildNode(spRemoved, pkDeep);
    // Removal hands the control over in spRemoved; clearing it drops the last reference and
    // destroys the control, so pkDeep must not be used after this.
    spRemoved = nullptr;
    EXPECT_EQ(kItem.GetObserver(0), nullptr);
    // With the observer gone, this change must not reach the link of the destroyed control.
    kItem.SetIntValue(8);
}
