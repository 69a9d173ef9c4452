/*
 * Keeps at most one pending value per index, with its start time, and passes it to a virtual
 * callback once it has waited longer than the time-out. Add appends the index to an order queue,
 * so the front entry is the oldest and the periodic check can stop at the first one that is still
 * young. Nothing can be added before Init succeeds, because the entry count starts at 0.
 */
#include "_DELAY_PROCESS.h"

#include <new>

#include "NetGuard.h"
#include "NetUtil.h"

_DELAY_PROCESS::~_DELAY_PROCESS()
{
    delete[] m_pullStartTimes;
    delete[] m_pnValues;
}

bool _DELAY_PROCESS::Init(int entryCount, DWORD timeoutMs)
{
    if (m_pullStartTimes || entryCount <= 0)
        return false;
    m_pullStartTimes = new (std::nothrow) ULONGLONG[entryCount];
    m_pnValues = new (std::nothrow) int[entryCount];
    if (!m_pullStartTimes || !m_pnValues || !m_kOrder.Init(entryCount))
    {
        delete[] m_pullStartTimes;
        delete[] m_pnValues;
        m_pullStartTimes = nullptr;
        m_pnValues = nullptr;
        return false;
    }
    for (int i = 0; i < entryCount; ++i)
    {
        m_pullStartTimes[i] = 0;
        // A value of -1 marks a free entry; Add refuses an index that holds anything else.
        m_pnValues[i] = -1;
    }
    m_nCount = entryCount;
    m_dwTimeout = timeoutMs;
    return true;
}

bool _DELAY_PROCESS::Add(int index, int value)
{
    if (index < 0 || index >= m_nCount || m_pnValues[index] != -1)
        return false;
    m_pullStartTimes[index] = GetNetCurTime();
    m_pnValues[index] = value;
    m_kOrder.PushBack(index);
    return true;
}

bool _DELAY_PROCESS::Remove(int index, int value)
{
    if (index < 0 || index >= m_nCount || m_pnValues[index] != value)
        return false;
    m_kOrder.Remove(index);
    m_pnValues[index] = -1;
    return true;
}

void _DELAY_PROCESS::OnExpire(int, int) {}

void _DELAY_PROCESS::CheckOnLoop()
{
    NetGuarded("_DELAY_PROCESS::CheckOnLoop()", "Project/ClientMain/Network/NetworkLib/netutil",
               [&]
               {
                   const ULONGLONG now = GetNetCurTime();
                   int index = -1;
                   while (m_kOrder.PeekFront(&index))
                   {
                       // OnExpire may add an entry stamped later than now, and the first test
                       // keeps the unsigned subtraction from wrapping for it. With a time-out of
                       // 3000, an age of 3000 stays and 3001 expires.
                       if (now < m_pullStartTimes[index] || now - m_pullStartTimes[index] <= m_dwTimeout)
                           break;
                       const int value = m_pnValues[index];
                       // The entry is freed before the callback, so OnExpire can add the same
                       // index again.
                       m_pnValues[index] = -1;
                       m_kOrder.PopFront(nullptr);
                       OnExpire(index, value);
                   }
               });
}
