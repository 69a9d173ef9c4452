// CLauncherBrowsers: the launcher window's three web panes (news 1008, release notes 1009, banner 1022) and its
// link buttons. The panes start on the English pages and the banner; a language change moves the news and
// release-notes panes to that language's pages, the banner keeps its page. A link opens in the system browser.
// Owner: the launcher dialog. Threads: the dialog's thread. Failure: OpenLink answers NULL when the address
// was refused or the browser could not be started.
#pragma once

#include <windef.h>

#include "CBrowser.h"
#include "CLauncherPages.h"

class CLauncherBrowsers
{
public:
    enum
    {
        eNewsControl = 1008,
        eReleaseNotesControl = 1009,
        eBannerControl = 1022
    };

    CLauncherBrowsers() : m_kNews(eNewsControl), m_kReleaseNotes(eReleaseNotesControl), m_kBanner(eBannerControl) {}

    // Creates the three panes in the parent at their places, in template order (news, release notes, banner),
    // each with the host flags of its control site; the news pane turns its page's scroll bars off once loaded.
    // A page that fails is logged with its address and error. False when a pane could not be made.
    bool CreatePanes(HWND hParent);
    // The news pane's DocumentComplete: a page with a document gets the body's scroll attribute "no"; a
    // completion without a document changes nothing.
    static void OnNewsDocumentComplete(CBrowser& kNews);

    // The first pages, before the saved language is known.
    void ShowInitialPages(const CLauncherPages& kPages);
    // News then release notes in the language of an index (an unknown index answers English).
    void NavigateByLanguage(const CLauncherPages& kPages, int iLanguage);
    // Opens a link button's address in the system browser through the shell ("open", normal window, owned by
    // hOwner). Returns the browser process's handle, which the caller closes, or NULL.
    static HANDLE OpenLink(const CLauncherPages& kPages, CLauncherPages::Link eLink, int iLanguage, HWND hOwner);

    CBrowser& GetNews() { return m_kNews; }
    CBrowser& GetReleaseNotes() { return m_kReleaseNotes; }
    CBrowser& GetBanner() { return m_kBanner; }

private:
    CBrowser m_kNews;
    CBrowser m_kReleaseNotes;
    CBrowser m_kBanner;
};
