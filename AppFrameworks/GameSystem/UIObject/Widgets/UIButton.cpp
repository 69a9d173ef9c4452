/*
 * Turns mouse, focus and key events into button states and fires the command links when a click is
 * completed. Events go through SetState, which adjusts the caption, stores the state and switches
 * the picture. The capture held in UIFocusManager is the sign that a press began on this button;
 * moves, releases and the Enter key test it. Picture and caption are both optional, so the methods
 * check for each before use. The blink is separate from the state: Update computes its alpha and
 * Draw overlays it.
 */
#include "UIButton.h"

#include <cmath>

#include "UICommandLink.h"
#include "UIFocusManager.h"
#include "UIMouseOverManager.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "winuser.h"

// White is the colour to restore until SetCaption records the caption's own.
UIButton::UIButton() : m_kSavedCaptionColor(1.0f, 1.0f, 1.0f, 1.0f) {}

UIButton::~UIButton() = default;

UIStateImage* UIButton::GetStateImage() const
{
    return m_spStateImage;
}

UIStaticText* UIButton::GetCaption() const
{
    return m_spCaption;
}

bool UIButton::SetState(std::int32_t iState)
{
    // A disabled button refuses each change of state, which dictates the order of steps in
    // SetDisable.
    if (IsDisable())
        return false;
    // Repeated calls with the same state must not touch the caption: OnMouseMove pushes again on
    // each move under capture, which would shift the text further and save the pushed colour as
    // the normal one.
    if (m_spCaption && iState != m_iState)
    {
        std::int16_t sForward = m_sPushOffset;
        std::int16_t sBack = static_cast<std::int16_t>(-m_sPushOffset);
        if (iState == STATE_PUSHED)
        {
            // The move is relative. With an offset of 2 the caption goes by (2, 2) here and by
            // (-2, -2) when the pushed state ends.
            if (m_sPushOffset != 0)
                m_spCaption->SetPosition(sForward, sForward);
            if (m_pkPushedColor)
            {
                // Saved at the moment of the push, so a colour set by SetTextColor beforehand
                // comes back afterwards; one set while pushed is overwritten on leaving.
                m_kSavedCaptionColor = m_spCaption->GetColor();
                m_spCaption->SetColor(*m_pkPushedColor);
            }
            m_spCaption->SetDisable(false);
        }
        else
        {
            // Only leaving the pushed state undoes the shift; going from normal to mouse-over must
            // not move the caption.
            if (m_iState == STATE_PUSHED)
            {
                if (m_sPushOffset != 0)
                    m_spCaption->SetPosition(sBack, sBack);
                if (m_pkPushedColor)
                    m_spCaption->SetColor(m_kSavedCaptionColor);
            }
            m_spCaption->SetDisable(iState == STATE_DISABLED);
        }
    }
    m_iState = iState;
    // A negative state is stored but never reaches the picture, where the cast would make it a
    // huge index.
    return m_spStateImage && iState >= 0 && m_spStateImage->SetState(static_cast<std::uint32_t>(iState));
}

void UIButton::SetStateImage(UIStateImage* pkImage)
{
    SetStateImage(pkImage, this);
}

void UIButton::SetStateImage(UIStateImage* pkImage, UIObjectBase* pkParent)
{
    m_spStateImage = pkImage;
    if (!m_spStateImage)
        return;
    m_spStateImage->SetParent(pkParent);
    m_spStateImage->UpdateRect();
    // A picture set late catches up with the state stored while there was none.
    if (m_iState >= 0)
        m_spStateImage->SetState(static_cast<std::uint32_t>(m_iState));
}

UIRect UIButton::GetImageRect() const
{
    return m_spStateImage ? m_spStateImage->GetRect() : UIRect();
}

void UIButton::SetCaption(UIStaticText* pkCaption)
{
    m_spCaption = pkCaption;
    if (!m_spCaption)
        return;
    m_spCaption->SetParent(this);
    m_spCaption->UpdateRect();
    m_kSavedCaptionColor = m_spCaption->GetColor();
}

void UIButton::SetText(const char* pcText)
{
    if (m_spCaption)
        m_spCaption->SetText(pcText, true);
}

const char* UIButton::GetText() const
{
    // Without a caption the result is null, not an empty text.
    return m_spCaption ? m_spCaption->GetText() : nullptr;
}

void UIButton::SetTextColor(const NiColorA& kColor)
{
    if (m_spCaption)
        m_spCaption->SetColor(kColor);
}

void UIButton::SetPushedColor(float fR, float fG, float fB, float fA)
{
    // The colour's mere existence is the switch: until the first call, pushing leaves the
    // caption's colour alone.
    if (!m_pkPushedColor)
        m_pkPushedColor = std::make_unique<NiColorA>();
    *m_pkPushedColor = NiColorA(fR, fG, fB, fA);
}

NiColorA UIButton::GetPushedColor() const
{
    return m_pkPushedColor ? *m_pkPushedColor : NiColorA(0.0f, 0.0f, 0.0f, 1.0f);
}

void UIButton::SetDisable(bool bDisable)
{
    if (IsDisable() == bDisable)
        return;
    if (bDisable)
    {
        // The state must change before the flag is set, because SetState refuses once the button
        // is disabled. Enabling takes the opposite order for the same reason.
        SetState(STATE_DISABLED);
        UIObjectBase::SetDisable(true);
    }
    else
    {
        UIObjectBase::SetDisable(false);
        SetState(STATE_NORMAL);
    }
}

