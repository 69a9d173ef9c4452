/*
 * Copies the records of a struct list into the rows of a UIListControl. Both links read the list's
 * window, correct it against the record count, store it with SetVisibleRange and then hand each
 * row its record or null. The ordinary link fills from row 0 down, while the chat link aligns the
 * bottom record with the last row and treats events 1 and 2 apart from the rest. The list's own
 * scrolling arrives here as event 0, so a call need not mean that the data changed.
 */
#include <algorithm>

#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "UIFrameImage.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStaticImage.h"

namespace
{
// The record at a data index, or null outside the list.
CAppStructData* RecordAt(const CAppStructListData& kList, std::int64_t llIndex)
{
    // The signed 64-bit index lets callers pass positions before the first record, as the chat
    // link does for its blank upper rows.
    return llIndex >= 0 && llIndex < kList.GetCount() ? kList.GetAt(static_cast<std::uint32_t>(llIndex)) : nullptr;
}

// Column i of the row shows member i of the record (null without a record); in ordinary lists a boolean member
// also shows or hides its column, and the columns are laid out again.
void ShowRecord(UIListItem& kRow, const CAppStructData* pkRecord, bool bOrdinary = true)
{
    for (std::uint32_t ui = 0; ui < kRow.GetColumnCount(); ++ui)
    {
        NiRefPtr<UIObjectBase> spColumn = kRow.GetColumn(ui);
        CAppDataItem* pkMember = pkRecord != nullptr ? pkRecord->GetMember(ui) : nullptr;
        spColumn->OnDataChanged(pkMember);
        if (!bOrdinary)
            continue;
        // Without a member the column's visibility stays as it was; the ordinary link therefore
        // hides the image of an unused row itself.
        if (pkMember != nullptr && pkMember->GetDataType() == eBOOL)
            spColumn->SetShow(static_cast<const CAppBoolData*>(pkMember)->GetValue());
        spColumn->UpdateRect();
    }
}

std::int16_t ToShort(std::int64_t llValue)
{
    // Clamping keeps a large height from wrapping to a negative coordinate.
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(llValue, INT16_MIN, INT16_MAX));
}
} // namespace

CAppStructListData* UIListControlDataLink::GetList(const UIDataLink* pkLink)
{
    CAppDataItem* pkItem = pkLink != nullptr ? pkLink->GetSubject(0) : nullptr;
    // The type test is what makes the cast valid; callers take null as nothing to show.
    return pkItem != nullptr && pkItem->GetDataType() == eSTRUCTLIST ? static_cast<CAppStructListData*>(pkItem)
                                                                     : nullptr;
}

void UIListControlDataLink::OnNotify(int32_t, uint32_t, void*)
{
    UIListControl* pkList = NiCastTo<UIListControl>(GetOwner());
    const CAppStructListData* pkRecords = GetList(this);
    if (pkList == nullptr || pkRecords == nullptr)
        return;
    const std::int64_t llCount = pkRecords->GetCount();
    const std::int64_t llRows = pkList->GetRowCount();

    // The frame's height follows the number of records.
    for (std::uint32_t ui = 0; ui < pkList->GetChildCount(); ++ui)
        if (UIFrameImage* pkFrame = NiCastTo<UIFrameImage>(pkList->GetChildAt(ui)))
        {
            UIRect kRect = pkFrame->GetRect();
            // 20 records with a gap of 18 give 365. Only the first frame among the children is
            // resized.
            kRect.m_sBottom = ToShort(llCount * pkList->GetItemGap() + 5);
            pkFrame->SetRect(kRect);
            break;
        }

    std::int64_t llTop = pkList->GetTopIndex();
    std::int64_t llBottom = llTop + llRows - 1;
    // With 10 rows and a top of 15, 20 records pull the window back to 10 to 19. Four records give
    // 0 to 3, and none give 0 to -1, which makes llShown 0.
    if (llBottom >= llCount)
    {
        llTop = std::max<std::int64_t>(llCount - llRows, 0);
        llBottom = llCount - 1;
    }
    pkList->SetVisibleRange(static_cast<std::int32_t>(llTop), static_cast<std::int32_t>(llBottom));

    const std::int64_t llShown = std::clamp<std::int64_t>(llBottom - llTop + 1, 0, llRows);
    for (std::int64_t r = 0; r < llRows; ++r)
    {
        NiRefPtr<UIListItem> spRow = pkList->GetRow(static_cast<std::uint32_t>(r));
        if (!spRow)
            break;
        if (r < llShown)
        {
            ShowRecord(*spRow, RecordAt(*pkRecords, llTop + r));
            continue;
        }
        ShowRecord(*spRow, nullptr);
        if (UIStaticImage* pkImage = NiCastTo<UIStaticImage>(spRow->GetColumn(0)))
            pkImage->SetShow(false);
    }
}

