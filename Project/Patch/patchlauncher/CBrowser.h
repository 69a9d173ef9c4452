// CBrowser: one of the launcher's web panes, a window object wrapping the embedded browser control.
// Owner: the dialog (a member bound to its pane's control identifier). Threads: the dialog's thread.
// Failure: Navigate answers false for an empty address and changes nothing.
#pragma once

#include <string>

#include <WebBrowserControl.h>
#include <afxwin.h>

class CBrowser : public CWnd
{
public:
    explicit CBrowser(UINT nID) : m_kControl(static_cast<int>(nID)) {}

    bool Navigate(const std::string& kURL) { return m_kControl.Navigate(kURL); }
    const std::string& GetLocationURL() const { return m_kControl.GetLocationURL(); }
    UINT GetControlID() const { return static_cast<UINT>(m_kControl.GetControlId()); }

private:
    WebBrowserControl m_kControl;
};
