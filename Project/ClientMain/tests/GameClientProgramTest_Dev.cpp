// The installed client in the developer and tool stages without a server: the NPC placement state's guard and its
// file, the effect test's developer panels and spawn, the skill tool's spawn and the effect tool's key dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScriptRunSteps.h"

TEST(GameClientDevProgramTest, TheNPCPlacementStatePlacesAGuardAndSavesThePlacementFile)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunServerless("gameclient_npcbatch", "NPCBATCH_SCRIPT_PATH", 200, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppDevStage state CAppDevNPCBatchTestState\n"), std::string::npos)
        << kRun.kOut;

    // The proposed name in the client's folder: one guard section, the avatar's Left turn of 0.07 radians from its
    // start heading as about 4 degrees, every line ending in CR LF.
    const std::string kFile =
        scriptrun::ReadText(std::filesystem::current_path() / "gameclient_npcbatch" / "NPC더미.txt");
    ASSERT_FALSE(kFile.empty()) << kRun.kOut << kRun.kErr;
    EXPECT_EQ(kFile.front(), '[') << kFile;
    EXPECT_NE(kFile.find("]\r\nkind = GUARD\r\ncontents = "), std::string::npos) << kFile;
    EXPECT_EQ(kFile.find("kind = ", kFile.find("kind = ") + 1), std::string::npos) << "one section: " << kFile;
    const std::size_t stRot = kFile.find("rot.z = ");
    ASSERT_NE(stRot, std::string::npos) << kFile;
    EXPECT_NEAR(std::strtod(kFile.c_str() + stRot + 8, nullptr), 4.0107, 0.01) << kFile;
    EXPECT_TRUE(kFile.ends_with("\r\n\r\n")) << kFile;
    for (std::size_t i = 0; i < kFile.size(); ++i)
    {
        if (kFile[i] == '\n')
        {
            ASSERT_TRUE(i > 0 && kFile[i - 1] == '\r') << "at " << i;
        }
    }
    // The guard stands on the ground under the cursor, away from the avatar's start.
    const std::size_t stY = kFile.find("pos.y = ");
    ASSERT_NE(stY, std::string::npos);
    EXPECT_NE(std::strtod(kFile.c_str() + stY + 8, nullptr), -600.0) << kFile;
}

