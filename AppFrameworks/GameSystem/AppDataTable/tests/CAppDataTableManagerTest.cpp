/*
 * Loads whole data table trees and checks what the manager holds afterwards. The first test
 * reduces all it reads to one byte string and demands the same string from loose files and from
 * archives. The others take away or spoil single files and check which tables were reached and
 * which message boxes appeared. Manager and store list are global state, so both have to be reset
 * between two loads, as do the collected boxes where they are counted afresh.
 */
#include "CAppDataTableManager.h"

#include <cstring>
#include <filesystem>

#include "AppDataTreeFixture.h"
#include "AppDescriptionTables.h"
#include "AppTableTestData.h"
#include "AppTextUtil.h"
#include "CAppTableColumnSpecList.h"

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class CAppDataTableManagerTest : public AppDataTreeFixture
{
};

namespace
{
// Every record of every table reached through the accessors, as bytes, with the names.
std::string Digest(const CAppDataTableManager& kManager)
{
    std::string kOut;
    // A null record is written as a marker, so that a missing record and an existing one give
    // different digests.
    auto add = [&](const void* pvRecord, size_t uiSize)
    { kOut += pvRecord ? std::string(static_cast<const char*>(pvRecord), uiSize) : std::string("<null>"); };
    // The loops run to the count inclusive: the extra position lies past the end, so the answer
    // given there is compared too.
    for (int32_t t = 0; t < OBJ_TBL_CNT; t++)
        for (int32_t i = 0; i <= kManager.GetCharacterCount(t); i++)
        {
            add(kManager.GetCharacterRecord(t, uint16_t(i)), sizeof(CAppCharacterRecord));
            add(kManager.GetCharacterResRecord(t, uint16_t(i)), sizeof(CAppCharacterResRecord));
            const char* pcName = kManager.GetCharacterName(t, uint16_t(i));
            kOut += pcName ? pcName : "<null>";
        }
    // Record layouts differ by item kind, so the size comes from the kind's column list and not
    // from a struct.
    for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
        for (int32_t i = 0; i <= kManager.GetItemCount(k); i++)
        {
            add(kManager.GetItemRecord(k, uint16_t(i)), GetItemColumnsOfKind(k)->GetRecordSize());
            add(kManager.GetItemResRecord(k, uint16_t(i)), GetItemResColumnsOfKind(k)->GetRecordSize());
            const char* pcName = kManager.GetItemName(k, uint16_t(i));
            kOut += pcName ? pcName : "<null>";
        }
    for (int32_t a = 2; a <= 10; a++)
        for (int32_t i = 0; i <= kManager.GetSkillActionCount(a); i++)
        {
            add(kManager.GetSkillActionRecord(a, uint16_t(i)), sizeof(CAppSkillActionRecord));
            add(kManager.GetSkillActionBuffRecord(a, uint16_t(i)), sizeof(CAppSkillActionBuffRecord));
            add(kManager.GetSkillActionRespRecord(a, uint16_t(i)), sizeof(CAppSkillActionRespRecord));
        }
    // Five positions are one more than the skeleton's four map records, so the answer past the end
    // is part of the digest here as well.
    for (int32_t i = 0; i < 5; i++)
    {
        add(kManager.GetEtcRecord(uint16_t(i)), sizeof(CAppEtcRecord));
        add(kManager.GetMapNaviRecord(uint16_t(i)), sizeof(CAppMapNaviRecord));
        add(kManager.GetFusionOptionRecord(uint16_t(i)), sizeof(CAppFusionOptionRecord));
        add(kManager.GetFusionCostRecord(1, uint16_t(i)), sizeof(CAppFusionCostRecord));
        add(kManager.GetCrewRecord(uint16_t(i)), sizeof(CAppCrewRecord));
        const char* pcCrew = kManager.GetCrewName(uint16_t(i));
        kOut += pcCrew ? pcCrew : "<null>";
    }
    kOut += std::to_string(kManager.GetStoreCount());
    return kOut;
}
} // namespace

