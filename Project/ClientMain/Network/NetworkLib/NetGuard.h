// NetGuard.h: runs one step of the library inside an exception frame. A step that throws (an owner callback
// that threw) gets an exception-log entry with its text and source file, and the step returns at once; locks
// held through CNetLock are released by the unwinding.
#pragma once

#include "NetExceptLog.h"

template <class Step> bool NetGuarded(const char* text, const char* sourceFile, Step&& step)
{
    try
    {
        step();
        return true;
    }
    catch (...)
    {
        NetWriteExceptLog(text, sourceFile, __LINE__);
        return false;
    }
}

constexpr const char* kNetProcessSource = "Project/ClientMain/Network/NetworkLib/netprocess";
constexpr const char* kNetWorkSource = "Project/ClientMain/Network/NetworkLib/network";
