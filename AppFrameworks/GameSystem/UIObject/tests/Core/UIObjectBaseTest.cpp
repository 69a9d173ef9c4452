/*
 * Checks the behaviour that UI objects share: default values, placement, hit testing, cloning,
 * blinking and resizing with anchors. Positions are kept relative to the parent, and UpdateRect
 * derives the screen rectangle from them, so the tests call it again to show that repeated calls
 * do not add up. Several tests also watch lifetime, since the registry, the focus and mouse-over
 * managers, the resize layout and child objects all refer to objects that may be destroyed first.
 */
#include <cmath>

#include "UICommandLink.h"
#include "UIEditBox.h"
#include "UIResizeLayout.h"
#include "UITestSupport.h"

using UIObjectBaseTest = UITest;

TEST_F(UIObjectBaseTest, NewObjectDefaults)
{
    NiRefPtr<UIObjectBase> spObject = new UIObjectBase;
    EXPECT_EQ(spObject->GetID(), -1);
    EXPECT_STREQ(spObject->GetName().GetText(), "NONAME");
    EXPECT_TRUE(spObject->IsShow());
    EXPECT_TRUE(spObject->GetClipping());
    EXPECT_EQ(spObject->GetExplainType(), 23);
    EXPECT_FALSE(spObject->IsFocusEnable());
    EXPECT_EQ(spObject->GetAlpha(), 0.0f);
}

TEST_F(UIObjectBaseTest, AlignmentInParent)
{
    struct Case
    {
        std::int32_t iVertical, iHorizontal;
        UIRect kScreen;
    };
    // The parent spans (100, 50) to (300, 250) and the child measures 20 by 30. Bottom right gives
    // 300 - 20 = 280 and 250 - 30 = 220. Centred gives 100 + 180 / 2 = 190 and 50 + 170 / 2 = 135.
    // The child's own position of (10, 10) counts only in the row without alignment.
    const Case akCases[] = {
        {0, 0, UIRect(110, 60, 130, 90)},
        {4, 3, UIRect(280, 220, 300, 250)},
        {5, 5, UIRect(190, 135, 210, 165)},
        {2, 1, UIRect(100, 50, 120, 80)},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UIForm> spParent = Form(100, 50, 200, 200);
        UITestControl* pkChild = Control(spParent, 10, 10, 20, 30);
        pkChild->SetAlign(kCase.iVertical, kCase.iHorizontal);
        pkChild->UpdateRect();
        EXPECT_EQ(pkChild->GetScreenRect(), kCase.kScreen) << kCase.iVertical << "," << kCase.iHorizontal;
        // The aligned position stays the same at every recomputation.
        pkChild->UpdateRect();
        EXPECT_EQ(pkChild->GetScreenRect(), kCase.kScreen);
    }
    NiRefPtr<UITestControl> spTop = Control(nullptr, 0, 0, 100, 10);
    spTop->SetAlign(0, UIObjectBase::ALIGN_RIGHT);
    spTop->UpdateRect();
    // With no parent the screen takes its place: a width of 1024 less the control's 100 leaves
    // 924.
    EXPECT_EQ(spTop->GetRect().m_sLeft, 924);
}

TEST_F(UIObjectBaseTest, AlignOffsetsWithoutAlignmentApplyOnce)
{
    NiRefPtr<UITestControl> spControl = Control(nullptr, 10, 10, 20, 20);
    spControl->SetAlignOffsetX(5);
    spControl->SetAlignOffsetY(-3);
    // The offsets must go in once, giving 10 + 5 = 15 and 10 - 3 = 7. If each call added them
    // again, three calls would move the control to x = 25.
    for (int i = 0; i < 3; i++)
        spControl->UpdateRect();
    EXPECT_EQ(spControl->GetScreenRect(), UIRect(15, 7, 35, 27));
    // With an alignment the offsets follow the aligned place.
    spControl->SetAlign(UIObjectBase::ALIGN_TOP, UIObjectBase::ALIGN_LEFT);
    spControl->UpdateRect();
    spControl->UpdateRect();
    // The top left alignment replaces the control's own position, so just the offsets 5 and -3
    // remain.
    EXPECT_EQ(spControl->GetScreenRect(), UIRect(5, -3, 25, 17));
}

