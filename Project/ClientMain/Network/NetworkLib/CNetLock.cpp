#include "CNetLock.h"

namespace
{
// Deeper nesting than this is not tracked (the sections are still taken and left by their scopes).
constexpr size_t kMaxHeld = 32;
thread_local CRITICAL_SECTION* t_apHeld[kMaxHeld];
thread_local size_t t_heldCount = 0;
} // namespace

CNetLock::CNetLock(CRITICAL_SECTION* section) : m_pSection(section)
{
    EnterCriticalSection(m_pSection);
    if (t_heldCount < kMaxHeld)
        t_apHeld[t_heldCount] = m_pSection;
    ++t_heldCount;
}

CNetLock::~CNetLock()
{
    if (t_heldCount > 0)
        --t_heldCount;
    LeaveCriticalSection(m_pSection);
}

size_t CNetLock::HeldCount()
{
    return t_heldCount;
}

void CNetLock::ReleaseHeldAbove(size_t count)
{
    while (t_heldCount > count)
    {
        --t_heldCount;
        if (t_heldCount < kMaxHeld)
            LeaveCriticalSection(t_apHeld[t_heldCount]);
    }
}
