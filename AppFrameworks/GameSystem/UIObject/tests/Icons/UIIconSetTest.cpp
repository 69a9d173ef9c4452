#include "UIIconSet.h"

#include "CAppIconData.h"
#include "UICommonUIManager.h"
#include "UIDragDropManager.h"
#include "UIDragIconInfo.h"
#include "UIIcon.h"
#include "UIIconCommand.h"
#include "UIIconManager.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStaticImage.h"
#include "UIWidgetTestSupport.h"
#include "Win32WindowDetail.h"

namespace
{
// A chat-item command that keeps the icon it was given.
class CmdChatIcon : public UIIconCommand
{
    AppDeclareCommand(CmdChatIcon, UIIconCommand)

        public : std::int32_t Execute() override
    {
        LastIcon() = GetIcon();
        return 1;
    }
    static NiRefPtr<UIIcon>& LastIcon()
    {
        static NiRefPtr<UIIcon> s_spIcon;
        return s_spIcon;
    }
};
} // namespace

class UIIconSetTest : public UIWidgetTest
{
protected:
    void TearDown() override
    {
        detail::InjectKeyEvent(nullptr, VK_SHIFT, false);
        CmdChatIcon::LastIcon() = nullptr;
        UIDragDropManager::DestroyInstance();
        // Icon overlays make the common UI resources.
        UICommonUIManager::DestroyInstance();
        // The slots' icons are cut by the icon manager, which goes with the UI manager only when one was made.
        UIIconManager::DestroyInstance();
        UIWidgetTest::TearDown();
    }

    // A set at (100, 50) with six 32-pixel slots in a row, 40 pixels apart.
    static NiRefPtr<UIIconSet> MakeSet(std::int32_t iType = 0)
    {
        NiRefPtr<UIIconSet> spSet = new UIIconSet;
        UIRect kRect;
        kRect.Set(100, 50, 240, 40);
        spSet->SetRect(kRect);
        for (int i = 0; i < 6; ++i)
        {
            UIRect kSlot;
            kSlot.Set(static_cast<std::int16_t>(40 * i), 0, 32, 32);
            spSet->AddSlotRect(kSlot);
        }
        EXPECT_TRUE(spSet->SetIconCapacity(6));
        spSet->SetIconSetType(iType);
        return spSet;
    }
    static NiRefPtr<UIIcon> MakeIcon(const char* pcName = "ITM0001")
    {
        NiRefPtr<UIIcon> spIcon = new UIIcon(pcName);
        NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
        spPicture->CreateSolid(32, 32, 1.0f, 0.0f, 0.0f, 1.0f);
        spIcon->SetImage(spPicture);
        return spIcon;
    }
    // The screen point inside slot i of a set made by MakeSet.
    static LPARAM Slot(int i) { return MAKELPARAM(100 + 40 * i + 5, 55); }
    static UIDragIconInfo* Drag() { return UIDragDropManager::GetInstance()->GetDragRecord(); }
};

TEST_F(UIIconSetTest, LeftPressSwallowsMissesPassesEmptySlotsAndDragsIcons)
{
    RecordingCommands kCommands({"CID_DROPICON"});
    NiRefPtr<UIIconSet> spSet = MakeSet(7);
    spSet->SetIconAt(2, MakeIcon());
    NiRefPtr<UIIcon> spLocked = MakeIcon();
    spLocked->Lock();
    spSet->SetIconAt(3, spLocked);
    spSet->AddCommandLink(kCommands.ID("CID_DROPICON"), nullptr);

    EXPECT_TRUE(spSet->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(100 + 35, 55))); // between slots
    EXPECT_FALSE(spSet->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Slot(1)));                 // empty slot
    EXPECT_TRUE(spSet->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Slot(3)));                  // locked: swallowed
    EXPECT_EQ(UIDragDropManager::GetInstancePointer(), nullptr);
    // The locked icon still fires the links on a right press, like every enabled slot.
    EXPECT_TRUE(spSet->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, Slot(3)));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"3"});

    EXPECT_TRUE(spSet->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Slot(2)));
    ASSERT_NE(Drag(), nullptr);
    EXPECT_EQ(Drag()->GetSource(), spSet.Get());
    EXPECT_EQ(Drag()->GetValue(), 2.0);
    EXPECT_EQ(Drag()->GetSetType(), 7);

    // A set whose drag is off takes no press at all.
    spSet->SetDragEnable(false);
    EXPECT_FALSE(spSet->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Slot(2)));
}

