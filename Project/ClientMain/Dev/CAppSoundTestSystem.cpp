/*
 * Lists the sound folder and plays random picks from that list through the game services.
 * GetInstance fills the list when it creates the object, so files added to the folder later show
 * up only after another ListSounds call. PlayRandom draws from the same names.
 */
#include "CAppSoundTestSystem.h"

#include <algorithm>
#include <cstdlib>

#include "CAppGMServices.h"
#include "CAppPathManager.h"
#include "windows.h"

CAppSoundTestSystem* CAppSoundTestSystem::GetInstance()
{
    if (!ms_pkInstance)
    {
        ms_pkInstance = new CAppSoundTestSystem;
        ms_pkInstance->ListSounds(g_pkAppPathManager ? g_pkAppPathManager->m_szSoundPath : "");
    }
    return ms_pkInstance;
}

void CAppSoundTestSystem::ListSounds(const char* pcFolder)
{
    m_kNames.clear();
    // Folder and pattern are joined without a separator, so the folder text must end in one.
    const std::string kPattern = std::string(pcFolder ? pcFolder : "") + "*.wav";
    WIN32_FIND_DATAA kFound;
    HANDLE hFind = FindFirstFileA(kPattern.c_str(), &kFound);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if ((kFound.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) == 0 &&
            kFound.cFileName[0] != '.')
            m_kNames.emplace_back(kFound.cFileName);
    } while (FindNextFileA(hFind, &kFound));
    FindClose(hFind);
}

std::int32_t CAppSoundTestSystem::PlayRandom(std::int32_t iCount)
{
    CAppGMServices* pkServices = CAppGMServices::Get();
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    if (iCount < 1 || m_kNames.empty() || !pkServices || !pkServices->GetAvatarPosition(fX, fY, fZ))
        return 0;
    iCount = std::min(iCount, MAX_PLAYS);
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        // The names cannot be empty here, which the modulo needs. Picks may repeat: with 5 names,
        // a rand() of 17 gives index 2.
        const std::size_t stPick = static_cast<std::size_t>(std::rand()) % m_kNames.size();
        pkServices->PlaySound3D(m_kNames[stPick].c_str(), fX, fY, fZ);
    }
    return iCount;
}
