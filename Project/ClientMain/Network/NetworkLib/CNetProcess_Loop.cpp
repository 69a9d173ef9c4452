// CNetProcess: the main-thread pass that turns the threads' results into calls of the owner.
#include "CNetProcess.h"

#include <ctime>

#include "CNetLock.h"
#include "CNetRingBuffer.h"
#include "CNetWork.h"
#include "NetGuard.h"
#include "NetMsgHeader.h"
#include "NetSocketInfo.h"
#include "NetUtil.h"

// Reads the clock once, so the steps of a pass all measure against the same m_ullNow. New
// connections and closes are handled before any message is popped. Each step, and each slot's
// messages, has its own NetGuarded call, so a fault caught in one slot does not end the pass for
// the others.
void CNetProcess::OnLoop()
{
    if (!m_dwStarted)
        return;
    NetGuarded("CNetProcess::OnLoop()\n", kNetProcessSource,
               [&]
               {
                   m_ullNow = GetNetCurTime();
                   m_nNowSeconds.store(static_cast<int>(std::time(nullptr)));
                   NetGuarded("CNetProcess::_Receipt()\n", kNetProcessSource, [&] { _Receipt(); });
                   NetGuarded("CNetProcess::_ForceCloseLoop()\n", kNetProcessSource, [&] { _ForceCloseLoop(); });
                   for (int slot = 0; slot < m_Type.m_wSocketMaxNum; ++slot)
                   {
                       if (m_NetSocket.GetSlot(slot).m_byOpen.load())
                           NetGuarded("CNetProcess::_PopRecvMsg()\n", kNetProcessSource, [&] { _PopRecvMsg(slot); });
                   }
                   NetGuarded("CNetProcess::CompleteAnsyncConnect()\n", kNetProcessSource,
                              [&] { CompleteAnsyncConnect(); });
               });
}

// Drains the queues filled by the other threads: connections first, then closes, then
// announcements that are due. On the listening side a slot that opened and closed between two
// passes is therefore still reported to the owner before its OnClose.
void CNetProcess::_Receipt()
{
    int slot = -1;
    while (m_kConnectedQueue.PopFront(&slot))
    {
        NetSocketInfo& info = m_NetSocket.GetSlot(slot);
        // A listener's owner hears of the connection at once, before the key is sent. On the
        // connecting side the slot waits in m_kAnnounceQueue until the handshake has made it
        // ready.
        if (m_Type.m_bListen)
            m_pkOwner->AcceptClientCheck(m_dwProcessIndex, static_cast<DWORD>(slot), info.m_dwSerial.load());
        else if (!m_kAnnounceQueue.Contains(slot)) // one announcement per connection
            m_kAnnounceQueue.PushBack(slot);
        StartHandshake(slot);
    }

    while (m_kCloseQueue.PopFront(&slot))
    {
        // Read before CloseNow, so OnClose gets the serial of the connection that was closed,
        // whatever CloseNow does to the slot.
        const DWORD serial = m_NetSocket.GetSlot(slot).m_dwSerial.load();
        // A close asked for an earlier connection of the slot leaves the one it holds now alone.
        if (serial != m_padwCloseSerials[slot].load())
            continue;
        if (CloseNow(slot))
            m_pkOwner->OnClose(m_dwProcessIndex, static_cast<DWORD>(slot), serial);
    }

    // Only the front entry is looked at. A slot that is too young or still shaking hands ends the
    // loop, and those behind it wait for a later pass.
    while (m_kAnnounceQueue.PeekFront(&slot))
    {
        NetSocketInfo& info = m_NetSocket.GetSlot(slot);
        const ULONGLONG opened = info.m_ullOpenTime.load();
        // An open time later than m_ullNow counts as 0 elapsed. The unsigned subtraction would
        // otherwise wrap to a huge value and exceed both limits at once.
        const ULONGLONG elapsed = m_ullNow > opened ? m_ullNow - opened : 0;
        if (elapsed <= kAnnounceDelayMs)
            break;
        const bool open = info.m_byOpen.load() != 0;
        if (open && info.m_byReady)
        {
            // The entry leaves the queue before the owner is called, so a callback that fails is
            // not repeated on the next pass.
            m_kAnnounceQueue.PopFront(nullptr);
            m_pkOwner->AcceptClientCheck(m_dwProcessIndex, static_cast<DWORD>(slot), info.m_dwSerial.load());
        }
        else if (elapsed > kHandshakeTimeoutMs)
        {
            m_kAnnounceQueue.PopFront(nullptr);
            RequestClose(slot);
            m_kProcessLog.Write("Accept Fail : ID-%s m_bAccept-%d m_bNetReady-%d", info.m_szID, open ? 1 : 0,
                                info.m_byReady);
        }
        else
        {
            break;
        }
    }
}

