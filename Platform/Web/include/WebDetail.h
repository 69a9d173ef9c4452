// WebDetail.h: read-back of the web layer for tests: the navigations of every browser control and the
// addresses handed to the system browser.
// Threads: any. Failure: none.
#pragma once

#include <string>
#include <vector>

#include <windef.h>

namespace detail
{

struct WebNavigation
{
    int iControlId;
    std::string kAddress;
};

struct WebShellOpen
{
    std::string kAddress;
    bool bStarted;   // the system browser was started (false: headless, recorded only)
    HANDLE hProcess; // the process handle given to the caller (NULL when none was asked for); valid while the
                     // caller keeps it open, so a test can mark a headless one running (Win32ProcessDetail.h)
};

std::vector<WebNavigation> GetWebNavigations();
std::vector<WebShellOpen> GetWebShellOpens();
void ClearWebRecords();

// Used by the layer itself.
void RecordWebNavigation(int iControlId, const std::string& kAddress);
void RecordWebShellOpen(const std::string& kAddress, bool bStarted, HANDLE hProcess);

} // namespace detail
