/*
 * Applies another player's full information, received as raw bytes, to that player's actor.
 * SetData must succeed first: it keeps a private copy, so Execute can run later without the
 * message buffer. Execute then finds the actor by id and either recolours the name of a
 * transformed body or updates its appearance, equipment and head mark. The equipment target and
 * the head display are optional, and each step that needs one is skipped without it.
 */
#include "CmdPlayerAllInfo.h"

#include <cstring>

#include "CAppActorHeadInfo.h"
#include "CAppNameColorTable.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "EquipCommandTarget.h"

namespace
{
// The name colour of a transformed body.
constexpr std::int32_t TRANSFORMED_NAME_COLOR = 7;

std::uint16_t AllInfoU16(const std::uint8_t* pucData)
{
    return static_cast<std::uint16_t>(pucData[0] | (pucData[1] << 8));
}

// Little-endian; each byte is widened before its shift, so a top byte of 0x80 or more does not
// overflow a signed int.
std::uint32_t AllInfoU32(const std::uint8_t* pucData)
{
    return static_cast<std::uint32_t>(pucData[0]) | (static_cast<std::uint32_t>(pucData[1]) << 8) |
           (static_cast<std::uint32_t>(pucData[2]) << 16) | (static_cast<std::uint32_t>(pucData[3]) << 24);
}

// The id may belong to another kind of object, so the type is checked before the downcast.
CAppUserActor* FindAllInfoPlayer(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    return pkObject && NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject) ? static_cast<CAppUserActor*>(pkObject)
                                                                           : nullptr;
}
} // namespace

bool CmdRecvPlayerAllInfoResult::SetData(const void* pvData, std::uint32_t uiLength)
{
    if (!pvData || uiLength < DATA_SIZE)
    {
        m_bHasData = false;
        return false;
    }
    std::memcpy(m_aucData, pvData, DATA_SIZE);
    m_bHasData = true;
    return true;
}

std::uint32_t CmdRecvPlayerAllInfoResult::GetObjectID() const
{
    return AllInfoU32(m_aucData);
}

std::int32_t CmdRecvPlayerAllInfoResult::Execute()
{
    if (!m_bHasData || AllInfoU32(m_aucData + 4) != 0)
        return 0;
    const std::uint32_t uiObjectID = GetObjectID();
    CAppUserActor* pkActor = FindAllInfoPlayer(uiObjectID);
    if (!pkActor)
        return 0;
    CAppActorHeadInfo* pkHead = pkActor->GetHeadInfo();
    // A transformed body stops here: its appearance value and equipment are left untouched.
    if (pkActor->GetVisualValue() != 0)
    {
        if (pkHead)
            pkHead->SetNameColor(CAppNameColorTable::GetInstance().GetColor(TRANSFORMED_NAME_COLOR));
        return 0;
    }
    const std::uint16_t usAppearance = AllInfoU16(m_aucData + 16);
    pkActor->SetAppearanceValue(usAppearance);
    EquipCommandTarget* pkEquip = EquipCommandTarget::Get();
    if (pkEquip)
        pkEquip->SetLook(uiObjectID, static_cast<std::int16_t>(usAppearance));
    for (std::int32_t iSlot = 0; iSlot < EQUIP_SLOTS; ++iSlot)
    {
        // Slot 3 starts at 18 + 10 x 3 = 48, and the last entry ends at 198, inside the 200-byte
        // copy.
        const std::uint8_t* pucEntry = m_aucData + EQUIP_OFFSET + EQUIP_ENTRY_SIZE * std::uint32_t(iSlot);
        if (pucEntry[0] == EMPTY_KIND)
            continue;
        const std::uint16_t usIndex = AllInfoU16(pucEntry + 1);
        const std::uint16_t usSecond = AllInfoU16(pucEntry + 3);
        // Set even without an equipment target, since the part state belongs to the actor.
        pkActor->SetPartState(iSlot, pucEntry[9]);
        if (pkEquip)
            pkEquip->EquipItem(uiObjectID, pucEntry[0], usIndex == 0xFFFF ? 0 : usIndex,
                               pkActor->GetClassInfo().GetRootClass(), pkActor->GetSex(), iSlot,
                               static_cast<std::int16_t>(usSecond));
    }
    if (pkHead)
        pkHead->ShowMark(pkActor->TestFlags(OBJ_STATE_HEAD_MARK));
    return 0;
}
