/*
 * Fills a tree control's rows from its tree item and flips nodes on request. OnNotify is the only
 * fill path: it clamps the window, walks nodes and children while counting lines, writes the
 * visible ones into rows and clears the rows left over. ToggleNode changes a picture and a flag,
 * then runs that fill again. The two are joined by what the fill stores, the node position per row
 * in the control and the display line in the node, so a toggle is judged against the latest fill.
 * Lines are counted in 64 bits and narrowed by ToInt.
 */
#include <algorithm>

#include "CAppScalarData.h"
#include "CAppTreeData.h"
#include "UIListItem.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UITreeControl.h"

namespace
{
std::int32_t ToInt(std::int64_t llValue)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(llValue, INT32_MIN, INT32_MAX));
}

// Column i of the row shows member i of the record: a boolean member shows or hides its column (and a node's
// state-image column takes the expanded flag), any other member goes to the column, which is laid out again.
void ShowRecord(UIListItem& kRow, const CAppStructData* pkRecord, const CAppTreeNodeData* pkNode)
{
    if (pkRecord == nullptr)
        return;
    // The shorter side decides: five members on a row of three columns fill three, and columns
    // past the last member are not touched.
    const std::uint32_t uiCount = std::min<std::uint32_t>(pkRecord->GetMemberCount(), kRow.GetColumnCount());
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        UIObjectBase* pkColumn = kRow.GetColumn(ui);
        CAppDataItem* pkMember = pkRecord->GetMember(ui);
        if (pkColumn == nullptr)
            continue;
        if (pkMember != nullptr && pkMember->GetDataType() == eBOOL)
        {
            pkColumn->SetShow(static_cast<const CAppBoolData*>(pkMember)->GetValue());
            // Child lines pass a null node, so their state images are shown or hidden but take no
            // expanded state.
            if (pkNode != nullptr && NiIsExactKindOf(UIStateImage::ms_kTypeRecord, pkColumn))
                static_cast<UIStateImage*>(pkColumn)->SetState(pkNode->IsExpanded() ? 1 : 0);
            continue;
        }
        // A null member lands here too, and the column receives the same null that ClearRow sends.
        pkColumn->OnDataChanged(pkMember);
        pkColumn->UpdateRect();
    }
}

// A row without a line: no user data, its pictures hidden and its other columns cleared.
void ClearRow(UIListItem& kRow)
{
    kRow.SetUserData(-1);
    for (std::uint32_t ui = 0; ui < kRow.GetColumnCount(); ++ui)
    {
        UIObjectBase* pkColumn = kRow.GetColumn(ui);
        if (NiIsExactKindOf(UIStateImage::ms_kTypeRecord, pkColumn) ||
            NiIsExactKindOf(UIStaticImage::ms_kTypeRecord, pkColumn))
            pkColumn->SetShow(false);
        else if (pkColumn != nullptr)
            pkColumn->OnDataChanged(nullptr);
    }
}
} // namespace

CAppTreeData* UITreeControlDataLink::GetTree(const UIDataLink* pkLink)
{
    CAppDataItem* pkItem = pkLink != nullptr ? pkLink->GetSubject(0) : nullptr;
    return pkItem != nullptr && pkItem->GetDataType() == eTREEDATA ? static_cast<CAppTreeData*>(pkItem) : nullptr;
}

