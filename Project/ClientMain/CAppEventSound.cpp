/*
 * Turns event names, footsteps and animation keys into calls on the sound manager. Play looks its
 * event up as an INI key, while footsteps take their file from the sound options. OnTextKey goes
 * through PlayFootstep to PlayAt, which passes on the position's coordinates.
 */
#include "CAppEventSound.h"

#include "AppIniUtil.h"
#include "CAppPathManager.h"
#include "CAppSoundManager.h"
#include "CAppSoundOptions.h"
#include "NiRefString.h"
#include "NiVector3.h"

#include <cstring>

namespace
{
const char* const EVENT_SECTION = "EventSound";
// Compared with the whole value and by case, so "default" would be taken as a file name.
const char* const NO_SOUND = "DEFAULT";
} // namespace

CAppEventSound* CAppEventSound::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppEventSound;
    return ms_pkInstance;
}

std::string CAppEventSound::GetSettingsFile()
{
    // The folder text is joined as it stands, so it must end in a separator; without a path
    // manager the bare file name remains.
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "EventSound.ini";
}

bool CAppEventSound::Play(const char* pcEventName)
{
    if (!pcEventName || !*pcEventName)
        return false;
    NiRefString kFile;
    GetINI_StringOrDefault(kFile, GetSettingsFile().c_str(), EVENT_SECTION, pcEventName);
    const char* pcFile = kFile.GetText();
    if (!pcFile || !*pcFile || std::strcmp(pcFile, NO_SOUND) == 0)
        return false;
    CAppSoundManager::GetInstance()->PlaySound(pcFile);
    // True means a file name was handed on, not that it was heard.
    return true;
}

CAppFootstepSound* CAppFootstepSound::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFootstepSound;
    return ms_pkInstance;
}

void CAppFootstepSound::PlayFootstep(const NiVector3& kPosition)
{
    const std::string kFile = CAppSoundOptions::GetInstance()->GetGroundSound(0);
    if (!kFile.empty())
        PlayAt(kFile.c_str(), kPosition);
}

void CAppFootstepSound::PlayAt(const char* pcFile, const NiVector3& kPosition)
{
    if (pcFile && *pcFile)
        CAppSoundManager::GetInstance()->PlaySound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
}

bool CAppFootstepSound::OnTextKey(const char* pcKey, const NiVector3& kPosition)
{
    if (!pcKey || !std::strstr(pcKey, "foot"))
        return false;
    PlayFootstep(kPosition);
    return true;
}
