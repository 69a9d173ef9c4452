// The port-war field's loading screen drawn on the offscreen GL device at 1024 x 768: entered from a port, the
// loading state shows the plain white picture over the whole frame (above the progress bar's strip), drawn by its
// layer and not only by the clear colour. The plain layer has no texture: it draws through the standard material,
// so the renderer starts as the client starts it (the library's start-up with the material's programs).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CAppDataRegistry.h"
#include "CAppMapLoader.h"
#include "CAppPathManager.h"
#include "CAppPortWarLoadingState.h"
#include "CAppPortWarStage.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "NiDX9GLRendererTest.h"
#include "NiMaterial.h"
#include "StageTestSupport.h"
#include "UIObjectBase.h"
#include "winbase.h"

namespace fs = std::filesystem;

class PortWarScreenGLTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    PortWarScreenGLTest() : NiDX9GLTestRenderer(true, 1024, 768) {}
    void SetUp() override
    {
        m_kRoot = fs::temp_directory_path() / ("portwar_screen_gl_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot);
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, CAppPathManager::PATH_SIZE, "%s",
                      (m_kRoot / "DevDataSetting.ini").string().c_str());
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousProgramFolder = pcFolder;
        NiMaterial::SetDefaultProgramDirectory((m_kRoot / "Programs").string().c_str());
        m_bLibraryStartup = true;
        // Frames are cleared black, so only the layer can make them white.
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
        StartRenderer();
    }
    void TearDown() override
    {
        CAppSplashImage::DestroyInstance();
        CAppMapLoader::DestroyInstance();
        CAppStageManager::DestroyInstance();
        DestroyLoginScreenUI();
        StopRenderer();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousProgramFolder.c_str());
        UIObjectBase::SetScreenSize(0, 0);
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        std::error_code kIgnored;
        fs::remove_all(m_kRoot, kIgnored);
    }

    fs::path m_kRoot;
    std::string m_kPreviousProgramFolder;
};

TEST_F(PortWarScreenGLTest, AfterAPortTheLoadingScreenIsPlainWhite)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetWorldType(eWorldPort);
    pkStages->SetEntryMode(3);
    CAppPortWarStage kStage("map_pw1");
    CAppPortWarLoadingState kLoading(&kStage);
    kLoading.EnterState();
    ASSERT_TRUE(BeginFrame());
    kLoading.Render(m_spRenderer);
    m_spRenderer->SetScreenSpaceCameraData();
    kLoading.RenderUI(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    for (const auto& kAt :
         {std::pair{2u, 2u}, std::pair{512u, 384u}, std::pair{1021u, 2u}, std::pair{2u, 600u}, std::pair{1021u, 600u}})
        ExpectPixel(kAt.first, kAt.second, 0xFF, 0xFF, 0xFF, 4);
    kLoading.ExitState();
}
