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
    : m_dwProcessIndex(0), m_dwRecvIdleCounter(0), m_dwStarted(0), m_dwEventThreadCount(0), m_pkOwner(nullptr),
      m_pRecvBuffer(nullptr), m_pSendBuffer(nullptr), m_padwCloseSerials(nullptr), m_pkConnectRequests(nullptr),
      m_pbySendScratch(nullptr), m_pbyRecvScratch(nullptr), m_ullNow(0), m_nNowSeconds(0), m_nRunningThreads(0)
{
}

// Stop does nothing for a set that is not started, so Release is called here as well; after a real
// Stop it finds null pointers.
CNetProcess::~CNetProcess()
{
    Stop();
    Release();
}

// Undoes a half-finished Start and returns false, so that Start can return its result directly.
// The message box blocks the calling thread until it is dismissed. No threads may be running yet,
// because Release frees what they use.
bool CNetProcess::Fail(const char* text)
{
    MessageBoxA(nullptr, text, "ERROR", MB_OK);
    Release();
    return false;
}

// Builds everything the threads touch (queues, socket table, rings, requests) before the first
// thread is created. Failures up to that point go through Fail, later ones through Stop, which
// also joins the threads already running.
bool CNetProcess::Start(DWORD index, const NetProcessConfig* config, CNetWork* netOwner, bool runThreads)
{
    if (m_dwStarted || !config || !netOwner)
        return false;
    m_dwProcessIndex = index;
    m_pkOwner = netOwner;
    m_dwRecvIdleCounter = 0;
    m_Type = *config;
    // The name is used as a %s argument below, so it must end inside its array whatever the caller
    // passed.
    m_Type.m_szLineName[sizeof m_Type.m_szLineName - 1] = '\0';
    m_ullNow = GetNetCurTime();
    m_nNowSeconds = static_cast<int>(std::time(nullptr));

    char name[512];
    std::snprintf(name, sizeof name, "%s\\%s_%s_System%d.log", m_pkOwner->GetLogFolder(), m_pkOwner->GetClientName(),
                  m_Type.m_szLineName, GetDateStamp());
    // The log is opened ahead of the checks so that a socket table failure can already be written
    // to it.
    m_kProcessLog.Open(name, 1, 0, 1, 1);

    // The event thread array is sized from this maximum; more slots could need more threads than
    // it has entries.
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
    m_kConnectedQueue.Init(slotCount * 100);
    m_kCloseQueue.Init(slotCount * 10);
    m_kRecvReadyQueue.Init(slotCount * 100);
    m_kAnnounceQueue.Init(slotCount * 10);
    // Rounds up, because one thread can wait on at most 64 events: 64 slots need one thread, 65
    // slots give (65 + 63) / 64 = 2.
    m_dwEventThreadCount = (slotCount + kSlotsPerEventThread - 1) / kSlotsPerEventThread;

    char errText[1024] = "";
    if (!m_NetSocket.SetSocket(&m_Type, errText, runThreads))
    {
        // The error text is read before Fail, whose Release destroys the socket table that holds
        // it.
        m_kProcessLog.Write("%s", m_NetSocket.GetErrorText());
        return Fail("if(!m_NetSocket.SetSocket(&m_Type, szErrMsg))");
    }

    m_pRecvBuffer = new (std::nothrow) CNetRingBuffer[slotCount];
    if (!m_pRecvBuffer)
        return Fail("if(!m_pRecvBuffer)");
    m_pSendBuffer = new (std::nothrow) CNetRingBuffer[slotCount];
    if (!m_pSendBuffer)
        return Fail("if(!m_pSendBuffer)");
    // All rings of one direction are given the same scratch buffer, so it has to live as long as
    // the rings do; Release deletes the rings first.
    m_pbyRecvScratch = new (std::nothrow) BYTE[m_Type.m_dwRecvRingSize];
    m_pbySendScratch = new (std::nothrow) BYTE[m_Type.m_dwSendRingSize];
    if (!m_pbyRecvScratch || !m_pbySendScratch)
        return Fail("if(!m_pRecvBuffer)");
    m_padwCloseSerials = new (std::nothrow) std::atomic<DWORD>[slotCount] {};
    if (!m_padwCloseSerials)
        return Fail("if(!m_padwCloseSerials)");
    for (int i = 0; i < slotCount; ++i)
    {
        if (!m_pRecvBuffer[i].Create(m_Type.m_dwRecvRingSize, m_Type.m_dwRecvRingSize, m_pbyRecvScratch))
            return Fail("if(!m_pRecvBuffer)");
        if (!m_pSendBuffer[i].Create(m_Type.m_dwSendRingSize, m_Type.m_dwSendRingSize, m_pbySendScratch))
            return Fail("if(!m_pSendBuffer)");
    }

    // Derived from the modes, whatever the caller's configuration said; mode 2 in either direction
    // is enough. SetCryptModes keeps the same rule.
    m_Type.m_bKeyExchange = (m_Type.m_nRecvCryptMode == 2 || m_Type.m_nSendCryptMode == 2) ? 1 : 0;

    // A listening set never gets a connect thread. Its request array stays null, which is what
    // makes RequestConnect refuse.
    if (m_Type.m_bListen)
        m_Type.m_bConnectThread = 0;
    if (m_Type.m_bConnectThread)
    {
        m_pkConnectRequests = new (std::nothrow) ConnectRequest[slotCount];
        if (!m_pkConnectRequests)
            return Fail("if(!m_pSendBuffer)");
        for (int i = 0; i < slotCount; ++i)
        {
            m_pkConnectRequests[i].m_kAddress = sockaddr_in{};
            m_pkConnectRequests[i].m_nResult.store(0);
        }
        // One entry per slot is enough here, since RequestConnect refuses a slot that is already
        // waiting.
        m_kConnectRequestQueue.Init(slotCount);
        m_kConnectResultQueue.Init(slotCount);
    }
    m_kDelayedClose.Init(slotCount * 10, CNetDelayedClose::kCheckIntervalMs);
    // Set before any thread starts: the request functions refuse while it is 0, and Stop would
    // return at once instead of joining threads after a failed start.
    m_dwStarted = 1;

    if (runThreads)
    {
        // The && chain skips every further StartThread once one has failed.
        bool started = true;
        if (m_Type.m_bListen)
            started = started && StartThread(m_kAcceptThread, eAcceptThread, 0);
        for (DWORD k = 0; k < m_dwEventThreadCount; ++k)
            started = started && StartThread(m_akEventThreads[k], eEventThread, k);
        for (DWORD k = 0; k < m_Type.m_byRecvThreadNum; ++k)
            started = started && StartThread(m_akRecvThreads[k], eRecvThread, k);
        started = started && StartThread(m_kSendThread, eSendThread, 0);
        if (m_Type.m_bConnectThread)
            started = started && StartThread(m_kConnectThread, eConnectThread, 0);
        if (!started)
        {
            m_kProcessLog.Write("CNetProcess::Start : CreateThread Failure");
            Stop();
            return false;
        }
    }
    return true;
}

