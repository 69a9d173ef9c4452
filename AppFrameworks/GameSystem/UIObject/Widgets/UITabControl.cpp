/*
 * Keeps a row of check buttons as child nodes, one per tab, with the selected one checked. Each
 * tab shows its own clone of a template picture, and once that picture is set LayoutTabs places
 * the children and makes each one's ID equal to its index. A click on another tab goes to the data
 * link if there is one, whose item notification returns through OnNotify to SelectTab, or else
 * directly to SelectTab; FireSelection then runs the command links with the selected ID. Entry 0
 * of the colour list is for unselected captions and entry 1 for the selected one.
 */
#include "UITabControl.h"

#include <cstdio>

#include "CAppScalarData.h"

#include "UICheckButton.h"
#include "UIFocusManager.h"
#include "UIMouseOverManager.h"
#include "UIStateImage.h"
#include "UIStaticText.h"

UITabControl::UITabControl() = default;

UITabControl::~UITabControl() = default;

void UITabControl::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UITabControl;
}

UIStateImage* UITabControl::GetTabImage() const
{
    return static_cast<UIStateImage*>(m_spTabImage.Get());
}

UICheckButton* UITabControl::GetTab(std::uint32_t uiIndex) const
{
    // A child that is not a check button gives null, so callers test the result before using it.
    return NiCastTo<UICheckButton>(GetChildAt(uiIndex));
}

UICheckButton* UITabControl::GetTabByID(std::int32_t iID) const
{
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        UICheckButton* pkTab = GetTab(i);
        if (pkTab && pkTab->GetID() == iID)
            return pkTab;
    }
    return nullptr;
}

UIStaticText* UITabControl::GetTabCaption(std::uint32_t uiIndex) const
{
    UICheckButton* pkTab = GetTab(uiIndex);
    return pkTab ? pkTab->GetCaption() : nullptr;
}

NiColorA UITabControl::GetTabColor(std::uint32_t uiIndex) const
{
    // White stands in for an index that has no colour set.
    return uiIndex < m_kColors.size() ? m_kColors[uiIndex] : NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
}

void UITabControl::SetTabColor(std::uint32_t uiIndex, const NiColorA& kColor)
{
    // Skipped entries become fully transparent: setting only index 1 leaves entry 0 at zero alpha,
    // and unselected captions would take that colour. Captions already shown change only at the
    // next SelectTab.
    if (uiIndex >= m_kColors.size())
        m_kColors.resize(uiIndex + 1, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    m_kColors[uiIndex] = kColor;
}

void UITabControl::SetItemGap(std::int32_t iGap)
{
    m_iItemGap = iGap;
    LayoutTabs();
}

bool UITabControl::AddTab(UIStaticText* pkCaption)
{
    if (pkCaption == nullptr)
        return false;
    NiRefPtr<UICheckButton> spTab = new UICheckButton;
    // Without a picture the tab stays without a size; SetTabImage gives it one later.
    if (UIStateImage* pkImage = GetTabImage())
    {
        // Each tab needs a clone of its own, since a picture can have only one parent.
        NiRefPtr<UIObjectBase> spClone;
        pkImage->Clone(spClone);
        spTab->SetStateImage(NiCastTo<UIStateImage>(spClone.Get()));
        UIRect kRect;
        kRect.Set(0, 0, pkImage->GetSize().x, pkImage->GetSize().y);
        spTab->SetRect(kRect);
    }
    spTab->SetCaption(pkCaption);
    pkCaption->SetRect(spTab->GetRect());
    // A new tab always starts in the unselected colour and unchecked by this method; SelectTab has
    // to run to mark it.
    if (!m_kColors.empty())
        pkCaption->SetColor(m_kColors[0]);
    AddChildNode(spTab);
    LayoutTabs();
    return true;
}

void UITabControl::RemoveTabAt(std::uint32_t uiIndex)
{
    // Holds the removed tab until the method returns. The tabs behind it are renumbered by the
    // layout: after removing tab 1 of 0, 1 and 2, the former tab 2 has ID 1.
    NiRefPtr<UIObjectBase> spRemoved;
    RemoveChildNode(spRemoved, GetChildAt(uiIndex));
    LayoutTabs();
}

void UITabControl::RemoveTab(UIStaticText* pkCaption)
{
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        // The null test matters because GetTabCaption also answers null, so a null caption would
        // match the first child that has none.
        if (pkCaption != nullptr && GetTabCaption(i) == pkCaption)
        {
            RemoveTabAt(i);
            return;
        }
    }
}

