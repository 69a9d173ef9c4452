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

HANDLE CLauncherBrowsers::OpenLink(const CLauncherPages& kPages, CLauncherPages::Link eLink, int iLanguage, HWND hOwner)
{
    const std::string kAddress = kPages.GetLinkAddress(eLink, iLanguage);
    SHELLEXECUTEINFOA kInfo = {};
    kInfo.cbSize = sizeof(kInfo);
    kInfo.fMask = SEE_MASK_NOCLOSEPROCESS;
    kInfo.hwnd = hOwner;
    kInfo.lpVerb = "open";
    kInfo.lpFile = kAddress.c_str();
    kInfo.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&kInfo))
        return nullptr;
    return kInfo.hProcess;
}
