/*
 * Runs one message box from its cloned form: Bind finds the controls, Setup fills them and adds
 * the close links, and Update counts down and fires a button. Bind must have succeeded before
 * Setup, which uses the title, text and buttons without a null check. The box does not remove
 * itself; it runs a button's links, and the close link passes the box's id as text. Running links
 * may therefore end in the box's own deletion.
 */
#include "UIMessageBox.h"

#include <cstdio>

#include "CAppCommandManager.h"
#include "CAppStringTable.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIStaticText.h"
#include "UITextBox.h"

namespace
{
// Falls back to the key itself when there is no string table or no such string, so a button then
// shows "ACCEPT" rather than nothing.
const char* Localized(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::Get();
    const char* pcText = pkStrings != nullptr ? pkStrings->GetString(pcKey) : nullptr;
    return pcText != nullptr ? pcText : pcKey;
}

std::int32_t CloseCommandID()
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    return pkCommands != nullptr ? pkCommands->GetCommandID("CID_UICLOSEMESSAGEBOX") : -1;
}
} // namespace

UIMessageBox::UIMessageBox(std::int32_t iID, std::int32_t iKind, std::int32_t iPosition, UIForm* pkForm)
    : m_iPosition(iPosition), m_iKind(iKind), m_iID(iID), m_spMessageBox(pkForm)
{
    // 16 bytes hold any 32-bit id: the longest, "-2147483648", takes 11 characters and the
    // terminator.
    char acID[16];
    std::snprintf(acID, sizeof(acID), "%d", iID);
    m_kIDText = acID;
}

UIMessageBox::~UIMessageBox() = default;

NiRefPtr<UIForm> UIMessageBox::GetForm() const
{
    return m_spMessageBox;
}

bool UIMessageBox::Bind()
{
    if (!m_spMessageBox)
        return false;
    UIStaticText* pkTitle = NiCastTo<UIStaticText>(m_spMessageBox->FindChildByUID(TITLE_NAME));
    UITextBox* pkText = NiCastTo<UITextBox>(m_spMessageBox->FindChildByUID(TEXT_NAME));
    UIStaticText* pkCountDown = NiCastTo<UIStaticText>(m_spMessageBox->FindChildByUID(COUNTDOWN_NAME));
    UIButton* pkLeft = NiCastTo<UIButton>(m_spMessageBox->FindChildByUID(OK_NAME));
    UIButton* pkRight = NiCastTo<UIButton>(m_spMessageBox->FindChildByUID(CANCEL_NAME));
    // All five are tested before a member is set, so after a failure the pointers stay null, which
    // GetText, Update and the Fire methods check for.
    if (pkTitle == nullptr || pkText == nullptr || pkCountDown == nullptr || pkLeft == nullptr || pkRight == nullptr)
        return false;
    m_pkTitle = pkTitle;
    m_pkText = pkText;
    m_pkCountDown = pkCountDown;
    m_pkLeftButton = pkLeft;
    m_pkRightButton = pkRight;
    return true;
}

void UIMessageBox::Setup(const char* pcTitle, const char* pcText)
{
    m_pkTitle->SetText(pcTitle != nullptr ? pcTitle : " ", true);
    m_pkText->SetText(pcText);
    ApplyKind();
}

void UIMessageBox::ApplyKind()
{
    const std::int32_t iClose = CloseCommandID();
    switch (m_iKind)
    {
    case eMB_OK:
        m_pkLeftButton->SetShow(false);
        m_pkRightButton->SetText(Localized("OK"));
        break;
    case eMB_ACCEPTREFUSAL:
        m_pkLeftButton->SetText(Localized("ACCEPT"));
        m_pkRightButton->SetText(Localized("REFUSAL"));
        break;
    case eMB_NOBUTTON:
        m_pkLeftButton->SetShow(false);
        m_pkRightButton->SetShow(false);
        return;
    case eMB_OKCANCEL:
        break;
    default:
        return;
    }
    // The left button gets the link even when eMB_OK has hidden it, because Enter fires that
    // button. Kinds that returned above get no close link here.
    m_pkLeftButton->AddCommandLink(iClose, m_kIDText.c_str());
    m_pkRightButton->AddCommandLink(iClose, m_kIDText.c_str());
}

NiRefString UIMessageBox::GetText() const
{
    return NiRefString(m_pkText != nullptr ? m_pkText->GetText() : "");
}

void UIMessageBox::SetShow(bool bShow)
{
    m_bShow = bShow;
    if (m_spMessageBox)
        m_spMessageBox->SetShow(bShow);
}

void UIMessageBox::SetCountDown(bool bFireRightButton, float fSeconds)
{
    m_bFireRight = bFireRightButton;
    m_fCountDownTotal = fSeconds;
}

void UIMessageBox::FireLeftButton()
{
    if (m_pkLeftButton != nullptr)
        m_pkLeftButton->ExecuteCommandLinks(nullptr, false);
}

void UIMessageBox::FireRightButton()
{
    if (m_pkRightButton != nullptr)
        m_pkRightButton->ExecuteCommandLinks(nullptr, false);
}

bool UIMessageBox::Update(float fDelta)
{
    // A total of exactly 0 means no count-down is running, either because none was set or because
    // it has run out.
    if (m_fCountDownTotal == 0.0f)
        return false;
    m_fCountDownElapsed += fDelta;
    // The cast drops the fraction: with a total of 90 and 24.5 elapsed, 65.5 becomes 65, shown as
    // 1 minute and 5 seconds when m_bMinSec is set.
    const std::int32_t iRemaining = static_cast<std::int32_t>(m_fCountDownTotal - m_fCountDownElapsed);
    if (m_pkCountDown != nullptr)
    {
        CAppStringTable* pkStrings = CAppStringTable::Get();
        const char* pcText = nullptr;
        if (pkStrings != nullptr && m_bMinSec)
        {
            const std::int32_t iMinutes = iRemaining / 60;
            pcText = pkStrings->FormatString("REMAINTIMEMINSEC", iMinutes, iRemaining - 60 * iMinutes);
        }
        else if (pkStrings != nullptr)
        {
            pcText = pkStrings->FormatString("REMAINTIME", iRemaining);
        }
        if (pcText != nullptr)
            m_pkCountDown->SetText(pcText, true);
    }
    if (m_fCountDownElapsed < m_fCountDownTotal)
        return false;
    // Cleared before the links run, so the button fires once. The links may delete this box, so no
    // member may be touched after the Fire call.
    m_fCountDownTotal = 0.0f;
    if (m_bFireRight)
        FireRightButton();
    else
        FireLeftButton();
    return true;
}
