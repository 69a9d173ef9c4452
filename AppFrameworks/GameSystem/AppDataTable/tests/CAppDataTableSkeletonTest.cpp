/*
 * Checks that generated table files, column lists and record structures agree on one layout.
 * CAppDataTableSkeleton::Write fills a test folder, LoadFile reads a table back with that table's
 * own column list, and the tests look up codes and compare fields with the number their column was
 * given. A wrong order or width in a list or structure then shows up as a different number.
 * Further tests cover the choice of list by item kind and tables that are given a record count of
 * their own.
 */
#include "CAppDataTableSkeleton.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "AppDataTableFiles.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "AppTextUtil.h"
#include "AppWorldTables.h"
#include "CAppDataTable.h"
#include "CAppTableColumnSpecList.h"
#include "TestFolder.h"

namespace
{
// The generated value of int column j (1-based) of record k.
int32_t Generated(uint32_t k, int32_t j)
{
    // The value names its own place: record 1, column 56 holds 156. Within one record no two
    // columns share a number, so a field read at a shifted offset fails its check. The same j is
    // the index into the column list, as the name checks on columns 92, 28 and 185 rely on.
    return int32_t(k * 100) + j;
}

bool LoadFile(const TestFolder& kFolder, const AppDataTableFiles::TableFile& kFile, CAppDataTable& kTable)
{
    // Listed paths use backslashes while the folder is read with forward slashes. Only this copy
    // is changed; the table is given the path as listed.
    std::string kRelative = kFile.m_pcPath;
    for (char& c : kRelative)
        c = c == '\\' ? '/' : c;
    const std::string kData = kFolder.ReadFile(kRelative);
    return kTable.LoadFromMemory(kData.data(), uint32_t(kData.size()), kFile.m_pcPath, kFile.m_pkColumns->GetCount(),
                                 kFile.m_pkColumns->Get(), kFile.m_pkColumns->GetRecordSize());
}
} // namespace

