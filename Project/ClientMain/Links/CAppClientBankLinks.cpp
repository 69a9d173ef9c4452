/*
 * Sits between the bank's network family and the bank system and forwards in both directions.
 * Calls from the family change or read CAppBankSystem, with a shared flag translated into a
 * storage number by BankStorage. Calls from the bank system become requests through
 * CAppBankMsgProtocolManager, or read the inventory, avatar and clock. One static instance serves
 * both interfaces, so Install registers it twice. For a download, items are placed through the
 * holder from GetDownloadBank, with BeginDownload and EndDownload as the steps around it.
 */
#include "CAppClientBankLinks.h"

#include <ctime>

#include "AppGameAccessors.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppBankSystem.h"
#include "CAppFrameTimer.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemNetServices.h"
#include "CAppItemRecords.h"
#include "CAppObjectBase.h"
#include "CAppPortraitSystem.h"
#include "CAppStringTable.h"
#include "UICenterSysMsgManager.h"

namespace
{
CAppClientBankLinks s_kBankLinks;

// The one place where the family's yes-or-no flag becomes the bank system's storage number; the
// holders and the methods below all use it.
std::int32_t BankStorage(bool bShared)
{
    return bShared ? CAppBankSystem::SHARED : CAppBankSystem::PERSONAL;
}

// One storage of the bank system as a holder the family's records fill.
class CAppBankHolder : public CAppItemHolder
{
public:
    // Only the flag is kept and the bank system is fetched on each call, so the static holders can
    // be constructed before that system is used.
    explicit CAppBankHolder(bool bShared) : m_bShared(bShared) {}
    bool HasItemSerial(std::uint16_t usSerial) override
    {
        return CAppBankSystem::GetInstance()->FindBySerial(BankStorage(m_bShared), usSerial) != nullptr;
    }
    // The middle argument is ignored; the position alone picks the slot within this storage.
    bool PlaceItem(CAppItemBase* pkItem, std::uint8_t, std::uint16_t usPosition) override
    {
        return CAppBankSystem::GetInstance()->PlaceItem(BankStorage(m_bShared), pkItem, usPosition);
    }

private:
    bool m_bShared;
};
// Two long-lived holders, one for each storage, so references handed out by GetDownloadBank and
// GetBank stay valid while the program runs.
CAppBankHolder s_kPersonalHolder(false);
CAppBankHolder s_kSharedHolder(true);
} // namespace

void CAppClientBankLinks::Install()
{
    // The two interfaces are separate base classes with separate registrations; setting just one
    // would leave the other direction unanswered.
    CAppBankServices::Set(&s_kBankLinks);
    CAppBankSystem::SetServices(&s_kBankLinks);
}

void CAppClientBankLinks::Uninstall()
{
    // Each registration is checked by itself, because one of them may have been replaced while the
    // other still points here.
    if (CAppBankServices::Get() == &s_kBankLinks)
        CAppBankServices::Set(nullptr);
    if (CAppBankSystem::GetServices() == &s_kBankLinks)
        CAppBankSystem::SetServices(nullptr);
}

CAppItemHolder& CAppClientBankLinks::GetDownloadBank(bool bShared)
{
    return bShared ? static_cast<CAppItemHolder&>(s_kSharedHolder) : s_kPersonalHolder;
}

void CAppClientBankLinks::BeginDownload(bool bShared, double dMoney, std::int32_t iSlots)
{
    CAppBankSystem::GetInstance()->BeginDownload(BankStorage(bShared), dMoney, iSlots);
}

void CAppClientBankLinks::SetSharedPeriodEnd(std::uint32_t uiEnd)
{
    CAppBankSystem::GetInstance()->SetSharedPeriodEnd(static_cast<std::int32_t>(uiEnd));
}

void CAppClientBankLinks::EndDownload(bool bShared)
{
    CAppBankSystem::GetInstance()->EndDownload(BankStorage(bShared));
}

std::int32_t CAppClientBankLinks::GetCurrentBank()
{
    return CAppBankSystem::GetInstance()->GetStorage();
}

bool CAppClientBankLinks::GetTalkNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID)
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    // When nobody is being talked to, both output arguments are left untouched, so the caller must
    // look at the result first.
    if (!pkPortrait || !pkPortrait->IsTalking())
        return false;
    uiSecondID = pkPortrait->GetTalkNPC().m_uiSecondID;
    uiObjectID = pkPortrait->GetTalkNPC().m_uiID;
    return true;
}

double CAppClientBankLinks::GetTime()
{
    // Accumulated frame time, not the calendar time that GetWallClock returns; the two can't be
    // compared with each other.
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

void CAppClientBankLinks::ShowCentreMessage(const char* pcKey)
{
    UICenterSysMsgManager* pkCentre = UICenterSysMsgManager::GetInstancePointer();
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkCentre || !pcKey)
        return;
    // A missing table or entry falls back to showing the key itself; only a null key or a missing
    // message manager shows nothing.
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    pkCentre->AddMessage(pcText ? pcText : pcKey);
}

void CAppClientBankLinks::ShowSystemChatLine(const char* pcKey)
{
    CAppItemNetMessageServices::Get().ShowSystemLine(pcKey, false);
}

CAppItemHolder& CAppClientBankLinks::GetBank(bool bShared)
{
    // The family's item changes and the character download share the same holders, so both act on
    // the same storage.
    return GetDownloadBank(bShared);
}

