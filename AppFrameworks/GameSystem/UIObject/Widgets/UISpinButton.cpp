/*
 * Turns clicks on two owned arrow buttons into steps of a double value that is written to a data
 * item. OnLButtonDown records which arrow is pressed and takes the capture; OnLButtonUp steps the
 * value, writes it through the data link, runs the arrow's command links and then resets both
 * arrows. The range and the current value come from the linked item through UITakeLinkedRange and
 * OnNotify, so a link must be attached before SetDataType can succeed.
 */
#include "UISpinButton.h"

#include "CAppDataRegistry.h"
#include "UIButton.h"
#include "UIFocusManager.h"
#include "UIMouseOverManager.h"
#include "UIPoint.h"
#include "UISliderBar.h"
#include "UIStateImage.h"

// Both arrows exist from construction on, and the other methods use them without a null check.
// Code that replaces one must keep it non-null and a UIButton, because the getters cast without
// testing.
UISpinButton::UISpinButton() : m_spIncrease(new UIButton), m_spDecrease(new UIButton)
{
    m_spIncrease->SetParent(this);
    m_spDecrease->SetParent(this);
}

UISpinButton::~UISpinButton() = default;

UIButton* UISpinButton::GetIncreaseButton() const
{
    return static_cast<UIButton*>(m_spIncrease.Get());
}

UIButton* UISpinButton::GetDecreaseButton() const
{
    return static_cast<UIButton*>(m_spDecrease.Get());
}

void UISpinButton::SetRange(double dMinimum, double dMaximum, double dStep)
{
    m_dMinimum = dMinimum;
    m_dMaximum = dMaximum;
    m_dStep = dStep;
}

void UISpinButton::AttachImage(UIButton* pkButton, UIStateImage* pkImage)
{
    pkButton->SetStateImage(pkImage, this);
    // Button and picture have the same parent, so one rectangle places both. Without a picture the
    // button keeps its old rectangle.
    if (pkImage != nullptr)
        pkButton->SetRect(pkImage->GetRect());
    pkButton->SetParent(this);
}

void UISpinButton::SetIncreaseImage(const NiRefPtr<UIStateImage>& spImage)
{
    AttachImage(GetIncreaseButton(), spImage);
}

void UISpinButton::SetDecreaseImage(const NiRefPtr<UIStateImage>& spImage)
{
    AttachImage(GetDecreaseButton(), spImage);
}

void UISpinButton::SetIncreaseLink(std::int32_t iCommandID, const char* pcParam)
{
    m_spIncrease->ClearCommandLinks();
    m_spIncrease->AddCommandLink(iCommandID, pcParam);
}

void UISpinButton::SetDecreaseLink(std::int32_t iCommandID, const char* pcParam)
{
    m_spDecrease->ClearCommandLinks();
    m_spDecrease->AddCommandLink(iCommandID, pcParam);
}

bool UISpinButton::OnLButtonDown(HWND hWnd, UINT, WPARAM, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // The increase arrow is tested first and wins where the two overlap.
    if (m_spIncrease->HitTest(kPoint.x, kPoint.y) != nullptr)
    {
        m_iPressed = PRESSED_INCREASE;
        GetIncreaseButton()->SetState(UIButton::STATE_PUSHED);
    }
    else if (m_spDecrease->HitTest(kPoint.x, kPoint.y) != nullptr)
    {
        m_iPressed = PRESSED_DECREASE;
        GetDecreaseButton()->SetState(UIButton::STATE_PUSHED);
    }
    // Taken even if neither arrow was hit; the release then steps nothing but still writes the
    // current value to the link.
    UIFocusManager::GetInstance()->SetCapture(hWnd, this);
    return true;
}

// Windows sends a double-click message in place of the second press, so without this every second
// click of a fast series would be lost.
bool UISpinButton::OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UISpinButton::OnLButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
    {
        if (pkFocus->IsCapture(this))
            pkFocus->ReleaseCapture();
    }
    // The wrap happens when the value already stands at or beyond an end: with a range of 0 to 3
    // and a step of 1, increasing goes 2, 3, 0 and decreasing goes 1, 0, 3.
    if (m_iPressed == PRESSED_INCREASE)
        m_dValue = m_dValue >= m_dMaximum ? m_dMinimum : m_dValue + m_dStep;
    else if (m_iPressed == PRESSED_DECREASE)
        m_dValue = m_dValue <= m_dMinimum ? m_dMaximum : m_dValue - m_dStep;
    // Written before the command links run, so that a command reading the item finds the new
    // value.
    if (UISpinButtonDataLink* pkLink = static_cast<UISpinButtonDataLink*>(GetDataLink()))
        pkLink->SetValue(m_dValue);
    // The links may close the window that holds this button.
    NiRefPtr<UIObjectBase> spKeep = this;
    if (m_iPressed == PRESSED_INCREASE)
        m_spIncrease->ExecuteCommandLinks(nullptr, false);
    else if (m_iPressed == PRESSED_DECREASE)
        m_spDecrease->ExecuteCommandLinks(nullptr, false);
    // Cleared only now because it selects the links above. The reference in spKeep is what keeps
    // these member accesses valid if a link dropped the button.
    m_iPressed = PRESSED_NONE;
    GetIncreaseButton()->SetState(UIButton::STATE_NORMAL);
    GetDecreaseButton()->SetState(UIButton::STATE_NORMAL);
    return true;
}

