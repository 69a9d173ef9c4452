#include "_DELAY_PROCESS.h"

#include <new>

#include "NetExceptLog.h"
#include "NetUtil.h"

_DELAY_PROCESS::~_DELAY_PROCESS()
{
    delete[] startTimes;
    delete[] values;
}

bool _DELAY_PROCESS::Init(int entryCount, DWORD timeoutMs)
{
    if (startTimes || entryCount <= 0)
        return false;
    startTimes = new (std::nothrow) ULONGLONG[entryCount];
    values = new (std::nothrow) int[entryCount];
    if (!startTimes || !values || !order.Init(entryCount))
    {
        delete[] startTimes;
        delete[] values;
        startTimes = nullptr;
        values = nullptr;
        return false;
    }
    for (int i = 0; i < entryCount; ++i)
    {
        startTimes[i] = 0;
        values[i] = -1;
    }
    count = entryCount;
    timeout = timeoutMs;
    return true;
}

bool _DELAY_PROCESS::Add(int index, int value)
{
    if (index < 0 || index >= count || values[index] != -1)
        return false;
    startTimes[index] = GetNetCurTime();
    values[index] = value;
    order.PushBack(index);
    return true;
}

bool _DELAY_PROCESS::Remove(int index, int value)
{
    if (index < 0 || index >= count || values[index] != value)
        return false;
    order.Remove(index);
    values[index] = -1;
    return true;
}

void _DELAY_PROCESS::OnExpire(int, int) {}

void _DELAY_PROCESS::CheckOnLoop()
{
    try
    {
        const ULONGLONG now = GetNetCurTime();
        int index = -1;
        while (order.PeekFront(&index))
        {
            if (now < startTimes[index] || now - startTimes[index] <= timeout)
                break;
            const int value = values[index];
            values[index] = -1;
            order.PopFront(nullptr);
            OnExpire(index, value);
        }
    }
    catch (...)
    {
        NetWriteExceptLog("_DELAY_PROCESS::CheckOnLoop()", "Project/ClientMain/Network/NetworkLib/netutil", __LINE__);
    }
}
