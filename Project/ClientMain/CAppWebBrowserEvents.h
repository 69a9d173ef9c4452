// CAppWebBrowserEvents: the web window's listener of its pane's navigations. Before the pane opens an address it
// is handed here; exactly "javascript:self.close();" or "javascript:window.close();", or any address containing
// "win_close.asp" (read as at most 255 bytes), is a page asking to be closed, answered by sending WM_CLOSE to the
// host window (whose window procedure does not close on it). The navigation itself always goes on. Owned by its
// CAppWebBrowserSite. Main thread only.
#pragma once

#include <windef.h>

class CAppWebBrowserEvents
{
public:
    explicit CAppWebBrowserEvents(HWND hHost) : m_hHost(hHost) {}

    // The pane is about to open the address: a close address sends WM_CLOSE to the host window.
    void OnBeforeNavigate(const char* pcAddress);
    // Whether the address is one of the three close addresses.
    static bool IsCloseAddress(const char* pcAddress);

private:
    HWND m_hHost;
};
