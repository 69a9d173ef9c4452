// The WinInet subset over libcurl. A session owns a curl share (connection cache, DNS, TLS sessions); a request
// is one curl easy handle driven by its own multi handle so that the body can be read in caller-sized pieces
// without holding the whole file in memory.
#include <wininet.h>

#include <winbase.h>

#include "InetDetail.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>

namespace
{

// The tag that InetCast compares before a HINTERNET is used as one of the three structs below. A
// session leads to connections and a connection to requests; each copies the settings it needs
// from the one above and holds the same InetShare. While InetDrive runs a request's transfer,
// InetOnHeader and InetOnBody collect the response in the request, from where HttpQueryInfoA and
// InternetReadFile take it. Failures are stored per thread by InetFail.
enum class InetKind
{
    eSession,
    eConnection,
    eRequest
};

// Milliseconds. A connection copies them from its session and a request from its connection when
// it is created, so a later change on the parent does not reach existing children.
struct InetTimeouts
{
    DWORD m_dwConnect = 60000;
    DWORD m_dwReceive = 60000;
};

// The curl share of a session, with the lock callbacks curl needs when handles of the share run on different
// threads.
struct InetShare
{
    CURLSH* m_pkShare = nullptr;
    // One mutex for each kind of shared data, indexed by curl's own enumeration, so that work on
    // the DNS cache does not block work on the connection cache.
    std::mutex m_akLocks[CURL_LOCK_DATA_LAST];

