// CNetIndexQueue: a locked queue of small integers (mostly slot indexes) with a capacity fixed by Init.
//
// Nodes come from a pool allocated once by Init; no operation allocates afterwards, and a full queue refuses a
// push. Both ends can be pushed and popped.
// Threads: every operation takes the queue's own lock for its whole duration, so any number of threads may use
// it; the lock is never held while another lock is taken.
// Failure: results only (false for full, empty or not found).
#pragma once

#include <windows.h>

class CNetIndexQueue
{
public:
    CNetIndexQueue();
    ~CNetIndexQueue();
    CNetIndexQueue(const CNetIndexQueue&) = delete;
    CNetIndexQueue& operator=(const CNetIndexQueue&) = delete;

    // False when a pool exists already.
    bool Init(int capacity);
    bool PushBack(int value);
    bool PushFront(int value);
    bool PopFront(int* out);
    bool PopBack(int* out);
    bool PeekFront(int* out);
    bool PeekBack(int* out);
    bool Contains(int value);
    // Takes out the front-most node holding the value.
    bool Remove(int value);
    // Copies up to max values from the front without removing them; returns how many.
    int CopyOut(int* values, int max);
    void Clear();
    // Frees the pool; the queue can be initialised again.
    void Destroy();

    int GetCount();
    int GetCapacity();

private:
    struct Node
    {
        int m_nValue;
        int m_nPrev;
        int m_nNext;
    };
    // Node indexes capacity and capacity + 1 are the sentinels of the used and the free list.
    int UsedHead() const { return m_nCapacity; }
    int FreeHead() const { return m_nCapacity + 1; }
    void Unlink(int node);
    void LinkBefore(int node, int before);
    // With the lock held: moves the first free node into the used list before `before`, holding the value (a free
    // node must exist).
    void UseNode(int value, int before);
    // With the lock held: moves a used node back to the free list.
    void FreeNode(int node);
    // With the lock held: the front-most used node holding the value, or -1.
    int FindNode(int value) const;

    Node* m_pkNodes;
    CRITICAL_SECTION m_kLock;
    int m_nUsedCount;
    int m_nFreeCount;
    int m_nCapacity;
};
