/*
 * Holds one process-wide pointer, null until Set; replacing it deletes nothing, so ownership stays
 * outside.
 */
#include "CAppGuildWarWorld.h"

namespace
{
CAppGuildWarWorld* s_pkGuildWarWorld = nullptr;
} // namespace

CAppGuildWarWorld* CAppGuildWarWorld::Get()
{
    return s_pkGuildWarWorld;
}

void CAppGuildWarWorld::Set(CAppGuildWarWorld* pkWorld)
{
    s_pkGuildWarWorld = pkWorld;
}
