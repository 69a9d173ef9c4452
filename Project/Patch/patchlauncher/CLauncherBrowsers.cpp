#include "CLauncherBrowsers.h"

#include <shellapi.h>

void CLauncherBrowsers::ShowInitialPages(const CLauncherPages& kPages)
{
    m_kNews.Navigate(kPages.GetNewsAddress(0));
    m_kReleaseNotes.Navigate(kPages.GetReleaseNotesAddress(0));
    m_kBanner.Navigate(kPages.GetBannerAddress());
}

void CLauncherBrowsers::NavigateByLanguage(const CLauncherPages& kPages, int iLanguage)
{
    m_kNews.Navigate(kPages.GetNewsAddress(iLanguage));
    m_kReleaseNotes.Navigate(kPages.GetReleaseNotesAddress(iLanguage));
}

bool CLauncherBrowsers::OpenLink(const CLauncherPages& kPages, CLauncherPages::Link eLink, int iLanguage)
{
    const std::string kAddress = kPages.GetLinkAddress(eLink, iLanguage);
    const HINSTANCE hResult = ShellExecuteA(nullptr, "open", kAddress.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<intptr_t>(hResult) > 32;
}
