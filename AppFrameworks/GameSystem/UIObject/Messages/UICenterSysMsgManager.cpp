#include "UICenterSysMsgManager.h"

#include <cstdio>

#include "AppIniUtil.h"
#include "CAppFontManager.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "NiRefString.h"
#include "UICenterMultiLineSysMsgManager.h"
#include "UIGMNoticeManager.h"
#include "UIPeerCalls.h"
#include "UIStaticText.h"

UICenterSysMsgManager* UICenterSysMsgManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UICenterSysMsgManager;
    return ms_pkInstance;
}

UICenterSysMsgManager::UICenterSysMsgManager() = default;

UICenterSysMsgManager::~UICenterSysMsgManager() = default;

void UICenterSysMsgManager::LoadSettings()
{
    LoadSettings(UICenterMessageSettingsFile().c_str());
}

void UICenterSysMsgManager::LoadSettings(const char* pcFile)
{
    NiRefString kStyle;
    GetINI_StringOrDefault(kStyle, pcFile, "FONT", "STYLE");
    m_iStyle = UICenterMessageStyle(kStyle.GetText());
    NiColor kRGB;
    GetINI_RGB(kRGB, pcFile, "FONT", "COLOR", NiColor(0.5f, 0.5f, 0.5f));
    const NiColorA kColor(kRGB.r, kRGB.g, kRGB.b, 1.0f);
    // Read before the check for bound lines, so loading again changes the times even though the
    // lines keep their font and colour: the hold applies from the next message, the fade interval
    // from the next fade to start.
    m_fHoldSetting = GetINI_Float(pcFile, "TIME", "ANISTART_TIME", 3.0f);
    m_fFadeSetting = GetINI_Float(pcFile, "TIME", "ALPHAHIDE_TIME", 0.3f);

    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    for (std::int32_t i = 0; i < LINE_COUNT; i++)
    {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "UID_SYS%d", i);
        UIStaticText* pkText = NiCastTo<UIStaticText>(pkUI->FindObject(acName));
        if (pkText == nullptr)
            continue;
        // Lines stay bound to the windows they were first given.
        if (m_akLines[i].IsBound())
            return;
        UIApplyCenterFont(pkText, pkFonts->GetCenterMessageFontName(), pkFonts->GetCenterMessageFontSize());
        pkText->SetColor(kColor);
        pkText->SetStyle(m_iStyle);
        m_akLines[i].SetTarget(pkText, kColor);
    }
    // Clicks go through the message area.
    if (UIObjectBase* pkArea = pkUI->FindObject("UID_CENTERSYSTEMMSG"))
        pkArea->Lock();
}

void UICenterSysMsgManager::AddMessage(const char* pcText)
{
    // If the top line has already faded, the new message simply takes its place and the lower
    // lines stay where they are.
    if (m_akLines[0].IsShown())
    {
        for (std::int32_t i = LINE_COUNT - 1; i > 0; i--)
        {
            m_akLines[i].CopyFrom(m_akLines[i - 1]);
            // The times move with the message: one held for 2 of 3 seconds has 1 second left in
            // its new line.
            m_afHold[i] = m_afHold[i - 1];
            m_afHeld[i] = m_afHeld[i - 1];
        }
    }
    if (!m_akLines[0].ShowAgain(pcText))
        return;
    m_afHold[0] = m_fHoldSetting;
    m_afHeld[0] = 0.0f;
}

void UICenterSysMsgManager::Update(float fDelta)
{
    for (std::int32_t i = 0; i < LINE_COUNT; i++)
    {
        if (!m_akLines[i].IsBound())
            continue;
        if (m_afHold[i] > 0.0f)
        {
            m_afHeld[i] += fDelta;
            if (m_afHeld[i] > m_afHold[i])
            {
                // A positive hold marks a line still waiting. Zeroing it makes StartFade run once;
                // calling it every frame would keep setting the alpha back to 1.
                m_afHold[i] = 0.0f;
                m_afHeld[i] = 0.0f;
                m_akLines[i].StartFade(m_fFadeSetting);
            }
        }
        // Also runs in the frame that starts the fade, so that frame's time already counts towards
        // the first step.
        m_akLines[i].Update(fDelta);
    }
}

void UICenterSysMsgManager::Reset()
{
    for (std::int32_t i = 0; i < LINE_COUNT; i++)
    {
        m_akLines[i].Reset();
        m_afHold[i] = 0.0f;
        m_afHeld[i] = 0.0f;
    }
}

void UIPeer::CenterMessagesUpdate(float fDelta)
{
    // GetInstancePointer does not create anything, so a manager nobody has used yet costs only a
    // null test.
    if (UICenterSysMsgManager* pkLines = UICenterSysMsgManager::GetInstancePointer())
        pkLines->Update(fDelta);
    if (UIGMNoticeManager* pkNotice = UIGMNoticeManager::GetInstancePointer())
        pkNotice->Update(fDelta);
    if (UICenterMultiLineSysMsgManager* pkTickers = UICenterMultiLineSysMsgManager::GetInstancePointer())
        pkTickers->Update(fDelta);
}
