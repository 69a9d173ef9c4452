/*
 * Exercises the WinINet client calls over a loopback HTTP server, and the response-head code
 * directly on lines fed by hand. The network tests register bodies by path on an InetTestServer,
 * open a session and a connection, and mostly pass that connection to Get, which performs one
 * request and hands back what it saw as a Fetch. The head tests need no socket: HeadOf builds a
 * head and QueryNumber asks it for one numeric field. Handles are closed child first: request,
 * connection, then session.
 */
#include <gtest/gtest.h>

#include <wininet.h>

#include <winbase.h>

#include <string>

#include "InetDetail.h"
#include "InetTestServer.h"

namespace
{
// One URL with the parts expected from it. The parts are compared only when m_bOk is true, so the
// failing rows just carry fillers.
struct CrackCase
{
    const char* m_pcUrl;
    bool m_bOk;
    INTERNET_SCHEME m_eScheme;
    const char* m_pcHost;
    int m_iPort;
    const char* m_pcPath;
};

// Opens a GET for the path, sends it and reads the whole body; answers the status (0 when sending failed) and
// whether the reading ended normally.
struct Fetch
{
    DWORD m_dwStatus = 0;
    bool m_bReadOk = false;
    std::string m_kBody;
    // Meaningful only while m_bHasLength is true; a chunked answer leaves it without a value.
    DWORD m_dwLength = 0;
    bool m_bHasLength = false;
};

Fetch Get(HINTERNET hConnect, const std::string& kPath)
{
    Fetch kFetch;
    HINTERNET hRequest = HttpOpenRequestA(hConnect, "GET", kPath.c_str(), nullptr, nullptr, nullptr,
                                          INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE, 1);
    EXPECT_NE(hRequest, nullptr);
    if (HttpSendRequestA(hRequest, nullptr, 0, nullptr, 0))
    {
        DWORD dwSize = sizeof(DWORD);
        HttpQueryInfoA(hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &kFetch.m_dwStatus, &dwSize, nullptr);
        // The size is both input and output of the query, so it is set again before the second
        // call.
        dwSize = sizeof(DWORD);
        kFetch.m_bHasLength = HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER,
                                             &kFetch.m_dwLength, &dwSize, nullptr) != FALSE;
        // Deliberately tiny, so that a body spans several reads: 16 bytes need at least four, plus
        // the one that reports the end.
        char acChunk[5];
        DWORD dwRead = 0;
        // The end of the body is a successful read of zero bytes, which leaves m_bReadOk true. A
        // failed read stores false and stops, keeping the bytes already appended.
        while ((kFetch.m_bReadOk = InternetReadFile(hRequest, acChunk, sizeof(acChunk), &dwRead) != FALSE) &&
               dwRead > 0)
            kFetch.m_kBody.append(acChunk, dwRead);
    }
    // CutBodiesFailTheReadInsteadOfEndingIt asks for GetLastError after Get has returned, so this
    // close must not disturb the error the failed read left.
    InternetCloseHandle(hRequest);
    return kFetch;
}
} // namespace

