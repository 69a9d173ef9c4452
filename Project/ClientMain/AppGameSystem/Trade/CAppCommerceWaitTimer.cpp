/*
 * Polls the shop through OnTick and gives up in OnExpire; both return true once nothing is left to
 * wait for, which includes a shop or services that no longer exist.
 */
#include "CAppCommerceWaitTimer.h"

#include "CAppNPCShopSystem.h"
#include "CAppShopServices.h"

bool CAppCommerceWaitTimer::OnTick(float fNow)
{
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    CAppShopServices* pkServices = pkShop ? pkShop->GetServices() : nullptr;
    if (!pkServices || !pkServices->IsWaitBoxShown())
        return true;
    // Prices that arrive early still wait out the minimum, so the box does not just flash.
    if (fNow - GetStartTime() > MIN_WAIT_SECONDS && pkShop->HasPriceInfo())
    {
        pkServices->CloseWaitBox();
        pkShop->OpenPendingCommerceWindow();
        return true;
    }
    return false;
}

bool CAppCommerceWaitTimer::OnExpire()
{
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    CAppShopServices* pkServices = pkShop ? pkShop->GetServices() : nullptr;
    if (pkServices && pkServices->IsWaitBoxShown())
    {
        pkServices->CloseWaitBox();
        pkServices->ShowShopBox("SERVER_FAIL_RECV", {});
    }
    return true;
}
