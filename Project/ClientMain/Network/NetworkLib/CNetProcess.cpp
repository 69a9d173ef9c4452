// CNetProcess: start, stop, close and connect requests, and the debug drive.
#include "CNetProcess.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "CNetLock.h"
#include "CNetRingBuffer.h"
#include "CNetWork.h"
#include "NetMsgHeader.h"
#include "NetSocketInfo.h"
#include "NetUtil.h"

CNetProcess::CNetProcess()
    : processIndex(0), recvIdleCounter(0), isStarted(0), eventThreadCount(0), owner(nullptr), m_pRecvBuffer(nullptr),
      m_pSendBuffer(nullptr), connectRequests(nullptr), sendScratch(nullptr), recvScratch(nullptr), now(0),
      nowSeconds(0), runningThreads(0)
{
}

CNetProcess::~CNetProcess()
{
    Stop();
    Release();
}

bool CNetProcess::Fail(const char* text)
{
    MessageBoxA(nullptr, text, "ERROR", MB_OK);
    Release();
    return false;
}

bool CNetProcess::Start(DWORD index, const NetProcessConfig* config, CNetWork* netOwner, bool runThreads)
{
    if (isStarted || !config || !netOwner)
        return false;
    processIndex = index;
    owner = netOwner;
    recvIdleCounter = 0;
    m_Type = *config;
    m_Type.m_szLineName[sizeof m_Type.m_szLineName - 1] = '\0';
    now = GetNetCurTime();
    nowSeconds = static_cast<int>(std::time(nullptr));

    char name[512];
    std::snprintf(name, sizeof name, "%s\\%s_%s_System%d.log", owner->GetLogFolder(), owner->GetClientName(),
                  m_Type.m_szLineName, GetDateStamp());
    processLog.Open(name, 1, 0, 1, 1);

    if (m_Type.m_wSocketMaxNum > kNetRealSocketMax)
        return Fail("m_Type.m_wSocketMaxNum > real_socket_max");
    if (m_Type.m_byRecvThreadNum > kNetRecvThreadMax)
        return Fail("m_Type.m_byRecvThreadNum > recv_thread_max");
    // A set without slots or rings could never carry a message.
    if (m_Type.m_wSocketMaxNum == 0)
        return Fail("m_Type.m_wSocketMaxNum == 0");
    if (m_Type.m_dwRecvRingSize < kNetHeaderSize || m_Type.m_dwSendRingSize < kNetHeaderSize)
        return Fail("m_Type ring size < header size");

    const int slotCount = m_Type.m_wSocketMaxNum;
    connectedQueue.Init(slotCount * 100);
    closeQueue.Init(slotCount * 10);
    recvReadyQueue.Init(slotCount * 100);
    announceQueue.Init(slotCount * 10);
    eventThreadCount = (slotCount + kSlotsPerEventThread - 1) / kSlotsPerEventThread;

    char errText[1024] = "";
    if (!m_NetSocket.SetSocket(&m_Type, errText, runThreads))
    {
        processLog.Write("%s", m_NetSocket.GetErrorText());
        return Fail("if(!m_NetSocket.SetSocket(&m_Type, szErrMsg))");
    }

    m_pRecvBuffer = new (std::nothrow) CNetRingBuffer[slotCount];
    if (!m_pRecvBuffer)
        return Fail("if(!m_pRecvBuffer)");
    m_pSendBuffer = new (std::nothrow) CNetRingBuffer[slotCount];
    if (!m_pSendBuffer)
        return Fail("if(!m_pSendBuffer)");
    recvScratch = new (std::nothrow) BYTE[m_Type.m_dwRecvRingSize];
    sendScratch = new (std::nothrow) BYTE[m_Type.m_dwSendRingSize];
    if (!recvScratch || !sendScratch)
        return Fail("if(!m_pRecvBuffer)");
    for (int i = 0; i < slotCount; ++i)
    {
        if (!m_pRecvBuffer[i].Create(m_Type.m_dwRecvRingSize, m_Type.m_dwRecvRingSize, recvScratch))
            return Fail("if(!m_pRecvBuffer)");
        if (!m_pSendBuffer[i].Create(m_Type.m_dwSendRingSize, m_Type.m_dwSendRingSize, sendScratch))
            return Fail("if(!m_pSendBuffer)");
    }

    m_Type.m_bKeyExchange = (m_Type.m_nRecvCryptMode == 2 || m_Type.m_nSendCryptMode == 2) ? 1 : 0;

    if (m_Type.m_bListen)
        m_Type.m_bConnectThread = 0;
    if (m_Type.m_bConnectThread)
    {
        connectRequests = new (std::nothrow) ConnectRequest[slotCount];
        if (!connectRequests)
            return Fail("if(!m_pSendBuffer)");
        for (int i = 0; i < slotCount; ++i)
        {
            connectRequests[i].address = sockaddr_in{};
            connectRequests[i].result.store(0);
        }
        connectRequestQueue.Init(slotCount);
        connectResultQueue.Init(slotCount);
    }
    delayedClose.Init(slotCount * 10, CNetDelayedClose::kCheckIntervalMs);
    isStarted = 1;

    if (runThreads)
    {
        bool started = true;
        if (m_Type.m_bListen)
            started = started && StartThread(acceptThread, eAcceptThread, 0);
        for (DWORD k = 0; k < eventThreadCount; ++k)
            started = started && StartThread(eventThreads[k], eEventThread, k);
        for (DWORD k = 0; k < m_Type.m_byRecvThreadNum; ++k)
            started = started && StartThread(recvThreads[k], eRecvThread, k);
        started = started && StartThread(sendThread, eSendThread, 0);
        if (m_Type.m_bConnectThread)
            started = started && StartThread(connectThread, eConnectThread, 0);
        if (!started)
        {
            processLog.Write("CNetProcess::Start : CreateThread Failure");
            Stop();
            return false;
        }
    }
    return true;
}

