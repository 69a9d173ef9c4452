/*
 * Shows a line of text in a frame after a delay, either for a target object or for a text given
 * directly. SetTarget and ShowText measure the text, size the frame, place the tooltip and set
 * m_bActive, but do not show it themselves. Update counts m_fElapsed from phase to phase and makes
 * the tooltip visible once the hover time is over. An empty text or a pointer that leaves the
 * target clears m_bActive, and Update reacts to that on a later call. Hide returns to the waiting
 * phase.
 */
#include "UITooltip.h"

#include <algorithm>
#include <cstring>

#include "CAppFontManager.h"
#include "CAppMouseState.h"
#include "CSysCursor.h"
#include "NiMBCFont.h"
#include "UIFrameImage.h"
#include "UIStaticText.h"
#include "wingdi.h"
#include "winuser.h"
#include "winuser_icon.h"

UITooltip::UITooltip() : m_spFrame(new UIFrameImage), m_spText(new UIStaticText)
{
    // Frame and text are held as separate parts, so Draw and UpdateRect have to pass their calls
    // on to them explicitly.
    m_spFrame->SetParent(this);
    m_spText->SetParent(this);
    m_spFrame->SetBorderSize(m_sBorder);
    SetShow(false);
}

UITooltip::UITooltip(const char* pcImageFile, const UIRect& kSource, std::int16_t sBorder, const char* pcFontName,
                     std::int32_t iFontSize)
    : UITooltip()
{
    m_spText->SetFont(pcFontName, iFontSize);
    // Border and source rectangle must be stored before SetFrameImage, which reads both fields.
    m_sBorder = sBorder;
    m_kSource = kSource;
    SetFrameImage(pcImageFile);
    SetPos(0, 0);
}

UITooltip::~UITooltip() = default;

void UITooltip::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    // The frame goes first so that the text lies on top of it.
    m_spFrame->Draw(pkRenderer);
    m_spText->Draw(pkRenderer);
}

void UITooltip::UpdateRect()
{
    UIObjectBase::UpdateRect();
    if (m_spFrame)
        m_spFrame->UpdateRect();
    if (m_spText)
        m_spText->UpdateRect();
}

void UITooltip::Update(float fTime, float fDelta)
{
    UIObjectBase::Update(fTime, fDelta);
    // One call makes at most one phase change, and each change clears m_fElapsed so that the next
    // phase counts from zero.
    switch (m_iPhase)
    {
    case PHASE_WAITING:
        if (!m_bActive)
            return;
        m_fElapsed += fDelta;
        if (m_fElapsed >= m_fHoverTime)
        {
            m_iPhase = PHASE_APPEARING;
            m_fElapsed = 0.0f;
            // The tooltip is visible from the start of the appearing phase, not from its end.
            SetShow(true);
        }
        return;
    case PHASE_APPEARING:
        // Deactivation this early skips the remaining phases and hides the tooltip at once.
        if (!m_bActive)
        {
            Hide();
            return;
        }
        m_fElapsed += fDelta;
        if (m_fElapsed >= m_fFadeTime)
        {
            m_iPhase = PHASE_SHOWN;
            m_fElapsed = 0.0f;
        }
        return;
    case PHASE_SHOWN:
        if (!m_bActive)
        {
            m_iPhase = PHASE_DISAPPEARING;
            m_fElapsed = 0.0f;
        }
        return;
    case PHASE_DISAPPEARING:
        if (!m_bActive)
        {
            Hide();
            return;
        }
        m_fElapsed += fDelta;
        if (m_fElapsed >= m_fFadeTime)
            Hide();
        return;
    default:
        return;
    }
}

void UITooltip::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UITooltip;
}

bool UITooltip::CopyTo(UIObjectBase* pkTarget)
{
    if (!UIObjectBase::CopyTo(pkTarget))
        return false;
    UITooltip* pkTooltip = NiCastTo<UITooltip>(pkTarget);
    if (pkTooltip == nullptr)
        return false;
    // The copy gets its own clones, with itself as their parent; with shared parts, sizing one
    // tooltip would also change the other. If a cast fails, the target keeps the part it was built
    // with.
    NiRefPtr<UIObjectBase> spFrame;
    m_spFrame->Clone(spFrame);
    if (UIFrameImage* pkFrame = NiCastTo<UIFrameImage>(spFrame.Get()))
    {
        pkTooltip->m_spFrame = pkFrame;
        pkFrame->SetParent(pkTooltip);
    }
    NiRefPtr<UIObjectBase> spText;
    m_spText->Clone(spText);
    if (UIStaticText* pkText = NiCastTo<UIStaticText>(spText.Get()))
    {
        pkTooltip->m_spText = pkText;
        pkText->SetParent(pkTooltip);
    }
    pkTooltip->m_sBorder = m_sBorder;
    pkTooltip->m_kSource = m_kSource;
    pkTooltip->m_iPhase = m_iPhase;
    pkTooltip->m_bActive = m_bActive;
    return true;
}

