// wininet.h: the Internet client part of the platform stand-in (the WinInet subset the launcher and the updater
// call): sessions, HTTP(S) and FTP connections, GET requests read in chunks, status and header queries, time-outs
// and URL parsing, built on libcurl.
//
// Purpose: the patch connection manager opens one session, one connection per server and one request per file,
//          with the platform's names, shapes and constant values.
// Ownership: a HINTERNET stays valid until InternetCloseHandle. A request keeps what it needs of its
//          connection and session alive, so closing them in any order is safe.
// Threads: one handle is used by one thread at a time; different sessions may be used from different threads.
//          The last Internet error text (InternetGetLastResponseInfoA) is per thread.
// Failure: as on the platform: NULL or FALSE with the reason in GetLastError() (ERROR_INTERNET_* codes).
//          Nothing throws across the layer.
// Behaviour of this stand-in:
//  - HTTP connections are handles only (no network traffic until a request is sent); an FTP connection logs in
//    when it is opened. Requests of one session share its connections, so files fetched one after the other
//    from one server travel over one kept-alive connection.
//  - HTTPS always verifies the server's certificate and host name; redirects are not followed.
//  - A body that ends before its Content-Length, or a chunked body without its last chunk, makes
//    InternetReadFile fail (ERROR_INTERNET_CONNECTION_ABORTED) instead of reporting a normal end.
//  - Time-outs: connect (INTERNET_OPTION_CONNECT_TIMEOUT) bounds connection set-up; receive and data receive
//    bound the time without any byte arriving. Default 60000 ms each.
// Layer principles (Platform/Inet): platform names and real constant values only; no calls upward.
#pragma once

#include <windef.h>
#include <winerror.h>

typedef LPVOID HINTERNET;
typedef HINTERNET* LPHINTERNET;
typedef WORD INTERNET_PORT;

#define INTERNET_INVALID_PORT_NUMBER 0
#define INTERNET_DEFAULT_FTP_PORT 21
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443

#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1

#define INTERNET_SERVICE_FTP 1
#define INTERNET_SERVICE_HTTP 3

#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000u
#define INTERNET_FLAG_PASSIVE 0x08000000u
#define INTERNET_FLAG_SECURE 0x00800000u
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000u
#define FTP_TRANSFER_TYPE_BINARY 0x00000002u

#define INTERNET_OPTION_CONNECT_TIMEOUT 2
#define INTERNET_OPTION_SEND_TIMEOUT 5
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6
#define INTERNET_OPTION_DATA_SEND_TIMEOUT 7
#define INTERNET_OPTION_DATA_RECEIVE_TIMEOUT 8

#define HTTP_QUERY_CONTENT_LENGTH 5
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_RAW_HEADERS_CRLF 22
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u

#define HTTP_STATUS_OK 200
#define HTTP_STATUS_BAD_REQUEST 400
#define HTTP_STATUS_DENIED 401
#define HTTP_STATUS_NOT_FOUND 404

#define INTERNET_MAX_HOST_NAME_LENGTH 256
#define INTERNET_MAX_USER_NAME_LENGTH 128
#define INTERNET_MAX_PASSWORD_LENGTH 128
#define INTERNET_MAX_PATH_LENGTH 2048
#define INTERNET_MAX_SCHEME_LENGTH 32

#define ERROR_INTERNET_OUT_OF_HANDLES 12001L
#define ERROR_INTERNET_TIMEOUT 12002L
#define ERROR_INTERNET_EXTENDED_ERROR 12003L
#define ERROR_INTERNET_INTERNAL_ERROR 12004L
#define ERROR_INTERNET_INVALID_URL 12005L
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006L
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007L
#define ERROR_INTERNET_INVALID_OPTION 12009L
#define ERROR_INTERNET_LOGIN_FAILURE 12015L
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_INTERNET_CANNOT_CONNECT 12029L
#define ERROR_INTERNET_CONNECTION_ABORTED 12030L
#define ERROR_INTERNET_CONNECTION_RESET 12031L
#define ERROR_INTERNET_INVALID_CA 12045L
#define ERROR_INTERNET_SEC_CERT_ERRORS 12055L
#define ERROR_HTTP_HEADER_NOT_FOUND 12150L
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152L

typedef enum
{
    INTERNET_SCHEME_PARTIAL = -2,
    INTERNET_SCHEME_UNKNOWN = -1,
    INTERNET_SCHEME_DEFAULT = 0,
    INTERNET_SCHEME_FTP = 1,
    INTERNET_SCHEME_GOPHER = 2,
    INTERNET_SCHEME_HTTP = 3,
    INTERNET_SCHEME_HTTPS = 4,
    INTERNET_SCHEME_FILE = 5
} INTERNET_SCHEME;