// The context is the CNetProcess that _ForceCloseLoop passes in. The serial ties the delayed close
// to one connection: if it was asked for serial 7 and the slot now holds serial 8, nothing
// happens.
void CNetProcess::DelayedCloseFn(void* context, DWORD slot, DWORD serial)
{
    auto* process = static_cast<CNetProcess*>(context);
    if (process->m_NetSocket.IsValidSlot(static_cast<int>(slot)) &&
        process->m_NetSocket.GetSlot(static_cast<int>(slot)).m_dwSerial.load() == serial)
        process->RequestClose(static_cast<int>(slot));
}

void CNetProcess::_ForceCloseLoop()
{
    m_kDelayedClose.CheckOnLoop(m_ullNow, &CNetProcess::DelayedCloseFn, this);
}

// Holds the ring's lock for the whole loop, the owner's OnReceive included, because the message
// pointer may point into the ring. RecvThread waits for the same lock before it writes, so a slow
// handler delays receiving.
void CNetProcess::_PopRecvMsg(int slot)
{
    CNetRingBuffer& ring = m_pRecvBuffer[slot];
    CNetLock guard(ring.GetLock());
    NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    // RecvThread stops a ring after losing bytes. It stays unread until a Reset clears the mark.
    if (ring.IsStopped())
        return;
    DWORD count = 0;
    for (;;)
    {
        bool waiting = false;
        bool invalid = false;
        BYTE* message = ring.PeekMessage(&waiting, &invalid);
        if (invalid)
        {
            // A length that can never be satisfied: the stream is lost, so is the connection.
            m_kProcessLog.Write("Socket(%d): _PopRecvMsg : Invalid Length = close", slot);
            RequestClose(slot);
            // Drops the remaining bytes, so the next pass does not meet the same bad length again.
            ring.Reset(m_nNowSeconds.load());
            return;
        }
        if (!message)
        {
            if (waiting)
            {
                // Zero means that no partial message is pending. The first pass that finds one
                // notes the time, later passes compare with it, and each complete message sets it
                // back to zero.
                if (info.m_ullPartialSince == 0)
                {
                    info.m_ullPartialSince = m_ullNow;
                    info.m_nPartialBytes = static_cast<int>(ring.GetUsed());
                }
                else if (m_ullNow > info.m_ullPartialSince && m_ullNow - info.m_ullPartialSince > kPartialTimeoutMs)
                {
                    m_kProcessLog.Write("Socket(%d): _PopRecvMsg : bMiss = close", slot);
                    RequestClose(slot);
                }
            }
            return;
        }
        info.m_ullPartialSince = 0;
        // Taken before the handler runs, since the handler gets a writable pointer and the read
        // position must move by the original length.
        const WORD length = static_cast<WORD>(message[0] | (message[1] << 8));
        bool accepted = false;
        const bool ran = NetGuarded("CNetProcess::_InternalPacketProcess()\n", kNetProcessSource,
                                    [&] { accepted = _InternalPacketProcess(slot, message); });
        // A fault caught by the guard counts like a rejected message. Without m_bCloseOnBadPacket
        // the message is just skipped.
        const bool handled = ran && accepted;
        if (!handled && m_Type.m_bCloseOnBadPacket)
        {
            RequestClose(slot);
            ring.Reset(m_nNowSeconds.load());
            return;
        }
        ring.AdvanceRead(length);
        // Bounds the work for one slot per pass. What is left stays in the ring for the next one.
        if (++count > m_Type.m_dwMaxPopPerPass)
            return;
    }
}

// ConnectThread stores m_nResult before it queues the slot, so the result read here belongs to a
// finished attempt.
void CNetProcess::CompleteAnsyncConnect()
{
    if (!m_pkConnectRequests)
        return;
    int slot = -1;
    while (m_kConnectResultQueue.PopFront(&slot))
        m_pkOwner->OnConnectResult(m_dwProcessIndex, static_cast<DWORD>(slot),
                                   m_pkConnectRequests[slot].m_nResult.load());
}
