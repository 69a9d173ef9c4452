#include "CAppClientInventoryBankLinks.h"

#include "CAppBankMsgProtocolManager.h"
#include "CAppBankSystem.h"
#include "CAppItemBase.h"
#include "CAppItemNetMessageServices.h"

bool CAppClientInventoryBankLinks::DepositBankItem(const CAppItemBase& kItem, uint16_t usAmount, int32_t iBankSlot)
{
    CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank && iBankSlot >= 0 && iBankSlot < 0xFFFF &&
           pkBank->PutInBagItem(kItem, static_cast<uint16_t>(iBankSlot), usAmount);
}

// The shared storage needs its right of use; the personal one is always usable.
bool CAppClientInventoryBankLinks::CanUseBank()
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank && (pkBank->GetStorage() != CAppBankSystem::SHARED || pkBank->IsSharedUsable());
}

int32_t CAppClientInventoryBankLinks::FindFreeBankSlot()
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank ? pkBank->FindFreeSlotOnPage(pkBank->GetPage()) : -1;
}

// The bank's error table, as a centre message (the key's entry names the centre line as its output).
void CAppClientInventoryBankLinks::ShowBankMessage(int32_t iMessage)
{
    if (const char* pcKey = iMessage > 0 ? CAppBankMsgProtocolManager::GetErrorKey(uint32_t(iMessage)) : nullptr)
        CAppItemNetMessageServices::Get().ShowMessage(pcKey, {});
}
