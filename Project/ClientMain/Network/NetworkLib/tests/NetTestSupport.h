// Helpers of the network library's tests: a recording owner, the settable clock (NetFakeClock.h), a scratch folder, and
// helpers to read log files and pump two library objects until a condition holds.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "CNetWork.h"
#include "NetFakeClock.h"
#include "NetUtil.h"

namespace nettest
{
struct Received
{
    DWORD slot;
    BYTE family;
    BYTE subtype;
    std::vector<BYTE> payload;
};

// Records every owner event; optionally answers each message by echoing it back with subtype + 1.
class RecordingOwner : public CNetWork
{
public:
    bool OnReceive(DWORD processIndex, DWORD socketIndex, const BYTE* message, const BYTE* payload,
                   DWORD payloadLength) override
    {
        received.push_back({socketIndex, message[2], message[3], std::vector<BYTE>(payload, payload + payloadLength)});
        if (echo)
        {
            const BYTE header[2] = {message[2], static_cast<BYTE>(message[3] + 1)};
            Send(processIndex, socketIndex, header, payload, static_cast<WORD>(payloadLength));
        }
        return receiveResult;
    }
    void AcceptClientCheck(DWORD, DWORD socketIndex, DWORD serial) override
    {
        accepted.push_back(socketIndex);
        acceptTimes.push_back(GetNetCurTime());
    }
    void OnClose(DWORD, DWORD socketIndex, DWORD) override { closed.push_back(socketIndex); }
    void OnConnectResult(DWORD, DWORD socketIndex, int result) override
    {
        connectResults.push_back({socketIndex, result});
    }

    std::vector<Received> received;
    std::vector<DWORD> accepted;
    std::vector<ULONGLONG> acceptTimes;
    std::vector<DWORD> closed;
    std::vector<std::pair<DWORD, int>> connectResults;
    bool echo = false;
    bool receiveResult = true;
};

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
    {
        path =
            std::filesystem::temp_directory_path() / ("netlib_" + name + "_" + std::to_string(GetCurrentProcessId()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string str() const { return path.string(); }
    std::filesystem::path path;
};

inline std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// All log text of a folder, every file appended.
inline std::string ReadLogs(const std::filesystem::path& folder)
{
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        all += ReadAll(entry.path());
    return all;
}

// Runs OnLoop of the given objects until `done` holds or the time runs out; returns whether it held.
inline bool PumpUntil(const std::vector<CNetWork*>& nets, const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (CNetWork* net : nets)
            net->OnLoop();
        if (done())
            return true;
        Sleep(1);
    }
    return false;
}

inline DWORD Loopback()
{
    return 0x0100007Fu; // 127.0.0.1 in network byte order
}
} // namespace nettest