bool CNetProcess::StartThread(ThreadControl& control, ThreadKind kind, DWORD index)
{
    control.process = this;
    control.kind = kind;
    control.index = index;
    control.run.store(1);
    control.handle = CreateThread(nullptr, 0, &CNetProcess::ThreadEntry, &control, 0, nullptr);
    if (!control.handle)
    {
        control.run.store(0);
        return false;
    }
    return true;
}

int CNetProcess::GetEventThreadSlotCount(DWORD thread) const
{
    if (thread >= eventThreadCount)
        return 0;
    const int first = static_cast<int>(thread) * kSlotsPerEventThread;
    const int rest = m_Type.m_wSocketMaxNum - first;
    return rest < kSlotsPerEventThread ? rest : kSlotsPerEventThread;
}

// Clears every run flag, wakes the threads that wait on events, and joins them all.
void CNetProcess::StopThreads()
{
    auto clear = [](ThreadControl& control) { control.run.store(0); };
    clear(acceptThread);
    for (ThreadControl& control : eventThreads)
        clear(control);
    for (ThreadControl& control : recvThreads)
        clear(control);
    clear(sendThread);
    clear(connectThread);

    if (acceptThread.handle && m_NetSocket.GetListenEvent() != WSA_INVALID_EVENT)
        WSASetEvent(m_NetSocket.GetListenEvent());
    for (DWORD k = 0; k < eventThreadCount; ++k)
    {
        if (eventThreads[k].handle)
            WSASetEvent(m_NetSocket.GetEvent(static_cast<int>(k) * kSlotsPerEventThread));
    }
    // A blocking connect in progress is cut short so that the connect thread can leave.
    if (connectThread.handle)
    {
        for (int i = 0; i < m_Type.m_wSocketMaxNum; ++i)
        {
            NetSocketInfo& info = m_NetSocket.GetSlot(i);
            const SOCKET s = info.sock.load();
            if (s != INVALID_SOCKET && !info.isOpen.load())
                shutdown(s, SD_BOTH);
        }
    }

    auto join = [](ThreadControl& control)
    {
        if (control.handle)
        {
            WaitForSingleObject(control.handle, INFINITE);
            CloseHandle(control.handle);
            control.handle = nullptr;
        }
    };
    join(acceptThread);
    for (ThreadControl& control : eventThreads)
        join(control);
    for (ThreadControl& control : recvThreads)
        join(control);
    join(sendThread);
    join(connectThread);
}

void CNetProcess::Stop()
{
    if (!isStarted)
        return;
    for (int i = 0; i < m_Type.m_wSocketMaxNum; ++i)
    {
        if (m_NetSocket.GetSlot(i).isOpen.load())
            CloseNow(i);
    }
    StopThreads();
    Release();
    processLog.Close();
    isStarted = 0;
}

// Frees whatever Start created; the threads are gone by now.
void CNetProcess::Release()
{
    m_NetSocket.Destroy();
    delete[] m_pRecvBuffer;
    m_pRecvBuffer = nullptr;
    delete[] m_pSendBuffer;
    m_pSendBuffer = nullptr;
    delete[] recvScratch;
    recvScratch = nullptr;
    delete[] sendScratch;
    sendScratch = nullptr;
    delete[] connectRequests;
    connectRequests = nullptr;
    connectedQueue.Destroy();
    closeQueue.Destroy();
    recvReadyQueue.Destroy();
    announceQueue.Destroy();
    connectRequestQueue.Destroy();
    connectResultQueue.Destroy();
    delayedClose.Destroy();
}

CNetRingBuffer* CNetProcess::GetRecvRing(int slot)
{
    return m_pRecvBuffer && m_NetSocket.IsValidSlot(slot) ? &m_pRecvBuffer[slot] : nullptr;
}

CNetRingBuffer* CNetProcess::GetSendRing(int slot)
{
    return m_pSendBuffer && m_NetSocket.IsValidSlot(slot) ? &m_pSendBuffer[slot] : nullptr;
}

