// Waits, events, semaphores and mutexes, and the process-wide registry of named objects.
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

#include "NamedObjectLock.h"
#include "SyncObjects.h"

namespace
{
using detail::KernelObject;
using detail::ObjectKind;

// How often a wait looks at objects that change without a signal (child processes).
constexpr std::chrono::milliseconds kWaitPollPeriod(5);

// Holds weak references, so a name does not keep its object alive. An entry whose object is gone
// stays until the same name is created again and overwrites it.
struct NameRegistry
{
    std::mutex lock;
    std::map<std::string, std::weak_ptr<KernelObject>> objects;
};

NameRegistry& Names()
{
    // Allocated on first use and never deleted, so the registry stays usable while static objects
    // are destroyed at exit.
    static NameRegistry* registry = new NameRegistry;
    return *registry;
}

// Creates an object, or for a name in use returns the existing one with ERROR_ALREADY_EXISTS. A name first
// created here also takes the cross-process lock; when another process holds it the object is created anyway and
// ERROR_ALREADY_EXISTS is reported, as the single-instance check expects.
HANDLE CreateKernelObject(const char* name, ObjectKind kind, const std::function<std::shared_ptr<KernelObject>()>& make)
{
    if (name == nullptr || name[0] == '\0')
    {
        HANDLE handle = detail::InsertHandle(make());
        SetLastError(ERROR_SUCCESS);
        return handle;
    }
    std::string key(name);
    // Measured before the prefix is cut, so "Local\" counts towards the limit.
    if (key.size() > MAX_PATH)
    {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    // "Local\Foo" and "Foo" therefore name the same object. Other prefixes stay part of the key.
    if (key.compare(0, 6, "Local\\") == 0)
        key.erase(0, 6);

    NameRegistry& names = Names();
    // Held from the lookup to the insertion, otherwise two threads creating the same name could
    // each make an object.
    std::lock_guard<std::mutex> guard(names.lock);
    auto found = names.objects.find(key);
    if (found != names.objects.end())
    {
        // An expired entry gives null here and falls through to the creation below.
        if (std::shared_ptr<KernelObject> existing = found->second.lock())
        {
            // All kinds share one set of names, so asking for a mutex under the name of a live
            // event fails.
            if (existing->Kind() != kind)
            {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            HANDLE handle = detail::InsertHandle(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    // Runs only for a new object. The initial state, counts or ownership a caller passes have no
    // effect on an existing one.
    std::shared_ptr<KernelObject> object = make();
    bool heldElsewhere = false;
    object->m_spNamedLock = detail::NamedObjectLock::Acquire(key, heldElsewhere);
    names.objects[key] = object;
    HANDLE handle = detail::InsertHandle(std::move(object));
    // Set last, so that nothing done while making the object or its handle can overwrite the code
    // the caller reads.
    SetLastError(heldElsewhere ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Turns the handles into objects, then loops under the kernel lock: test, acquire if satisfied,
// else sleep on the shared signal. Success is WAIT_OBJECT_0, plus the index of the acquired object
// when waiting for any one.
DWORD WaitForObjects(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // These references keep the objects alive for the whole wait, even if another thread closes a
    // handle meanwhile.
    std::shared_ptr<KernelObject> objects[MAXIMUM_WAIT_OBJECTS];
    bool polled = false;
    for (DWORD i = 0; i < count; ++i)
    {
        objects[i] = detail::LookupHandle(handles[i]);
        if (!objects[i] || !objects[i]->IsWaitable())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // One polled object is enough to make the whole wait wake periodically.
        polled = polled || objects[i]->IsPolled();
    }
    const DWORD self = GetCurrentThreadId();
    // For INFINITE this value is computed but never consulted.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Taken before the first test and released only inside the sleep, so a state change between
    // testing and sleeping cannot be missed.
    std::unique_lock<std::mutex> lock(detail::KernelLock());
    for (;;)
    {
        if (waitAll)
        {
            bool all = true;
            for (DWORD i = 0; i < count && all; ++i)
                all = objects[i]->IsSignaled(self);
            if (all)
            {
                // Nothing is acquired until every object has tested as signaled, so a wait that
                // times out has not taken part of the set.
                for (DWORD i = 0; i < count; ++i)
                    objects[i]->Acquire(self);
                return WAIT_OBJECT_0;
            }
        }
        else
        {
            // With several objects signaled, the lowest index wins and the others are left
            // untouched.
            for (DWORD i = 0; i < count; ++i)
            {
                if (objects[i]->IsSignaled(self))
                {
                    objects[i]->Acquire(self);
                    return WAIT_OBJECT_0 + i;
                }
            }
        }
        // Comes after the test, so a zero timeout still takes an object that is ready.
        if (milliseconds == 0)
            return WAIT_TIMEOUT;
        // This sleep has no time limit, so code that makes an object signaled has to notify the
        // kernel signal or the waiter stays asleep.
        if (milliseconds == INFINITE && !polled)
        {
            detail::KernelSignal().wait(lock);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        auto wake = milliseconds == INFINITE ? now + kWaitPollPeriod : deadline;
        // With a timeout of 12 ms and a polled object, the wakes fall at about 5, 10 and 12 ms.
        if (polled)
            wake = std::min(wake, now + kWaitPollPeriod);
        detail::KernelSignal().wait_until(lock, wake);
        if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline)
            milliseconds = 0; // one last look at the objects, then time out
    }
}
} // namespace

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    return WaitForObjects(1, &hHandle, false, dwMilliseconds);
}

extern "C" DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                               DWORD dwMilliseconds)
{
    return WaitForObjects(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds);
}

extern "C" HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName)
{
    // The lambda captures by reference, which works because CreateKernelObject calls it before
    // returning and does not keep it.
    return CreateKernelObject(
        lpName, ObjectKind::Event,
        [&] { return std::make_shared<detail::EventObject>(bManualReset != FALSE, bInitialState != FALSE); });
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent)
{
    auto event = detail::LookupHandleAs<detail::EventObject>(hEvent, ObjectKind::Event);
    if (!event)
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(detail::KernelLock());
        event->m_bSignaled = true;
    }
    // Every waiter shares this one signal. Waking a single thread could pick one that waits for a
    // different object and leave the right one asleep.
    detail::KernelSignal().notify_all();
    return TRUE;
}

extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent)
{
    auto event = detail::LookupHandleAs<detail::EventObject>(hEvent, ObjectKind::Event);
    if (!event)
        return FALSE;
    // No notification is needed, since clearing an event cannot complete a wait.
    std::lock_guard<std::mutex> guard(detail::KernelLock());
    event->m_bSignaled = false;
    return TRUE;
}

extern "C" HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName)
{
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateKernelObject(lpName, ObjectKind::Semaphore,
                              [&] { return std::make_shared<detail::SemaphoreObject>(lInitialCount, lMaximumCount); });
}

extern "C" BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount)
{
    auto semaphore = detail::LookupHandleAs<detail::SemaphoreObject>(hSemaphore, ObjectKind::Semaphore);
    if (!semaphore)
        return FALSE;
    if (lReleaseCount <= 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> guard(detail::KernelLock());
        // Compares against the room left instead of adding first, which could overflow. With a
        // count of 3 and a maximum of 5, releasing 3 fails as 3 > 2, and neither the count nor the
        // caller's variable changes.
        if (lReleaseCount > semaphore->m_iMaximum - semaphore->m_iCount)
        {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return FALSE;
        }
        if (lpPreviousCount != nullptr)
            *lpPreviousCount = semaphore->m_iCount;
        semaphore->m_iCount += lReleaseCount;
    }
    detail::KernelSignal().notify_all();
    return TRUE;
}

