/*
 * Drives forms with hand-made mouse messages and checks where they end up, which control receives
 * the call and whether it counts as handled. The fixture makes a real 1024 x 768 window, because a
 * drag is checked through the Win32 capture as well as through the UI's focus manager. Test
 * controls record the calls they receive as text, and Count tallies them by that text. Moves
 * during a test go through MoveTo, so the shared mouse state and the form see the same point.
 */
#include "CAppMouseState.h"
#include "UIListStandIn.h"
#include "UISubForm.h"
#include "UITestSupport.h"

class UIFormTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_hWnd = MakeTestWindow(0, 0, 1024, 768);
    }
    void TearDown() override
    {
        // A drag test can end with the window still holding the Win32 capture, so that is given up
        // before the window is destroyed.
        ReleaseCapture();
        DestroyWindow(m_hWnd);
        UITest::TearDown();
    }
    // Moves the pointer as the client window procedure records it, then routes the move to the form.
    bool MoveTo(UIForm* pkForm, int iX, int iY)
    {
        CAppMouseState::GetInstance()->OnMouseMove(At(iX, iY));
        return pkForm->OnMouseMove(m_hWnd, WM_MOUSEMOVE, 0, At(iX, iY));
    }

    HWND m_hWnd = nullptr;
};

TEST_F(UIFormTest, DragByTheMoveArea)
{
    NiRefPtr<UIForm> spForm = Form(100, 100, 300, 200);
    spForm->SetMoveRect(UIRect(0, 0, 200, 20));
    CAppMouseState::GetInstance()->OnMouseMove(At(150, 110));
    // The move area reaches 20 down from the form's top at 100: y 130 is 30 down and misses, y 110
    // is 10 down and hits.
    EXPECT_FALSE(spForm->OnLButtonDown(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 130)));
    EXPECT_EQ(UIFocusManager::GetInstance()->GetCapture(), nullptr);
    ASSERT_TRUE(spForm->OnLButtonDown(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 110)));
    // The anchor is the press relative to the form's corner: 150 - 100 = 50 and 110 - 100 = 10.
    EXPECT_EQ(spForm->GetDragAnchor(), UIPoint(50, 10));
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsCapture(spForm));
    EXPECT_EQ(GetCapture(), m_hWnd);
    EXPECT_EQ(spForm->HitTest(5, 5), spForm.Get());

    // Steady moves of the same size keep moving the form.
    for (int i = 1; i <= 3; i++)
        EXPECT_TRUE(MoveTo(spForm, 150 + 10 * i, 110 + 5 * i));
    // Three moves of (10, 5) add up to (30, 15), so the corner goes from (100, 100) to (130, 115)
    // and the 300 x 200 size stays.
    EXPECT_EQ(spForm->GetScreenRect(), UIRect(130, 115, 430, 315));
    UIFocusManager::GetInstance()->ReleaseCapture();
    // Once the capture is gone a move is still handled, but the form stays where it was.
    EXPECT_TRUE(MoveTo(spForm, 200, 200));
    EXPECT_EQ(spForm->GetScreenRect().m_sLeft, 130);
}

TEST_F(UIFormTest, ActiveChildAndTopObject)
{
    NiRefPtr<UIForm> spForm = Form(0, 0, 300, 300);
    UITestControl* pkFirst = Control(spForm, 0, 0, 50, 50);
    UITestControl* pkSecond = Control(spForm, 100, 0, 50, 50);
    EXPECT_TRUE(spForm->OnLButtonDown(m_hWnd, WM_LBUTTONDOWN, 0, At(10, 10)));
    EXPECT_EQ(spForm->GetActiveChild(), pkFirst);
    EXPECT_EQ(pkFirst->Count("popupopen"), 1);
    // Activating the second child has to close the popup of the first, as one child is active at a
    // time.
    EXPECT_TRUE(spForm->OnLButtonDown(m_hWnd, WM_LBUTTONDOWN, 0, At(110, 10)));
    EXPECT_EQ(pkFirst->Count("closepopup"), 1);
    EXPECT_EQ(spForm->GetActiveChild(), pkSecond);

    // An open list on top takes the next press first, is hidden and dropped before the children see it.
    NiRefPtr<UITestControl> spList = Control(nullptr, 200, 200, 50, 50);
    spForm->SetTopObject(spList);
    pkSecond->m_kCalls.clear();
    // The point (110, 10) lies outside the list at 200..250, so the list gets this press for being
    // the top object and not for being hit.
    spForm->OnLButtonDown(m_hWnd, WM_LBUTTONDOWN, 0, At(110, 10));
    EXPECT_EQ(spList->Count("ldown"), 1);
    EXPECT_FALSE(spList->IsShow());
    EXPECT_EQ(spForm->GetTopObject(), nullptr);

    // A press on no child closes the active child's popup and, without a move area, is not handled.
    EXPECT_FALSE(spForm->OnLButtonDown(m_hWnd, WM_LBUTTONDOWN, 0, At(250, 250)));
    EXPECT_EQ(pkSecond->Count("closepopup"), 1);
}

