/*
 * Connects item messages to the random box, looting, job change and cash list systems.
 * ServiceAnswer sorts raw messages by family and subtype: a matching pair goes to its system,
 * whose result is returned, and any other pair gives false. ShowRandomBoxItem first turns an
 * item's type and index into its table code, since the random box is given items by code.
 */
#include "CAppClientItemNetWindowLinks.h"

#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "CAppCashListSystem.h"
#include "CAppChangeJobSystem.h"
#include "CAppClientItemServiceLinks.h"
#include "CAppDataTableManager.h"
#include "CAppLootingSystem.h"
#include "CAppRandomBoxSystem.h"

void CAppClientItemNetWindowLinks::ShowRandomBoxItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppTableRecordHead* pkRecord = pkTables ? pkTables->GetItemRecord(ucType, usIndex) : nullptr;
    // An item the tables do not know, or missing tables, leaves the random box as it is.
    if (!pkRecord)
        return;
    // The length is bounded by the array, so a code that fills it without a terminating zero is
    // not read past its end; the string then supplies the zero that c_str() needs.
    const std::string kCode(pkRecord->m_acCode, strnlen(pkRecord->m_acCode, sizeof pkRecord->m_acCode));
    CAppRandomBoxSystem::GetInstance()->ShowItemResult(kCode.c_str(), usAmount);
}

void CAppClientItemNetWindowLinks::HideRandomBox()
{
    if (CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstancePointer())
        pkBox->Hide();
}

void CAppClientItemNetWindowLinks::ShowLoot(std::uint32_t uiEntryID, std::uint32_t uiObjectID)
{
    CAppLootingSystem::GetInstance()->OnItemPicked(uiEntryID, static_cast<std::int32_t>(uiObjectID));
}

void CAppClientItemNetWindowLinks::OnJobChanged(std::uint32_t uiNewClass)
{
    CAppChangeJobSystem::GetInstance()->OnJobChanged(static_cast<std::int32_t>(uiNewClass));
}

bool CAppClientItemNetWindowLinks::ServiceAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg,
                                                 std::uint32_t uiLength)
{
    if (iFamily == 7 && iSubtype == 181)
        return CAppCashListSystem::GetInstance()->OnListMessage(pcMsg, uiLength);
    if (iFamily == 7 && iSubtype == 183)
        return CAppCashListSystem::GetInstance()->OnMovedMessage(pcMsg, uiLength);
    // Only the listed subtypes of family 15 are routed; a new one must be added here or it falls
    // through to false.
    if ((iFamily == 15 && (iSubtype == 6 || iSubtype == 7 || iSubtype == 13 || iSubtype == 14 || iSubtype == 16 ||
                           iSubtype == 17 || iSubtype == 42 || iSubtype == 43 || iSubtype == 51 || iSubtype == 52)) ||
        (iFamily == 7 && iSubtype == 90))
        return CAppClientItemServiceLinks::RouteAnswer(iFamily, iSubtype, pcMsg, uiLength);
    if (iFamily == 7 && iSubtype == 151)
    {
        // A refused opening (the handler hid the window): the random box window starts over empty.
        if (CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstancePointer())
            pkBox->Reset();
        // The message counts as answered even when no random box exists to reset.
        return true;
    }
    return false;
}
