#include "UISubForm.h"
#include "CAppMouseState.h"
#include "UICombinationForm.h"
#include "UIFrameImage.h"
#include "UIWidgetTestSupport.h"

using UISubFormTest = UIWidgetTest;

TEST_F(UISubFormTest, SubFormsPassPressesAndDrag)
{
    NiRefPtr<UISubForm> spSub = new UISubForm;
    UIRect kRect;
    kRect.Set(100, 100, 200, 100);
    spSub->SetRect(kRect);
    UITestControl* pkChild = Control(spSub, 10, 10, 50, 20);

    // A double click does not reach a sub-form's child; a form's child sees it.
    EXPECT_FALSE(spSub->OnLButtonDblClk(nullptr, WM_LBUTTONDBLCLK, 0, At(115, 115)));
    EXPECT_EQ(pkChild->Count("ldbl"), 0);
    NiRefPtr<UIForm> spForm = Form(0, 0, 50, 50);
    UITestControl* pkFormChild = Control(spForm, 0, 0, 10, 10);
    EXPECT_TRUE(spForm->OnLButtonDblClk(nullptr, WM_LBUTTONDBLCLK, 0, At(5, 5)));
    EXPECT_EQ(pkFormChild->Count("ldbl"), 1);

    // A press the child takes makes it the active child; ClosePopup reaches it, the sub-form stays shown.
    EXPECT_TRUE(spSub->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(115, 115)));
    EXPECT_EQ(spSub->GetActiveChild(), pkChild);
    EXPECT_EQ(pkChild->Count("popupopen"), 1);
    spSub->ClosePopup();
    EXPECT_EQ(pkChild->Count("closepopup"), 1);
    EXPECT_TRUE(spSub->IsShow());
    NiRefPtr<UISubForm> spEmpty = new UISubForm;
    spEmpty->ClosePopup();
    EXPECT_TRUE(spEmpty->IsShow());

    // Without a move area a press beside the children is not handled and takes no capture.
    HWND hWnd = MakeTestWindow(0, 0, 800, 600);
    EXPECT_FALSE(spSub->OnLButtonDown(hWnd, WM_LBUTTONDOWN, 0, At(250, 180)));
    EXPECT_EQ(UIFocusManager::GetInstance()->GetCapture(), nullptr);
    // With one, a press in it captures and the moves drag the sub-form.
    UIRect kMove;
    kMove.Set(100, 50, 100, 50);
    spSub->SetMoveRect(kMove);
    EXPECT_TRUE(spSub->OnLButtonDown(hWnd, WM_LBUTTONDOWN, 0, At(250, 180)));
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsCapture(spSub));
    EXPECT_EQ(spSub->HitTest(250, 180), spSub.Get());
    CAppMouseState::GetInstance()->OnMouseMove(MAKELPARAM(250, 180));
    CAppMouseState::GetInstance()->OnMouseMove(MAKELPARAM(260, 185));
    EXPECT_TRUE(spSub->OnMouseMove(hWnd, WM_MOUSEMOVE, 0, At(260, 185)));
    EXPECT_EQ(spSub->GetScreenRect().m_sLeft, 110);
    EXPECT_EQ(spSub->GetScreenRect().m_sTop, 105);
    UIFocusManager::GetInstance()->ReleaseCapture();
    DestroyWindow(hWnd);

    // A copy keeps the move area.
    NiRefPtr<UIObjectBase> spCopy;
    spSub->Clone(spCopy);
    UISubForm* pkCopy = NiCastTo<UISubForm>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    ASSERT_NE(pkCopy->GetMoveRect(), nullptr);
    EXPECT_EQ(*pkCopy->GetMoveRect(), kMove);
}

TEST_F(UISubFormTest, CombinationFormsCarryTheirFrame)
{
    WriteWidgetBmp("uiwidget.bmp");
    NiRefPtr<UICombinationForm> spForm = new UICombinationForm;
    UIRect kRect;
    kRect.Set(100, 100, 200, 150);
    spForm->SetRect(kRect);
    UIRect kSource;
    kSource.Set(0, 0, 100, 100);
    spForm->SetFrameSourceRect(kSource);
    spForm->SetFrameImage("uiwidget.bmp");
    UIFrameImage* pkFrame = spForm->GetFrameImage();
    ASSERT_NE(pkFrame, nullptr);
    EXPECT_EQ(pkFrame->GetBorderSize(), 25);
    EXPECT_EQ(pkFrame->GetRect(), kRect);
    EXPECT_TRUE(pkFrame->IsBuilt());
    spForm->SetFrameBorderSize(10);
    EXPECT_EQ(pkFrame->GetBorderSize(), 10);
    EXPECT_EQ(pkFrame->GetPiece(UIFrameImage::TOP_LEFT)->GetRect().GetWidth(), 10);

    // Moved by (10, 5): the frame moves as much; a new rectangle reaches the frame.
    std::int16_t sDX = 10;
    std::int16_t sDY = 5;
    spForm->SetPosition(sDX, sDY);
    EXPECT_EQ(pkFrame->GetScreenRect().m_sLeft, 110);
    EXPECT_EQ(pkFrame->GetScreenRect().m_sTop, 105);
    UIRect kNew;
    kNew.Set(50, 60, 120, 80);
    spForm->SetRect(kNew);
    EXPECT_EQ(pkFrame->GetRect(), kNew);
    EXPECT_EQ(pkFrame->GetScreenRect(), UIRect(50, 60, 170, 140));
    NiRefPtr<NiScreenTexture> spPicture;
    spForm->GetFrameScreenImage(spPicture);
    EXPECT_TRUE(spPicture);

    // A clone has its own frame with the same border and source.
    NiRefPtr<UIObjectBase> spCopy;
    spForm->Clone(spCopy);
    UICombinationForm* pkCopy = NiCastTo<UICombinationForm>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    ASSERT_NE(pkCopy->GetFrameImage(), nullptr);
    EXPECT_NE(pkCopy->GetFrameImage(), pkFrame);
    EXPECT_EQ(pkCopy->GetFrameBorderSize(), 10);
    EXPECT_EQ(pkCopy->GetFrameSourceRect(), kSource);
    spForm->ReleaseFrameImage();
    spForm->Draw(nullptr);
}
