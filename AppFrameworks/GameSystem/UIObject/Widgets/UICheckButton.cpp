/*
 * Keeps a checked flag and a picture in step and turns clicks into changes of that flag. A press
 * takes the mouse capture, and the release acts only if the cursor is still over the button and
 * the capture is still its own. With a data link the release does not touch the flag itself:
 * SetValue writes the bool item and notifies, OnNotify passes the item to OnDataChanged, and
 * SetCheck stores the value and sets the picture.
 */
#include "UICheckButton.h"

#include <cstdio>

#include "CAppCommandBase.h"
#include "CAppScalarData.h"
#include "UIDragIconInfo.h"
#include "UIFocusManager.h"
#include "UIRadioButton.h"
#include "UIStateImage.h"

UICheckButton::UICheckButton() = default;

UICheckButton::~UICheckButton() = default;

void UICheckButton::SetCheck(bool bCheck)
{
    if (IsLocked())
        return;
    // Stored before the disabled test, so a disabled button still takes over the new value
    // although its picture stays on the disabled state.
    m_bChecked = bCheck;
    if (IsDisable())
    {
        // SetState refuses while disabled; the picture shows the disabled state all the same.
        if (GetStateImage() != nullptr)
            GetStateImage()->SetState(STATE_DISABLED);
        return;
    }
    SetState(bCheck ? STATE_PUSHED : STATE_NORMAL);
}

void UICheckButton::SetRadioOption(bool bOption, std::int32_t iIndex)
{
    m_bRadioOption = bOption;
    m_iOptionIndex = iIndex;
}

void UICheckButton::SetImageRect(const UIRect& kRect)
{
    if (GetStateImage() != nullptr)
        GetStateImage()->SetRect(kRect);
}

void UICheckButton::OnFocusOut()
{
    if (m_bChecked || IsDisable())
        return;
    SetState(STATE_NORMAL);
}

bool UICheckButton::OnLButtonDown(HWND hWnd, UINT, WPARAM, LPARAM)
{
    if (IsLocked())
        return true;
    // OnLButtonUp requires this capture, so a release without a press on this button fires no
    // links.
    UIFocusManager::GetInstance()->SetCapture(hWnd, this);
    return true;
}

bool UICheckButton::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    if (IsLocked())
        return true;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    // FireLinks and the group's selection run other code that may drop the last reference to this
    // button; this one keeps it alive until the method returns.
    NiRefPtr<UIObjectBase> spHold = this;
    if (IsInside(kPoint.x, kPoint.y) && pkFocus->IsCapture(this))
    {
        FireLinks();
        UIRadioButton* pkGroup = m_bRadioOption ? NiCastTo<UIRadioButton>(GetParent()) : nullptr;
        if (pkGroup != nullptr)
        {
            pkGroup->SelectOption(this);
        }
        else if (GetDataLink() != nullptr)
        {
            // The item's notification sets the button.
            static_cast<UICheckButtonDataLink*>(GetDataLink())->SetValue(!m_bChecked);
        }
        else
        {
            m_bChecked = !m_bChecked;
            SetState(m_bChecked ? STATE_PUSHED : STATE_NORMAL);
        }
    }
    // Reached for a release outside the button too, so dragging off it before letting go cancels
    // the click without leaving the mouse captured.
    pkFocus->ReleaseCapture();
    return true;
}

bool UICheckButton::OnMouseMove(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

bool UICheckButton::OnDrop(UIDragIconInfo* pkDrag, std::int16_t sX, std::int16_t sY)
{
    if (m_pkDropCommand != nullptr && pkDrag != nullptr)
    {
        const std::int32_t iSource = pkDrag->GetSource() != nullptr ? pkDrag->GetSource()->GetID() : -1;
        char acArgument[256];
        // A drag from source 12 with value 3 onto a button named slot gives "12,3,slot"; without a
        // source the text starts with -1. Anything beyond 255 characters is cut off.
        std::snprintf(acArgument, sizeof(acArgument), "%d,%d,%s", iSource,
                      static_cast<std::int32_t>(pkDrag->GetValue()), GetName().IsNull() ? "" : GetName().GetText());
        m_pkDropCommand->SetArgument(acArgument);
        m_pkDropCommand->Execute();
    }
    return UIObjectBase::OnDrop(pkDrag, sX, sY);
}

bool UICheckButton::IsDataTypeSupported(nsDataType eType)
{
    return eType == eBOOL;
}

bool UICheckButton::OnDataChanged(CAppDataItem* pkItem)
{
    if (pkItem == nullptr || !IsDataTypeSupported(pkItem->GetDataType()))
        return false;
    SetCheck(static_cast<CAppBoolData*>(pkItem)->GetValue());
    return true;
}

void UICheckButton::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UICheckButton;
}

bool UICheckButton::CopyTo(UIObjectBase* pkTarget)
{
    if (!UIButton::CopyTo(pkTarget) || !NiIsKindOf(UICheckButton::ms_kTypeRecord, pkTarget))
        return false;
    UICheckButton* pkButton = static_cast<UICheckButton*>(pkTarget);
    pkButton->m_bChecked = m_bChecked;
    pkButton->m_iOptionIndex = m_iOptionIndex;
    pkButton->m_bRadioOption = m_bRadioOption;
    return true;
}

void UICheckButtonDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UICheckButton* pkButton = NiCastTo<UICheckButton>(GetOwner());
    if (pkItem != nullptr && pkButton != nullptr)
        pkButton->OnDataChanged(pkItem);
}

void UICheckButtonDataLink::SetValue(bool bValue)
{
    CAppDataItem* pkItem = GetSubject(0);
    if (pkItem == nullptr || pkItem->GetDataType() != eBOOL)
        return;
    // Writing the member tells nobody, so the Notify below is what brings the value back to the
    // button.
    static_cast<CAppBoolData*>(pkItem)->m_ucValue = bValue ? 1 : 0;
    pkItem->Notify(0, 0, nullptr);
}
