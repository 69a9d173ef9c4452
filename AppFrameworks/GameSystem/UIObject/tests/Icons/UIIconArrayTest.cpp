/*
 * Checks the icon grid and its fixed variant with markers by sending them mouse messages and data
 * notices, then reading back indexes, icons and recorded commands. A grid is a window onto a
 * longer list: slots are numbered row by row, the start index is the entry shown in slot 0, and
 * scrolling moves it by whole rows. Entries reach the slots from a CAppIconListData through a data
 * link that observes the list. Drag state and the last-clicked array are shared between grids
 * rather than held by one, so the fixture destroys the drag manager after each test.
 */
#include "UIIconArray.h"

#include <cmath>

#include "CAppIconData.h"
#include "UICommonUIManager.h"
#include "UIDragDropManager.h"
#include "UIDragIconInfo.h"
#include "UIFixedIconArray.h"
#include "UIIcon.h"
#include "UIScrollBar.h"
#include "UIStaticImage.h"
#include "UIWidgetTestSupport.h"

class UIIconArrayTest : public UIWidgetTest
{
protected:
    void TearDown() override
    {
        // A press on an icon leaves a drag record in this shared manager, which must not reach the
        // next test.
        UIDragDropManager::DestroyInstance();
        // Icon overlays make the common UI resources.
        UICommonUIManager::DestroyInstance();
        UIWidgetTest::TearDown();
    }

    // A 5 x 2 grid of 32-pixel cells at (0, 0), gaps 4 (columns) and 6 (rows).
    template <class T> static NiRefPtr<T> MakeArray()
    {
        NiRefPtr<T> spArray = new T;
        UIRect kRect;
        kRect.Set(0, 0, 200, 80);
        spArray->SetRect(kRect);
        // The arguments are columns, rows, row gap and column gap. Cells therefore start every 32
        // + 4 = 36 pixels across and 32 + 6 = 38 down, the steps that Cell() relies on. EXPECT is
        // used because the ASSERT macros of GoogleTest need a function returning void.
        EXPECT_TRUE(spArray->SetLayout(5, 2, 6, 4, 0));
        return spArray;
    }
    static NiRefPtr<UIIcon> MakeIcon(const char* pcName = "ITM0001")
    {
        NiRefPtr<UIIcon> spIcon = new UIIcon(pcName);
        NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
        spPicture->CreateSolid(32, 32, 1.0f, 1.0f, 1.0f, 1.0f);
        spIcon->SetImage(spPicture);
        return spIcon;
    }
    // The screen point inside grid cell (row, column).
    static LPARAM Cell(int iRow, int iColumn) { return MAKELPARAM(36 * iColumn + 3, 38 * iRow + 3); }
    // A wheel message carries its signed delta in the high word. Going through SHORT and WORD
    // keeps the bits of a negative value: -120 becomes 0xFF88.
    static WPARAM Wheel(int iDelta) { return MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(iDelta))); }
};

TEST_F(UIIconArrayTest, GridCellsAreNumberedRowByRow)
{
    NiRefPtr<UIIconArray> spArray = MakeArray<UIIconArray>();
    EXPECT_EQ(spArray->GetSlotCount(), 10u);
    EXPECT_EQ(spArray->GetIconCapacity(), 10);
    EXPECT_EQ(spArray->GetEndIndex(), 9);
    UIRect kExpected;
    // Slot 7 is row 1, column 2 (7 = 1 * 5 + 2), so it starts at 2 * 36 = 72 and 1 * 38 = 38.
    kExpected.Set(72, 38, 32, 32);
    EXPECT_EQ(*spArray->GetSlotRect(7), kExpected);

    // A missing value or a grid beyond the largest capacity is refused and changes nothing.
    NiRefPtr<UIIconArray> spBad = new UIIconArray;
    EXPECT_FALSE(spBad->SetLayout(-1, 2, 6, 4, 0));
    EXPECT_FALSE(spBad->SetLayout(5, 2, -1, 4, 0));
    // 70000 * 70000 is 4.9 billion, more than 32 bits hold, so a product that wrapped round could
    // not be relied on for the capacity check.
    EXPECT_FALSE(spBad->SetLayout(70000, 70000, 0, 0, 0));
    EXPECT_EQ(spBad->GetSlotCount(), 0u);
}