// The control block is filled and its run flag set before CreateThread, because the new thread may
// read them at once. The block is passed by address, so it must stay in place until the thread is
// joined.
bool CNetProcess::StartThread(ThreadControl& control, ThreadKind kind, DWORD index)
{
    control.m_pkProcess = this;
    control.m_eKind = kind;
    control.m_dwIndex = index;
    control.m_dwRun.store(1);
    control.m_hThread = CreateThread(nullptr, 0, &CNetProcess::ThreadEntry, &control, 0, nullptr);
    if (!control.m_hThread)
    {
        control.m_dwRun.store(0);
        return false;
    }
    return true;
}

// The last thread gets what is left over. With 100 slots, thread 0 serves 64, thread 1 serves 100
// - 64 = 36, and thread 2 does not exist and yields 0.
int CNetProcess::GetEventThreadSlotCount(DWORD thread) const
{
    if (thread >= m_dwEventThreadCount)
        return 0;
    const int first = static_cast<int>(thread) * kSlotsPerEventThread;
    const int rest = m_Type.m_wSocketMaxNum - first;
    return rest < kSlotsPerEventThread ? rest : kSlotsPerEventThread;
}

// Clears every run flag, wakes the threads that wait on events, and joins them all.
void CNetProcess::StopThreads()
{
    // All flags are cleared before any thread is woken, so that a woken thread finds its flag at 0
    // rather than going back to wait.
    auto clear = [](ThreadControl& control) { control.m_dwRun.store(0); };
    clear(m_kAcceptThread);
    for (ThreadControl& control : m_akEventThreads)
        clear(control);
    for (ThreadControl& control : m_akRecvThreads)
        clear(control);
    clear(m_kSendThread);
    clear(m_kConnectThread);

    if (m_kAcceptThread.m_hThread && m_NetSocket.GetListenEvent() != WSA_INVALID_EVENT)
        WSASetEvent(m_NetSocket.GetListenEvent());
    for (DWORD k = 0; k < m_dwEventThreadCount; ++k)
    {
        // Thread k serves the slots from k * 64 on, so thread 1 is woken through the event of slot
        // 64.
        if (m_akEventThreads[k].m_hThread)
            WSASetEvent(m_NetSocket.GetEvent(static_cast<int>(k) * kSlotsPerEventThread));
    }
    // A blocking connect in progress is cut short so that the connect thread can leave.
    if (m_kConnectThread.m_hThread)
    {
        for (int i = 0; i < m_Type.m_wSocketMaxNum; ++i)
        {
            NetSocketInfo& info = m_NetSocket.GetSlot(i);
            const SOCKET s = info.m_hSocket.load();
            // A socket that exists but is not open yet is taken as a connect in progress. shutdown
            // leaves the handle valid, so its number cannot be reused while the connect thread
            // still works with it.
            if (s != INVALID_SOCKET && !info.m_byOpen.load())
                shutdown(s, SD_BOTH);
        }
    }

    auto join = [](ThreadControl& control)
    {
        if (control.m_hThread)
        {
            // Waits without limit, so StopThreads must not run on one of these threads, nor under
            // a lock that one of them needs in order to finish.
            WaitForSingleObject(control.m_hThread, INFINITE);
            CloseHandle(control.m_hThread);
            control.m_hThread = nullptr;
        }
    };
    join(m_kAcceptThread);
    for (ThreadControl& control : m_akEventThreads)
        join(control);
    for (ThreadControl& control : m_akRecvThreads)
        join(control);
    join(m_kSendThread);
    join(m_kConnectThread);
}

