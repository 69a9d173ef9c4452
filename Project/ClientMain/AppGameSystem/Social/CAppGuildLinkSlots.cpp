/*
 * Holds one pointer each for the requests, world and windows objects that the guild systems call
 * through. Each Get returns null until its Set has run, so callers test the result, and
 * ShowGuildMessage drops its message while no world is set.
 */
#include "CAppGuildRequests.h"
#include "CAppGuildWindows.h"
#include "CAppGuildWorld.h"

namespace
{
CAppGuildRequests* s_pkGuildRequests = nullptr;
CAppGuildWorld* s_pkGuildWorld = nullptr;
CAppGuildWindows* s_pkGuildWindows = nullptr;
} // namespace

CAppGuildRequests* CAppGuildRequests::Get()
{
    return s_pkGuildRequests;
}

void CAppGuildRequests::Set(CAppGuildRequests* pkRequests)
{
    s_pkGuildRequests = pkRequests;
}

CAppGuildWorld* CAppGuildWorld::Get()
{
    return s_pkGuildWorld;
}

void CAppGuildWorld::Set(CAppGuildWorld* pkWorld)
{
    s_pkGuildWorld = pkWorld;
}

CAppGuildWindows* CAppGuildWindows::Get()
{
    return s_pkGuildWindows;
}

void CAppGuildWindows::Set(CAppGuildWindows* pkWindows)
{
    s_pkGuildWindows = pkWindows;
}

void ShowGuildMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    if (s_pkGuildWorld)
        s_pkGuildWorld->ShowMessage(pcKey, kArgs);
}
