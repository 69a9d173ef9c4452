#include "CAppPCTradeSystem.h"

CAppPCTradeSystem* CAppPCTradeSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppPCTradeSystem;
    return ms_pkInstance;
}

CAppPCTradeSystem::CAppPCTradeSystem() = default;
CAppPCTradeSystem::~CAppPCTradeSystem() = default;