// Connections are closed first, then the threads are joined, and only then is memory freed, since
// the threads work on the rings and queues until they end. The started flag falls last; a second
// call returns at once.
void CNetProcess::Stop()
{
    if (!m_dwStarted)
        return;
    for (int i = 0; i < m_Type.m_wSocketMaxNum; ++i)
    {
        if (m_NetSocket.GetSlot(i).m_byOpen.load())
            CloseNow(i);
    }
    StopThreads();
    Release();
    m_kProcessLog.Close();
    m_dwStarted = 0;
}

// Frees whatever Start created; the threads are gone by now.
void CNetProcess::Release()
{
    // Runs after a failed Start, from Stop and again from the destructor, so each pointer is set
    // to null once its memory is gone.
    m_NetSocket.Destroy();
    delete[] m_pRecvBuffer;
    m_pRecvBuffer = nullptr;
    delete[] m_pSendBuffer;
    m_pSendBuffer = nullptr;
    delete[] m_pbyRecvScratch;
    m_pbyRecvScratch = nullptr;
    delete[] m_pbySendScratch;
    m_pbySendScratch = nullptr;
    delete[] m_pkConnectRequests;
    m_pkConnectRequests = nullptr;
    delete[] m_padwCloseSerials;
    m_padwCloseSerials = nullptr;
    m_kConnectedQueue.Destroy();
    m_kCloseQueue.Destroy();
    m_kRecvReadyQueue.Destroy();
    m_kAnnounceQueue.Destroy();
    m_kConnectRequestQueue.Destroy();
    m_kConnectResultQueue.Destroy();
    m_kDelayedClose.Destroy();
}

