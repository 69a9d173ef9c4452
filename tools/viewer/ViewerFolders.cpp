/*
 * Checks an optional data folder, then creates the path manager and fills its paths as if a
 * program ran from the demo installation's Bin folder. When a data folder was given, UseDataFolder
 * then overwrites the data, font and UI paths and leaves the other fields as built. A refused
 * folder returns before the manager is created.
 */
#include "ViewerFolders.h"

#include "CAppPathManager.h"
#include "NiSafeFormat.h"

#include <sys/stat.h>

#ifndef TALUVESTA_DEMO_INSTALL_DIR
#define TALUVESTA_DEMO_INSTALL_DIR "install"
#endif

namespace
{
constexpr int VIEWER_REGION = 2; // "En": the demo's texts are English

bool IsFolder(const std::string& kPath)
{
    struct stat kStat;
    return stat(kPath.c_str(), &kStat) == 0 && S_ISDIR(kStat.st_mode);
}

// The fields below the data folder, composed as the path manager composes them.
void UseDataFolder(CAppPathManager& kPaths, std::string kFolder)
{
    // Trailing separators go so that the format below adds back exactly one: "demo/Data//" becomes
    // "demo/Data\". The size check keeps a lone "/" from becoming empty.
    while (kFolder.size() > 1 && (kFolder.back() == '/' || kFolder.back() == '\\'))
        kFolder.pop_back();
    const int iSize = CAppPathManager::PATH_SIZE;
    NiSafeFormat(kPaths.m_szDataPath, iSize, "%s\\", kFolder.c_str());
    NiSafeFormat(kPaths.m_szFontPath, iSize, "%sFont\\", kPaths.m_szDataPath);
    NiSafeFormat(kPaths.m_szFontSettingFile, iSize, "%sFontSetting_%s.ini", kPaths.m_szFontPath,
                 kPaths.GetRegionCode());
    NiSafeFormat(kPaths.m_szUIPath, iSize, "%sUI\\", kPaths.m_szDataPath);
    NiSafeFormat(kPaths.m_szUITexturePath, iSize, "%sTexture\\", kPaths.m_szUIPath);
    NiSafeFormat(kPaths.m_szIconPath, iSize, "%sIcon\\", kPaths.m_szUIPath);
}
} // namespace

const char* ViewerDemoInstallFolder()
{
    return TALUVESTA_DEMO_INSTALL_DIR;
}

bool SetUpViewerFolders(const char* pcDataFolder, std::string& kError)
{
    const bool bDataFolder = pcDataFolder && *pcDataFolder;
    if (bDataFolder && !IsFolder(pcDataFolder))
    {
        kError = std::string(pcDataFolder) + ": no such folder";
        return false;
    }
    CAppPathManager::Create();
    // Set before the paths are composed, because the font setting file's name carries the region
    // code.
    g_pkAppPathManager->m_iRegion = VIEWER_REGION;
    // As if the viewer were a program in the installation's Bin folder.
    g_pkAppPathManager->BuildFromModuleFileName((std::string(ViewerDemoInstallFolder()) + "/Bin/viewer").c_str());
    if (bDataFolder)
        UseDataFolder(*g_pkAppPathManager, pcDataFolder);
    return true;
}

void TearDownViewerFolders()
{
    CAppPathManager::Destroy();
}
