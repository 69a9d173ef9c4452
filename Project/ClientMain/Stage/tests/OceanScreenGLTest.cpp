// The ocean stage drawn on the offscreen GL device at 1024 x 768: while loading only the loading screen is drawn
// (the sea forms stay unseen), and an idle frame draws the ship control form its entry showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CAppActorManager.h"
#include "CAppDataRegistry.h"
#include "CAppMapLoader.h"
#include "CAppOceanIdleState.h"
#include "CAppOceanLoadingState.h"
#include "CAppPathManager.h"
#include "CAppShipControlHud.h"
#include "CAppShipObjectManager.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "NiDX9GLRendererTest.h"
#include "NiTestPicture.h"
#include "StageTestSupport.h"
#include "UIObjectBase.h"
#include "winbase.h"

namespace fs = std::filesystem;

// Runs two ocean stage states against a real offscreen renderer and checks single pixels of the
// finished frames. SetUp writes a one-form layout and its picture to a temporary folder and loads
// them once the renderer runs; Draw then renders one state as a full frame, scene first and UI
// second.
class OceanScreenGLTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    OceanScreenGLTest() : NiDX9GLTestRenderer(true, 1024, 768) {}
    void SetUp() override
    {
        m_kRoot = fs::temp_directory_path() / ("ocean_screen_gl_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot);
        NiTestPicture kPanel(16, 16, 0x1060C0);
        ASSERT_TRUE(kPanel.WritePNG((m_kRoot / "panel.png").string()));
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadLayout reads it.
        std::ofstream(m_kRoot / "SeaForms.xml")
            << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
               "<class name=\"UIForm\">\n"
               "    <BaseInfo id=\"UID_SHIPCONTROL_VIEW\" ltwh=\"100, 500, 200, 100\" show=\"FALSE\" />\n"
               "    <class name=\"UIStaticImage\">\n"
               "        <ImageInfo name=\""
            << (m_kRoot / "panel.png").string()
            << "\" ltwh=\"0, 0, 16, 16\" />\n"
               "        <BaseInfo id=\"UID_SHIPCONTROL_PANEL\" ltwh=\"0, 0, 200, 100\" show=\"TRUE\" />\n"
               "    </class>\n"
               "</class>\n";
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, CAppPathManager::PATH_SIZE, "%s",
                      (m_kRoot / "DevDataSetting.ini").string().c_str());
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        StartRenderer();
        // The form's picture becomes a texture of the running renderer.
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kRoot / "SeaForms.xml").string().c_str(), 0));
    }
    // Also runs when an assertion in SetUp fails. The singletons and the UI go before
    // StopRenderer, so the form's texture is not left to outlive its renderer.
    void TearDown() override
    {
        CAppSplashImage::DestroyInstance();
        CAppMapLoader::DestroyInstance();
        CAppShipControlHud::DestroyInstance();
        CAppShipObjectManager::DestroyInstance();
        CAppActorManager::DestroyInstance();
        CAppStageManager::DestroyInstance();
        DestroyLoginScreenUI();
        StopRenderer();
        UIObjectBase::SetScreenSize(0, 0);
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        std::error_code kIgnored;
        fs::remove_all(m_kRoot, kIgnored);
    }
    // A fatal assertion here only returns from Draw, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Draw(CAppStageStateBase& kState)
    {
        ASSERT_TRUE(BeginFrame());
        kState.Render(m_spRenderer);
        // Switches from the scene's camera to screen space, which the UI pass draws in.
        m_spRenderer->SetScreenSpaceCameraData();
        kState.RenderUI(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    fs::path m_kRoot;
};

TEST_F(OceanScreenGLTest, LoadingShowsOnlyTheLoadingScreenAndTheIdleFrameDrawsTheSeaForms)
{
    UIObjectBase* pkForm = CAppUIManager::GetInstance()->FindObject("UID_SHIPCONTROL_VIEW");
    ASSERT_NE(pkForm, nullptr);
    // Shown on purpose: if the form is missing from the loading frame, its show flag cannot be the
    // reason.
    pkForm->SetShow(true);
    CAppOceanLoadingState kLoading("map_sea1");
    kLoading.EnterState();
    kLoading.Update(0.0f, 0.1f);
    ASSERT_NO_FATAL_FAILURE(Draw(kLoading));
    ExpectPixel(200, 550, 0x00, 0x00, 0x40, 6); // the form is not drawn under the loading screen
    kLoading.ExitState();

    // Hidden again so that only the idle state's EnterState can make the IsShow check pass.
    pkForm->SetShow(false);
    CAppOceanIdleState kIdle;
    kIdle.EnterState();
    EXPECT_TRUE(pkForm->IsShow());
    ASSERT_NO_FATAL_FAILURE(Draw(kIdle));
    // The form covers x 100 to 299 and y 500 to 599, so (200, 550) is its centre, and the panel
    // colour 0x1060C0 splits into 0x10, 0x60, 0xC0.
    ExpectPixel(200, 550, 0x10, 0x60, 0xC0, 6);
    ExpectPixel(50, 550, 0x00, 0x00, 0x40, 6); // beside the form: the background
}