TEST_F(UIIconArrayTest, ScrollingMovesByRowsUpToAPartlyFilledLastRow)
{
    NiRefPtr<UIIconArray> spArray = MakeArray<UIIconArray>();
    // 23 entries in 5 columns fill four rows and part of a fifth. With two rows visible the last
    // start row is 5 - 2 = 3, which is index 15; the window then ends at 24, past the last entry
    // at 22.
    ASSERT_TRUE(spArray->SetIconCapacity(23));
    spArray->ScrollDown();
    EXPECT_EQ(spArray->GetStartIndex(), 0); // scrolling is off until game code turns it on
    spArray->SetScrollEnable(true);
    for (int iExpected : {5, 10, 15, 15})
    {
        spArray->ScrollDown();
        EXPECT_EQ(spArray->GetStartIndex(), iExpected);
    }
    EXPECT_EQ(spArray->GetEndIndex(), 24);
    spArray->SetScrollPos(0.0);
    EXPECT_EQ(spArray->GetStartIndex(), 0);
    // The position is counted in rows, not entries: 3.0 means index 3 * 5 = 15.
    spArray->SetScrollPos(3.0);
    EXPECT_EQ(spArray->GetStartIndex(), 15);
    spArray->SetScrollPos(4.0);
    EXPECT_EQ(spArray->GetStartIndex(), 15);
    // Bad positions are ignored, not clamped: -1.0 would otherwise lead to index 0. NaN fails
    // every ordered comparison, and converting 1e300 to an integer is undefined in C++, so both
    // have to be caught before the conversion.
    for (double dBad : {-1.0, 1e300, std::nan("")})
    {
        spArray->SetScrollPos(dBad);
        EXPECT_EQ(spArray->GetStartIndex(), 15);
    }
    spArray->ScrollUp();
    EXPECT_EQ(spArray->GetStartIndex(), 10);
    spArray->SetScrollPos(0.0);
    spArray->ScrollUp();
    EXPECT_EQ(spArray->GetStartIndex(), 0);
}

TEST_F(UIIconArrayTest, WheelScrollsAndFollowsTheScrollLinkWithoutLooping)
{
    RecordingCommands kCommands({"CID_UISCROLLPOSITION"});
    NiRefPtr<UIForm> spForm = Form(0, 0, 400, 300, "UID_ARRAY_FORM");
    NiRefPtr<UIIconArray> spArray = MakeArray<UIIconArray>();
    spArray->SetID(ID("UID_TEST_ARRAY"));
    spForm->AddChildNode(spArray);
    UITestControl* pkBar = Control(spForm, 300, 0, 10, 100, "UID_TEST_BAR");
    CAppUIManager::GetInstance()->AddForm(2, spForm);
    ASSERT_TRUE(spArray->SetIconCapacity(30));
    spArray->AddCommandLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_TEST_BAR");

    // Disabled: handled and nothing forwarded.
    EXPECT_TRUE(spArray->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0));
    EXPECT_TRUE(pkBar->m_kCalls.empty());
    spArray->SetScrollEnable(true);
    // Once scrolling is on, the result turns to false although the grid has moved, and the same
    // message is passed on to the linked bar.
    EXPECT_FALSE(spArray->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0)); // towards the user: down
    EXPECT_EQ(spArray->GetStartIndex(), 5);
    EXPECT_FALSE(spArray->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(120), 0));
    EXPECT_EQ(spArray->GetStartIndex(), 0);
    EXPECT_EQ(pkBar->Count("wheel -120 at 0,0"), 1);
    EXPECT_EQ(pkBar->Count("wheel 120 at 0,0"), 1);

    // A link naming the array itself, or two arrays naming each other, end after one pass.
    NiRefPtr<UIIconArray> spOther = MakeArray<UIIconArray>();
    spOther->SetID(ID("UID_OTHER_ARRAY"));
    spForm->AddChildNode(spOther);
    ASSERT_TRUE(spOther->SetIconCapacity(30));
    spOther->SetScrollEnable(true);
    spOther->AddCommandLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_TEST_ARRAY");
    spArray->ClearCommandLinks();
    spArray->AddCommandLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_OTHER_ARRAY");
    // Each array forwards the wheel to the other, so without a stop this call would never return.
    // Both must move by exactly one row, from 0 to 5.
    spOther->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(spOther->GetStartIndex(), 5);
    EXPECT_EQ(spArray->GetStartIndex(), 5);
    spOther->ClearCommandLinks();
    spOther->AddCommandLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_OTHER_ARRAY");
    // With a link to itself the array still moves only one row, from 5 to 10; a second pass would
    // give 15.
    spOther->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(spOther->GetStartIndex(), 10);
}

