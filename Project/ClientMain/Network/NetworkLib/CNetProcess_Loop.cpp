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

void CNetProcess::OnLoop()
{
    if (!isStarted)
        return;
    NetGuarded("CNetProcess::OnLoop()\n", kNetProcessSource,
               [&]
               {
                   now = GetNetCurTime();
                   nowSeconds.store(static_cast<int>(std::time(nullptr)));
                   NetGuarded("CNetProcess::_Receipt()\n", kNetProcessSource, [&] { _Receipt(); });
                   NetGuarded("CNetProcess::_ForceCloseLoop()\n", kNetProcessSource, [&] { _ForceCloseLoop(); });
                   for (int slot = 0; slot < m_Type.m_wSocketMaxNum; ++slot)
                   {
                       if (m_NetSocket.GetSlot(slot).isOpen.load())
                           NetGuarded("CNetProcess::_PopRecvMsg()\n", kNetProcessSource, [&] { _PopRecvMsg(slot); });
                   }
                   NetGuarded("CNetProcess::CompleteAnsyncConnect()\n", kNetProcessSource,
                              [&] { CompleteAnsyncConnect(); });
               });
}

void CNetProcess::_Receipt()
{
    int slot = -1;
    while (connectedQueue.PopFront(&slot))
    {
        NetSocketInfo& info = m_NetSocket.GetSlot(slot);
        if (m_Type.m_bListen)
            owner->AcceptClientCheck(processIndex, static_cast<DWORD>(slot), info.serial.load());
        else if (!announceQueue.Contains(slot)) // one announcement per connection
            announceQueue.PushBack(slot);
        StartHandshake(slot);
    }

    while (closeQueue.PopFront(&slot))
    {
        const DWORD serial = m_NetSocket.GetSlot(slot).serial.load();
        if (CloseNow(slot))
            owner->OnClose(processIndex, static_cast<DWORD>(slot), serial);
    }

    while (announceQueue.PeekFront(&slot))
    {
        NetSocketInfo& info = m_NetSocket.GetSlot(slot);
        const ULONGLONG opened = info.openTime.load();
        const ULONGLONG elapsed = now > opened ? now - opened : 0;
        if (elapsed <= kAnnounceDelayMs)
            break;
        const bool open = info.isOpen.load() != 0;
        if (open && info.isReady)
        {
            announceQueue.PopFront(nullptr);
            owner->AcceptClientCheck(processIndex, static_cast<DWORD>(slot), info.serial.load());
        }
        else if (elapsed > kHandshakeTimeoutMs)
        {
            announceQueue.PopFront(nullptr);
            RequestClose(slot);
            processLog.Write("Accept Fail : ID-%s m_bAccept-%d m_bNetReady-%d", info.id, open ? 1 : 0, info.isReady);
        }
        else
        {
            break;
        }
    }
}

void CNetProcess::DelayedCloseFn(void* context, DWORD slot, DWORD serial)
{
    auto* process = static_cast<CNetProcess*>(context);
    if (process->m_NetSocket.IsValidSlot(static_cast<int>(slot)) &&
        process->m_NetSocket.GetSlot(static_cast<int>(slot)).serial.load() == serial)
        process->RequestClose(static_cast<int>(slot));
}

void CNetProcess::_ForceCloseLoop()
{
    delayedClose.CheckOnLoop(now, &CNetProcess::DelayedCloseFn, this);
}

void CNetProcess::_PopRecvMsg(int slot)
{
    CNetRingBuffer& ring = m_pRecvBuffer[slot];
    CNetLock guard(ring.GetLock());
    NetSocketInfo& info = m_NetSocket.GetSlot(slot);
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
            processLog.Write("Socket(%d): _PopRecvMsg : Invalid Length = close", slot);
            RequestClose(slot);
            ring.Reset(nowSeconds.load());
            return;
        }
        if (!message)
        {
            if (waiting)
            {
                if (info.partialSince == 0)
                {
                    info.partialSince = now;
                    info.partialBytes = static_cast<int>(ring.GetUsed());
                }
                else if (now > info.partialSince && now - info.partialSince > kPartialTimeoutMs)
                {
                    processLog.Write("Socket(%d): _PopRecvMsg : bMiss = close", slot);
                    RequestClose(slot);
                }
            }
            return;
        }
        info.partialSince = 0;
        const WORD length = static_cast<WORD>(message[0] | (message[1] << 8));
        bool accepted = false;
        const bool ran = NetGuarded("CNetProcess::_InternalPacketProcess()\n", kNetProcessSource,
                                    [&] { accepted = _InternalPacketProcess(slot, message); });
        const bool handled = ran && accepted;
        if (!handled && m_Type.m_bCloseOnBadPacket)
        {
            RequestClose(slot);
            ring.Reset(nowSeconds.load());
            return;
        }
        ring.AdvanceRead(length);
        if (++count > m_Type.m_dwMaxPopPerPass)
            return;
    }
}

void CNetProcess::CompleteAnsyncConnect()
{
    if (!connectRequests)
        return;
    int slot = -1;
    while (connectResultQueue.PopFront(&slot))
        owner->OnConnectResult(processIndex, static_cast<DWORD>(slot), connectRequests[slot].result.load());
}
