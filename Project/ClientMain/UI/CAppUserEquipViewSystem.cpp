/*
 * Decodes a server answer about a player's equipment into icons and opens a window with them near
 * the mouse. Bind has to find the controls before Show can do anything. Show checks the whole
 * header and the controls before it touches the window, then builds an icon for each usable entry:
 * the item tables give the base data, and ApplyEntry lays the server's values over it.
 */
#include "CAppUserEquipViewSystem.h"

#include <algorithm>
#include <cstring>

#include "AppCharacterTables.h"
#include "AppItemIcon.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppMouseState.h"
#include "CAppObjectBase.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppUIManager.h"
#include "UIIcon.h"
#include "UIIconSet.h"
#include "UIStaticText.h"

namespace
{
// Little-endian fields of one answer entry; the caller has checked that the whole entry is there.
std::uint32_t EquipU32(const unsigned char* puc)
{
    // Each byte is widened before its shift, because a plain byte would be promoted to int and
    // shifting it by 24 could reach the sign bit. The bytes 1, 2, 0, 0 give 513.
    return std::uint32_t(puc[0]) | std::uint32_t(puc[1]) << 8 | std::uint32_t(puc[2]) << 16 |
           std::uint32_t(puc[3]) << 24;
}
std::uint16_t EquipU16(const unsigned char* puc)
{
    return std::uint16_t(puc[0] | puc[1] << 8);
}
} // namespace

CAppUserEquipViewSystem* CAppUserEquipViewSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppUserEquipViewSystem;
    return ms_pkInstance;
}

CAppUserEquipViewSystem::~CAppUserEquipViewSystem() = default;

UIStaticText* CAppUserEquipViewSystem::GetTitle() const
{
    return NiCastTo<UIStaticText>(m_kTitle.Get());
}

UIIconSet* CAppUserEquipViewSystem::GetIconSet() const
{
    return NiCastTo<UIIconSet>(m_kIconSet.Get());
}

void CAppUserEquipViewSystem::Bind()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_kWindow = pkUI ? pkUI->FindObject("UID_USER_EQUIP_VIEW") : nullptr;
    m_kTitle = pkUI ? pkUI->FindObject("UID_USER_EQUIP_VIEW_TITLE") : nullptr;
    m_kIconSet = pkUI ? pkUI->FindObject("UID_USER_EQUIP_VIEW_ICONSET") : nullptr;
    m_kExitButton = pkUI ? pkUI->FindObject("UID_USER_EQUIP_VIEW_EXIT_BT") : nullptr;
    // The window starts hidden after each binding; Show is what opens it.
    if (UIObjectBase* pkWindow = m_kWindow.Get())
        pkWindow->SetShow(false);
}

void CAppUserEquipViewSystem::RequestEquipInfo(std::int32_t iObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(iObjectID)) : nullptr;
    if (pkObject)
        CAppObjectEquipmentServices::Get().RequestEquipView(pkObject->GetSecondID(), pkObject->GetObjectID());
}

// Reads fixed offsets up to byte 389, so the caller must supply a full entry of ENTRY_SIZE bytes.
// The slot, kind and index in bytes 0 to 6 are left for Show to read.
void CAppUserEquipViewSystem::ApplyEntry(const unsigned char* pucEntry, CAppIconItemInfo& kInfo)
{
    kInfo.m_ausWords[0] = EquipU16(pucEntry + 9);
    kInfo.m_iSocketCount = pucEntry[11];
    for (std::uint32_t i = 0; i < CAppIconItemInfo::SOCKET_COUNT; ++i)
    {
        // Sockets take 8 bytes each from offset 12. The next field is at 52, which leaves room for
        // five; a larger SOCKET_COUNT would run into it.
        const unsigned char* pucSocket = pucEntry + 12 + 8 * i;
        kInfo.m_akSockets[i].m_usCode = EquipU16(pucSocket);
        kInfo.m_akSockets[i].m_usValue = EquipU16(pucSocket + 2);
        kInfo.m_akSockets[i].m_uiValue = EquipU32(pucSocket + 4);
    }
    kInfo.m_ucAttribute = pucEntry[52];
    // The entry holds a single extra value, and the loop below copies it to every option.
    const std::int32_t iExtra = std::int32_t(EquipU32(pucEntry + 173));
    for (std::uint32_t i = 0; i < CAppIconItemInfo::OPTION_COUNT; ++i)
    {
        // Clears what the item code's own record put here, so that it does not mix with the values
        // from the server. The three arrays that follow start 40 bytes apart, which is room for
        // ten options.
        kInfo.m_aiOption[i][0] = 0;
        kInfo.m_aiOption[i][1] = 0;
        kInfo.m_aiOptionValue2[i] = std::int32_t(EquipU32(pucEntry + 53 + 4 * i));
        kInfo.m_aiOptionValue3[i] = std::int32_t(EquipU32(pucEntry + 93 + 4 * i));
        kInfo.m_auiOptionValue4[i] = EquipU32(pucEntry + 133 + 4 * i);
        kInfo.m_aiOptionExtra[i] = iExtra;
    }
    // The detail block may take at most 208 bytes, as the flag follows at offset 385.
    std::memcpy(kInfo.m_kDetail.m_aucData, pucEntry + 177, CAppItemDetailInfo::SIZE);
    kInfo.m_ucInfoFlag = pucEntry[385];
    kInfo.m_iTail3 = std::int32_t(EquipU32(pucEntry + 386));
}

