/*
 * Drives a list control that shows a window of a few rows over a longer list of records. The
 * fixture clones the rows from a template, joins the list to struct records through a data link
 * and stores in each record its own index, so the number a row shows tells which record it holds.
 * Tests move the window by scroll position, wheel, keys or new records and then compare window,
 * selection and highlight; fired commands are collected and read with Run. Row numbers count from
 * the window's top and record indexes from the start of the data, and the two must not be mixed.
 */
#include "UIListControl.h"

#include <memory>

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "UICommonUIManager.h"
#include "UIDragDropManager.h"
#include "UIDragIconInfo.h"
#include "UIFrameImage.h"
#include "UIIconSet.h"
#include "UIListItem.h"
#include "UIScrollBar.h"
#include "UIStaticImage.h"
#include "UIWidgetTestSupport.h"

namespace
{
// A column that shows the record number it was given ("-" for none).
class UIRecordColumn : public UIObjectBase
{
    NiDeclareTypeRecord(UIRecordColumn, UIObjectBase)

public:
    // Rows are cloned from a template, so the column must be able to make another of its own kind.
    // The new one starts with m_iShown at -2.
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override { spOut = new UIRecordColumn; }
    bool OnDataChanged(CAppDataItem* pkItem) override
    {
        // The type is checked before the cast, which would be invalid for another kind of item. A
        // null item and a wrong type both give -1.
        m_iShown = pkItem != nullptr && pkItem->GetDataType() == eUINT
                       ? static_cast<std::int32_t>(static_cast<CAppUIntData*>(pkItem)->GetUInt())
                       : -1;
        return true;
    }
    // -2 means the column was never given any data, which keeps it apart from -1, a row told that
    // it has no record.
    std::int32_t m_iShown = -2;
};
} // namespace

class UIListControlTest : public UIWidgetTest
{
protected:
    void TearDown() override
    {
        // The list goes before the records it shows, and both go before the managers they may have
        // used.
        m_spList = nullptr;
        m_spRecords.reset();
        UIDragDropManager::DestroyInstance();
        // Icon overlays make the common UI resources.
        UICommonUIManager::DestroyInstance();
        UIWidgetTest::TearDown();
    }

