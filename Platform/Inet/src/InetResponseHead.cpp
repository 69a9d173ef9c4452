// The response head of a request: the lines of the final response as curl hands them over, and the answers of
// HttpQueryInfoA read from them.
#include "InetDetail.h"

#include <wininet.h>

#include <winerror.h>

#include <cstring>
#include <strings.h>

namespace
{

bool IsDigits(const std::string& kText)
{
    // The empty check is needed because find_first_not_of also returns npos for an empty string,
    // which would otherwise pass as digits.
    return !kText.empty() && kText.find_first_not_of("0123456789") == std::string::npos;
}

detail::InetQueryResult QueryAnswer()
{
    return {0, ""};
}

// The length is in-out: on failure it receives the size needed including the terminator, on
// success the length without it. For "404" a null or 3-byte buffer sets it to 4, and a 4-byte
// buffer succeeds and sets it to 3.
detail::InetQueryResult QueryCopyText(const std::string& kText, LPVOID lpBuffer, LPDWORD lpdwBufferLength)
{
    if (lpBuffer == nullptr || *lpdwBufferLength < kText.size() + 1)
    {
        *lpdwBufferLength = DWORD(kText.size() + 1);
        return {ERROR_INSUFFICIENT_BUFFER, "buffer too small"};
    }
    std::memcpy(lpBuffer, kText.c_str(), kText.size() + 1);
    *lpdwBufferLength = DWORD(kText.size());
    return QueryAnswer();
}

// A decimal text of at most ten digits that fits a DWORD, into the caller's DWORD.
detail::InetQueryResult QueryCopyNumber(const std::string& kText, LPVOID lpBuffer, LPDWORD lpdwBufferLength)
{
    if (lpBuffer == nullptr || *lpdwBufferLength < sizeof(DWORD))
    {
        *lpdwBufferLength = sizeof(DWORD);
        return {ERROR_INSUFFICIENT_BUFFER, "buffer too small"};
    }
    // Ten digits are enough for 4294967295 and keep strtoull far from overflow. The limit counts
    // characters, so a value padded with zeros to eleven digits is refused too.
    if (!IsDigits(kText) || kText.size() > 10)
        return {ERROR_HTTP_INVALID_SERVER_RESPONSE, "number does not fit"};
    const unsigned long long ullValue = std::strtoull(kText.c_str(), nullptr, 10);
    // Ten digits can still exceed 32 bits: 4294967296 stops here instead of being cut to 0 by the
    // cast.
    if (ullValue > 0xffffffffull)
        return {ERROR_HTTP_INVALID_SERVER_RESPONSE, "number does not fit"};
    const DWORD dwValue = DWORD(ullValue);
    // Copied as bytes, so the caller's buffer needs no DWORD alignment.
    std::memcpy(lpBuffer, &dwValue, sizeof(DWORD));
    *lpdwBufferLength = sizeof(DWORD);
    return QueryAnswer();
}

} // namespace

