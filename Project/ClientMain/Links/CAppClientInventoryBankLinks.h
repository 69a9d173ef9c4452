// CAppClientInventoryBankLinks: the client's answers to what the inventory asks about the bank that takes bag items
// (CAppInventoryBankServices): through the bank system and its family's error texts. Installed with the other inventory
// links (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryBankServices.h"

class CAppClientInventoryBankLinks final : public CAppInventoryBankServices
{
public:
    bool DepositBankItem(const CAppItemBase& kItem, uint16_t usAmount, int32_t iBankSlot) override;
    // May the shared bank be used, the first free slot of the current page (-1 none), a bank message.
    bool CanUseBank() override;
    int32_t FindFreeBankSlot() override;
    void ShowBankMessage(int32_t iMessage) override;
};