extern "C" HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName)
{
    HANDLE handle = CreateKernelObject(lpName, ObjectKind::Mutex,
                                       [&]
                                       {
                                           auto mutex = std::make_shared<detail::MutexObject>();
                                           // No kernel lock is needed, as no other thread can
                                           // reach the new mutex yet. If the name already exists
                                           // this does not run, and the caller must wait for the
                                           // mutex to own it.
                                           if (bInitialOwner)
                                               mutex->Acquire(GetCurrentThreadId());
                                           return mutex;
                                       });
    return handle;
}

extern "C" BOOL WINAPI ReleaseMutex(HANDLE hMutex)
{
    auto mutex = detail::LookupHandleAs<detail::MutexObject>(hMutex, ObjectKind::Mutex);
    if (!mutex)
        return FALSE;
    bool released = false;
    {
        std::lock_guard<std::mutex> guard(detail::KernelLock());
        // A recursion of 0 means unowned. Otherwise only the owning thread may release.
        if (mutex->m_uiRecursion == 0 || mutex->m_uiOwner != GetCurrentThreadId())
        {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
        // A thread that acquired the mutex twice must release it twice; only the second release
        // clears the owner and wakes waiters.
        if (--mutex->m_uiRecursion == 0)
        {
            mutex->m_uiOwner = 0;
            released = true;
        }
    }
    if (released)
        detail::KernelSignal().notify_all();
    return TRUE;
}
