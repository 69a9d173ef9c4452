#include <string>
#include <vector>

#include "CAppScalarData.h"
#include "UIButton.h"
#include "UICheckButton.h"
#include "UIDragDropManager.h"
#include "UIDragIconInfo.h"
#include "UIRadioButton.h"
#include "UIStaticText.h"
#include "UIWidgetTestSupport.h"

namespace
{
// A button at (100, 100) of 40 x 20 with four pictures, a caption and a link to "CID_CLICK".
NiRefPtr<UIButton> MakeButton(UIButton* pkButton, std::int32_t iCommand, bool bCaption = true)
{
    NiRefPtr<UIButton> spButton = pkButton;
    UIRect kRect;
    kRect.Set(100, 100, 40, 20);
    spButton->SetRect(kRect);
    spButton->SetStateImage(ButtonPictures(40, 20));
    if (bCaption)
    {
        NiRefPtr<UIStaticText> spCaption = new UIStaticText;
        spCaption->SetFont(TestFace(), 10);
        spCaption->SetText("OK", true);
        spButton->SetCaption(spCaption);
    }
    spButton->AddCommandLink(iCommand, "clicked");
    return spButton;
}
} // namespace

using UIButtonTest = UIWidgetTest;

TEST_F(UIButtonTest, PressDragAndRelease)
{
    RecordingCommands kCommands({"CID_CLICK"});
    NiRefPtr<UIButton> spButton = MakeButton(new UIButton, kCommands.ID("CID_CLICK"));
    spButton->SetPushOffset(2);
    const UIPoint kCaption = spButton->GetCaption()->GetScreenPos();

    // Pressed: pushed picture, caption 2 right and 2 down, the capture taken.
    EXPECT_TRUE(spButton->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 110)));
    EXPECT_EQ(spButton->GetState(), UIButton::STATE_PUSHED);
    EXPECT_EQ(spButton->GetStateImage()->GetState(), 1u);
    EXPECT_EQ(spButton->GetCaption()->GetScreenPos(), UIPoint(kCaption.x + 2, kCaption.y + 2));
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsCapture(spButton));
    // Enter fires while captured.
    EXPECT_TRUE(spButton->OnKeyDown(VK_RETURN));
    EXPECT_FALSE(spButton->OnKeyDown('A'));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"clicked"});

    // Dragged off (the focus manager sends the focus-out) and released outside: nothing fires.
    spButton->OnFocusOut();
    EXPECT_EQ(spButton->GetState(), UIButton::STATE_NORMAL);
    EXPECT_EQ(spButton->GetCaption()->GetScreenPos(), kCaption);
    EXPECT_TRUE(spButton->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(300, 300)));
    EXPECT_TRUE(kCommands.Run().empty());
    EXPECT_FALSE(UIFocusManager::GetInstance()->IsCapture(spButton));
    // Without the capture Enter does nothing.
    EXPECT_FALSE(spButton->OnKeyDown(VK_RETURN));

    // Dragged off and back before the release: fires once.
    spButton->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 110));
    spButton->OnFocusOut();
    EXPECT_TRUE(spButton->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(111, 111)));
    EXPECT_EQ(spButton->GetState(), UIButton::STATE_PUSHED);
    spButton->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(111, 111));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"clicked"});
    EXPECT_EQ(spButton->GetState(), UIButton::STATE_NORMAL);

    // Hovering without the capture shows the mouse-over picture; a button with fewer pictures never does.
    spButton->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(111, 111));
    EXPECT_EQ(spButton->GetStateImage()->GetState(), 2u);
    EXPECT_TRUE(UIMouseOverManager::GetInstance()->IsMouseOver(spButton));
    NiRefPtr<UIButton> spPlain = MakeButton(new UIButton, kCommands.ID("CID_CLICK"), false);
    spPlain->SetStateImage(ButtonPictures(40, 20, 2));
    spPlain->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(111, 111));
    EXPECT_FALSE(UIMouseOverManager::GetInstance()->IsMouseOver(spPlain));

    // The right button works only with the flag.
    EXPECT_FALSE(spPlain->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, At(110, 110)));
    spPlain->SetRightButton(true);
    EXPECT_TRUE(spPlain->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, At(110, 110)));
    EXPECT_TRUE(spPlain->OnRButtonUp(nullptr, WM_RBUTTONUP, 0, At(110, 110)));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"clicked"});
}

