// The login screen drawn on the offscreen GL device at 1024 x 768: the bottom bar of "Login.xml" (800 wide in the
// layout, its frame a picture of our own) is stretched to the screen, so it covers the first and the last column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CAppDataRegistry.h"
#include "CAppLoginState.h"
#include "CAppLoginSystem.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "NiDX9GLRendererTest.h"
#include "NiTestPicture.h"
#include "StageTestSupport.h"
#include "UIObjectBase.h"
#include "winbase.h"

namespace fs = std::filesystem;

// Writes a one-bar layout and a single-colour 16 x 16 picture to a temporary folder, lets the
// login state load and draw them, and checks pixels of the finished frame. SetUp has the paths,
// data registries, screen size and UI manager ready before the renderer starts. TearDown releases
// the login system and the UI while the renderer still runs, and only then stops it and drops the
// registries and paths.
class LoginScreenGLTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    LoginScreenGLTest() : NiDX9GLTestRenderer(true, 1024, 768) {}
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        m_kRoot = fs::temp_directory_path() / ("login_screen_gl_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot);
        NiTestPicture kBar(16, 16, 0xC02010);
        ASSERT_TRUE(kBar.WritePNG((m_kRoot / "bar.png").string()));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before EnterState can read it.
        std::ofstream(m_kRoot / "Login.xml")
            << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
               "<class name=\"UIForm\">\n"
               "    <BaseInfo id=\"UID_LOGINBOTTOM\" ltwh=\"0, 700, 800, 68\" show=\"TRUE\" />\n"
               "    <class name=\"UIStaticImage\">\n"
               "        <ImageInfo name=\""
            << (m_kRoot / "bar.png").string()
            << "\" ltwh=\"0, 0, 16, 16\" />\n"
               "        <BaseInfo id=\"UID_LOGINBOTTOM_FRAME\" ltwh=\"0, 0, 800, 68\" show=\"TRUE\" />\n"
               "    </class>\n"
               "</class>\n";
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/", m_kRoot.string().c_str());
        std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s/", m_kRoot.string().c_str());
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        CAppUIManager::GetInstance();
        StartRenderer();
    }
    void TearDown() override
    {
        CAppLoginSystem::DestroyInstance();
        DestroyLoginScreenUI();
        StopRenderer();
        UIObjectBase::SetScreenSize(0, 0);
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        // With an error code, remove_all reports a failed delete here instead of throwing out of
        // TearDown.
        std::error_code kIgnored;
        fs::remove_all(m_kRoot, kIgnored);
    }

    fs::path m_kRoot;
};

TEST_F(LoginScreenGLTest, TheBottomBarIsStretchedAcrossTheScreen)
{
    CAppLoginState kState;
    kState.EnterState();
    UIObjectBase* pkFrame = CAppUIManager::GetInstance()->FindObject("UID_LOGINBOTTOM_FRAME");
    ASSERT_NE(pkFrame, nullptr);
    EXPECT_EQ(pkFrame->GetSize().x, 1024);
    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetScreenSpaceCameraData();
    kState.RenderUI(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    // Row 740 lies inside the bar's rows 700 to 767. At its layout width of 800 the bar would end
    // at column 799, so column 1023 shows its colour only after the stretch.
    for (std::uint32_t uiX : {0u, 512u, 1023u})
        ExpectPixel(uiX, 740, 0xC0, 0x20, 0x10, 6);
    ExpectPixel(1023, 690, 0x00, 0x00, 0x40, 6); // above the bar: the background
    kState.ExitState();
}
