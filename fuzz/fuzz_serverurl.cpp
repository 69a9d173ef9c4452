// Fuzzes the patch connection manager's address parsing: arbitrary text as the configured server address. An
// accepted address gives a service, a host and a port; a rejected one leaves the out values as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CInternetConnectMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kUrl(reinterpret_cast<const char*>(pucData), uiSize);
    CInternetConnectMgr::ServiceType eService = CInternetConnectMgr::eServiceNone;
    bool bSecure = false;
    std::string kServer = "unchanged";
    std::string kPath = "unchanged";
    uint16_t usPort = 7;
    if (!CInternetConnectMgr::ParseServerUrl(kUrl, eService, bSecure, kServer, kPath, usPort))
    {
        if (eService != CInternetConnectMgr::eServiceNone || bSecure || kServer != "unchanged" ||
            kPath != "unchanged" || usPort != 7)
            std::abort();
        return 0;
    }
    if (kServer.empty() || usPort == 0 ||
        (eService != CInternetConnectMgr::eServiceFtp && eService != CInternetConnectMgr::eServiceHttp))
        std::abort();
    if (bSecure && eService != CInternetConnectMgr::eServiceHttp)
        std::abort();
    return 0;
}
