#include "UIDragDropManager.h"

#include "UIDragIconInfo.h"
#include "UIStaticImage.h"
#include "UIWidgetTestSupport.h"

class UIDragDropManagerTest : public UIWidgetTest
{
protected:
    // Starts a drag of a 32-pixel picture from a set of the type with the value; the manager owns the record.
    UIDragIconInfo* StartDrag(std::int32_t iSetType, double dValue)
    {
        UIDragIconInfo* pkDrag = new UIDragIconInfo;
        NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
        spPicture->CreateSolid(32, 32, 1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_TRUE(pkDrag->SetImage(spPicture, UIPoint(-16, -16)));
        pkDrag->SetSetType(iSetType);
        pkDrag->SetValue(dValue);
        EXPECT_EQ(pkDrag->BeginDrag(m_spSource, At(5, 5)), UIDragDropManager::DRAG_ICON);
        return pkDrag;
    }
    bool Send(UINT uiMsg, int iX, int iY)
    {
        return CAppUIManager::GetInstance()->WndProc(nullptr, uiMsg, 0, At(iX, iY));
    }

    NiRefPtr<UIObjectBase> m_spSource = new UIObjectBase;
};

TEST_F(UIDragDropManagerTest, MovesBetweenControlsPostLeaveThenEnter)
{
    RecordingCommands kCommands({"CID_DRAG_ENTER", "CID_DRAG_LEAVE"});
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    NiRefPtr<UIForm> spForm = Form(100, 100, 300, 200);
    UITestControl* pkA = Control(spForm, 10, 10, 50, 50);
    UITestControl* pkB = Control(spForm, 100, 10, 50, 50);
    pkUI->AddForm(2, spForm);
    UIDragDropManager* pkDrags = UIDragDropManager::GetInstance();

    // No drag: messages pass through untouched.
    EXPECT_FALSE(pkDrags->HandleMessage(nullptr, WM_MOUSEMOVE, 0, At(120, 120)));

    UIDragIconInfo* pkDrag = StartDrag(1, 4.0);
    EXPECT_EQ(pkDrags->GetDragRecord(), pkDrag);
    EXPECT_TRUE(Send(WM_MOUSEMOVE, 120, 120));
    EXPECT_EQ(pkDrags->GetHoverTarget(), pkA);
    EXPECT_EQ(pkDrag->GetImage()->GetPos(), UIPoint(120, 120));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{""});
    EXPECT_TRUE(Send(WM_MOUSEMOVE, 125, 125)); // within A: nothing
    EXPECT_TRUE(Send(WM_MOUSEMOVE, 210, 120)); // A to B
    EXPECT_EQ(pkDrags->GetHoverTarget(), pkB);
    EXPECT_EQ(kCommands.Run().size(), 2u);
    // Out of every window: nothing posted, B stays the hover target; the picture follows.
    EXPECT_TRUE(Send(WM_MOUSEMOVE, 700, 700));
    EXPECT_EQ(pkDrags->GetHoverTarget(), pkB);
    EXPECT_TRUE(kCommands.Run().empty());
    EXPECT_EQ(pkDrag->GetImage()->GetPos(), UIPoint(700, 700));
    // The controls saw none of the moves.
    EXPECT_EQ(pkA->Count("move 120,120"), 0);

    // A drop on B ends the drag through the base behaviour.
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, 210, 120));
    EXPECT_EQ(pkDrags->GetDragRecord(), nullptr);
    EXPECT_EQ(pkB->Count("ldown"), 0);
}

TEST_F(UIDragDropManagerTest, ADropOutsideEveryWindowPostsTheDropCommand)
{
    RecordingCommands kCommands({"CID_DROPICON"});
    UIDragDropManager* pkDrags = UIDragDropManager::GetInstance();
    CAppUIManager::GetInstance();
    StartDrag(7, 3.0);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, 500, 500));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"7,3,0,0"});
    EXPECT_EQ(pkDrags->GetDragRecord(), nullptr);
    EXPECT_EQ(pkDrags->GetDragState(), 0);

    // Without the command registered the drag still ends, with no command.
    CAppCommandManager::DestroyInstance();
    StartDrag(7, 3.0);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, 500, 500));
    EXPECT_EQ(pkDrags->GetDragRecord(), nullptr);
}

TEST_F(UIDragDropManagerTest, RightClicksCancelExceptOnAWindowsBackground)
{
    RecordingCommands kCommands({"CID_DROPICON"});
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    NiRefPtr<UIForm> spForm = Form(100, 100, 300, 200);
    UITestControl* pkA = Control(spForm, 10, 10, 50, 50);
    pkUI->AddForm(2, spForm);
    UIDragDropManager* pkDrags = UIDragDropManager::GetInstance();

    StartDrag(1, 2.0);
    // The background of the window: the UI manager handles the click as usual, the drag goes on.
    EXPECT_FALSE(pkDrags->HandleMessage(nullptr, WM_RBUTTONDOWN, 0, At(300, 250)));
    EXPECT_NE(pkDrags->GetDragRecord(), nullptr);
    EXPECT_FALSE(pkDrags->HandleMessage(nullptr, WM_LBUTTONDOWN, 0, At(300, 250)));
    EXPECT_NE(pkDrags->GetDragRecord(), nullptr);
    // Over a control: cancelled without a command.
    EXPECT_TRUE(Send(WM_RBUTTONDOWN, 120, 120));
    EXPECT_EQ(pkDrags->GetDragRecord(), nullptr);
    EXPECT_EQ(pkA->Count("rdown"), 0);
    // Outside every window likewise; a new drag replaces a running one without a drop.
    StartDrag(1, 2.0);
    StartDrag(2, 5.0);
    EXPECT_EQ(pkDrags->GetDragRecord()->GetSetType(), 2);
    EXPECT_TRUE(Send(WM_RBUTTONDOWN, 700, 700));
    EXPECT_EQ(pkDrags->GetDragRecord(), nullptr);
    EXPECT_TRUE(kCommands.Run().empty());
    EXPECT_FALSE(pkDrags->Cancel());
}