    // A list of n rows 20 pixels apart at (10, 10), rows (0, 0, 200, 18) with a number column, over a struct list
    // of the records 0 .. count - 1.
    void MakeList(std::int32_t iRows, std::int32_t iRecords, bool bChatting = false, UIObjectBase* pkFirst = nullptr)
    {
        // A test may call this twice; the fixture lets go of the former list here, before its
        // records are replaced further down.
        m_spList = new UIListControl;
        UIRect kRect;
        kRect.Set(10, 10, 220, 200);
        m_spList->SetRect(kRect);
        NiRefPtr<UIListItem> spTemplate = new UIListItem;
        UIRect kRow;
        kRow.Set(0, 0, 200, 18);
        spTemplate->SetRect(kRow);
        if (pkFirst != nullptr)
            spTemplate->AddColumn(pkFirst);
        // The number column has to be the last one: Shown casts the last column to this type, and
        // AddRecords writes the last member.
        spTemplate->AddColumn(new UIRecordColumn);
        NiRefPtr<UIStaticImage> spSelection = new UIStaticImage;
        spSelection->CreateSolid(200, 18, 0.2f, 0.4f, 0.8f, 1.0f);
        m_spList->SetSelectionImage(spSelection);
        m_spList->SetItemGap(20);
        m_spList->SetChatting(bChatting);
        m_spList->SetRowTemplate(spTemplate);
        m_spList->SetRowCount(iRows);

        CAppStructLayout* pkLayout = new CAppStructLayout;
        if (pkFirst != nullptr)
            pkLayout->AddMember(eBOOL);
        // The members follow the order of the columns, with the optional flag for the first column
        // ahead of the number.
        pkLayout->AddMember(eUINT);
        m_spRecords = std::make_unique<CAppStructListData>(-1);
        m_spRecords->SetLayout(pkLayout);
        // The chat flag and the chat link belong together, so one argument decides both.
        UIDataLink* pkLink = bChatting ? new UIListControlChatDataLink : new UIListControlDataLink;
        m_spList->SetDataLink(pkLink);
        m_spRecords->AddObserver(pkLink);
        AddRecords(iRecords);
    }
    void AddRecords(std::int32_t iCount)
    {
        for (std::int32_t i = 0; i < iCount; ++i)
        {
            CAppStructData* pkRecord = m_spRecords->AddStruct();
            const std::uint16_t usLast = static_cast<std::uint16_t>(pkRecord->GetMemberCount() - 1);
            // The count already includes the new record, so count - 1 is its index: the first gets
            // 0, and a later call carries on from there.
            pkRecord->SetUInt(usLast, m_spRecords->GetCount() - 1);
            if (usLast > 0)
                pkRecord->SetBool(0, true);
        }
        // Runs even when no record was added, so an empty list still tells its rows that they have
        // nothing to show.
        m_spList->RefreshRows();
    }
    // What each row shows.
    std::vector<std::int32_t> Shown() const
    {
        std::vector<std::int32_t> kShown;
        for (std::uint32_t ui = 0; ui < m_spList->GetRowItemCount(); ++ui)
        {
            UIListItem* pkRow = m_spList->GetRow(ui);
            // The cast relies on MakeList having put a UIRecordColumn last in each row.
            kShown.push_back(static_cast<UIRecordColumn*>(pkRow->GetColumn(pkRow->GetColumnCount() - 1))->m_iShown);
        }
        return kShown;
    }
    // The row holding the selection image, or -1.
    std::int32_t HighlightedRow() const
    {
        // A selection outside the window also gives -1, so this alone does not tell whether a
        // record is selected.
        for (std::uint32_t ui = 0; ui < m_spList->GetRowItemCount(); ++ui)
            if (m_spList->GetRow(ui)->GetHighlightImage() != nullptr)
                return static_cast<std::int32_t>(ui);
        return -1;
    }
    // A screen point in row r.
    static LPARAM Row(int iRow) { return MAKELPARAM(15, 10 + 20 * iRow + 5); }
    // The wheel delta is a signed 16-bit value in the high word; -120 travels as 0xFF88.
    static WPARAM Wheel(int iDelta) { return MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(iDelta))); }

    NiRefPtr<UIListControl> m_spList;
    std::unique_ptr<CAppStructListData> m_spRecords;
};

TEST_F(UIListControlTest, RowsAreClonesStackedOneGapApart)
{
    MakeList(5, 0);
    ASSERT_EQ(m_spList->GetRowItemCount(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        UIRect kExpected;
        // Positions are relative to the list, so the tops are 0, 20, 40, 60 and 80 whatever the
        // list's own place at (10, 10).
        kExpected.Set(0, static_cast<std::int16_t>(20 * i), 200, 18);
        EXPECT_EQ(m_spList->GetRow(i)->GetRect(), kExpected);
        EXPECT_EQ(*m_spList->GetRowRect(i), kExpected);
        EXPECT_EQ(m_spList->GetRow(i)->GetParent(), m_spList.Get());
    }
    EXPECT_EQ(m_spList->HitTestRowRect(UIPoint(5, 19)), -1); // the gap between rows
    EXPECT_EQ(m_spList->HitTestRowRect(UIPoint(5, 20)), 1);
    // A count above the limit is refused outright and not cut down to the limit: the five rows
    // stay.
    m_spList->SetRowCount(UIListControl::MAX_ROWS + 1);
    EXPECT_EQ(m_spList->GetRowCount(), 5);
    // A clone of a list is a plain form.
    NiRefPtr<UIObjectBase> spClone;
    m_spList->Clone(spClone);
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(NiIsExactKindOf(UIForm::ms_kTypeRecord, spClone.Get()));
}

TEST_F(UIListControlTest, TheDataLinkFillsRowsAndClampsTheWindow)
{
    // Three records in five rows: the last two rows show nothing and hide their leading picture.
    NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
    spPicture->CreateSolid(8, 8, 1, 1, 1, 1);
    MakeList(5, 3, false, spPicture);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1, 2, -1, -1}));
    EXPECT_EQ(m_spList->GetTopIndex(), 0);
    // The bottom index is the last record shown, 2, and not the last row, 4.
    EXPECT_EQ(m_spList->GetBottomIndex(), 2);
    EXPECT_TRUE(m_spList->GetRow(2)->GetColumn(0)->IsShow());
    EXPECT_FALSE(m_spList->GetRow(3)->GetColumn(0)->IsShow());

    // Twelve records with the window at 10: pulled back to 7 .. 11.
    MakeList(5, 12);
    m_spList->SetVisibleRange(10, 14);
    m_spList->RefreshRows();
    // Five rows over twelve records can start no later than 12 - 5 = 7.
    EXPECT_EQ(m_spList->GetTopIndex(), 7);
    EXPECT_EQ(m_spList->GetBottomIndex(), 11);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{7, 8, 9, 10, 11}));
}