TEST(CAppDataTableSkeletonTest, EveryTableLoadsWithItsListAndFieldsLandInTheirStructures)
{
    TestFolder kFolder;
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_uiRecords = 3;
    ASSERT_TRUE(CAppDataTableSkeleton::Write(kFolder.Root().c_str(), kOptions));

    for (const AppDataTableFiles::TableFile& kFile : AppDataTableFiles::GetTableFiles())
    {
        CAppDataTable kTable;
        ASSERT_TRUE(LoadFile(kFolder, kFile, kTable)) << kFile.m_pcPath;
        EXPECT_EQ(kTable.GetRecordCount(), 3) << kFile.m_pcPath;
        // With three records the last index is 2, so finding its code shows that indexing reached
        // the end of the file. Comparing addresses shows that code and position lead to the same
        // record.
        const std::string kCode = CAppDataTableSkeleton::MakeCode(kFile.m_pcCodePrefix, 2);
        EXPECT_EQ(kTable.FindRecord(kCode.c_str()), kTable.GetRecord(2)) << kFile.m_pcPath;
    }

    // A field near the end of each large structure sits where its column lies in the file.
    CAppDataTable kCharacters, kTravel, kEtc, kBox, kSkills, kNavi, kWeapons;
    const std::vector<AppDataTableFiles::TableFile>& kFiles = AppDataTableFiles::GetTableFiles();
    // The explicit return type keeps this a reference into the list instead of a copy. The
    // comparison is exact, so a path must be spelled as listed, backslashes and letter case
    // included; an unknown one gives the first table.
    auto find = [&](const char* pcPath) -> const AppDataTableFiles::TableFile&
    {
        for (const AppDataTableFiles::TableFile& kFile : kFiles)
            if (std::strcmp(kFile.m_pcPath, pcPath) == 0)
                return kFile;
        return kFiles.front();
    };
    ASSERT_TRUE(LoadFile(kFolder, find("ServerTable\\s_MonsterChar.bin"), kCharacters));
    ASSERT_TRUE(LoadFile(kFolder, find("ServerTable\\s_Port.bin"), kTravel));
    ASSERT_TRUE(LoadFile(kFolder, find("ServerTable\\s_EtcData.bin"), kEtc));
    ASSERT_TRUE(LoadFile(kFolder, find("ServerTable\\s_RandomBoxItem.bin"), kBox));
    ASSERT_TRUE(LoadFile(kFolder, find("ServerTable\\s_MobSkillAction.bin"), kSkills));
    ASSERT_TRUE(LoadFile(kFolder, find("ServerTable\\s_MapNavi.bin"), kNavi));
    ASSERT_TRUE(LoadFile(kFolder, find("ClientTable\\c_GunItemRes.bin"), kWeapons));

    // The casts lay the structures directly over record bytes, so these pointers are usable only
    // while the tables above live.
    const auto* pkCharacter = reinterpret_cast<const CAppCharacterRecord*>(kCharacters.GetRecord(1));
    EXPECT_STREQ(pkCharacter->m_kHead.m_acCode, "mt0001");
    EXPECT_EQ(pkCharacter->m_iJob, Generated(1, 2));
    // A late array element also checks those before it: one int too many or too few in a group
    // would move 156 away from here.
    EXPECT_EQ(pkCharacter->m_akExtraActions[1].m_iRate, Generated(1, 56));
    EXPECT_EQ(pkCharacter->m_akAttributes[7].m_iResistance, Generated(1, 80));
    const auto* pkTravel = reinterpret_cast<const CAppTravelRecord*>(kTravel.GetRecord(2));
    EXPECT_EQ(pkTravel->m_akTargets[9].m_iPrice, Generated(2, 43));
    EXPECT_EQ(pkTravel->m_iSelectable, 1);
    const auto* pkEtc = reinterpret_cast<const CAppEtcRecord*>(kEtc.GetRecord(1));
    // The flat index is 29 * 3 + 2 = 89, three below column 92, so the values begin at column 3
    // and this one must be 192.
    EXPECT_EQ(pkEtc->m_aaiValues[29][2], Generated(1, 92));
    const auto* pkBox = reinterpret_cast<const CAppRandomBoxItemRecord*>(kBox.GetRecord(1));
    // Past column 99 the numbers run into the next hundred: 285 here is also what column 85 of
    // record 2 would hold.
    EXPECT_EQ(pkBox->m_akRewards[60].m_iProbability, Generated(1, 185));
    EXPECT_EQ(pkBox->m_iValue, Generated(1, 198));
    EXPECT_EQ(pkBox->m_kHead.m_iNumber, 1); // item record numbers are resource positions
    const auto* pkSkill = reinterpret_cast<const CAppSkillActionRecord*>(kSkills.GetRecord(0));
    EXPECT_EQ(pkSkill->m_iAttackMotions, Generated(0, 28));
    EXPECT_EQ(pkSkill->m_akAttributes[3].m_iResistance, Generated(0, 82));
    // Text columns cannot hold the number and carry a code instead: a prefix and the record index
    // in four digits.
    EXPECT_STREQ(pkSkill->m_acShipType, "mk0000");
    const auto* pkNavi = reinterpret_cast<const CAppMapNaviRecord*>(kNavi.GetRecord(0));
    EXPECT_EQ(pkNavi->m_aiMaps[25], Generated(0, 28));
    EXPECT_STREQ(pkNavi->m_acParentIsland, "mp0000");
    const auto* pkWeapon = reinterpret_cast<const CAppWeaponResRecord*>(kWeapons.GetRecord(0));
    EXPECT_EQ(pkWeapon->m_iProjectileSpeed, Generated(0, 11));

    // Group columns are numbered as the files name them.
    EXPECT_STREQ(GetEtcColumns().Get()[92].m_pcName, "Value303");
    EXPECT_EQ(Utf8ToSystemText("맵25번"), GetMapNaviColumns().Get()[28].m_pcName);
    EXPECT_EQ(Utf8ToSystemText("보상확률60"), GetItemColumnsOfKind(item_tbl_randombox)->Get()[185].m_pcName);
    EXPECT_EQ(Utf8ToSystemText("지능보정2_2"), GetSkillActionColumns().Get()[47].m_pcName);
}

