/*
 * Fetches a remote object over WinINet into a local file or a byte vector, with the requests
 * sharing one session and one connection handle. OpenServer must come first, because it stores the
 * address, account and port that Connect reuses at each reconnect. A download runs through
 * DownloadInto, which picks HTTP or FTP and repeats failures. The protocol method checks the
 * answer and its size, then passes the open handle to a receiver, and ReceiveChunks feeds the body
 * to that receiver's sink. m_bSizeRefused carries a refusal from the lower steps back up to stop
 * the repeats.
 */
#include "CInternetConnectMgr.h"

#include <windows.h>
#include <wininet.h>

#include <cstring>

#include "CMessageConvertSystem.h"
#include "CPatchLogger.h"
#include "PatchAssertReport.h"
#include "PatchPath.h"

namespace
{
const DWORD s_dwInetTimeoutMs = 5000;
// Size of the stack buffer for one read, and so also the largest step the progress callback
// reports.
const DWORD s_dwInetChunk = 1024;
// Further requests of the same file after an unexpected status (a fresh connection each).
const int s_iInetStatusRepeats = 1;
const int s_iInetMaxReconnects = 10;

void InetLogError(const std::string& kKey, const std::string& kDetail)
{
    CPatchLogger::GetInstance().Log(LOG_ERORR,
                                    CMessageConvertSystem::GetInstance().ConvertError(kKey) + " : " + kDetail);
}

// The out values are written only after a successful parse, so ParseServerUrl can try several
// forms in turn with the same variables. Without a port in the address, WinINet fills in the
// scheme's default one.
bool InetCrack(const std::string& kUrl, INTERNET_SCHEME& eScheme, std::string& kHost, std::string& kPath,
               uint16_t& usPort)
{
    char acHost[INTERNET_MAX_HOST_NAME_LENGTH] = {};
    char acPath[INTERNET_MAX_PATH_LENGTH] = {};
    URL_COMPONENTSA kParts = {};
    kParts.dwStructSize = sizeof(kParts);
    kParts.lpszHostName = acHost;
    kParts.dwHostNameLength = sizeof(acHost);
    kParts.lpszUrlPath = acPath;
    kParts.dwUrlPathLength = sizeof(acPath);
    if (!InternetCrackUrlA(kUrl.c_str(), 0, 0, &kParts))
        return false;
    eScheme = kParts.nScheme;
    kHost = acHost;
    kPath = acPath;
    usPort = kParts.nPort;
    return true;
}

bool InetHeaderSaysChunked(HINTERNET hRequest)
{
    // Headers that do not fit this buffer make the query fail, which counts as not chunked;
    // HttpDownload then refuses an answer that has no length either.
    char acHeaders[8192];
    DWORD dwLength = sizeof(acHeaders);
    if (!HttpQueryInfoA(hRequest, HTTP_QUERY_RAW_HEADERS_CRLF, acHeaders, &dwLength, nullptr))
        return false;
    std::string kHeaders(acHeaders, dwLength);
    for (char& c : kHeaders)
        c = char(tolower(static_cast<unsigned char>(c)));
    // Header names ignore case, hence the lower-casing above. The leading line feed ties the match
    // to the start of a line; the status line comes first, so a header has one before it.
    const size_t uiAt = kHeaders.find("\ntransfer-encoding:");
    // "chunked" must stand before the end of that same line. The search for the line end starts at
    // uiAt + 1 to step over the line feed that began the match.
    return uiAt != std::string::npos && kHeaders.find("chunked", uiAt) < kHeaders.find('\n', uiAt + 1);
}
} // namespace

CInternetConnectMgr::~CInternetConnectMgr()
{
    Disconnect();
}