TEST_F(UIListControlTest, AFrameFollowsTheNumberOfRecords)
{
    MakeList(5, 0);
    NiRefPtr<UIFrameImage> spFrame = new UIFrameImage;
    m_spList->AddChildNode(spFrame);
    AddRecords(4);
    // The frame is sized by the four records and not by the five rows: 4 * 20 + 5 = 85.
    EXPECT_EQ(spFrame->GetRect().m_sBottom, 4 * 20 + 5);
}

TEST_F(UIListControlTest, AChattingListFillsFromTheBottom)
{
    MakeList(5, 3, true);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{-1, -1, 0, 1, 2}));
    // New lines move a reader at the end; one who scrolled back keeps his lines.
    auto NewLine = [&]()
    {
        // The index is right because C++17 evaluates AddStruct before the argument, so the count
        // includes the new record.
        m_spRecords->AddStruct()->SetUInt(0, m_spRecords->GetCount() - 1);
        // The notification is what reaches the chat link. RefreshRows is not called here, so
        // following the end is the link's own work.
        m_spRecords->Notify(1, m_spRecords->GetCount(), nullptr);
    };
    for (int i = 0; i < 4; ++i)
        NewLine();
    // Seven records in five rows put the end at top 2.
    EXPECT_EQ(m_spList->GetTopIndex(), 2);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{2, 3, 4, 5, 6}));
    // Top 1 is one line short of the end, which counts as having scrolled back, so the eighth
    // record must not move the window.
    m_spList->SetVisibleRange(1, 5);
    NewLine();
    EXPECT_EQ(m_spList->GetTopIndex(), 1);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    // With eight records the end is now at top 3.
    m_spList->ScrollToEnd();
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{3, 4, 5, 6, 7}));
}

TEST_F(UIListControlTest, TheSelectionFollowsItsRecordWhileTheWindowScrolls)
{
    MakeList(5, 20);
    m_spList->SetScrollPos(5.0);
    m_spList->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Row(2));
    // Row 2 under top 5 is record 7.
    EXPECT_EQ(m_spList->GetSelectedIndex(), 7);
    EXPECT_EQ(HighlightedRow(), 2);
    m_spList->SetScrollPos(10.0);
    // Record 7 lies above the window 10 to 14, so no row is highlighted, but the selection is kept
    // and returns as row 7 - 4 = 3 on the next scroll.
    EXPECT_EQ(HighlightedRow(), -1);
    m_spList->SetScrollPos(4.0);
    EXPECT_EQ(HighlightedRow(), 3);
    EXPECT_EQ(m_spList->GetCurrentRow(), 3);
    // The selection image sits at the top of row 3, 3 * 20 = 60.
    EXPECT_EQ(m_spList->GetSelectionImage()->GetRect().m_sTop, 60);

    // A wheel notch moves three rows each way.
    m_spList->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(m_spList->GetTopIndex(), 7);
    m_spList->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(120), 0);
    EXPECT_EQ(m_spList->GetTopIndex(), 4);
    // Two more notches would lead from 4 to -2; the window stops at 0.
    m_spList->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(120), 0);
    m_spList->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(120), 0);
    EXPECT_EQ(m_spList->GetTopIndex(), 0);
}

