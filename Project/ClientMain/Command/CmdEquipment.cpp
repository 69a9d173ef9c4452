/*
 * Carries out the equipment commands by passing them on: weapon sets to the inventory target, part
 * models to the shell target, and appearance and slot requests to the link manager. When the
 * needed target is absent, the command does nothing. The hat and cloak toggles only send a request
 * and change no view here. An equip or remove command needs SetInfo before Execute, since Execute
 * acts on the stored slot and object id.
 */
#include "CmdEquipment.h"

#include <cstdio>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppLinkMsgProtocolManager.h"
#include "InventoryCommandTarget.h"
#include "NiAVObject.h"
#include "ShellCommandTarget.h"

namespace
{
// Has the signature NextWeaponSet expects for its callback; without an inventory every slot counts
// as empty.
bool WeaponSlotFilled(std::int32_t iSlot)
{
    InventoryCommandTarget* pkInventory = InventoryCommandTarget::Get();
    return pkInventory && pkInventory->IsEquipSlotFilled(iSlot);
}

// Part 0 is the hat, part 11 the cloak: a hidden part is asked to show (1), a shown one to hide (0).
std::int32_t TogglePartView(std::int32_t iPartSlot)
{
    ShellCommandTarget* pkShell = ShellCommandTarget::Get();
    bool bShown = true;
    if (!pkShell || !pkShell->GetAvatarPartShown(iPartSlot, bShown))
        return 0;
    if (CAppLinkMsgProtocolManager* pkLink = CAppLinkMsgProtocolManager::Get())
        pkLink->SendLinkAppearance(GetAvatarObjectID(), static_cast<std::uint32_t>(iPartSlot), bShown ? 0 : 1);
    // The 1 means that the part's state could be read; it is returned even when there is no link
    // manager to send the request.
    return 1;
}
} // namespace

CmdToggleWeaponMode::~CmdToggleWeaponMode() = default;

bool CmdToggleWeaponMode::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    std::snprintf(m_acText, sizeof(m_acText), "%s", pcArgument);
    return true;
}

// Set n occupies slots 4 + 2n and 5 + 2n, so sets 0 to 2 cover slots 4 to 9, and one filled slot
// is enough. From set 2 with only slot 7 filled, set 0 (slots 4, 5) fails and set 1 (slots 6, 7)
// is returned. iCurrent must be 0 to 2, which Execute checks.
std::int32_t CmdToggleWeaponMode::NextWeaponSet(std::int32_t iCurrent, bool (*pfnFilled)(std::int32_t iSlot))
{
    std::int32_t iCandidate = iCurrent;
    for (std::int32_t iTry = 0; iTry < 3; ++iTry)
    {
        iCandidate = (iCandidate + 1) % 3;
        if (pfnFilled(4 + 2 * iCandidate) || pfnFilled(5 + 2 * iCandidate))
            return iCandidate;
    }
    // Three tries without a weapon end on the current set itself.
    return iCandidate;
}

std::int32_t CmdToggleWeaponMode::Execute()
{
    InventoryCommandTarget* pkInventory = InventoryCommandTarget::Get();
    if (!pkInventory)
        return 0;
    std::int32_t iSet = -1;
    // The text "NULL" moves on to the next filled set. "1" to "3" select set 0 to 2 directly,
    // without asking whether it holds a weapon, and the terminator test refuses longer texts such
    // as "12".
    if (std::strcmp(m_acText, "NULL") == 0)
    {
        const std::int32_t iCurrent = pkInventory->GetWeaponMode();
        if (iCurrent < 0 || iCurrent > 2)
            return 0;
        iSet = NextWeaponSet(iCurrent, &WeaponSlotFilled);
    }
    else if (m_acText[0] >= '1' && m_acText[0] <= '3' && m_acText[1] == '\0')
        iSet = m_acText[0] - '1';
    else
        return 0;
    pkInventory->SetWeaponMode(iSet);
    return 0;
}

bool CmdItemStorageChange::SetArgument(const char* pcArgument)
{
    // Parsing into a local array keeps the stored numbers when fewer than four are read, as with
    // "5,1,2".
    std::int32_t aiValues[4] = {-1, -1, -1, -1};
    if (!pcArgument ||
        std::sscanf(pcArgument, "%d,%d,%d,%d", &aiValues[0], &aiValues[1], &aiValues[2], &aiValues[3]) != 4)
        return false;
    std::memcpy(m_aiValues, aiValues, sizeof(m_aiValues));
    return true;
}

std::int32_t CmdItemStorageChange::Execute()
{
    // The storage change is carried by the drag and drop's own commands; this one only takes its numbers.
    return 0;
}

CmdEquipItem::CmdEquipItem() = default;
CmdEquipItem::~CmdEquipItem() = default;

void CmdEquipItem::SetInfo(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex,
                           NiAVObject* pkModel, std::int32_t iPartSlot, const std::int16_t* psValue)
{
    m_uiObjectID = uiObjectID;
    m_iItemType = iItemType;
    m_usItemIndex = usItemIndex;
    m_spModel = pkModel;
    m_iPartSlot = iPartSlot;
    // The value is copied, so the caller's pointer is not needed after this call; null stands for
    // 0. Clearing m_ucDone below lets the same command object equip again.
    m_sValue = psValue ? *psValue : 0;
    m_ucDone = 0;
}

std::int32_t CmdEquipItem::Execute()
{
    ShellCommandTarget* pkShell = ShellCommandTarget::Get();
    if (m_ucDone || !pkShell || m_iPartSlot < 0 || m_iPartSlot > 17)
        return 0;
    // The part is stored and marked done only after its model was attached. A failed attach leaves
    // m_ucDone at 0, so a later Execute tries again, while after a success further calls do
    // nothing until the next SetInfo.
    if (!pkShell->AttachPartModel(m_uiObjectID, m_iItemType, m_usItemIndex, m_spModel, m_iPartSlot, m_sValue))
        return 0;
    pkShell->StorePart(m_uiObjectID, m_iItemType, m_usItemIndex, m_iPartSlot, m_sValue);
    m_ucDone = 1;
    return 0;
}

void CmdRemoveItem::SetInfo(std::uint32_t uiObjectID, std::int32_t iPartSlot)
{
    m_uiObjectID = uiObjectID;
    m_iPartSlot = iPartSlot;
}

std::int32_t CmdRemoveItem::Execute()
{
    // Accepts the same slots 0 to 17 as equipping, but keeps no done mark: each Execute asks for
    // the removal again.
    if (ShellCommandTarget* pkShell = ShellCommandTarget::Get(); pkShell && m_iPartSlot >= 0 && m_iPartSlot <= 17)
        pkShell->RemovePart(m_uiObjectID, m_iPartSlot);
    return 0;
}

std::int32_t CmdToggle_Hat_View::Execute()
{
    return TogglePartView(0);
}

std::int32_t CmdToggle_Cloak_View::Execute()
{
    return TogglePartView(11);
}

std::int32_t CmdUnLinkCrewItem::Execute()
{
    if (CAppLinkMsgProtocolManager* pkLink = CAppLinkMsgProtocolManager::Get())
        pkLink->SendLinkSlot(255, 255, 0xFFFF);
    return 0;
}
