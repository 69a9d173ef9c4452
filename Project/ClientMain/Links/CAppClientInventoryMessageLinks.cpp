#include "CAppClientInventoryMessageLinks.h"

#include "CAppEventSound.h"
#include "CAppItemNetMessageServices.h"
#include "CAppStringTable.h"

void CAppClientInventoryMessageLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppItemNetMessageServices::Get().ShowMessage(pcKey, kArgs);
}

void CAppClientInventoryMessageLinks::ShowCenterMessage(const char* pcKey)
{
    // The key's entry names the centre line as its output.
    CAppItemNetMessageServices::Get().ShowMessage(pcKey, {});
}

void CAppClientInventoryMessageLinks::PlaySound(const char* pcName)
{
    if (CAppEventSound* pkSound = CAppEventSound::GetInstancePointer())
        pkSound->Play(pcName);
}

std::string CAppClientInventoryMessageLinks::TextOf(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    return pkTable && pcKey ? std::string(pkTable->GetString(pcKey)) : std::string(pcKey ? pcKey : "");
}

std::string CAppClientInventoryMessageLinks::GetText(const char* pcKey)
{
    return TextOf(pcKey);
}
