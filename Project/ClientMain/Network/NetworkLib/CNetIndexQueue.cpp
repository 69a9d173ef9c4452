/*
 * A double-ended queue of ints with a fixed capacity, kept as two circular linked lists, used and
 * free, inside one node array. Pushing moves a node from the free list to the used list and
 * popping moves it back, so memory is allocated only in Init. Public methods take the lock, while
 * the private helpers expect it to be held and the nodes to exist.
 */
#include "CNetIndexQueue.h"

#include <initializer_list>
#include <new>

namespace
{
// Holds the section for the life of a scope, so the early returns in the methods also release it.
struct QueueLock
{
    explicit QueueLock(CRITICAL_SECTION* cs) : m_pSection(cs) { EnterCriticalSection(m_pSection); }
    ~QueueLock() { LeaveCriticalSection(m_pSection); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;
    CRITICAL_SECTION* m_pSection;
};
} // namespace

CNetIndexQueue::CNetIndexQueue() : m_pkNodes(nullptr), m_nUsedCount(0), m_nFreeCount(0), m_nCapacity(0)
{
    InitializeCriticalSection(&m_kLock);
}

CNetIndexQueue::~CNetIndexQueue()
{
    // Destroy enters the lock, so it must run before the section is deleted.
    Destroy();
    DeleteCriticalSection(&m_kLock);
}

// The list heads are nodes too, so no end of list needs a special case. The node's own links stay
// stale until LinkBefore sets them.
void CNetIndexQueue::Unlink(int node)
{
    m_pkNodes[m_pkNodes[node].m_nPrev].m_nNext = m_pkNodes[node].m_nNext;
    m_pkNodes[m_pkNodes[node].m_nNext].m_nPrev = m_pkNodes[node].m_nPrev;
}

void CNetIndexQueue::LinkBefore(int node, int before)
{
    m_pkNodes[node].m_nNext = before;
    m_pkNodes[node].m_nPrev = m_pkNodes[before].m_nPrev;
    // The old predecessor is read through before's m_nPrev, so this must come ahead of the next
    // line, which overwrites it.
    m_pkNodes[m_pkNodes[before].m_nPrev].m_nNext = node;
    m_pkNodes[before].m_nPrev = node;
}

// Callers check m_nFreeCount first; with an empty free list the head itself would be taken as a
// node.
void CNetIndexQueue::UseNode(int value, int before)
{
    const int node = m_pkNodes[FreeHead()].m_nNext;
    Unlink(node);
    m_pkNodes[node].m_nValue = value;
    LinkBefore(node, before);
    --m_nFreeCount;
    ++m_nUsedCount;
}

void CNetIndexQueue::FreeNode(int node)
{
    Unlink(node);
    // Freed nodes go to the back of the free list, so the one that has been free longest is used
    // next.
    LinkBefore(node, FreeHead());
    --m_nUsedCount;
    ++m_nFreeCount;
}

// Walks from the front and returns the position of the first match in the node array, not its
// place in the queue; the cost grows with the number of entries.
int CNetIndexQueue::FindNode(int value) const
{
    for (int node = m_pkNodes[UsedHead()].m_nNext; node != UsedHead(); node = m_pkNodes[node].m_nNext)
    {
        if (m_pkNodes[node].m_nValue == value)
            return node;
    }
    return -1;
}

bool CNetIndexQueue::Init(int count)
{
    QueueLock guard(&m_kLock);
    if (m_pkNodes || count < 0)
        return false;
    // Nodes 0 to count - 1 carry values; the two extra ones are the list heads.
    m_pkNodes = new (std::nothrow) Node[static_cast<size_t>(count) + 2];
    if (!m_pkNodes)
        return false;
    m_nCapacity = count;
    for (int sentinel : {UsedHead(), FreeHead()})
    {
        m_pkNodes[sentinel].m_nValue = -1;
        // A head linked to itself is an empty list, which is the state LinkBefore needs to start
        // from.
        m_pkNodes[sentinel].m_nPrev = m_pkNodes[sentinel].m_nNext = sentinel;
    }
    for (int i = 0; i < count; ++i)
    {
        m_pkNodes[i].m_nValue = 0;
        LinkBefore(i, FreeHead());
    }
    m_nUsedCount = 0;
    m_nFreeCount = count;
    return true;
}

bool CNetIndexQueue::PushBack(int value)
{
    QueueLock guard(&m_kLock);
    if (!m_pkNodes || m_nFreeCount == 0)
        return false;
    // The list is circular, so before the head means at the back.
    UseNode(value, UsedHead());
    return true;
}

bool CNetIndexQueue::PushFront(int value)
{
    QueueLock guard(&m_kLock);
    if (!m_pkNodes || m_nFreeCount == 0)
        return false;
    // On an empty queue the head's next is the head itself, and this does the same as PushBack.
    // With capacity 3, PushBack(7) takes node 0, PushFront(9) takes node 1, and the queue reads 9,
    // 7.
    UseNode(value, m_pkNodes[UsedHead()].m_nNext);
    return true;
}

bool CNetIndexQueue::PopFront(int* out)
{
    QueueLock guard(&m_kLock);
    if (!m_pkNodes || m_nUsedCount == 0)
        return false;
    const int node = m_pkNodes[UsedHead()].m_nNext;
    // A null out discards the value but still removes the entry.
    if (out)
        *out = m_pkNodes[node].m_nValue;
    FreeNode(node);
    return true;
}

bool CNetIndexQueue::PopBack(int* out)
{
    QueueLock guard(&m_kLock);
    if (!m_pkNodes || m_nUsedCount == 0)
        return false;
    const int node = m_pkNodes[UsedHead()].m_nPrev;
    if (out)
        *out = m_pkNodes[node].m_nValue;
    FreeNode(node);
    return true;
}

bool CNetIndexQueue::PeekFront(int* out)
{
    QueueLock guard(&m_kLock);
    if (!m_pkNodes || m_nUsedCount == 0)
        return false;
    if (out)
        *out = m_pkNodes[m_pkNodes[UsedHead()].m_nNext].m_nValue;
    return true;
}

bool CNetIndexQueue::PeekBack(int* out)
{
    QueueLock guard(&m_kLock);
    if (!m_pkNodes || m_nUsedCount == 0)
        return false;
    if (out)
        *out = m_pkNodes[m_pkNodes[UsedHead()].m_nPrev].m_nValue;
    return true;
}

bool CNetIndexQueue::Contains(int value)
{
    QueueLock guard(&m_kLock);
    return m_pkNodes && FindNode(value) >= 0;
}

bool CNetIndexQueue::Remove(int value)
{
    QueueLock guard(&m_kLock);
    // Values may repeat; only the one nearest the front is removed.
    const int node = m_pkNodes ? FindNode(value) : -1;
    if (node < 0)
        return false;
    FreeNode(node);
    return true;
}

int CNetIndexQueue::CopyOut(int* values, int max)
{
    QueueLock guard(&m_kLock);
    if (!m_pkNodes || !values)
        return 0;
    int count = 0;
    // Copies from the front and leaves the queue unchanged; entries beyond max are left out
    // without notice.
    for (int node = m_pkNodes[UsedHead()].m_nNext; node != UsedHead() && count < max; node = m_pkNodes[node].m_nNext)
        values[count++] = m_pkNodes[node].m_nValue;
    return count;
}

void CNetIndexQueue::Clear()
{
    // The lock is taken anew for each pop, so a value pushed by another thread meanwhile may be
    // removed as well.
    while (PopFront(nullptr))
    {
    }
}

void CNetIndexQueue::Destroy()
{
    QueueLock guard(&m_kLock);
    delete[] m_pkNodes;
    // The null pointer makes later calls fail quietly and lets Init run again.
    m_pkNodes = nullptr;
    m_nUsedCount = m_nFreeCount = m_nCapacity = 0;
}

int CNetIndexQueue::GetCount()
{
    QueueLock guard(&m_kLock);
    return m_nUsedCount;
}

int CNetIndexQueue::GetCapacity()
{
    QueueLock guard(&m_kLock);
    return m_nCapacity;
}
