// A small HTTP/1.1 server on 127.0.0.1 for the tests of the Internet layer and the patch library: it serves files
// from a map (path -> bytes) with Content-Length and keep-alive, answers 404 for anything else, and records every
// request path and the number of connections. A path can be told to answer with another status, to cut its body
// short, or to send it chunked. Asked as a proxy for an absolute address, it serves the address's path, so a
// program with a built-in server address reaches it through the standard proxy variables. Loopback only; Stop (or the
// destructor) ends every thread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class InetTestServer
{
public:
    enum class Mode
    {
        eNormal,
        eTruncated, // announces the full length, sends half and closes
        eChunked,
        eChunkedCut, // chunked without the last chunk, then closes
        eNoLength    // neither length nor chunks: the body ends with the connection
    };

    InetTestServer()
    {
        m_iListen = socket(AF_INET, SOCK_STREAM, 0);
        int iOne = 1;
        setsockopt(m_iListen, SOL_SOCKET, SO_REUSEADDR, &iOne, sizeof(iOne));
        sockaddr_in kAddress = {};
        kAddress.sin_family = AF_INET;
        kAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        kAddress.sin_port = 0;
        bind(m_iListen, reinterpret_cast<sockaddr*>(&kAddress), sizeof(kAddress));
        listen(m_iListen, 64);
        socklen_t uiLength = sizeof(kAddress);
        getsockname(m_iListen, reinterpret_cast<sockaddr*>(&kAddress), &uiLength);
        m_usPort = ntohs(kAddress.sin_port);
        m_kAcceptThread = std::thread([this] { AcceptLoop(); });
    }

    ~InetTestServer() { Stop(); }

    void Stop()
    {
        if (m_bStop.exchange(true))
            return;
        m_kAcceptThread.join();
        close(m_iListen);
        std::vector<std::thread> kThreads;
        {
            std::lock_guard<std::mutex> kLock(m_kMutex);
            kThreads.swap(m_kConnectionThreads);
        }
        for (std::thread& kThread : kThreads)
            kThread.join();
    }

    unsigned short GetPort() const { return m_usPort; }
    std::string GetBaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_usPort); }

    // kHeaders: extra header lines, each ending in CR LF (a redirect's Location, for example).
    void SetFile(const std::string& kPath, const std::string& kBody, Mode eMode = Mode::eNormal, int iStatus = 200,
                 const std::string& kHeaders = std::string())
    {
        std::lock_guard<std::mutex> kLock(m_kMutex);
        m_kFiles[kPath] = File{kBody, eMode, iStatus, kHeaders};
    }
    void RemoveFile(const std::string& kPath)
    {
        std::lock_guard<std::mutex> kLock(m_kMutex);
        m_kFiles.erase(kPath);
    }

    std::vector<std::string> GetRequests() const
    {
        std::lock_guard<std::mutex> kLock(m_kMutex);
        return m_kRequests;
    }
    void ClearRequests()
    {
        std::lock_guard<std::mutex> kLock(m_kMutex);
        m_kRequests.clear();
    }
    int GetConnectionCount() const { return m_iConnections.load(); }