TEST_F(UIObjectBaseTest, SetPositionClampsToTheScreen)
{
    struct Case
    {
        UIRect kStart;
        std::int16_t sDX, sDY;
        std::int16_t sAppliedX, sAppliedY;
    };
    // The screen is 1024 by 768. A move past the left edge is dropped whole: 10 - 20 is negative,
    // so 0 is applied and not -10. Moves past the right and bottom are cut to the room left: 1024
    // - 1010 = 14 and 768 - 760 = 8. The two axes are handled apart, so the third row keeps its
    // full x move.
    const Case akCases[] = {
        {UIRect(10, 10, 50, 50), -20, 0, 0, 0},
        {UIRect(910, 10, 1010, 50), 30, 0, 14, 0},
        {UIRect(10, 700, 50, 760), 3, 20, 3, 8},
        {UIRect(10, 10, 50, 50), 4, 4, 4, 4},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UITestControl> spControl = Control(nullptr, kCase.kStart.m_sLeft, kCase.kStart.m_sTop,
                                                    kCase.kStart.GetWidth(), kCase.kStart.GetHeight());
        // SetPosition takes the distances by reference and writes back what it applied, so it
        // needs variables and not the constant case values.
        std::int16_t sDX = kCase.sDX;
        std::int16_t sDY = kCase.sDY;
        EXPECT_TRUE(spControl->SetPosition(sDX, sDY));
        EXPECT_EQ(sDX, kCase.sAppliedX);
        EXPECT_EQ(sDY, kCase.sAppliedY);
        EXPECT_EQ(spControl->GetScreenRect().m_sLeft, kCase.kStart.m_sLeft + kCase.sAppliedX);
        EXPECT_EQ(spControl->GetLastMove(), UIPoint(kCase.sAppliedX, kCase.sAppliedY));
        // A move equal to the last one is applied again.
        sDX = kCase.sAppliedX;
        sDY = kCase.sAppliedY;
        spControl->SetPosition(sDX, sDY);
        // This picks out the last row, which still has room in both directions: 10 + 4 + 4 = 18.
        if (kCase.sAppliedX == 4)
        {
            EXPECT_EQ(spControl->GetScreenRect().m_sLeft, 18);
        }
    }
}

TEST_F(UIObjectBaseTest, HitTestAndInside)
{
    NiRefPtr<UITestControl> spControl = Control(nullptr, 0, 0, 10, 10);
    EXPECT_EQ(spControl->HitTest(5, 5), spControl.Get());
    spControl->Lock();
    // A lock does not hide the control from hit testing, but IsInside answers false until it is
    // unlocked. Disabling or hiding stops the hit test itself.
    EXPECT_EQ(spControl->HitTest(5, 5), spControl.Get());
    EXPECT_FALSE(spControl->IsInside(5, 5));
    spControl->Unlock();
    EXPECT_TRUE(spControl->IsInside(5, 5));
    spControl->SetDisable(true);
    EXPECT_EQ(spControl->HitTest(5, 5), nullptr);
    spControl->SetDisable(false);
    spControl->SetShow(false);
    EXPECT_EQ(spControl->HitTest(5, 5), nullptr);
    EXPECT_FALSE(spControl->IsInside(5, 5));
}

TEST_F(UIObjectBaseTest, CloneKeepsIdWithoutReleasingIt)
{
    NiRefPtr<UIForm> spParent = Form(100, 50, 200, 200);
    UITestControl* pkSource = Control(spParent, 1, 2, 3, 4, "UID_SOURCE");
    pkSource->SetName("source");
    // The fields are set away from their defaults, so the checks can tell what a clone copies from
    // what it starts afresh. Visibility and the align offset start afresh, while the id, the name,
    // the command links and m_bAnswer are carried over.
    pkSource->SetShow(false);
    pkSource->SetAlignOffsetX(9);
    pkSource->SetTooltipData("tip");
    pkSource->AddCommandLink(4, "x");
    pkSource->m_bAnswer = false;

    NiRefPtr<UIObjectBase> spCopy;
    pkSource->Clone(spCopy);
    ASSERT_TRUE(spCopy);
    UITestControl* pkCopy = NiCastTo<UITestControl>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_TRUE(pkCopy->IsClone());
    EXPECT_TRUE(pkCopy->IsShow());
    EXPECT_FALSE(pkCopy->m_bAnswer);
    EXPECT_EQ(pkCopy->GetID(), pkSource->GetID());
    EXPECT_STREQ(pkCopy->GetName().GetText(), "source");
    EXPECT_EQ(pkCopy->GetAlignOffsetX(), 0);
    EXPECT_EQ(pkCopy->GetParent(), spParent.Get());
    // The copy points to the source's parent but is not in that parent's child list. Whoever
    // clones an object has to add it if it is to belong there.
    EXPECT_FALSE(spParent->IsChild(pkCopy));
    ASSERT_NE(pkCopy->GetCommandLink(0), nullptr);
    // The copy has command links of its own, so neither object depends on the other's links
    // staying alive.
    EXPECT_NE(pkCopy->GetCommandLink(0), pkSource->GetCommandLink(0));
    EXPECT_STREQ(pkCopy->GetCommandLink(0)->GetParam().GetText(), "x");

    // Source and copy share one id. Destroying the copy must leave the registration in place, and
    // it goes when the source itself is destroyed below.
    spCopy = nullptr;
    EXPECT_EQ(UIIDRegistry::GetInstance()->GetID("UID_SOURCE"), pkSource->GetID());
    NiRefPtr<UIObjectBase> spRemoved;
    spParent->RemoveChildNode(spRemoved, pkSource);
    spRemoved = nullptr;
    EXPECT_EQ(UIIDRegistry::GetInstance()->GetID("UID_SOURCE"), -1);
}