// The installed client in the tool stage's land skill tool, without a server: the developer layout's timeline shows,
// and the actor panel's first player class spawned with "1" on the ground under the cursor becomes the avatar, the
// target camera turning to it.
TEST(GameClientDevProgramTest, TheSkillToolSpawnsTheChosenClassUnderTheCursorAsTheAvatar)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunServerless("gameclient_toolstage", "TOOLSTAGE_SCRIPT_PATH", 200, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppToolStage state CAppSkillToolState\n"), std::string::npos)
        << kRun.kOut;
    // The tool stage places no actor at the map's start (0 -600 0): the avatar is the one "1" spawned.
    const std::size_t stAvatar = kRun.kOut.find("gameclient: avatar at ");
    ASSERT_NE(stAvatar, std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kOut.find("gameclient: avatar at 0 -600 0\n"), std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kErr.find("runtime error"), std::string::npos) << kRun.kErr;
    // The "Skill Effect Tool" beside the window, filled with the installation's weapon types.
    EXPECT_NE(kRun.kOut.find("tool 1142 9 rows: HAND(0) | DAGGER(1000) | SWORD(2000)"), std::string::npos) << kRun.kOut;
    // The demo class (named "W") chooses the installation's "hwSkill.ini": its group's active skills fill the skill
    // box in the list's order (the passive one left out).
    EXPECT_NE(kRun.kOut.find("tool 1137 29 rows: ck003900 | ck000100 | ck000400 |"), std::string::npos) << kRun.kOut;

    // The view before the spawn and after it, orbiting the new avatar, differ in the middle of the window.
    scriptrun::Picture kEmpty;
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "toolstage-empty", kEmpty));
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "skilltool", kShot));
    ASSERT_EQ(kShot.uiWidth, kEmpty.uiWidth);
    ASSERT_EQ(kShot.uiHeight, kEmpty.uiHeight);
    int iChanged = 0;
    for (std::uint32_t uiY = kShot.uiHeight / 3; uiY < kShot.uiHeight * 2 / 3; ++uiY)
        for (std::uint32_t uiX = kShot.uiWidth / 3; uiX < kShot.uiWidth * 2 / 3; ++uiX)
        {
            const std::uint8_t* pA = kShot.At(uiX, uiY);
            const std::uint8_t* pB = kEmpty.At(uiX, uiY);
            iChanged += std::abs(pA[0] - pB[0]) + std::abs(pA[1] - pB[1]) + std::abs(pA[2] - pB[2]) > 60 ? 1 : 0;
        }
    EXPECT_GT(iChanged, 200);

    // The developer layout's timeline at the bottom: its yellow label "Animation time" (form at 312, 712 of a
    // 1024 x 768 screen, label at 8, 4 in it).
    const auto Scaled = [&](std::uint32_t uiValue, std::uint32_t uiOf, std::uint32_t uiSize)
    { return uiValue * uiSize / uiOf; };
    const int iLabel = kShot.Count(Scaled(318, 1024, kShot.uiWidth), Scaled(714, 768, kShot.uiHeight),
                                   Scaled(440, 1024, kShot.uiWidth), Scaled(734, 768, kShot.uiHeight),
                                   [](int r, int g, int b) { return r > 190 && g > 160 && b < 150; });
    const int iBeside = kShot.Count(Scaled(460, 1024, kShot.uiWidth), Scaled(714, 768, kShot.uiHeight),
                                    Scaled(582, 1024, kShot.uiWidth), Scaled(734, 768, kShot.uiHeight),
                                    [](int r, int g, int b) { return r > 190 && g > 160 && b < 150; });
    EXPECT_GT(iLabel, 20) << kShot.uiWidth << " x " << kShot.uiHeight;
    EXPECT_LT(iBeside * 4, iLabel) << iBeside; // the same strip past the label
}

// The installed client in the tool stage's effect tool, without a server: the effect key dialog opens beside the
// window with its fixed lists; with no main actor yet it lists no animation and its add-key button says an actor is
// needed, adding nothing.
TEST(GameClientDevProgramTest, TheEffectToolOpensItsKeyDialogWhichAsksForAnActorFirst)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(
        scriptrun::RunServerless("gameclient_effectkeytool", "EFFECTKEYTOOL_SCRIPT_PATH", 200, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppToolStage state CAppEffectToolState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1249 2 rows: Effect | Sound\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1252 2 rows: Self | Other\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1275 2 rows: False | True\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1137 0 rows:\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1245 0 rows:\n"), std::string::npos) << kRun.kOut;
    // "액터를 생성 하세요" under the system's default caption.
    EXPECT_NE(kRun.kErr.find("[Error] \xec\x95\xa1\xed\x84\xb0\xeb\xa5\xbc \xec\x83\x9d\xec\x84\xb1 "
                             "\xed\x95\x98\xec\x84\xb8\xec\x9a\x94"),
              std::string::npos)
        << kRun.kErr;
    EXPECT_EQ(kRun.kErr.find("runtime error"), std::string::npos) << kRun.kErr;
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "effecttool", kShot));
    EXPECT_GT(kShot.uiWidth, 0u);
}

