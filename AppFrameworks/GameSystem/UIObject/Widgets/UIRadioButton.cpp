/*
 * Keeps one index as the selection of a group whose options are its check button children,
 * numbered by child position. A choice takes one of two paths. With a data link, Select only
 * writes the index to the item, and the link's OnNotify brings the item's value back through
 * ShowSelection. Without one, Select stores the index and checks the options itself. A press goes
 * on to the option under the pointer, while a release runs the group's own command links.
 */
#include "UIRadioButton.h"

#include "CAppScalarData.h"
#include "UICheckButton.h"
#include "UIFocusManager.h"
#include "UIStateImage.h"

UIRadioButton::UIRadioButton() = default;

UIRadioButton::~UIRadioButton() = default;

void UIRadioButton::Select(std::int32_t iIndex)
{
    // The cast is unchecked, so the group's link must be a UIRadioButtonDataLink. m_iSelected is
    // not touched on this path; it changes when the item notifies.
    if (GetDataLink() != nullptr)
    {
        static_cast<UIRadioButtonDataLink*>(GetDataLink())->SetValue(iIndex);
        return;
    }
    m_iSelected = iIndex;
    for (std::uint32_t k = 0; k < GetChildCount(); k++)
    {
        // Other children still use up a position: with a picture at 0 and options at 1 and 2,
        // index 1 is the first option. An index that matches no child unchecks them all.
        if (UICheckButton* pkOption = NiCastTo<UICheckButton>(GetChildAt(k)))
            pkOption->SetCheck(static_cast<std::int32_t>(k) == iIndex);
    }
}

void UIRadioButton::SelectOption(UICheckButton* pkOption)
{
    for (std::uint32_t k = 0; k < GetChildCount(); k++)
    {
        if (GetChildAt(k) == pkOption)
        {
            Select(static_cast<std::int32_t>(k));
            return;
        }
    }
}

void UIRadioButton::ShowSelection(std::int32_t iIndex)
{
    m_iSelected = iIndex;
    for (std::uint32_t k = 0; k < GetChildCount(); k++)
    {
        if (UICheckButton* pkOption = NiCastTo<UICheckButton>(GetChildAt(k)))
            pkOption->SetState(static_cast<std::int32_t>(k) == iIndex ? UIButton::STATE_PUSHED
                                                                      : UIButton::STATE_NORMAL);
    }
}

bool UIRadioButton::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    UIObjectBase* pkOption = HitTest(kPoint.x, kPoint.y);
    if (pkOption == nullptr || pkOption == this)
        return true;
    return pkOption->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIRadioButton::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    if (IsInside(kPoint.x, kPoint.y) && UIFocusManager::GetInstance()->IsCapture(this))
        ExecuteCommandLinks(nullptr, false);
    return false;
}

bool UIRadioButton::AddChildNode(UIObjectBase* pkChild)
{
    return UINode::AddChildNode(pkChild);
}

void UIRadioButton::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIRadioButton;
}

bool UIRadioButton::CopyTo(UIObjectBase* pkTarget)
{
    if (!UINode::CopyTo(pkTarget))
        return false;
    if (UIRadioButton* pkGroup = NiCastTo<UIRadioButton>(pkTarget))
        pkGroup->Select(m_iSelected);
    return true;
}

void UIRadioButtonDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UIRadioButton* pkGroup = NiCastTo<UIRadioButton>(GetOwner());
    if (pkItem == nullptr || pkGroup == nullptr)
        return;
    if (pkItem->GetDataType() != eINT && pkItem->GetDataType() != eUINT)
        return;
    pkGroup->ShowSelection(static_cast<CAppNumericData*>(pkItem)->GetInt());
}

void UIRadioButtonDataLink::SetValue(std::int32_t iValue)
{
    CAppDataItem* pkItem = GetSubject(0);
    if (pkItem == nullptr)
        return;
    // The cast keeps the bits, so -1 goes to the item as 4294967295.
    pkItem->SetIntValue(static_cast<std::uint32_t>(iValue));
}
