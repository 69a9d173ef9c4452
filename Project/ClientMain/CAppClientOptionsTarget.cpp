#include "CAppClientOptionsTarget.h"

#include "CAppSoundManager.h"
#include "CAppClientMain.h"
#include "CAppGameOptions.h"
#include "CAppScreenSettings.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "UIForm.h"

std::int32_t CAppClientOptionsTarget::GetWorldType() const
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : eWorldNone;
}

bool CAppClientOptionsTarget::IsFullScreen() const
{
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    return pkScreen && pkScreen->m_bFullScreen;
}

bool CAppClientOptionsTarget::ChangeScreenMode(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bFullScreen,
                                               bool bOnlyIfChanged)
{
    return m_pkApp && m_pkApp->ChangeDisplayMode(uiWidth, uiHeight, bFullScreen, bOnlyIfChanged);
}

bool CAppClientOptionsTarget::SetFullScreen(bool bFullScreen, bool bOnlyIfChanged)
{
    return m_pkApp && m_pkApp->SetFullscreen(bFullScreen, bOnlyIfChanged);
}

bool CAppClientOptionsTarget::SetTextureDetail(std::int32_t iLevel)
{
    return m_pkApp && m_pkApp->SetTextureQuality(iLevel);
}

void CAppClientOptionsTarget::SetEffectVolume(float fVolume)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetEffectVolume(fVolume);
}

void CAppClientOptionsTarget::SetEnvironmentVolume(float fVolume)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetEnvironmentVolume(fVolume);
}

void CAppClientOptionsTarget::SetBgmVolume(float fVolume)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetBackgroundVolume(fVolume);
}

void CAppClientOptionsTarget::ShowUIByName(const char* pcName, bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkForm = pkUI && pcName ? pkUI->FindForm(pcName) : nullptr;
    if (pkForm)
        pkForm->SetShow(bShow);
}

void CAppClientOptionsServices::SetOptionsUserFile(const char* pcAccount)
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->SetAccountFile(pcAccount);
}