TEST(InetTest, CrackUrlSplitsSchemeHostPortAndPath)
{
    // A missing port becomes the scheme's default (80 for http, 21 for ftp), the scheme matches in
    // either case, and the query is not part of the path: "/p?q=1" gives "/p". Port 99999 is
    // refused because it exceeds 65535.
    const CrackCase akCases[] = {
        {"http://example.org/a/b/", true, INTERNET_SCHEME_HTTP, "example.org", 80, "/a/b/"},
        {"https://example.org:8443/x", true, INTERNET_SCHEME_HTTPS, "example.org", 8443, "/x"},
        {"ftp://127.0.0.1", true, INTERNET_SCHEME_FTP, "127.0.0.1", 21, ""},
        {"HTTP://h:81/p?q=1", true, INTERNET_SCHEME_HTTP, "h", 81, "/p"},
        {"example.org/a/", false, INTERNET_SCHEME_UNKNOWN, "", 0, ""},
        {"gopher://example.org/", false, INTERNET_SCHEME_UNKNOWN, "", 0, ""},
        {"http://exa mple.org/", false, INTERNET_SCHEME_UNKNOWN, "", 0, ""},
        {"http://h:99999/", false, INTERNET_SCHEME_UNKNOWN, "", 0, ""},
        {"http:///path", false, INTERNET_SCHEME_UNKNOWN, "", 0, ""},
    };
    for (const CrackCase& kCase : akCases)
    {
        char acHost[INTERNET_MAX_HOST_NAME_LENGTH] = {};
        char acPath[INTERNET_MAX_PATH_LENGTH] = {};
        // Built anew for each case because the call writes the resulting lengths over the buffer
        // sizes.
        URL_COMPONENTSA kParts = {};
        kParts.dwStructSize = sizeof(kParts);
        kParts.lpszHostName = acHost;
        kParts.dwHostNameLength = sizeof(acHost);
        kParts.lpszUrlPath = acPath;
        kParts.dwUrlPathLength = sizeof(acPath);
        const bool bOk = InternetCrackUrlA(kCase.m_pcUrl, 0, 0, &kParts) != FALSE;
        EXPECT_EQ(bOk, kCase.m_bOk) << kCase.m_pcUrl;
        if (!bOk || !kCase.m_bOk)
            continue;
        EXPECT_EQ(kParts.nScheme, kCase.m_eScheme) << kCase.m_pcUrl;
        EXPECT_STREQ(acHost, kCase.m_pcHost) << kCase.m_pcUrl;
        EXPECT_EQ(kParts.nPort, kCase.m_iPort) << kCase.m_pcUrl;
        EXPECT_STREQ(acPath, kCase.m_pcPath) << kCase.m_pcUrl;
    }
}