TEST_F(UIIconSetTest, ShiftPressPostsTheIconToTheChatInsteadOfDragging)
{
    CAppCommandManager::Create();
    CAppCommandManager::GetInstance()->Register("CID_CHATITEMINFO", new CmdChatIcon);
    NiRefPtr<UIIconSet> spSet = MakeSet();
    NiRefPtr<UIIcon> spIcon = MakeIcon();
    spSet->SetIconAt(0, spIcon);
    detail::InjectKeyEvent(nullptr, VK_SHIFT, true);
    EXPECT_TRUE(spSet->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Slot(0)));
    EXPECT_EQ(UIDragDropManager::GetInstancePointer(), nullptr);
    // The command holds the icon even when the set lets it go before the queue runs.
    spSet->RemoveAllIcons();
    spIcon = nullptr;
    CAppCommandQueue::GetInstance()->Swap();
    CAppCommandQueue::GetInstance()->ExecuteLane0();
    ASSERT_TRUE(CmdChatIcon::LastIcon());
    EXPECT_TRUE(CmdChatIcon::LastIcon()->IsIconName("ITM0001"));
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}

TEST_F(UIIconSetTest, ASetInAListRowDragsTheListsSelectedRecord)
{
    NiRefPtr<UIListControl> spList = new UIListControl;
    NiRefPtr<UIListItem> spTemplate = new UIListItem;
    UIRect kRow;
    kRow.Set(0, 0, 240, 40);
    spTemplate->SetRect(kRow);
    spTemplate->AddColumn(MakeSet());
    spList->SetItemGap(40);
    spList->SetRowTemplate(spTemplate);
    spList->SetRowCount(3);
    spList->SetCurrentRow(2);
    ASSERT_EQ(spList->GetSelectedIndex(), 2);
    UIIconSet* pkSet = NiCastTo<UIIconSet>(spList->GetRow(0)->GetColumn(0));
    ASSERT_NE(pkSet, nullptr);
    pkSet->SetIconAt(1, MakeIcon());
    const UIPoint kAt = pkSet->GetScreenPos();
    EXPECT_TRUE(pkSet->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(kAt.x + 45, kAt.y + 5)));
    ASSERT_NE(Drag(), nullptr);
    EXPECT_EQ(Drag()->GetValue(), 2.0);
}

TEST_F(UIIconSetTest, DropsOnSlotsPostTheFourNumbersAndAlwaysEndTheDrag)
{
    RecordingCommands kCommands({"CID_DROPICON"});
    NiRefPtr<UIIconSet> spSet = MakeSet(31);
    auto Start = [&]()
    {
        UIDragIconInfo* pkDrag = new UIDragIconInfo;
        pkDrag->SetImage(MakeIcon()->GetImage(), UIPoint(-16, -16));
        pkDrag->SetSetType(29);
        pkDrag->SetValue(2.0);
        EXPECT_EQ(pkDrag->BeginDrag(spSet, Slot(0)), UIDragDropManager::DRAG_ICON);
        return pkDrag;
    };
    EXPECT_TRUE(spSet->OnDrop(Start(), 100 + 40 * 5 + 3, 60));
    EXPECT_EQ(Drag(), nullptr);
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"29,2,31,5"});

    EXPECT_TRUE(spSet->OnDrop(Start(), 100 + 36, 60)); // between slots
    EXPECT_EQ(Drag(), nullptr);
    spSet->SetSlotEnabled(5, false);
    EXPECT_TRUE(spSet->OnDrop(Start(), 100 + 40 * 5 + 3, 60)); // a disabled slot
    EXPECT_TRUE(kCommands.Run().empty());
}

