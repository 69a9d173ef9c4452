// The placeholders of the start-up command table: which commands are not built yet, and what running one says.
#include "RegisterAllCommands.h"

#include "AppLog.h"
#include "CAppCommandManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Every command of the table that still runs a placeholder, in id order. A command issue that builds a class
// removes its names here; a name that comes back fails the test.
const std::vector<std::string> s_kNotBuilt = {
#include "CmdNotBuiltList.inc"
};

class CmdNotBuiltTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkManager = CAppCommandManager::Create();
        RegisterAllCommands();
    }
    void TearDown() override { CAppCommandManager::DestroyInstance(); }

    std::vector<std::string> Placeholders() const
    {
        std::vector<std::string> kNames;
        for (std::int32_t i = 0; i < std::int32_t(m_pkManager->GetPrototypeCount()); i++)
        {
            std::unique_ptr<CAppCommandBase> spCommand(m_pkManager->CreateCommandByID(i));
            if (const auto* pkPlaceholder = NiCastTo<CmdNotBuilt>(spCommand.get()))
            {
                EXPECT_STREQ(pkPlaceholder->GetCommandName(), m_pkManager->GetCommandName(i));
                kNames.emplace_back(pkPlaceholder->GetCommandName());
            }
        }
        return kNames;
    }

    CAppCommandManager* m_pkManager = nullptr;
};

TEST_F(CmdNotBuiltTest, ThePlaceholdersAreListed)
{
    const std::vector<std::string> kActual = Placeholders();
    const std::vector<std::string>& kExpected = s_kNotBuilt;
    std::printf("%zu of %u commands of the start-up table are not built\n", kActual.size(), GetCommandTableSize());
    RecordProperty("NotBuiltCommands", int(kActual.size()));
    if (kActual == kExpected)
        return;
    // Names that were built since the list was written, and names that stand in again.
    const std::set<std::string> kActualSet(kActual.begin(), kActual.end());
    const std::set<std::string> kExpectedSet(kExpected.begin(), kExpected.end());
    std::string kBuilt;
    std::string kBack;
    for (const std::string& kName : kExpected)
        if (!kActualSet.count(kName))
            kBuilt += " " + kName;
    for (const std::string& kName : kActual)
        if (!kExpectedSet.count(kName))
            kBack += " " + kName;
    ADD_FAILURE() << "built now, remove from CmdNotBuiltList.inc:" << kBuilt
                  << "\nplaceholders not in the list:" << kBack;
}

// A placeholder (none of the table's commands runs one now; a name whose class goes away would) says once per
// name that it is not built.
TEST_F(CmdNotBuiltTest, RunningOneSaysSoOncePerName)
{
    CmdNotBuilt kFirst("CID_NOT_A_TABLE_COMMAND", "CmdNotATableCommand");
    CmdNotBuilt kSecond("CID_NOT_A_TABLE_COMMAND", "CmdNotATableCommand");
    EXPECT_STREQ("CID_NOT_A_TABLE_COMMAND", kFirst.GetCommandName());
    EXPECT_STREQ("CmdNotATableCommand", kFirst.GetClassName());
    EXPECT_FALSE(kFirst.SetArgument("x"));
    EXPECT_EQ(0, kFirst.Execute());
    EXPECT_EQ(0, kFirst.Execute());
    EXPECT_EQ(0, kSecond.Execute());
    // Another placeholder's name is its own first run.
    CmdNotBuilt kOther("CID_NOT_A_TABLE_COMMAND_EITHER", "CmdNotATableCommandEither");
    EXPECT_EQ(0, kOther.Execute());

    // The debug log is under the current folder.
    FlushLog();
    std::ifstream kFile("Logs/Log.txt", std::ios::binary);
    std::stringstream kText;
    kText << kFile.rdbuf();
    const std::string kLog = kText.str();
    const auto Count = [&kLog](const std::string& kLine)
    {
        std::size_t stCount = 0;
        for (std::size_t stAt = kLog.find(kLine); stAt != std::string::npos; stAt = kLog.find(kLine, stAt + 1))
            ++stCount;
        return stCount;
    };
    EXPECT_EQ(1u, Count("command CID_NOT_A_TABLE_COMMAND is not built\r\n"));
    EXPECT_EQ(1u, Count("command CID_NOT_A_TABLE_COMMAND_EITHER is not built\r\n"));
}

} // namespace