TEST_F(UIIconArrayTest, PressesAndDropsReportStartPlusOffsetPlusSlot)
{
    RecordingCommands kCommands({"CID_DROPICON", "CID_CLICK"});
    NiRefPtr<UIIconArray> spArray = MakeArray<UIIconArray>();
    spArray->SetIconSetType(13);
    spArray->AddCommandLink(kCommands.ID("CID_CLICK"), nullptr);
    ASSERT_TRUE(spArray->SetIconCapacity(30));
    spArray->SetStartIndex(10);
    spArray->SetIndexOffset(100);
    spArray->SetIconAt(3, MakeIcon());
    spArray->SetDragEnable(false); // not consulted by arrays

    EXPECT_TRUE(spArray->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Cell(0, 3)));
    UIDragIconInfo* pkDrag = UIDragDropManager::GetInstance()->GetDragRecord();
    ASSERT_NE(pkDrag, nullptr);
    // The reported index is start 10 + offset 100 + slot 3 = 113.
    EXPECT_EQ(pkDrag->GetValue(), 113.0);
    EXPECT_EQ(pkDrag->GetSetType(), 13);
    EXPECT_TRUE(spArray->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, Cell(0, 3)));
    EXPECT_FALSE(spArray->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Cell(1, 1))); // empty
    // A point outside the grid counts as handled, unlike the empty cell above, which returns
    // false.
    EXPECT_TRUE(spArray->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(500, 500)));
    EXPECT_TRUE(spArray->OnDrop(pkDrag, 36 * 1 + 3, 38 + 3));
    // The drop point lies in row 1, column 1, which is slot 6, so the target index is 10 + 100 + 6
    // = 116. The drop text names set type and index of the source, then of the target. The presses
    // add a single click command.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"113", "13,113,13,116"}));
}

TEST_F(UIIconArrayTest, DataLinkShowsTheWindowAndKeepsAnIconOfTheSameName)
{
    // The list is declared before the array, so it is destroyed after it and still exists while
    // the array goes.
    CAppIconListData kList(-1);
    kList.SetSize(40);
    for (std::uint32_t ui = 0; ui < 40; ++ui)
    {
        CAppIconData* pkIcon = new CAppIconData(-1);
        char acCode[9];
        std::snprintf(acCode, sizeof(acCode), "AAA%04u", ui);
        pkIcon->SetIcon(acCode, 1, -1, 0);
        kList.SetAt(ui, pkIcon);
    }
    NiRefPtr<UIIconArray> spArray = MakeArray<UIIconArray>();
    ASSERT_TRUE(spArray->SetIconCapacity(40));
    UIIconArrayDataLink* pkLink = new UIIconArrayDataLink;
    spArray->SetDataLink(pkLink);
    kList.AddObserver(pkLink);
    spArray->SetStartIndex(10);
    ASSERT_NE(spArray->GetIconAt(2), nullptr);
    // With the start index at 10, slot 2 shows entry 12.
    EXPECT_TRUE(spArray->GetIconAt(2)->IsIconName("AAA0012"));
    EXPECT_EQ(spArray->GetIconAt(10), nullptr); // past the grid
    EXPECT_EQ(spArray->GetDataCount(), 40);

    // Same name: the icon stays and is updated; another name makes a new one.
    NiRefPtr<UIIcon> spBefore = spArray->GetIconAt(2);
    kList.GetAt(12)->SetLocked(true);
    pkLink->OnNotify(0, 12, nullptr);
    EXPECT_EQ(spArray->GetIconAt(2), spBefore.Get());
    EXPECT_TRUE(spBefore->IsLocked());
    CAppIconData* pkNew = new CAppIconData(-1);
    pkNew->SetIcon("BBB0001", 1, -1, 0);
    // No OnNotify call follows here: replacing the entry makes the list itself tell the link.
    kList.SetAt(12, pkNew);
    EXPECT_NE(spArray->GetIconAt(2), spBefore.Get());
    EXPECT_TRUE(spArray->GetIconAt(2)->IsIconName("BBB0001"));

    // A notice outside the window changes nothing, not even the count.
    spArray->SetDataCount(7);
    pkLink->OnNotify(0, 3, nullptr);
    pkLink->OnNotify(1, 25, nullptr);
    EXPECT_EQ(spArray->GetDataCount(), 7);
    // Entry 11 is shown in slot 11 - 10 = 1, which must become empty.
    kList.RemoveAt(11);
    EXPECT_EQ(spArray->GetIconAt(1), nullptr);
}

