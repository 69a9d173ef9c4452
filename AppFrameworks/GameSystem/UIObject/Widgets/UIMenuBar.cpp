/*
 * Builds menu rows by cloning one template, stacks them, and shows or hides the bar as a form of
 * the UI manager. Set the template, base rectangle and radio mode before adding items: CloneItem
 * needs the template, LayoutItems grows the base rectangle, and AddItem reads the mode. An item
 * reports hovering through HoverItem, which closes the previous sub-menu before opening the next.
 * Hide closes every item's sub-menu, and those are bars that run the same Hide, so a whole tree of
 * menus folds up from one call.
 */
#include "UIMenuBar.h"

#include <string_view>

#include "CAppUIManager.h"
#include "UIButton.h"
#include "UICheckButton.h"
#include "UIIDRegistry.h"
#include "UIMenuItem.h"
#include "UIRadioButton.h"
#include "UIStaticText.h"
#include "winuser.h"

UIMenuBar::UIMenuBar() = default;

UIMenuBar::~UIMenuBar() = default;

void UIMenuBar::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIMenuBar;
}

UIMenuItem* UIMenuBar::GetItemTemplate() const
{
    return static_cast<UIMenuItem*>(m_spItemTemplate.Get());
}

void UIMenuBar::SetItemTemplate(UIMenuItem* pkTemplate)
{
    m_spItemTemplate = pkTemplate;
}

UIRadioButton* UIMenuBar::GetRadioGroup() const
{
    return static_cast<UIRadioButton*>(m_spRadioGroup.Get());
}

UIMenuItem* UIMenuBar::GetHoveredItem() const
{
    return static_cast<UIMenuItem*>(m_kHovered.Get());
}

UIMenuItem* UIMenuBar::GetItem(std::uint32_t uiIndex) const
{
    // The cast holds because CloneItem, the one place that fills the array, stores only objects it
    // has cast to UIMenuItem.
    return uiIndex < m_kItems.size() ? static_cast<UIMenuItem*>(m_kItems[uiIndex].Get()) : nullptr;
}

UIMenuItem* UIMenuBar::FindItem(const char* pcName) const
{
    if (pcName == nullptr)
        return nullptr;
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
    {
        // The string_view makes this a comparison of text, not of pointers; with duplicate names
        // the lowest index wins.
        if (GetItem(i)->GetItemName() == std::string_view(pcName))
            return GetItem(i);
    }
    return nullptr;
}

void UIMenuBar::EnableItem(std::uint32_t uiIndex, bool bEnable)
{
    if (UIMenuItem* pkItem = GetItem(uiIndex))
        pkItem->SetDisable(!bEnable);
}

UIMenuItem* UIMenuBar::CloneItem(const char* pcName, const char* pcText, std::int32_t iCommandID, const char* pcParam)
{
    if (!m_spItemTemplate)
        return nullptr;
    NiRefPtr<UIObjectBase> spClone;
    m_spItemTemplate->Clone(spClone);
    // A clone of another type is dropped with spClone before the bar has been touched.
    UIMenuItem* pkItem = NiCastTo<UIMenuItem>(spClone.Get());
    if (pkItem == nullptr)
        return nullptr;
    pkItem->SetItemName(pcName);
    pkItem->SetText(pcText);
    if (UIButton* pkButton = pkItem->GetButton())
        pkButton->AddCommandLink(iCommandID, pcParam);
    AddChildNode(pkItem);
    m_kItems.push_back(spClone);
    return pkItem;
}

UIMenuItem* UIMenuBar::AppendItem(const char* pcName, const char* pcText, std::int32_t iCommandID, const char* pcParam)
{
    if (m_bRadioMode)
        return AddItem(pcName, pcText, iCommandID, pcParam);
    return CloneItem(pcName, pcText, iCommandID, pcParam);
}

UIMenuItem* UIMenuBar::AddItem(const char* pcName, const char* pcText, std::int32_t iCommandID, const char* pcParam)
{
    UIMenuItem* pkItem = CloneItem(pcName, pcText, iCommandID, pcParam);
    if (pkItem == nullptr)
        return nullptr;
    // Layout comes first because the button below takes its rectangle from the item's screen
    // rectangle.
    LayoutItems();
    if (m_bRadioMode && m_spRadioGroup)
    {
        if (UIButton* pkButton = pkItem->GetButton())
        {
            GetRadioGroup()->AddChildNode(pkButton);
            // The item is already in the array, so option numbers start at 1, while LayoutItems
            // gives ids from 0.
            if (UICheckButton* pkCheck = NiCastTo<UICheckButton>(pkButton))
                pkCheck->SetRadioOption(true, static_cast<std::int32_t>(m_kItems.size()));
            pkButton->SetRect(pkItem->GetScreenRect());
        }
    }
    return pkItem;
}

void UIMenuBar::LayoutItems()
{
    if (!m_spItemTemplate)
        return;
    const UIPoint kPos = m_spItemTemplate->GetPos();
    const std::int16_t sHeight = m_spItemTemplate->GetSize().y;
    // Kept in 32 bits and narrowed for each item. A template at y 10 and 20 high puts three items
    // at 10, 30 and 50.
    std::int32_t iY = kPos.y;
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
    {
        UIObjectBase* pkItem = m_kItems[i];
        pkItem->SetClone(true);
        pkItem->SetID(static_cast<std::int32_t>(i));
        pkItem->SetPos(kPos.x, static_cast<std::int16_t>(iY));
        iY += sHeight;
    }
    if (GetItemCount() >= 2)
    {
        // Starts from the base rectangle, not the current one, so repeated layouts do not add up:
        // three rows of 20 lower its bottom by 40.
        UIRect kRect = m_kBaseRect;
        kRect.m_sBottom = static_cast<std::int16_t>(kRect.m_sBottom + (GetItemCount() - 1) * sHeight);
        SetRect(kRect);
    }
}