bool CInternetConnectMgr::ParseServerUrl(const std::string& kUrl, ServiceType& eService, bool& bSecure,
                                         std::string& kServer, std::string& kPath, uint16_t& usPort)
{
    INTERNET_SCHEME eScheme = INTERNET_SCHEME_UNKNOWN;
    std::string kHost;
    std::string kUrlPath;
    uint16_t usUrlPort = 0;
    if (!InetCrack(kUrl, eScheme, kHost, kUrlPath, usUrlPort) &&
        !InetCrack("ftp://" + kUrl, eScheme, kHost, kUrlPath, usUrlPort) &&
        !InetCrack("http://" + kUrl, eScheme, kHost, kUrlPath, usUrlPort))
        return false;
    // Every scheme other than FTP is handled as HTTP; HTTPS differs only by the secure flag.
    eService = eScheme == INTERNET_SCHEME_FTP ? eServiceFtp : eServiceHttp;
    bSecure = eScheme == INTERNET_SCHEME_HTTPS;
    kServer = kHost;
    kPath = kUrlPath;
    usPort = usUrlPort;
    return true;
}

bool CInternetConnectMgr::OpenServer(const std::string& kUrl, const std::string& kUser, const std::string& kPassword,
                                     int iPort, bool bPassive)
{
    // An open connection is refused before any stored setting changes, so a caller must Disconnect
    // before it switches servers.
    if (m_hConnection != nullptr)
        return false;
    m_kUrl = kUrl;
    m_kUser = kUser;
    m_kPassword = kPassword;
    m_bPassive = bPassive;
    if (!ParseServerUrl(kUrl, m_eService, m_bSecure, m_kServerName, m_kObjectPath, m_usPort))
        return false;
    // The base path is the address's path without one trailing "/": ".../a/b/" gives "/a/b".
    m_kBasePath = m_kObjectPath;
    if (!m_kBasePath.empty() && m_kBasePath.back() == '/')
        m_kBasePath.pop_back();
    // Zero, negative or too large values keep the port taken from the address.
    if (iPort > 0 && iPort <= 65535)
        m_usPort = uint16_t(iPort);

    if (Connect())
        return true;
    // The fallback replaces the caller's port with 80 as well. It does not help an FTP address
    // with an account: Connect refuses both the FTP try and this plain HTTP one.
    if (m_eService == eServiceFtp)
    {
        m_eService = eServiceHttp;
        m_bSecure = false;
        m_usPort = INTERNET_DEFAULT_HTTP_PORT;
        return Connect();
    }
    return false;
}