void UITabControl::RemoveTabByID(std::int32_t iID)
{
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        if (GetChildAt(i)->GetID() == iID)
        {
            RemoveTabAt(i);
            return;
        }
    }
}

void UITabControl::SetTabImage(UIStateImage* pkImage)
{
    m_spTabImage = pkImage;
    if (pkImage == nullptr)
        return;
    pkImage->SetParent(this);
    const UIPoint kSize = pkImage->GetSize();
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        UICheckButton* pkTab = GetTab(i);
        if (pkTab == nullptr)
            continue;
        NiRefPtr<UIObjectBase> spClone;
        pkImage->Clone(spClone);
        pkTab->SetStateImage(NiCastTo<UIStateImage>(spClone.Get()));
        // A tab made before there was a picture has no size yet: it takes the picture's, with its caption.
        if (pkTab->GetRect().GetWidth() == 0 || pkTab->GetRect().GetHeight() == 0)
        {
            UIRect kTabRect;
            kTabRect.Set(pkTab->GetRect().m_sLeft, pkTab->GetRect().m_sTop, kSize.x, kSize.y);
            pkTab->SetRect(kTabRect);
            if (UIStaticText* pkCaption = pkTab->GetCaption())
                pkCaption->SetRect(pkTab->GetRect());
        }
    }
    // The control first takes the size of a single picture; LayoutTabs then widens it to the whole
    // row if there are tabs.
    UIRect kRect;
    kRect.Set(GetRect().m_sLeft, GetRect().m_sTop, kSize.x, kSize.y);
    SetRect(kRect);
    // Tabs that came before the picture are placed now.
    if (GetChildCount() > 0)
        LayoutTabs();
}

void UITabControl::LayoutTabs()
{
    if (!m_spTabImage)
        return;
    // Spacing follows the template picture, not the size of each tab. With a width of 80 and a gap
    // of 2, three tabs stand at 0, 82 and 164, and the control becomes 246 wide, the last gap
    // included.
    const UIPoint kSize = m_spTabImage->GetSize();
    std::int32_t iX = 0;
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        UIObjectBase* pkTab = GetChildAt(i);
        pkTab->SetClone(true);
        // Replaces any ID given to the tab before, so IDs should not be kept across an add or a
        // remove.
        pkTab->SetID(static_cast<std::int32_t>(i));
        pkTab->SetPos(static_cast<std::int16_t>(iX), pkTab->GetRect().m_sTop);
        iX += kSize.x + m_iItemGap;
    }
    SetSize(static_cast<std::int16_t>(iX), kSize.y);
}

void UITabControl::SelectTab(std::int32_t iID)
{
    // Stored even if no tab has this ID, in which case every tab ends up unchecked.
    m_iSelected = iID;
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        UICheckButton* pkTab = GetTab(i);
        if (pkTab == nullptr)
            continue;
        UIStaticText* pkCaption = pkTab->GetCaption();
        if (pkTab->GetID() == iID)
        {
            pkTab->SetCheck(true);
            // With fewer than two colours the selected caption keeps the colour it has.
            if (pkCaption && m_kColors.size() >= 2)
                pkCaption->SetColor(m_kColors[1]);
        }
        else
        {
            pkTab->SetCheck(false);
            if (pkCaption && !m_kColors.empty())
                pkCaption->SetColor(m_kColors[0]);
        }
    }
}

void UITabControl::FireSelection()
{
    // 16 bytes are enough for the longest 32-bit number, the 11 characters of -2147483648, and its
    // terminator.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%d", m_iSelected);
    ExecuteCommandLinks(acText, false);
}

