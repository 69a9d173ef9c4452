// The text-key rewrites on a generated installation: the data tables' skeleton and the actor animation set
// (figure, clips with text keys, animation-set file, "TextKeyEvent.xml") written under a monster's and a
// citizen's model folder, with a fixed clock for the backup names.
#include "CmdTextKeySave.h"
#include "ActorModelFixtures.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "windows.h"

namespace
{
// Builds a small installation in a test folder, runs the text-key commands over it and compares
// the files on disk before and after. SetUp builds the paths, writes the data tables and loads
// them. Each test then writes animation sets into the model folders that Folder finds by actor
// type and record. FixedClock replaces the local time, which makes the backup's name predictable.
// TearDown restores the clock and releases the tables before the path manager.
void FixedClock(SYSTEMTIME* pkTime)
{
    *pkTime = {};
    pkTime->wYear = 2026;
    pkTime->wMonth = 3;
    pkTime->wDay = 4;
    pkTime->wHour = 5;
    pkTime->wMinute = 6;
    pkTime->wSecond = 7;
}

// Binary mode keeps line ends as they are, so comparisons are byte for byte. A missing file reads
// as an empty string, which is why the tests check existence or non-empty text separately.
std::string ReadText(const std::string& kPath)
{
    std::ifstream kFile(kPath, std::ios::binary);
    std::ostringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}

void WriteText(const std::string& kPath, const std::string& kText)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // command reads it. Any earlier content is replaced.
    std::ofstream(kPath, std::ios::binary) << kText;
}

class CmdTextKeySaveTest : public ::testing::Test
{
protected:
    static constexpr std::int32_t MONSTER = 1;
    static constexpr std::int32_t CITIZEN = 5;
    // The name that FixedClock's time yields: year to second, without leading zeros.
    static constexpr const char* BACKUP = "TextKeyEvent[2026_3_4_5_6_7].xml";

    void SetUp() override
    {
        std::filesystem::create_directories(m_kFolder.Path("Bin"));
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 2;
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
        CAppDataTableSkeleton::Options kOptions;
        // The tests address records 0 and 1, so each needs a model folder.
        kOptions.m_uiRecords = 2;
        ASSERT_TRUE(CAppDataTableSkeleton::Write(m_kFolder.Path("Data/DataTable").c_str(), kOptions));
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadAllTables());
        CmdTextKeyFiles::SetLocalTimeFunction(&FixedClock);
    }
    void TearDown() override
    {
        CmdTextKeyFiles::SetLocalTimeFunction(nullptr);
        DestroyDataTableSingletons();
        CAppPathManager::Destroy();
    }
    static std::string Folder(std::int32_t iType, std::int32_t iRecord)
    {
        return ActorModelFixtures::ModelFolder(iType, iRecord);
    }

    TestFolder m_kFolder;
};

TEST_F(CmdTextKeySaveTest, MonsterFilesGetADatedBackupBeforeTheRewrite)
{
    ASSERT_TRUE(ActorModelFixtures::WriteActorAnimationSet(MONSTER, 0));
    ASSERT_TRUE(ActorModelFixtures::WriteActorAnimationSet(MONSTER, 1));
    const std::string kFirst = Folder(MONSTER, 0);
    const std::string kSecond = Folder(MONSTER, 1);
    ASSERT_FALSE(kFirst.empty());
    // The first model's file has extra blanks the rewrite drops; the second has no file at all.
    const std::string kOriginal = ReadText(kFirst + "TextKeyEvent.xml") + "\n\n";
    WriteText(kFirst + "TextKeyEvent.xml", kOriginal);
    std::filesystem::remove(kSecond + "TextKeyEvent.xml");

    CmdMonTextKeyAllSave().Execute();

    EXPECT_EQ(ReadText(kFirst + BACKUP), kOriginal) << "the backup is the file as it was";
    const std::string kRewritten = ReadText(kFirst + "TextKeyEvent.xml");
    EXPECT_FALSE(kRewritten.empty());
    // The original ended in two added line breaks, so an equal text would mean that no rewrite
    // took place.
    EXPECT_NE(kRewritten, kOriginal);
    EXPECT_NE(kRewritten.find("impact01"), std::string::npos) << kRewritten;
    // The new text is written under this temporary name first, and a finished save must not leave
    // it behind.
    EXPECT_FALSE(std::filesystem::exists(kFirst + "TextKeyEvent.xml.new"));
    // No file: no backup and no new file.
    EXPECT_FALSE(std::filesystem::exists(kSecond + BACKUP));
    EXPECT_FALSE(std::filesystem::exists(kSecond + "TextKeyEvent.xml"));

    // A file that does not load is left alone, without a backup.
    std::filesystem::remove(kFirst + BACKUP);
    WriteText(kFirst + "TextKeyEvent.xml", "<broken");
    CmdMonTextKeyAllSave().Execute();
    EXPECT_EQ(ReadText(kFirst + "TextKeyEvent.xml"), "<broken");
    EXPECT_FALSE(std::filesystem::exists(kFirst + BACKUP));
}

