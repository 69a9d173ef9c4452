#include "CAppEventSound.h"

#include <cstring>
#include <string>

#include "AppIniUtil.h"
#include "CAppPathManager.h"
#include "CAppSoundManager.h"
#include "NiRefString.h"

CAppEventSound* CAppEventSound::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppEventSound;
    return ms_pkInstance;
}

void CAppEventSound::Play(const char* pcEventName)
{
    CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer();
    if (!pcEventName || !g_pkAppPathManager || !pkSound)
        return;
    const std::string kFile = std::string(g_pkAppPathManager->m_szSettingPath) + "EventSound.ini";
    NiRefString kSoundFile;
    GetINI_StringOrDefault(kSoundFile, kFile.c_str(), "EventSound", pcEventName);
    if (!kSoundFile.IsEmpty() && std::strcmp(kSoundFile.GetText(), "DEFAULT") != 0)
        pkSound->PlaySound(kSoundFile.GetText());
}
