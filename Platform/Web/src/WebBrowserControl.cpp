#include "WebBrowserControl.h"

#include "WebDetail.h"

bool WebBrowserControl::Navigate(const std::string& kAddress)
{
    if (kAddress.empty())
        return false;
    m_kLocation = kAddress;
    detail::RecordWebNavigation(m_iControlId, kAddress);
    return true;
}
