/*
 * Puts one message at a time into a static text and fades it out by lowering the alpha of its
 * colour. ShowAgain puts the line at full alpha with no fade running, StartFade arms the fade by
 * storing an interval, and Update then takes the alpha down step by step until the line counts as
 * hidden. How long a message stays before the fade is up to the owning manager, which also moves
 * messages between lines with CopyFrom. The free functions at the end read shared settings and
 * choose fonts for the managers.
 */
#include "UICenterMsgLine.h"

#include <cstring>

#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "UIStaticText.h"

UICenterMsgLine::UICenterMsgLine() : m_kColor(1.0f, 1.0f, 1.0f, 1.0f) {}

void UICenterMsgLine::SetTarget(UIStaticText* pkText, const NiColorA& kColor)
{
    m_kTarget = pkText;
    m_kColor = kColor;
}

UIStaticText* UICenterMsgLine::GetTarget() const
{
    // The cast holds because SetTarget, which takes a UIStaticText, is the one place that stores
    // an object in the handle.
    return static_cast<UIStaticText*>(m_kTarget.Get());
}

bool UICenterMsgLine::ShowAgain(const char* pcText)
{
    UIStaticText* pkText = GetTarget();
    if (pkText == nullptr)
        return false;
    m_bShown = true;
    m_fAlpha = 1.0f;
    m_fFadeInterval = 0.0f;
    m_fFadeTimer = 0.0f;
    pkText->SetColor(NiColorA(m_kColor.r, m_kColor.g, m_kColor.b, 1.0f));
    pkText->SetText(pcText != nullptr ? pcText : "", true);
    return true;
}

void UICenterMsgLine::CopyFrom(const UICenterMsgLine& kOther)
{
    m_bShown = kOther.m_bShown;
    m_fFadeInterval = kOther.m_fFadeInterval;
    m_fFadeTimer = kOther.m_fFadeTimer;
    m_fAlpha = kOther.m_fAlpha;
    UIStaticText* pkText = GetTarget();
    const UIStaticText* pkSource = kOther.GetTarget();
    if (pkText == nullptr || pkSource == nullptr)
        return;
    // The source's current colour carries its faded alpha, so a half-faded line looks the same
    // after the move. m_kColor is not copied; later fade steps use this line's own.
    pkText->SetColor(pkSource->GetColor());
    const char* pcText = pkSource->GetText();
    pkText->SetText(pcText != nullptr ? pcText : "", true);
}

void UICenterMsgLine::StartFade(float fInterval)
{
    m_fFadeInterval = fInterval;
    m_fFadeTimer = 0.0f;
    m_fAlpha = 1.0f;
}

void UICenterMsgLine::Update(float fDelta)
{
    if (m_fFadeInterval <= 0.0f)
        return;
    m_fFadeTimer += fDelta;
    if (m_fFadeTimer <= m_fFadeInterval)
        return;
    // The surplus is dropped and a call takes one step at most, so long frames stretch the fade:
    // with interval 0.3 and frames of 0.2, a step comes every second frame, at 0.4.
    m_fFadeTimer = 0.0f;
    m_fAlpha -= 0.1f;
    // Float rounding puts the tenth step just below zero, which ends the fade there; clearing the
    // interval makes later calls return early.
    if (m_fAlpha < 0.0f)
    {
        m_fFadeInterval = 0.0f;
        m_fAlpha = 0.0f;
        m_bShown = false;
    }
    if (UIStaticText* pkText = GetTarget())
        pkText->SetColor(NiColorA(m_kColor.r, m_kColor.g, m_kColor.b, m_fAlpha));
}

void UICenterMsgLine::Reset()
{
    m_kTarget = nullptr;
    m_fFadeInterval = 0.0f;
    m_fFadeTimer = 0.0f;
    m_fAlpha = 1.0f;
    m_bShown = false;
}

std::string UICenterMessageSettingsFile()
{
    if (g_pkAppPathManager == nullptr)
        return std::string();
    return std::string(g_pkAppPathManager->m_szSettingPath) + "CenterSystemMsg.ini";
}

int UICenterMessageStyle(const char* pcText)
{
    if (pcText == nullptr)
        return UIStaticText::STYLE_NORMAL;
    if (std::strcmp(pcText, "eBOLD") == 0)
        return UIStaticText::STYLE_BOLD;
    if (std::strcmp(pcText, "eUNDERLINE") == 0)
        return UIStaticText::STYLE_UNDERLINE;
    if (std::strcmp(pcText, "eOUTLINE") == 0)
        return UIStaticText::STYLE_OUTLINE;
    return UIStaticText::STYLE_NORMAL;
}

void UIApplyCenterFont(UIStaticText* pkText, const char* pcName, int iSize)
{
    if (pkText == nullptr)
        return;
    if (pcName != nullptr && pcName[0] != '\0' && iSize > 0)
    {
        pkText->SetFont(pcName, iSize);
        // Success is judged by the font the text holds after SetFont; without one the default face
        // is tried.
        if (pkText->GetFont() != nullptr)
            return;
    }
    const NiMBCFont* pkDefault = CAppFontManager::GetInstance()->GetDefaultFont();
    if (pkDefault != nullptr)
        pkText->SetFont(pkDefault->GetFaceName(), iSize > 0 ? iSize : pkDefault->GetHeight());
}