TEST_F(UIIconSetTest, AnUnregisteredDropCommandEndsTheDragWithoutACommand)
{
    RecordingCommands kCommands({"CID_OTHER"});
    NiRefPtr<UIIconSet> spSet = MakeSet(31);
    UIDragIconInfo* pkDrag = new UIDragIconInfo;
    pkDrag->SetImage(MakeIcon()->GetImage(), UIPoint(-16, -16));
    ASSERT_EQ(pkDrag->BeginDrag(spSet, Slot(0)), UIDragDropManager::DRAG_ICON);
    EXPECT_TRUE(spSet->OnDrop(pkDrag, 105, 55));
    EXPECT_EQ(Drag(), nullptr);
    EXPECT_TRUE(kCommands.Run().empty());
}

TEST_F(UIIconSetTest, HoverOutlinesTheSlotAndAMoveInsideItKeepsTheHover)
{
    struct Case
    {
        std::int32_t iIconSize;
        std::int16_t sOutline;
    } akCases[] = {{32, 40}, {18, 24}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.iIconSize);
        NiRefPtr<UIIconSet> spSet = MakeSet();
        spSet->SetIconSize(kCase.iIconSize);
        spSet->SetIconAt(1, MakeIcon());
        EXPECT_TRUE(spSet->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, Slot(1)));
        EXPECT_EQ(spSet->GetHoveredSlot(), 1);
        EXPECT_TRUE(UIMouseOverManager::GetInstance()->IsMouseOver(spSet));
        UIObjectBase* pkOutline = spSet->GetHoverHighlight();
        ASSERT_NE(pkOutline, nullptr);
        UIRect kExpected;
        kExpected.Set(40 - 4, -4, kCase.sOutline, kCase.sOutline);
        EXPECT_EQ(pkOutline->GetRect(), kExpected);
        EXPECT_EQ(pkOutline->GetParent(), spSet.Get());

        // A second move inside the same slot keeps the slot hovered (and its information window shown).
        EXPECT_TRUE(spSet->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, Slot(1) + 2));
        EXPECT_EQ(spSet->GetHoveredSlot(), 1);
        // An empty slot is hovered but not handled; a move off the slots forgets the slot, not the outline.
        EXPECT_FALSE(spSet->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, Slot(4)));
        EXPECT_EQ(spSet->GetHoveredSlot(), 4);
        EXPECT_FALSE(spSet->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(100 + 36, 55)));
        EXPECT_EQ(spSet->GetHoveredSlot(), -1);
        EXPECT_NE(spSet->GetHoverHighlight(), nullptr);
        spSet->OnFocusOut();
        EXPECT_EQ(spSet->GetHoverHighlight(), nullptr);
        UIMouseOverManager::DestroyInstance();
    }
}

TEST_F(UIIconSetTest, WideEmptySlotImagesAreGrownAroundEnabledEmptySlotsOnly)
{
    NiRefPtr<UIIconSet> spSet = MakeSet();
    UITestControl* pkImage = Control(nullptr, 0, 0, 36, 36);
    spSet->SetEmptySlotImage(pkImage);
    spSet->SetIconAt(0, MakeIcon());
    spSet->SetSlotEnabled(1, false);
    spSet->SetSlotEnabled(2, false);
    spSet->SetSlotEnabled(3, false);
    spSet->SetSlotEnabled(4, false);
    spSet->Draw(nullptr);
    // Slot 5 is the only enabled empty slot: the image is laid out 2 pixels larger on every side.
    UIRect kExpected;
    kExpected.SetLTRB(200 - 2, -2, 232 + 2, 32 + 2);
    EXPECT_EQ(pkImage->GetRect(), kExpected);

    // Per-slot images stand in when there is no common one; a 32-pixel image is not grown.
    NiRefPtr<UIIconSet> spOther = MakeSet();
    UITestControl* pkSlotImage = Control(nullptr, 0, 0, 32, 32);
    spOther->SetSlotImage(3, pkSlotImage);
    spOther->Draw(nullptr);
    UIRect kSlot3;
    kSlot3.Set(120, 0, 32, 32);
    EXPECT_EQ(pkSlotImage->GetRect(), kSlot3);
}

namespace
{
// A picture that keeps the left edge of every place it is drawn at.
class DrawnPicture : public UITestControl
{
public:
    void Draw(NiRenderer*) override { m_kLefts.push_back(GetRect().m_sLeft); }
    std::vector<std::int32_t> m_kLefts;
};
} // namespace