    // A failed curl_share_init leaves m_pkShare null, which InternetOpenA checks before it hands
    // out the session.
    InetShare()
    {
        m_pkShare = curl_share_init();
        if (m_pkShare == nullptr)
            return;
        curl_share_setopt(m_pkShare, CURLSHOPT_LOCKFUNC, &InetShare::Lock);
        curl_share_setopt(m_pkShare, CURLSHOPT_UNLOCKFUNC, &InetShare::Unlock);
        // curl keeps this address and gives it back to Lock and Unlock, so the object must not
        // move. That is why copying is deleted and the share lives behind a shared_ptr.
        curl_share_setopt(m_pkShare, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_pkShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(m_pkShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(m_pkShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    // The cleanup runs in the destructor body, while the mutexes still exist, because curl may
    // call Lock and Unlock during it. No easy handle may use the share any more; requests ensure
    // this by holding a shared_ptr to it.
    ~InetShare()
    {
        if (m_pkShare != nullptr)
            curl_share_cleanup(m_pkShare);
    }
    InetShare(const InetShare&) = delete;
    InetShare& operator=(const InetShare&) = delete;

    // The requested access kind is ignored: shared and exclusive access both take the mutex
    // exclusively.
    static void Lock(CURL*, curl_lock_data eData, curl_lock_access, void* pvUser)
    {
        static_cast<InetShare*>(pvUser)->m_akLocks[eData].lock();
    }
    static void Unlock(CURL*, curl_lock_data eData, void* pvUser)
    {
        static_cast<InetShare*>(pvUser)->m_akLocks[eData].unlock();
    }
};

// The common base of all handles. A HINTERNET holds exactly an InetHandle pointer: the functions
// that create a handle convert to this base before returning it, and the others convert back from
// void to the same type. The virtual destructor lets InternetCloseHandle delete any kind through
// it.
struct InetHandle
{
    explicit InetHandle(InetKind eKind) : m_eKind(eKind) {}
    virtual ~InetHandle() = default;
    InetKind m_eKind;
    InetTimeouts m_kTimeouts;
};

struct InetSession : InetHandle
{
    InetSession() : InetHandle(InetKind::eSession), m_spShare(std::make_shared<InetShare>()) {}
    std::string m_kAgent;
    std::shared_ptr<InetShare> m_spShare;
};

// Holds copies of the session's agent and time-outs and its own reference to the share, and no
// pointer to the session, so it does not depend on the session's lifetime.
struct InetConnection : InetHandle
{
    InetConnection() : InetHandle(InetKind::eConnection) {}
    std::shared_ptr<InetShare> m_spShare;
    std::string m_kAgent;
    // Accepted by InetValidHost, so it can be put into a URL as it stands; an IPv6 address has its
    // brackets here.
    std::string m_kServer;
    INTERNET_PORT m_usPort = 0;
    std::string m_kUser;
    std::string m_kPassword;
    DWORD m_dwService = 0;
    bool m_bPassive = false;
};

// One transfer with its received data. curl holds the addresses of the object itself (for the
// callbacks) and of m_acError, so a request has to stay where it was when InetNewEasy ran.
struct InetRequest : InetHandle
{
    InetRequest() : InetHandle(InetKind::eRequest) {}
    // The easy handle leaves the multi handle before either is cleaned up, as curl demands. A
    // request that was never started has no multi handle and frees only the easy one. m_spShare is
    // released after this body, when the easy handle no longer uses the share.
    ~InetRequest() override
    {
        if (m_pkMulti != nullptr && m_pkEasy != nullptr)
            curl_multi_remove_handle(m_pkMulti, m_pkEasy);
        if (m_pkEasy != nullptr)
            curl_easy_cleanup(m_pkEasy);
        if (m_pkMulti != nullptr)
            curl_multi_cleanup(m_pkMulti);
    }

    std::shared_ptr<InetShare> m_spShare; // keeps the share alive as long as the easy handle uses it
    CURL* m_pkEasy = nullptr;
    CURLM* m_pkMulti = nullptr;
    std::string m_kUrl;
    bool m_bFtp = false;
    // Set once the easy handle has been added to a multi handle; InternetReadFile refuses a
    // request without it.
    bool m_bStarted = false;
    // The transfer has ended, well or not. Only then does m_eResult tell the outcome.
    bool m_bDone = false;
    CURLcode m_eResult = CURLE_OK;
    detail::InetResponseHead m_kHead; // head of the final response
    std::string m_kBody;     // received and not yet read
    size_t m_uiBodyRead = 0; // read position in m_kBody
    char m_acError[CURL_ERROR_SIZE] = {};
};

thread_local std::string t_kLastErrorText;

// Stores the text and the error code as a pair for the calling thread;
// InternetGetLastResponseInfoA hands both back.
void InetFail(DWORD dwError, const std::string& kText)
{
    t_kLastErrorText = kText;
    SetLastError(dwError);
}

// Runs curl's global set-up once per process, even when several threads open their first session
// together. InternetOpenA is the only caller, which is enough because every other handle comes
// from a session.
void InetGlobalInit()
{
    static std::once_flag s_kOnce;
    std::call_once(s_kOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Checks the handle's tag and returns null, with the error already set, for a null handle or one
// of another kind. Callers can therefore return at once, and may static_cast the result to the
// struct that belongs to eKind.
InetHandle* InetCast(HINTERNET hInternet, InetKind eKind)
{
    InetHandle* pkHandle = static_cast<InetHandle*>(hInternet);
    if (pkHandle == nullptr || pkHandle->m_eKind != eKind)
    {
        InetFail(pkHandle == nullptr ? ERROR_INVALID_HANDLE : ERROR_INTERNET_INCORRECT_HANDLE_TYPE,
                 "invalid Internet handle");
        return nullptr;
    }
    return pkHandle;
}

// Translates a curl result into the platform's error code. Results not listed become
// ERROR_INTERNET_CONNECTION_ABORTED; among them is CURLE_PARTIAL_FILE, curl's result for a body
// shorter than announced.
DWORD InetErrorOfCurl(CURLcode eCode)
{
    switch (eCode)
    {
    case CURLE_OK:
        return ERROR_SUCCESS;
    case CURLE_COULDNT_RESOLVE_HOST:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CONNECT_ERROR:
        return ERROR_INTERNET_SEC_CERT_ERRORS;
    case CURLE_LOGIN_DENIED:
        return ERROR_INTERNET_LOGIN_FAILURE;
    case CURLE_URL_MALFORMAT:
        return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return ERROR_INTERNET_CONNECTION_RESET;
    // Also reached when HttpSendRequestA sets this result itself, for a transfer that ended
    // without a complete response head.
    case CURLE_WEIRD_SERVER_REPLY:
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    default:
        return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

// Bytes that may not stand in a URL path as they are (blanks, controls, non-ASCII, a few delimiters) are
// percent-encoded; everything else, "%" included, passes unchanged.
std::string InetEscapePath(const std::string& kPath)
{
    static const char s_acHex[] = "0123456789ABCDEF";
    std::string kOut;
    kOut.reserve(kPath.size());
    for (const char c : kPath)
    {
        // The unsigned value is needed for the comparisons and the shifts, as a plain char may be
        // negative for bytes from 0x80 up. "#" is encoded because it would otherwise start a
        // fragment, which is not sent to the server. "?" passes, so a query in the object name
        // stays one.
        const unsigned char uc = static_cast<unsigned char>(c);
        if (uc <= 0x20 || uc >= 0x7f || std::strchr("\"<>\\^`{|}#", c) != nullptr)
        {
            // The high four bits give the first digit and the low four the second: a blank, 0x20,
            // becomes "%20".
            kOut += '%';
            kOut += s_acHex[uc >> 4];
            kOut += s_acHex[uc & 15];
        }
        else
        {
            kOut += c;
        }
    }
    return kOut;
}

// Accepts a host name, an IPv4 address or an IPv6 address in brackets, shorter than
// INTERNET_MAX_HOST_NAME_LENGTH. Characters that divide a URL, such as "/", "@" and "?", are
// refused, so a server name cannot change the parts of the URL built around it. A colon is allowed
// only inside brackets: "[::1]" passes, "::1" and "host:80" do not.
bool InetValidHost(const std::string& kHost)
{
    if (kHost.empty() || kHost.size() >= INTERNET_MAX_HOST_NAME_LENGTH)
        return false;
    if (kHost.front() == '[')
        return kHost.back() == ']' && kHost.find_first_not_of("[]0123456789abcdefABCDEF:.") == std::string::npos;
    return kHost.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_") ==
           std::string::npos;
}

// curl's write callback: appends the received bytes behind those not yet read. It runs inside
// curl_multi_perform, on the thread that called InetDrive. Returning fewer bytes than were handed
// over would make curl abort the transfer, so the full count is returned.
size_t InetOnBody(char* pcData, size_t uiSize, size_t uiCount, void* pvUser)
{
    InetRequest* pkRequest = static_cast<InetRequest*>(pvUser);
    if (pkRequest->m_uiBodyRead > 0 && pkRequest->m_uiBodyRead == pkRequest->m_kBody.size())
    {
        pkRequest->m_kBody.clear();
        pkRequest->m_uiBodyRead = 0;
    }
    pkRequest->m_kBody.append(pcData, uiSize * uiCount);
    return uiSize * uiCount;
}

// curl's header callback, called once per header line. For FTP it receives the server's replies,
// which are no HTTP head and are dropped, but the full count must still be returned to keep the
// transfer going.
size_t InetOnHeader(char* pcData, size_t uiSize, size_t uiCount, void* pvUser)
{
    InetRequest* pkRequest = static_cast<InetRequest*>(pvUser);
    if (!pkRequest->m_bFtp)
        pkRequest->m_kHead.AddLine(std::string(pcData, uiSize * uiCount));
    return uiSize * uiCount;
}

// Builds the easy handle with the options common to HTTP and FTP; the caller adds the URL. The
// request's time-outs must be filled in before the call, because they are read here. The caller
// owns the result by storing it in the request; null means that curl could not create one.
CURL* InetNewEasy(const InetConnection& kConnection, InetRequest& kRequest)
{
    CURL* pkEasy = curl_easy_init();
    if (pkEasy == nullptr)
        return nullptr;
    curl_easy_setopt(pkEasy, CURLOPT_SHARE, kConnection.m_spShare->m_pkShare);
    // Keeps curl from using signals for its time-outs, which would not work with transfers on
    // several threads.
    curl_easy_setopt(pkEasy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(pkEasy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(pkEasy, CURLOPT_FOLLOWLOCATION, 0L);
    // Checks the certificate chain; the value 2 on the next line also demands that the certificate
    // matches the host name.
    curl_easy_setopt(pkEasy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(pkEasy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(pkEasy, CURLOPT_ERRORBUFFER, kRequest.m_acError);
    curl_easy_setopt(pkEasy, CURLOPT_CONNECTTIMEOUT_MS, long(kRequest.m_kTimeouts.m_dwConnect));
    // No byte for the receive time-out ends the transfer.
    const long lSeconds = long((kRequest.m_kTimeouts.m_dwReceive + 999) / 1000);
    // curl ends a transfer that stays below 1 byte per second for this many seconds. The
    // milliseconds are rounded up to whole seconds, since curl counts this limit in seconds: 1500
    // gives (1500 + 999) / 1000 = 2. A time-out of 0 becomes 1 second, because 0 would switch the
    // limit off.
    curl_easy_setopt(pkEasy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(pkEasy, CURLOPT_LOW_SPEED_TIME, lSeconds > 0 ? lSeconds : 1L);
    if (!kConnection.m_kAgent.empty())
        curl_easy_setopt(pkEasy, CURLOPT_USERAGENT, kConnection.m_kAgent.c_str());
    if (!kConnection.m_kUser.empty() || !kConnection.m_kPassword.empty())
    {
        curl_easy_setopt(pkEasy, CURLOPT_USERNAME, kConnection.m_kUser.c_str());
        curl_easy_setopt(pkEasy, CURLOPT_PASSWORD, kConnection.m_kPassword.c_str());
    }
    // Without INTERNET_FLAG_PASSIVE the server connects back for the data; "-" lets curl choose
    // the local address for that.
    if (kConnection.m_dwService == INTERNET_SERVICE_FTP && !kConnection.m_bPassive)
        curl_easy_setopt(pkEasy, CURLOPT_FTPPORT, "-");
    // Both callbacks get the request as their user pointer, so it has to outlive the easy handle.
    curl_easy_setopt(pkEasy, CURLOPT_WRITEFUNCTION, &InetOnBody);
    curl_easy_setopt(pkEasy, CURLOPT_WRITEDATA, &kRequest);
    curl_easy_setopt(pkEasy, CURLOPT_HEADERFUNCTION, &InetOnHeader);
    curl_easy_setopt(pkEasy, CURLOPT_HEADERDATA, &kRequest);
    return pkEasy;
}

// The name needs no change, because InetValidHost accepts an IPv6 address only with the brackets a
// URL requires.
std::string InetHostForUrl(const std::string& kServer)
{
    return kServer;
}

// Drives the transfer until bStop() holds or it has ended. False when it failed (the error is set).
template <typename Stop> bool InetDrive(InetRequest& kRequest, Stop bStop)
{
    // The goal is tested first, so a caller whose data is already buffered returns without
    // touching the network, and a finished transfer is not driven again.
    while (!bStop() && !kRequest.m_bDone)
    {
        int iRunning = 0;
        CURLMcode eMulti = curl_multi_perform(kRequest.m_pkMulti, &iRunning);
        if (eMulti != CURLM_OK)
        {
            // The multi handle itself failed. The request is marked as ended with an error result,
            // so later reads fail as well instead of reporting a normal end.
            InetFail(ERROR_INTERNET_INTERNAL_ERROR, curl_multi_strerror(eMulti));
            kRequest.m_bDone = true;
            kRequest.m_eResult = CURLE_FAILED_INIT;
            return false;
        }
        int iQueued = 0;
        // The end of a transfer is reported only through this queue. Its result goes to m_eResult
        // and the function still returns true, so callers have to check m_eResult when their goal
        // was not reached.
        while (CURLMsg* pkMessage = curl_multi_info_read(kRequest.m_pkMulti, &iQueued))
        {
            if (pkMessage->msg == CURLMSG_DONE)
            {
                kRequest.m_bDone = true;
                kRequest.m_eResult = pkMessage->data.result;
            }
        }
        // Leaves before the wait; without this test a call whose goal was just met could still sit
        // in the poll below.
        if (bStop() || kRequest.m_bDone)
            break;
        // Sleeps until a socket is ready, at most 100 ms. curl_multi_perform is then called again,
        // which also lets curl notice its own time-outs on a silent connection.
        curl_multi_poll(kRequest.m_pkMulti, nullptr, 0, 100, nullptr);
    }
    return true;
}

// Prefers the detailed text curl wrote to the error buffer and falls back to the general text of
// the result code when that is empty.
void InetFailFromRequest(const InetRequest& kRequest)
{
    InetFail(InetErrorOfCurl(kRequest.m_eResult),
             kRequest.m_acError[0] != '\0' ? kRequest.m_acError : curl_easy_strerror(kRequest.m_eResult));
}

// Puts the easy handle under a new multi handle. No data moves yet; that happens when InetDrive
// runs. After a failure the request's destructor frees what was made.
bool InetStart(InetRequest& kRequest)
{
    kRequest.m_pkMulti = curl_multi_init();
    if (kRequest.m_pkMulti == nullptr || curl_multi_add_handle(kRequest.m_pkMulti, kRequest.m_pkEasy) != CURLM_OK)
    {
        InetFail(ERROR_INTERNET_INTERNAL_ERROR, "transfer could not be started");
        return false;
    }
    kRequest.m_bStarted = true;
    return true;
}

// Copies one URL part with its terminating zero. dwLength is the buffer size on entry and the text
// length without the zero on return: "http" needs a size of at least 5 and returns 4. A null
// buffer means that the part is not wanted; its length is left alone.
bool InetFillPart(const std::string& kPart, LPSTR pcBuffer, DWORD& dwLength)
{
    if (pcBuffer == nullptr)
        return true;
    if (dwLength <= kPart.size())
    {
        InetFail(ERROR_INSUFFICIENT_BUFFER, "URL part too long");
        return false;
    }
    std::memcpy(pcBuffer, kPart.c_str(), kPart.size() + 1);
    dwLength = DWORD(kPart.size());
    return true;
}

} // namespace

extern "C"
{

    HINTERNET WINAPI InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR lpszProxyBypass,
                                   DWORD dwFlags)
    {
        InetGlobalInit();
        std::unique_ptr<InetSession> pkSession = std::make_unique<InetSession>();
        if (pkSession->m_spShare->m_pkShare == nullptr)
        {
            InetFail(ERROR_INTERNET_INTERNAL_ERROR, "no session could be created");
            return nullptr;
        }
        pkSession->m_kAgent = lpszAgent != nullptr ? lpszAgent : "";
        // The conversion to the base has to come before the one to void, because InetCast and
        // InternetCloseHandle read the handle back as an InetHandle.
        return static_cast<InetHandle*>(pkSession.release());
    }

    HINTERNET WINAPI InternetConnectA(HINTERNET hInternet, LPCSTR lpszServerName, INTERNET_PORT nServerPort,
                                      LPCSTR lpszUserName, LPCSTR lpszPassword, DWORD dwService, DWORD dwFlags,
                                      DWORD_PTR dwContext)
    {
        InetSession* pkSession = static_cast<InetSession*>(InetCast(hInternet, InetKind::eSession));
        if (pkSession == nullptr)
            return nullptr;
        if (lpszServerName == nullptr || !InetValidHost(lpszServerName) ||
            (dwService != INTERNET_SERVICE_HTTP && dwService != INTERNET_SERVICE_FTP))
        {
            InetFail(ERROR_INVALID_PARAMETER, "invalid server name or service");
            return nullptr;
        }
        std::unique_ptr<InetConnection> pkConnection = std::make_unique<InetConnection>();
        pkConnection->m_kTimeouts = pkSession->m_kTimeouts;
        pkConnection->m_spShare = pkSession->m_spShare;
        pkConnection->m_kAgent = pkSession->m_kAgent;
        pkConnection->m_kServer = lpszServerName;
        pkConnection->m_dwService = dwService;
        // Port 0 stands for the default of the service, 21 or 80. Whether a request uses HTTPS is
        // known only when it is opened, so a caller that wants HTTPS on its usual port passes 443
        // here.
        pkConnection->m_usPort = nServerPort != INTERNET_INVALID_PORT_NUMBER
                                     ? nServerPort
                                     : INTERNET_PORT(dwService == INTERNET_SERVICE_FTP ? INTERNET_DEFAULT_FTP_PORT
                                                                                       : INTERNET_DEFAULT_HTTP_PORT);
        pkConnection->m_kUser = lpszUserName != nullptr ? lpszUserName : "";
        pkConnection->m_kPassword = lpszPassword != nullptr ? lpszPassword : "";
        pkConnection->m_bPassive = (dwFlags & INTERNET_FLAG_PASSIVE) != 0;

        if (dwService == INTERNET_SERVICE_FTP)
        {
            // An FTP connection logs in now: connect, log in and list nothing.
            InetRequest kProbe;
            // Copied before InetNewEasy, which reads them. The probe stays on the stack and ends
            // before pkConnection, whose share its easy handle uses.
            kProbe.m_kTimeouts = pkConnection->m_kTimeouts;
            kProbe.m_bFtp = true;
            kProbe.m_pkEasy = InetNewEasy(*pkConnection, kProbe);
            if (kProbe.m_pkEasy == nullptr)
            {
                InetFail(ERROR_INTERNET_INTERNAL_ERROR, "no transfer handle");
                return nullptr;
            }
            kProbe.m_kUrl =
                "ftp://" + InetHostForUrl(pkConnection->m_kServer) + ":" + std::to_string(pkConnection->m_usPort) + "/";
            curl_easy_setopt(kProbe.m_pkEasy, CURLOPT_URL, kProbe.m_kUrl.c_str());
            // Leaves out the directory listing, so the transfer consists of connecting and logging
            // in. The connection can stay in the share's cache for the files opened later.
            curl_easy_setopt(kProbe.m_pkEasy, CURLOPT_NOBODY, 1L);
            // Blocks until the login has succeeded or failed. The probe has no multi handle, so
            // its result is stored by hand before the error is reported.
            const CURLcode eResult = curl_easy_perform(kProbe.m_pkEasy);
            if (eResult != CURLE_OK)
            {
                kProbe.m_eResult = eResult;
                InetFailFromRequest(kProbe);
                return nullptr;
            }
        }
        return static_cast<InetHandle*>(pkConnection.release());
    }

    // Deletes through the virtual destructor, so closing a request also stops its transfer. The
    // handle is invalid afterwards and must not be passed to any function here.
    BOOL WINAPI InternetCloseHandle(HINTERNET hInternet)
    {
        if (hInternet == nullptr)
        {
            InetFail(ERROR_INVALID_HANDLE, "invalid Internet handle");
            return FALSE;
        }
        delete static_cast<InetHandle*>(hInternet);
        return TRUE;
    }

    // Works on any kind of handle, so it converts to the base directly and does not ask InetCast
    // for one kind.
    BOOL WINAPI InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength)
    {
        InetHandle* pkHandle = static_cast<InetHandle*>(hInternet);
        if (pkHandle == nullptr)
        {
            InetFail(ERROR_INVALID_HANDLE, "invalid Internet handle");
            return FALSE;
        }
        if (lpBuffer == nullptr || dwBufferLength < sizeof(DWORD))
        {
            InetFail(ERROR_INVALID_PARAMETER, "option value missing");
            return FALSE;
        }
        DWORD dwValue = 0;
        // Copied bytewise, because the caller's buffer need not be aligned for a DWORD.
        std::memcpy(&dwValue, lpBuffer, sizeof(DWORD));
        switch (dwOption)
        {
        case INTERNET_OPTION_CONNECT_TIMEOUT:
            pkHandle->m_kTimeouts.m_dwConnect = dwValue;
            return TRUE;
        case INTERNET_OPTION_RECEIVE_TIMEOUT:
        case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT:
            pkHandle->m_kTimeouts.m_dwReceive = dwValue;
            return TRUE;
        case INTERNET_OPTION_SEND_TIMEOUT:
        case INTERNET_OPTION_DATA_SEND_TIMEOUT:
            return TRUE; // requests send nothing but their headers
        default:
            InetFail(ERROR_INTERNET_INVALID_OPTION, "option not offered");
            return FALSE;
        }
    }

    BOOL WINAPI InternetCrackUrlA(LPCSTR lpszUrl, DWORD dwUrlLength, DWORD dwFlags, LPURL_COMPONENTSA lpUrlComponents)
    {
        if (lpszUrl == nullptr || lpUrlComponents == nullptr)
        {
            InetFail(ERROR_INVALID_PARAMETER, "no URL");
            return FALSE;
        }
        const std::string kUrl = dwUrlLength == 0 ? std::string(lpszUrl) : std::string(lpszUrl, dwUrlLength);
        const size_t uiSchemeEnd = kUrl.find("://");
        if (uiSchemeEnd == std::string::npos)
        {
            InetFail(ERROR_INTERNET_UNRECOGNIZED_SCHEME, "no scheme");
            return FALSE;
        }
        std::string kScheme = kUrl.substr(0, uiSchemeEnd);
        // Schemes compare without regard to case; the caller gets the lower-case form back.
        for (char& c : kScheme)
            c = char(tolower(static_cast<unsigned char>(c)));
        INTERNET_SCHEME eScheme = INTERNET_SCHEME_UNKNOWN;
        INTERNET_PORT usDefault = 0;
        if (kScheme == "http")
        {
            eScheme = INTERNET_SCHEME_HTTP;
            usDefault = INTERNET_DEFAULT_HTTP_PORT;
        }
        else if (kScheme == "https")
        {
            eScheme = INTERNET_SCHEME_HTTPS;
            usDefault = INTERNET_DEFAULT_HTTPS_PORT;
        }
        else if (kScheme == "ftp")
        {
            eScheme = INTERNET_SCHEME_FTP;
            usDefault = INTERNET_DEFAULT_FTP_PORT;
        }
        else
        {
            InetFail(ERROR_INTERNET_UNRECOGNIZED_SCHEME, "unrecognized scheme");
            return FALSE;
        }

        const size_t uiAuthority = uiSchemeEnd + 3;
        const size_t uiPathStart = kUrl.find_first_of("/?", uiAuthority);
        std::string kAuthority =
            kUrl.substr(uiAuthority, uiPathStart == std::string::npos ? std::string::npos : uiPathStart - uiAuthority);
        std::string kUser;
        std::string kPassword;
        // The last "@" separates the host, so a password may contain "@" itself.
        const size_t uiAt = kAuthority.rfind('@');
        if (uiAt != std::string::npos)
        {
            const std::string kUserInfo = kAuthority.substr(0, uiAt);
            // The first colon separates the user, so further colons belong to the password.
            // Without a colon the whole text is the user name and the password is empty.
            const size_t uiColon = kUserInfo.find(':');
            kUser = kUserInfo.substr(0, uiColon);
            kPassword = uiColon == std::string::npos ? std::string() : kUserInfo.substr(uiColon + 1);
            kAuthority = kAuthority.substr(uiAt + 1);
        }
        std::string kHost = kAuthority;
        INTERNET_PORT usPort = usDefault;
        // The last colon starts a port unless a "]" follows it, because then it belongs to an IPv6
        // address: "[::1]" has no port, "[::1]:8080" has 8080.
        const size_t uiPortColon = kAuthority.rfind(':');
        if (uiPortColon != std::string::npos && kAuthority.find(']', uiPortColon) == std::string::npos)
        {
            const std::string kPort = kAuthority.substr(uiPortColon + 1);
            // The length and digit tests come first, so std::stoul gets at most five digits and
            // cannot throw. "0" and "65536" are refused, as is a colon with nothing behind it.
            if (kPort.empty() || kPort.size() > 5 || kPort.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(kPort) == 0 || std::stoul(kPort) > 65535)
            {
                InetFail(ERROR_INTERNET_INVALID_URL, "invalid port");
                return FALSE;
            }
            usPort = INTERNET_PORT(std::stoul(kPort));
            kHost = kAuthority.substr(0, uiPortColon);
        }
        if (!InetValidHost(kHost))
        {
            InetFail(ERROR_INTERNET_INVALID_URL, "invalid host name");
            return FALSE;
        }
        std::string kPath;
        std::string kExtra;
        if (uiPathStart != std::string::npos)
        {
            const size_t uiQuery = kUrl.find('?', uiPathStart);
            kPath = kUrl.substr(uiPathStart, uiQuery == std::string::npos ? std::string::npos : uiQuery - uiPathStart);
            // The extra part keeps its "?", so path and extra part joined give the original text
            // again.
            kExtra = uiQuery == std::string::npos ? std::string() : kUrl.substr(uiQuery);
        }

        URL_COMPONENTSA& kParts = *lpUrlComponents;
        // Stops at the first part that does not fit. The parts before it have then been written,
        // while nScheme and nPort are still unchanged.
        if (!InetFillPart(kScheme, kParts.lpszScheme, kParts.dwSchemeLength) ||
            !InetFillPart(kHost, kParts.lpszHostName, kParts.dwHostNameLength) ||
            !InetFillPart(kUser, kParts.lpszUserName, kParts.dwUserNameLength) ||
            !InetFillPart(kPassword, kParts.lpszPassword, kParts.dwPasswordLength) ||
            !InetFillPart(kPath, kParts.lpszUrlPath, kParts.dwUrlPathLength) ||
            !InetFillPart(kExtra, kParts.lpszExtraInfo, kParts.dwExtraInfoLength))
            return FALSE;
        kParts.nScheme = eScheme;
        kParts.nPort = usPort;
        return TRUE;
    }

    HINTERNET WINAPI HttpOpenRequestA(HINTERNET hConnect, LPCSTR lpszVerb, LPCSTR lpszObjectName, LPCSTR lpszVersion,
                                      LPCSTR lpszReferrer, LPCSTR* lplpszAcceptTypes, DWORD dwFlags,
                                      DWORD_PTR dwContext)
    {
        InetConnection* pkConnection = static_cast<InetConnection*>(InetCast(hConnect, InetKind::eConnection));
        if (pkConnection == nullptr)
            return nullptr;
        if (pkConnection->m_dwService != INTERNET_SERVICE_HTTP)
        {
            InetFail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, "not an HTTP connection");
            return nullptr;
        }
        // A null verb means GET, as on the platform.
        if ((lpszVerb != nullptr && std::strcmp(lpszVerb, "GET") != 0) || lpszObjectName == nullptr)
        {
            InetFail(ERROR_INVALID_PARAMETER, "only GET of an object is offered");
            return nullptr;
        }
        std::unique_ptr<InetRequest> pkRequest = std::make_unique<InetRequest>();
        // The time-outs have to be in place before InetNewEasy reads them.
        pkRequest->m_kTimeouts = pkConnection->m_kTimeouts;
        pkRequest->m_spShare = pkConnection->m_spShare;
        pkRequest->m_pkEasy = InetNewEasy(*pkConnection, *pkRequest);
        if (pkRequest->m_pkEasy == nullptr)
        {
            InetFail(ERROR_INTERNET_INTERNAL_ERROR, "no transfer handle");
            return nullptr;
        }
        std::string kObject = lpszObjectName;
        // The object follows the port directly in the URL, so it needs a leading slash: "a.txt"
        // becomes "/a.txt" and an empty name "/".
        if (kObject.empty() || kObject.front() != '/')
            kObject.insert(0, "/");
        const bool bSecure = (dwFlags & INTERNET_FLAG_SECURE) != 0;
        pkRequest->m_kUrl = std::string(bSecure ? "https://" : "http://") + InetHostForUrl(pkConnection->m_kServer) +
                            ":" + std::to_string(pkConnection->m_usPort) + InetEscapePath(kObject);
        curl_easy_setopt(pkRequest->m_pkEasy, CURLOPT_URL, pkRequest->m_kUrl.c_str());
        curl_easy_setopt(pkRequest->m_pkEasy, CURLOPT_HTTPGET, 1L);
        return static_cast<InetHandle*>(pkRequest.release());
    }

    // Returns as soon as the response head is complete; body bytes that came along wait in m_kBody
    // for InternetReadFile. An HTTP error status such as 404 is still a success here, and the
    // caller learns it from HttpQueryInfoA.
    BOOL WINAPI HttpSendRequestA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                                 DWORD dwOptionalLength)
    {
        InetRequest* pkRequest = static_cast<InetRequest*>(InetCast(hRequest, InetKind::eRequest));
        if (pkRequest == nullptr)
            return FALSE;
        if (pkRequest->m_bStarted)
        {
            // A second send starts the request over on a fresh transfer.
            curl_multi_remove_handle(pkRequest->m_pkMulti, pkRequest->m_pkEasy);
            // The easy handle keeps its URL and options and is only moved to a new multi handle.
            // Head, body and result are emptied, so nothing of the first response mixes with the
            // second.
            curl_multi_cleanup(pkRequest->m_pkMulti);
            pkRequest->m_pkMulti = nullptr;
            pkRequest->m_bDone = false;
            pkRequest->m_eResult = CURLE_OK;
            pkRequest->m_kHead.Clear();
            pkRequest->m_kBody.clear();
            pkRequest->m_uiBodyRead = 0;
        }
        if (!InetStart(*pkRequest))
            return FALSE;
        if (!InetDrive(*pkRequest, [pkRequest] { return pkRequest->m_kHead.IsComplete(); }))
            return FALSE;
        // The transfer ended before the head did. If curl itself saw no error, the reply is
        // reported as an invalid server response.
        if (!pkRequest->m_kHead.IsComplete())
        {
            if (pkRequest->m_eResult == CURLE_OK)
                pkRequest->m_eResult = CURLE_WEIRD_SERVER_REPLY;
            InetFailFromRequest(*pkRequest);
            return FALSE;
        }
        return TRUE;
    }

    BOOL WINAPI HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength,
                               LPDWORD lpdwIndex)
    {
        InetRequest* pkRequest = static_cast<InetRequest*>(InetCast(hRequest, InetKind::eRequest));
        if (pkRequest == nullptr)
            return FALSE;
        // The query fills the caller's buffer itself; this function only turns its result into the
        // thread's last error.
        const detail::InetQueryResult kResult =
            detail::QueryResponseHead(pkRequest->m_kHead, dwInfoLevel, lpBuffer, lpdwBufferLength);
        if (kResult.m_dwError != 0)
        {
            InetFail(kResult.m_dwError, kResult.m_pcText);
            return FALSE;
        }
        return TRUE;
    }

    // Hands out buffered bytes and drives the transfer only when none are left, so a slow reader
    // holds the transfer back instead of filling memory. A call may return fewer bytes than asked
    // for, so callers repeat it until it reports 0.
    BOOL WINAPI InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                                 LPDWORD lpdwNumberOfBytesRead)
    {
        InetRequest* pkRequest = static_cast<InetRequest*>(InetCast(hFile, InetKind::eRequest));
        if (pkRequest == nullptr || lpdwNumberOfBytesRead == nullptr || (lpBuffer == nullptr && dwNumberOfBytesToRead))
        {
            // For a bad handle InetCast has already set the error, which must not be overwritten
            // here.
            if (pkRequest != nullptr)
                InetFail(ERROR_INVALID_PARAMETER, "no buffer");
            return FALSE;
        }
        *lpdwNumberOfBytesRead = 0;
        if (!pkRequest->m_bStarted)
        {
            InetFail(ERROR_INVALID_HANDLE_STATE, "request not sent");
            return FALSE;
        }
        // Stops at the first unread byte or at the end of the transfer, whichever comes first.
        if (!InetDrive(*pkRequest, [pkRequest] { return pkRequest->m_uiBodyRead < pkRequest->m_kBody.size(); }))
            return FALSE;
        const size_t uiAvailable = pkRequest->m_kBody.size() - pkRequest->m_uiBodyRead;
        if (uiAvailable == 0)
        {
            // A failed transfer is reported only once the buffer is empty. If 6 of 10 announced
            // bytes arrived, the 6 are delivered first and the next call fails.
            if (pkRequest->m_eResult != CURLE_OK)
            {
                InetFailFromRequest(*pkRequest);
                return FALSE;
            }
            return TRUE; // the end of a complete body
        }
        // With 10 bytes waiting and room for 4, this call copies 4 and moves the read position to
        // 4; the next one can get the other 6.
        const size_t uiCopy = uiAvailable < dwNumberOfBytesToRead ? uiAvailable : dwNumberOfBytesToRead;
        std::memcpy(lpBuffer, pkRequest->m_kBody.data() + pkRequest->m_uiBodyRead, uiCopy);
        pkRequest->m_uiBodyRead += uiCopy;
        if (pkRequest->m_uiBodyRead == pkRequest->m_kBody.size())
        {
            pkRequest->m_kBody.clear();
            pkRequest->m_uiBodyRead = 0;
        }
        *lpdwNumberOfBytesRead = DWORD(uiCopy);
        return TRUE;
    }

    BOOL WINAPI InternetGetLastResponseInfoA(LPDWORD lpdwError, LPSTR lpszBuffer, LPDWORD lpdwBufferLength)
    {
        // Sets only the error code, so the stored text of the earlier failure stays readable.
        if (lpdwError == nullptr || lpdwBufferLength == nullptr)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *lpdwError = GetLastError();
        // The text must fit with its terminating zero. For "no URL", 6 characters, a size of 6
        // fails and reports 7 as needed; a size of 7 succeeds and reports 6, the length without
        // the zero.
        if (*lpdwBufferLength <= t_kLastErrorText.size() || lpszBuffer == nullptr)
        {
            *lpdwBufferLength = DWORD(t_kLastErrorText.size() + 1);
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        std::memcpy(lpszBuffer, t_kLastErrorText.c_str(), t_kLastErrorText.size() + 1);
        *lpdwBufferLength = DWORD(t_kLastErrorText.size());
        return TRUE;
    }

    // Opens and starts the download in one step, as FTP has no separate send call. Early returns
    // free the request through its unique_ptr, which also ends a transfer already running.
    HINTERNET WINAPI FtpOpenFileA(HINTERNET hConnect, LPCSTR lpszFileName, DWORD dwAccess, DWORD dwFlags,
                                  DWORD_PTR dwContext)
    {
        InetConnection* pkConnection = static_cast<InetConnection*>(InetCast(hConnect, InetKind::eConnection));
        if (pkConnection == nullptr)
            return nullptr;
        if (pkConnection->m_dwService != INTERNET_SERVICE_FTP || dwAccess != GENERIC_READ || lpszFileName == nullptr)
        {
            InetFail(ERROR_INVALID_PARAMETER, "only reading a file of an FTP connection is offered");
            return nullptr;
        }
        std::unique_ptr<InetRequest> pkRequest = std::make_unique<InetRequest>();
        pkRequest->m_kTimeouts = pkConnection->m_kTimeouts;
        pkRequest->m_spShare = pkConnection->m_spShare;
        pkRequest->m_bFtp = true;
        pkRequest->m_pkEasy = InetNewEasy(*pkConnection, *pkRequest);
        if (pkRequest->m_pkEasy == nullptr)
        {
            InetFail(ERROR_INTERNET_INTERNAL_ERROR, "no transfer handle");
            return nullptr;
        }
        std::string kObject = lpszFileName;
        if (kObject.empty() || kObject.front() != '/')
            kObject.insert(0, "/");
        pkRequest->m_kUrl = "ftp://" + InetHostForUrl(pkConnection->m_kServer) + ":" +
                            std::to_string(pkConnection->m_usPort) + InetEscapePath(kObject);
        curl_easy_setopt(pkRequest->m_pkEasy, CURLOPT_URL, pkRequest->m_kUrl.c_str());
        // Asks for a binary transfer, so the server does not convert line ends.
        curl_easy_setopt(pkRequest->m_pkEasy, CURLOPT_TRANSFERTEXT, 0L);
        if (!InetStart(*pkRequest))
            return nullptr;
        // The file is open once its first bytes arrive or the (possibly empty) transfer has ended well.
        if (!InetDrive(*pkRequest, [&] { return !pkRequest->m_kBody.empty(); }))
            return nullptr;
        // No bytes and no error is an empty file and opens normally. An error after the first
        // bytes is left for InternetReadFile to report.
        if (pkRequest->m_kBody.empty() && pkRequest->m_eResult != CURLE_OK)
        {
            InetFailFromRequest(*pkRequest);
            return nullptr;
        }
        return static_cast<InetHandle*>(pkRequest.release());
    }

    // Splits the 64-bit size into two halves: 5368709120 bytes (5 GiB) give 1 in the high part and
    // 0x40000000 as the return value. A bad handle returns 0xffffffff.
    DWORD WINAPI FtpGetFileSize(HINTERNET hFile, LPDWORD lpdwFileSizeHigh)
    {
        InetRequest* pkRequest = static_cast<InetRequest*>(InetCast(hFile, InetKind::eRequest));
        if (pkRequest == nullptr)
            return 0xffffffffu;
        // curl reports -1 for an unknown size, which becomes 0 below. FtpOpenFileA has already
        // waited for the first bytes or the end of the transfer, so a size the server announced is
        // known by now.
        curl_off_t iLength = -1;
        curl_easy_getinfo(pkRequest->m_pkEasy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &iLength);
        const uint64_t ulLength = iLength < 0 ? 0 : uint64_t(iLength);
        if (lpdwFileSizeHigh != nullptr)
            *lpdwFileSizeHigh = DWORD(ulLength >> 32);
        return DWORD(ulLength & 0xffffffffu);
    }

} // extern "C"
