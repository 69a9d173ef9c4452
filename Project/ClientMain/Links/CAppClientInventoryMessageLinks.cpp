/*
 * Passes message keys to the game message services and sound names to the event sounds, and turns
 * keys into texts. Both message calls take the same path, so the place of a line depends on its
 * key and not on the method called.
 */
#include "CAppClientInventoryMessageLinks.h"

#include "AppStringText.h"
#include "CAppEventSound.h"
#include "CAppItemNetMessageServices.h"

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

std::string CAppClientInventoryMessageLinks::GetText(const char* pcKey)
{
    // A null key gives an empty string.
    return pcKey ? AppStringText::TextOrKey(pcKey) : "";
}
