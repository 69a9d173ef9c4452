// CAppWebBrowserSite: the host side of the web window's browser pane (Platform/Web's WebBrowserControl). Open
// makes the pane a child of the host window at the object rectangle and routes its navigations to the events
// listener (CAppWebBrowserEvents); the object rectangle (left, top, right, bottom) places and sizes it; Show
// shows or hides it; Close takes the pane away. Owned by its CAppWebWindow. Main thread only; failures are false
// results.
#pragma once

#include <memory>

#include <windef.h>

class CAppWebBrowserEvents;
class WebBrowserControl;

class CAppWebBrowserSite
{
public:
    explicit CAppWebBrowserSite(HWND hHost);
    ~CAppWebBrowserSite();
    CAppWebBrowserSite(const CAppWebBrowserSite&) = delete;
    CAppWebBrowserSite& operator=(const CAppWebBrowserSite&) = delete;

    // Makes the pane at the object rectangle and shows it; false when it cannot be made.
    bool Open();
    void Show(bool bShow);
    // Gives the pane the keyboard focus.
    void UIActivate(bool bActivate);
    // Remembers the rectangle and places the pane at it.
    void SetObjectRects(const RECT& kRect);
    void Close();

    HWND GetWindow() const { return m_hHost; }
    // Hands the address to the pane; false without a pane or for an empty address.
    bool Navigate(const char* pcAddress);
    // Debug read-back: the pane (null before Open and after Close), and how many pages it reported complete.
    WebBrowserControl* GetPane() const { return m_spPane.get(); }
    int GetCompletedPages() const { return m_iCompleted; }

private:
    HWND m_hHost;
    RECT m_kObjectRect = {0, 0, 0, 0};
    std::unique_ptr<CAppWebBrowserEvents> m_spEvents;
    std::unique_ptr<WebBrowserControl> m_spPane;
    int m_iCompleted = 0;
};
