// Kernel objects of the Win32 stand-in layer: the reference-counted objects behind HANDLE values, the handle
// table, and the one lock and condition every waitable object signals through.
//
// All waitable state (event flags, counts, owners, thread completion) is read and changed only under
// KernelLock(); every change that can satisfy a wait calls KernelSignal().notify_all(). Waits therefore see a
// consistent picture of several objects at once, which WaitForMultipleObjects(bWaitAll) needs.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "winbase.h"

namespace detail
{

enum class ObjectKind
{
    File,
    Find,
    Thread,
    Event,
    Semaphore,
    Mutex,
    Process,
};

class NamedObjectLock;

class KernelObject
{
public:
    explicit KernelObject(ObjectKind kind) : m_eKind(kind) {}
    virtual ~KernelObject();
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    ObjectKind Kind() const { return m_eKind; }

    // Waitable objects override both; called with KernelLock() held.
    virtual bool IsWaitable() const { return false; }
    virtual bool IsSignaled(DWORD threadId) const { return false; }
    virtual void Acquire(DWORD threadId) {}
    // True for objects whose state changes without a KernelSignal() (a child process ending): waits on them look
    // again every few milliseconds.
    virtual bool IsPolled() const { return false; }

    // The cross-process lock of a named object (kept for the object's lifetime).
    std::shared_ptr<NamedObjectLock> m_spNamedLock;

private:
    ObjectKind m_eKind;
};

std::mutex& KernelLock();
std::condition_variable& KernelSignal();

// The process handle table. Handles are small multiples of 4, never NULL or INVALID_HANDLE_VALUE.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
// Removes the handle; returns the object (so the caller can check its kind first) or null when not found.
std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle);

// Looks a handle up and checks its kind; sets ERROR_INVALID_HANDLE and returns null on mismatch.
template <class T> std::shared_ptr<T> LookupHandleAs(HANDLE handle, ObjectKind kind)
{
    std::shared_ptr<KernelObject> object = LookupHandle(handle);
    if (!object || object->Kind() != kind)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

} // namespace detail