TEST_F(UIObjectBaseTest, DestructionLeavesNoPointerBehind)
{
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    UIMouseOverManager* pkMouseOver = UIMouseOverManager::GetInstance();
    NiRefPtr<UIForm> spForm = Form(0, 0, 100, 100);
    NiRefPtr<UIEditBox> spBox = new UIEditBox;
    spBox->SetFocusEnable(true);
    spForm->AddChildNode(spBox);
    UITestControl* pkAnchored = Control(spForm, 0, 0, 10, 10);
    spForm->AddResizeAnchor(pkAnchored, 0.0f, 0.0f, 1.0f, 1.0f);
    NiRefPtr<UITestControl> spOther = Control(nullptr, 0, 0, 5, 5);
    spOther->SetFocusEnable(true);

    pkFocus->SetFocus(spBox);
    // Moving the focus to an object that is no edit box leaves spBox as the last edit box, so that
    // pointer is tested apart from the current focus.
    pkFocus->SetFocus(spOther);
    EXPECT_EQ(pkFocus->GetLastEditBox(), spBox.Get());
    pkFocus->SaveFocus(spBox);
    pkFocus->SetCapture(nullptr, spBox);
    pkMouseOver->SetMouseOver(spBox);
    NiRefPtr<UIObjectBase> spRemoved;
    spForm->RemoveChildNode(spRemoved, spBox);
    // The box is referenced both by spRemoved and by spBox, and both must be cleared before its
    // destructor can run and withdraw it from the managers.
    spRemoved = nullptr;
    spBox = nullptr;
    EXPECT_EQ(pkFocus->GetLastEditBox(), nullptr);
    EXPECT_EQ(pkFocus->GetSavedFocus(), nullptr);
    EXPECT_EQ(pkFocus->GetCapture(), nullptr);
    EXPECT_EQ(pkMouseOver->GetMouseOver(), nullptr);
    // The saved object is gone, so restoring must end with no focus and not with a stale pointer.
    pkFocus->RestoreFocus();
    EXPECT_EQ(pkFocus->GetFocus(), nullptr);

    // A destroyed anchored object leaves its owner's layout; the next resize does not reach it.
    spForm->RemoveChildNode(spRemoved, pkAnchored);
    spRemoved = nullptr;
    spForm->SetSize(300, 300);
    EXPECT_EQ(spForm->GetResizeLayout()->GetAnchorCount(), 0u);

    // A child that outlives its parent finds no parent.
    NiRefPtr<UIForm> spParent = Form(10, 10, 50, 50);
    // This reference of its own keeps the child alive when the parent is destroyed on the next
    // line. Its screen rectangle then loses the parent's offset of 10.
    NiRefPtr<UITestControl> spChild = Control(spParent, 1, 1, 2, 2);
    spParent = nullptr;
    EXPECT_EQ(spChild->GetParent(), nullptr);
    spChild->UpdateRect();
    EXPECT_EQ(spChild->GetScreenRect(), UIRect(1, 1, 3, 3));
}

TEST_F(UIObjectBaseTest, BlinkEndRestoresFullAlphaOnce)
{
    NiRefPtr<UITestControl> spControl = Control(nullptr, 0, 0, 10, 10);
    spControl->Update(0.0f, 0.0f);
    // An object that has not blinked gets no alpha set by Update, so the list of recorded values
    // stays empty.
    EXPECT_TRUE(spControl->m_kAlphas.empty());
    spControl->SetBlink(true);
    spControl->Update(0.25f, 0.1f);
    ASSERT_EQ(spControl->m_kAlphas.size(), 1u);
    // The sine of six times the time is moved from the range -1 to 1 into 0 to 1. At 0.25 seconds
    // the angle is 1.5.
    EXPECT_FLOAT_EQ(spControl->m_kAlphas[0], (std::sin(1.5f) + 1.0f) / 2.0f);
    spControl->SetBlink(false);
    spControl->Update(0.5f, 0.1f);
    spControl->Update(0.6f, 0.1f);
    // The first update after blinking ends sets 1.0 and the second sets nothing, which makes two
    // entries in all.
    ASSERT_EQ(spControl->m_kAlphas.size(), 2u);
    EXPECT_EQ(spControl->m_kAlphas[1], 1.0f);
    EXPECT_EQ(spControl->GetAlpha(), 1.0f);
}

