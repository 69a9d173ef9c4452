/*
 * Gives the owner one object through which it drives its connection sets by number. Open builds an
 * array of CNetProcess, and the calls that name a set look it up through GetProcess, turn away a
 * bad index, and pass the work to the set or its socket table. OnLoop runs the sets in index order
 * and then the owner's hook. The Winsock start-up made in the constructor has to outlast the sets,
 * so Shutdown stops and frees them before it releases Winsock and the log.
 */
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
    : m_dwProcessCount(0), m_pkProcesses(nullptr), m_szClientName{}, m_szLogFolder{}, m_pkSystemLog(nullptr),
      m_bSocketsStarted(false)
{
    // Without Winsock 2.0 the program ends here, so code after construction can rely on it. A
    // different negotiated version was still a successful start-up, which is why that path calls
    // WSACleanup before exiting.
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0)
        std::exit(0);
    if (data.wVersion != MAKEWORD(2, 0))
    {
        WSACleanup();
        std::exit(0);
    }
    m_bSocketsStarted = true;
}

CNetWork::~CNetWork()
{
    // The derived part of the object is already destroyed here, so a virtual call made during this
    // Shutdown would reach the defaults of this class. An owner that needs its own overrides
    // called must run Shutdown earlier.
    Shutdown();
}

void CNetWork::OnLoopHook() {}

bool CNetWork::OnReceive(DWORD, DWORD, const BYTE*, const BYTE*, DWORD)
{
    // Accepts by default, since false would count as a failed message and could close the socket
    // under m_bCloseOnBadPacket.
    return true;
}

void CNetWork::AcceptClientCheck(DWORD, DWORD, DWORD) {}

void CNetWork::OnClose(DWORD, DWORD, DWORD) {}

void CNetWork::OnConnectResult(DWORD, DWORD, int) {}

bool CNetWork::Open(DWORD count, const NetProcessConfig* configs, const char* name, const char* folder)
{
    // There is no reopening: a second call changes nothing (the count must keep describing the sets that
    // exist) and reports failure.
    if (m_pkProcesses)
        return false;
    std::snprintf(m_szClientName, sizeof m_szClientName, "%s", name ? name : "");
    // The log can already exist when an earlier Open returned false after creating it; that log
    // and its folder are then kept.
    if (!m_pkSystemLog)
    {
        std::snprintf(m_szLogFolder, sizeof m_szLogFolder, "%s", folder ? folder : ".\\NetLog");
        // An existing folder makes this call fail without consequence. Only the last part of the
        // path is created.
        CreateDirectoryA(m_szLogFolder, nullptr);
        char logName[512];
        std::snprintf(logName, sizeof logName, "%s\\%s_Sys%d.log", m_szLogFolder, m_szClientName, GetDateStamp());
        m_pkSystemLog = new CNetLogFile;
        m_pkSystemLog->Open(logName, 1, 1, 1, 1);
    }
    if (count > 0 && !configs)
        return false;
    // A count of 0 still gives a non-null array, so the library counts as open and a later Open is
    // refused.
    m_pkProcesses = new (std::nothrow) CNetProcess[count];
    if (!m_pkProcesses)
        return false;
    // Set before the sets start, so that GetProcess and Shutdown cover them all even when one
    // fails. After such a failure the array stays, earlier sets remain started, and Shutdown has
    // to clear them.
    m_dwProcessCount = count;
    for (DWORD i = 0; i < count; ++i)
    {
        if (!m_pkProcesses[i].Start(i, &configs[i], this))
            return false;
    }
    return true;
}

CNetProcess* CNetWork::GetProcess(DWORD processIndex)
{
    return m_pkProcesses && processIndex < m_dwProcessCount ? &m_pkProcesses[processIndex] : nullptr;
}

