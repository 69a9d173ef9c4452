// A debug-log line written once per flag.
#pragma once

#include "AppLog.h"

// Writes the text the first time only: bWritten is false until then, and set by the write. The stand-ins of
// services nobody installed say so with it, once each.
inline void WriteLogOnce(bool& bWritten, const char* pcText)
{
    if (bWritten)
        return;
    bWritten = true;
    WriteLog(pcText);
}

// The installed service, or the stand-in that answers while nothing is installed, which says so once (pcText).
template <class Service, class StandIn>
Service& InstalledOrStandIn(Service* pkInstalled, StandIn& kStandIn, bool& bSaid, const char* pcText)
{
    if (pkInstalled)
        return *pkInstalled;
    WriteLogOnce(bSaid, pcText);
    return kStandIn;
}
