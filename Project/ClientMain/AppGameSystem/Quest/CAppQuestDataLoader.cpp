#include "CAppQuestDataLoader.h"

#include <string>

#include <windows.h>

#include "CAppPathManager.h"
#include "CAppQuestSystem.h"

namespace
{
bool ReportFailure(const std::string& kError)
{
    const std::string kText = "LoadQuestData() : " + kError;
    MessageBoxA(nullptr, kText.c_str(), "Quest Error", MB_OK);
    return false;
}
} // namespace

bool LoadQuestData()
{
    if (g_pkAppPathManager == nullptr)
        return ReportFailure("CAppPathManager");
    // The path manager composes into one shared buffer: each path is copied before the next is asked for.
    const std::string kIndex = g_pkAppPathManager->GetQuestIndexPath();
    const std::string kTexts = g_pkAppPathManager->GetStringDataPath();
    const std::string kList = g_pkAppPathManager->GetQuestListIndexPath();
    const char* pcFolder = g_pkAppPathManager->m_szQuestDataPath;

    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    std::string kError;
    if (!pkQuests->LoadQuests(kIndex.c_str(), kTexts.c_str(), pcFolder, true, kError))
        return ReportFailure(kError);
    if (!pkQuests->LoadClientQuestList(kList.c_str(), kTexts.c_str(), pcFolder, true, kError))
        return ReportFailure(kError);
    return true;
}

CAppQuestDataLoader* CAppQuestDataLoader::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppQuestDataLoader;
    return ms_pkInstance;
}

CAppQuestDataLoader::CAppQuestDataLoader()
{
    // The result is shown to the player by LoadQuestData itself; start-up goes on either way.
    LoadQuestData();
}

CAppQuestDataLoader::~CAppQuestDataLoader() = default;
