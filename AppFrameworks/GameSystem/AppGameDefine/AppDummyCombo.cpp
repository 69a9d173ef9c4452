/*
 * Sends the names a callback gives for indices 0 to iCount - 1 to a combo box; the two public
 * functions differ only in callback and count.
 */
#include "AppDummyCombo.h"

#include <windows.h>

#include "AppObjectDefine.h"

namespace
{
void Fill(HWND hDialog, int iControlID, const char* (*pfnName)(int32_t), int32_t iCount)
{
    HWND hCombo = GetDlgItem(hDialog, iControlID);
    if (!hCombo)
        return;
    // Sent in index order, so in an unsorted combo the item index equals the dummy index.
    for (int32_t i = 0; i < iCount; i++)
        SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pfnName(i)));
    SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
}
} // namespace

void FillActorDummyCombo(HWND hDialog, int iControlID)
{
    Fill(hDialog, iControlID, &GetActorDummyName, ACTOR_DUMMY_CNT);
}

void FillShipDummyCombo(HWND hDialog, int iControlID)
{
    Fill(hDialog, iControlID, &GetShipDummyName, SHIP_DUMMY_CNT);
}