void UITreeControlDataLink::OnNotify(int32_t, uint32_t, void*)
{
    UITreeControl* pkControl = NiCastTo<UITreeControl>(GetOwner());
    const CAppTreeData* pkTree = GetTree(this);
    if (pkControl == nullptr || pkTree == nullptr)
        return;

    // The window is clamped by the lines of the fully expanded tree.
    const std::int64_t llLines = pkTree->GetLineCount();
    const std::int64_t llRows = pkControl->GetRowCount();
    std::int64_t llTop = pkControl->GetTopIndex();
    std::int64_t llBottom = llTop + llRows - 1;
    // With 10 lines, 4 rows and top 8 the bottom would be 11; it becomes 9 and the top 6. With 3
    // lines and 4 rows the window is 0..2. Without lines the bottom is -1, so no line passes the
    // window tests below.
    if (llBottom >= llLines)
    {
        llBottom = llLines - 1;
        llTop = std::max<std::int64_t>(llLines - llRows, 0);
    }
    pkControl->SetVisibleRange(ToInt(llTop), ToInt(llBottom));

    // The walk stops once every row is filled, so its cost goes by the lines up to the window, not the nodes.
    std::int64_t llLine = 0;
    std::int64_t llRow = 0;
    UIListItem* pkRow = pkControl->GetRow(0);
    for (std::uint32_t uiNode = 0; uiNode < pkTree->GetNodeCount() && llRow < llRows && pkRow != nullptr; ++uiNode)
    {
        CAppTreeNodeData* pkNode = pkTree->GetNodeAt(uiNode);
        if (pkNode == nullptr)
            continue;
        const CAppStructData* pkHeader = pkNode->GetHeader();
        // Nodes above the window write their user data here as well. That does no lasting change,
        // since pkRow stays the next row to fill and its visible line, or ClearRow, overwrites the
        // value.
        pkRow->SetUserData(pkHeader != nullptr ? pkHeader->GetUserData() : -1);
        if (llLine >= llTop && llLine <= llBottom)
        {
            ShowRecord(*pkRow, pkHeader, pkNode);
            // The first filled row shows line llTop and no visible line is skipped, so llTop +
            // llRow equals llLine. ToggleNode compares this number with the pressed line.
            pkNode->SetDisplayLine(ToInt(llTop + llRow));
            pkControl->SetRowNode(static_cast<std::uint32_t>(llRow), static_cast<std::int32_t>(uiNode));
            pkRow = pkControl->GetRow(static_cast<std::uint32_t>(++llRow));
        }
        ++llLine;
        if (!pkNode->IsExpanded())
            continue;
        const std::int64_t llChildren = pkNode->GetRowCount();
        // Child lines above the window are counted without a visit.
        std::int64_t llChild = std::clamp<std::int64_t>(llTop - llLine, 0, llChildren);
        llLine += llChild;
        for (; llChild < llChildren && llRow < llRows && pkRow != nullptr; ++llChild, ++llLine)
        {
            if (llLine < llTop || llLine > llBottom)
                continue;
            const CAppStructData* pkChild = pkNode->GetRow(static_cast<std::uint32_t>(llChild));
            pkRow->SetUserData(pkChild != nullptr ? pkChild->GetUserData() : -1);
            ShowRecord(*pkRow, pkChild, nullptr);
            pkControl->SetRowNode(static_cast<std::uint32_t>(llRow), -1);
            pkRow = pkControl->GetRow(static_cast<std::uint32_t>(++llRow));
        }
    }
    // Because the clamp goes by the fully expanded tree, collapsed nodes can leave rows at the
    // window's end without a line. Clearing them removes what an earlier fill put there.
    for (; pkRow != nullptr; pkRow = pkControl->GetRow(static_cast<std::uint32_t>(++llRow)))
    {
        ClearRow(*pkRow);
        pkControl->SetRowNode(static_cast<std::uint32_t>(llRow), -1);
    }
}

void UITreeControlDataLink::ToggleNode(UIDataLink* pkLink, UIListItem* pkRow, std::int32_t iLine)
{
    UITreeControl* pkControl = pkLink != nullptr ? NiCastTo<UITreeControl>(pkLink->GetOwner()) : nullptr;
    const CAppTreeData* pkTree = GetTree(pkLink);
    if (pkControl == nullptr || pkTree == nullptr)
        return;
    const std::int64_t llRow = static_cast<std::int64_t>(iLine) - pkControl->GetTopIndex();
    if (llRow < 0 || llRow >= pkControl->GetRowItemCount())
        return;
    const std::int32_t iNode = pkControl->GetRowNode(static_cast<std::uint32_t>(llRow));
    CAppTreeNodeData* pkNode = iNode >= 0 ? pkTree->GetNodeAt(static_cast<std::uint32_t>(iNode)) : nullptr;
    // The stored position may be out of date if the tree changed since the fill; only a node last
    // shown on this very line passes.
    if (pkNode == nullptr || pkNode->GetDisplayLine() != iLine)
        return;
    // The refill below sets the picture from the expanded flag only where the column's member is
    // boolean; for other columns this flip is what changes it.
    UITreeControl::ToggleRowStateImage(pkRow);
    pkNode->SetExpanded(!pkNode->IsExpanded());
    // Flipping a node shifts the lines after it, so all rows have to be filled again.
    pkLink->OnNotify(0, 0, nullptr);
}
