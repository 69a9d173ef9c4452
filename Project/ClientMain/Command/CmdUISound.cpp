/*
 * Stores a sound name and plays it on Execute.
 */
#include "CmdUISound.h"

#include "CAppSoundManager.h"
#include "UICommandTarget.h"

bool CmdUISound::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    m_kName = pcArgument;
    return true;
}

std::int32_t CmdUISound::Execute()
{
    CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer();
    // An empty name or a missing sound manager plays nothing, yet Execute still returns 0.
    if (pkSound && !m_kName.IsEmpty())
        pkSound->PlaySound(m_kName.GetText());
    return 0;
}
