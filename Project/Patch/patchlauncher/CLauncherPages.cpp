/*
 * Builds the addresses of the web panes and links from two configurable strings and fixed paths.
 * Load may replace the strings; the news, release-notes and link getters pass the portal through
 * Portal, which puts in the language code, and append their path. Words and codes share one index
 * order, so 2 is FRENCH in one table and fr in the other.
 */
#include "CLauncherPages.h"

#include <windows.h>

namespace
{
const char* const s_apcWords[CLauncherPages::eLanguageCount] = {"ENGLISH", "GERMAN",     "FRENCH", "SPANISH",
                                                                "ITALIAN", "PORTUGUESE", "TURKISH"};
const char* const s_apcCodes[CLauncherPages::eLanguageCount] = {"en", "de", "fr", "es", "it", "pt", "tr"};
} // namespace

CLauncherPages::CLauncherPages()
    : m_kPortal("https://%s.portal.taluvesta.invalid"), m_kBanner("https://content.taluvesta.invalid/banner/index.html")
{
}

void CLauncherPages::Load(const std::string& kSettingFile)
{
    char acValue[512] = {};
    // Up to 511 characters fit, and a longer value is cut. An empty value counts as missing.
    if (GetPrivateProfileStringA("WEB", "PORTAL", "", acValue, sizeof(acValue), kSettingFile.c_str()) > 0)
        m_kPortal = acValue;
    if (GetPrivateProfileStringA("WEB", "BANNER", "", acValue, sizeof(acValue), kSettingFile.c_str()) > 0)
        m_kBanner = acValue;
}

const char* CLauncherPages::GetLanguageWord(int iIndex)
{
    return iIndex >= 0 && iIndex < eLanguageCount ? s_apcWords[iIndex] : s_apcWords[0];
}

const char* CLauncherPages::GetLanguageCode(int iIndex)
{
    return iIndex >= 0 && iIndex < eLanguageCount ? s_apcCodes[iIndex] : s_apcCodes[0];
}

int CLauncherPages::FindLanguage(const std::string& kWord)
{
    for (int i = 0; i < eLanguageCount; ++i)
        if (kWord == s_apcWords[i])
            return i;
    // The word, code and address getters take -1 as English, so the result can be handed on as it
    // is.
    return -1;
}

const char* CLauncherPages::LanguageForCodePage(unsigned uiCodePage)
{
    static const struct
    {
        const char* m_pcWord;
        unsigned m_uiCodePage;
    } s_akTable[] = {{"ENGLISH", 437}, {"GERMAN", 850},     {"FRENCH", 863}, {"SPANISH", 850},
                     {"ITALIAN", 850}, {"PORTUGUESE", 860}, {"TURKISH", 857}};
    // The first matching row wins: 850 stands in three rows and gives GERMAN, not SPANISH or
    // ITALIAN.
    for (const auto& kRow : s_akTable)
        if (kRow.m_uiCodePage == uiCodePage)
            return kRow.m_pcWord;
    return "ENGLISH";
}

std::string CLauncherPages::Portal(int iLanguage) const
{
    // Only the first "%s" is replaced, by the code: the setting never acts as a format string.
    std::string kHost = m_kPortal;
    const size_t uiAt = kHost.find("%s");
    // A portal setting without the placeholder gives the same host for all languages.
    if (uiAt != std::string::npos)
        kHost.replace(uiAt, 2, GetLanguageCode(iLanguage));
    return kHost;
}

std::string CLauncherPages::GetNewsAddress(int iLanguage) const
{
    return Portal(iLanguage) + "/patch/news/";
}

std::string CLauncherPages::GetReleaseNotesAddress(int iLanguage) const
{
    return Portal(iLanguage) + "/patch/roll";
}

std::string CLauncherPages::GetLinkAddress(Link eLink, int iLanguage) const
{
    static const char* const s_apcPaths[] = {"/landingpage/launcher", "/pages/help-support", "/pages/guides-reginst",
                                             "/forum", "/pages/help-faq"};
    // The enum value is the index, so the paths must keep the order of Link: eFaq is 4 and takes
    // the last.
    return Portal(iLanguage) + s_apcPaths[eLink];
}
