// UIEditBox: drawing, focus, mouse, keys and copying.
#include <string>

#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "NiMBCLinkString2D.h"
#include "NiMBCString2D.h"
#include "UICommandLink.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIPeerCalls.h"
#include "UIPoint.h"
#include "UIStaticImage.h"
#include "winuser_vk.h"

// Paints back to front: the node's own drawing, then text and caret, then the underline over both.
// Without a text object nothing after the node is drawn, so neither caret nor underline can appear
// alone.
void UIEditBox::Draw(NiRenderer* pkRenderer)
{
    UINode::Draw(pkRenderer);
    if (!IsShow() || !m_spText)
        return;
    if (!m_bCaretShown || !m_spCaret)
        m_spText->Draw(pkRenderer);
    else if (m_iComposing == 0)
    {
        m_spText->Draw(pkRenderer);
        m_spCaret->Draw(pkRenderer);
    }
    else
    {
        // The block caret sits behind the composing syllable.
        m_spCaret->Draw(pkRenderer);
        m_spText->Draw(pkRenderer);
    }
    if (m_spUnderline)
        m_spUnderline->Draw(pkRenderer);
}

// Sets the box up as the input method's target and builds its caret. A hotkey box keeps the caret
// hidden and posts a command; any other box needs focus rights, may restore its text and runs the
// focus-in links.
void UIEditBox::OnFocusIn()
{
    // Attaching to the input method calls this again for the same box: the outer call does the work.
    if (m_bInFocusIn)
        return;
    m_bInFocusIn = true;
    if (m_iStyle == STYLE_HOTKEY)
    {
        UIPeer::ImeSetEditBox(this);
        m_bCaretShown = false;
        const std::int16_t sHeight = FontHeight();
        // The caret is a sixth of the font height wide, in whole pixels: a height of 12 gives 2.
        CreateCaret(static_cast<std::int16_t>(sHeight / 6), sHeight, m_kTextColor);
        UIPeer::ImeEnableInput();
        PostCommandWithBox("CID_UIEDITBOXHOTKEYSETFOCUS");
    }
    else if (HasFocusRights())
    {
        UIFocusManager* pkFocus = UIFocusManager::GetInstance();
        // The text is restored only when the focus manager already names this box as the focus; a
        // call that comes earlier leaves the text alone.
        if (m_bRestoreOnFocus && pkFocus != nullptr && pkFocus->IsFocus(this))
            RestoreText();
        UIPeer::ImeSetEditBox(this);
        const std::int16_t sHeight = FontHeight();
        m_bCaretShown = true;
        CreateCaret(static_cast<std::int16_t>(sHeight / 6), sHeight, m_kTextColor);
        if (m_pkFocusInLinks)
        {
            // The links get a copy, so a command that changes this box's text cannot alter its own
            // argument while it runs.
            const std::string kText(GetText());
            m_pkFocusInLinks->Execute(kText.c_str(), false);
        }
        UIPeer::ImeEnableInput();
    }
    // Both branches must reach this line: a return before it would leave the flag set and turn
    // every later focus-in into a no-op.
    m_bInFocusIn = false;
}

void UIEditBox::OnFocusOut()
{
    if (m_iStyle == STYLE_HOTKEY)
    {
        UIPeer::ImeDisableInput();
        PostCommandWithBox("CID_UIEDITBOXHOTKEYKILLFOCUS");
        return;
    }
    if (!IsFocusEnable())
        return;
    m_bCaretShown = false;
    // An empty text is not written on leaving the box, so the linked item keeps its value here;
    // OnKeyDown writes without this test.
    if (*GetText() != '\0' && GetDataLink() != nullptr)
    {
        const std::string kText(GetText());
        WriteDataLink(kText.c_str());
    }
    UIPeer::ImeDisableInput();
}

bool UIEditBox::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // The base version is named because this class's own HitTest answers with the box itself and
    // would never find a child. A press on a child goes to the child and gives the box no focus.
    UIObjectBase* pkChild = UINode::HitTest(kPoint.x, kPoint.y);
    if (pkChild != nullptr && pkChild != this)
        return pkChild->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
    if (HasFocusRights())
    {
        UIPeer::ImeSetEditBox(this);
        if (UIFocusManager* pkFocus = UIFocusManager::GetInstance())
            pkFocus->SetFocus(this);
    }
    // The style is tested as a bit here, and IsLinkText has to agree before the text is cast to a
    // link string.
    if ((m_iStyle & STYLE_LINKTEXT) != 0 && m_spText && m_spText->IsLinkText())
        static_cast<NiMBCLinkString2D*>(m_spText.Get())->ClickLink(kPoint.x, kPoint.y);
    return true;
}