bool CInternetConnectMgr::Connect()
{
    for (;;)
    {
        // Old handles are closed first, so every failing return below leaves the manager
        // disconnected and IsConnected false.
        Disconnect();
        // The test looks at the stored service and secure flag, before any handle is opened, so a
        // refused account causes no network traffic.
        if ((!m_kUser.empty() || !m_kPassword.empty()) && !IsVerifiedSecure())
        {
            // An account travels only over a verified encrypted channel.
            InetLogError("Plain Credentials", m_kServerName);
            return false;
        }
        const std::string kAgent = GetProgramFileName();
        m_hSession = InternetOpenA(kAgent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (m_hSession != nullptr)
        {
            const DWORD dwService = m_eService == eServiceFtp ? INTERNET_SERVICE_FTP : INTERNET_SERVICE_HTTP;
            const DWORD dwFlags = (m_eService == eServiceFtp && m_bPassive) ? INTERNET_FLAG_PASSIVE : 0;
            // The time-outs are set on the session so that the connection (an FTP log-in) already uses them.
            for (DWORD dwOption : {DWORD(INTERNET_OPTION_CONNECT_TIMEOUT), DWORD(INTERNET_OPTION_RECEIVE_TIMEOUT),
                                   DWORD(INTERNET_OPTION_SEND_TIMEOUT), DWORD(INTERNET_OPTION_DATA_RECEIVE_TIMEOUT),
                                   DWORD(INTERNET_OPTION_DATA_SEND_TIMEOUT)})
            {
                // An option that cannot be set is logged and the connection goes on with WinINet's
                // own value.
                DWORD dwValue = s_dwInetTimeoutMs;
                if (!InternetSetOptionA(m_hSession, dwOption, &dwValue, sizeof(dwValue)))
                    LogInternetError("InternetSetOption");
            }
            // For FTP this call logs in to the server. For HTTP it only prepares a handle, and the
            // server is first contacted by HttpSendRequestA, so success here does not show that an
            // HTTP server is reachable.
            m_hConnection = InternetConnectA(
                m_hSession, m_kServerName.c_str(), m_usPort, m_kUser.empty() ? nullptr : m_kUser.c_str(),
                m_kPassword.empty() ? nullptr : m_kPassword.c_str(), dwService, dwFlags, 1);
            if (m_hConnection == nullptr)
            {
                // Logged before Disconnect, because closing the handles could overwrite the last
                // error code.
                LogInternetError("InternetConnect");
                Disconnect();
                return false;
            }
        }
        if (m_hConnection != nullptr)
        {
            m_iReconnectCount = 0;
            return true;
        }
        // Reached only when InternetOpenA gave no session; a failed InternetConnectA has already
        // returned. The first try plus ten repeats make eleven, since the count must exceed
        // s_iInetMaxReconnects.
        CPatchLogger::GetInstance().Log(LOG_ERORR,
                                        CMessageConvertSystem::GetInstance().ConvertError("Sever Reconnect"));
        if (++m_iReconnectCount > s_iInetMaxReconnects)
        {
            m_iReconnectCount = 0;
            return false;
        }
    }
}

void CInternetConnectMgr::Disconnect()
{
    // The connection was opened from the session, so it is closed before it. Resetting both
    // handles to null lets Connect and the destructor call this in any state.
    if (m_hConnection != nullptr)
    {
        InternetCloseHandle(m_hConnection);
        m_hConnection = nullptr;
    }
    if (m_hSession != nullptr)
    {
        InternetCloseHandle(m_hSession);
        m_hSession = nullptr;
    }
}

uint64_t CInternetConnectMgr::ZipDownloadLimit(uint32_t uiListedSize, const std::string& kBareName)
{
    // Local header (30) + data descriptor (24) + central header (46) + end records (22, ZIP64: 56 + 20) + ZIP64
    // extra fields (2 x 32), the name twice; a compressor that falls back to stored blocks adds 5 bytes per block
    // of up to 64 KiB; 1 KiB of margin.
    const uint64_t ulName = kBareName.size();
    // The added 1 covers a partial last block. For a listed size of 100000 and a 10-character name
    // there are 2 blocks, and the limit is 100000 + 262 + 20 + 10 + 1024 = 101316. The 64-bit sum
    // cannot wrap for sizes near 4 GiB.
    const uint64_t ulStoredBlocks = uint64_t(uiListedSize) / 65535u + 1u;
    return uint64_t(uiListedSize) + 262u + 2u * ulName + 5u * ulStoredBlocks + 1024u;
}

void CInternetConnectMgr::RefuseSize(const std::string& kObject, uint64_t uiSize, uint64_t uiMaxBytes)
{
    m_bSizeRefused = true;
    InetLogError("DownLoad Size", kObject + " " + std::to_string(uiSize) + " > " + std::to_string(uiMaxBytes));
}

bool CInternetConnectMgr::DownloadFile(const std::string& kRemotePath, const std::string& kLocalPath,
                                       uint64_t uiMaxBytes)
{
    return DownloadInto(kRemotePath, kLocalPath, nullptr, uiMaxBytes);
}

bool CInternetConnectMgr::DownloadToMemory(const std::string& kRemotePath, const std::string& kLocalName,
                                           std::vector<uint8_t>& kData, uint64_t uiMaxBytes)
{
    if (!DownloadInto(kRemotePath, kLocalName, &kData, uiMaxBytes))
        return false;
    CPatchLogger::GetInstance().Log(LOG_DOWNLOAD, CMessageConvertSystem::GetInstance().Convert("DownLoad") + ": " +
                                                      GetFileNamePart(kLocalName));
    return true;
}

bool CInternetConnectMgr::DownloadInto(const std::string& kRemotePath, const std::string& kLocalPath,
                                       std::vector<uint8_t>* pkMemory, uint64_t uiMaxBytes)
{
    // Cleared for each download; a refusal left over from an earlier file would otherwise suppress
    // the repeats of this one.
    m_bSizeRefused = false;
    auto fnAttempt = [&]()
    {
        if (m_eService == eServiceHttp)
            return HttpDownload(kRemotePath, kLocalPath, pkMemory, uiMaxBytes);
        if (m_eService == eServiceFtp)
            return FtpDownload(kRemotePath, kLocalPath, pkMemory, uiMaxBytes);
        return false;
    };
    if (fnAttempt())
        return true;
    // Up to three attempts in all, the first over the existing connection. An HTTP attempt may
    // itself send two requests, so a server that keeps answering 503 is asked six times if each
    // reconnect succeeds, and one that answers 404 three times.
    for (int iRetry = 0; iRetry < 2 && !m_bSizeRefused; ++iRetry)
    {
        if (Connect() && fnAttempt())
            return true;
    }
    return false;
}

bool CInternetConnectMgr::DownloadFileLogged(const std::string& kRemotePath, const std::string& kLocalPath,
                                             uint64_t uiMaxBytes)
{
    if (!DownloadFile(kRemotePath, kLocalPath, uiMaxBytes))
        return false;
    CPatchLogger::GetInstance().Log(LOG_DOWNLOAD, CMessageConvertSystem::GetInstance().Convert("DownLoad") + ": " +
                                                      GetFileNamePart(kLocalPath));
    return true;
}

bool CInternetConnectMgr::HttpDownload(const std::string& kRemotePath, const std::string& kLocalPath,
                                       std::vector<uint8_t>* pkMemory, uint64_t uiMaxBytes)
{
    // No separator is inserted, so the remote path must bring its own leading "/": "/a/b" and
    // "/x.zip" give "/a/b/x.zip".
    const std::string kObject = m_kBasePath + kRemotePath;
    for (int iRequest = 0; iRequest <= s_iInetStatusRepeats; ++iRequest)
    {
        if (m_hSession == nullptr || m_hConnection == nullptr)
            return false;
        // HTTP and HTTPS share the same service type in Connect, so INTERNET_FLAG_SECURE is what
        // makes this request encrypted.
        const DWORD dwFlags =
            INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE | (m_bSecure ? INTERNET_FLAG_SECURE : 0u);
        HINTERNET hRequest =
            HttpOpenRequestA(m_hConnection, "GET", kObject.c_str(), nullptr, nullptr, nullptr, dwFlags, 1);
        // Runs once per request, repeats included, and also when the request could not be opened.
        if (m_pfnRequest)
            m_pfnRequest();
        if (hRequest == nullptr)
        {
            LogInternetError("HttpOpenRequest");
            return false;
        }
        if (!HttpSendRequestA(hRequest, nullptr, 0, nullptr, 0))
        {
            LogInternetError("HttpSendRequest");
            InternetCloseHandle(hRequest);
            return false;
        }
        // Starts at 0, so a failed status query ends in the branch for unexpected answers instead
        // of passing as 200.
        DWORD dwStatus = 0;
        DWORD dwSize = sizeof(dwStatus);
        HttpQueryInfoA(hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatus, &dwSize, nullptr);
        // These answers end this attempt without a second request here; DownloadInto still repeats
        // them.
        if (dwStatus == HTTP_STATUS_NOT_FOUND || dwStatus == HTTP_STATUS_BAD_REQUEST)
        {
            InetLogError(dwStatus == HTTP_STATUS_NOT_FOUND ? "can not open File" : "BAD_REQUEST", kObject);
            InternetCloseHandle(hRequest);
            return false;
        }
        if (dwStatus != HTTP_STATUS_OK)
        {
            // Any other answer (an authentication request included: this program asks nobody for a password):
            // ask again over a fresh connection, a bounded number of times.
            InetLogError("Http Status", std::to_string(dwStatus) + " " + kObject);
            // Closed before Connect, which closes the connection this request belongs to.
            InternetCloseHandle(hRequest);
            if (!Connect())
                return false;
            continue;
        }
        DWORD dwTotal = 0;
        // The status query above also wrote to dwSize, so it is set again before its next use.
        dwSize = sizeof(dwTotal);
        const bool bHasLength = HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &dwTotal,
                                               &dwSize, nullptr) != FALSE;
        if (!bHasLength && !InetHeaderSaysChunked(hRequest))
        {
            // Neither a length nor chunks: a cut-off body could not be told from a whole one.
            InetLogError("Http No Length", kObject);
            InternetCloseHandle(hRequest);
            return false;
        }
        if (bHasLength && dwTotal > uiMaxBytes)
        {
            // Refused before a byte of the body is read.
            RefuseSize(kObject, dwTotal, uiMaxBytes);
            InternetCloseHandle(hRequest);
            return false;
        }
        // A total of 0 tells the receiver that the length is unknown, as for a chunked body. An
        // announced length of 0 looks the same there, but fails because no byte arrives.
        const bool bOk = pkMemory
                             ? ReceiveToMemory(hRequest, kLocalPath, *pkMemory, bHasLength ? dwTotal : 0, uiMaxBytes)
                             : ReceiveToFile(hRequest, kLocalPath, bHasLength ? dwTotal : 0, uiMaxBytes);
        InternetCloseHandle(hRequest);
        return bOk;
    }
    return false;
}

