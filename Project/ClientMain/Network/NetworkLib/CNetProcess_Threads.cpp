// CNetProcess: the library threads. They only move bytes into and out of the rings and pass slot indexes on;
// the owner hears of everything in OnLoop.
#include "CNetProcess.h"

#include <atomic>

#include "CNetLock.h"
#include "CNetRingBuffer.h"
#include "NetGuard.h"
#include "NetSocketInfo.h"
#include "NetUtil.h"

namespace
{
// Shared by all receive threads, so the limit of 300 log lines holds for them together.
std::atomic<int> g_indexTooBigReports{0};
constexpr int kIndexTooBigReportLimit = 300;
constexpr ULONGLONG kWouldBlockPauseMs = 20;
constexpr int kIdleProbeSeconds = 10;
} // namespace

// The ThreadControl must outlive the thread, which keeps reading its run flag. m_nRunningThreads
// is raised on entry and lowered after the loop returns, so it shows how many threads are still
// inside.
DWORD WINAPI CNetProcess::ThreadEntry(LPVOID parameter)
{
    auto* control = static_cast<ThreadControl*>(parameter);
    CNetProcess* process = control->m_pkProcess;
    ++process->m_nRunningThreads;
    switch (control->m_eKind)
    {
    case eAcceptThread:
        NetGuarded("CNetProcess::AcceptThread()\n", kNetProcessSource, [&] { process->AcceptThread(*control); });
        break;
    case eEventThread:
        NetGuarded("CNetProcess::NetEventThread()\n", kNetProcessSource, [&] { process->NetEventThread(*control); });
        break;
    case eRecvThread:
        NetGuarded("CNetProcess::RecvThread()\n", kNetProcessSource, [&] { process->RecvThread(*control); });
        break;
    case eSendThread:
        // Needs no guard here for its sending work, as SendThread wraps each _SendLoop call
        // itself.
        process->SendThread(*control);
        break;
    case eConnectThread:
        process->ConnectThread(*control);
        break;
    }
    --process->m_nRunningThreads;
    return 0;
}

// Turns accept notices into slots and passes them to _Receipt through m_kConnectedQueue. The wait
// has no timeout, so stopping the thread takes two steps in this order: clear m_dwRun, then signal
// the listen event.
void CNetProcess::AcceptThread(ThreadControl& control)
{
    WSAEVENT listenEvent = m_NetSocket.GetListenEvent();
    while (control.m_dwRun.load())
    {
        const DWORD result = WSAWaitForMultipleEvents(1, &listenEvent, FALSE, WSA_INFINITE, FALSE);
        if (!control.m_dwRun.load())
            break;
        if (result == WSA_WAIT_FAILED)
        {
            // A failed wait returns at once; the pause keeps the loop from spinning at full load.
            Sleep(1);
            continue;
        }
        WSANETWORKEVENTS events{};
        if (WSAEnumNetworkEvents(m_NetSocket.GetListenSocket(), listenEvent, &events) == 0 &&
            (events.lNetworkEvents & FD_ACCEPT) && events.iErrorCode[FD_ACCEPT_BIT] == 0)
        {
            const int slot = m_NetSocket.Accept_Server(&CNetProcess::PrepareAcceptedSlot, this);
            if (slot < 0)
                m_kProcessLog.Write("%s", m_NetSocket.GetErrorText());
            else
                m_kConnectedQueue.PushBack(slot);
        }
        WSAResetEvent(listenEvent);
    }
}

