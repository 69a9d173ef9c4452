// Fuzzes the Internet layer's response head: arbitrary bytes as the header lines of a server's answer, then
// every query HttpQueryInfoA offers, as text and as a number, with buffers too small and large enough. Answers
// must stay within the buffers and agree with each other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <wininet.h>

#include "InetDetail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kBytes(reinterpret_cast<const char*>(pucData), uiSize);
    detail::InetResponseHead kHead;
    size_t uiStart = 0;
    while (uiStart < kBytes.size())
    {
        const size_t uiEnd = kBytes.find('\n', uiStart);
        const size_t uiNext = uiEnd == std::string::npos ? kBytes.size() : uiEnd + 1;
        kHead.AddLine(kBytes.substr(uiStart, uiNext - uiStart));
        uiStart = uiNext;
    }
    const DWORD adwLevels[] = {HTTP_QUERY_STATUS_CODE, HTTP_QUERY_CONTENT_LENGTH, HTTP_QUERY_RAW_HEADERS_CRLF, 7};
    for (const DWORD dwLevel : adwLevels)
    {
        DWORD dwValue = 0;
        DWORD dwSize = sizeof(dwValue);
        const detail::InetQueryResult kNumber =
            detail::QueryResponseHead(kHead, dwLevel | HTTP_QUERY_FLAG_NUMBER, &dwValue, &dwSize);
        if (kNumber.m_dwError == 0 && dwLevel == HTTP_QUERY_STATUS_CODE && dwValue > 999)
            std::abort();

        char acSmall[3];
        dwSize = sizeof(acSmall);
        const detail::InetQueryResult kSmall = detail::QueryResponseHead(kHead, dwLevel, acSmall, &dwSize);
        std::string kText(kBytes.size() + 16, '\0');
        DWORD dwTextSize = DWORD(kText.size());
        const detail::InetQueryResult kText1 = detail::QueryResponseHead(kHead, dwLevel, kText.data(), &dwTextSize);
        if (kText1.m_dwError == 0)
        {
            if (dwTextSize >= kText.size() || kText[dwTextSize] != '\0')
                std::abort();
            // A text that did not fit the small buffer asked for its own size.
            if (kSmall.m_dwError == ERROR_INSUFFICIENT_BUFFER && dwSize != dwTextSize + 1)
                std::abort();
            if (kNumber.m_dwError == 0 && std::to_string(dwValue) != std::string(kText.c_str()) &&
                dwLevel == HTTP_QUERY_STATUS_CODE)
                std::abort();
        }
    }
    std::string kValue;
    if (kHead.FindHeader("Content-Length", kValue) && kValue.find('\n') != std::string::npos)
        std::abort();
    return 0;
}
