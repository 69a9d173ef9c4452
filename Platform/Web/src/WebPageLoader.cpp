// Pages and their parts fetched through the Internet layer.
#include "WebPageLoader.h"

#include <wininet.h>

#include <winbase.h>

#include <strings.h>

namespace
{

// 4u << 20 is 4,194,304 bytes, the limit for the page itself; each image or other part may have
// twice that.
const size_t s_uiMaxPageBytes = 4u << 20;
const size_t s_uiMaxPartBytes = 8u << 20;
const int s_iMaxRedirects = 5;
// Set for connecting and for receiving separately, so it does not limit the time of a whole load.
const DWORD s_dwTimeoutMs = 10000;

std::string LastInternetError(const char* pcWhere)
{
    DWORD dwError = 0;
    char acText[256] = {};
    DWORD dwLength = sizeof(acText);
    InternetGetLastResponseInfoA(&dwError, acText, &dwLength);
    // The colon appears only with a server text; with error 5 and no text the result ends in
    // "failed (5)".
    return std::string(pcWhere) + " failed (" + std::to_string(dwError) + (acText[0] ? ": " : "") + acText + ")";
}

// Scheme, host and port of an address, lower case, with the port spelled out.
std::string SiteOf(const std::string& kAddress)
{
    char acScheme[INTERNET_MAX_SCHEME_LENGTH] = {};
    char acHost[INTERNET_MAX_HOST_NAME_LENGTH] = {};
    URL_COMPONENTSA kParts = {};
    kParts.dwStructSize = sizeof(kParts);
    kParts.lpszScheme = acScheme;
    kParts.dwSchemeLength = sizeof(acScheme);
    kParts.lpszHostName = acHost;
    kParts.dwHostNameLength = sizeof(acHost);
    // Supplying buffers makes the call copy the parts out, and nPort gets the scheme's usual port
    // when the address has none.
    if (!InternetCrackUrlA(kAddress.c_str(), 0, 0, &kParts))
        return std::string();
    std::string kSite = std::string(acScheme) + "://" + acHost + ":" + std::to_string(kParts.nPort);
    for (char& c : kSite)
        c = char(tolower(static_cast<unsigned char>(c)));
    return kSite;
}

// The Location header of a response head.
std::string LocationOf(HINTERNET hRequest)
{
    DWORD dwLength = 0;
    // Called without a buffer, this fails but puts the needed size in dwLength; the second call
    // then reads the headers.
    HttpQueryInfoA(hRequest, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &dwLength, nullptr);
    std::string kHeaders(dwLength + 1, '\0');
    if (dwLength == 0 || !HttpQueryInfoA(hRequest, HTTP_QUERY_RAW_HEADERS_CRLF, kHeaders.data(), &dwLength, nullptr))
        return std::string();
    kHeaders.resize(dwLength);
    size_t uiStart = 0;
    // Each header is looked for right after a line break, which skips the status line and keeps
    // "Content-Location:" from matching.
    while ((uiStart = kHeaders.find('\n', uiStart)) != std::string::npos)
    {
        ++uiStart;
        if (strncasecmp(kHeaders.c_str() + uiStart, "location:", 9) != 0)
            continue;
        // The last line may lack a line break, so its end is the end of the text. The 9 is the
        // length of "location:".
        const size_t uiEnd = std::min(kHeaders.find('\n', uiStart), kHeaders.size());
        std::string kValue = kHeaders.substr(uiStart + 9, uiEnd - uiStart - 9);
        kValue.erase(0, kValue.find_first_not_of(" \t"));
        kValue.erase(kValue.find_last_not_of(" \t\r") + 1);
        return kValue;
    }
    return std::string();
}

} // namespace