TEST_F(UIListControlTest, ClicksFireTheSelectedRecord)
{
    RecordingCommands kCommands({"CID_PICK"});
    MakeList(5, 12);
    m_spList->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);
    m_spList->SetFocusEnable(true);
    m_spList->SetScrollPos(5.0);
    m_spList->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Row(2));
    m_spList->OnLButtonDblClk(nullptr, WM_LBUTTONDBLCLK, 0, Row(2));
    m_spList->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, Row(1));
    // With top 5, row 2 is record 7 and row 1 is record 6. The link has no parameter, so the
    // record's index is sent, with a suffix for the double click.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"7", "7,DBCLICK", "6"}));
    EXPECT_TRUE(m_spList->IsFocused());

    // A list that only selects on a left press still fires on the right button and the double click.
    m_spList->SetRowClickLinks(false);
    m_spList->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Row(4));
    // Row 4 under top 5 selects record 9 even though the press fires nothing.
    EXPECT_EQ(m_spList->GetSelectedIndex(), 9);
    EXPECT_TRUE(kCommands.Run().empty());
    m_spList->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, Row(4));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"9"});

    // Below the last record: a double click and a release are refused; a miss is swallowed.
    MakeList(5, 3);
    // MakeList made a new list, which has none of the former one's links.
    m_spList->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);
    EXPECT_FALSE(m_spList->OnLButtonDblClk(nullptr, WM_LBUTTONDBLCLK, 0, Row(4)));
    EXPECT_FALSE(m_spList->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, Row(4)));
    // y 300 is below the list, whose rectangle ends at 210; the press is still answered with true
    // but fires no command.
    EXPECT_TRUE(m_spList->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(15, 300)));
    EXPECT_TRUE(kCommands.Run().empty());
}

TEST_F(UIListControlTest, ArrowKeysStepTheSelectionAndTheLinkedScrollBar)
{
    RecordingCommands kCommands({"CID_PICK", "CID_UISCROLLPOSITION"});
    MakeList(5, 12);
    NiRefPtr<UIForm> spForm = Form(0, 0, 400, 300, "UID_LIST_FORM");
    spForm->AddChildNode(m_spList);
    NiRefPtr<UIScrollBar> spBar = new UIScrollBar;
    spBar->SetID(ID("UID_LIST_BAR"));
    spForm->AddChildNode(spBar);
    // Twelve records in five rows allow tops 0 to 7, and the bar steps by one to match a key
    // press.
    spBar->SetRange(0.0, 7.0, 1.0);
    // The scroll link names its bar by ID, so the form is registered to let that ID be found.
    CAppUIManager::GetInstance()->AddForm(2, spForm);
    m_spList->AddCommandLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_LIST_BAR");
    m_spList->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);

    // Down on the last row with records below: the window moves, the selection stays on the last row.
    m_spList->SetCurrentRow(4);
    EXPECT_TRUE(m_spList->OnKeyDown(VK_DOWN));
    EXPECT_EQ(m_spList->GetTopIndex(), 1);
    EXPECT_EQ(m_spList->GetCurrentRow(), 4);
    EXPECT_EQ(m_spList->GetSelectedIndex(), 5);
    // The bar has moved before Run executes the queued commands, so the step comes from the key
    // handling itself.
    EXPECT_EQ(spBar->GetValue(), 1.0);
    // Every link fires, the scroll link with its own parameter.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"UID_LIST_BAR", "5"}));

    // Down on the last record changes nothing and answers false without firing.
    m_spList->SetScrollPos(7.0);
    // Top 7 and row 4 make record 11, the last of the twelve.
    m_spList->SetCurrentRow(4);
    EXPECT_FALSE(m_spList->OnKeyDown(VK_DOWN));
    EXPECT_EQ(m_spList->GetSelectedIndex(), 11);
    EXPECT_EQ(m_spList->GetCurrentRow(), 4);
    EXPECT_EQ(m_spList->GetTopIndex(), 7);
    EXPECT_TRUE(kCommands.Run().empty());

    // Up on row 0 with top 1 scrolls back and steps the bar back; with top 0 it answers false.
    m_spList->SetScrollPos(1.0);
    m_spList->SetCurrentRow(0);
    // The step is measured against the bar's present value, so the test does not depend on whether
    // SetScrollPos moved it.
    const double dBefore = spBar->GetValue();
    EXPECT_TRUE(m_spList->OnKeyDown(VK_UP));
    EXPECT_EQ(m_spList->GetTopIndex(), 0);
    EXPECT_EQ(m_spList->GetSelectedIndex(), 0);
    EXPECT_EQ(spBar->GetValue(), dBefore - 1.0);
    EXPECT_FALSE(m_spList->OnKeyDown(VK_UP));
    EXPECT_FALSE(m_spList->OnKeyDown('A'));
    // One pair stands for the one successful step; the refused Up and the 'A' added nothing.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"UID_LIST_BAR", "0"}));

    // A list without a data link has no records to move through.
    m_spList->SetDataLink(nullptr);
    EXPECT_FALSE(m_spList->OnKeyDown(VK_DOWN));
}

