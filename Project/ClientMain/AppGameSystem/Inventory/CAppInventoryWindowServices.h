// CAppInventoryWindowServices: what the inventory asks of the rest of the client about the list controls of its
// windows, the shift key and the looting option. Every operation is pure: the client answers them with its inventory
// link of this topic (Links/CAppClientInventoryWindowLinks), installed with the other inventory links at start-up; its
// start-up check names the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a
// library's own test, a tool) the neutral CAppInventoryWindowServicesNeutral answers and says so once in the debug log;
// tests derive their doubles from CAppInventoryWindowServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppInventoryWindowServices
{
public:
    virtual ~CAppInventoryWindowServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryWindowServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryWindowServices* pkServices);
    static bool IsInstalled();

    // A list control of the inventory window: its row count; its selected row, scrolled into view, with the
    // scroll bar's range 1 .. count.
    virtual void SetListRows(const char* pcList, int32_t iRows) = 0;
    virtual void SelectListRow(const char* pcList, int32_t iRow, int32_t iCount) = 0;
    virtual bool IsShiftDown() = 0;
    // The option "SHOWITEMLOOTING".
    virtual bool IsItemLootingShown() = 0;
};
