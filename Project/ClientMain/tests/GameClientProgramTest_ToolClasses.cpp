// The installed client in the tool stage's land skill tool without a server: every demo class spawned in turn picks
// its own skill list, which fills the Skill Effect Tool's skill box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptRunSteps.h"

namespace
{
// The "tool 1137" lines of the run in their order.
std::vector<std::string> SkillBoxLines(const std::string& kOut)
{
    std::vector<std::string> kLines;
    const std::string kPrefix = "gameclient: tool 1137 ";
    for (std::size_t stAt = kOut.find(kPrefix); stAt != std::string::npos; stAt = kOut.find(kPrefix, stAt + 1))
        kLines.push_back(kOut.substr(stAt + kPrefix.size(), kOut.find('\n', stAt) - stAt - kPrefix.size()));
    return kLines;
}
} // namespace

// Classes 0-3 carry the letters "W", "P", "E", "N": each spawn lists its class group's skills in the group's order
// (the passive fishing skill left out), the pirates' seven, the nobles' spells from the spell table.
TEST(GameClientToolClassesProgramTest, EveryDemoClassSpawnedInTheSkillToolListsItsOwnSkills)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunServerless("gameclient_toolclasses", "TOOLCLASSES_SCRIPT_PATH", 200, kRun));
    EXPECT_EQ(kRun.kErr.find("runtime error"), std::string::npos) << kRun.kErr;
    const std::vector<std::string> kLines = SkillBoxLines(kRun.kOut);
    ASSERT_EQ(kLines.size(), 4u) << kRun.kOut;
    const char* const apcStarts[] = {"29 rows: ck003900 | ck000100 | ", "7 rows: ck001600 | ck001700 | ",
                                     "28 rows: ck000700 | ck005200 | ", "29 rows: cp007000 | cp002300 | "};
    for (std::size_t i = 0; i < kLines.size(); ++i)
        EXPECT_TRUE(kLines[i].starts_with(apcStarts[i])) << "class " << i << ": " << kLines[i];
    // The four skill boxes are the land skill tool's.
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppToolStage state CAppSkillToolState\n"), std::string::npos);
}
