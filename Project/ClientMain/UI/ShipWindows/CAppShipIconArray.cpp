/*
 * Fills a ship icon list from the fleet's slots and moves the selection mark in the array that
 * displays them. The array may show only part of the list, so slot and cell numbers differ by its
 * start index.
 */
#include "CAppShipIconArray.h"

#include "CAppIconData.h"
#include "CAppShipStatusWindow.h"
#include "CAppUIManager.h"
#include "UIIcon.h"
#include "UIIconArray.h"

void CAppShipIconArray::FillList(CAppIconListData* pkList)
{
    if (!pkList)
        return;
    pkList->RemoveAll();
    pkList->SetSize(SLOT_COUNT);
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    for (uint32_t i = 0; i < SLOT_COUNT; ++i)
        pkList->SetAt(i, pkFleet->CreateSlotIcon(static_cast<int32_t>(i)));
}

UIIconArray* CAppShipIconArray::Find(const char* pcArray)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? NiCastTo<UIIconArray>(pkUI->FindObject(pcArray)) : nullptr;
}

void CAppShipIconArray::ClearSelection(UIIconArray* pkArray)
{
    if (!pkArray)
        return;
    for (uint32_t i = 0; i < pkArray->GetSlotCount(); ++i)
        if (UIIcon* pkIcon = pkArray->GetIconAt(i))
            pkIcon->ShowSelected(false);
}

bool CAppShipIconArray::Select(UIIconArray* pkArray, int32_t iSlot)
{
    ClearSelection(pkArray);
    if (!pkArray)
        return false;
    // With start index 3, slot 5 is cell 2, while slot 1 gives -2 and is refused before the
    // unsigned comparison could turn it into a huge number.
    const int32_t iShown = iSlot - pkArray->GetStartIndex();
    if (iShown < 0 || static_cast<uint32_t>(iShown) >= pkArray->GetSlotCount())
        return false;
    if (UIIcon* pkIcon = pkArray->GetIconAt(static_cast<uint32_t>(iShown)))
        pkIcon->ShowSelected(true);
    return true;
}

