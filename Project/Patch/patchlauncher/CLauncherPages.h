// CLauncherPages: the addresses of the launcher's web panes and link buttons. The paths are fixed; the portal's
// host (one per language code, "%s" standing for the code) and the banner page's address are configuration,
// read from "LauncherSetting.ini" [WEB] PORTAL and BANNER with built-in defaults.
// Threads: any. Failure: an unknown language index answers the English address.
#pragma once

#include <string>

class CLauncherPages
{
public:
    enum
    {
        eLanguageCount = 7
    };
    enum Link
    {
        eHomepage,
        eManual,
        eEvent,
        eEvent2,
        eFaq
    };

    CLauncherPages();
    // Reads the [WEB] settings of a settings file (missing keys keep the defaults).
    void Load(const std::string& kSettingFile);

    // The language word and two-letter code of an index (0 "ENGLISH" "en" ... 6 "TURKISH" "tr").
    static const char* GetLanguageWord(int iIndex);
    static const char* GetLanguageCode(int iIndex);
    // The index of a language word (exact, case-sensitive), -1 when it is none of the seven.
    static int FindLanguage(const std::string& kWord);
    // The word for a code page when the setting names none ("ENGLISH" when no row matches).
    static const char* LanguageForCodePage(unsigned uiCodePage);

    std::string GetNewsAddress(int iLanguage) const;
    std::string GetReleaseNotesAddress(int iLanguage) const;
    std::string GetBannerAddress() const { return m_kBanner; }
    std::string GetLinkAddress(Link eLink, int iLanguage) const;

private:
    std::string Portal(int iLanguage) const;

    std::string m_kPortal;
    std::string m_kBanner;
};
