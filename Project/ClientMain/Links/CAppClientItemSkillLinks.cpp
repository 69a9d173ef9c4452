/*
 * Carries out what the skill and action code asks of the client: sending moves and skill requests,
 * and looking up skills, the summoned pet and bag items. Position messages are packed into small
 * byte buffers and leave through one replaceable sender function, while skill requests go to the
 * act protocol manager by subtype. Lookups read the skill window and the inventory as they are at
 * that moment and give null, 0 or false when these do not exist. Install has to run before the
 * services can be reached, and Uninstall withdraws them.
 */
#include "CAppClientItemSkillLinks.h"

#include <cstring>

#include "CAppActMsgProtocolManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppNetworkManager.h"
#include "CAppPetRecord.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "NiVector3.h"

namespace
{
CAppClientItemSkillLinks s_kLinks;

// The action request gate's moves go out on the position family of the one connection.
bool SendPositionMessage(uint8_t ucSubtype, const void* pvPayload, uint16_t usLength)
{
    // Family 5 and the subtype form the two header bytes; without a network manager the message is
    // dropped with false.
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    const BYTE aucHeader[2] = {5, ucSubtype};
    return pkNetwork && pkNetwork->Send(0, 0, aucHeader, pvPayload, usLength);
}

// Never null, because SetPositionSender puts the default back when given null; the send methods
// therefore call it without a test.
CAppClientItemSkillLinks::PositionSender s_pfnPositionSender = &SendPositionMessage;

// Copies the floats in the machine's own byte order, 4 bytes each. The caller must have uiCount *
// 4 bytes free at pucAt, which need not be aligned.
void PutFloats(uint8_t* pucAt, const float* pfValues, size_t uiCount)
{
    std::memcpy(pucAt, pfValues, uiCount * sizeof(float));
}
} // namespace

void CAppClientItemSkillLinks::Install()
{
    SetItemSkillServices(&s_kLinks);
}

void CAppClientItemSkillLinks::Uninstall()
{
    SetItemSkillServices(nullptr);
}

void CAppClientItemSkillLinks::SetPositionSender(PositionSender pfnSender)
{
    s_pfnPositionSender = pfnSender ? pfnSender : &SendPositionMessage;
}

void CAppClientItemSkillLinks::SendSitState(uint8_t ucSeated)
{
    // The payload is the address of a local value, here as in the other sends, so a replaced
    // sender must use or copy the bytes before it returns.
    s_pfnPositionSender(SIT_STATE, &ucSeated, 1);
}

void CAppClientItemSkillLinks::SendWeaponSet(uint8_t ucSlot)
{
    if (CAppLinkMsgProtocolManager* pkLinks = CAppLinkMsgProtocolManager::Get())
        pkLinks->SendLinkAct(ucSlot);
}

void CAppClientItemSkillLinks::SetInventoryBusy(bool bBusy)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkInventory)
        return;
    if (bBusy)
    {
        // Going busy marks the weapon change as held before the slots are locked; the way back
        // unlocks the slots first and calls ReleaseWeaponLock last.
        pkInventory->SetWeaponChangeHeld(true);
        pkInventory->SetWeaponSlotsLocked(true);
        return;
    }
    pkInventory->SetWeaponSlotsLocked(false);
    pkInventory->ReleaseWeaponLock();
}

void CAppClientItemSkillLinks::SendMove(const float* pfValues)
{
    uint8_t aucPayload[CLICK_MOVE_LENGTH];
    // pfValues must point to at least seven floats, which fill 28 bytes. The whole buffer is sent,
    // so CLICK_MOVE_LENGTH has to match that size.
    PutFloats(aucPayload, pfValues, 7);
    s_pfnPositionSender(CLICK_MOVE, aucPayload, sizeof(aucPayload));
}

void CAppClientItemSkillLinks::SendKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, int8_t cHeading,
                                           int32_t iValue1, int32_t iValue2)
{
    // The position, the unit direction towards the second position, the heading byte and the two values (the
    // direction code and the running flag) as bytes.
    NiVector3 kDirection = kSecond - kPosition;
    const float fLength = kDirection.Length();
    // Two equal positions give length 0, and the test avoids dividing by it; the direction is then
    // zero. From (0, 0, 0) towards (3, 0, 4) the length is 5 and the direction (0.6, 0, 0.8).
    kDirection = fLength > 0.0f ? kDirection * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
    uint8_t aucPayload[KEY_MOVE_LENGTH];
    const float afValues[6] = {kPosition.x, kPosition.y, kPosition.z, kDirection.x, kDirection.y, kDirection.z};
    PutFloats(aucPayload, afValues, 6);
    // The six floats take bytes 0 to 23, so the single bytes start at 24. A heading of -1 is sent
    // as 255, and of the two values only the low 8 bits survive.
    aucPayload[24] = static_cast<uint8_t>(cHeading);
    aucPayload[25] = static_cast<uint8_t>(iValue1);
    aucPayload[26] = static_cast<uint8_t>(iValue2);
    s_pfnPositionSender(KEY_MOVE, aucPayload, sizeof(aucPayload));
}