TEST_F(CAppDataTableManagerTest, TheSkeletonTreeGivesTheSameRecordsLooseAndPacked)
{
    CAppDataTableManager* pkManager = CAppDataTableManager::GetInstance();
    pkManager->CheckActorPak();
    EXPECT_FALSE(pkManager->IsActorPakPresent());
    ASSERT_TRUE(pkManager->LoadAllTables());
    EXPECT_TRUE(ms_kBoxes.empty());
    EXPECT_EQ(pkManager->GetItemCount(item_tbl_pet_skillstone), 4);
    EXPECT_STREQ(pkManager->GetItemName(item_tbl_hat, 1), "ah0001@En");
    // Taken before the instance is destroyed, since the digest copies bytes out of records that
    // the manager holds.
    const std::string kLoose = Digest(*pkManager);
    CAppDataTableManager::DestroyInstance();
    // The stores live in a global of their own and have to be cleared separately from the manager.
    g_StoreMgr.Clear();

    // Packed: the archives beside the folders and "Actor.pak"; the loose folders gone.
    ASSERT_TRUE(CAppDataTableSkeleton::Pack(Table("").c_str()));
    // With the loose folders gone, a successful load can only have read the archives.
    for (const char* pcFolder : {"ServerTable", "ClientTable", "StringTable"})
        std::filesystem::remove_all(Table(pcFolder));
    pkManager = CAppDataTableManager::GetInstance();
    pkManager->CheckActorPak();
    ASSERT_TRUE(pkManager->IsActorPakPresent());
    // Two separate switches: one for the data tables and one for the engine's files. The last part
    // of the test turns off just the second.
    SetDataTablePakMode(true);
    NiEngineFile::SetPakMode(true);
    ASSERT_TRUE(pkManager->LoadAllTables());
    EXPECT_TRUE(ms_kBoxes.empty());
    EXPECT_EQ(Digest(*pkManager), kLoose);

    // Tables alone from the archives: an optional table counts as present only on disk, so the hats are skipped
    // while the required tables read.
    CAppDataTableManager::DestroyInstance();
    g_StoreMgr.Clear();
    NiEngineFile::SetPakMode(false);
    pkManager = CAppDataTableManager::GetInstance();
    ASSERT_TRUE(pkManager->LoadItemTables());
    EXPECT_EQ(pkManager->GetItemCount(item_tbl_hat), 0);
    EXPECT_EQ(pkManager->GetItemCount(item_tbl_pet_skillstone), 4);
}

TEST_F(CAppDataTableManagerTest, RequiredAndSkippedFiles)
{
    // What one missing file leads to. The counts show how far the load got, because tables read
    // before a failure stay loaded.
    struct Case
    {
        const char* m_pcMissing;
        bool m_bLoads;
        int32_t m_iHats;    // records of the hat table afterwards
        int32_t m_iFishing; // ... of the fishing-rod table (loaded after the trade goods)
        int32_t m_iMapNavi; // ... of the last table
    };
    // A skippable file empties at most its own table: without the hats the rest still loads (0, 4,
    // 4). A required one ends the load where it stands: without the trade goods the hats are
    // there, but fishing rods and map records are not (4, 0, 0).
    const Case akCases[] = {
        {"ServerTable/s_Class.bin", false, 0, 0, 0},      {"ServerTable/s_HatItem.bin", true, 0, 4, 4},
        {"ServerTable/s_FishingItem.bin", true, 4, 0, 4}, {"ServerTable/s_CommerceGoods.bin", false, 4, 0, 0},
        {"ServerTable/s_PetItem.bin", false, 4, 4, 0},    {"ServerTable/s_FusionCostDataSea.bin", true, 4, 4, 4},
        {"ServerTable/s_MapNavi.bin", false, 4, 4, 0},    {"ClientTable/c_SkillActionResp.bin", true, 4, 4, 4},
        {"ClientTable/c_HatItemRes.bin", true, 4, 4, 4},  {"StringTable/UpgradeMaterialItemStr.dat", true, 4, 4, 4},
        {"StringTable/CrewDataStr.dat", false, 4, 4, 0},  {"StringTable/HatItemStr.dat", true, 4, 4, 4},
        {"ServerTable/StoreData.xml", false, 4, 4, 0}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcMissing);
        // The cases share one tree, so the content is kept and written back at the end of the
        // pass; otherwise the next case would miss two files.
        const std::string kSaved = m_kFolder.ReadFile("Data/DataTable/" + std::string(kCase.m_pcMissing));
        Remove(kCase.m_pcMissing);
        CAppDataTableManager* pkManager = CAppDataTableManager::GetInstance();
        EXPECT_EQ(pkManager->LoadAllTables(), kCase.m_bLoads);
        EXPECT_EQ(pkManager->GetItemCount(item_tbl_hat), kCase.m_iHats);
        EXPECT_EQ(pkManager->GetItemCount(item_tbl_fishing), kCase.m_iFishing);
        // The player characters are there in each case, even without s_Class.bin, so they are read
        // before the first file that is taken away.
        EXPECT_EQ(pkManager->GetCharacterCount(obj_tbl_player), 4);
        // Position 3 exists exactly when all four map records were loaded.
        EXPECT_EQ(pkManager->GetMapNaviRecord(3) != nullptr, kCase.m_iMapNavi == 4);
        // A required file is never created by the attempt to read it.
        EXPECT_FALSE(m_kFolder.Exists("Data/DataTable/" + std::string(kCase.m_pcMissing)));
        CAppDataTableManager::DestroyInstance();
        g_StoreMgr.Clear();
        m_kFolder.WriteFile("Data/DataTable/" + std::string(kCase.m_pcMissing), kSaved);
    }
}

