// CInternetConnectMgr: fetches files from the patch server. Opened once with the server's address, account and
// port; then downloads one file at a time (remote path below the server's base path) to a local path over HTTP,
// HTTPS or FTP, reporting progress through callbacks.
//
// A download succeeds only when the whole file arrived: status 200 and exactly Content-Length bytes (or a
// complete chunked body) over HTTP, the announced size over FTP, and at least one byte. The file is written to
// "<local>.part" and renamed over the local path only then, so a cut-off transfer never replaces a good file.
// The connection stays open between files: the session keeps one connection to the server alive for the whole
// patch run; DownloadFile reconnects only to retry a failed file.
// An account (user or password) is sent only over HTTPS; with a plain scheme the manager refuses to connect.
// Every download has a byte limit: a file of a release may not exceed what its list entry allows (its listed size
// plus the overhead of a ZIP holding it alone, ZipDownloadLimit), lists and version heads not ListDownloadCap. A
// larger answer is refused by its Content-Length (or FTP size) before the body, or as soon as the bytes received
// pass the limit; it is not asked for again.
//
// Threads: one thread (the launcher's patch thread); callbacks run on it.
// Failure: bool results, every failure logged at LOG_ERORR with the message texts of the key named in the code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef void* HINTERNET;

class CInternetConnectMgr
{
public:
    enum ServiceType
    {
        eServiceNone = 0,
        eServiceFtp = 1,
        eServiceHttp = 3
    };

    // Progress: total size (0 when unknown), bytes received so far, bytes of this chunk.
    typedef std::function<void(uint32_t, uint32_t, uint32_t)> ProgressCallback;
    typedef std::function<void()> RequestCallback;

    CInternetConnectMgr() = default;
    ~CInternetConnectMgr();
    CInternetConnectMgr(const CInternetConnectMgr&) = delete;
    CInternetConnectMgr& operator=(const CInternetConnectMgr&) = delete;

    void SetProgressCallback(ProgressCallback pfnCallback) { m_pfnProgress = std::move(pfnCallback); }
    void SetRequestCallback(RequestCallback pfnCallback) { m_pfnRequest = std::move(pfnCallback); }

    // Parses the address (a scheme-less address is tried as "ftp://", then "http://"), keeps the base path (the
    // address's path without its trailing "/") and connects; an FTP server that cannot be reached is tried once
    // more over HTTP on port 80. Port 0 takes the address's port. False while a connection exists.
    bool OpenServer(const std::string& kUrl, const std::string& kUser, const std::string& kPassword, int iPort,
                    bool bPassive);
    // Opens a new session and connection (up to 11 attempts); false when none came about.
    bool Connect();
    void Disconnect();

    // The most bytes a list or a version head may have.
    static const uint64_t ListDownloadCap = 64ull << 20;
    // The most bytes the ZIP of one listed file may have: the listed size, the headers and records of a ZIP that
    // holds the file alone under its bare name (ZIP64 records and a data descriptor included), and a margin for
    // stored blocks of a compressor that could not shrink the data.
    static uint64_t ZipDownloadLimit(uint32_t uiListedSize, const std::string& kBareName);

    // Downloads base path + remote path to the local path, at most uiMaxBytes bytes; a failed attempt is retried
    // twice, each after a reconnect (an answer over the limit is not).
    bool DownloadFile(const std::string& kRemotePath, const std::string& kLocalPath,
                      uint64_t uiMaxBytes = ListDownloadCap);
    // DownloadFile plus the LOG_DOWNLOAD line "DownLoad: <file name>" on success.
    bool DownloadFileLogged(const std::string& kRemotePath, const std::string& kLocalPath,
                            uint64_t uiMaxBytes = ListDownloadCap);

    // DownloadFileLogged into memory: the bytes replace kData's (cleared on failure); the local name only names
    // the download in the log.
    bool DownloadToMemory(const std::string& kRemotePath, const std::string& kLocalName, std::vector<uint8_t>& kData,
                          uint64_t uiMaxBytes);

    // True when the server is reached over HTTPS (certificate and host name verified by the transport).
    bool IsVerifiedSecure() const { return m_eService == eServiceHttp && m_bSecure; }
    bool IsConnected() const { return m_hConnection != nullptr; }
    ServiceType GetService() const { return m_eService; }
    const std::string& GetServerName() const { return m_kServerName; }
    const std::string& GetBasePath() const { return m_kBasePath; }
    uint16_t GetPort() const { return m_usPort; }

    // Splits an address as OpenServer does (scheme-less: "ftp://" first, then "http://"). False when no form
    // parses; the out values are then unchanged.
    static bool ParseServerUrl(const std::string& kUrl, ServiceType& eService, bool& bSecure, std::string& kServer,
                               std::string& kPath, uint16_t& usPort);

private:
    // With pkMemory the body goes there instead of to the local path.
    bool DownloadInto(const std::string& kRemotePath, const std::string& kLocalPath, std::vector<uint8_t>* pkMemory,
                      uint64_t uiMaxBytes);
    bool HttpDownload(const std::string& kRemotePath, const std::string& kLocalPath, std::vector<uint8_t>* pkMemory,
                      uint64_t uiMaxBytes);
    bool FtpDownload(const std::string& kRemotePath, const std::string& kLocalPath, std::vector<uint8_t>* pkMemory,
                     uint64_t uiMaxBytes);
    // Reads the body of an open request or FTP file into "<local>.part" and renames it; uiTotal 0 = unknown
    // (the transport then checks completeness itself). More than uiMaxBytes stops the transfer.
    bool ReceiveToFile(HINTERNET hFile, const std::string& kLocalPath, uint32_t uiTotal, uint64_t uiMaxBytes);
    bool ReceiveToMemory(HINTERNET hFile, const std::string& kLocalName, std::vector<uint8_t>& kData, uint32_t uiTotal,
                         uint64_t uiMaxBytes);
    // Reads the body chunk by chunk to its end, handing each chunk to kSink and reporting progress; uiReceived counts
    // the bytes the sink took. False when a read fails, the sink refuses a chunk or the body passes uiMaxBytes.
    bool ReceiveChunks(HINTERNET hFile, const std::string& kObject, uint32_t uiTotal, uint64_t uiMaxBytes,
                       const std::function<bool(const char*, uint32_t)>& kSink, uint64_t& uiReceived);
    // Logs an answer over the limit and marks the download as not to be retried.
    void RefuseSize(const std::string& kObject, uint64_t uiSize, uint64_t uiMaxBytes);
    void LogInternetError(const char* pcWhere);

    ProgressCallback m_pfnProgress;
    RequestCallback m_pfnRequest;
    HINTERNET m_hSession = nullptr;
    HINTERNET m_hConnection = nullptr;
    std::string m_kUrl;
    ServiceType m_eService = eServiceNone;
    bool m_bSecure = false;
    std::string m_kServerName;
    std::string m_kObjectPath;
    uint16_t m_usPort = 0;
    std::string m_kUser;
    std::string m_kPassword;
    std::string m_kBasePath;
    bool m_bPassive = false;
    int m_iReconnectCount = 0;
    bool m_bSizeRefused = false;
};
