// CBrowser: one of the launcher's web panes, wrapping the embedded browser control (a child window of the
// dialog once created) with the host flags its control site chose.
// Owner: the dialog (a member bound to its pane's control identifier). Threads: the dialog's thread.
// Failure: Navigate answers false for an empty address and changes nothing; Create false when the pane exists.
#pragma once

#include <string>

#include <WebBrowserControl.h>
#include <afxwin.h>

class CBrowser : public CWnd
{
public:
    explicit CBrowser(UINT nID) : m_kControl(static_cast<int>(nID)) {}

    // Creates the pane window in the parent with the host flags of its control site.
    bool Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwHostFlags)
    {
        return m_kControl.Create(hParent, x, y, cx, cy, dwHostFlags);
    }
    bool Navigate(const std::string& kURL) { return m_kControl.Navigate(kURL); }
    const std::string& GetLocationURL() const { return m_kControl.GetLocationURL(); }
    UINT GetControlID() const { return static_cast<UINT>(m_kControl.GetControlId()); }
    // The loaded page's document (null while there is none).
    WebHtmlDocument* GetDocument() { return m_kControl.GetDocument(); }
    WebBrowserControl& GetControl() { return m_kControl; }

private:
    WebBrowserControl m_kControl;
};
