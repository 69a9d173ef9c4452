/*
 * Keeps an interlocked count beside the platform semaphore, changed just after the wait or
 * release, so GetCount can briefly lag behind the semaphore itself.
 */
#include "NiSemaphore.h"

#include <winbase.h>

NiSemaphore::NiSemaphore(int32_t iInitialCount, int32_t iMaxCount)
    : m_iCount(iInitialCount), m_iMaxCount(iMaxCount),
      m_hSemaphore(CreateSemaphoreA(nullptr, iInitialCount, iMaxCount, nullptr))
{
}

NiSemaphore::~NiSemaphore()
{
    if (m_hSemaphore)
        CloseHandle(m_hSemaphore);
}

void NiSemaphore::Wait()
{
    if (!m_hSemaphore)
        return;
    WaitForSingleObject(m_hSemaphore, INFINITE);
    InterlockedDecrement(&m_iCount);
}

void NiSemaphore::Signal()
{
    if (!m_hSemaphore)
        return;
    // At the maximum count the release fails and the count stays unchanged.
    if (ReleaseSemaphore(m_hSemaphore, 1, nullptr))
        InterlockedIncrement(&m_iCount);
}

int32_t NiSemaphore::GetCount() const
{
    return InterlockedCompareExchange(const_cast<volatile LONG*>(&m_iCount), 0, 0);
}
