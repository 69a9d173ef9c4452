/*
 * Keeps one browser pane in the host window, with its rectangle, visibility and focus.
 * SetObjectRects may come before Open, which creates the pane from the stored rectangle. Show,
 * UIActivate and Navigate have no effect until Open has succeeded, and after Close a new Open can
 * make another pane.
 */
#include "CAppWebBrowserSite.h"

#include <windows.h>

#include <WebBrowserControl.h>

#include "CAppWebBrowserEvents.h"

CAppWebBrowserSite::CAppWebBrowserSite(HWND hHost) : m_hHost(hHost), m_spEvents(new CAppWebBrowserEvents(hHost)) {}

CAppWebBrowserSite::~CAppWebBrowserSite()
{
    // The pane goes before the members do, so its handlers' raw events pointer and this stay valid
    // as long as it can call them.
    Close();
}

bool CAppWebBrowserSite::Open()
{
    if (m_spPane || !m_hHost)
        return false;
    // Held locally until created and wired, so a failed Create leaves m_spPane empty and Open can
    // be tried again.
    auto spPane = std::make_unique<WebBrowserControl>();
    const int iWidth = m_kObjectRect.right - m_kObjectRect.left;
    const int iHeight = m_kObjectRect.bottom - m_kObjectRect.top;
    if (!spPane->Create(m_hHost, m_kObjectRect.left, m_kObjectRect.top, iWidth > 0 ? iWidth : 0,
                        iHeight > 0 ? iHeight : 0, 0))
        return false;
    CAppWebBrowserEvents* pkEvents = m_spEvents.get();
    spPane->SetBeforeNavigateHandler([pkEvents](WebBrowserControl&, const std::string& kAddress)
                                     { pkEvents->OnBeforeNavigate(kAddress.c_str()); });
    spPane->SetDocumentCompleteHandler([this](WebBrowserControl&, const std::string&) { ++m_iCompleted; });
    m_spPane = std::move(spPane);
    Show(true);
    UIActivate(true);
    return true;
}

void CAppWebBrowserSite::Show(bool bShow)
{
    if (m_spPane)
        ShowWindow(m_spPane->GetSafeHwnd(), bShow ? SW_SHOW : SW_HIDE);
}

void CAppWebBrowserSite::UIActivate(bool bActivate)
{
    if (m_spPane && bActivate)
        SetFocus(m_spPane->GetSafeHwnd());
}

void CAppWebBrowserSite::SetObjectRects(const RECT& kRect)
{
    m_kObjectRect = kRect;
    if (!m_spPane)
        return;
    // A reversed rectangle, such as left 50 and right 30, gives -20 here and is passed on as width
    // 0.
    const int iWidth = kRect.right - kRect.left;
    const int iHeight = kRect.bottom - kRect.top;
    m_spPane->SetRect(kRect.left, kRect.top, iWidth > 0 ? iWidth : 0, iHeight > 0 ? iHeight : 0);
}

void CAppWebBrowserSite::Close()
{
    m_spPane.reset();
}

bool CAppWebBrowserSite::Navigate(const char* pcAddress)
{
    return m_spPane && pcAddress && pcAddress[0] && m_spPane->Navigate(pcAddress);
}