bool CInternetConnectMgr::FtpDownload(const std::string& kRemotePath, const std::string& kLocalPath,
                                      std::vector<uint8_t>* pkMemory, uint64_t uiMaxBytes)
{
    const std::string kObject = m_kBasePath + kRemotePath;
    if (m_hConnection == nullptr)
        return false;
    const DWORD dwFlags = FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD;
    HINTERNET hFile = FtpOpenFileA(m_hConnection, kObject.c_str(), GENERIC_READ, dwFlags, 1);
    if (hFile == nullptr)
    {
        // The server may have dropped an idle connection, so a failed open is tried once more on a
        // new one. Connect replaces m_hConnection and leaves it null on failure, hence the check
        // before the second open.
        if (!Connect())
            PatchAssertReport("internetConnect", __LINE__, "bCheck");
        if (m_hConnection != nullptr)
            hFile = FtpOpenFileA(m_hConnection, kObject.c_str(), GENERIC_READ, dwFlags, 1);
        if (hFile == nullptr)
        {
            LogInternetError("FtpOpenFile");
            InetLogError("can not Ftp Server FileOpen", kObject);
            return false;
        }
    }
    DWORD dwHigh = 0;
    const DWORD dwTotal = FtpGetFileSize(hFile, &dwHigh);
    // Both halves count for the limit: high 1 with low 0 means 4294967296 bytes, although the low
    // half alone would look like an empty file.
    const uint64_t ulTotal = (uint64_t(dwHigh) << 32) | dwTotal;
    if (ulTotal > uiMaxBytes)
    {
        RefuseSize(kObject, ulTotal, uiMaxBytes);
        InternetCloseHandle(hFile);
        return false;
    }
    const bool bOk = pkMemory ? ReceiveToMemory(hFile, kLocalPath, *pkMemory, dwTotal, uiMaxBytes)
                              : ReceiveToFile(hFile, kLocalPath, dwTotal, uiMaxBytes);
    InternetCloseHandle(hFile);
    return bOk;
}

