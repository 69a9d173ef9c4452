// synchapi.h: critical sections of the Win32 stand-in layer (winbase.h includes it, as on the platform).
//
// Purpose: the platform's recursive in-process lock. The storage is the caller's CRITICAL_SECTION; the fields the
//          platform documents are kept up to date (OwningThread holds the owner's thread id, RecursionCount the
//          nesting depth, LockCount one less than it while held and -1 when free). Entering and leaving are inline
//          here: an uncontended pair costs an atomic operation each way, or plain stores while the process runs a
//          single thread; a thread that finds the section held spins briefly, then sleeps until the owner leaves.
//          The engine's hot paths (string table, pools, renderer locks) take critical sections per call.
// Threads: any thread; every Enter (and successful TryEnter) needs its Leave on the same thread. Nothing fails.
// Layer principles (Platform/Win32): platform names and real constant values only; the lock word is the layer's
//          own (Win32LockDetail.h); no calls upward.
#pragma once

#include <atomic>
#include <cstdint>

#include "Win32LockDetail.h"
#include "windef.h"

// A recursive lock owned by the caller's storage. A section in static storage is ready before
// InitializeCriticalSection runs (all fields start as it leaves them), so locks of static objects work during
// start-up.
typedef struct _RTL_CRITICAL_SECTION
{
    LONG LockCount = -1;
    LONG RecursionCount = 0;
    HANDLE OwningThread = nullptr;
    detail::LockWord LockSemaphore; // the section's lock word
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

extern "C"
{
    void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
    BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
    void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
}

namespace detail
{
// The section's owner as a thread id (0 when free). Only the owner stores its own id and clears it before leaving,
// so an equal id means the caller holds the section.
inline DWORD CriticalSectionOwner(const CRITICAL_SECTION& kSection)
{
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(
        std::atomic_ref<HANDLE>(const_cast<HANDLE&>(kSection.OwningThread)).load(std::memory_order_relaxed)));
}

// Records the caller as owner at depth one, after the word was taken.
inline void CriticalSectionTaken(CRITICAL_SECTION& kSection, DWORD uiSelf)
{
    std::atomic_ref<HANDLE>(kSection.OwningThread)
        .store(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(uiSelf)), std::memory_order_relaxed);
    std::atomic_ref<LONG>(kSection.RecursionCount).store(1, std::memory_order_relaxed);
    std::atomic_ref<LONG>(kSection.LockCount).store(0, std::memory_order_relaxed);
}

// One more entry by the owner.
inline void CriticalSectionReentered(CRITICAL_SECTION& kSection)
{
    std::atomic_ref<LONG> kDepth(kSection.RecursionCount);
    const LONG lDepth = kDepth.load(std::memory_order_relaxed) + 1;
    kDepth.store(lDepth, std::memory_order_relaxed);
    std::atomic_ref<LONG>(kSection.LockCount).store(lDepth - 1, std::memory_order_relaxed);
}
} // namespace detail

extern "C"
{
    inline void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
    {
        const DWORD uiSelf = detail::CallingThreadId();
        if (detail::CriticalSectionOwner(*lpCriticalSection) == uiSelf)
        {
            detail::CriticalSectionReentered(*lpCriticalSection);
            return;
        }
        lpCriticalSection->LockSemaphore.Take();
        detail::CriticalSectionTaken(*lpCriticalSection, uiSelf);
    }

    inline BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
    {
        const DWORD uiSelf = detail::CallingThreadId();
        if (detail::CriticalSectionOwner(*lpCriticalSection) == uiSelf)
        {
            detail::CriticalSectionReentered(*lpCriticalSection);
            return TRUE;
        }
        if (!lpCriticalSection->LockSemaphore.TryTake())
            return FALSE;
        detail::CriticalSectionTaken(*lpCriticalSection, uiSelf);
        return TRUE;
    }

    inline void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
    {
        std::atomic_ref<LONG> kDepth(lpCriticalSection->RecursionCount);
        const LONG lDepth = kDepth.load(std::memory_order_relaxed) - 1;
        kDepth.store(lDepth, std::memory_order_relaxed);
        std::atomic_ref<LONG>(lpCriticalSection->LockCount).store(lDepth - 1, std::memory_order_relaxed);
        if (lDepth != 0)
            return;
        std::atomic_ref<HANDLE>(lpCriticalSection->OwningThread).store(nullptr, std::memory_order_relaxed);
        lpCriticalSection->LockSemaphore.Leave();
    }
}
