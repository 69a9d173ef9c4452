/*
 * Shows social texts as game messages, or in a box whose text is looked up here first.
 */
#include "CAppClientSocialOutput.h"

#include "CAppChatGameServices.h"
#include "CAppMessageArg.h"
#include "CAppNetMessageBox.h"
#include "CAppStringTable.h"

void CAppClientSocialOutput::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    if (pcKey)
        CAppChatGameServices::Get()->ShowMessage(pcKey, kArgs);
}

void CAppClientSocialOutput::ShowBox(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    std::string kText;
    // Without a table or key the text stays empty, yet the box still opens.
    if (pkTable && pcKey && *pcKey)
    {
        std::vector<CAppMessageArg> kValues;
        for (const std::string& kArg : kArgs)
            kValues.emplace_back(kArg);
        const char* pcText =
            kValues.empty() ? pkTable->GetString(pcKey) : pkTable->FormatStringArgs(pcKey, kValues.data(), kValues.size());
        // A key without text is shown itself, so the box still says something.
        kText = pcText ? pcText : pcKey;
    }
    CAppNetMessageBox::Get()->Show(" ", kText.c_str(), 0, true, nullptr, false);
}
