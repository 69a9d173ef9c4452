// CAppClientInventoryWindowLinks: the client's answers to what the inventory asks about the list controls of its
// windows, the shift key and the looting option (CAppInventoryWindowServices): through the UI's list controls, the
// keyboard and the game options. Installed with the other inventory links (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryWindowServices.h"

class CAppClientInventoryWindowLinks final : public CAppInventoryWindowServices
{
public:
    // A list control of the inventory window: its row count; its selected row, scrolled into view, with the
    // scroll bar's range 1 .. count.
    void SetListRows(const char* pcList, int32_t iRows) override;
    void SelectListRow(const char* pcList, int32_t iRow, int32_t iCount) override;
    bool IsShiftDown() override;
    // The option "SHOWITEMLOOTING".
    bool IsItemLootingShown() override;
};
