// InetDetail.h: the response head of an HTTP request as the Internet layer keeps it, and the answers of
// HttpQueryInfoA computed from it. Exposed so that the parsing of a server's status line and headers can be
// tested and fuzzed without a connection.
// Threads: one object per request, used by one thread at a time. Failure: Query answers 0 or an error code
// (ERROR_INTERNET_* or ERROR_*), with a short text for the thread's last Internet error.
#pragma once

#include <string>

#include <windef.h>

namespace detail
{

class InetResponseHead
{
public:
    // Takes one header line as the transport hands it over, line end included. A status line ("HTTP/...")
    // starts a new head (the final response follows an interim one such as 100 Continue); an empty line ends it.
    void AddLine(const std::string& kLine);
    void Clear();
    bool IsComplete() const { return m_bComplete; }
    // The whole head, status line and header lines with their line ends.
    const std::string& GetRawHeaders() const { return m_kHeaders; }
    // The three-digit status code of the status line; false when the line carries none.
    bool GetStatusCode(DWORD& dwStatus) const;
    // The value of the first header of that name (compared ignoring case), blanks around it removed.
    bool FindHeader(const char* pcName, std::string& kValue) const;

private:
    std::string m_kHeaders;
    bool m_bComplete = false;
};

struct InetQueryResult
{
    DWORD m_dwError; // 0 when the query was answered
    const char* m_pcText;
};

// HttpQueryInfoA over a complete head: status code, Content-Length and the raw head, as text or (with
// HTTP_QUERY_FLAG_NUMBER) as a DWORD. *lpdwBufferLength is updated as the platform does.
InetQueryResult QueryResponseHead(const InetResponseHead& kHead, DWORD dwInfoLevel, LPVOID lpBuffer,
                                  LPDWORD lpdwBufferLength);

} // namespace detail
