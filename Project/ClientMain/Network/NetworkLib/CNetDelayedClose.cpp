/*
 * Holds close requests in a fixed table whose indices move between a free queue and a pending
 * queue. Init must succeed before Add accepts anything, and CheckOnLoop has to be called regularly
 * to carry out what is due.
 */
#include "CNetDelayedClose.h"

#include <new>

#include "NetUtil.h"

CNetDelayedClose::~CNetDelayedClose()
{
    Destroy();
}

bool CNetDelayedClose::Init(int count, DWORD intervalMs)
{
    if (m_pkEntries || count <= 0)
        return false;
    m_pkEntries = new (std::nothrow) Entry[count];
    if (!m_pkEntries || !m_kPending.Init(count) || !m_kFreeEntries.Init(count))
    {
        Destroy();
        return false;
    }
    m_nCapacity = count;
    for (int i = 0; i < count; ++i)
        m_kFreeEntries.PushBack(i);
    m_kTimer.Init(intervalMs);
    return true;
}

void CNetDelayedClose::Destroy()
{
    delete[] m_pkEntries;
    m_pkEntries = nullptr;
    m_nCapacity = 0;
    m_kPending.Destroy();
    m_kFreeEntries.Destroy();
}

bool CNetDelayedClose::Add(DWORD slot, DWORD serial)
{
    int index = -1;
    if (!m_pkEntries || !m_kFreeEntries.PopFront(&index))
        return false;
    m_pkEntries[index] = Entry{slot, serial, GetNetCurTime()};
    // This push has room, because the pending queue is as large as the table and an index is in
    // one queue at a time.
    m_kPending.PushBack(index);
    return true;
}

void CNetDelayedClose::CheckOnLoop(ULONGLONG now, CloseFn close, void* context)
{
    if (!m_pkEntries || !m_kTimer.IsDue())
        return;
    int index = -1;
    while (m_kPending.PeekFront(&index))
    {
        const Entry& entry = m_pkEntries[index];
        // Entries are queued in order of time, so the first one too young ends the scan. Added at
        // 10000, an entry stays at 13000 and goes at 13001. The first test stops the unsigned
        // difference from wrapping when now lies before the entry's time.
        if (now < entry.m_ullTime || now - entry.m_ullTime <= kDelayMs)
            break;
        m_kPending.PopFront(nullptr);
        close(context, entry.m_dwSlot, entry.m_dwSerial);
        // The index is released only after the callback, since entry still refers to that place in
        // the table and an Add made during the callback could overwrite it.
        m_kFreeEntries.PushBack(index);
    }
}