// Serves one block of slots, because a single Winsock wait takes at most 64 events. Thread 0
// starts at slot 0, thread 1 at kSlotsPerEventThread. It reads no data itself: it queues slots for
// RecvThread and _Receipt and requests closes. As in AcceptThread, the wait ends only on a
// signalled event.
void CNetProcess::NetEventThread(ThreadControl& control)
{
    const int first = static_cast<int>(control.m_dwIndex) * kSlotsPerEventThread;
    const DWORD count = static_cast<DWORD>(GetEventThreadSlotCount(control.m_dwIndex));
    WSAEVENT* events = m_NetSocket.GetEvents() + first;
    while (control.m_dwRun.load())
    {
        const DWORD result = WSAWaitForMultipleEvents(count, events, FALSE, WSA_INFINITE, FALSE);
        if (!control.m_dwRun.load())
            break;
        if (result == WSA_WAIT_FAILED)
        {
            Sleep(1);
            continue;
        }
        // Results that name none of this thread's events are skipped, so offset stays a valid
        // index.
        if (result - WSA_WAIT_EVENT_0 >= count)
            continue;
        const DWORD offset = result - WSA_WAIT_EVENT_0;
        const int slot = first + static_cast<int>(offset);
        NetSocketInfo& info = m_NetSocket.GetSlot(slot);
        // Asks again until no notice is left, as new ones can arrive while the last are being
        // handled.
        for (;;)
        {
            // The notices are those of this socket; a close notice counts only while the slot still holds it.
            const SOCKET socket = info.m_hSocket.load();
            WSANETWORKEVENTS network{};
            if (WSAEnumNetworkEvents(socket, events[offset], &network) == SOCKET_ERROR || network.lNetworkEvents == 0)
                break;
            if ((network.lNetworkEvents & FD_CONNECT) && network.iErrorCode[FD_CONNECT_BIT] == 0)
            {
                if (m_Type.m_bListen)
                {
                    const int accepted = m_NetSocket.Accept_Server(&CNetProcess::PrepareAcceptedSlot, this);
                    if (accepted < 0)
                        m_kProcessLog.Write("%s", m_NetSocket.GetErrorText());
                    else
                        m_kConnectedQueue.PushBack(accepted);
                }
                else if (!info.m_byOpen.load())
                {
                    // The rings are emptied before the slot opens, so nothing received for it is lost.
                    ResetRings(slot);
                    if (m_NetSocket.MarkConnected(slot))
                        m_kConnectedQueue.PushBack(slot);
                }
            }
            if ((network.lNetworkEvents & FD_READ) && network.iErrorCode[FD_READ_BIT] == 0)
                m_kRecvReadyQueue.PushBack(slot);
            if ((network.lNetworkEvents & FD_CLOSE) && network.iErrorCode[FD_CLOSE_BIT] == 0 &&
                info.m_hSocket.load() == socket)
                RequestClose(slot);
        }
        WSAResetEvent(events[offset]);
    }
}

// Does one Recv for each queued slot. That is enough, because Winsock signals FD_READ again when a
// receive leaves data behind, and NetEventThread then queues the slot once more.
void CNetProcess::RecvThread(ThreadControl& control)
{
    const int slotCount = m_Type.m_wSocketMaxNum;
    while (control.m_dwRun.load())
    {
        int slot = -1;
        while (control.m_dwRun.load() && m_kRecvReadyQueue.PopFront(&slot))
        {
            if (slot < 0 || slot >= slotCount)
            {
                // fetch_add returns the old count, so the first 300 bad indexes are logged and
                // later ones are dropped silently.
                if (g_indexTooBigReports.fetch_add(1) < kIndexTooBigReportLimit)
                    m_kProcessLog.Write("RecvThread Error[%d] : Index Is Too Big. SocketMax-%d", slot, slotCount);
                continue;
            }
            CNetRingBuffer& ring = m_pRecvBuffer[slot];
            CNetLock guard(ring.GetLock());
            // Checked under the lock, since the slot may have closed between the notice and this
            // point.
            if (!m_NetSocket.GetSlot(slot).m_byOpen.load(std::memory_order_acquire) || ring.IsStopped())
                continue; // closed meanwhile, or closing after an overflow
            const DWORD room = ring.GetWriteRoom();
            int n = 0;
            const bool ok =
                m_NetSocket.Recv(slot, reinterpret_cast<char*>(ring.GetWritePointer()), static_cast<int>(room), &n);
            if (ok && n > 0)
            {
                // GetUsed does not include the new bytes yet. In a ring of 100 with 90 unread,
                // receiving 20 makes 110 and counts as overflow.
                if (ring.GetUsed() + static_cast<DWORD>(n) > ring.GetSize())
                {
                    // The bytes just read are lost, so nothing behind them can be framed any more.
                    ring.Stop();
                    if (RequestClose(slot))
                        m_kProcessLog.Write("RecvThread Error[%d] : Not Enough Recv Buffer. Line:%d Recv:%d Buffer: %d",
                                            slot, m_dwProcessIndex, n, room);
                }
                else
                {
                    ring.CommitWrite(static_cast<DWORD>(n));
                }
            }
            else if (ok || n != WSAEWOULDBLOCK)
            {
                // Reached when the peer has closed, which is a successful receive of 0 bytes, or
                // on an error other than WSAEWOULDBLOCK. On failure n holds the error code, not a
                // byte count.
                RequestClose(slot);
            }
        }
        // Counts rounds in a member shared by the receive threads. Once the old value exceeds the
        // configured number, the thread that sees it resets the counter and sleeps, so an idle
        // loop gives up the processor.
        const DWORD before = m_dwRecvIdleCounter.fetch_add(1);
        if (before > m_Type.m_byRecvIdleRounds)
        {
            m_dwRecvIdleCounter.store(0);
            Sleep(1);
        }
    }
}

