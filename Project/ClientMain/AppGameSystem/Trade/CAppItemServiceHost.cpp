/*
 * Keeps the one host pointer the item service windows share; Set replaces it without deleting.
 */
#include "CAppItemServiceHost.h"

namespace
{
CAppItemServiceHost* s_pkItemServiceHost = nullptr;
}

CAppItemServiceHost* CAppItemServiceHost::Get()
{
    return s_pkItemServiceHost;
}

void CAppItemServiceHost::Set(CAppItemServiceHost* pkHost)
{
    s_pkItemServiceHost = pkHost;
}