TEST_F(UIFormTest, ClosePopupHidesOnlyAPlainForm)
{
    NiRefPtr<UIForm> spPlain = Form(0, 0, 10, 10);
    spPlain->ClosePopup();
    EXPECT_FALSE(spPlain->IsShow());
    NiRefPtr<UIListStandIn> spList = new UIListStandIn;
    spList->ClosePopup();
    EXPECT_TRUE(spList->IsShow());
}

TEST_F(UIFormTest, KeepInsideScreen)
{
    struct Case
    {
        UIRect kScreen;
        UIPoint kMove;
    };
    // The screen is 1024 x 768. A left edge of -30 needs +30; a right edge of 1100 is 76 too far
    // and a bottom of 800 is 32 too far. A form already inside must report a move of (0, 0).
    const Case akCases[] = {
        {UIRect(-30, 10, 170, 110), UIPoint(30, 0)},
        {UIRect(900, 700, 1100, 800), UIPoint(-76, -32)},
        {UIRect(10, 10, 20, 20), UIPoint(0, 0)},
        {UIRect(10, -5, 20, 20), UIPoint(0, 5)},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UIForm> spForm =
            Form(kCase.kScreen.m_sLeft, kCase.kScreen.m_sTop, kCase.kScreen.GetWidth(), kCase.kScreen.GetHeight());
        spForm->KeepInsideScreen();
        EXPECT_EQ(spForm->GetLastMove(), kCase.kMove);
        EXPECT_EQ(spForm->GetScreenRect().m_sLeft, kCase.kScreen.m_sLeft + kCase.kMove.x);
        EXPECT_EQ(spForm->GetScreenRect().m_sTop, kCase.kScreen.m_sTop + kCase.kMove.y);
    }
}

TEST_F(UIFormTest, SubFormWidensTheFormWithinTheScreen)
{
    NiRefPtr<UIForm> spForm = Form(900, 100, 100, 200);
    NiRefPtr<UISubForm> spSub = new UISubForm;
    UIRect kSubRect;
    kSubRect.Set(1000, 100, 200, 150);
    spSub->SetRect(kSubRect);
    spForm->SetSubForm(spSub);
    spForm->OpenSubForm();
    EXPECT_TRUE(spForm->IsChild(spSub));
    EXPECT_TRUE(spSub->IsShow());
    // The widths 100 and 200 make 300, so from 900 the form would end at 1200, which is 176 past
    // the screen; it slides left to 724. The height stays 200 because the sub-form's 150 fits
    // within it.
    EXPECT_EQ(spForm->GetScreenRect(), UIRect(724, 100, 1024, 300));
    spForm->CloseSubForm();
    EXPECT_FALSE(spForm->IsChild(spSub));
    EXPECT_FALSE(spSub->IsShow());
    // Closing takes the 200 off again but does not slide the form back: 724 + 100 = 824.
    EXPECT_EQ(spForm->GetScreenRect(), UIRect(724, 100, 824, 300));
}

TEST_F(UIFormTest, MoveOverNoChildClearsTheMouseOverAndIsHandled)
{
    NiRefPtr<UIForm> spForm = Form(0, 0, 300, 300);
    UITestControl* pkChild = Control(spForm, 0, 0, 50, 50);
    // The mouse-over is set by hand, so the move to the empty area has a child to send the
    // focus-out to.
    UIMouseOverManager::GetInstance()->SetMouseOver(pkChild);
    EXPECT_TRUE(MoveTo(spForm, 200, 200));
    EXPECT_EQ(UIMouseOverManager::GetInstance()->GetMouseOver(), nullptr);
    EXPECT_EQ(pkChild->Count("focusout"), 1);
    // The move back over the child shows that it receives moves again after the mouse-over was
    // cleared.
    EXPECT_TRUE(MoveTo(spForm, 20, 30));
    EXPECT_EQ(pkChild->Count("move 20,30"), 1);
}
