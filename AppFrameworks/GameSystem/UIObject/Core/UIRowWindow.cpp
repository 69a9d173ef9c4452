/*
 * Clones one template into a stack of rows and keeps the range of line numbers those rows stand
 * for. Template, item gap and selection image are read while the rows are built, so they have to
 * be set before Resize or BuildRows. Resize empties only the rows before it builds, so rows and
 * row rectangles can differ in number and each list is checked against its own size. Scrolling
 * changes just the top and bottom numbers; the rows keep their places.
 */
#include "UIRowWindow.h"

#include "UIIconEntry.h"
#include "UIListItem.h"
#include "UILoadBudget.h"

UIRowWindow::UIRowWindow() = default;

UIRowWindow::~UIRowWindow()
{
    m_kRows.clear();
    m_spTemplate = nullptr;
    m_spSelectionImage = nullptr;
}

void UIRowWindow::DrawRows(NiRenderer* pkRenderer) const
{
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->Draw(pkRenderer);
}

void UIRowWindow::UpdateRects() const
{
    if (m_spSelectionImage)
        m_spSelectionImage->UpdateRect();
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->UpdateRect();
}

bool UIRowWindow::AcceptsRowCount(std::int32_t iRows) const
{
    return iRows != m_iRowCount && iRows >= 0 && iRows <= MAX_ROWS;
}

// Does not check the count itself; AcceptsRowCount is the test to make first.
void UIRowWindow::Resize(std::int32_t iRows, UIObjectBase* pkOwner, std::int32_t iCurrentRow)
{
    m_iRowCount = iRows;
    m_kRows.clear();
    BuildRows(pkOwner, iCurrentRow);
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->UpdateRect();
    // Worked out in 64 bits, as the bottom may lie near the end of the integer range. Bottom 9
    // with 4 rows gives top 6; bottom 2 with 5 rows gives -2, so the window becomes 0..4.
    m_iTop = UIIconEntry::Clamp(static_cast<std::int64_t>(m_iBottom) - iRows + 1);
    if (m_iTop < 0)
    {
        m_iTop = 0;
        m_iBottom = iRows - 1;
    }
}

bool UIRowWindow::BuildRows(UIObjectBase* pkOwner, std::int32_t iCurrentRow)
{
    if (m_iRowCount < 1 || !m_spTemplate)
        return false;
    ClearRows();
    // The clones count against the budget of the load under way, or of this build alone: a large template in
    // many rows stops there, and no rows are kept.
    UILoadBudget::Scope kBudget;
    UIRect kRect = m_spTemplate->GetRect();
    for (std::int32_t i = 0; i < m_iRowCount; ++i)
    {
        NiRefPtr<UIObjectBase> spClone;
        m_spTemplate->Clone(spClone);
        UIListItem* pkRow = NiCastTo<UIListItem>(spClone.Get());
        // Asked after each clone and before the row is stored, so a set cut short is dropped as a
        // whole.
        if (kBudget.GetSpent() != UILoadBudget::Limit::NONE)
        {
            ClearRows();
            return false;
        }
        // Here the rows made so far stay, and the result is still true.
        if (pkRow == nullptr)
            break;
        pkRow->SetRect(kRect);
        pkRow->SetParent(pkOwner);
        m_kRows.emplace_back(pkRow);
        m_kRowRects.push_back(kRect);
        // The step is the gap alone, without the row height, so the gap is the distance between
        // the tops of two rows: from top 5, a gap of 20 gives 5, 25 and 45.
        kRect.Offset(0, static_cast<std::int16_t>(m_iItemGap));
    }
    // IsRow goes by the wanted count; GetRow also covers a loop that ended early with fewer rows.
    if (IsRow(iCurrentRow))
        if (UIListItem* pkRow = GetRow(static_cast<std::uint32_t>(iCurrentRow)))
            pkRow->SetHighlightImage(m_spSelectionImage);
    return true;
}

void UIRowWindow::ClearRows()
{
    m_kRows.clear();
    m_kRowRects.clear();
}

void UIRowWindow::SetRowTemplate(UIListItem* pkRow, UIObjectBase* pkOwner)
{
    if (pkRow == nullptr)
        return;
    m_spTemplate = pkRow;
    pkRow->SetParent(pkOwner);
}

UIListItem* UIRowWindow::GetRowTemplate() const
{
    // The cast holds because SetRowTemplate, which takes a UIListItem, is the one place that
    // stores a template.
    return static_cast<UIListItem*>(m_spTemplate.Get());
}

void UIRowWindow::SetSelectionImage(UIObjectBase* pkImage, UIObjectBase* pkOwner)
{
    m_spSelectionImage = pkImage;
    if (pkImage != nullptr)
        pkImage->SetParent(pkOwner);
}

void UIRowWindow::ShowSelectionImage(bool bShow) const
{
    if (m_spSelectionImage)
        m_spSelectionImage->SetShow(bShow);
}

bool UIRowWindow::PlaceSelectionImage(const UIRect& kRowRect) const
{
    if (!m_spSelectionImage)
        return false;
    UIRect kRect = m_spSelectionImage->GetRect();
    kRect.m_sTop = kRowRect.m_sTop;
    kRect.m_sBottom = kRowRect.m_sBottom;
    m_spSelectionImage->SetRect(kRect);
    return true;
}

UIListItem* UIRowWindow::GetRow(std::uint32_t uiRow) const
{
    return uiRow < m_kRows.size() ? m_kRows[uiRow].Get() : nullptr;
}

const UIRect* UIRowWindow::GetRowRect(std::uint32_t uiRow) const
{
    // The pointer leads into the vector, so it is no longer valid once the rows are built or
    // cleared again.
    return uiRow < m_kRowRects.size() ? &m_kRowRects[uiRow] : nullptr;
}

std::int32_t UIRowWindow::HitTestRowRect(const UIPoint& kPoint) const
{
    for (std::size_t ui = 0; ui < m_kRowRects.size(); ++ui)
        if (m_kRowRects[ui].Contains(kPoint))
            return static_cast<std::int32_t>(ui);
    return -1;
}

UIListItem* UIRowWindow::HitTestRow(std::int16_t sX, std::int16_t sY, std::int32_t& iRow) const
{
    for (std::size_t ui = 0; ui < m_kRows.size(); ++ui)
        if (m_kRows[ui]->IsInside(sX, sY))
        {
            iRow = static_cast<std::int32_t>(ui);
            return m_kRows[ui];
        }
    iRow = -1;
    return nullptr;
}

void UIRowWindow::ClearRowHighlights() const
{
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->SetHighlightImage(nullptr);
}

void UIRowWindow::SetRange(std::int32_t iTop, std::int32_t iBottom)
{
    m_iTop = iTop;
    m_iBottom = iBottom;
}

bool UIRowWindow::StepUp()
{
    if (m_iTop <= 0)
        return false;
    // Both ends move together, which keeps the number of lines in the window.
    --m_iTop;
    --m_iBottom;
    return true;
}

bool UIRowWindow::StepDown()
{
    if (m_iTop == INT32_MAX || m_iBottom == INT32_MAX)
        return false;
    ++m_iTop;
    ++m_iBottom;
    return true;
}

bool UIRowWindow::MoveTo(double dPosition)
{
    if (!UIIconEntry::IsIndex(dPosition))
        return false;
    m_iTop = UIIconEntry::ToIndex(dPosition);
    m_iBottom = UIIconEntry::Clamp(static_cast<std::int64_t>(m_iTop) + m_iRowCount - 1);
    return true;
}
