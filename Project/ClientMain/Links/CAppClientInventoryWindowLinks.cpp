/*
 * Finds the inventory's list controls by name in the UI manager to set their rows and selection,
 * and answers for the shift key and the looting option. A list that is not found is passed over
 * silently.
 */
#include "CAppClientInventoryWindowLinks.h"

#include <algorithm>
#include <string>

#include "CAppGameOptions.h"
#include "CAppUIManager.h"
#include "UIListControl.h"
#include "UIScrollBar.h"
#include "winuser.h"

namespace
{
// Null for a null name, a missing UI, an unknown object or one that is no list control, so callers
// need a single test.
UIListControl* FindList(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkObject = pkUI && pcName ? pkUI->FindObject(pcName) : nullptr;
    return pkObject && NiIsKindOf(UIListControl::ms_kTypeRecord, pkObject) ? static_cast<UIListControl*>(pkObject)
                                                                           : nullptr;
}
} // namespace

void CAppClientInventoryWindowLinks::SetListRows(const char* pcList, int32_t iRows)
{
    if (UIListControl* pkList = FindList(pcList))
        pkList->SetRowCount(iRows);
}

void CAppClientInventoryWindowLinks::SelectListRow(const char* pcList, int32_t iRow, int32_t iCount)
{
    UIListControl* pkList = FindList(pcList);
    if (!pkList)
        return;
    pkList->ScrollToStart();
    pkList->SetCurrentRow(iRow);
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The bar is found by its name: a list "BAG" has "BAG_SCROLLBAR". pcList cannot be null here,
    // since FindList would have failed.
    UIObjectBase* pkBar = pkUI ? pkUI->FindObject((std::string(pcList) + "_SCROLLBAR").c_str()) : nullptr;
    // The maximum keeps the range valid for an empty list: a count of 0 gives 1 to 1.
    if (pkBar && NiIsKindOf(UIScrollBar::ms_kTypeRecord, pkBar))
        static_cast<UIScrollBar*>(pkBar)->SetRange(1.0, static_cast<double>(std::max(1, iCount)), 1.0);
}

bool CAppClientInventoryWindowLinks::IsShiftDown()
{
    // The high bit means the key is held; the low bit is only the toggle state and is masked out.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool CAppClientInventoryWindowLinks::IsItemLootingShown()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return !pkOptions || pkOptions->IsItemLootingShown();
}