bool UITooltip::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // This only deactivates the tooltip; the hiding is left to Update. Without a target, moves
    // change nothing.
    if (m_spTarget && !m_spTarget->IsInside(kPoint.x, kPoint.y))
        SetTarget(nullptr);
    return true;
}

void UITooltip::SetFrameImage(const char* pcFile)
{
    m_spFrame->SetRect(GetRect());
    m_spFrame->SetBorderSize(m_sBorder);
    m_spFrame->SetSourceRect(m_kSource);
    m_spFrame->SetImageFile(pcFile);
}

void UITooltip::SetFont(const char* pcName, std::int32_t iSize)
{
    m_spText->SetFont(pcName, iSize);
}

void UITooltip::SetTextColor(float fR, float fG, float fB, float fA)
{
    m_spText->SetColor(NiColorA(fR, fG, fB, fA));
}

void UITooltip::SetTextStyle(std::int32_t iStyle)
{
    m_spText->SetStyle(iStyle);
}

void UITooltip::MeasureText(const char* pcText, std::int32_t& iWidth, std::int32_t& iHeight) const
{
    // Measures with the label's own font, else with the default font, so the result matches the
    // drawn text only if the font is set beforehand. With neither font both sizes are 0.
    NiMBCFont* pkFont = m_spText->GetFont();
    if (pkFont == nullptr)
        pkFont = CAppFontManager::GetInstance()->GetDefaultFont();
    iWidth = pkFont != nullptr ? static_cast<std::int32_t>(pkFont->GetTextWidth(pcText, 0)) : 0;
    iHeight = pkFont != nullptr ? pkFont->GetHeight() : 0;
}

void UITooltip::SizeToText(const char* pcText)
{
    std::int32_t iWidth = 0, iHeight = 0;
    MeasureText(pcText, iWidth, iHeight);
    // The border counts twice in the width but once in the height: border 4 and a text of 50 by 12
    // give a frame of 64 by 22.
    m_kTextBox = UIRect(0, 0, static_cast<std::int16_t>(2 * m_sBorder + iWidth + 6),
                        static_cast<std::int16_t>(m_sBorder + iHeight + 6));
    m_spFrame->SetRect(m_kTextBox);
}

void UITooltip::SetTarget(UIObjectBase* pkTarget)
{
    // Keeps the object alive until m_spTarget takes it over at the end.
    NiRefPtr<UIObjectBase> spHold = pkTarget;
    const char* pcText = pkTarget != nullptr ? pkTarget->GetTooltipData().GetText() : nullptr;
    // An object without tooltip text still becomes the target; the old text and place stay as they
    // were.
    if (pcText == nullptr || pcText[0] == '\0')
        m_bActive = false;
    else
    {
        // The frame must be sized first, because the text's top below and PlaceAt both read its
        // rectangle.
        SizeToText(pcText);
        std::int32_t iWidth = 0, iHeight = 0;
        MeasureText(pcText, iWidth, iHeight);
        // In the 64 by 22 frame a text of 50 by 12 gets top (22 - 12) / 2 + 1 = 6 and, with border
        // 4, runs from x 7 to 57, leaving 7 on either side.
        const std::int32_t iTop = (m_spFrame->GetRect().GetHeight() - iHeight) / 2 + 1;
        m_spText->SetRect(UIRect(static_cast<std::int16_t>(m_sBorder + 3), static_cast<std::int16_t>(iTop),
                                 static_cast<std::int16_t>(m_sBorder + iWidth + 3),
                                 static_cast<std::int16_t>(iTop + iHeight)));
        m_spText->SetText(pcText, true);
        PlaceAt(pkTarget);
    }
    m_spTarget = pkTarget;
}

void UITooltip::PlaceAt(UIObjectBase* pkTarget)
{
    if (pkTarget == nullptr)
        return;
    const UIRect& kTarget = pkTarget->GetScreenRect();
    const std::int32_t iWidth = m_spFrame->GetRect().GetWidth();
    const std::int32_t iHeight = m_spFrame->GetRect().GetHeight();
    // Starts at the target's middle and overlaps its lower edge by 15. At the right screen edge
    // the tooltip moves left by its own width; at the bottom it goes above the target with the
    // same overlap. On an 800 by 600 screen, a target from 700,570 to 780,595 and a 64 by 22
    // tooltip give 740,580, which becomes 676,563.
    std::int32_t iX = kTarget.m_sLeft + kTarget.GetWidth() / 2;
    std::int32_t iY = kTarget.m_sBottom - 15;
    if (iX + iWidth > GetScreenWidth())
        iX -= iWidth;
    if (iY + iHeight > GetScreenHeight())
        iY = kTarget.m_sTop - iHeight + 15;
    SetPos(static_cast<std::int16_t>(iX), static_cast<std::int16_t>(iY));
    // A new target restarts the hover delay only while waiting; a tooltip already on screen
    // changes its text and place without a new delay.
    if (m_iPhase == PHASE_WAITING)
        m_fElapsed = 0.0f;
    m_bActive = true;
}