TEST_F(UIIconArrayTest, FixedArrayMarkersFollowTheMaximum)
{
    RecordingCommands kCommands({"CID_PICK"});
    NiRefPtr<UIFixedIconArray> spArray = new UIFixedIconArray;
    // Columns, rows and gaps match those of MakeArray, so Cell() finds the right slots here too.
    ASSERT_TRUE(spArray->SetLayout(5, 2, 6, 4, false, 32));
    spArray->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);
    for (int i = 0; i < 10; ++i)
        spArray->SetIconAt(i, MakeIcon());

    // Without a marker image nothing toggles and nothing fires.
    EXPECT_TRUE(spArray->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Cell(0, 2)));
    EXPECT_TRUE(kCommands.Run().empty());

    NiRefPtr<UIStaticImage> spMarker = new UIStaticImage;
    spMarker->CreateSolid(32, 32, 0.0f, 1.0f, 0.0f, 1.0f);
    spArray->SetMarkerImage(spMarker);
    spArray->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Cell(0, 2));
    // The maximum is one marker until it is changed, so marking slot 4 takes the marker away from
    // slot 2 instead of being refused.
    spArray->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Cell(0, 4));
    EXPECT_EQ(spArray->GetMarker(2), nullptr);
    ASSERT_NE(spArray->GetMarker(4), nullptr);
    EXPECT_EQ(spArray->GetMarker(4)->GetRect(), *spArray->GetSlotRect(4));
    EXPECT_EQ(UIFixedIconArray::GetLastClicked(), spArray.Get());
    spArray->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, Cell(0, 4));
    EXPECT_EQ(spArray->GetMarker(4), nullptr);
    // Both the left presses and the right press that removed the marker send their slot number.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"2", "4", "4"}));

    // No marker is left at this point, so slots 5, 6 and 7 use up the three. With a maximum above
    // one, a further press is refused: slot 8 gets no marker and sends no command.
    spArray->SetMaxMarkers(3);
    for (int iColumn : {0, 1, 2, 3})
        spArray->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Cell(1, iColumn));
    EXPECT_NE(spArray->GetMarker(7), nullptr);
    EXPECT_EQ(spArray->GetMarker(8), nullptr);
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"5", "6", "7"}));

    // Slots outside the markers are refused; a locked array takes left presses without toggling.
    EXPECT_FALSE(spArray->ToggleMarker(10));
    EXPECT_FALSE(spArray->ToggleMarker(-1));
    spArray->Lock();
    EXPECT_TRUE(spArray->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Cell(1, 1)));
    // Slot 6 was marked before the lock, so a toggle would have removed its marker.
    EXPECT_NE(spArray->GetMarker(6), nullptr);

    // The last-clicked array is a handle.
    spArray = nullptr;
    EXPECT_EQ(UIFixedIconArray::GetLastClicked(), nullptr);
}

TEST_F(UIIconArrayTest, FixedArrayWheelClearsMarkersWhileScrolling)
{
    NiRefPtr<UIFixedIconArray> spArray = new UIFixedIconArray;
    ASSERT_TRUE(spArray->SetLayout(5, 2, 6, 4, false, 32));
    NiRefPtr<UIStaticImage> spMarker = new UIStaticImage;
    spMarker->CreateSolid(32, 32, 0.0f, 1.0f, 0.0f, 1.0f);
    spArray->SetMarkerImage(spMarker);
    ASSERT_TRUE(spArray->ToggleMarker(3));
    spArray->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0);
    // While scrolling is off the wheel leaves markers alone. Markers are looked up by slot, not by
    // entry, so one kept across a scroll could end up on a different icon.
    EXPECT_NE(spArray->GetMarker(3), nullptr);
    spArray->SetScrollEnable(true);
    spArray->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(spArray->GetMarker(3), nullptr);
}