// Null before Start, after Release and for an invalid slot. The pointer must not be kept beyond
// Stop, which deletes the ring.
CNetRingBuffer* CNetProcess::GetRecvRing(int slot)
{
    return m_pRecvBuffer && m_NetSocket.IsValidSlot(slot) ? &m_pRecvBuffer[slot] : nullptr;
}

CNetRingBuffer* CNetProcess::GetSendRing(int slot)
{
    return m_pSendBuffer && m_NetSocket.IsValidSlot(slot) ? &m_pSendBuffer[slot] : nullptr;
}

// Empties both rings for a new connection, with the same start time in each. The locks are taken
// one after the other, never together. The slot is not checked, so callers must pass a valid one
// of a started set.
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

// A static function has no object of its own, so the context pointer carries the process.
void CNetProcess::PrepareAcceptedSlot(void* context, int slot)
{
    static_cast<CNetProcess*>(context)->ResetRings(slot);
}

bool CNetProcess::RequestClose(int slot)
{
    if (!m_dwStarted || !m_padwCloseSerials || !m_NetSocket.IsValidSlot(slot))
        return false;
    const NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    // The serial is read before the open check. If the connection is replaced in between, say 7 by
    // 8, the request carries the old 7 and cannot hit the new connection.
    const DWORD serial = info.m_dwSerial.load();
    if (!info.m_byOpen.load())
        return false;
    // False therefore also means that a close is already waiting; the serial stored for that
    // request is left alone.
    if (m_kCloseQueue.Contains(slot))
        return false;
    // Stored before the push, because the main thread may take the index as soon as it is queued.
    m_padwCloseSerials[slot].store(serial);
    return m_kCloseQueue.PushBack(slot);
}

// Only queues the closes, unlike Stop, which closes at once; slots that are not open are passed
// over by RequestClose.
void CNetProcess::RequestCloseAll()
{
    for (int i = 0; i < m_Type.m_wSocketMaxNum; ++i)
        RequestClose(i);
}

bool CNetProcess::RequestConnect(int slot, const sockaddr_in* address)
{
    if (!m_dwStarted || !m_pkConnectRequests || !address || !m_NetSocket.IsValidSlot(slot))
        return false;
    if (m_kConnectRequestQueue.Contains(slot) || m_NetSocket.GetSlot(slot).m_byOpen.load())
        return false;
    // The address is complete before the slot is queued, and a waiting slot was refused above, so
    // a queued request keeps its address.
    m_pkConnectRequests[slot].m_kAddress = *address;
    return m_kConnectRequestQueue.PushBack(slot);
}

// Closes the slot's socket under both of its ring locks, so that no receive or send is using the socket (or
// its number) meanwhile.
bool CNetProcess::CloseNow(int slot)
{
    if (!m_pRecvBuffer || !m_NetSocket.IsValidSlot(slot) || !m_NetSocket.GetSlot(slot).m_byOpen.load())
        return false;
    // Receive lock first, then send lock. Code that needs both must keep this order, or two
    // threads could block each other.
    CNetLock recvGuard(m_pRecvBuffer[slot].GetLock());
    CNetLock sendGuard(m_pSendBuffer[slot].GetLock());
    m_NetSocket.CloseSlot(slot);
    return true;
}

