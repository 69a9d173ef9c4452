// WebBrowserControl: the embedded browser control reduced to what the launcher uses. A navigation is recorded
// (WebDetail.h) and remembered as the control's current address; no page is fetched or drawn.
// Owner: the window object hosting it. Threads: any. Failure: an empty address is ignored (false).
#pragma once

#include <string>

class WebBrowserControl
{
public:
    explicit WebBrowserControl(int iControlId = 0) : m_iControlId(iControlId) {}

    bool Navigate(const std::string& kAddress);
    const std::string& GetLocationURL() const { return m_kLocation; }
    int GetControlId() const { return m_iControlId; }

private:
    int m_iControlId;
    std::string m_kLocation;
};
