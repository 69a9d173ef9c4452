#include "CNetIndexQueue.h"

#include <new>

namespace
{
struct QueueLock
{
    explicit QueueLock(CRITICAL_SECTION* cs) : section(cs) { EnterCriticalSection(section); }
    ~QueueLock() { LeaveCriticalSection(section); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;
    CRITICAL_SECTION* section;
};
} // namespace

CNetIndexQueue::CNetIndexQueue() : nodes(nullptr), usedCount(0), freeCount(0), capacity(0)
{
    InitializeCriticalSection(&lock);
}

CNetIndexQueue::~CNetIndexQueue()
{
    Destroy();
    DeleteCriticalSection(&lock);
}

void CNetIndexQueue::Unlink(int node)
{
    nodes[nodes[node].prev].next = nodes[node].next;
    nodes[nodes[node].next].prev = nodes[node].prev;
}

void CNetIndexQueue::LinkBefore(int node, int before)
{
    nodes[node].next = before;
    nodes[node].prev = nodes[before].prev;
    nodes[nodes[before].prev].next = node;
    nodes[before].prev = node;
}

void CNetIndexQueue::UseNode(int value, int before)
{
    const int node = nodes[FreeHead()].next;
    Unlink(node);
    nodes[node].value = value;
    LinkBefore(node, before);
    --freeCount;
    ++usedCount;
}

void CNetIndexQueue::FreeNode(int node)
{
    Unlink(node);
    LinkBefore(node, FreeHead());
    --usedCount;
    ++freeCount;
}

int CNetIndexQueue::FindNode(int value) const
{
    for (int node = nodes[UsedHead()].next; node != UsedHead(); node = nodes[node].next)
    {
        if (nodes[node].value == value)
            return node;
    }
    return -1;
}

bool CNetIndexQueue::Init(int count)
{
    QueueLock guard(&lock);
    if (nodes || count < 0)
        return false;
    nodes = new (std::nothrow) Node[static_cast<size_t>(count) + 2];
    if (!nodes)
        return false;
    capacity = count;
    for (int sentinel : {UsedHead(), FreeHead()})
    {
        nodes[sentinel].value = -1;
        nodes[sentinel].prev = nodes[sentinel].next = sentinel;
    }
    for (int i = 0; i < count; ++i)
    {
        nodes[i].value = 0;
        LinkBefore(i, FreeHead());
    }
    usedCount = 0;
    freeCount = count;
    return true;
}

bool CNetIndexQueue::PushBack(int value)
{
    QueueLock guard(&lock);
    if (!nodes || freeCount == 0)
        return false;
    UseNode(value, UsedHead());
    return true;
}

bool CNetIndexQueue::PushFront(int value)
{
    QueueLock guard(&lock);
    if (!nodes || freeCount == 0)
        return false;
    UseNode(value, nodes[UsedHead()].next);
    return true;
}

bool CNetIndexQueue::PopFront(int* out)
{
    QueueLock guard(&lock);
    if (!nodes || usedCount == 0)
        return false;
    const int node = nodes[UsedHead()].next;
    if (out)
        *out = nodes[node].value;
    FreeNode(node);
    return true;
}

bool CNetIndexQueue::PopBack(int* out)
{
    QueueLock guard(&lock);
    if (!nodes || usedCount == 0)
        return false;
    const int node = nodes[UsedHead()].prev;
    if (out)
        *out = nodes[node].value;
    FreeNode(node);
    return true;
}

bool CNetIndexQueue::PeekFront(int* out)
{
    QueueLock guard(&lock);
    if (!nodes || usedCount == 0)
        return false;
    if (out)
        *out = nodes[nodes[UsedHead()].next].value;
    return true;
}

bool CNetIndexQueue::PeekBack(int* out)
{
    QueueLock guard(&lock);
    if (!nodes || usedCount == 0)
        return false;
    if (out)
        *out = nodes[nodes[UsedHead()].prev].value;
    return true;
}

bool CNetIndexQueue::Contains(int value)
{
    QueueLock guard(&lock);
    return nodes && FindNode(value) >= 0;
}

bool CNetIndexQueue::Remove(int value)
{
    QueueLock guard(&lock);
    const int node = nodes ? FindNode(value) : -1;
    if (node < 0)
        return false;
    FreeNode(node);
    return true;
}

int CNetIndexQueue::CopyOut(int* values, int max)
{
    QueueLock guard(&lock);
    if (!nodes || !values)
        return 0;
    int count = 0;
    for (int node = nodes[UsedHead()].next; node != UsedHead() && count < max; node = nodes[node].next)
        values[count++] = nodes[node].value;
    return count;
}

void CNetIndexQueue::Clear()
{
    while (PopFront(nullptr))
    {
    }
}

void CNetIndexQueue::Destroy()
{
    QueueLock guard(&lock);
    delete[] nodes;
    nodes = nullptr;
    usedCount = freeCount = capacity = 0;
}

int CNetIndexQueue::GetCount()
{
    QueueLock guard(&lock);
    return usedCount;
}

int CNetIndexQueue::GetCapacity()
{
    QueueLock guard(&lock);
    return capacity;
}