TEST(InetTest, GetReadsStatusLengthAndBodyOverOneKeptConnection)
{
    InetTestServer kServer;
    kServer.SetFile("/a/one.bin", "0123456789abcdef");
    // Stored under the escaped name because the server looks up the path exactly as it stands in
    // the request line. The client is asked for "/a/two x.bin" and has to escape the blank; sent
    // raw, the server would cut the path at "/a/two".
    kServer.SetFile("/a/two%20x.bin", "second");
    kServer.SetFile("/a/chunked.bin", "a chunked body of some length", InetTestServer::Mode::eChunked);

    HINTERNET hSession = InternetOpenA("test", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    ASSERT_NE(hSession, nullptr);
    HINTERNET hConnect =
        InternetConnectA(hSession, "127.0.0.1", kServer.GetPort(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    ASSERT_NE(hConnect, nullptr);

    Fetch kOne = Get(hConnect, "/a/one.bin");
    EXPECT_EQ(kOne.m_dwStatus, 200u);
    EXPECT_TRUE(kOne.m_bReadOk);
    EXPECT_TRUE(kOne.m_bHasLength);
    EXPECT_EQ(kOne.m_dwLength, 16u);
    EXPECT_EQ(kOne.m_kBody, "0123456789abcdef");

    Fetch kTwo = Get(hConnect, "/a/two x.bin");
    EXPECT_EQ(kTwo.m_dwStatus, 200u);
    EXPECT_EQ(kTwo.m_kBody, "second");

    // The 29 bytes travel as four chunks of 7 and one of 1, with no Content-Length, so the length
    // query has to fail while the body still arrives whole.
    Fetch kChunked = Get(hConnect, "/a/chunked.bin");
    EXPECT_TRUE(kChunked.m_bReadOk);
    EXPECT_FALSE(kChunked.m_bHasLength);
    EXPECT_EQ(kChunked.m_kBody, "a chunked body of some length");

    Fetch kMissing = Get(hConnect, "/a/missing.bin");
    EXPECT_EQ(kMissing.m_dwStatus, 404u);

    // One accepted connection for four requests shows that the socket was reused, even after the
    // chunked body.
    EXPECT_EQ(kServer.GetConnectionCount(), 1);
    EXPECT_EQ(kServer.GetRequests(),
              (std::vector<std::string>{"/a/one.bin", "/a/two%20x.bin", "/a/chunked.bin", "/a/missing.bin"}));
    InternetCloseHandle(hConnect);
    InternetCloseHandle(hSession);
}

// The first path announces 4000 bytes and delivers 2000; the second sends its 100 bytes in 15
// chunks but no final zero chunk. The heads arrive intact, hence status 200, and only the reading
// may fail.
TEST(InetTest, CutBodiesFailTheReadInsteadOfEndingIt)
{
    InetTestServer kServer;
    kServer.SetFile("/short.bin", std::string(4000, 'x'), InetTestServer::Mode::eTruncated);
    kServer.SetFile("/cut.bin", std::string(100, 'y'), InetTestServer::Mode::eChunkedCut);

    HINTERNET hSession = InternetOpenA("test", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    HINTERNET hConnect =
        InternetConnectA(hSession, "127.0.0.1", kServer.GetPort(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    for (const char* pcPath : {"/short.bin", "/cut.bin"})
    {
        Fetch kFetch = Get(hConnect, pcPath);
        EXPECT_EQ(kFetch.m_dwStatus, 200u) << pcPath;
        EXPECT_FALSE(kFetch.m_bReadOk) << pcPath;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_CONNECTION_ABORTED)) << pcPath;
    }
    InternetCloseHandle(hConnect);
    InternetCloseHandle(hSession);
}

TEST(InetTest, UnreachableServerFailsTheSendWithCannotConnect)
{
    // Declared outside the block because the server's destructor, which closes the listening
    // socket, must run before the port is tried.
    unsigned short usPort = 0;
    {
        InetTestServer kServer; // a port that was just free and is closed again
        usPort = kServer.GetPort();
    }
    HINTERNET hSession = InternetOpenA("test", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    // In milliseconds; bounds the wait if the connection attempt is not refused at once.
    DWORD dwTimeout = 2000;
    ASSERT_TRUE(InternetSetOptionA(hSession, INTERNET_OPTION_CONNECT_TIMEOUT, &dwTimeout, sizeof(dwTimeout)));
    HINTERNET hConnect = InternetConnectA(hSession, "127.0.0.1", usPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    ASSERT_NE(hConnect, nullptr);
    HINTERNET hRequest = HttpOpenRequestA(hConnect, "GET", "/x", nullptr, nullptr, nullptr, 0, 1);
    EXPECT_FALSE(HttpSendRequestA(hRequest, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_CANNOT_CONNECT));
    char acText[256];
    DWORD dwError = 0;
    // Goes in as the buffer's size and comes back as the length of the text, which must not be
    // empty after a failed connect.
    DWORD dwLength = sizeof(acText);
    EXPECT_TRUE(InternetGetLastResponseInfoA(&dwError, acText, &dwLength));
    EXPECT_GT(dwLength, 0u);
    InternetCloseHandle(hRequest);
    InternetCloseHandle(hConnect);
    InternetCloseHandle(hSession);
}

namespace
{
// Feeds the lines in order, each with its own CR LF. A bare "\r\n" completes a head; without it
// the queries are refused.
detail::InetResponseHead HeadOf(std::initializer_list<const char*> kLines)
{
    detail::InetResponseHead kHead;
    for (const char* pcLine : kLines)
        kHead.AddLine(pcLine);
    return kHead;
}

// Answers the error code, 0 for success; dwValue is to be used only then.
DWORD QueryNumber(const detail::InetResponseHead& kHead, DWORD dwLevel, DWORD& dwValue)
{
    DWORD dwSize = sizeof(dwValue);
    return detail::QueryResponseHead(kHead, dwLevel | HTTP_QUERY_FLAG_NUMBER, &dwValue, &dwSize).m_dwError;
}
} // namespace

TEST(InetTest, ResponseHeadAnswersStatusAndLengthOnlyFromWellFormedLines)
{
    struct HeadCase
    {
        const char* m_pcStatusLine;
        const char* m_pcLengthLine;
        DWORD m_dwStatusError;
        DWORD m_dwStatus;
        DWORD m_dwLengthError;
        DWORD m_dwLength;
    };
    // A status needs exactly three digits, so 20 and 2000 both fail. 4294967295 is the largest
    // length a DWORD holds; one more is an invalid response, whereas "-1" or an empty value counts
    // as no header at all.
    const HeadCase akCases[] = {
        {"HTTP/1.1 200 OK\r\n", "Content-Length: 42\r\n", 0, 200, 0, 42},
        {"HTTP/2 404 \r\n", "content-length:7 \r\n", 0, 404, 0, 7},
        {"HTTP/1.0 301\r\n", "Content-Length: 4294967295\r\n", 0, 301, 0, 4294967295u},
        {"HTTP/1.1 20 OK\r\n", "Content-Length: 4294967296\r\n", ERROR_HTTP_INVALID_SERVER_RESPONSE, 0,
         ERROR_HTTP_INVALID_SERVER_RESPONSE, 0},
        {"HTTP/1.1 2000\r\n", "Content-Length: -1\r\n", ERROR_HTTP_INVALID_SERVER_RESPONSE, 0,
         ERROR_HTTP_HEADER_NOT_FOUND, 0},
        {"HTTP/1.1\r\n", "Content-Length:\r\n", ERROR_HTTP_INVALID_SERVER_RESPONSE, 0, ERROR_HTTP_HEADER_NOT_FOUND, 0},
        {"HTTP/1.1 abc\r\n", "X-Content-Length: 5\r\n", ERROR_HTTP_INVALID_SERVER_RESPONSE, 0,
         ERROR_HTTP_HEADER_NOT_FOUND, 0},
    };
    for (const HeadCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcStatusLine);
        const detail::InetResponseHead kHead = HeadOf({kCase.m_pcStatusLine, kCase.m_pcLengthLine, "\r\n"});
        DWORD dwValue = 0;
        EXPECT_EQ(QueryNumber(kHead, HTTP_QUERY_STATUS_CODE, dwValue), kCase.m_dwStatusError);
        if (kCase.m_dwStatusError == 0)
        {
            EXPECT_EQ(dwValue, kCase.m_dwStatus);
        }
        EXPECT_EQ(QueryNumber(kHead, HTTP_QUERY_CONTENT_LENGTH, dwValue), kCase.m_dwLengthError);
        if (kCase.m_dwLengthError == 0)
        {
            EXPECT_EQ(dwValue, kCase.m_dwLength);
        }
    }
}

TEST(InetTest, ResponseHeadKeepsTheFinalResponseAndRefusesRawHeadersAsANumber)
{
    // An interim 100 Continue is replaced by the final head; an incomplete head answers nothing.
    detail::InetResponseHead kHead = HeadOf({"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.1 200 OK\r\n"});
    DWORD dwValue = 0;
    EXPECT_EQ(QueryNumber(kHead, HTTP_QUERY_STATUS_CODE, dwValue), DWORD(ERROR_INVALID_PARAMETER));
    // The blank line completes the second head, so the query that was just refused now answers
    // 200, not the interim 100.
    kHead.AddLine("\r\n");
    EXPECT_EQ(QueryNumber(kHead, HTTP_QUERY_STATUS_CODE, dwValue), 0u);
    EXPECT_EQ(dwValue, 200u);
    // The raw head is text only: as a number it is refused, not converted.
    EXPECT_EQ(QueryNumber(kHead, HTTP_QUERY_RAW_HEADERS_CRLF, dwValue), DWORD(ERROR_INVALID_PARAMETER));
    char acSmall[4];
    DWORD dwSize = sizeof(acSmall);
    EXPECT_EQ(detail::QueryResponseHead(kHead, HTTP_QUERY_RAW_HEADERS_CRLF, acSmall, &dwSize).m_dwError,
              DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The size reported back counts the terminating null, so it is what a second call has to
    // allocate.
    EXPECT_EQ(dwSize, kHead.GetRawHeaders().size() + 1);
}
