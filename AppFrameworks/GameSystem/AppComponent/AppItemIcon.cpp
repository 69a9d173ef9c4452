/*
 * Turns an item code into a filled icon in two lookups: the code gives the item kind, and the kind
 * with the code gives the table record. The record's number then selects the resource row that
 * names the picture, and the same row goes into the item information. CreateItemIconData wraps
 * this with an allocation.
 */
#include "AppItemIcon.h"

#include <cstring>

#include "AppItemKind.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"

namespace
{
int32_t ConsumableType(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // The cast is valid only for records of the consumable table, so other kinds get -1 instead of
    // a read through the wrong layout.
    return iKind == item_tbl_consume ? reinterpret_cast<const CAppConsumeItemRecord*>(pkRecord)->m_iType : -1;
}
} // namespace

void FillItemIconData(CAppIconData& kIcon, const char* pcItemCode, int32_t iCount, uint16_t usIconIndex,
                      const CAppItemOptionBlock* pkOptions)
{
    const int32_t iKind = GetItemKindByCode(pcItemCode);
    if (iKind >= ITEM_TBL_CNT)
        return;
    CAppDataTableManager* pkManager = CAppDataTableManager::Get();
    const CAppTableRecordHead* pkRecord = pkManager->FindItemRecord(iKind, pcItemCode);
    if (!pkRecord)
        return;
    // Only the low 16 bits select the row: a number of 0x10002 gives row 2.
    const uint16_t usResRow = uint16_t(pkRecord->m_iNumber & 0xFFFF);

    kIcon.SetSocketCount(0);
    // The icon-set name: the resource record's "아이콘", cut to seven characters so it stays terminated.
    char acIcon[8] = {};
    // Without a resource record the name stays empty, but the icon and its item information are
    // still set.
    if (const auto* pkRes = reinterpret_cast<const CAppItemResRecord*>(pkManager->GetItemResRecord(iKind, usResRow)))
        std::memcpy(acIcon, pkRes->m_acIcon, strnlen(pkRes->m_acIcon, sizeof(acIcon) - 1));
    kIcon.SetIcon(acIcon, usIconIndex, -1, 0);

    CAppIconItemInfo kInfo;
    // Reset comes before the fields are filled, because a negative count, a negative class number
    // or null options leave their fields at the reset values.
    kInfo.Reset();
    kInfo.m_iKind = iKind >= item_tbl_ship_body && iKind <= item_tbl_ship_flag ? 1 : 0;
    kInfo.m_iID = iKind;
    kInfo.m_ausWords[0] = usResRow;
    if (iCount >= 0)
        kInfo.m_ausWords[1] = uint16_t(iCount);
    const int32_t iClass = GetItemClassNumber(iKind, ConsumableType(iKind, pkRecord));
    if (iClass >= 0)
        kInfo.m_iValue = iClass;
    if (pkOptions)
    {
        // The sizes come from the destination arrays, so CAppItemOptionBlock must keep the same
        // array dimensions as CAppIconItemInfo.
        std::memcpy(kInfo.m_aiOption, pkOptions->m_aiOption, sizeof(kInfo.m_aiOption));
        std::memcpy(kInfo.m_aiOptionValue2, pkOptions->m_aiOptionValue2, sizeof(kInfo.m_aiOptionValue2));
        std::memcpy(kInfo.m_aiOptionValue3, pkOptions->m_aiOptionValue3, sizeof(kInfo.m_aiOptionValue3));
        std::memcpy(kInfo.m_auiOptionValue4, pkOptions->m_auiOptionValue4, sizeof(kInfo.m_auiOptionValue4));
        std::memcpy(kInfo.m_aiOptionExtra, pkOptions->m_aiOptionExtra, sizeof(kInfo.m_aiOptionExtra));
    }
    kIcon.SetItemInfo(kInfo);
}

CAppIconData* CreateItemIconData(const char* pcItemCode, int32_t iCount, uint16_t usIconIndex,
                                 const CAppItemOptionBlock* pkOptions)
{
    const int32_t iKind = GetItemKindByCode(pcItemCode);
    // Repeats the checks that make FillItemIconData return early, so nothing is allocated for a
    // code it would leave unfilled.
    if (iKind >= ITEM_TBL_CNT || !CAppDataTableManager::Get()->FindItemRecord(iKind, pcItemCode))
        return nullptr;
    CAppIconData* pkIcon = new CAppIconData(-1);
    FillItemIconData(*pkIcon, pcItemCode, iCount, usIconIndex, pkOptions);
    return pkIcon;
}