int CNetWork::Connect(DWORD processIndex, DWORD socketIndex, DWORD address, WORD port)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process || !process->IsStarted())
        return -1;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    // The address is already in network order, so only the port is swapped: 3724 is 0x0E8C and
    // goes out as the bytes 0E 8C.
    target.sin_addr.s_addr = address;
    // With a connect thread, 0 means only that the request was queued, and the outcome comes later
    // through OnConnectResult. Without one, the connect runs on the calling thread and its own
    // result is returned.
    if (process->GetConfig().m_bConnectThread)
        return process->RequestConnect(static_cast<int>(socketIndex), &target) ? 0 : -1;
    return process->GetSocketTable().Connect(static_cast<int>(socketIndex), reinterpret_cast<const sockaddr*>(&target));
}

bool CNetWork::Close(DWORD processIndex, DWORD socketIndex, bool delayed)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process)
        return false;
    // When the delayed close is not taken on, the request falls through to the ordinary close.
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
    // One guard covers the whole pass: a fault in one set skips the remaining sets and the hook
    // until the next call.
    NetGuarded("CNetWork::OnLoop()", kNetWorkSource,
               [&]
               {
                   for (DWORD i = 0; m_pkProcesses && i < m_dwProcessCount; ++i)
                       m_pkProcesses[i].OnLoop();
                   OnLoopHook();
               });
}

void CNetWork::Shutdown()
{
    if (m_pkProcesses)
    {
        // Every set is stopped before any is destroyed, and both happen while Winsock and the
        // system log still exist. Pointers and flag are cleared on the way, so a second call, such
        // as the destructor's, does nothing.
        for (DWORD i = 0; i < m_dwProcessCount; ++i)
            m_pkProcesses[i].Stop();
        delete[] m_pkProcesses;
        m_pkProcesses = nullptr;
    }
    m_dwProcessCount = 0;
    if (m_bSocketsStarted)
    {
        WSACleanup();
        m_bSocketsStarted = false;
    }
    delete m_pkSystemLog;
    m_pkSystemLog = nullptr;
}

bool CNetWork::SetSocketID(DWORD processIndex, DWORD socketIndex, const char* text, int length)
{
    CNetProcess* process = GetProcess(processIndex);
    // The ID field has 20 bytes, so 19 characters fit and the terminator then lands in id[19].
    // Longer text is refused here, whereas SetSocketIDText cuts it short. The text needs no
    // terminator of its own.
    if (!process || !process->IsStarted() || !process->GetSocketTable().IsValidSlot(static_cast<int>(socketIndex)) ||
        !text || length < 0 || length >= 20)
        return false;
    char* id = process->GetSocketTable().GetSlot(static_cast<int>(socketIndex)).m_szID;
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
    char* id = process->GetSocketTable().GetSlot(static_cast<int>(socketIndex)).m_szID;
    std::snprintf(id, 20, "%s", text); // bounded: the field holds 19 characters
    return true;
}

DWORD CNetWork::GetPeerIP(DWORD processIndex, DWORD socketIndex, char* out)
{
    CNetProcess* process = GetProcess(processIndex);
    if (!process || !process->IsStarted() || !process->GetSocketTable().IsValidSlot(static_cast<int>(socketIndex)))
        return 0;
    NetSocketInfo& info = process->GetSocketTable().GetSlot(static_cast<int>(socketIndex));
    // Accept_Server stores the peer address before the flag's release store, so this acquire load
    // makes the address visible too.
    if (!info.m_byOpen.load(std::memory_order_acquire))
        return 0;
    const in_addr address = info.m_kPeerAddress.sin_addr;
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
    // The address must be in network byte order, because it is matched against the raw sin_addr of
    // an accepted peer.
    return process && process->IsStarted() && process->GetSocketTable().AddNextConnectIP(address);
}

void CNetWork::ReceiptAll()
{
    for (DWORD i = 0; m_pkProcesses && i < m_dwProcessCount; ++i)
    {
        if (m_pkProcesses[i].IsStarted())
            m_pkProcesses[i]._Receipt();
    }
}