void UIMenuBar::FitHeight()
{
    UIMenuItem* pkFirst = GetItem(0);
    if (pkFirst == nullptr)
        return;
    const std::int32_t iFrame = GetFrameBorderSize();
    if (GetRect().GetHeight() >= iFrame)
        return;
    UIRect kRect = GetRect();
    kRect.m_sBottom = static_cast<std::int16_t>(kRect.m_sTop + static_cast<std::int32_t>(1.2 * iFrame));
    SetRect(kRect);
    const UIRect kFirst = pkFirst->GetRect();
    const std::int32_t iItemHeight = kFirst.GetHeight();
    // The gap shares what two items leave among three spaces. With a frame of 100 and a bar of 60,
    // the bar becomes 120 high; items of 30 then give a gap of 20 and tops at 20 and 70.
    const std::int32_t iGap = (GetRect().GetHeight() - 2 * iItemHeight) / 3;
    std::int32_t iTop = iGap;
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
    {
        UIRect kItem;
        kItem.m_sLeft = kFirst.m_sLeft;
        kItem.m_sRight = kFirst.m_sRight;
        kItem.m_sTop = static_cast<std::int16_t>(iTop);
        kItem.m_sBottom = static_cast<std::int16_t>(iTop + iItemHeight);
        GetItem(i)->SetRect(kItem);
        iTop += iItemHeight + iGap;
    }
}

void UIMenuBar::HoverItem(UIMenuItem* pkItem)
{
    UIMenuItem* pkHovered = GetHoveredItem();
    // Hovering the same item again only makes sure its sub-menu is open; ShowSubMenu does nothing
    // when it already is.
    if (pkItem != nullptr && pkItem == pkHovered)
    {
        pkItem->ShowSubMenu();
        return;
    }
    if (pkHovered)
        pkHovered->CloseSubMenu();
    m_kHovered = nullptr;
    if (pkItem)
    {
        m_kHovered = pkItem;
        pkItem->ShowSubMenu();
    }
}

void UIMenuBar::SetRadioMode(bool bRadio)
{
    m_bRadioMode = bRadio;
    if (bRadio && !m_spRadioGroup)
    {
        m_spRadioGroup = new UIRadioButton;
        AddChildNode(m_spRadioGroup);
    }
    // Runs on every call, in either mode, so the buttons of items added earlier leave the group
    // and are not put back.
    if (m_spRadioGroup)
        GetRadioGroup()->RemoveAllChildren();
}

void UIMenuBar::SelectRadio(std::int32_t iIndex)
{
    if (m_bRadioMode && m_spRadioGroup)
        GetRadioGroup()->Select(iIndex);
}

void UIMenuBar::SetTitle(const char* pcText)
{
    const std::int32_t iID = UIIDRegistry::GetInstance()->GetID("UID_MENUBAR_TITLE");
    if (UIStaticText* pkTitle = NiCastTo<UIStaticText>(FindChildByID(iID)))
        pkTitle->SetText(pcText, true);
}

bool UIMenuBar::Show(std::int16_t sX, std::int16_t sY)
{
    SetShow(true);
    CAppUIManager::GetInstance()->AddForm(MENU_LAYER, this);
    SetPos(sX, sY);
    return true;
}

void UIMenuBar::Hide()
{
    if (m_bHiding)
        return;
    // Leaving the layer may drop the last reference to the bar; this one keeps it alive for the
    // lines that follow.
    NiRefPtr<UIMenuBar> spKeep = this;
    m_bHiding = true;
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
        GetItem(i)->CloseSubMenu();
    // The manager may not exist at this point, in which case the bar is just hidden.
    if (CAppUIManager* pkManager = CAppUIManager::GetInstancePointer())
        pkManager->RemoveForm(MENU_LAYER, this);
    SetShow(false);
    m_bHiding = false;
}

void UIMenuBar::ClosePopup()
{
    Hide();
}

bool UIMenuBar::OnKeyDown(std::int32_t iVirtualKey)
{
    if (iVirtualKey != VK_ESCAPE)
        return false;
    Hide();
    return true;
}

void UIMenuBar::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    UICombinationForm::Draw(pkRenderer);
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
        GetItem(i)->Draw(pkRenderer);
    DrawHighlight(pkRenderer);
}

void UIMenuBar::UpdateRect()
{
    UICombinationForm::UpdateRect();
    if (m_bRadioMode && m_spRadioGroup)
        m_spRadioGroup->UpdateRect();
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
        GetItem(i)->UpdateRect();
}

bool UIMenuBar::CopyTo(UIObjectBase* pkTarget)
{
    if (!UICombinationForm::CopyTo(pkTarget))
        return false;
    UIMenuBar* pkBar = NiCastTo<UIMenuBar>(pkTarget);
    if (pkBar == nullptr)
        return false;
    if (m_spItemTemplate)
    {
        NiRefPtr<UIObjectBase> spClone;
        m_spItemTemplate->Clone(spClone);
        pkBar->SetItemTemplate(NiCastTo<UIMenuItem>(spClone.Get()));
    }
    pkBar->m_kBaseRect = m_kBaseRect;
    // Gives the target a radio group of its own when the mode is on, rather than sharing the
    // source's.
    pkBar->SetRadioMode(m_bRadioMode);
    return true;
}
