/*
 * Holds the installed battle services pointer without owning it; Set(nullptr) uninstalls it again.
 */
#include "CAppBattleServices.h"

namespace
{
CAppBattleServices* s_pkBattleServices = nullptr;
} // namespace

CAppBattleServices* CAppBattleServices::Get()
{
    return s_pkBattleServices;
}

void CAppBattleServices::Set(CAppBattleServices* pkServices)
{
    s_pkBattleServices = pkServices;
}
