// AppItemIcon: makes the icon of an item from its code: the picture named by the item's resource record and the
// item-information record (information kind, item kind, resource row, count, item class number, options).
// Reads the data-table manager; main thread only. Codes of no kind or missing from their table give no icon.
#pragma once

#include <cstdint>

class CAppIconData;

// The option area of an item-information record: ten option slots with their values and extras.
struct CAppItemOptionBlock
{
    int32_t m_aiOption[10][2];
    int32_t m_aiOptionValue2[10];
    int32_t m_aiOptionValue3[10];
    uint32_t m_auiOptionValue4[10];
    int32_t m_aiOptionExtra[10];
};

// Fills the icon; iCount < 0 leaves the count unset, a null option block keeps the reset options. Does nothing
// for a code of no kind or one missing from its table.
void FillItemIconData(CAppIconData& kIcon, const char* pcItemCode, int32_t iCount, uint16_t usIconIndex,
                      const CAppItemOptionBlock* pkOptions = nullptr);
// A new icon (id -1) filled by FillItemIconData, or null for a code of no kind or a missing code; the caller
// deletes it.
CAppIconData* CreateItemIconData(const char* pcItemCode, int32_t iCount, uint16_t usIconIndex,
                                 const CAppItemOptionBlock* pkOptions = nullptr);