std::uint16_t CAppClientBankLinks::FindFreeCell(bool bShared)
{
    return CAppBankSystem::GetInstance()->FindFreeSlot(BankStorage(bShared));
}

CAppItemBase* CAppClientBankLinks::GetItemAt(bool bShared, std::uint16_t usCell)
{
    return CAppBankSystem::GetInstance()->GetItemOf(BankStorage(bShared), usCell);
}

bool CAppClientBankLinks::RemoveItem(bool bShared, std::uint16_t usSerial)
{
    return CAppBankSystem::GetInstance()->RemoveItem(BankStorage(bShared), usSerial);
}

CAppItemBase* CAppClientBankLinks::FindItemByInvenIndex(bool bShared, std::uint8_t ucInvenIndex)
{
    return CAppBankSystem::GetInstance()->FindByInvenIndex(BankStorage(bShared), ucInvenIndex);
}

bool CAppClientBankLinks::IsStackable(const CAppItemBase& kItem)
{
    return CAppBankSystem::IsStackable(kItem);
}

void CAppClientBankLinks::RedrawItem(bool bShared, const CAppItemBase& kItem)
{
    // The slot is read from the item, so the item must already carry its current slot when this is
    // called.
    CAppBankSystem::GetInstance()->RefreshSlot(BankStorage(bShared), kItem.GetSlot());
}

bool CAppClientBankLinks::MoveItem(bool bShared, std::uint16_t usFrom, std::uint16_t usTo)
{
    // Moves the item in the client's own storage; SendMove further down is the one that sends a
    // request.
    return CAppBankSystem::GetInstance()->MoveItem(BankStorage(bShared), usFrom, usTo);
}

void CAppClientBankLinks::SetMoney(bool bShared, double dMoney)
{
    CAppBankSystem::GetInstance()->SetGelt(BankStorage(bShared), dMoney);
}

void CAppClientBankLinks::SetSlotCount(std::uint16_t usSlots, std::uint8_t)
{
    // Applies to the personal storage only, and the second argument isn't used.
    CAppBankSystem::GetInstance()->SetPersonalSlotCount(usSlots);
}

void CAppClientBankLinks::SetSharedPeriodRunning(bool bRunning)
{
    CAppBankSystem::GetInstance()->SetSharedUsable(bRunning);
}

void CAppClientBankLinks::SetSharedState(std::uint16_t usState, std::uint32_t uiEndTime)
{
    CAppBankSystem::GetInstance()->SetSharedState(usState, static_cast<std::int32_t>(uiEndTime));
}

bool CAppClientBankLinks::SendPutIn(std::uint8_t ucKind, std::uint16_t usIndex, std::uint16_t usSerial,
                                    std::uint16_t usAmount, std::uint16_t usSlot)
{
    CAppBankMsgProtocolManager* pkBank = CAppBankMsgProtocolManager::Get();
    // False means that there is no manager or that the manager reported false; the caller can't
    // tell the two apart. The other Send methods follow the same pattern.
    return pkBank && pkBank->DepositItem(ucKind, usIndex, usSerial, usAmount, usSlot);
}

bool CAppClientBankLinks::SendTakeOut(std::uint8_t ucKind, std::uint16_t usIndex, std::uint16_t usSerial,
                                      std::uint16_t usAmount, std::uint16_t usBagSlot)
{
    CAppBankMsgProtocolManager* pkBank = CAppBankMsgProtocolManager::Get();
    return pkBank && pkBank->WithdrawItem(ucKind, usIndex, usSerial, usAmount, usBagSlot);
}

bool CAppClientBankLinks::SendDeposit(std::uint32_t uiAmount)
{
    CAppBankMsgProtocolManager* pkBank = CAppBankMsgProtocolManager::Get();
    return pkBank && pkBank->DepositMoney(uiAmount);
}

bool CAppClientBankLinks::SendWithdraw(std::uint32_t uiAmount)
{
    CAppBankMsgProtocolManager* pkBank = CAppBankMsgProtocolManager::Get();
    return pkBank && pkBank->WithdrawMoney(uiAmount);
}

bool CAppClientBankLinks::SendMove(std::uint16_t usFrom, std::uint16_t usTo)
{
    CAppBankMsgProtocolManager* pkBank = CAppBankMsgProtocolManager::Get();
    return pkBank && pkBank->MoveItem(usFrom, usTo);
}

bool CAppClientBankLinks::SendSwap(std::uint16_t usFrom, std::uint16_t usTo)
{
    CAppBankMsgProtocolManager* pkBank = CAppBankMsgProtocolManager::Get();
    // Swapping uses the manager's drop-on-item request, whereas a plain move uses its move
    // request.
    return pkBank && pkBank->DropOnItem(usFrom, usTo);
}

double CAppClientBankLinks::GetPlayerGelt()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // Without an inventory the player counts as having no money.
    return pkInven ? pkInven->GetMoney() : 0.0;
}

std::uint16_t CAppClientBankLinks::FindFreeBagSlot()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // NO_SLOT stands in when there is no inventory, so callers must compare with it before using
    // the result as a slot.
    return pkInven ? pkInven->FindFreeBagSlot() : CAppBankSystem::NO_SLOT;
}

std::int64_t CAppClientBankLinks::GetWallClock()
{
    // Widened to 64 bits so the interface doesn't depend on the platform's time_t size.
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string CAppClientBankLinks::GetPlayerName()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    return pkAvatar ? pkAvatar->GetName() : std::string();
}