void UIListControlDataLink::ScrollToBottom()
{
    if (UIListControl* pkList = NiCastTo<UIListControl>(GetOwner()))
        pkList->ScrollToEnd();
}

void UIListControlDataLink::ScrollToTop()
{
    if (UIListControl* pkList = NiCastTo<UIListControl>(GetOwner()))
        pkList->ScrollToStart();
}

void UIListControlChatDataLink::OnNotify(int32_t iEvent, uint32_t uiIndex, void*)
{
    UIListControl* pkList = NiCastTo<UIListControl>(GetOwner());
    const CAppStructListData* pkRecords = GetList(this);
    if (pkList == nullptr || pkRecords == nullptr)
        return;
    const std::int64_t llRows = pkList->GetRowCount();
    const std::int64_t llCount = pkRecords->GetCount();
    std::int64_t llTop = pkList->GetTopIndex();
    std::int64_t llBottom = pkList->GetBottomIndex();
    if (iEvent == 1)
    {
        // While the records fit the rows, the window is simply all of them: 4 records give 0 to 3.
        if (llCount <= llRows)
        {
            llTop = 0;
            llBottom = llCount - 1;
        }
        // A reader at the end follows the new line; one who scrolled back keeps his lines. A bottom of -1 counts
        // as being at the end.
        else if (static_cast<std::uint32_t>(llBottom) >= static_cast<std::uint32_t>(llCount - 2) &&
                 uiIndex >= static_cast<std::uint32_t>(llCount))
        {
            // With 10 rows, a window of 20 to 29 and 31 records, the bottom is at 31 - 2 and the
            // window becomes 21 to 30, provided uiIndex is at least 31. A bottom of 25 would stay
            // put.
            ++llTop;
            ++llBottom;
        }
    }
    else if (iEvent == 2)
    {
        if (llTop > 0)
        {
            // ScrollUp notifies this same link with event 0, which may correct the window, so both
            // ends are read back instead of being counted down here.
            pkList->ScrollUp();
            llTop = pkList->GetTopIndex();
            llBottom = pkList->GetBottomIndex();
        }
    }
    else
    {
        if (llTop < 0)
        {
            llTop = 0;
            llBottom = llRows - 1;
        }
        // A bottom outside the records moves the window to the newest ones, with the top held at 0
        // or above.
        if (llBottom < 0 || llBottom >= llCount)
        {
            llBottom = llCount - 1;
            llTop = std::max<std::int64_t>(llBottom - llRows + 1, 0);
        }
        // A window of a single record is stretched to the newest: 0 to 0 with 5 records becomes 0
        // to 4.
        if (llTop == llBottom)
            llBottom = llCount - 1;
    }
    pkList->SetVisibleRange(static_cast<std::int32_t>(std::clamp<std::int64_t>(llTop, INT32_MIN, INT32_MAX)),
                            static_cast<std::int32_t>(std::clamp<std::int64_t>(llBottom, INT32_MIN, INT32_MAX)));
    // Filled from the bottom: the last row shows the bottom record.
    for (std::int64_t r = llRows - 1; r >= 0; --r)
    {
        NiRefPtr<UIListItem> spRow = pkList->GetRow(static_cast<std::uint32_t>(r));
        // With 10 rows and a bottom of 3, row 9 shows record 3 and row 6 record 0; row 5 asks for
        // -1 and is given null.
        if (spRow)
            ShowRecord(*spRow, RecordAt(*pkRecords, llBottom - (llRows - 1 - r)), false);
    }
}
