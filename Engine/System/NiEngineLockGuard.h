// NiEngineLockGuard: holds an NiEngineLock for the lifetime of a scope.
#pragma once

#include "NiEngineLock.h"

class NiEngineLockGuard
{
public:
    explicit NiEngineLockGuard(NiEngineLock& kLock) : m_kLock(kLock) { m_kLock.Lock(); }
    ~NiEngineLockGuard() { m_kLock.Unlock(); }

    NiEngineLockGuard(const NiEngineLockGuard&) = delete;
    NiEngineLockGuard& operator=(const NiEngineLockGuard&) = delete;

private:
    NiEngineLock& m_kLock;
};