void CAppClientItemSkillLinks::SendStopPosition(const NiVector3& kPosition)
{
    uint8_t aucPayload[STOP_LENGTH];
    const float afValues[3] = {kPosition.x, kPosition.y, kPosition.z};
    // Three floats make 12 bytes, which STOP_LENGTH has to match.
    PutFloats(aucPayload, afValues, 3);
    s_pfnPositionSender(STOP_POSITION, aucPayload, sizeof(aucPayload));
}

void CAppClientItemSkillLinks::SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest)
{
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    if (!pkAct)
        return;
    const uint32_t uiSkill = uint32_t(kRequest.m_iSkill);
    // The request brings three values; the last two places stay zero because the calls for
    // subtypes 10 and 12 are given an array of five.
    const uint32_t auiValues[5] = {uint32_t(kRequest.m_aiValues[0]), uint32_t(kRequest.m_aiValues[1]),
                                   uint32_t(kRequest.m_aiValues[2]), 0, 0};
    switch (iSubtype)
    {
    case 4:
        pkAct->SendSkillToTarget(kRequest.m_ucSlot, uiSkill, uint32_t(kRequest.m_iTargetSubID),
                                 uint32_t(kRequest.m_iTargetID), auiValues[0], auiValues[1], auiValues[2]);
        break;
    case 10:
        // The skill number shrinks to one byte here and for subtype 11, so 300 would go out as 44.
        // The target list is sent empty.
        pkAct->SendSkillToTargets(kRequest.m_ucSlot, uint8_t(uiSkill), auiValues, {});
        break;
    case 11:
    {
        const uint32_t auiArea[3] = {auiValues[0], auiValues[1], auiValues[2]};
        pkAct->SendSkillToArea(kRequest.m_ucSlot, uint8_t(uiSkill), auiArea, {});
        break;
    }
    case 12:
        // Here the skill keeps its full width and comes before the slot, and the request's
        // trailing data goes along; subtype 14 has the same order but uses just the first two
        // values.
        pkAct->SendActToTargets(uiSkill, kRequest.m_ucSlot, auiValues, kRequest.m_kTrailing);
        break;
    case 14:
        pkAct->SendAct(uiSkill, kRequest.m_ucSlot, auiValues[0], auiValues[1]);
        break;
    // A subtype without a case sends nothing, and the caller is not told.
    default:
        break;
    }
}

CAppSkillObjectBase* CAppClientItemSkillLinks::FindLearntSkill(const char* pcCode)
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow ? pkWindow->FindLearntSkill(pcCode) : nullptr;
}

CAppSkillObjectBase* CAppClientItemSkillLinks::GetPetSkill(uint16_t usSkillID)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    // 0xFFFF is the mark for an empty slot that GetSummonedPetSkill hands out, so it must not be
    // used as a list position.
    return pkWindow && usSkillID != 0xFFFF ? pkWindow->GetPetList()->GetAt(usSkillID) : nullptr;
}

bool CAppClientItemSkillLinks::GetSummonedPetSkill(int32_t iSlot, uint16_t& usSkillID)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInventory ? pkInventory->GetEquippedPetItem() : nullptr;
    const uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    // The slot is checked before it is used as an index into the record. On each false return
    // usSkillID is left as the caller set it.
    if (!pucRecord || iSlot < 0 || iSlot >= CAppPetRecord::SKILL_SLOT_CNT)
        return false;
    const CAppPetRecord kRecord = CAppPetRecord::Read(pucRecord);
    if (kRecord.m_iCondition != CAppPetRecord::CONDITION_SUMMONED)
        return false;
    // Read as signed, so every value from 0x8000 up counts as empty and becomes 0xFFFF, while 12
    // stays 12. True with 0xFFFF thus means a summoned pet whose slot holds no skill.
    const auto sPosition = static_cast<int16_t>(kRecord.m_ausSkillSlots[iSlot]);
    usSkillID = sPosition < 0 ? 0xFFFF : static_cast<uint16_t>(sPosition);
    return true;
}

void CAppClientItemSkillLinks::SetSkillCasting(bool bCasting)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->SetCasting(bCasting);
}

int32_t CAppClientItemSkillLinks::GetBagTotal(int32_t iItemType, uint16_t usItemIndex)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // The index is handed on as a signed 16-bit number, so values above 32767 turn negative: 40000
    // becomes -25536. A missing inventory counts as an empty bag.
    return pkInventory ? pkInventory->CountBagConsumable(iItemType, static_cast<int16_t>(usItemIndex)) : 0;
}

CAppItemBase* CAppClientItemSkillLinks::FindFirstBagStack(int32_t iItemType, uint16_t usItemIndex)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->FindBagConsumable(iItemType, static_cast<int16_t>(usItemIndex)) : nullptr;
}

void CAppClientItemSkillLinks::RemoveLinkFromBagStacks(CAppLinkObjectBase* pkLink, int32_t iItemType,
                                                       uint16_t usItemIndex)
{
    // Type and index name the stacks in the same way as in GetBagTotal and FindFirstBagStack, so
    // the three must keep the same conversion.
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->DetachLinkFromConsumables(pkLink, iItemType, static_cast<int16_t>(usItemIndex));
}
