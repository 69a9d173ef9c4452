// NetGuard.h: runs one step of the library inside an exception guard. A step that faults (a hardware fault, or a
// C++ exception such as an owner callback that threw) gets an entry in the client's dated exception log
// ("Except.txt") with its text, source file and line, and the step returns at once. Locks held through CNetLock
// are released: by the unwinding for an exception, by the guard after a fault.
#pragma once

#include "AppLog.h"
#include "CNetLock.h"

template <class Step>
bool NetGuarded(const char* text, const char* sourceFile, Step&& step, int line = __builtin_LINE())
{
    const size_t held = CNetLock::HeldCount();
    if (AppGuardedCall(text, sourceFile, line, step))
        return true;
    CNetLock::ReleaseHeldAbove(held);
    return false;
}

constexpr const char* kNetProcessSource = "Project/ClientMain/Network/NetworkLib/netprocess";
constexpr const char* kNetWorkSource = "Project/ClientMain/Network/NetworkLib/network";
