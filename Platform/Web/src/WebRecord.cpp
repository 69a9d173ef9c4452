/*
 * Keeps process-wide lists of page navigations and shell opens, to be read back or cleared. Every
 * access holds one mutex, and the getters return copies made under it, so callers can read them
 * without locking.
 */
#include <mutex>

#include "WebDetail.h"

namespace
{

struct WebRecordState
{
    std::mutex kLock;
    std::vector<detail::WebNavigation> kNavigations;
    std::vector<detail::WebShellOpen> kOpens;
};

WebRecordState& WebRecords()
{
    static WebRecordState s_kState;
    return s_kState;
}

} // namespace

namespace detail
{

std::vector<WebNavigation> GetWebNavigations()
{
    std::lock_guard<std::mutex> kGuard(WebRecords().kLock);
    return WebRecords().kNavigations;
}

std::vector<WebShellOpen> GetWebShellOpens()
{
    std::lock_guard<std::mutex> kGuard(WebRecords().kLock);
    return WebRecords().kOpens;
}

void ClearWebRecords()
{
    std::lock_guard<std::mutex> kGuard(WebRecords().kLock);
    WebRecords().kNavigations.clear();
    WebRecords().kOpens.clear();
}

void RecordWebNavigation(int iControlId, const std::string& kAddress)
{
    std::lock_guard<std::mutex> kGuard(WebRecords().kLock);
    WebRecords().kNavigations.push_back({iControlId, kAddress});
}

// Stores the handle as a plain value: clearing the records does not close it. OpenWebAddress
// passes null when its caller wants no process.
void RecordWebShellOpen(const std::string& kAddress, bool bStarted, HANDLE hProcess)
{
    std::lock_guard<std::mutex> kGuard(WebRecords().kLock);
    WebRecords().kOpens.push_back({kAddress, bStarted, hProcess});
}

} // namespace detail
