// The effect fuzzers' shared set-up: the engine with the main and animation libraries, a generated effect folder
// (EffectFixtures) in a temporary data folder that the folder layout points at, and the effect manager over it.
// Everything is torn down at exit, so the leak check sees nothing of it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "CAppDamageTable.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppPathManager.h"
#include "EffectFixtures.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace EffectFuzz
{
inline std::filesystem::path& Folder()
{
    static std::filesystem::path s_kFolder;
    return s_kFolder;
}

inline void Stop()
{
    CAppEffectManager::DestroyInstance();
    CAppEffectDataTable::DestroyInstance();
    CAppDamageTable::DestroyInstance();
    CAppPathManager::Destroy();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    std::error_code kError;
    std::filesystem::remove_all(Folder(), kError);
}

inline void Start()
{
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    Folder() = std::filesystem::temp_directory_path() / ("effectfuzz_" + std::to_string(::getpid()));
    if (!EffectFixtures::WriteEffectFolder((Folder() / "Data").string()))
        std::abort();
    CAppPathManager::Create();
    g_pkAppPathManager->BuildFromModuleFileName((Folder() / "Bin" / "fuzz").string().c_str());
    CAppEffectDataTable::GetInstance();
    CAppEffectManager::GetInstance();
    std::atexit(&Stop);
}
} // namespace EffectFuzz