bool UISpinButton::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    UIMouseOverManager* pkOver = UIMouseOverManager::GetInstance();
    // An arrow that is already the mouse-over object needs no new state, so the hit tests are
    // skipped.
    if (pkOver->IsMouseOver(m_spIncrease) || pkOver->IsMouseOver(m_spDecrease))
        return true;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    for (UIButton* pkButton : {GetIncreaseButton(), GetDecreaseButton()})
    {
        // If SetState reports false, the manager is not told and the other arrow is still tried.
        if (pkButton->HitTest(kPoint.x, kPoint.y) != nullptr && pkButton->SetState(UIButton::STATE_MOUSEOVER))
        {
            pkOver->SetMouseOver(pkButton);
            break;
        }
    }
    return true;
}

void UISpinButton::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    m_spIncrease->Draw(pkRenderer);
    m_spDecrease->Draw(pkRenderer);
}

void UISpinButton::UpdateRect()
{
    UIObjectBase::UpdateRect();
    m_spIncrease->UpdateRect();
    m_spDecrease->UpdateRect();
}

void UISpinButton::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UISpinButton;
}

bool UISpinButton::CopyTo(UIObjectBase* pkTarget)
{
    if (!NiIsKindOf(UISpinButton::ms_kTypeRecord, pkTarget) || !UIObjectBase::CopyTo(pkTarget))
        return false;
    UISpinButton* pkCopy = static_cast<UISpinButton*>(pkTarget);
    pkCopy->m_dStep = m_dStep;
    pkCopy->m_dMaximum = m_dMaximum;
    pkCopy->m_dMinimum = m_dMinimum;
    pkCopy->m_dValue = m_dValue;
    pkCopy->m_iPressed = m_iPressed;
    // Pointers to the members let one loop replace the increase and the decrease arrow alike.
    NiRefPtr<UIObjectBase>* aspTargets[2] = {&pkCopy->m_spIncrease, &pkCopy->m_spDecrease};
    const NiRefPtr<UIObjectBase>* aspSources[2] = {&m_spIncrease, &m_spDecrease};
    for (int i = 0; i < 2; i++)
    {
        NiRefPtr<UIObjectBase> spClone;
        (*aspSources[i])->Clone(spClone);
        UIButton* pkButton = NiCastTo<UIButton>(spClone.Get());
        // On a failed clone the copy keeps the button its own constructor made, so the arrow is
        // never null.
        if (pkButton == nullptr)
            continue;
        *aspTargets[i] = pkButton;
        pkButton->SetParent(pkCopy);
        if (UIStateImage* pkImage = pkButton->GetStateImage())
        {
            // The cloned picture gets the copy as its parent, matching what AttachImage sets up.
            pkImage->SetParent(pkCopy);
            pkButton->SetRect(pkImage->GetRect());
        }
    }
    pkCopy->m_iDataType = m_iDataType;
    return true;
}

bool UISpinButton::SetDataType(std::int32_t iDataType)
{
    m_iDataType = iDataType;
    return UITakeLinkedRange(*this);
}

bool UISpinButton::SetScrollDataLink(const char* pcDataName, std::int32_t iDataType)
{
    // The old link goes first, so after a failure the spin button has no link at all.
    SetDataLink(nullptr);
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    UISpinButtonDataLink* pkLink = new UISpinButtonDataLink;
    // The null tests must come before AddObserver. If the link is not registered it still belongs
    // to this method, hence the delete.
    if (pkRegistry == nullptr || pcDataName == nullptr || !pkRegistry->AddObserver(pcDataName, pkLink))
    {
        delete pkLink;
        return false;
    }
    // Has to precede SetDataType, which looks the link up on the control and returns false without
    // one.
    SetDataLink(pkLink);
    return SetDataType(iDataType);
}

void UISpinButtonDataLink::OnNotify(int32_t, uint32_t, void*)
{
    UISpinButton* pkSpin = static_cast<UISpinButton*>(GetOwner());
    CAppDataItem* pkItem = GetSubject(0);
    if (pkSpin == nullptr || pkItem == nullptr)
        return;
    const nsDataType eType = pkItem->GetDataType();
    // Other kinds are skipped because they would read as 0 and replace the value.
    if (eType == eINT || eType == eUINT || eType == eFLOAT)
        pkSpin->SetValue(UIReadValueFromItem(pkItem));
}

void UISpinButtonDataLink::SetValue(double dValue)
{
    UIWriteValueToItem(GetSubject(0), dValue);
}