bool CInternetConnectMgr::ReceiveChunks(HINTERNET hFile, const std::string& kObject, uint32_t uiTotal,
                                        uint64_t uiMaxBytes, const std::function<bool(const char*, uint32_t)>& kSink,
                                        uint64_t& uiReceived)
{
    char acChunk[s_dwInetChunk];
    uiReceived = 0;
    for (;;)
    {
        DWORD dwRead = 0;
        if (!InternetReadFile(hFile, acChunk, sizeof(acChunk), &dwRead))
        {
            LogInternetError("InternetReadFile");
            return false;
        }
        // A successful read of zero bytes marks the end of the body. Whether enough arrived is
        // decided by the caller, which compares the count with the announced size.
        if (dwRead == 0)
            return true;
        // Checked before the sink sees the chunk, so nothing past the limit is stored. With a
        // limit of 1500 and full chunks, the first 1024 bytes are taken and the second chunk is
        // refused at 2048; a body of exactly 1500 passes.
        if (uiReceived + dwRead > uiMaxBytes)
        {
            // A chunked body (or a server that sends more than it announced) passed the limit.
            RefuseSize(kObject, uiReceived + dwRead, uiMaxBytes);
            return false;
        }
        if (!kSink(acChunk, dwRead))
            return false;
        uiReceived += dwRead;
        if (m_pfnProgress)
            m_pfnProgress(uiTotal, uint32_t(uiReceived), dwRead);
    }
}

