/*
 * Connects a cloned message-box form to a question, an edit box and two buttons, and passes text,
 * style and focus on to them. BindEdit has to succeed first: until then the setters do nothing and
 * the getters return empty strings. SetupButtons comes last, after the caller has added its own
 * button links.
 */
#include "UIEditMessageBox.h"

#include "UIButton.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UITextBox.h"

UIEditMessageBox::UIEditMessageBox(std::int32_t iID, std::int32_t iKind, std::int32_t iPosition, UIForm* pkForm)
    : UIMessageBox(iID, iKind, iPosition, pkForm)
{
}

UIEditMessageBox::~UIEditMessageBox() = default;

bool UIEditMessageBox::Update(float)
{
    return false;
}

NiRefString UIEditMessageBox::GetText() const
{
    return NiRefString(m_pkText != nullptr ? m_pkText->GetText() : "");
}

bool UIEditMessageBox::BindEdit()
{
    if (!m_spMessageBox)
        return false;
    // Collected in locals and stored only when all four are there, so a failed call cannot leave
    // the box half bound.
    UITextBox* pkText = NiCastTo<UITextBox>(m_spMessageBox->FindChildByUID(QUESTION_NAME));
    UIEditBox* pkEdit = NiCastTo<UIEditBox>(m_spMessageBox->FindChildByUID(EDIT_NAME));
    UIButton* pkLeft = NiCastTo<UIButton>(m_spMessageBox->FindChildByUID(RECORD_NAME));
    UIButton* pkRight = NiCastTo<UIButton>(m_spMessageBox->FindChildByUID(CANCEL_BUTTON_NAME));
    if (pkText == nullptr || pkEdit == nullptr || pkLeft == nullptr || pkRight == nullptr)
        return false;
    m_pkText = pkText;
    m_pkEditBox = pkEdit;
    m_pkLeftButton = pkLeft;
    m_pkRightButton = pkRight;
    return true;
}

void UIEditMessageBox::SetQuestion(const char* pcText)
{
    if (m_pkText != nullptr)
        m_pkText->SetText(pcText != nullptr ? pcText : "");
}

void UIEditMessageBox::SetupButtons()
{
    if (m_pkLeftButton != nullptr && m_pkRightButton != nullptr)
        ApplyKind();
}

void UIEditMessageBox::SetEditText(const char* pcText)
{
    if (m_pkEditBox != nullptr)
        m_pkEditBox->SetStoredText(pcText, true);
}

NiRefString UIEditMessageBox::GetEditText() const
{
    return NiRefString(m_pkEditBox != nullptr ? m_pkEditBox->GetText() : "");
}

void UIEditMessageBox::SetEditStyle(std::int32_t iStyle)
{
    if (m_pkEditBox == nullptr)
        return;
    // The style goes first because the focus-in that follows passes it to the input method.
    // OnFocusIn is called directly, so the focus manager is not told; FocusEditBox is the way to
    // move the focus.
    m_pkEditBox->SetStyle(iStyle);
    m_pkEditBox->OnFocusIn();
}

void UIEditMessageBox::FocusEditBox()
{
    if (m_pkEditBox != nullptr)
        UIFocusManager::GetInstance()->SetFocus(m_pkEditBox);
}
