// D3D9DeviceLock: the recursive lock a device created with D3DCREATE_MULTITHREADED takes around every call, the
// platform layer's RecursiveLock (Win32ThreadDetail.h): inline, plain stores while the process runs a single
// thread, an atomic operation each way once a second thread started. Any thread; every Lock needs its Unlock on
// the same thread. Nothing fails.
#pragma once

#include "Win32ThreadDetail.h"

namespace detail
{
// Device calls nest (a reset sets the default state through the setters), so the lock is recursive.
using D3D9DeviceLock = RecursiveLock;

// Holds a device lock for a scope; a null lock (a device without D3DCREATE_MULTITHREADED) takes nothing.
class D3D9DeviceLockScope
{
public:
    explicit D3D9DeviceLockScope(D3D9DeviceLock* pkLock) : m_pkLock(pkLock)
    {
        if (m_pkLock)
            m_pkLock->Lock();
    }
    ~D3D9DeviceLockScope()
    {
        if (m_pkLock)
            m_pkLock->Unlock();
    }
    D3D9DeviceLockScope(const D3D9DeviceLockScope&) = delete;
    D3D9DeviceLockScope& operator=(const D3D9DeviceLockScope&) = delete;

private:
    D3D9DeviceLock* m_pkLock;
};
} // namespace detail