private:
    struct File
    {
        std::string m_kBody;
        Mode m_eMode = Mode::eNormal;
        int m_iStatus = 200;
        std::string m_kHeaders;
    };

    void AcceptLoop()
    {
        while (!m_bStop.load())
        {
            pollfd kPoll = {m_iListen, POLLIN, 0};
            if (poll(&kPoll, 1, 50) <= 0)
                continue;
            const int iSocket = accept(m_iListen, nullptr, nullptr);
            if (iSocket < 0)
                continue;
            ++m_iConnections;
            std::lock_guard<std::mutex> kLock(m_kMutex);
            m_kConnectionThreads.emplace_back([this, iSocket] { Serve(iSocket); });
        }
    }

    static bool SendAll(int iSocket, const std::string& kBytes)
    {
        size_t uiSent = 0;
        while (uiSent < kBytes.size())
        {
            const ssize_t iResult = send(iSocket, kBytes.data() + uiSent, kBytes.size() - uiSent, MSG_NOSIGNAL);
            if (iResult <= 0)
                return false;
            uiSent += size_t(iResult);
        }
        return true;
    }

    void Serve(int iSocket)
    {
        std::string kPending;
        char acBuffer[4096];
        while (!m_bStop.load())
        {
            const size_t uiEnd = kPending.find("\r\n\r\n");
            if (uiEnd == std::string::npos)
            {
                pollfd kPoll = {iSocket, POLLIN, 0};
                if (poll(&kPoll, 1, 50) <= 0)
                    continue;
                const ssize_t iRead = recv(iSocket, acBuffer, sizeof(acBuffer), 0);
                if (iRead <= 0 || kPending.size() > 65536)
                    break;
                kPending.append(acBuffer, size_t(iRead));
                continue;
            }
            const std::string kHead = kPending.substr(0, uiEnd);
            kPending.erase(0, uiEnd + 4);
            const size_t uiFirstBlank = kHead.find(' ');
            const size_t uiSecondBlank = kHead.find(' ', uiFirstBlank + 1);
            if (uiFirstBlank == std::string::npos || uiSecondBlank == std::string::npos)
                break;
            std::string kPath = kHead.substr(uiFirstBlank + 1, uiSecondBlank - uiFirstBlank - 1);
            if (kPath.rfind("http://", 0) == 0)
            {
                // Asked as a proxy ("GET http://host/path"): the path below the host.
                const size_t uiSlash = kPath.find('/', 7);
                kPath = uiSlash == std::string::npos ? std::string("/") : kPath.substr(uiSlash);
            }
            File kFile;
            bool bFound = false;
            {
                std::lock_guard<std::mutex> kLock(m_kMutex);
                m_kRequests.push_back(kPath);
                auto it = m_kFiles.find(kPath);
                if (it != m_kFiles.end())
                {
                    kFile = it->second;
                    bFound = true;
                }
            }
            if (!bFound)
            {
                kFile.m_iStatus = 404;
                kFile.m_kBody = "not found";
            }
            if (!Answer(iSocket, kFile))
                break;
        }
        close(iSocket);
    }

    // Sends one response; false when the connection is to be closed.
    static bool Answer(int iSocket, const File& kFile)
    {
        std::string kHead = "HTTP/1.1 " + std::to_string(kFile.m_iStatus) + " X\r\n" + kFile.m_kHeaders;
        const std::string& kBody = kFile.m_kBody;
        switch (kFile.m_eMode)
        {
        case Mode::eNormal:
            return SendAll(iSocket, kHead + "Content-Length: " + std::to_string(kBody.size()) + "\r\n\r\n" + kBody);
        case Mode::eTruncated:
            SendAll(iSocket, kHead + "Content-Length: " + std::to_string(kBody.size()) + "\r\n\r\n" +
                                 kBody.substr(0, kBody.size() / 2));
            return false;
        case Mode::eChunked:
        case Mode::eChunkedCut:
        {
            std::string kOut = kHead + "Transfer-Encoding: chunked\r\n\r\n";
            for (size_t i = 0; i < kBody.size(); i += 7)
            {
                const std::string kPiece = kBody.substr(i, 7);
                char acSize[16];
                std::snprintf(acSize, sizeof(acSize), "%zx\r\n", kPiece.size());
                kOut += acSize + kPiece + "\r\n";
            }
            if (kFile.m_eMode == Mode::eChunked)
                return SendAll(iSocket, kOut + "0\r\n\r\n");
            SendAll(iSocket, kOut);
            return false;
        }
        case Mode::eNoLength:
            SendAll(iSocket, kHead + "Connection: close\r\n\r\n" + kBody);
            return false;
        }
        return false;
    }

    int m_iListen = -1;
    unsigned short m_usPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_iConnections{0};
    std::thread m_kAcceptThread;
    mutable std::mutex m_kMutex;
    std::vector<std::thread> m_kConnectionThreads;
    std::map<std::string, File> m_kFiles;
    std::vector<std::string> m_kRequests;
};