TEST_F(UIIconSetTest, TheDisabledSlotImageCoversDisabledEmptySlotsOnly)
{
    NiRefPtr<UIIconSet> spSet = MakeSet();
    NiRefPtr<DrawnPicture> spEmpty = new DrawnPicture;
    NiRefPtr<DrawnPicture> spDisabled = new DrawnPicture;
    spSet->SetEmptySlotImage(spEmpty);
    spSet->SetDisabledSlotImage(spDisabled);
    UIIconSet* pkSet = spSet;
    EXPECT_EQ(spDisabled->GetParent(), pkSet);
    // Slot 0 holds an icon and is disabled: the icon shows, not the picture.
    spSet->SetIconAt(0, MakeIcon());
    for (std::uint32_t ui : {0u, 3u, 4u})
        spSet->SetSlotEnabled(ui, false);
    spSet->Draw(nullptr);
    EXPECT_EQ(spDisabled->m_kLefts, (std::vector<std::int32_t>{120, 160}));
    EXPECT_EQ(spEmpty->m_kLefts, (std::vector<std::int32_t>{40, 80, 200}));
    // Without a disabled-slot image the disabled slots stay bare; Clear forgets it.
    spSet->SetDisabledSlotImage(nullptr);
    spEmpty->m_kLefts.clear();
    spSet->Draw(nullptr);
    EXPECT_EQ(spEmpty->m_kLefts.size(), 3u);
    spSet->SetDisabledSlotImage(spDisabled);
    spSet->Clear();
    EXPECT_EQ(spSet->GetDisabledSlotImage(), nullptr);
}

TEST_F(UIIconSetTest, CapacityBoundsSlotsAndRefusesZero)
{
    NiRefPtr<UIIconSet> spSet = MakeSet();
    EXPECT_FALSE(spSet->SetIconCapacity(0));
    EXPECT_FALSE(spSet->SetIconCapacity(-1));
    EXPECT_FALSE(spSet->SetIconCapacity(UIIconSet::MAX_CAPACITY + 1));
    EXPECT_EQ(spSet->GetIconCapacity(), 6);

    ASSERT_TRUE(spSet->SetIconCapacity(3));
    std::uint32_t uiSlot = 0;
    EXPECT_FALSE(spSet->HitTestSlot(UIPoint(45 + 40 * 3, 5), uiSlot)); // slot 4 has a rectangle, no capacity
    spSet->SetIconAt(4, MakeIcon());
    EXPECT_EQ(spSet->GetIconAt(4), nullptr);
    spSet->SetSlotEnabled(4, true); // ignored past the capacity
    EXPECT_FALSE(spSet->IsSlotEnabled(4));

    // A disabled slot keeps its icon but is neither hit nor dragged.
    spSet->SetIconAt(1, MakeIcon());
    spSet->SetSlotEnabled(1, false);
    EXPECT_FALSE(spSet->HitTestSlot(UIPoint(45, 5), uiSlot));
    EXPECT_NE(spSet->GetIconAt(1), nullptr);
    EXPECT_TRUE(spSet->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Slot(1)));
    EXPECT_EQ(UIDragDropManager::GetInstancePointer(), nullptr);

    // The set is hit as one control, never its icons.
    EXPECT_EQ(spSet->HitTest(145, 55), spSet.Get());
}

