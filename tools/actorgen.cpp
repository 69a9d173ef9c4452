// actorgen: the generated character and item models of an installation.
//
//   actorgen DATA   with DATA/DataTable holding the data tables (tabletool skeleton), writes below DATA:
//                   the demo character as the model of every character resource record of the player, monster,
//                   merchant, pet, guard and citizen tables (Actor/<folder>/<model>/), and the item folder
//                   (Item/: body parts of every model code, an equipment and a ground model for every item
//                   resource record of the wearable kinds, "ground/g_default.nif" and "ground/g_money.nif").
//                   Each written folder is listed on stdout.
//
// Exit status 0 on success, 1 when the tables do not load or a file cannot be written, 2 for a usage error.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ActorModelFixtures.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "ItemModelFixtures.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
bool WriteInstallation(const std::string& kData)
{
    // The path manager composes every folder from the program folder beside DATA.
    const std::string kProgram = (std::filesystem::path(kData).parent_path() / "Bin" / "gameclient.bin").string();
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 2;
    g_pkAppPathManager->BuildFromModuleFileName(kProgram.c_str());
    CreateDataRegistries();
    bool bOk = CAppDataTableManager::GetInstance()->LoadAllTables();
    if (!bOk)
        std::fprintf(stderr, "actorgen: the data tables in %s/DataTable do not load\n", kData.c_str());
    for (int32_t iType = 0; bOk && iType <= 5; iType++)
    {
        const int32_t iCount = CAppDataTableManager::GetInstance()->GetCharacterCount(iType);
        for (int32_t i = 0; i < iCount; i++)
        {
            if (ActorModelFixtures::Resource(iType, i))
                bOk = ActorModelFixtures::WriteActorModel(iType, i) && bOk;
        }
        if (iCount > 0)
            std::printf("%s\n", ItemModelFixtures::Native(g_pkAppPathManager->GetResourcePath(iType)).c_str());
    }
    if (bOk)
    {
        bOk = ItemModelFixtures::WriteItemFolder();
        std::printf("%s\n", ItemModelFixtures::Native(g_pkAppPathManager->m_szItemPath).c_str());
    }
    DestroyDataTableSingletons();
    DestroyDataRegistries();
    CAppPathManager::Destroy();
    return bOk;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc != 2 || ppcArgv[1][0] == '-')
    {
        std::fprintf(stderr, "usage: actorgen DATA\n");
        return 2;
    }
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    std::filesystem::path kData = std::filesystem::absolute(ppcArgv[1]).lexically_normal();
    if (!kData.has_filename())
        kData = kData.parent_path();
    const bool bOk = WriteInstallation(kData.string());
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    if (!bOk)
        std::fprintf(stderr, "actorgen: the models could not be written\n");
    return bOk ? 0 : 1;
}
