/*
 * Builds the one shared hook table, empty, on first use.
 */
#include "CAppWorldStateHooks.h"

CAppWorldStateHooks& CAppWorldStateHooks::Get()
{
    static CAppWorldStateHooks s_kHooks;
    return s_kHooks;
}
