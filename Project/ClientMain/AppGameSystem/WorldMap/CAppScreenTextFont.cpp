/*
 * Looks up a face and size in an ini section, applies them to the text, then asks the text whether
 * it has a font to decide on the default one.
 */
#include "CAppScreenTextFont.h"

#include "AppIniUtil.h"
#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "NiMBCFont.h"
#include "UIStaticText.h"

std::int32_t AppApplyScreenTextFont(UIStaticText& kText, const char* pcSection, const char* pcNameKey,
                                    const char* pcSizeKey)
{
    const char* pcSettings = g_pkAppPathManager ? g_pkAppPathManager->m_szFontSettingFile : nullptr;
    // Without a settings path these values go to SetFont unchanged.
    char acName[64] = "STRING_DEFAULT";
    std::int32_t iSize = 0;
    if (pcSettings && pcSettings[0])
    {
        GetINI_String(pcSettings, pcSection, pcNameKey, acName, sizeof(acName), g_szIniMissingValue);
        iSize = GetINI_Int(pcSettings, pcSection, pcSizeKey, 0);
    }
    kText.SetFont(acName, iSize);
    if (!kText.GetFont())
    {
        // Manager and default font may both be null; the text then stays without a font and 0 is
        // returned.
        CAppFontManager* pkFonts = CAppFontManager::GetInstance();
        if (NiMBCFont* pkDefault = pkFonts ? pkFonts->GetDefaultFont() : nullptr)
            kText.SetFont(pkDefault->GetFaceName(), pkDefault->GetHeight());
    }
    NiMBCFont* pkFont = kText.GetFont();
    return pkFont ? pkFont->GetHeight() : 0;
}
