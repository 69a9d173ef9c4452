/*
 * Recognises addresses by which a page asks to be closed and passes the request to the host
 * window.
 */
#include "CAppWebBrowserEvents.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

bool CAppWebBrowserEvents::IsCloseAddress(const char* pcAddress)
{
    if (!pcAddress)
        return false;
    char acAddress[256];
    std::snprintf(acAddress, sizeof acAddress, "%s", pcAddress);
    return std::strcmp(acAddress, "javascript:self.close();") == 0 ||
           std::strcmp(acAddress, "javascript:window.close();") == 0 || std::strstr(acAddress, "win_close.asp");
}

void CAppWebBrowserEvents::OnBeforeNavigate(const char* pcAddress)
{
    // SendMessageA returns only after the host's window procedure has handled the message, so that
    // handling runs inside the navigation callback.
    if (IsCloseAddress(pcAddress) && m_hHost)
        SendMessageA(m_hHost, WM_CLOSE, 0, 0);
}