bool UIEditBox::OnMouseMove(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

UIObjectBase* UIEditBox::HitTest(std::int16_t sX, std::int16_t sY)
{
    return IsInside(sX, sY) ? this : nullptr;
}

bool UIEditBox::OnKeyDown(std::int32_t iVirtualKey)
{
    // A number box accepts both digit rows and Backspace, and m_bInputEnabled keeps the verdict
    // after the call. Return is not among these keys, so such a box leaves before the data link
    // and the command links.
    if (m_iStyle == STYLE_NUMBER)
    {
        const bool bDigit = (iVirtualKey >= '0' && iVirtualKey <= '9') ||
                            (iVirtualKey >= VK_NUMPAD0 && iVirtualKey <= VK_NUMPAD9) || iVirtualKey == VK_BACK;
        m_bInputEnabled = bDigit;
        if (!bDigit)
            return false;
    }
    if (GetDataLink() != nullptr)
    {
        const std::string kText(GetText());
        WriteDataLink(kText.c_str());
    }
    if (iVirtualKey != VK_RETURN)
        return false;
    if (UICommandLinkList* pkLinks = GetCommandLinkList())
    {
        const std::string kText(GetText());
        if (m_iStyle == STYLE_LINKTEXT && m_spFont)
        {
            // The links are written back as tags by a fresh link-text object.
            NiRefPtr<NiMBCLinkString2D> spLinks = new NiMBCLinkString2D(m_spFont, 0, 0);
            spLinks->SetLinkedText(1, kText.c_str(), m_iFontStyle, m_kTextColor);
            NiRefString kOut;
            spLinks->GetLinkedText(1, kOut);
            pkLinks->Execute(kOut.IsNull() ? "" : kOut.GetText(), false);
        }
        else
            pkLinks->Execute(kText.c_str(), false);
    }
    // Reached only for Return, so true means Return in a box whose style is exactly
    // STYLE_MULTILINE.
    return m_iStyle == STYLE_MULTILINE;
}

void UIEditBox::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIEditBox;
}

bool UIEditBox::CopyTo(UIObjectBase* pkTarget)
{
    // The kind is checked before the cast below, and the base class copies its part first.
    if (!NiIsKindOf(UIEditBox::ms_kTypeRecord, pkTarget) || !UINode::CopyTo(pkTarget))
        return false;
    UIEditBox* pkBox = static_cast<UIEditBox*>(pkTarget);
    // The font is shared, while underline, text, caret and focus-in links are cloned so that the
    // two boxes can change apart.
    pkBox->m_spFont = m_spFont;
    pkBox->m_iStyle = m_iStyle;
    pkBox->m_iFontStyle = m_iFontStyle;
    pkBox->m_kTextColor = m_kTextColor;
    pkBox->m_iLineSpacing = m_iLineSpacing;
    if (m_spUnderline)
    {
        NiRefPtr<UIObjectBase> spCopy;
        m_spUnderline->Clone(spCopy);
        // Clone hands back a base reference; the cast gives null for another kind, hence the test
        // before the copy gets the target as its parent.
        pkBox->m_spUnderline = NiCastTo<UIStaticImage>(spCopy.Get());
        if (pkBox->m_spUnderline)
            pkBox->m_spUnderline->SetParent(pkBox);
    }
    if (m_spText)
    {
        pkBox->m_spText = m_spText->Clone();
        pkBox->m_spText->SetText(m_spText->GetText() != nullptr ? m_spText->GetText() : "", true);
    }
    if (m_spCaret)
    {
        NiRefPtr<UIObjectBase> spCopy;
        m_spCaret->Clone(spCopy);
        pkBox->m_spCaret = NiCastTo<UIStaticImage>(spCopy.Get());
        if (pkBox->m_spCaret)
            pkBox->m_spCaret->SetParent(pkBox);
    }
    pkBox->m_kText = m_kText;
    pkBox->m_kDisplayText = m_kDisplayText;
    pkBox->m_sFirstVisible = m_sFirstVisible;
    pkBox->m_sVisibleEnd = m_sVisibleEnd;
    pkBox->m_bReadOnly = m_bReadOnly;
    pkBox->m_iMaxLength = m_iMaxLength;
    pkBox->m_kStoredText = m_kStoredText;
    pkBox->m_iTextAlign = m_iTextAlign;
    pkBox->m_sCaretIndex = m_sCaretIndex;
    pkBox->m_bCaretShown = m_bCaretShown;
    pkBox->m_iComposing = m_iComposing;
    pkBox->m_sCaretLine = m_sCaretLine;
    pkBox->m_sCaretColumn = m_sCaretColumn;
    pkBox->m_bInputEnabled = m_bInputEnabled;
    pkBox->m_kTags = m_kTags;
    // Each box owns its link list alone, so the target gets a clone; without links here, reset
    // drops the target's old ones.
    pkBox->m_pkFocusInLinks.reset(m_pkFocusInLinks ? m_pkFocusInLinks->Clone() : nullptr);
    pkBox->UpdateRect();
    return true;
}
