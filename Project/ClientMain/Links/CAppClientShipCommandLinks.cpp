/*
 * Shows string-table texts for the ship commands, either in the NPC portrait dialog or as game
 * messages. Both paths turn the string arguments into CAppMessageArg values and use the plain
 * lookup when there are none.
 */
#include "CAppClientShipCommandLinks.h"

#include "CAppGameMessageDispatcher.h"
#include "CAppMessageArg.h"
#include "CAppPortraitSystem.h"
#include "CAppStringTable.h"

namespace
{
std::vector<CAppMessageArg> MessageArgs(const std::vector<std::string>& kArgs)
{
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    return kValues;
}
} // namespace

bool CAppClientShipCommandLinks::IsPortraitOpen()
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait && pkPortrait->IsShown();
}

void CAppClientShipCommandLinks::SetPortraitText(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkPortrait || !pcKey)
        return;
    // Kept in a local so that the array behind data() lives through the formatting call below.
    const std::vector<CAppMessageArg> kValues = MessageArgs(kArgs);
    // Three cases: without a table the key itself is the text, without arguments the entry is read
    // as it is, otherwise it is formatted. If the lookup yields null, the key is shown as well, so
    // the dialog is never given a null text.
    const char* pcText = !pkTable          ? pcKey
                         : kValues.empty() ? pkTable->GetString(pcKey)
                                           : pkTable->FormatStringArgs(pcKey, kValues.data(), kValues.size());
    // Stage -1: the dialog keeps its stage and shows the text.
    pkPortrait->ChangeStageWithText(-1, pcText ? pcText : pcKey);
}

void CAppClientShipCommandLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    // Unlike SetPortraitText there is no fallback to the key: the dispatcher takes a table entry,
    // so without a table nothing is shown.
    if (!pkTable || !pcKey)
        return;
    const std::vector<CAppMessageArg> kValues = MessageArgs(kArgs);
    CAppGameMessageDispatcher::GetInstance()->Dispatch(
        kValues.empty() ? pkTable->GetEntry(pcKey) : pkTable->FormatEntryArgs(pcKey, kValues.data(), kValues.size()));
}