TEST(CAppDataTableSkeletonTest, ListsByKind)
{
    // Comparing pointers asks for the very same list object, not merely equal columns.
    // ITEM_TBL_CNT and -1 give null, so a caller has to check the result.
    EXPECT_EQ(GetItemColumnsOfKind(item_tbl_fishing), GetItemColumnsOfKind(item_tbl_hat));
    EXPECT_EQ(GetItemColumnsOfKind(item_tbl_ornament), GetItemColumnsOfKind(item_tbl_accessory));
    EXPECT_EQ(GetItemColumnsOfKind(ITEM_TBL_CNT), nullptr);
    EXPECT_EQ(GetItemResColumnsOfKind(item_tbl_magicball), &GetWeaponResColumns());
    EXPECT_EQ(GetItemResColumnsOfKind(item_tbl_hat), &GetItemResColumns());
    EXPECT_EQ(GetItemResColumnsOfKind(-1), nullptr);
}

TEST(CAppDataTableSkeletonTest, ATableGivenItsOwnCountHoldsItAndNoOtherTableChanges)
{
    TestFolder kFolder;
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_uiRecords = 3;
    // Overrides the general count of 3 for this table alone.
    kOptions.m_kRecordsOf["ServerTable/s_PlayerChar.bin"] = 16;
    kOptions.m_kRecordsOf["ClientTable\\c_ShipBodyItemRes.bin"] = 16; // either slash names the file
    ASSERT_TRUE(CAppDataTableSkeleton::Write(kFolder.Root().c_str(), kOptions));
    for (const AppDataTableFiles::TableFile& kFile : AppDataTableFiles::GetTableFiles())
    {
        CAppDataTable kTable;
        ASSERT_TRUE(LoadFile(kFolder, kFile, kTable)) << kFile.m_pcPath;
        const bool bGrown = std::strcmp(kFile.m_pcPath, "ServerTable\\s_PlayerChar.bin") == 0 ||
                            std::strcmp(kFile.m_pcPath, "ClientTable\\c_ShipBodyItemRes.bin") == 0;
        EXPECT_EQ(kTable.GetRecordCount(), bGrown ? 16 : 3) << kFile.m_pcPath;
        if (bGrown)
        {
            const std::string kCode = CAppDataTableSkeleton::MakeCode(kFile.m_pcCodePrefix, 15);
            EXPECT_EQ(kTable.FindRecord(kCode.c_str()), kTable.GetRecord(15)) << kFile.m_pcPath;
        }
    }
    // The name files (UTF-16) list the grown table's codes (the resource table's count names the hull items).
    const std::string kLast("0\0"
                            "0\0"
                            "1\0"
                            "5\0",
                            8),
        kFourth("0\0"
                "0\0"
                "0\0"
                "3\0",
                8);
    // kLast is "0015" in UTF-16, low byte first, the index of the last of 16 records. Its length
    // of 8 is passed because the text contains NULs, and the literal is split because "\01" in one
    // piece would be read as a single octal escape.
    for (const char* pcNames : {"StringTable/PlayerCharStr.dat", "StringTable/ShipBodyItemStr.dat"})
        EXPECT_NE(kFolder.ReadFile(pcNames).find(kLast), std::string::npos) << pcNames;
    // The monster table keeps 3 records, so its names reach "0002" and must not contain "0003".
    EXPECT_NE(kFolder.ReadFile("StringTable/MonsterCharStr.dat")
                  .find(std::string("0\0"
                                    "0\0"
                                    "0\0"
                                    "2\0",
                                    8)),
              std::string::npos);
    EXPECT_EQ(kFolder.ReadFile("StringTable/MonsterCharStr.dat").find(kFourth), std::string::npos);

    // A misspelt table or a count past the limit writes nothing.
    for (const auto& [kPath, uiRecords] : {std::pair<const char*, uint32_t>{"ServerTable/s_PlayerChr.bin", 16},
                                           std::pair<const char*, uint32_t>{"ServerTable/s_PlayerChar.bin", 10001}})
    {
        // A new folder for each case, so files from an earlier successful write cannot hide or
        // fake the result.
        TestFolder kOther;
        CAppDataTableSkeleton::Options kBad;
        kBad.m_kRecordsOf[kPath] = uiRecords;
        EXPECT_FALSE(CAppDataTableSkeleton::Write(kOther.Root().c_str(), kBad)) << kPath;
        // Neither case names the monster table, so its absence shows that the whole write was
        // refused, not just the table at fault.
        EXPECT_TRUE(kOther.ReadFile("ServerTable/s_MonsterChar.bin").empty()) << kPath;
    }
}
