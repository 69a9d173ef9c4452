// An idle frame of the town on the offscreen GL device (TownFrameWorld): the layout's form is drawn over the scene's
// ground, and no loading screen.
#include <gtest/gtest.h>

#include <string>

#include "CAppTownIdleState.h"
#include "NiDX9GLRendererTest.h"
#include "NiMaterial.h"
#include "TownFrameWorld.h"

// Renders one idle frame offscreen and checks single pixels to tell the form from the ground.
// SetUp redirects the material program directory before the renderer starts and then builds the
// world; TearDown destroys the world while the renderer still runs, and only then removes the
// directory and restores the earlier setting.
class CAppTownIdleStateGLTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    CAppTownIdleStateGLTest() : NiDX9GLTestRenderer(true, TownFrameWorld::WIDTH, TownFrameWorld::HEIGHT)
    {
        m_bLibraryStartup = true;
    }
    void SetUp() override
    {
        // A std::string must not be assigned from null, so a missing directory leaves the member
        // untouched.
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousProgramFolder = pcFolder;
        // The process id keeps parallel runs apart, as TearDown deletes this whole folder.
        NiMaterial::SetDefaultProgramDirectory((std::filesystem::temp_directory_path() /
                                                ("town_idle_gl_programs_" + std::to_string(GetCurrentProcessId())))
                                                   .string()
                                                   .c_str());
        StartRenderer();
        // Dark blue, about (0, 0, 64), matches neither expected colour, so a pixel nothing drew on
        // fails the test.
        m_kBackground = NiColor(0.0f, 0.0f, 0.25f);
        m_kWorld.Build("town_idle_gl_");
    }
    void TearDown() override
    {
        m_kWorld.Destroy();
        StopRenderer();
        std::error_code kIgnored;
        // Must precede the restore below, because the folder to delete is read from the current
        // setting.
        std::filesystem::remove_all(NiMaterial::GetDefaultProgramDirectory(), kIgnored);
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousProgramFolder.c_str());
    }

    TownFrameWorld m_kWorld;
    std::string m_kPreviousProgramFolder;
};

TEST_F(CAppTownIdleStateGLTest, AnIdleFrameDrawsTheFormOverTheGround)
{
    CAppTownIdleState kIdle;
    ASSERT_TRUE(BeginFrame());
    kIdle.Render(m_spRenderer);
    m_spRenderer->SetScreenSpaceCameraData();
    kIdle.RenderUI(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    ExpectPixel(16, 40, 0xD0, 0x20, 0x10, 6);  // the form
    ExpectPixel(16, 88, 0xD0, 0x20, 0x10, 6);  // the form
    ExpectPixel(100, 40, 0x00, 0xFF, 0x00, 6); // the ground beside it
    ExpectPixel(100, 88, 0x00, 0xFF, 0x00, 6);
}