void CNetProcess::ResetRings(int slot)
{
    const int seconds = static_cast<int>(std::time(nullptr));
    {
        CNetLock guard(m_pRecvBuffer[slot].GetLock());
        m_pRecvBuffer[slot].Reset(seconds);
    }
    CNetLock guard(m_pSendBuffer[slot].GetLock());
    m_pSendBuffer[slot].Reset(seconds);
}

void CNetProcess::PrepareAcceptedSlot(void* context, int slot)
{
    static_cast<CNetProcess*>(context)->ResetRings(slot);
}

bool CNetProcess::RequestClose(int slot)
{
    if (!isStarted || !m_NetSocket.IsValidSlot(slot) || !m_NetSocket.GetSlot(slot).isOpen.load())
        return false;
    if (closeQueue.Contains(slot))
        return false;
    return closeQueue.PushBack(slot);
}

void CNetProcess::RequestCloseAll()
{
    for (int i = 0; i < m_Type.m_wSocketMaxNum; ++i)
        RequestClose(i);
}

bool CNetProcess::RequestConnect(int slot, const sockaddr_in* address)
{
    if (!isStarted || !connectRequests || !address || !m_NetSocket.IsValidSlot(slot))
        return false;
    if (connectRequestQueue.Contains(slot) || m_NetSocket.GetSlot(slot).isOpen.load())
        return false;
    connectRequests[slot].address = *address;
    return connectRequestQueue.PushBack(slot);
}

// Closes the slot's socket under both of its ring locks, so that no receive or send is using the socket (or
// its number) meanwhile.
bool CNetProcess::CloseNow(int slot)
{
    if (!m_pRecvBuffer || !m_NetSocket.IsValidSlot(slot) || !m_NetSocket.GetSlot(slot).isOpen.load())
        return false;
    CNetLock recvGuard(m_pRecvBuffer[slot].GetLock());
    CNetLock sendGuard(m_pSendBuffer[slot].GetLock());
    m_NetSocket.CloseSlot(slot);
    return true;
}

bool CNetProcess::AddDelayedClose(int slot)
{
    if (!isStarted || !m_NetSocket.IsValidSlot(slot))
        return false;
    return delayedClose.Add(static_cast<DWORD>(slot), m_NetSocket.GetSlot(slot).serial.load());
}

bool CNetProcess::IsConnected(int slot)
{
    if (!isStarted || !m_NetSocket.IsValidSlot(slot))
        return false;
    const NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    return info.isOpen.load() && info.isReady;
}

bool CNetProcess::CanSend(int slot, WORD length)
{
    if (!isStarted || !m_NetSocket.IsValidSlot(slot))
        return false;
    // The frame of a game message, block included, is what has to fit.
    const DWORD header = m_Type.m_nSendCryptMode != 0 ? kNetHeaderSize + kNetBlockSize : kNetHeaderSize;
    CNetLock guard(m_pSendBuffer[slot].GetLock());
    return static_cast<DWORD>(length) + header <= m_pSendBuffer[slot].GetFree();
}

void CNetProcess::SetCryptModes(int recvMode, int sendMode)
{
    m_Type.m_nRecvCryptMode = recvMode;
    m_Type.m_nSendCryptMode = sendMode;
    m_Type.m_bKeyExchange = (recvMode == 2 || sendMode == 2) ? 1 : 0;
}

bool CNetProcess::DebugOpenSlot(int slot)
{
    if (!isStarted || !m_NetSocket.IsValidSlot(slot) || m_NetSocket.GetSlot(slot).isOpen.load())
        return false;
    ResetRings(slot);
    if (!m_NetSocket.MarkConnected(slot))
        return false;
    return connectedQueue.PushBack(slot);
}

bool CNetProcess::DebugFeedRecv(int slot, const void* bytes, DWORD length)
{
    if (!isStarted || !m_NetSocket.IsValidSlot(slot) || !bytes)
        return false;
    CNetRingBuffer& ring = m_pRecvBuffer[slot];
    CNetLock guard(ring.GetLock());
    if (!m_NetSocket.GetSlot(slot).isOpen.load())
        return false;
    if (ring.IsStopped())
        return false;
    if (ring.GetUsed() + length > ring.GetSize() || length > ring.GetWriteRoom())
    {
        ring.Stop();
        if (RequestClose(slot))
            processLog.Write("RecvThread Error[%d] : Not Enough Recv Buffer. Line:%d Recv:%d Buffer: %d", slot,
                             processIndex, length, ring.GetWriteRoom());
        return false;
    }
    return ring.Write(bytes, length);
}

DWORD CNetProcess::DebugTakeSent(int slot, BYTE* out, DWORD max)
{
    if (!isStarted || !m_NetSocket.IsValidSlot(slot) || !out)
        return 0;
    CNetRingBuffer& ring = m_pSendBuffer[slot];
    CNetLock guard(ring.GetLock());
    DWORD length = 0;
    bool error = false;
    const BYTE* data = ring.GetSendData(&length, &error);
    if (!data)
        return 0;
    const DWORD taken = length < max ? length : max;
    std::memcpy(out, data, taken);
    ring.AdvanceRead(taken);
    return taken;
}
