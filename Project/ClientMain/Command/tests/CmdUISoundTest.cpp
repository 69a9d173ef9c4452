// The click-sound command plays through the game's sound manager, as a plain one-shot sound.
#include "CmdUISound.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppSoundManager.h"
#include "CAppPathManager.h"
#include "MilesTestTones.h"
#include "NiNode.h"

#include <gtest/gtest.h>

namespace
{
// Writes a test tone as click.wav, builds the paths to it and takes the number of children in the
// sound manager's plain group as the sign that a sound was started. The same command object runs
// before and after the manager exists.
TEST(CmdUISoundTest, PlaysThroughTheSoundManagerWhenThereIsOne)
{
    milestest::TempDir kDir;
    ASSERT_TRUE(milestest::WriteFile(kDir.Child("Data/Sound/click.wav"),
                                     milestest::ToneBytes(milestest::ToneFormat::Pcm16, 0.1)));
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 0;
    g_pkAppPathManager->BuildFromModuleFileName((kDir.Path() + "\\Bin\\gameclient.bin").c_str());

    CmdUISound kCommand;
    ASSERT_TRUE(kCommand.SetArgument("click.wav"));
    kCommand.Execute(); // no sound manager yet: nothing plays, nothing is made
    EXPECT_EQ(nullptr, CAppSoundManager::GetInstancePointer());

    CAppEnvironmentSoundManager::GetInstance();
    CAppSoundManager* pkSound = CAppSoundManager::GetInstance();
    ASSERT_TRUE(pkSound->InitAudio(nullptr));
    kCommand.Execute();
    ASSERT_EQ(1u, pkSound->GetPlainGroup()->GetChildCount());
    CmdUISound kMissing;
    kMissing.SetArgument("missing.wav");
    kMissing.Execute();
    // The name is accepted by SetArgument but has no sound behind it, so the count stays at the 1
    // from click.wav.
    EXPECT_EQ(1u, pkSound->GetPlainGroup()->GetChildCount());
    EXPECT_FALSE(CmdUISound().SetArgument(nullptr));

    // The managers go in the reverse of the order in which they were made.
    CAppSoundManager::DestroyInstance();
    CAppEnvironmentSoundManager::DestroyInstance();
    CAppPathManager::Destroy();
}
} // namespace
