/*
 * Loads the start-up display values and keeps the background colour in step with the renderer. The
 * constructor registers the object as the singleton, then reads colour and present interval from
 * the settings file; size and aspect ratio keep their built-in values until other code writes the
 * members.
 */
#include "CAppScreenSettings.h"

#include "AppIniUtil.h"
#include "CAppPathManager.h"
#include "NiRenderer.h"
#include "windows.h"

namespace
{
// A missing channel reads as 0: the colour becomes the fog's default and, times 255, the map files' colour
// defaults, which an out-of-range value would overflow.
constexpr float kMissingChannel = 0.0f;

// Limits a channel to 0..1. A NaN fails the first comparison and so becomes 0.
float ClampChannel(float fValue)
{
    return fValue > 0.0f ? (fValue < 1.0f ? fValue : 1.0f) : 0.0f;
}
} // namespace

CAppScreenSettings::CAppScreenSettings(const char* pcWindowSettingFile)
    : m_uiScreenWidth(1024), m_uiScreenHeight(768), m_uiPresentInterval(0), m_fAspectRatio(4.0f / 3.0f),
      m_bFullScreen(false), m_bDisplayFlag(false),
      m_kBackgroundColor(kMissingChannel, kMissingChannel, kMissingChannel, 0.0f)
{
    ms_pkInstance = this;
    const char* pcFile = pcWindowSettingFile;
    // With neither an argument nor a path manager no file is read, and the defaults stand: black
    // and interval 0.
    if (!pcFile && g_pkAppPathManager)
        pcFile = g_pkAppPathManager->m_szWindowSettingFile;
    if (pcFile)
    {
        m_kBackgroundColor.r = ClampChannel(GetINI_Float(pcFile, "BACKGROUND_COLOR", "R", kMissingChannel));
        m_kBackgroundColor.g = ClampChannel(GetINI_Float(pcFile, "BACKGROUND_COLOR", "G", kMissingChannel));
        m_kBackgroundColor.b = ClampChannel(GetINI_Float(pcFile, "BACKGROUND_COLOR", "B", kMissingChannel));
        m_uiPresentInterval = GetPrivateProfileIntA("DISPLAY", "PRESENT_INTERVAL", 0, pcFile);
    }
}

CAppScreenSettings::~CAppScreenSettings() = default;

CAppScreenSettings* CAppScreenSettings::GetInstance()
{
    // The result of new can be dropped because the constructor stores the pointer itself.
    if (!ms_pkInstance)
        new CAppScreenSettings();
    return ms_pkInstance;
}

void CAppScreenSettings::SetBackgroundColor(const NiColorA& kColor)
{
    if (kColor != m_kBackgroundColor)
    {
        m_kBackgroundColor = kColor;
        // Before a renderer exists the colour is only stored.
        if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
            pkRenderer->SetBackgroundColor(m_kBackgroundColor);
    }
}
