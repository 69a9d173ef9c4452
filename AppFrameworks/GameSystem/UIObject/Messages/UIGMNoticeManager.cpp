/*
 * Shows a single notice line together with its panel, holds it, fades it and hides the panel
 * again. LoadSettings binds both controls, AddMessage starts the hold, and Update runs the hold,
 * then the line's fade, then copies the line's shown state to the panel. There is no queue: a new
 * notice replaces the current one.
 */
#include "UIGMNoticeManager.h"

#include "AppIniUtil.h"
#include "CAppFontManager.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "UIForm.h"
#include "UIStaticText.h"

UIGMNoticeManager* UIGMNoticeManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIGMNoticeManager;
    return ms_pkInstance;
}

UIGMNoticeManager::UIGMNoticeManager() = default;

UIGMNoticeManager::~UIGMNoticeManager() = default;

UIForm* UIGMNoticeManager::GetPanel() const
{
    return static_cast<UIForm*>(m_kPanel.Get());
}

void UIGMNoticeManager::LoadSettings()
{
    LoadSettings(UICenterMessageSettingsFile().c_str());
}

void UIGMNoticeManager::LoadSettings(const char* pcFile)
{
    // Without a NAME the notice uses the font manager's default face.
    char acFont[256] = "";
    // Emptied on failure so that the missing-value marker passed as the default is not taken for a
    // font name.
    if (!GetINI_String(pcFile, "FONT", "NAME", acFont, sizeof(acFont), g_szIniMissingValue))
        acFont[0] = '\0';
    NiColor kRGB;
    GetINI_RGB(kRGB, pcFile, "GMFONT", "COLOR", NiColor(0.5f, 0.5f, 0.5f));
    const NiColorA kColor(kRGB.r, kRGB.g, kRGB.b, 1.0f);
    const std::int32_t iSize = GetINI_Int(pcFile, "GMFONT", "SIZE", 12);
    m_fHoldSetting = GetINI_Float(pcFile, "GMTIME", "ANISTART_TIME", 3.0f);
    m_fFadeSetting = GetINI_Float(pcFile, "GMTIME", "ALPHAHIDE_TIME", 0.3f);

    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    if (UIStaticText* pkText = NiCastTo<UIStaticText>(pkUI->FindObject("UID_GMSYS0")))
    {
        UIApplyCenterFont(pkText, acFont, iSize);
        pkText->SetColor(kColor);
        // Binds again on every load, unlike the system lines. If the text is not found the earlier
        // binding stays, whereas the panel handle below is always replaced, even by null.
        m_kLine.SetTarget(pkText, kColor);
    }
    UIForm* pkPanel = NiCastTo<UIForm>(pkUI->FindObject("UID_GMNOTICE_VIEW"));
    m_kPanel = pkPanel;
    if (pkPanel != nullptr)
        pkPanel->Lock();
}

void UIGMNoticeManager::AddMessage(const char* pcText)
{
    // An unbound line leaves the panel and the timers alone. Otherwise the hold restarts from
    // zero, even in the middle of a fade, which ShowAgain has just cancelled.
    if (!m_kLine.ShowAgain(pcText))
        return;
    m_fHold = m_fHoldSetting;
    m_fHeld = 0.0f;
    if (UIForm* pkPanel = GetPanel())
        pkPanel->SetShow(true);
}

void UIGMNoticeManager::Update(float fDelta)
{
    if (!m_kLine.IsBound())
        return;
    if (m_fHold > 0.0f)
    {
        m_fHeld += fDelta;
        if (m_fHeld > m_fHold)
        {
            m_fHold = 0.0f;
            m_fHeld = 0.0f;
            m_kLine.StartFade(m_fFadeSetting);
        }
    }
    m_kLine.Update(fDelta);
    // Set in every update while the line is bound, so the panel closes in the same frame as the
    // last fade step.
    if (UIForm* pkPanel = GetPanel())
        pkPanel->SetShow(m_kLine.IsShown());
}
