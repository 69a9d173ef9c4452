#include "CNetDelayedClose.h"

#include <new>

#include "NetUtil.h"

CNetDelayedClose::~CNetDelayedClose()
{
    Destroy();
}

bool CNetDelayedClose::Init(int count, DWORD intervalMs)
{
    if (entries || count <= 0)
        return false;
    entries = new (std::nothrow) Entry[count];
    if (!entries || !pending.Init(count) || !freeEntries.Init(count))
    {
        Destroy();
        return false;
    }
    capacity = count;
    for (int i = 0; i < count; ++i)
        freeEntries.PushBack(i);
    timer.Init(intervalMs);
    return true;
}

void CNetDelayedClose::Destroy()
{
    delete[] entries;
    entries = nullptr;
    capacity = 0;
    pending.Destroy();
    freeEntries.Destroy();
}

bool CNetDelayedClose::Add(DWORD slot, DWORD serial)
{
    int index = -1;
    if (!entries || !freeEntries.PopFront(&index))
        return false;
    entries[index] = Entry{slot, serial, GetNetCurTime()};
    pending.PushBack(index);
    return true;
}

void CNetDelayedClose::CheckOnLoop(ULONGLONG now, CloseFn close, void* context)
{
    if (!entries || !timer.IsDue())
        return;
    int index = -1;
    while (pending.PeekFront(&index))
    {
        const Entry& entry = entries[index];
        if (now < entry.time || now - entry.time <= kDelayMs)
            break;
        pending.PopFront(nullptr);
        close(context, entry.slot, entry.serial);
        freeEntries.PushBack(index);
    }
}