TEST_F(CmdTextKeySaveTest, NpcFilesAreMadeAnewAndAFailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(ActorModelFixtures::WriteActorAnimationSet(CITIZEN, 0));
    ASSERT_TRUE(ActorModelFixtures::WriteActorAnimationSet(CITIZEN, 1));
    const std::string kFirst = Folder(CITIZEN, 0);
    const std::string kSecond = Folder(CITIZEN, 1);
    // This text is no valid table, yet the save below succeeds: the citizen's table is built from
    // the animation set, not from the old content. That is also why record 1, which has no file,
    // receives one.
    WriteText(kFirst + "TextKeyEvent.xml", "old first");
    std::filesystem::remove(kSecond + "TextKeyEvent.xml");

    CmdCitizenTextKeyAllSave().Execute();
    const std::string kMade = ReadText(kFirst + "TextKeyEvent.xml");
    EXPECT_NE(kMade, "old first");
    EXPECT_NE(kMade.find("hand_attack_00"), std::string::npos) << kMade;
    EXPECT_EQ(ReadText(kSecond + "TextKeyEvent.xml"), kMade) << "the same animation set gives the same table";
    EXPECT_FALSE(std::filesystem::exists(kFirst + BACKUP));

    // The first save fails (its temporary name is taken by a folder): its file stays, and the walk stops there.
    WriteText(kFirst + "TextKeyEvent.xml", "old first");
    WriteText(kSecond + "TextKeyEvent.xml", "old second");
    // The folder inside makes the blocking folder non-empty, so it can be neither opened as a file
    // nor removed like an empty folder.
    std::filesystem::create_directories(kFirst + "TextKeyEvent.xml.new/blocked");
    CmdCitizenTextKeyAllSave().Execute();
    EXPECT_EQ(ReadText(kFirst + "TextKeyEvent.xml"), "old first");
    // Had the walk gone on to record 1, this text would have been replaced as in the first run.
    EXPECT_EQ(ReadText(kSecond + "TextKeyEvent.xml"), "old second");
}

TEST_F(CmdTextKeySaveTest, TheLoadOnlyWalksChangeNoFile)
{
    ASSERT_TRUE(ActorModelFixtures::WriteActorAnimationSet(MONSTER, 0));
    const std::string kFolder = Folder(MONSTER, 0);
    const std::string kBefore = ReadText(kFolder + "TextKeyEvent.xml");
    // Counts the folder's direct entries, so an added backup or temporary file shows up even when
    // TextKeyEvent.xml is unchanged.
    auto FileCount = [&]
    { return std::distance(std::filesystem::directory_iterator(kFolder), std::filesystem::directory_iterator()); };
    const auto iFiles = FileCount();
    CmdSaveMotionTime().Execute();
    CmdCheckMonsterDummy().Execute();
    CmdCheckNPCDummy().Execute();
    CmdSaveSkillAniData().Execute();
    EXPECT_EQ(ReadText(kFolder + "TextKeyEvent.xml"), kBefore);
    EXPECT_EQ(FileCount(), iFiles);
}
} // namespace
