/*
 * Builds the three web panes and points them at the addresses CLauncherPages gives. CreatePanes
 * makes the windows and hooks up the handlers, ShowInitialPages loads language 0, and
 * NavigateByLanguage later moves two of the panes. Links bypass the panes and go through the
 * shell.
 */
#include "CLauncherBrowsers.h"

#include <shellapi.h>

#include <vector>

#include "CCustomControlSite.h"
#include "CPatchLogger.h"

// The news handler captures this, so the object must keep its address while the pane can still
// report.
bool CLauncherBrowsers::CreatePanes(HWND hParent)
{
    struct PanePlace
    {
        CBrowser* m_pkPane;
        int x, y, cx, cy;
    };
    const PanePlace akPlaces[] = {
        {&m_kNews, 628, 29, 340, 385}, {&m_kReleaseNotes, 151, 499, 695, 120}, {&m_kBanner, 29, 314, 585, 100}};
    std::vector<UINT> kExisting;
    for (const PanePlace& kPlace : akPlaces)
    {
        // The list is empty for the news pane, which may therefore scroll; the two panes after it
        // find 1008 there and get DOCHOSTUIFLAG_SCROLL_NO.
        const CCustomControlSite kSite = CCustomControlSite::CreateFor(kExisting);
        if (!kPlace.m_pkPane->Create(hParent, kPlace.x, kPlace.y, kPlace.cx, kPlace.cy, kSite.GetHostInfoFlags()))
            return false;
        kExisting.push_back(kPlace.m_pkPane->GetControlID());
        kPlace.m_pkPane->GetControl().SetNavigateErrorHandler(
            [](const std::string& kAddress, const std::string& kError)
            { CPatchLogger::GetInstance().Log(LOG_ERORR, "Web Page : " + kAddress + " : " + kError); });
    }
    // Only the news pane's completions are handled.
    m_kNews.GetControl().SetDocumentCompleteHandler([this](WebBrowserControl&, const std::string&)
                                                    { OnNewsDocumentComplete(m_kNews); });
    return true;
}

void CLauncherBrowsers::OnNewsDocumentComplete(CBrowser& kNews)
{
    WebHtmlDocument* pkDocument = kNews.GetDocument();
    if (pkDocument != nullptr)
        pkDocument->SetBodyAttribute("scroll", "no");
}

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
    // Held in a local because lpFile only points at the text.
    const std::string kAddress = kPages.GetLinkAddress(eLink, iLanguage);
    SHELLEXECUTEINFOA kInfo = {};
    kInfo.cbSize = sizeof(kInfo);
    // Asks the shell for the process handle. It can be null even on success, for instance when a
    // browser already running takes the address.
    kInfo.fMask = SEE_MASK_NOCLOSEPROCESS;
    kInfo.hwnd = hOwner;
    kInfo.lpVerb = "open";
    kInfo.lpFile = kAddress.c_str();
    kInfo.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&kInfo))
        return nullptr;
    return kInfo.hProcess;
}