void UIButton::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    if (m_bButtonBlink && m_iState == STATE_NORMAL)
    {
        if (m_spStateImage)
        {
            // The normal picture is drawn in full, then the mouse-over picture over it at the
            // blink alpha. This leaves the picture in a state other than m_iState, which
            // m_bBlinkDrawn records.
            m_spStateImage->SetState(STATE_NORMAL);
            m_spStateImage->SetAlpha(1.0f);
            m_spStateImage->Draw(pkRenderer);
            if (m_spStateImage->SetState(STATE_MOUSEOVER))
            {
                m_spStateImage->SetAlpha(m_fBlinkAlpha);
                m_spStateImage->Draw(pkRenderer);
            }
        }
        if (m_spCaption)
            m_spCaption->Draw(pkRenderer);
        m_bBlinkDrawn = true;
        return;
    }
    if (m_bBlinkDrawn)
    {
        // The first plain draw after a blink puts the picture back to the button's real state.
        if (m_spStateImage && m_iState >= 0)
            m_spStateImage->SetState(static_cast<std::uint32_t>(m_iState));
        m_bBlinkDrawn = false;
    }
    if (m_spStateImage)
        m_spStateImage->Draw(pkRenderer);
    if (m_spCaption)
        m_spCaption->Draw(pkRenderer);
}

void UIButton::Update(float fTime, float fDelta)
{
    UIObjectBase::Update(fTime, fDelta);
    // The sine is mapped from -1..1 to 0..1: time 0 gives 0.5, and a full cycle takes 2π/6, about
    // 1.05 units of fTime. While blinking is on, the picture's own Update does not run.
    if (m_bButtonBlink)
        m_fBlinkAlpha = m_iState != STATE_NORMAL ? 1.0f : (std::sin(6.0f * fTime) + 1.0f) / 2.0f;
    else if (m_spStateImage)
        m_spStateImage->Update(fTime, fDelta);
}

void UIButton::UpdateRect()
{
    UIObjectBase::UpdateRect();
    if (m_spStateImage)
        m_spStateImage->UpdateRect();
    if (m_spCaption)
        m_spCaption->UpdateRect();
}

void UIButton::FireLinks()
{
    ExecuteCommandLinks(nullptr, false);
}

void UIButton::OnFocusIn()
{
    SetState(STATE_PUSHED);
}

void UIButton::OnFocusOut()
{
    // A locked button keeps the state it was locked in.
    if (!IsLocked())
        SetState(STATE_NORMAL);
}

bool UIButton::OnLButtonDown(HWND hWnd, UINT, WPARAM, LPARAM)
{
    // A locked or disabled button still reports the press as handled, though nothing happens.
    if (IsLocked() || IsDisable())
        return true;
    UIFocusManager::GetInstance()->SetCapture(hWnd, this);
    SetState(STATE_PUSHED);
    return true;
}

bool UIButton::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    if (IsLocked() || IsDisable())
        return true;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    // Held for the links: a command may remove the button from its window.
    NiRefPtr<UIObjectBase> spHold = this;
    // Both tests are needed: a release elsewhere cancels the click, and a release here after a
    // press elsewhere is no click.
    if (IsInside(kPoint.x, kPoint.y) && pkFocus->IsCapture(this))
        FireLinks();
    pkFocus->ReleaseCapture();
    // If a link has disabled the button, this call is refused and the disabled picture stays.
    SetState(STATE_NORMAL);
    return true;
}

bool UIButton::OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The second press of a quick double click counts as an ordinary press. The qualified call
    // passes by an override of OnLButtonDown in a derived class.
    return UIButton::OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIButton::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Without the flag the result is false, so the event is reported as not handled. With it, the
    // right button shares the left button's capture and states.
    return m_bRightButton && OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIButton::OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return m_bRightButton && OnLButtonUp(hWnd, uiMsg, wParam, lParam);
}

bool UIButton::OnMouseMove(HWND, UINT, WPARAM, LPARAM)
{
    if (IsLocked() || IsDisable())
        return true;
    if (UIFocusManager::GetInstance()->IsCapture(this))
    {
        OnFocusIn();
        return true;
    }
    UIMouseOverManager* pkOver = UIMouseOverManager::GetInstance();
    // The button is registered only when its picture really changed, so one without a mouse-over
    // picture is not registered.
    if (!pkOver->IsMouseOver(this) && SetState(STATE_MOUSEOVER))
        pkOver->SetMouseOver(this);
    return true;
}

bool UIButton::OnKeyDown(std::int32_t iVirtualKey)
{
    if (iVirtualKey != VK_RETURN || !UIFocusManager::GetInstance()->IsCapture(this))
        return false;
    FireLinks();
    return true;
}

void UIButton::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIButton;
}

bool UIButton::CopyTo(UIObjectBase* pkTarget)
{
    if (!UIObjectBase::CopyTo(pkTarget) || !NiIsKindOf(UIButton::ms_kTypeRecord, pkTarget))
        return false;
    UIButton* pkButton = static_cast<UIButton*>(pkTarget);
    // Written directly rather than through SetState, which would shift the target's caption.
    // SetStateImage below then applies this state to the cloned picture.
    pkButton->m_iState = m_iState;
    if (m_spStateImage)
    {
        NiRefPtr<UIObjectBase> spImage;
        m_spStateImage->Clone(spImage);
        pkButton->SetStateImage(NiCastTo<UIStateImage>(spImage.Get()));
    }
    if (m_spCaption)
    {
        NiRefPtr<UIObjectBase> spCaption;
        m_spCaption->Clone(spCaption);
        pkButton->SetCaption(NiCastTo<UIStaticText>(spCaption.Get()));
    }
    // Has to follow SetCaption, which records the clone's present colour; for a pushed button that
    // may be the pushed colour.
    pkButton->m_kSavedCaptionColor = m_kSavedCaptionColor;
    if (m_pkPushedColor)
        pkButton->m_pkPushedColor = std::make_unique<NiColorA>(*m_pkPushedColor);
    pkButton->m_sPushOffset = m_sPushOffset;
    return true;
}