TEST_F(UIButtonTest, DisabledAndBlinkingPictures)
{
    RecordingCommands kCommands({"CID_CLICK"});
    NiRefPtr<UIButton> spButton = MakeButton(new UIButton, kCommands.ID("CID_CLICK"));
    spButton->SetDisable(true);
    EXPECT_EQ(spButton->GetStateImage()->GetState(), 3u);
    EXPECT_FALSE(spButton->SetState(UIButton::STATE_PUSHED));
    EXPECT_TRUE(spButton->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 110)));
    EXPECT_FALSE(UIFocusManager::GetInstance()->IsCapture(spButton));
    EXPECT_TRUE(spButton->GetCaption()->IsDisable());
    spButton->SetDisable(false);
    EXPECT_EQ(spButton->GetStateImage()->GetState(), 0u);
    EXPECT_FALSE(spButton->GetCaption()->IsDisable());

    // Blinking in state 0: the alpha swings with sin(6 t); the next plain frame shows the state opaque.
    spButton->SetBlink(true);
    spButton->Update(0.0f, 0.1f);
    EXPECT_FLOAT_EQ(spButton->GetBlinkAlpha(), 0.5f);
    spButton->Update(3.14159265f / 12.0f, 0.1f);
    EXPECT_NEAR(spButton->GetBlinkAlpha(), 1.0f, 1e-5f);
    spButton->Draw(nullptr);
    EXPECT_EQ(spButton->GetStateImage()->GetState(), 2u);
    spButton->SetBlink(false);
    spButton->Draw(nullptr);
    EXPECT_EQ(spButton->GetStateImage()->GetState(), 0u);
    EXPECT_FLOAT_EQ(spButton->GetStateImage()->GetScreenImage()->GetScreenRect(0).m_kColor.a, 1.0f);

    // A copy has its own picture and caption in the same state.
    spButton->SetState(UIButton::STATE_MOUSEOVER);
    spButton->SetPushedColor(1.0f, 0.0f, 0.0f, 1.0f);
    NiRefPtr<UIObjectBase> spCopy;
    spButton->Clone(spCopy);
    UIButton* pkCopy = NiCastTo<UIButton>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetStateImage()->GetState(), 2u);
    EXPECT_NE(pkCopy->GetStateImage(), spButton->GetStateImage());
    EXPECT_STREQ(pkCopy->GetText(), "OK");
    EXPECT_TRUE(pkCopy->HasPushedColor());
}