TEST_F(UIObjectBaseTest, ParentFormIsExactlyAForm)
{
    NiRefPtr<UIForm> spForm = Form(0, 0, 100, 100);
    NiRefPtr<UIForm> spInner = Form(10, 10, 50, 50);
    spForm->AddChildNode(spInner);
    UITestControl* pkControl = Control(spInner, 1, 1, 5, 5);
    // The nearest enclosing form is the answer, not the outermost one.
    EXPECT_EQ(pkControl->GetParentForm(), spInner.Get());
    EXPECT_EQ(pkControl->GetDepth(), 2);
    // The origins add up along the chain of parents: 10 for the inner form and 1 for the control.
    EXPECT_EQ(pkControl->LocalToScreen(UIRect(0, 0, 1, 1)), UIRect(11, 11, 12, 12));
    EXPECT_EQ(pkControl->ScreenToLocal(UIPoint(11, 11)), UIPoint(0, 0));
}

TEST_F(UIObjectBaseTest, ResizeAnchors)
{
    NiRefPtr<UIForm> spOwner = Form(0, 0, 100, 50);
    UITestControl* pkStretch = Control(spOwner, 10, 10, 20, 10);
    // The factors say how much of the owner's growth goes to the left, top, right and bottom
    // edges. Growing by 50 and 10 with 0, 0, 1, 1 keeps the left and top and moves the right to 30
    // + 50 = 80 and the bottom to 20 + 10 = 30.
    spOwner->AddResizeAnchor(pkStretch, 0.0f, 0.0f, 1.0f, 1.0f);
    spOwner->SetSize(150, 60);
    EXPECT_EQ(pkStretch->GetRect(), UIRect(10, 10, 80, 30));
    spOwner->SetSize(100, 50);
    EXPECT_EQ(pkStretch->GetRect(), UIRect(10, 10, 30, 20));

    // Half factors keep the fraction: 11.5, then 13.0.
    NiRefPtr<UIForm> spCentre = Form(0, 0, 100, 50);
    UITestControl* pkCentred = Control(spCentre, 10, 0, 10, 10);
    spCentre->AddResizeAnchor(pkCentred, 0.5f, 0.0f, 0.5f, 0.0f);
    spCentre->SetSize(103, 50);
    EXPECT_FLOAT_EQ(spCentre->GetResizeLayout()->GetCurrentRect(pkCentred)->m_fLeft, 11.5f);
    // The control gets whole pixels, while the layout goes on from 11.5. Going on from 11 would
    // give 12.5 at the next step, and so 12 instead of 13.
    EXPECT_EQ(pkCentred->GetRect().m_sLeft, 11);
    spCentre->SetSize(106, 50);
    EXPECT_FLOAT_EQ(spCentre->GetResizeLayout()->GetCurrentRect(pkCentred)->m_fLeft, 13.0f);
    EXPECT_EQ(pkCentred->GetRect().m_sLeft, 13);

    // An entry added late catches up on the growth since the layout was made.
    UITestControl* pkLate = Control(spCentre, 0, 20, 10, 10);
    spCentre->SetSize(140, 50);
    spCentre->AddResizeAnchor(pkLate, 1.0f, 0.0f, 1.0f, 0.0f);
    spCentre->SetSize(141, 50);
    // The layout was made at a width of 100, so the new entry moves by 141 - 100 = 41, although it
    // saw just the last pixel of that growth.
    EXPECT_EQ(pkLate->GetRect().m_sLeft, 41);

    // Conversion cuts toward zero, so -1.9 becomes -1 and not -2.
    EXPECT_EQ(UIResizeRect(1.9f, -1.9f, 3.5f, 4.0f).ToUIRect(), UIRect(1, -1, 3, 4));
    // Rectangles that do not meet give an empty default rectangle, not one with its edges crossed.
    EXPECT_EQ(UIResizeRect(0, 0, 10, 10).Intersect(UIResizeRect(20, 20, 30, 30)), UIResizeRect());
    EXPECT_EQ(UIResizeRect(0, 0, 10, 10).Intersect(UIResizeRect(5, 5, 30, 30)), UIResizeRect(5, 5, 10, 10));
}