namespace detail
{

void InetResponseHead::AddLine(const std::string& kLine)
{
    // A status line starts a new head, so the lines of an earlier response, such as a 100 Continue
    // or a redirect, are dropped and only the latest head is kept.
    if (kLine.rfind("HTTP/", 0) == 0)
        Clear();
    m_kHeaders += kLine;
    // The blank line that ends a head is stored as well, so the raw headers include it.
    if (kLine == "\r\n" || kLine == "\n")
        m_bComplete = true;
}

void InetResponseHead::Clear()
{
    m_kHeaders.clear();
    m_bComplete = false;
}

// Leaves dwStatus untouched when it returns false. For "HTTP/2 200\r\n" the blank is at 6 and the
// code starts at 7, giving 200; a missing reason is accepted.
bool InetResponseHead::GetStatusCode(DWORD& dwStatus) const
{
    // "HTTP/<version> <three digits>[ <reason>]"
    if (m_kHeaders.rfind("HTTP/", 0) != 0)
        return false;
    const size_t uiBlank = m_kHeaders.find_first_of(" \r\n");
    if (uiBlank == std::string::npos || m_kHeaders[uiBlank] != ' ')
        return false;
    const size_t uiCode = m_kHeaders.find_first_not_of(' ', uiBlank);
    if (uiCode == std::string::npos || m_kHeaders.size() < uiCode + 3)
        return false;
    const std::string kCode = m_kHeaders.substr(uiCode, 3);
    // A head that ends right after the digits counts as if a blank followed; a fourth digit, as in
    // "2000", is refused.
    const char cAfter = m_kHeaders.size() > uiCode + 3 ? m_kHeaders[uiCode + 3] : ' ';
    if (!IsDigits(kCode) || (cAfter != ' ' && cAfter != '\r' && cAfter != '\n'))
        return false;
    dwStatus = DWORD(std::strtoul(kCode.c_str(), nullptr, 10));
    return true;
}

// The name is matched without regard to case and the first matching line wins; kValue is unchanged
// if none matches.
bool InetResponseHead::FindHeader(const char* pcName, std::string& kValue) const
{
    const size_t uiNameLength = std::strlen(pcName);
    size_t uiStart = m_kHeaders.find('\n'); // skip the status line
    while (uiStart != std::string::npos && uiStart + 1 < m_kHeaders.size())
    {
        ++uiStart;
        const size_t uiEnd = m_kHeaders.find('\n', uiStart);
        const std::string kLine =
            m_kHeaders.substr(uiStart, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiStart);
        // The length test comes first so that the index is valid, and the colon test keeps a
        // longer name with the same beginning from matching.
        if (kLine.size() > uiNameLength && kLine[uiNameLength] == ':' &&
            strncasecmp(kLine.c_str(), pcName, uiNameLength) == 0)
        {
            const size_t uiFirst = kLine.find_first_not_of(" \t", uiNameLength + 1);
            const size_t uiLast = kLine.find_last_not_of(" \t\r");
            // For "Content-Length: 42\r" the value runs from 16 to 17, giving "42". With nothing
            // after the colon, uiLast stays on the colon, before uiFirst, and the value is empty.
            kValue = uiFirst == std::string::npos || uiLast < uiFirst ? std::string()
                                                                      : kLine.substr(uiFirst, uiLast - uiFirst + 1);
            return true;
        }
        // On a last line without a newline uiEnd is npos, which ends the loop.
        uiStart = uiEnd;
    }
    return false;
}

InetQueryResult QueryResponseHead(const InetResponseHead& kHead, DWORD dwInfoLevel, LPVOID lpBuffer,
                                  LPDWORD lpdwBufferLength)
{
    // Both copy helpers dereference the length pointer unchecked, so null has to be refused here.
    if (lpdwBufferLength == nullptr || !kHead.IsComplete())
        return {ERROR_INVALID_PARAMETER, "no response headers"};
    const bool bNumber = (dwInfoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
    std::string kText;
    // The low 16 bits select the query; masking keeps the number flag out of the comparison.
    switch (dwInfoLevel & 0xffffu)
    {
    case HTTP_QUERY_STATUS_CODE:
    {
        DWORD dwStatus = 0;
        if (!kHead.GetStatusCode(dwStatus))
            return {ERROR_HTTP_INVALID_SERVER_RESPONSE, "no status code"};
        // Kept as text so that both answer forms go through the same copy step below.
        kText = std::to_string(dwStatus);
        break;
    }
    case HTTP_QUERY_CONTENT_LENGTH:
        // A value that isn't all digits is reported as not found, even for a text query. A length
        // of 5000000000 passes here and is returned as text, but fails as a number.
        if (!kHead.FindHeader("Content-Length", kText) || !IsDigits(kText))
            return {ERROR_HTTP_HEADER_NOT_FOUND, "no Content-Length"};
        break;
    case HTTP_QUERY_RAW_HEADERS_CRLF:
        if (bNumber)
            return {ERROR_INVALID_PARAMETER, "query has no number"};
        kText = kHead.GetRawHeaders();
        break;
    default:
        return {ERROR_INVALID_PARAMETER, "query not offered"};
    }
    return bNumber ? QueryCopyNumber(kText, lpBuffer, lpdwBufferLength)
                   : QueryCopyText(kText, lpBuffer, lpdwBufferLength);
}

} // namespace detail