// The installed client in the developer stage's effect test, without a server: the actor panel's player records and
// the skill panel's character skills drawn in their forms, and the panel's second player record spawned with "1"
// under the cursor as the main actor whose model the Effect Tool names.
TEST(GameClientDevProgramTest, TheEffectTestShowsTheActorAndSkillPanelsAndSpawnsThePanelsActor)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunServerless("gameclient_devpanels", "DEVPANELS_SCRIPT_PATH", 200, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppDevStage state CAppDevEffectTestState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_EQ(kRun.kErr.find("runtime error"), std::string::npos) << kRun.kErr;
    // The skill panel lists tab 0 ("name(code)", "Lv", the kind); the Effect Tool names the spawned model.
    EXPECT_NE(kRun.kOut.find("/Lv/Active"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1132 1 rows: pl0001\n"), std::string::npos) << kRun.kOut;
    // The map's start actor stays the avatar: the land factory's player is no avatar actor.
    EXPECT_NE(kRun.kOut.find("gameclient: avatar at 0 -600 0\n"), std::string::npos) << kRun.kOut;
    scriptrun::Picture kEmpty;
    scriptrun::Picture kLists;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "devpanels-empty", kEmpty));
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "devpanels-lists", kLists));
    ASSERT_EQ(kLists.uiWidth, kEmpty.uiWidth);
    ASSERT_EQ(kLists.uiHeight, kEmpty.uiHeight);
    const auto X = [&](std::uint32_t uiValue) { return uiValue * kLists.uiWidth / 1024; };
    const auto Y = [&](std::uint32_t uiValue) { return uiValue * kLists.uiHeight / 768; };
    const auto White = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    // The rows' white texts: the actor list (form at 8, 80; rows from 16, 104) and the skill list (form at 8, 310;
    // names from 42, 338), none of it before the forms are shown.
    const int iActorRows = kLists.Count(X(16), Y(104), X(280), Y(284), White);
    const int iSkillRows = kLists.Count(X(42), Y(338), X(300), Y(502), White);
    EXPECT_GT(iActorRows, 100) << kLists.uiWidth << " x " << kLists.uiHeight;
    EXPECT_GT(iSkillRows, 100);
    EXPECT_LT(kEmpty.Count(X(16), Y(104), X(280), Y(284), White) * 4, iActorRows);
    EXPECT_LT(kEmpty.Count(X(42), Y(338), X(300), Y(502), White) * 4, iSkillRows);
}

// The installed client in the tool stage's effect tool entered from the developer stage, without a server: the effect
// test's start actor is the avatar the tool's keys need, so "1" spawns the actor panel's player under the cursor as
// the main actor, drawn with its body in the middle of the view; the key dialog names it, lists its animations and
// adds a key to the first.
TEST(GameClientDevProgramTest, TheEffectToolSpawnsAFirstMainActorWhoseAnimationTakesANewKey)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(
        scriptrun::RunServerless("gameclient_effecttoolactor", "EFFECTTOOLACTOR_SCRIPT_PATH", 300, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppToolStage state CAppEffectToolState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_EQ(kRun.kErr.find("runtime error"), std::string::npos) << kRun.kErr;
    EXPECT_EQ(kRun.kErr.find("[Error]"), std::string::npos) << kRun.kErr;
    EXPECT_EQ(kRun.kErr.find("[ERROR]"), std::string::npos) << kRun.kErr;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1269 1 rows: pl0001\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1137 11 rows: hand_attack_00 | "), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find(" | [0.25] : demokey\n"), std::string::npos) << kRun.kOut;

    // The spawned player's body stands in the middle of the view the target camera turned to it.
    scriptrun::Picture kBefore;
    scriptrun::Picture kActor;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "effecttool-before", kBefore));
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "effecttool-actor", kActor));
    ASSERT_EQ(kActor.uiWidth, kBefore.uiWidth);
    ASSERT_EQ(kActor.uiHeight, kBefore.uiHeight);
    const auto X = [&](std::uint32_t uiValue) { return uiValue * kActor.uiWidth / 1024; };
    const auto Y = [&](std::uint32_t uiValue) { return uiValue * kActor.uiHeight / 768; };
    // The body's light grey against the ground's browns (the figure about 480-540 x 310-365 of 1024 x 768).
    const auto Grey = [](int r, int g, int b)
    { return r > 150 && g > 150 && b > 150 && std::abs(r - g) < 30 && std::abs(g - b) < 30; };
    const int iBody = kActor.Count(X(470), Y(300), X(550), Y(370), Grey);
    EXPECT_GT(iBody, 40) << kActor.uiWidth << " x " << kActor.uiHeight;
    EXPECT_LT(kBefore.Count(X(470), Y(300), X(550), Y(370), Grey) * 4, iBody);
}
