#include "CNetWork.h"

#include <winsock2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CNetLogFile.h"
#include "CNetProcess.h"
#include "CNetRingBuffer.h"
#include "NetGuard.h"
#include "NetSocketInfo.h"
#include "NetUtil.h"

CNetWork::CNetWork()
    : processCount(0), processes(nullptr), clientName{}, logFolder{}, systemLog(nullptr), socketsStarted(false)
{
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0)
        std::exit(0);
    if (data.wVersion != MAKEWORD(2, 0))
    {
        WSACleanup();
        std::exit(0);
    }
    socketsStarted = true;
}

CNetWork::~CNetWork()
{
    Shutdown();
}

void CNetWork::OnLoopHook() {}

bool CNetWork::OnReceive(DWORD, DWORD, const BYTE*, const BYTE*, DWORD)
{
    return true;
}

void CNetWork::AcceptClientCheck(DWORD, DWORD, DWORD) {}

void CNetWork::OnClose(DWORD, DWORD, DWORD) {}

void CNetWork::OnConnectResult(DWORD, DWORD, int) {}

bool CNetWork::Open(DWORD count, const NetProcessConfig* configs, const char* name, const char* folder)
{
    processCount = count;
    std::snprintf(clientName, sizeof clientName, "%s", name ? name : "");
    if (!systemLog)
    {
        std::snprintf(logFolder, sizeof logFolder, "%s", folder ? folder : ".\\NetLog");
        CreateDirectoryA(logFolder, nullptr);
        char logName[512];
        std::snprintf(logName, sizeof logName, "%s\\%s_Sys%d.log", logFolder, clientName, GetDateStamp());
        systemLog = new CNetLogFile;
        systemLog->Open(logName, 1, 1, 1, 1);
    }
    if (processes)
        return true;
    if (count > 0 && !configs)
        return false;
    processes = new (std::nothrow) CNetProcess[count];
    if (!processes)
        return false;
    for (DWORD i = 0; i < count; ++i)
    {
        if (!processes[i].Start(i, &configs[i], this))
            return false;
    }
    return true;
}

CNetProcess* CNetWork::GetProcess(DWORD processIndex)
{
    return processes && processIndex < processCount ? &processes[processIndex] : nullptr;
}

int CNetWork::Connect(DWORD processIndex, DWORD socketIndex, DWORD address, WORD port)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process || !process->IsStarted())
        return -1;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = address;
    if (process->GetConfig().m_bConnectThread)
        return process->RequestConnect(static_cast<int>(socketIndex), &target) ? 0 : -1;
    return process->GetSocketTable().Connect(static_cast<int>(socketIndex), reinterpret_cast<const sockaddr*>(&target));
}

bool CNetWork::Close(DWORD processIndex, DWORD socketIndex, bool delayed)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process)
        return false;
    if (delayed && process->AddDelayedClose(static_cast<int>(socketIndex)))
        return true;
    return process->RequestClose(static_cast<int>(socketIndex));
}

bool CNetWork::Send(DWORD processIndex, DWORD socketIndex, const BYTE header[2], const void* payload, WORD length)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process)
        return false;
    return process->LoadSendMsg(static_cast<int>(socketIndex), header, payload, length);
}

bool CNetWork::IsConnected(DWORD processIndex, DWORD socketIndex)
{
    CNetProcess* process = GetProcess(processIndex);
    return process && process->IsConnected(static_cast<int>(socketIndex));
}

void CNetWork::OnLoop()
{
    NetGuarded("CNetWork::OnLoop()", kNetWorkSource,
               [&]
               {
                   for (DWORD i = 0; processes && i < processCount; ++i)
                       processes[i].OnLoop();
                   OnLoopHook();
               });
}

void CNetWork::Shutdown()
{
    if (processes)
    {
        for (DWORD i = 0; i < processCount; ++i)
            processes[i].Stop();
        delete[] processes;
        processes = nullptr;
    }
    processCount = 0;
    if (socketsStarted)
    {
        WSACleanup();
        socketsStarted = false;
    }
    delete systemLog;
    systemLog = nullptr;
}

bool CNetWork::SetSocketID(DWORD processIndex, DWORD socketIndex, const char* text, int length)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process || !process->IsStarted() || !process->GetSocketTable().IsValidSlot(static_cast<int>(socketIndex)) ||
        !text || length < 0 || length >= 20)
        return false;
    char* id = process->GetSocketTable().GetSlot(static_cast<int>(socketIndex)).id;
    std::memcpy(id, text, static_cast<size_t>(length));
    id[length] = '\0';
    return true;
}

bool CNetWork::SetSocketIDText(DWORD processIndex, DWORD socketIndex, const char* text)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process || !process->IsStarted() || !process->GetSocketTable().IsValidSlot(static_cast<int>(socketIndex)) ||
        !text)
        return false;
    char* id = process->GetSocketTable().GetSlot(static_cast<int>(socketIndex)).id;
    std::snprintf(id, 20, "%s", text); // bounded: the field holds 19 characters
    return true;
}

DWORD CNetWork::GetPeerIP(DWORD processIndex, DWORD socketIndex, char* out)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process || !process->IsStarted() || !process->GetSocketTable().IsValidSlot(static_cast<int>(socketIndex)))
        return 0;
    NetSocketInfo& info = process->GetSocketTable().GetSlot(static_cast<int>(socketIndex));
    if (!info.isOpen.load(std::memory_order_acquire))
        return 0;
    const in_addr address = info.peerAddress.sin_addr;
    if (out)
        std::strcpy(out, inet_ntoa(address));
    return address.s_addr;
}

int CNetWork::GetOpenSocketCount(DWORD processIndex)
{
    CNetProcess* process = GetProcess(processIndex);
    return process && process->IsStarted() ? process->GetSocketTable().GetOpenCount() : 0;
}

bool CNetWork::CanSend(DWORD processIndex, DWORD socketIndex, WORD length)
{
    CNetProcess* process = GetProcess(processIndex);
    return process && process->CanSend(static_cast<int>(socketIndex), length);
}

bool CNetWork::SetCryptModes(DWORD processIndex, int recvMode, int sendMode)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process)
        return false;
    process->SetCryptModes(recvMode, sendMode);
    return true;
}

bool CNetWork::AddNextConnectIP(DWORD processIndex, DWORD address)
{
    CNetProcess* process = GetProcess(processIndex);
    return process && process->IsStarted() && process->GetSocketTable().AddNextConnectIP(address);
}

void CNetWork::ReceiptAll()
{
    for (DWORD i = 0; processes && i < processCount; ++i)
    {
        if (processes[i].IsStarted())
            processes[i]._Receipt();
    }
}
