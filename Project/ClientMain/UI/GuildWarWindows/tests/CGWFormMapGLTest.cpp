// The timer and score windows of the battle phase on the offscreen GL device, drawn from the demo layouts with the
// pictures the demo generator writes: the timer at (220, 0) on its backdrop, and the base icons lit from number 5
// downward by the capture points each side holds (two for the defence, one for the offence).
#include "CGWFormMap.h"
#include "TestPaths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CAppDataRegistry.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "CGWTerritoryData.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIManagersTeardown.h"

namespace
{
// splashgen's backdrop of the windows and its amber fill of the lit icons.
constexpr std::uint32_t GW_PANEL = 0x283C58;
constexpr std::uint32_t GW_LIT = 0xE8A020;
} // namespace

class GuildWarWindowsGLTest : public UIGLTest
{
protected:
    GuildWarWindowsGLTest() : UIGLTest(700, 80) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        const std::string kGenerator = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const std::string kCommand = kGenerator + " --ui '" + m_kFolder.Path("Texture") + "'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        CreateDataRegistries();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/",
                      m_kFolder.Path("Texture").c_str());
        CGWTerritoryData::Create();
        for (const char* pcLayout : {"GW_Timer.xml", "GW_Main.xml"})
            ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(
                (std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/" + pcLayout).c_str(), 2))
                << pcLayout;
        m_upForms.reset(CGWFormMap::Create());
    }
    void TearDown() override
    {
        m_upForms.reset();
        CGWTerritoryData::DestroyInstance();
        DestroyUIManagers();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        UIGLTest::TearDown();
    }
    void ExpectColour(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiRGB)
    {
        ExpectPixel(uiX, uiY, int(uiRGB >> 16), int((uiRGB >> 8) & 0xFF), int(uiRGB & 0xFF), 4);
    }

    TestFolder m_kFolder;
    std::unique_ptr<CGWFormMap> m_upForms;
};

TEST_F(GuildWarWindowsGLTest, TheBattlePhaseShowsTheTimerAndTheLitBases)
{
    // Phase 1 as the guild-war system applies it: the war timer running and shown, the score window shown.
    m_upForms->StartTimer(5, 1800.0f, 30.0f);
    ASSERT_TRUE(m_upForms->ShowForm(CAppGuildWarForms::eTimer, true));
    ASSERT_TRUE(m_upForms->ShowForm(CAppGuildWarForms::eScore, true));
    m_upForms->SetScores(3, 4);
    m_upForms->SetCapturedPoints(2, 1);
    UIForm* pkTimer = m_upForms->GetForm(CAppGuildWarForms::eTimer)->FindForm();
    UIForm* pkScore = m_upForms->GetForm(CAppGuildWarForms::eScore)->FindForm();
    ASSERT_NE(pkTimer, nullptr);
    ASSERT_NE(pkScore, nullptr);
    DrawFrame({pkTimer, pkScore});

    ExpectColour(224, 60, GW_PANEL); // the timer's backdrop at (220, 0)
    ExpectColour(210, 30, 0x000040); // nothing left of it
    // Score window at (362, 0): defence bases at x 8 + 18 (n - 1), offence bases at x 192 + 18 (n - 1), y 44.
    ExpectColour(362 + 8 + 18 * 4 + 8, 52, GW_LIT);     // defence 5
    ExpectColour(362 + 8 + 18 * 3 + 8, 52, GW_LIT);     // defence 4
    ExpectColour(362 + 8 + 18 * 2 + 8, 52, GW_PANEL);   // defence 3
    ExpectColour(362 + 192 + 18 * 4 + 8, 52, GW_LIT);   // offence 5
    ExpectColour(362 + 192 + 18 * 3 + 8, 52, GW_PANEL); // offence 4
}