namespace detail
{

WebPageSession::WebPageSession()
{
    // A failed open is not reported here; FetchOnce returns "no Internet session" for it.
    m_hSession = InternetOpenA("TaluvestaLauncher", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (m_hSession == nullptr)
        return;
    // Set on the session, so the connections opened from it take these values over.
    for (DWORD dwOption : {DWORD(INTERNET_OPTION_CONNECT_TIMEOUT), DWORD(INTERNET_OPTION_RECEIVE_TIMEOUT)})
    {
        DWORD dwValue = s_dwTimeoutMs;
        InternetSetOptionA(m_hSession, dwOption, &dwValue, sizeof(dwValue));
    }
}

WebPageSession::~WebPageSession()
{
    if (m_hSession != nullptr)
        InternetCloseHandle(m_hSession);
}

// Sends one GET and succeeds only on status 200. The body is appended to kBody, so the caller must
// pass it empty. For another status, uiStatus and kLocation let Fetch decide on a redirect;
// without an answer uiStatus keeps the caller's value.
bool WebPageSession::FetchOnce(const std::string& kAddress, size_t uiMaxBytes, std::string& kBody,
                               std::string& kLocation, unsigned& uiStatus, std::string& kError)
{
    char acHost[INTERNET_MAX_HOST_NAME_LENGTH] = {};
    char acPath[INTERNET_MAX_PATH_LENGTH] = {};
    char acExtra[INTERNET_MAX_PATH_LENGTH] = {};
    URL_COMPONENTSA kParts = {};
    kParts.dwStructSize = sizeof(kParts);
    kParts.lpszHostName = acHost;
    kParts.dwHostNameLength = sizeof(acHost);
    kParts.lpszUrlPath = acPath;
    kParts.dwUrlPathLength = sizeof(acPath);
    kParts.lpszExtraInfo = acExtra;
    kParts.dwExtraInfoLength = sizeof(acExtra);
    if (!InternetCrackUrlA(kAddress.c_str(), 0, 0, &kParts) ||
        (kParts.nScheme != INTERNET_SCHEME_HTTP && kParts.nScheme != INTERNET_SCHEME_HTTPS))
    {
        kError = "not an http or https address";
        return false;
    }
    if (m_hSession == nullptr)
    {
        kError = "no Internet session";
        return false;
    }
    HINTERNET hConnect =
        InternetConnectA(m_hSession, acHost, kParts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (hConnect == nullptr)
    {
        kError = LastInternetError("InternetConnect");
        return false;
    }
    // The query arrives apart from the path, in acExtra, and is joined on again; an empty path is
    // asked for as "/".
    const std::string kObject = std::string(acPath[0] != '\0' ? acPath : "/") + acExtra;
    // The secure flag is what turns on TLS; port 443 alone would not. The other flags go past the
    // cache in both directions.
    const DWORD dwFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                          (kParts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0u);
    HINTERNET hRequest = HttpOpenRequestA(hConnect, "GET", kObject.c_str(), nullptr, nullptr, nullptr, dwFlags, 0);
    bool bOk = false;
    if (hRequest == nullptr || !HttpSendRequestA(hRequest, nullptr, 0, nullptr, 0))
    {
        kError = LastInternetError(hRequest == nullptr ? "HttpOpenRequest" : "HttpSendRequest");
    }
    else
    {
        DWORD dwStatus = 0;
        DWORD dwSize = sizeof(dwStatus);
        // If the query fails, dwStatus stays 0 and the answer is handled as a failure.
        HttpQueryInfoA(hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatus, &dwSize, nullptr);
        uiStatus = dwStatus;
        // A declared length over the limit is refused before any body is read. Without that header
        // the read loop below does the counting.
        DWORD dwLength = 0;
        // The size is both input and output of the query, so it is set again after the status
        // query used it.
        dwSize = sizeof(dwLength);
        if (dwStatus != HTTP_STATUS_OK)
        {
            kLocation = LocationOf(hRequest);
            kError = "status " + std::to_string(dwStatus);
        }
        else if (HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &dwLength, &dwSize,
                                nullptr) &&
                 dwLength > uiMaxBytes)
        {
            kError = "answer of " + std::to_string(dwLength) + " bytes is too large";
        }
        else
        {
            char acChunk[16384];
            DWORD dwRead = 0;
            bOk = true;
            // The end of the body is a successful read of 0 bytes, which leaves bOk true; a failed
            // read makes it false.
            while ((bOk = InternetReadFile(hRequest, acChunk, sizeof(acChunk), &dwRead) != FALSE) && dwRead > 0)
            {
                // Checked before appending, so kBody does not grow past uiMaxBytes.
                if (kBody.size() + dwRead > uiMaxBytes)
                {
                    kError = "answer too large";
                    bOk = false;
                    break;
                }
                kBody.append(acChunk, dwRead);
            }
            if (!bOk && kError.empty())
                kError = LastInternetError("InternetReadFile");
        }
    }
    // The request is closed before the connection it was opened on.
    if (hRequest != nullptr)
        InternetCloseHandle(hRequest);
    InternetCloseHandle(hConnect);
    return bOk;
}

bool WebPageSession::Fetch(const std::string& kAddress, size_t uiMaxBytes, std::string& kBody,
                           std::string& kFinalAddress, std::string& kError)
{
    kFinalAddress = kAddress;
    // Every hop is compared with the site of the first address, so a chain of redirects cannot
    // drift to another host, scheme or port.
    const std::string kSite = SiteOf(kAddress);
    for (int iRedirect = 0;; ++iRedirect)
    {
        // FetchOnce appends, so bytes left from an earlier hop must go first.
        kBody.clear();
        std::string kLocation;
        unsigned uiStatus = 0;
        if (FetchOnce(kFinalAddress, uiMaxBytes, kBody, kLocation, uiStatus, kError))
            return true;
        const bool bRedirect =
            uiStatus == 301 || uiStatus == 302 || uiStatus == 303 || uiStatus == 307 || uiStatus == 308;
        if (!bRedirect)
            return false;
        // Location may be relative, so it is resolved against the address that sent it, not the
        // first one.
        const std::string kNext = ResolveWebAddress(kFinalAddress, kLocation);
        if (kNext.empty() || SiteOf(kNext) != kSite)
        {
            kError = "redirect to another site refused (" + kLocation + ")";
            return false;
        }
        // Counted from 0: five redirects are followed, and a sixth redirect answer ends the fetch
        // after six requests.
        if (iRedirect >= s_iMaxRedirects)
        {
            kError = "too many redirects";
            return false;
        }
        kFinalAddress = kNext;
    }
}

bool LoadWebPage(const std::string& kAddress, int iWidth, int iHeight, bool bScrollAllowed, WebPageResult& kResult)
{
    kResult = WebPageResult();
    WebPageSession kSession;
    std::string kPage;
    if (!kSession.Fetch(kAddress, s_uiMaxPageBytes, kPage, kResult.m_kAddress, kResult.m_kError))
        return false;
    std::unique_ptr<WebPageRenderer> pkRenderer = std::make_unique<WebPageRenderer>();
    // Holds kSession by reference, so it must not be called after this function returns. Parts go
    // through Fetch too and so follow the same redirect rule, each from its own address.
    const WebPageRenderer::Fetch pfnFetch = [&kSession](const std::string& kPart, std::string& kBytes)
    {
        std::string kFinal;
        std::string kError;
        return kSession.Fetch(kPart, s_uiMaxPartBytes, kBytes, kFinal, kError);
    };
    // The address after redirects is the base, so relative references resolve where the page
    // really came from.
    if (!pkRenderer->Load(kPage, kResult.m_kAddress, pfnFetch))
    {
        kResult.m_kError = "the page could not be parsed";
        return false;
    }
    // An image that cannot be fetched or decoded is left out and the page goes on without it.
    // Images are set before Draw so that the first drawing has them.
    for (const std::string& kImageAddress : pkRenderer->GetImageAddresses())
    {
        std::string kBytes;
        WebImage kImage;
        if (pfnFetch(kImageAddress, kBytes) && DecodeWebImage(kBytes, kImage))
            pkRenderer->SetImage(kImageAddress, std::move(kImage));
    }
    // A pane without a size keeps the page undrawn until it has one.
    if (iWidth > 0 && iHeight > 0 && !pkRenderer->Draw(iWidth, iHeight, bScrollAllowed))
    {
        kResult.m_kError = "the page could not be drawn";
        return false;
    }
    // Set only on full success; OnPageLoaded takes a missing renderer as the sign of a failed
    // load.
    kResult.m_pkRenderer = std::move(pkRenderer);
    return true;
}

} // namespace detail
