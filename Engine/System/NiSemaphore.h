// NiSemaphore: a counting semaphore over the platform's semaphore object that keeps its own count beside it.
// Wait blocks until the semaphore is signalled and then decrements the count; Signal releases it by one and
// increments the count. Any thread may wait or signal. A failed creation leaves IsValid false.
#pragma once

#include <cstdint>

#include <windef.h>

#include "NiHeapObject.h"

class NiSemaphore : public NiHeapObject
{
public:
    // Created with an initial count of 0 and a maximum of 1 unless told otherwise.
    explicit NiSemaphore(int32_t iInitialCount = 0, int32_t iMaxCount = 1);
    ~NiSemaphore();
    NiSemaphore(const NiSemaphore&) = delete;
    NiSemaphore& operator=(const NiSemaphore&) = delete;

    void Wait();
    void Signal();

    int32_t GetCount() const;
    int32_t GetMaxCount() const { return m_iMaxCount; }
    bool IsValid() const { return m_hSemaphore != nullptr; }

private:
    volatile LONG m_iCount;
    int32_t m_iMaxCount;
    HANDLE m_hSemaphore;
};
