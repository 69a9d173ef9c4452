#include "CAppNetGameServices.h"

#include "CAppCharacterCreateSystem.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppNetworkManager.h"

namespace
{
CAppNetGameServices s_kNeutral;
CAppNetGameServices* s_pkServices = nullptr;
} // namespace

CAppNetGameServices* CAppNetGameServices::Get()
{
    return s_pkServices ? s_pkServices : &s_kNeutral;
}

void CAppNetGameServices::Set(CAppNetGameServices* pkServices)
{
    s_pkServices = pkServices;
}

void CAppNetGameServices::OnCreateCharacterResult(std::uint32_t uiResult)
{
    if (CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstancePointer())
        pkCreate->RecvCreateResult(uiResult);
}

void CAppNetGameServices::OnWorldLoaded(bool bFromCharacterSelection)
{
    if (!bFromCharacterSelection)
        return;
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    auto* pkWar = pkNetwork ? static_cast<CAppGuildWarMsgProtocolManager*>(
                                  pkNetwork->GetProtocolManager(CAppGuildWarMsgProtocolManager::FAMILY))
                            : nullptr;
    if (!pkWar)
        return;
    pkWar->SendRequestReservationState();
    pkWar->SendRequestTaxRates();
}
