// Fuzzes the map files the map loader, the portals and the map code raster read: the input is split at the first
// three NUL bytes into the "_portal.ini", the map settings file (also the raster's shared settings file) and the
// raster's area INI of the map "map_fz"; the rest is its raster. They are written into a scratch installation;
// the loader sets the map's texture folders (the scene file is missing, so the load then fails), the portals are
// loaded and asked about points, and the raster is created and read at points inside and outside its rectangle.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "AppWorldTables.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppPathManager.h"
#include "CAppPortalSystem.h"
#include "CAppSceneManager.h"
#include "CAppShadowManager.h"
#include "CAppWaterManager.h"
#include "CMapCodeData.h"
#include "NiEngineStartup.h"
#include "NiInternedString.h"
#include "NiMainLibrary.h"
#include "NiSourceTexture.h"

namespace
{
CAppTravelRecord s_akRows[3];

const CAppTravelRecord* Row(std::uint16_t usPos)
{
    return usPos < 3 ? &s_akRows[usPos] : nullptr;
}

struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        m_kRoot = std::filesystem::temp_directory_path() / ("fuzz_mapfiles_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_kRoot / "Map" / "map_fz");
        CAppPathManager::Create();
        const std::string kMap = m_kRoot.string() + "/Map/";
        std::snprintf(g_pkAppPathManager->m_szMapPath, sizeof g_pkAppPathManager->m_szMapPath, "%s", kMap.c_str());
        std::snprintf(g_pkAppPathManager->m_szMapTexturePath, sizeof g_pkAppPathManager->m_szMapTexturePath,
                      "%sTextures\\", kMap.c_str());
        Write("MiniMapFactorial.xml", "<class name=\"MapFactorial\"><Map AreaCode=\"A_FZ\" id=\"fz\" MapType=\"0\" "
                                      "Count=\"0\"/></class>");
        const char* apcNames[3] = {"gate", "door", "fz_portal_with_a_name_of_31_ch"};
        for (int i = 0; i < 3; ++i)
        {
            s_akRows[i].m_kHead.m_iNumber = 100 + i;
            std::memcpy(s_akRows[i].m_acMapCode, "FZ", 3);
            std::strncpy(s_akRows[i].m_acDummyCode, apcNames[i], sizeof s_akRows[i].m_acDummyCode);
        }
        CAppPortalSystem::SetRowSource(&Row);
        CreateDataRegistries();
    }
    ~Harness()
    {
        CAppPortalSystem::SetRowSource(nullptr);
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        std::error_code kIgnored;
        std::filesystem::remove_all(m_kRoot, kIgnored);
    }
    void Write(const std::string& kName, std::string_view kText) const
    {
        std::ofstream(m_kRoot / "Map" / kName, std::ios::binary).write(kText.data(), std::streamsize(kText.size()));
    }
    std::filesystem::path m_kRoot;
};

std::string_view NextPart(std::string_view& kRest)
{
    const std::size_t stEnd = kRest.find('\0');
    const std::string_view kPart = kRest.substr(0, stEnd);
    kRest = stEnd == std::string_view::npos ? std::string_view() : kRest.substr(stEnd + 1);
    return kPart;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    static Harness s_kHarness;
    std::string_view kRest(reinterpret_cast<const char*>(pucData), stSize);
    const std::string_view kPortals = NextPart(kRest);
    const std::string_view kSettings = NextPart(kRest);
    const std::string_view kArea = NextPart(kRest);
    s_kHarness.Write("map_fz/map_fz_portal.ini", kPortals);
    s_kHarness.Write("map_fz/map_fz.ini", kSettings);
    s_kHarness.Write("FootPrintSettingFile.ini", kSettings);
    s_kHarness.Write("map_fz/map_fzfp.ini", kArea);
    s_kHarness.Write("map_fz/map_fzfp.raw", kRest);

    volatile std::size_t stSum = 0;
    {
        CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();
        // No scene file: the load sets and clears the folders, then fails.
        stSum = stSum + (pkLoader->LoadMap("map_fz", false) ? 1 : 0);
        pkLoader->AddCommonTexturePaths();
        NiInternedString kResolved;
        NiSourceTexture::ResolvePlatformFileName("a\\ground.dds", kResolved);
        stSum = stSum + std::strlen(kResolved.GetString() ? kResolved.GetString() : "");
        pkLoader->RemoveAdditionalTexturePaths();
        NiSourceTexture::ClearSearchPaths();

        CAppPortalSystem* pkPortals = CAppPortalSystem::GetInstance();
        if (pkPortals->LoadPortals("map_fz"))
        {
            const float afPoints[][2] = {{0.0f, 0.0f}, {150.0f, -150.0f}, {1e30f, -1e30f}, {-5000.0f, 2000.0f}};
            for (const auto& afPoint : afPoints)
            {
                pkPortals->CheckPosition(afPoint[0], afPoint[1], 0.0f);
                if (CAppPortal* pkPortal = pkPortals->FindPortalAt(afPoint[0], afPoint[1], 0.0f))
                    stSum = stSum + pkPortal->GetName().size();
            }
            stSum = stSum + pkPortals->GetPortalCount();
        }
    }
    CAppPortalSystem::DestroyInstance();
    CAppMapLoader::DestroyInstance();
    CAppSceneManager::DestroyInstance();
    CAppShadowManager::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    // The map loader gives each map its cameras.
    CAppCameraManager::DestroyInstance();

    char acError[128];
    const std::string kFolder = s_kHarness.m_kRoot.string() + "/Map/";
    if (CMapCodeData* pkRaster =
            CMapCodeData::Create("map_fz", acError, sizeof acError, kFolder.c_str(), "FootPrintSettingFile.ini", "fp"))
    {
        const float afPoints[][2] = {
            {0.0f, 0.0f}, {1e30f, -1e30f}, {-1e30f, 1e30f}, {pkRaster->GetLeft(), pkRaster->GetTop()}};
        for (const auto& afPoint : afPoints)
            if (const char* pcCode = pkRaster->GetCode(afPoint[0], afPoint[1]))
                stSum = stSum + std::strlen(pcCode);
        delete pkRaster;
    }
    else
        stSum = stSum + std::strlen(acError);
    return 0;
}