TEST_F(UIIconSetTest, DataLinkFillsSlotsAndFollowsTheListsEvents)
{
    CAppIconListData kList(-1);
    kList.SetSize(8);
    auto Entry = [](const char* pcCode, std::uint32_t uiCount)
    {
        CAppIconData* pkIcon = new CAppIconData(-1);
        pkIcon->SetIcon(pcCode, uiCount, -1, 0);
        return pkIcon;
    };
    kList.SetAt(0, Entry("AAA0001", 1));
    kList.SetAt(2, Entry("AAA0002", 5));
    kList.SetAt(7, Entry("AAA0007", 1)); // past the set's capacity

    NiRefPtr<UIIconSet> spSet = MakeSet();
    UIIconSetDataLink* pkLink = new UIIconSetDataLink;
    spSet->SetDataLink(pkLink);
    kList.AddObserver(pkLink);
    pkLink->Refresh();
    ASSERT_NE(spSet->GetIconAt(0), nullptr);
    EXPECT_TRUE(spSet->GetIconAt(0)->IsIconName("AAA0001"));
    EXPECT_EQ(spSet->GetIconAt(1), nullptr);
    EXPECT_TRUE(spSet->GetIconAt(2)->IsIconName("AAA0002"));
    EXPECT_EQ(spSet->GetIconAt(2)->GetRect(), *spSet->GetSlotRect(2));
    EXPECT_EQ(spSet->GetDataCount(), 8);

    // A replaced entry makes its slot's icon again with count and lock.
    CAppIconData* pkLocked = Entry("BBB0003", 3);
    pkLocked->SetLocked(true);
    kList.SetAt(2, pkLocked);
    ASSERT_NE(spSet->GetIconAt(2), nullptr);
    EXPECT_TRUE(spSet->GetIconAt(2)->IsIconName("BBB0003"));
    EXPECT_TRUE(spSet->GetIconAt(2)->IsLocked());

    // A notice for a missing entry changes nothing, not even the count.
    spSet->SetDataCount(99);
    pkLink->OnNotify(0, 5, nullptr);
    EXPECT_EQ(spSet->GetDataCount(), 99);
    // Notices for slots outside the set are harmless.
    pkLink->OnNotify(0, 7, nullptr);
    pkLink->OnNotify(1, 0xFFFFFFFFu, nullptr);

    kList.RemoveAt(0);
    EXPECT_EQ(spSet->GetIconAt(0), nullptr);
    EXPECT_NE(spSet->GetIconAt(2), nullptr);
    kList.RemoveAll(); // (2, 0)
    EXPECT_EQ(spSet->GetIconAt(2), nullptr);

    // An icon item shown directly goes to slot 0; null empties it.
    CAppIconData kItem(-1);
    kItem.SetIcon("CCC0001", 4, -1, 0);
    EXPECT_TRUE(spSet->OnDataChanged(&kItem));
    ASSERT_NE(spSet->GetIconAt(0), nullptr);
    EXPECT_TRUE(spSet->GetIconAt(0)->IsIconName("CCC0001"));
    EXPECT_TRUE(spSet->OnDataChanged(nullptr));
    EXPECT_EQ(spSet->GetIconAt(0), nullptr);
}

TEST_F(UIIconSetTest, ACopySharesTheIconsAndEnablesEverySlot)
{
    NiRefPtr<UIIconSet> spSet = MakeSet(12);
    spSet->SetIconAt(4, MakeIcon());
    spSet->SetSlotEnabled(2, false);
    spSet->SetIconSize(18);
    NiRefPtr<UIObjectBase> spClone;
    spSet->Clone(spClone);
    UIIconSet* pkCopy = NiCastTo<UIIconSet>(spClone.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetSlotCount(), 6u);
    EXPECT_EQ(pkCopy->GetIconAt(4), spSet->GetIconAt(4));
    EXPECT_EQ(pkCopy->GetIconAt(4)->GetParent(), pkCopy);
    EXPECT_TRUE(pkCopy->IsSlotEnabled(2));
    EXPECT_EQ(pkCopy->GetIconSetType(), 12);
    EXPECT_EQ(pkCopy->GetIconSize(), 18);
}

TEST_F(UIIconSetTest, TypesAreGivenByNameToIconSetsOnly)
{
    NiRefPtr<UIForm> spForm = Form(0, 0, 400, 200, "UID_TEST_FORM");
    NiRefPtr<UIIconSet> spSet = MakeSet();
    spSet->SetID(ID("UID_QUICKSLOT_SLOT"));
    spForm->AddChildNode(spSet);
    Control(spForm, 0, 100, 10, 10, "UID_NOT_A_SET");
    CAppUIManager::GetInstance()->AddForm(2, spForm);

    EXPECT_TRUE(SetIconSetTypeByName("UID_QUICKSLOT_SLOT", 4));
    EXPECT_EQ(spSet->GetIconSetType(), 4);
    EXPECT_FALSE(SetIconSetTypeByName("UID_NOT_A_SET", 4));
    EXPECT_FALSE(SetIconSetTypeByName("UID_NOWHERE", 4));
    EXPECT_FALSE(SetIconSetTypeByName(nullptr, 4));
}
