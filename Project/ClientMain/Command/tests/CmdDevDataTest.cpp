// The developer data commands: the skill visual table saved back to its files, and the avatar's animation replay
// (its action switched to 0 again, past the transition rules).
#include "CmdDevTools.h"

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppCommandManager.h"
#include "CAppPathManager.h"
#include "CAppSkillVisualTable.h"
#include "RegisterAllCommands.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class CmdDevDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppCommandManager::Create();
        RegisterAllCommands();
    }
    void TearDown() override { CAppCommandManager::DestroyInstance(); }
    static void Run(const char* pcName)
    {
        std::unique_ptr<CAppCommandBase> spCommand(CAppCommandManager::GetInstance()->CreateCommand(pcName));
        ASSERT_NE(spCommand, nullptr) << pcName;
        EXPECT_EQ(spCommand->Execute(), 0);
    }
};

TEST_F(CmdDevDataTest, TheSaveCommandWritesTheTablesSkillVisualsBack)
{
    // Without a table there is nothing to save.
    Run("CID_SAVESKILLEFFECTDATA");

    TestFolder kFolder;
    CAppPathManager::Create();
    g_pkAppPathManager->BuildFromModuleFileName(kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
    kFolder.WriteFile("Data/DataTable/SkillTableClient/keep.txt", "");
    {
        CAppSkillVisualTable& kTable = *CAppSkillVisualTable::GetInstance();
        const std::string kText = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<Skill Code=\"ck000300\"/>\r\n";
        kTable.Set("ck000300", CAppSkillVisual::Parse("ck000300", kText.data(), kText.size(), nullptr));
        ASSERT_EQ(kTable.GetCount(), 1u);
        Run("CID_SAVESKILLEFFECTDATA");
        EXPECT_NE(kFolder.ReadFile("Data/DataTable/SkillTableClient/ck000300.xml").find("Code=\"ck000300\""),
                  std::string::npos);
        CAppSkillVisualTable::DestroyInstance();
    }
    CAppPathManager::Destroy();
}

TEST_F(CmdDevDataTest, TheAnimationChangeSwitchesTheAvatarToActionZeroAgain)
{
    // Without an avatar nothing happens.
    Run("CID_ANIMATIONCHANGE");

    CAppAvatarActor kAvatar(1);
    SetAvatar(&kAvatar);
    ASSERT_TRUE(kAvatar.ForceActionState(3, 0, 0));
    ASSERT_EQ(kAvatar.GetActionState(), 3);
    Run("CID_ANIMATIONCHANGE");
    EXPECT_EQ(kAvatar.GetActionState(), 0);
    // In action 0 already, it is switched again (the replay).
    Run("CID_ANIMATIONCHANGE");
    EXPECT_EQ(kAvatar.GetActionState(), 0);
    SetAvatar(nullptr);
}
} // namespace