bool UITooltip::ShowText(const char* pcText, std::int16_t sDX, std::int16_t sDY)
{
    // An empty text serves as a request to take the tooltip down.
    if (pcText == nullptr || pcText[0] == '\0')
    {
        m_bActive = false;
        return false;
    }
    SizeToText(pcText);
    std::int32_t iWidth = 0, iHeight = 0;
    MeasureText(pcText, iWidth, iHeight);
    // Unlike in SetTarget there is no inset of 3 and no extra pixel down: the same 50 by 12 text
    // gets top 5 and runs from x 4 to 54.
    const std::int32_t iTop = (m_spFrame->GetRect().GetHeight() - iHeight) / 2;
    m_spText->SetRect(UIRect(m_sBorder, static_cast<std::int16_t>(iTop), static_cast<std::int16_t>(m_sBorder + iWidth),
                             static_cast<std::int16_t>(iTop + iHeight)));
    m_spText->SetText(pcText, true);
    PlaceAtCursor(sDX, sDY);
    if (m_iPhase == PHASE_WAITING)
        m_fElapsed = 0.0f;
    m_bActive = true;
    return true;
}

void UITooltip::GetCursorSize(std::int32_t& iWidth, std::int32_t& iHeight)
{
    // These sizes stand when there is no cursor or its bitmap cannot be read.
    iWidth = 32;
    iHeight = 32;
    HCURSOR hCursor = nullptr;
    if (const CSysCursor* pkCursors = CSysCursor::GetInstancePointer())
        hCursor = pkCursors->GetCursorHandle(pkCursors->GetCurrentCursor());
    // Falls back to the cursor Windows is showing when the application's own cursor table gives no
    // handle.
    if (hCursor == nullptr)
        hCursor = GetCursor();
    ICONINFO kInfo{};
    if (hCursor == nullptr || !GetIconInfo(hCursor, &kInfo))
        return;
    BITMAP kMask{};
    if (kInfo.hbmMask != nullptr && GetObjectA(kInfo.hbmMask, sizeof(kMask), &kMask) != 0)
    {
        iWidth = kMask.bmWidth;
        // A cursor without a colour picture keeps its two masks in one bitmap of double height.
        iHeight = kInfo.hbmColor != nullptr ? kMask.bmHeight : kMask.bmHeight / 2;
    }
    // GetIconInfo creates both bitmaps for the caller, who must delete them; otherwise each
    // ShowText would leak GDI objects.
    if (kInfo.hbmMask != nullptr)
        DeleteObject(kInfo.hbmMask);
    if (kInfo.hbmColor != nullptr)
        DeleteObject(kInfo.hbmColor);
}

void UITooltip::PlaceAtCursor(std::int16_t sDX, std::int16_t sDY)
{
    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    const std::int32_t iPointerX = pkMouse->GetPosX();
    const std::int32_t iPointerY = pkMouse->GetPosY();
    std::int32_t iCursorWidth = 0, iCursorHeight = 0;
    GetCursorSize(iCursorWidth, iCursorHeight);
    // Starts one full cursor size right of and below the pointer, so that the cursor does not
    // cover the text.
    std::int32_t iX = std::max(iPointerX + iCursorWidth, 0);
    std::int32_t iY = std::max(iPointerY + iCursorHeight, 0);
    const std::int32_t iWidth = m_spFrame->GetScreenRect().GetWidth();
    const std::int32_t iHeight = m_spFrame->GetScreenRect().GetHeight();
    // With the pointer at x 780, a cursor 32 wide and a tooltip 64 wide, 812 does not fit on an
    // 800 wide screen and x becomes 734.
    if (iX + iWidth > GetScreenWidth())
        iX = GetScreenWidth() - iWidth - 2;
    if (iY + iHeight > GetScreenHeight())
        iY = iPointerY - iHeight;
    // The caller's offsets are added after the edge tests, so they are not limited to the screen.
    SetPos(static_cast<std::int16_t>(iX + sDX), static_cast<std::int16_t>(iY + sDY));
}

void UITooltip::Hide()
{
    // Back in the waiting phase with the time cleared, the next activation has to sit out the full
    // hover time. Dropping m_spTarget also releases the reference to the object.
    m_iPhase = PHASE_WAITING;
    m_fElapsed = 0.0f;
    m_spTarget = nullptr;
    m_bActive = false;
    SetShow(false);
}
