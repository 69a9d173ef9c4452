#include "CAppClientShellCommandLinks.h"

#include "CAppClientMain.h"
#include "CAppEventSound.h"

void CAppClientShellCommandLinks::PlayEventSound(const char* pcName)
{
    if (CAppEventSound* pkSounds = CAppEventSound::GetInstance())
        pkSounds->Play(pcName);
}

void CAppClientShellCommandLinks::SetTextureQuality(std::int32_t iQuality)
{
    if (m_pkApp)
        m_pkApp->SetTextureQuality(iQuality);
}

void CAppClientShellCommandLinks::SetTextureMipmap(std::int32_t iMipmap)
{
    if (m_pkApp)
        m_pkApp->SetTextureSkipLevel(iMipmap);
}