UIObjectBase* UITabControl::HitTest(std::int16_t sX, std::int16_t sY)
{
    return UIObjectBase::HitTest(sX, sY);
}

UICheckButton* UITabControl::TabAt(LPARAM lParam)
{
    UIObjectBase* pkHit = ChildAt(lParam);
    // The node's hit test may answer a part of a tab: walk up to the tab.
    while (pkHit != nullptr && pkHit->GetParent() != this)
        pkHit = pkHit->GetParent();
    // Here pkHit is a direct child of this control, or null if nothing was hit or the walk ran out
    // of parents.
    return NiCastTo<UICheckButton>(pkHit);
}

bool UITabControl::OnLButtonDown(HWND hWnd, UINT, WPARAM, LPARAM)
{
    // The press selects nothing. The tab is chosen by the point of release, so pressing one tab
    // and releasing over another selects the second.
    UIFocusManager::GetInstance()->SetCapture(hWnd, this);
    return true;
}

bool UITabControl::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    // All unchecked tabs are reset first, so the one the pointer has just left loses its
    // highlight. The checked tab is passed over to keep its look.
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        UICheckButton* pkTab = GetTab(i);
        if (pkTab && !pkTab->GetCheck())
            pkTab->SetState(UIButton::STATE_NORMAL);
    }
    UICheckButton* pkTab = TabAt(lParam);
    if (pkTab && !pkTab->GetCheck())
    {
        pkTab->SetState(UIButton::STATE_MOUSEOVER);
        UIMouseOverManager::GetInstance()->SetMouseOver(pkTab);
    }
    return true;
}

bool UITabControl::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    // The command links run by FireSelection may drop the last other reference to the control,
    // which is still used below.
    NiRefPtr<UITabControl> spKeep = this;
    UICheckButton* pkTab = TabAt(lParam);
    // Releasing over the tab that is already selected neither writes the value nor fires the links
    // again.
    if (pkTab && pkTab->GetID() != m_iSelected)
    {
        const std::int32_t iID = pkTab->GetID();
        // With a link, m_iSelected changes only when the item notifies back through OnNotify.
        // FireSelection reads that member, so it has to come after this step.
        if (GetDataLink())
            static_cast<UITabControlDataLink*>(GetDataLink())->SetValue(iID);
        else
            SelectTab(iID);
        FireSelection();
    }
    UIMouseOverManager::GetInstance()->ClearMouseOver();
    UIFocusManager::GetInstance()->ReleaseCapture();
    return true;
}

bool UITabControl::CopyTo(UIObjectBase* pkTarget)
{
    UITabControl* pkControl = NiCastTo<UITabControl>(pkTarget);
    if (pkControl == nullptr || !UINode::CopyTo(pkTarget))
        return false;
    // Set before SetTabImage, which may already lay out the copy's tabs using this gap.
    pkControl->m_iItemGap = m_iItemGap;
    if (UIStateImage* pkImage = GetTabImage())
    {
        NiRefPtr<UIObjectBase> spClone;
        pkImage->Clone(spClone);
        // Follows the base copy so that tabs already in the target get clones of the picture as
        // well.
        pkControl->SetTabImage(NiCastTo<UIStateImage>(spClone.Get()));
    }
    pkControl->LayoutTabs();
    return true;
}

void UITabControlDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UITabControl* pkControl = NiCastTo<UITabControl>(GetOwner());
    // Tab IDs are whole numbers, so an eFLOAT item is ignored; the test also has to come before
    // the cast to the numeric class.
    if (pkItem == nullptr || pkControl == nullptr || (pkItem->GetDataType() != eINT && pkItem->GetDataType() != eUINT))
        return;
    pkControl->SelectTab(static_cast<CAppNumericData*>(pkItem)->GetInt());
}

void UITabControlDataLink::SetValue(std::int32_t iValue)
{
    if (CAppDataItem* pkItem = GetSubject(0))
        pkItem->SetIntValue(static_cast<std::uint32_t>(iValue));
}
