/*
 * Turns the item families' text keys into game messages and chat system lines, and hands sound
 * names to the event sound player. Both text paths look their key up in the string table and show
 * nothing while the table does not exist or the key is null.
 */
#include "CAppClientItemNetMessageLinks.h"

#include <cstring>
#include <string>

#include "CAppChattingSystem.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppMessageArg.h"
#include "CAppStringTable.h"

void CAppClientItemNetMessageLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable || !pcKey)
        return;
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    // Only a key with arguments is formatted; with an empty list the entry goes out as the table
    // holds it.
    CAppGameMessageDispatcher::GetInstance()->Dispatch(
        kValues.empty() ? pkTable->GetEntry(pcKey) : pkTable->FormatEntryArgs(pcKey, kValues.data(), kValues.size()));
}

void CAppClientItemNetMessageLinks::ShowSystemLine(const char* pcKey, bool)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    if (!pkTable || !pkChat || !pcKey)
        return;
    const char* pcText = pkTable->GetString(pcKey);
    // A key the table has no text for is shown as the line itself, so the message is not lost.
    pkChat->AddSystemLine(CAppChattingSystem::SYSTEM, pcText ? pcText : pcKey);
}

void CAppClientItemNetMessageLinks::PlayEventSound(const char* pcName)
{
    CAppEventSound::GetInstance()->Play(pcName);
}