bool CNetProcess::AddDelayedClose(int slot)
{
    if (!m_dwStarted || !m_NetSocket.IsValidSlot(slot))
        return false;
    // The serial is stored with the slot so that a later connection in the same slot can be told
    // from this one when the delay ends.
    return m_kDelayedClose.Add(static_cast<DWORD>(slot), m_NetSocket.GetSlot(slot).m_dwSerial.load());
}

bool CNetProcess::IsConnected(int slot)
{
    if (!m_dwStarted || !m_NetSocket.IsValidSlot(slot))
        return false;
    const NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    // An open socket alone does not count as connected; the slot must be marked ready too.
    return info.m_byOpen.load() && info.m_byReady;
}

bool CNetProcess::CanSend(int slot, WORD length)
{
    if (!m_dwStarted || !m_NetSocket.IsValidSlot(slot))
        return false;
    // The frame of a game message, block included, is what has to fit.
    const DWORD header = m_Type.m_nSendCryptMode != 0 ? kNetHeaderSize + kNetBlockSize : kNetHeaderSize;
    CNetLock guard(m_pSendBuffer[slot].GetLock());
    // An exact fit counts as fitting. The answer holds only for this moment, as a frame loaded
    // afterwards can take the room.
    return static_cast<DWORD>(length) + header <= m_pSendBuffer[slot].GetFree();
}

void CNetProcess::SetCryptModes(int recvMode, int sendMode)
{
    m_Type.m_nRecvCryptMode = recvMode;
    m_Type.m_nSendCryptMode = sendMode;
    // Recomputed so that the flag follows the modes: (0, 2) gives 1, (1, 1) gives 0.
    m_Type.m_bKeyExchange = (recvMode == 2 || sendMode == 2) ? 1 : 0;
}

bool CNetProcess::DebugOpenSlot(int slot)
{
    if (!m_dwStarted || !m_NetSocket.IsValidSlot(slot) || m_NetSocket.GetSlot(slot).m_byOpen.load())
        return false;
    // The rings are emptied before the slot is marked connected, so the new connection cannot see
    // bytes of the previous one.
    ResetRings(slot);
    if (!m_NetSocket.MarkConnected(slot))
        return false;
    return m_kConnectedQueue.PushBack(slot);
}

bool CNetProcess::DebugFeedRecv(int slot, const void* bytes, DWORD length)
{
    if (!m_dwStarted || !m_NetSocket.IsValidSlot(slot) || !bytes)
        return false;
    CNetRingBuffer& ring = m_pRecvBuffer[slot];
    // Held from the open check to the write; CloseNow needs the same lock, so the slot cannot be
    // closed by it in between.
    CNetLock guard(ring.GetLock());
    if (!m_NetSocket.GetSlot(slot).m_byOpen.load())
        return false;
    if (ring.IsStopped())
        return false;
    // The block is taken whole or not at all. With a size of 1000 and 900 bytes used, 100 more
    // pass the first test and 101 do not; the length must also fit the write room.
    if (ring.GetUsed() + length > ring.GetSize() || length > ring.GetWriteRoom())
    {
        // Stopped at once, as the close is only queued and later bytes would otherwise follow a
        // gap in the stream.
        ring.Stop();
        // Logged only when this call queued the close, so a slot already waiting to be closed adds
        // no second line.
        if (RequestClose(slot))
            m_kProcessLog.Write("RecvThread Error[%d] : Not Enough Recv Buffer. Line:%d Recv:%d Buffer: %d", slot,
                                m_dwProcessIndex, length, ring.GetWriteRoom());
        return false;
    }
    return ring.Write(bytes, length);
}

// Takes at most max bytes and leaves the rest for the next call: with 300 on offer and a max of
// 100, 200 remain. A result of 0 does not tell an empty ring from a read error.
DWORD CNetProcess::DebugTakeSent(int slot, BYTE* out, DWORD max)
{
    if (!m_dwStarted || !m_NetSocket.IsValidSlot(slot) || !out)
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
    // Advanced only by what was copied, and after the copy, since the data pointer belongs to the
    // ring.
    ring.AdvanceRead(taken);
    return taken;
}