// Sweeps all slots in turn and lets _SendLoop send what each ring holds. No event wakes it, so it
// sleeps for 1 ms after a configured number of sweeps.
void CNetProcess::SendThread(ThreadControl& control)
{
    const int slotCount = m_Type.m_wSocketMaxNum;
    DWORD sweeps = 0;
    while (control.m_dwRun.load())
    {
        const ULONGLONG clock = GetNetCurTime();
        for (int slot = 0; slot < slotCount && control.m_dwRun.load(); ++slot)
        {
            NetSocketInfo& info = m_NetSocket.GetSlot(slot);
            if (!info.m_byOpen.load(std::memory_order_acquire))
                continue;
            const ULONGLONG blocked = info.m_ullWouldBlockTime.load();
            // After a would-block the slot rests for 20 ms and is then tried again without waiting
            // for a notice: blocked at 1000, it is skipped through 1020 and tried from 1021 on.
            if (!info.m_byCanSend.load() && clock >= blocked && clock - blocked <= kWouldBlockPauseMs)
                continue;
            info.m_byCanSend.store(1);
            // A failure reported by the guard ends the whole thread, not just this slot's turn.
            if (!NetGuarded("CNetProcess::_SendLoop()\n", kNetProcessSource, [&] { _SendLoop(slot); }))
                return;
        }
        if (++sweeps > m_Type.m_bySendIdleRounds)
        {
            Sleep(1);
            sweeps = 0;
        }
    }
}

// Makes one Send call per visit and holds the ring's lock throughout, because data points into the
// ring or its scratch buffer. LoadSendMsg waits for the same lock meanwhile.
void CNetProcess::_SendLoop(int slot)
{
    CNetRingBuffer& ring = m_pSendBuffer[slot];
    CNetLock guard(ring.GetLock());
    NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    if (!info.m_byOpen.load(std::memory_order_acquire))
        return;
    DWORD length = 0;
    bool error = false;
    const BYTE* data = ring.GetSendData(&length, &error);
    const int seconds = m_nNowSeconds.load();
    if (!data)
    {
        if (error)
        {
            if (RequestClose(slot))
                m_kProcessLog.Write("_SendLoop Error[%d] : GetSendPoint", slot);
            return;
        }
        // An empty ring is left alone until 10 seconds have passed since its last activity.
        if (seconds - ring.GetActivityTime() < kIdleProbeSeconds)
            return;
        length = 0; // a send of nothing finds a dead connection
    }
    static const char kNothing = 0;
    int n = 0;
    if (m_NetSocket.Send(slot, data ? reinterpret_cast<const char*>(data) : &kNothing, static_cast<int>(length), &n))
    {
        // Only the bytes taken by the socket are released: if 300 of 1000 were sent, the other 700
        // go out on a later sweep.
        if (n > 0)
            ring.AdvanceRead(static_cast<DWORD>(n));
        // Also reached after an empty probe, which restarts the 10 seconds.
        ring.SetActivityTime(seconds);
    }
    else if (n == WSAEWOULDBLOCK)
    {
        info.m_byCanSend.store(0);
        info.m_ullWouldBlockTime.store(GetNetCurTime());
        ring.SetActivityTime(seconds);
    }
    else
    {
        RequestClose(slot);
    }
}

// Works through connect requests one at a time, so a slow Connect holds up those behind it, but
// not the main thread.
void CNetProcess::ConnectThread(ThreadControl& control)
{
    while (control.m_dwRun.load())
    {
        int slot = -1;
        while (control.m_dwRun.load() && m_kConnectRequestQueue.PeekFront(&slot))
        {
            const int result =
                m_NetSocket.Connect(slot, reinterpret_cast<const sockaddr*>(&m_pkConnectRequests[slot].m_kAddress));
            m_pkConnectRequests[slot].m_nResult.store(result);
            // The order matters: the result is stored and the old request removed before the slot
            // is published. CompleteAnsyncConnect may read the result as soon as the slot is in
            // the queue.
            m_kConnectRequestQueue.PopFront(nullptr);
            m_kConnectResultQueue.PushBack(slot);
        }
        Sleep(10);
    }
}