void CAppUserEquipViewSystem::Show(const char* pcAnswer, std::uint32_t uiLength)
{
    if (!pcAnswer || uiLength < HEADER_SIZE)
        return;
    const auto* pucAnswer = reinterpret_cast<const unsigned char*>(pcAnswer);
    // An answer with a non-zero result is ignored.
    if (EquipU32(pucAnswer) != 0)
        return;
    UIObjectBase* pkWindow = m_kWindow.Get();
    UIStaticText* pkTitle = GetTitle();
    UIIconSet* pkIcons = GetIconSet();
    // This and the player check below come before any change, so an early return leaves the
    // window's old content alone.
    if (!pkWindow || !pkTitle || !pkIcons || pkIcons->GetSlotCount() != SLOT_COUNT)
        return;
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkPlayer = pkRegistry ? pkRegistry->GetObject(AppObjectID(EquipU32(pucAnswer + 4))) : nullptr;
    if (!pkPlayer)
        return;

    pkTitle->SetText(pkPlayer->GetName().c_str(), false);
    // Slots that the answer does not mention end up empty instead of keeping the last player's
    // icons.
    pkIcons->RemoveAllIcons();
    // The count the server gives is believed only as far as the bytes received carry whole entries.
    const std::uint32_t uiCount = std::min(EquipU32(pucAnswer + 8), (uiLength - HEADER_SIZE) / ENTRY_SIZE);
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const std::int32_t iIconSize = pkIcons->GetIconSize() > 0 ? pkIcons->GetIconSize() : 32;
    // Without the data tables no icon is made, but the window still opens with the player's name.
    for (std::uint32_t i = 0; pkTables && i < uiCount; ++i)
    {
        const unsigned char* pucEntry = pucAnswer + HEADER_SIZE + ENTRY_SIZE * i;
        const std::int32_t iSlot = std::int32_t(EquipU32(pucEntry));
        if (iSlot < 0 || iSlot >= std::int32_t(SLOT_COUNT))
            continue;
        const std::int32_t iKind = pucEntry[4];
        const std::uint16_t usIndex = EquipU16(pucEntry + 5);
        const CAppTableRecordHead* pkRecord = pkTables->GetItemRecord(iKind, usIndex);
        // An item unknown to either table is skipped on its own; the remaining entries are still
        // shown.
        if (!pkRecord || !pkTables->GetItemResRecord(iKind, usIndex))
            continue;
        // The extra zero byte ends the string even when the code fills its whole field in the
        // table.
        char acCode[sizeof(pkRecord->m_acCode) + 1] = {};
        std::memcpy(acCode, pkRecord->m_acCode, sizeof(pkRecord->m_acCode));
        CAppIconData kIconData(-1);
        FillItemIconData(kIconData, acCode, -1, 0);
        CAppIconItemInfo kInfo;
        kIconData.GetItemInfo(kInfo);
        // Has to follow GetItemInfo, which fills kInfo from the item code. The server's values are
        // written to kInfo only, so the icon must be given it again after it is made.
        ApplyEntry(pucEntry, kInfo);
        NiRefPtr<UIIcon> spIcon = UIIconSet::MakeEntryIcon(kIconData, iIconSize);
        spIcon->SetIconInfo(kInfo);
        pkIcons->SetIconAt(iSlot, spIcon);
    }
    PlaceAtPointer(pkWindow);
    pkWindow->SetShow(true);
}

void CAppUserEquipViewSystem::PlaceAtPointer(UIObjectBase* pkWindow) const
{
    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    const std::int32_t iPointerX = pkMouse->GetPosX();
    const std::int32_t iPointerY = pkMouse->GetPosY();
    const UIPoint kSize = pkWindow->GetSize();
    std::int32_t iX = iPointerX + POINTER_GAP;
    std::int32_t iY = iPointerY + POINTER_GAP;
    // Each axis flips independently. With the pointer at 900, a window 200 wide and a screen of
    // 1024, 904 + 200 is too far right, so x becomes 904 - 208 = 696. The right edge is then at
    // 896, again 4 pixels from the pointer, because FLIP_GAP is twice POINTER_GAP.
    if (iX + kSize.x > UIObjectBase::GetScreenWidth())
        iX -= kSize.x + FLIP_GAP;
    if (iY + kSize.y > UIObjectBase::GetScreenHeight())
        iY -= kSize.y + FLIP_GAP;
    pkWindow->SetPos(std::int16_t(iX), std::int16_t(iY));
}
