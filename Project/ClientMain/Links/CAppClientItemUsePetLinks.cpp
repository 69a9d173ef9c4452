/*
 * Forwards the item use's pet questions and pet requests. Both state questions read the pet item's
 * record through one helper, so they cannot disagree about the same pet. The sends look up their
 * protocol manager on each call and drop the request silently when there is none.
 */
#include "CAppClientItemUsePetLinks.h"

#include "CAppItemBase.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPetRecord.h"
#include "CAppPetSystem.h"
#include "CAppUseMsgProtocolManager.h"

namespace
{
// The equipped pet's condition: 0 not summoned, 1 summoned, 2 dead, 3 sealed (0 without a record).
int32_t PetCondition(const CAppItemBase* pkPet)
{
    // A null item and an item without a record both end as null here, so Read is reached only with
    // a record.
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    return pucRecord ? CAppPetRecord::Read(pucRecord).m_iCondition : 0;
}
} // namespace

bool CAppClientItemUsePetLinks::HasSummonedPet()
{
    return CAppPetSystem::HasSummonedPet();
}

int32_t CAppClientItemUsePetLinks::GetPetState(const CAppItemBase* pkPet)
{
    return PetCondition(pkPet);
}

// A dead (2) or sealed (3) pet gives 0 just as a missing record does; GetPetState tells them
// apart.
int32_t CAppClientItemUsePetLinks::GetPetOutFlag(const CAppItemBase* pkPet)
{
    return PetCondition(pkPet) == CAppPetRecord::CONDITION_SUMMONED ? 1 : 0;
}

// Item-use family 15 subtype 44 {u8 inventory index, u16 serial, u32 use kind}.
void CAppClientItemUsePetLinks::SendPetItemUse(uint8_t ucInvenIndex, uint16_t usSerial, int32_t iUseKind)
{
    // SendUseOnItem takes the use kind first, unlike this method, where it comes last.
    if (CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get())
        pkUse->SendUseOnItem(static_cast<uint32_t>(iUseKind), ucInvenIndex, usSerial);
}

void CAppClientItemUsePetLinks::SendPetRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName)
{
    if (CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get())
        pkUse->SendPetRename(ucInvenIndex, usSerial, pcName);
}

void CAppClientItemUsePetLinks::SendPetSkillStone(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType)
{
    if (CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get())
        pkParam->SendSkillBookLearnB(usSerial, usSkillIndex, ucActType);
}