// URL parts. Each text member with a non-null pointer is a caller buffer of the given length, filled with the
// part and its terminating zero (the length becomes the part's length); null members are not asked for.
typedef struct
{
    DWORD dwStructSize;
    LPSTR lpszScheme;
    DWORD dwSchemeLength;
    INTERNET_SCHEME nScheme;
    LPSTR lpszHostName;
    DWORD dwHostNameLength;
    INTERNET_PORT nPort;
    LPSTR lpszUserName;
    DWORD dwUserNameLength;
    LPSTR lpszPassword;
    DWORD dwPasswordLength;
    LPSTR lpszUrlPath;
    DWORD dwUrlPathLength;
    LPSTR lpszExtraInfo;
    DWORD dwExtraInfoLength;
} URL_COMPONENTSA, *LPURL_COMPONENTSA;

extern "C"
{
    HINTERNET WINAPI InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR lpszProxyBypass,
                                   DWORD dwFlags);
    HINTERNET WINAPI InternetConnectA(HINTERNET hInternet, LPCSTR lpszServerName, INTERNET_PORT nServerPort,
                                      LPCSTR lpszUserName, LPCSTR lpszPassword, DWORD dwService, DWORD dwFlags,
                                      DWORD_PTR dwContext);
    BOOL WINAPI InternetCloseHandle(HINTERNET hInternet);
    // Time-out options (DWORD milliseconds) on a session, connection or request; a connection or request takes
    // the values of its parent at creation.
    BOOL WINAPI InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength);
    // Splits a "scheme://[user[:password]@]host[:port][/path][?extra]" URL; schemes ftp, http and https.
    // dwUrlLength 0 means a zero-terminated text. A missing port becomes the scheme's default.
    BOOL WINAPI InternetCrackUrlA(LPCSTR lpszUrl, DWORD dwUrlLength, DWORD dwFlags, LPURL_COMPONENTSA lpUrlComponents);
    // Reads up to dwNumberOfBytesToRead bytes of the body; *lpdwNumberOfBytesRead 0 with TRUE is the end.
    BOOL WINAPI InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                                 LPDWORD lpdwNumberOfBytesRead);
    // The thread's last error code and its text.
    BOOL WINAPI InternetGetLastResponseInfoA(LPDWORD lpdwError, LPSTR lpszBuffer, LPDWORD lpdwBufferLength);

    // Only the verb "GET" is offered. lplpszAcceptTypes, lpszVersion and lpszReferrer are accepted and ignored.
    HINTERNET WINAPI HttpOpenRequestA(HINTERNET hConnect, LPCSTR lpszVerb, LPCSTR lpszObjectName, LPCSTR lpszVersion,
                                      LPCSTR lpszReferrer, LPCSTR* lplpszAcceptTypes, DWORD dwFlags,
                                      DWORD_PTR dwContext);
    // Sends the request and waits for the response headers. Extra headers and optional data are not offered.
    BOOL WINAPI HttpSendRequestA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                                 DWORD dwOptionalLength);
    BOOL WINAPI HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength,
                               LPDWORD lpdwIndex);

    // Opens a file of the FTP connection for binary reading (GENERIC_READ only).
    HINTERNET WINAPI FtpOpenFileA(HINTERNET hConnect, LPCSTR lpszFileName, DWORD dwAccess, DWORD dwFlags,
                                  DWORD_PTR dwContext);
    // The size the server announced for an open FTP file (0 when it announced none).
    DWORD WINAPI FtpGetFileSize(HINTERNET hFile, LPDWORD lpdwFileSizeHigh);
}

// The generic names: references to the A functions, not macros, so members of the same name stay untouched.
inline constexpr auto& InternetOpen = InternetOpenA;
inline constexpr auto& InternetConnect = InternetConnectA;
inline constexpr auto& InternetSetOption = InternetSetOptionA;
inline constexpr auto& InternetCrackUrl = InternetCrackUrlA;
inline constexpr auto& InternetGetLastResponseInfo = InternetGetLastResponseInfoA;
inline constexpr auto& HttpOpenRequest = HttpOpenRequestA;
inline constexpr auto& HttpSendRequest = HttpSendRequestA;
inline constexpr auto& HttpQueryInfo = HttpQueryInfoA;
inline constexpr auto& FtpOpenFile = FtpOpenFileA;