TEST_F(UIButtonTest, CheckButtonsToggleAndFollowTheirItem)
{
    RecordingCommands kCommands({"CID_CLICK"});
    NiRefPtr<UIButton> spHold = MakeButton(new UICheckButton, kCommands.ID("CID_CLICK"));
    UICheckButton* pkCheck = static_cast<UICheckButton*>(spHold.Get());
    pkCheck->SetPushedColor(1.0f, 0.0f, 0.0f, 1.0f);
    const NiColorA kOwn = pkCheck->GetCaption()->GetColor();
    const auto Click = [&]()
    {
        pkCheck->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 110));
        pkCheck->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(110, 110));
    };
    Click();
    EXPECT_TRUE(pkCheck->GetCheck());
    EXPECT_EQ(pkCheck->GetStateImage()->GetState(), 1u);
    EXPECT_EQ(pkCheck->GetCaption()->GetColor(), NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
    // Checked, it stays pushed when the pointer leaves.
    pkCheck->OnFocusOut();
    EXPECT_EQ(pkCheck->GetStateImage()->GetState(), 1u);
    Click();
    EXPECT_FALSE(pkCheck->GetCheck());
    EXPECT_EQ(pkCheck->GetCaption()->GetColor(), kOwn);
    EXPECT_EQ(kCommands.Run().size(), 2u);

    // Bound to a bool item: a click writes the item, whose notification checks the button.
    CAppBoolData kItem(1);
    UICheckButtonDataLink* pkLink = new UICheckButtonDataLink;
    kItem.AddObserver(pkLink);
    pkCheck->SetDataLink(pkLink);
    Click();
    EXPECT_TRUE(kItem.GetValue());
    EXPECT_TRUE(pkCheck->GetCheck());
    kItem.SetBoolValue(false);
    EXPECT_FALSE(pkCheck->GetCheck());
    CAppIntData kInt(2);
    EXPECT_FALSE(pkCheck->OnDataChanged(&kInt));

    // A dropped icon runs the drop command at once with source id, slot and the button's name.
    CmdRecord kDrop;
    pkCheck->SetDropCommand(&kDrop);
    pkCheck->SetName("TAB2");
    NiRefPtr<UIObjectBase> spSource = new UIObjectBase;
    spSource->SetID(12);
    // The drag-and-drop manager owns the record once the drag begins; the drop ends it.
    UIDragIconInfo* pkDrag = new UIDragIconInfo;
    NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
    spPicture->CreateSolid(32, 32, 1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(pkDrag->SetImage(spPicture, UIPoint(-16, -16)));
    EXPECT_EQ(pkDrag->BeginDrag(spSource, At(5, 5)), 2);
    pkDrag->SetValue(3.0);
    EXPECT_TRUE(pkCheck->OnDrop(pkDrag, 110, 110));
    EXPECT_EQ(UIDragDropManager::GetInstance()->GetDragRecord(), nullptr);
    EXPECT_EQ(RecordedRuns(), std::vector<std::string>{"12,3,TAB2"});
    RecordedRuns().clear();
}

TEST_F(UIButtonTest, RadioGroupsSelectOneOption)
{
    RecordingCommands kCommands({"CID_CLICK"});
    NiRefPtr<UIRadioButton> spGroup = new UIRadioButton;
    UIRect kRect;
    kRect.Set(0, 0, 300, 20);
    spGroup->SetRect(kRect);
    std::vector<UICheckButton*> kOptions;
    for (int i = 0; i < 3; i++)
    {
        NiRefPtr<UIButton> spOption = MakeButton(new UICheckButton, kCommands.ID("CID_CLICK"), false);
        UICheckButton* pkOption = static_cast<UICheckButton*>(spOption.Get());
        pkOption->SetPos(static_cast<std::int16_t>(100 * i), 0);
        pkOption->SetRadioOption(true, i);
        spGroup->AddChildNode(pkOption);
        kOptions.push_back(pkOption);
    }
    spGroup->Select(0);
    const auto Click = [&](int iX)
    {
        EXPECT_TRUE(spGroup->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(iX, 5)));
        UIFocusManager::GetInstance()->GetCapture()->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(iX, 5));
    };
    const auto States = [&]()
    {
        std::vector<std::uint32_t> kStates;
        for (UICheckButton* pkOption : kOptions)
            kStates.push_back(pkOption->GetStateImage()->GetState());
        return kStates;
    };
    Click(5);
    EXPECT_EQ(spGroup->GetSelectedIndex(), 0);
    EXPECT_TRUE(kOptions[0]->GetCheck());
    Click(205);
    EXPECT_EQ(spGroup->GetSelectedIndex(), 2);
    EXPECT_EQ(States(), (std::vector<std::uint32_t>{0, 0, 1}));
    EXPECT_FALSE(kOptions[0]->GetCheck());
    EXPECT_EQ(kCommands.Run().size(), 2u);

    // Bound to an item: selecting writes the index; the pictures follow the item, also when code sets it.
    CAppIntData kItem(1);
    UIRadioButtonDataLink* pkLink = new UIRadioButtonDataLink;
    kItem.AddObserver(pkLink);
    spGroup->SetDataLink(pkLink);
    Click(105);
    EXPECT_EQ(kItem.GetInt(), 1);
    EXPECT_EQ(States(), (std::vector<std::uint32_t>{0, 1, 0}));
    kItem.SetIntValue(0);
    EXPECT_EQ(spGroup->GetSelectedIndex(), 0);
    EXPECT_EQ(States(), (std::vector<std::uint32_t>{1, 0, 0}));
    kCommands.Run();
}