bool CInternetConnectMgr::ReceiveToFile(HINTERNET hFile, const std::string& kLocalPath, uint32_t uiTotal,
                                        uint64_t uiMaxBytes)
{
    const std::string kPartPath = kLocalPath + ".part";
    // CREATE_ALWAYS empties a ".part" file left by an earlier run, so a transfer starts from the
    // first byte and is not resumed.
    HANDLE hLocal =
        CreateFileA(kPartPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hLocal == INVALID_HANDLE_VALUE)
    {
        CreateFolderChain(kPartPath);
        hLocal =
            CreateFileA(kPartPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (hLocal == INVALID_HANDLE_VALUE)
    {
        InetLogError("can not Local FileOpen", kLocalPath);
        return false;
    }

    uint64_t uiReceived = 0;
    const bool bComplete = ReceiveChunks(
        hFile, kLocalPath, uiTotal, uiMaxBytes,
        [&](const char* pcChunk, DWORD dwRead)
        {
            DWORD dwWritten = 0;
            // The written count is compared too, so a short write stops the transfer.
            return WriteFile(hLocal, pcChunk, dwRead, &dwWritten, nullptr) && dwWritten == dwRead;
        },
        uiReceived);
    // The file was opened without sharing, so it must be closed before it can be deleted or
    // renamed below.
    CloseHandle(hLocal);

    const bool bSizeOk = uiTotal == 0 || uiReceived == uiTotal;
    if (!bComplete || !bSizeOk || uiReceived == 0)
    {
        // A read error or a refused size has already logged its own line. This one is for a body
        // that ended early, such as 4096 bytes of an announced 5000.
        if (bComplete && !bSizeOk)
            InetLogError("DownLoad Size", kLocalPath);
        DeleteFileA(kPartPath.c_str());
        return false;
    }
    // The ".part" file lies beside its target, so this is a rename within one folder. The flag is
    // needed to update a file that already exists; if the move fails, the old file stays.
    if (!MoveFileExA(kPartPath.c_str(), kLocalPath.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        InetLogError("can not Local FileOpen", kLocalPath);
        DeleteFileA(kPartPath.c_str());
        return false;
    }
    return true;
}

bool CInternetConnectMgr::ReceiveToMemory(HINTERNET hFile, const std::string& kLocalName, std::vector<uint8_t>& kData,
                                          uint32_t uiTotal, uint64_t uiMaxBytes)
{
    // A repeated attempt gets the same vector, so bytes of an earlier try must go before new ones
    // are appended.
    kData.clear();
    kData.reserve(uiTotal); // at most uiMaxBytes: a larger announced size was refused before the body
    uint64_t uiReceived = 0;
    const bool bComplete = ReceiveChunks(
        hFile, kLocalName, uiTotal, uiMaxBytes,
        [&](const char* pcChunk, DWORD dwRead)
        {
            kData.insert(kData.end(), pcChunk, pcChunk + dwRead);
            return true;
        },
        uiReceived);
    const bool bSizeOk = uiTotal == 0 || kData.size() == uiTotal;
    // Same rules as for a file: read to the end, size as announced if known, and not empty.
    if (!bComplete || !bSizeOk || kData.empty())
    {
        if (bComplete && !bSizeOk)
            InetLogError("DownLoad Size", kLocalName);
        kData.clear();
        return false;
    }
    return true;
}

void CInternetConnectMgr::LogInternetError(const char* pcWhere)
{
    // Read first, because the calls below could overwrite the code.
    const DWORD dwCode = GetLastError();
    char acText[512] = {};
    DWORD dwError = 0;
    DWORD dwLength = sizeof(acText);
    // Fetches the server's own reply text. If it does not fit the buffer the text is dropped, and
    // the line still carries the place and the code.
    if (!InternetGetLastResponseInfoA(&dwError, acText, &dwLength))
        acText[0] = '\0';
    CPatchLogger::GetInstance().Log(LOG_ERORR, std::string(pcWhere) + " " + std::to_string(dwCode) + " " + acText);
}