TEST_F(CAppDataTableManagerTest, FailureBoxesComeInOrderAndNameTheirTable)
{
    Remove("ServerTable/s_Class.bin");
    // The static entry point adds its own box after the one of the failed file, hence two boxes in
    // that order.
    CAppDataTableManager::LoadDataTable();
    const std::string kPath = g_pkAppPathManager->m_szDataTablePath + std::string("ServerTable\\s_Class.bin");
    ASSERT_EQ(ms_kBoxes.size(), 2u);
    EXPECT_EQ(ms_kBoxes[0].second, kPath);
    // The box text is in the system code page, so the expected UTF-8 text is converted before
    // comparing.
    EXPECT_EQ(ms_kBoxes[0].first, Utf8ToSystemText((kPath + " 파일 열기 실패").c_str()));
    EXPECT_EQ(ms_kBoxes[1],
              std::make_pair(std::string("FAILED : CAppDataTableManager::LoadDataTable()"), std::string("ERROR")));
    // The description tables exist even so.
    EXPECT_NE(CAppCrewDescTable::GetInstancePointer(), nullptr);

    // A character table that does not parse: the character loader's own box.
    DestroyDataTableSingletons();
    ms_kBoxes.clear();
    // Three bytes are too short for a table. s_Class.bin is still missing here, yet one box
    // appears: the character tables come first and end the load.
    Write("ServerTable/s_MonsterChar.bin", {1, 2, 3});
    EXPECT_FALSE(CAppDataTableManager::GetInstance()->LoadAllTables());
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_EQ(ms_kBoxes[0].first,
              "DataTable Loading Failed #1 : " + std::string(g_pkAppPathManager->m_szDataTablePath) +
                  "ServerTable\\s_MonsterChar.bin");
    EXPECT_EQ(ms_kBoxes[0].second, "Error");

    // A duplicate code names its table, not an earlier failure.
    DestroyDataTableSingletons();
    ms_kBoxes.clear();
    CAppDataTableSkeleton::Options kOptions;
    // Writes the whole skeleton again, which brings back s_Class.bin and the monster table spoiled
    // above, so the duplicate code is the one thing left to fail.
    ASSERT_TRUE(CAppDataTableSkeleton::Write(Table("").c_str(), kOptions));
    Write("ServerTable/s_EtcData.bin",
          BuildTestTable({{"코드", eColumnText12}, {"Max", eColumnInt}}, {{"et1", {"1"}}, {"et1", {"2"}}}));
    EXPECT_FALSE(CAppDataTableManager::GetInstance()->LoadAllTables());
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    // The message has to carry both the file and the repeated code, here "et1".
    EXPECT_NE(ms_kBoxes[0].first.find("s_EtcData.bin"), std::string::npos);
    EXPECT_NE(ms_kBoxes[0].first.find("(et1)"), std::string::npos);
}
