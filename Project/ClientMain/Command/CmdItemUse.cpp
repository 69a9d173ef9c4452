/*
 * Parses the text arguments of the item-use commands and passes them on to the inventory, the
 * request services, the random box window or the chat. CmdInvenNumber and CmdInvenNumbers keep the
 * parsed numbers between SetArgument and Execute, so a command that reads them has to be given its
 * argument first. Where an inventory index or a serial is narrowed to 8 or 16 bits, its range is
 * tested beforehand, and a value outside it ends the command without a request.
 */
#include "CmdItemUse.h"

#include <cstdio>

#include "CAppChattingSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppItemUseServices.h"
#include "CAppRandomBoxSystem.h"

bool CmdInvenNumber::SetArgument(const char* pcArgument)
{
    char cTail = 0;
    m_iValue = -1;
    // The extra %c catches trailing text: "12" converts one field and is accepted, "12x" converts
    // two and is refused. "abc" converts none and leaves the -1 set above.
    return pcArgument && std::sscanf(pcArgument, "%d%c", &m_iValue, &cTail) == 1;
}

std::int32_t CmdUseInvenSlot::Execute()
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->ActivateBagItem(m_iValue);
    return 0;
}

std::int32_t CmdSendUseConsumeItem::Execute()
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // The test must come before the cast to 8 bits, which would turn 256 into index 0 and use
    // another item.
    if (!pkInven || m_iValue < 0 || m_iValue > 254)
        return 0;
    // Looked up again at this point because the item may have gone while the confirmation was
    // open.
    if (const CAppItemBase* pkItem = pkInven->FindItemByInvenIndex(static_cast<uint8_t>(m_iValue)))
        CAppItemUseRequestServices::Get().SendUseItem(pkItem->GetInvenIndex());
    return 0;
}

namespace
{
// The inventory and the inventory index of the command's argument; null when either is missing.
CAppInventorySystem* InventoryFor(std::int32_t iIndex)
{
    // INVEN_INDEX_NONE itself is refused. Callers cast the index to 8 bits only after a non-null
    // result, so the range test here covers them.
    return iIndex >= 0 && iIndex < CAppItemBase::INVEN_INDEX_NONE ? CAppInventorySystem::GetInstancePointer() : nullptr;
}
} // namespace

std::int32_t CmdSendUseChangeName::Execute()
{
    if (CAppInventorySystem* pkInven = InventoryFor(m_iValue))
        pkInven->ConfirmCharacterName(static_cast<std::uint8_t>(m_iValue));
    return 0;
}

std::int32_t CmdSendUseChangePetName::Execute()
{
    if (CAppInventorySystem* pkInven = InventoryFor(m_iValue))
        pkInven->ConfirmPetName(static_cast<std::uint8_t>(m_iValue));
    return 0;
}

std::int32_t CmdSpeaker_OK::Execute()
{
    if (CAppInventorySystem* pkInven = InventoryFor(m_iValue))
        pkInven->ConfirmSpeakerText(static_cast<std::uint8_t>(m_iValue));
    return 0;
}

std::int32_t CmdSpeaker_CANCEL::Execute()
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->HideSpeakerInput(false);
    return 0;
}

std::int32_t CmdStartOpenRandomitemUI::Execute()
{
    // The inventory serves only as a check here; the index itself goes to the random box system.
    if (InventoryFor(m_iValue))
        CAppRandomBoxSystem::GetInstance()->Start(OPENING_SECONDS, static_cast<std::uint8_t>(m_iValue));
    return 0;
}

std::int32_t CmdSendUseClassInit::Execute()
{
    // The argument is a serial and not an inventory index, so the index range of InventoryFor does
    // not apply.
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->RequestClassInit(m_iValue);
    return 0;
}

std::int32_t CmdSendOpenRandombox::Execute()
{
    CAppInventorySystem* pkInven = InventoryFor(m_iValue);
    const CAppItemBase* pkItem = pkInven ? pkInven->FindItemByInvenIndex(static_cast<std::uint8_t>(m_iValue)) : nullptr;
    // The kind is tested as well as the presence, so an index that now holds some other item sends
    // nothing.
    if (pkItem && NiIsKindOf(CAppItemRandombox::ms_kTypeRecord, pkItem))
        CAppItemUseRequestServices::Get().SendOpenRandombox(*pkItem);
    return 0;
}

bool CmdInvenNumbers::SetArgument(const char* pcArgument)
{
    m_iCount = 0;
    if (!pcArgument)
        return false;
    char cTail = 0;
    const int iRead = std::sscanf(pcArgument, "%d,%d,%d%c", &m_aiValues[0], &m_aiValues[1], &m_aiValues[2], &cTail);
    // The count tells how many values belong to this argument: "5,7" gives 2, "5,7,9" gives 3. A
    // fourth field means trailing text and an empty text reads as EOF; both give 0. Values beyond
    // the count may be left from an earlier argument.
    m_iCount = iRead > 0 && iRead <= 3 ? iRead : 0;
    return m_iCount > 0;
}

namespace
{
// A serial and an inventory index in range.
bool SerialAndIndex(const std::int32_t* piValues, std::int32_t iCount)
{
    // The count is tested first, so values that were not given are never judged. The serial must
    // fit 16 bits: 65535 passes, while 65536 would become 0 in the callers' cast.
    return iCount >= 2 && piValues[0] >= 0 && piValues[0] <= 0xFFFF && piValues[1] >= 0 &&
           piValues[1] < CAppItemBase::INVEN_INDEX_NONE;
}
} // namespace

std::int32_t CmdSendUseRecipe::Execute()
{
    if (SerialAndIndex(m_aiValues, m_iCount))
        CAppItemUseRequestServices::Get().SendUseRecipe(static_cast<std::uint16_t>(m_aiValues[0]),
                                                        static_cast<std::uint8_t>(m_aiValues[1]));
    return 0;
}

std::int32_t CmdSendUseChangeSex::Execute()
{
    if (!SerialAndIndex(m_aiValues, m_iCount) || m_iCount < 3)
        return 0;
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // Tested before the request goes out, so a refusal shows the message and sends nothing.
    if (pkInven && (pkInven->GetEquipItem(0) || pkInven->GetEquipItem(11)))
    {
        CAppItemUseMessageServices::Get().ShowMessage("CASHITEM_NOTUSE_MSG1", nullptr);
        return 0;
    }
    CAppItemUseRequestServices::Get().SendChangeSex(static_cast<std::uint16_t>(m_aiValues[0]),
                                                    static_cast<std::uint8_t>(m_aiValues[1]),
                                                    static_cast<std::uint32_t>(m_aiValues[2]));
    return 0;
}

std::int32_t CmdSendUseChangeFace::Execute()
{
    if (SerialAndIndex(m_aiValues, m_iCount) && m_iCount >= 3)
        CAppItemUseRequestServices::Get().SendChangeFace(static_cast<std::uint16_t>(m_aiValues[0]),
                                                         static_cast<std::uint8_t>(m_aiValues[1]),
                                                         static_cast<std::uint32_t>(m_aiValues[2]));
    return 0;
}