TEST_F(UIListControlTest, AnAttachedScrollBarFollowsOnlyWhileTheEndIsShown)
{
    MakeList(5, 12);
    NiRefPtr<UIScrollBar> spBar = new UIScrollBar;
    spBar->SetRange(0.0, 11.0, 1.0);
    m_spList->SetScrollBar(spBar);
    m_spList->SetScrollPos(7.0);
    // 4 and 11 are the indexes of the window's last row at top 0 and at top 7.
    EXPECT_EQ(spBar->GetMin(), 4.0);
    EXPECT_EQ(spBar->GetMax(), 11.0);
    EXPECT_EQ(spBar->GetValue(), spBar->GetSpan());
    m_spList->SetScrollPos(2.0);
    EXPECT_EQ(spBar->GetMin(), 4.0);
    // The list does not keep the bar alive: once the last reference goes, it reports none, and the
    // scroll after that must work without one.
    spBar = nullptr;
    EXPECT_EQ(m_spList->GetScrollBar(), nullptr);
    m_spList->SetScrollPos(7.0);
}

TEST_F(UIListControlTest, ADropOnARowPostsTheRowIndexOfItsIconSet)
{
    RecordingCommands kCommands({"CID_DROPICON"});
    NiRefPtr<UIIconSet> spSet = new UIIconSet;
    UIRect kRect;
    kRect.Set(0, 0, 32, 18);
    spSet->SetRect(kRect);
    spSet->AddSlotRect(kRect);
    ASSERT_TRUE(spSet->SetIconCapacity(1));
    spSet->SetIconSetType(31);
    MakeList(5, 12, false, spSet);
    m_spList->SetScrollPos(6.0);
    // Row 2 exists, while 9 gives y 195, inside the list but below its five rows.
    for (int iWhere : {2, 9})
    {
        // A drop ends the drag whether or not it hits a row, so each round needs a new one.
        UIDragIconInfo* pkDrag = new UIDragIconInfo;
        NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
        spPicture->CreateSolid(32, 32, 1, 1, 1, 1);
        pkDrag->SetImage(spPicture, UIPoint(-16, -16));
        pkDrag->SetSetType(29);
        pkDrag->SetValue(4.0);
        ASSERT_EQ(pkDrag->BeginDrag(spSet, 0), UIDragDropManager::DRAG_ICON);
        EXPECT_TRUE(m_spList->OnDrop(pkDrag, 15, static_cast<std::int16_t>(10 + 20 * iWhere + 5)));
        EXPECT_EQ(UIDragDropManager::GetInstance()->GetDragRecord(), nullptr);
    }
    // Only the drop on row 2 posts: the dragged type 29 and value 4, then the target's type 31 and
    // the row. The last number is the row on screen, not record 6 + 2 = 8.
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"29,4,31,2"});
}
