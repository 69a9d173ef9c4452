// CAppClientItemUseLinks: the character's and the current ship's figures, the maps, the fleet, the bank and the pet
// that the item use reads, and what it asks of systems not built yet.
#include "CAppClientItemUseLinks.h"

#include "AppGameAccessors.h"
#include "CAppBankSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppFreeMarketSystem.h"
#include "CAppItemBase.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppPetRecord.h"
#include "CAppPetSystem.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUnansweredServices.h"
#include "CAppUseMsgProtocolManager.h"

namespace
{
// The object-table type of a non-player object the shop cannot buy from.
constexpr int32_t NPC_OBJECT_TYPE = 7;

// Null both without a fleet window and when that window has no current ship; the ship getters
// below turn either case into zeros.
const CAppShipData* CurrentShip()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    return pkFleet ? pkFleet->GetCurrentShip() : nullptr;
}

// The equipped pet's condition: 0 not summoned, 1 summoned, 2 dead, 3 sealed (0 without a record).
int32_t PetCondition(const CAppItemBase* pkPet)
{
    // A missing item and an item without a pet record both end as 0, so callers cannot tell them
    // from a pet that is not summoned.
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    return pucRecord ? CAppPetRecord::Read(pucRecord).m_iCondition : 0;
}
} // namespace

// Without an avatar the answer is false, so "not dead" does not prove that a character is present.
bool CAppClientItemUseLinks::IsAvatarDead()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    return pkAvatar && CAppObjectBase::IsDead(pkAvatar);
}

// Both outputs are always written. Before the status window exists they are 0 and 0, so a caller
// that compares value with maximum sees them as equal, and one that divides by the maximum must
// check for 0.
void CAppClientItemUseLinks::GetHP(int32_t& iValue, int32_t& iMax)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    iValue = pkStatus ? pkStatus->GetHP() : 0;
    iMax = pkStatus ? pkStatus->GetMaxHP() : 0;
}

// Follows the same rule as GetHP: value and maximum come from the status window, or are both 0
// without it.
void CAppClientItemUseLinks::GetACT(int32_t& iValue, int32_t& iMax)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    iValue = pkStatus ? pkStatus->GetACT() : 0;
    iMax = pkStatus ? pkStatus->GetMaxACT() : 0;
}

// The ship's HP is its durability.
void CAppClientItemUseLinks::GetShipHP(int32_t& iValue, int32_t& iMax)
{
    const CAppShipData* pkShip = CurrentShip();
    iValue = pkShip ? pkShip->GetCurDurability() : 0;
    iMax = pkShip ? pkShip->GetMaxDurability() : 0;
}

// Reads the current ship only; with no current ship both outputs are set to 0.
void CAppClientItemUseLinks::GetShipEnergy(int32_t& iValue, int32_t& iMax)
{
    const CAppShipData* pkShip = CurrentShip();
    iValue = pkShip ? pkShip->GetCurEnergy() : 0;
    iMax = pkShip ? pkShip->GetMaxEnergy() : 0;
}

uint32_t CAppClientItemUseLinks::GetFeature()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetFeature() : 0;
}

// Looks the map up by its name; an empty result means that the map table is absent or has no such
// map.
std::string CAppClientItemUseLinks::GetMapDisplayName(const std::string& kName)
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->FindByName(kName.c_str()) : nullptr;
    return pkMap ? pkMap->GetDisplayName() : std::string();
}

// The index is passed on unchecked, so its valid range is whatever the status window accepts.
std::string CAppClientItemUseLinks::GetSavePointMapName(int32_t iIndex)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetSavePointMapName(iIndex) : std::string();
}

// Counts the ships the fleet window regards as usable, which is narrower than the method's name
// suggests.
int32_t CAppClientItemUseLinks::GetOwnedShipCount()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    return pkFleet ? pkFleet->GetUsableShipCount() : 0;
}

// The personal bank's slots, which a bank bag item adds to.
int32_t CAppClientItemUseLinks::GetBankBagSlotCount()
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank ? pkBank->GetSlotCount(CAppBankSystem::PERSONAL) : 0;
}

bool CAppClientItemUseLinks::HasSummonedPet()
{
    return CAppPetSystem::HasSummonedPet();
}

int32_t CAppClientItemUseLinks::GetPetState(const CAppItemBase* pkPet)
{
    return PetCondition(pkPet);
}

// Only the summoned condition gives 1. A dead (2) or sealed (3) pet gives 0, just like one that is
// not summoned (0), so use GetPetState where those cases must be told apart.
int32_t CAppClientItemUseLinks::GetPetOutFlag(const CAppItemBase* pkPet)
{
    return PetCondition(pkPet) == CAppPetRecord::CONDITION_SUMMONED ? 1 : 0;
}

// False without a target system or a target, and for a target of another object-table type.
bool CAppClientItemUseLinks::IsTargetNpcObject()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkObject = pkTarget ? pkTarget->GetTargetObject() : nullptr;
    return pkObject && pkObject->GetObjectTableType() == NPC_OBJECT_TYPE;
}

// Item-use family 15 subtype 44 {u8 inventory index, u16 serial, u32 use kind}.
void CAppClientItemUseLinks::SendPetItemUse(uint8_t ucInvenIndex, uint16_t usSerial, int32_t iUseKind)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The downcast is unchecked: it relies on the manager registered under FAMILY being a
    // CAppUseMsgProtocolManager. A null manager stays null through the cast and is caught below.
    auto* pkUse =
        pkNetwork
            ? static_cast<CAppUseMsgProtocolManager*>(pkNetwork->GetProtocolManager(CAppUseMsgProtocolManager::FAMILY))
            : nullptr;
    // The use kind goes first in this call although it comes last in the payload. Keep the order:
    // the arguments are all integers, so swapped ones could convert without an error. A negative
    // kind would wrap, -1 becoming 4294967295.
    if (pkUse)
        pkUse->SendUseOnItem(static_cast<uint32_t>(iUseKind), ucInvenIndex, usSerial);
}

// Only reports the flag as not built; no state changes here.
void CAppClientItemUseLinks::RaisePositionFlag()
{
    ReportNotBuilt(CAppUnanswered::eSavePointReturnFlag);
}

// Answers false on each call after reporting the missing rule, so a caller sees the reset as
// refused.
bool CAppClientItemUseLinks::CanResetClass()
{
    ReportNotBuilt(CAppUnanswered::eClassResetRule);
    return false;
}

// The empty string stands for "no name available", and the report names the same missing rule as
// CanResetClass.
std::string CAppClientItemUseLinks::GetOriginClassName()
{
    ReportNotBuilt(CAppUnanswered::eClassResetRule);
    return std::string();
}

// The capacity of the player's own shop, or 0 while the market system does not exist.
int32_t CAppClientItemUseLinks::GetMarketSlotCount()
{
    const CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer();
    return pkMarket ? pkMarket->GetMyShopCapacity() : 0;
}

// The slot argument is unnamed because it is not used: the call ends in the report and opens
// nothing.
void CAppClientItemUseLinks::OpenSplitDialog(uint16_t)
{
    ReportNotBuilt(CAppUnanswered::eSplitDialog);
}

// Like OpenSplitDialog, this ignores its argument and only reports.
void CAppClientItemUseLinks::OpenQuestScroll(uint16_t)
{
    ReportNotBuilt(CAppUnanswered::eQuestScroll);
}

