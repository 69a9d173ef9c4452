/*
 * Holds the one services pointer the player trade uses; null until Set is called.
 */
#include "CAppPCTradeServices.h"

namespace
{
CAppPCTradeServices* s_pkPCTradeServices = nullptr;
} // namespace

CAppPCTradeServices* CAppPCTradeServices::Get()
{
    return s_pkPCTradeServices;
}

void CAppPCTradeServices::Set(CAppPCTradeServices* pkServices)
{
    s_pkPCTradeServices = pkServices;
}
