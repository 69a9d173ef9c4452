// The GM call window's catalogue over generated item tables: the model check that colours a land equipment row
// (a weapon's one file of its own variant, another kind's file of either variant, a class letter naming no class).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "CAppClientGMCallCatalog.h"
#include "CAppDataTableManager.h"
#include "CAppGMCallCatalog.h"
#include "CAppPathManager.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
std::string ModelOf(int32_t iKind, uint16_t usRow)
{
    const auto* pkRes =
        reinterpret_cast<const CAppItemResRecord*>(CAppDataTableManager::GetInstance()->GetItemResRecord(iKind, usRow));
    return pkRes ? std::string(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel))) : "";
}

// A file at a path of the item folder ("\\" separators as the program spells them).
void WriteModel(const std::string& kRelative)
{
    std::string kPath = std::string(g_pkAppPathManager->m_szItemPath) + kRelative;
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    std::filesystem::create_directories(std::filesystem::path(kPath).parent_path());
    std::ofstream(kPath, std::ios::binary) << "model";
}

TEST(CAppClientGMCallCatalogTest, ALandEquipmentRowIsWhiteOnlyWhenItsClasssModelFileExists)
{
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    const auto SetJob = [](int32_t iKind, uint16_t usRow, const char* pcLetters)
    {
        ASSERT_TRUE(ItemTableTree::PutItemText(iKind, usRow, offsetof(CAppEquipItemRecord, m_acJob), pcLetters,
                                               sizeof(CAppEquipItemRecord::m_acJob)));
    };
    const auto SetVariant = [](int32_t iKind, uint16_t usRow, int32_t iVariant)
    { ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, usRow, offsetof(CAppEquipItemRecord, m_iGender), iVariant)); };
    // Upper armour 0 of the warrior line ("G" is a warrior class): its variant-1 file only. Upper armour 1: no file.
    // Knife 0 of variant 1: the shared weapon file. Knife 1: none. Upper armour 2 with files, but "?" is no class.
    SetJob(item_tbl_upper, 0, "GW");
    SetJob(item_tbl_upper, 1, "W");
    SetJob(item_tbl_upper, 2, "?");
    SetJob(item_tbl_knife, 0, "W");
    SetJob(item_tbl_knife, 1, "W");
    SetVariant(item_tbl_knife, 0, 1);
    const std::string kFemale = GetModelCode(GetClassIndexByLetter('G'), 1);
    ASSERT_FALSE(kFemale.empty());
    WriteModel("item_" + kFemale + "\\item_" + kFemale + "_" + ModelOf(item_tbl_upper, 0) + ".nif");
    WriteModel("item_not\\item_not_" + ModelOf(item_tbl_knife, 0) + ".nif");
    for (int32_t iVariant : {0, 1})
    {
        const std::string kCode = GetModelCode(GetClassIndexByLetter('W'), iVariant);
        WriteModel("item_" + kCode + "\\item_" + kCode + "_" + ModelOf(item_tbl_upper, 2) + ".nif");
    }

    struct Case
    {
        int32_t m_iKind;
        int32_t m_iRow;
        bool m_bModel;
    };
    CAppClientGMCallCatalog kCatalog;
    for (const Case& kCase :
         {Case{item_tbl_upper, 0, true}, Case{item_tbl_upper, 1, false}, Case{item_tbl_upper, 2, false},
          Case{item_tbl_knife, 0, true}, Case{item_tbl_knife, 1, false}})
    {
        CAppGMCallRecord kRecord;
        ASSERT_TRUE(kCatalog.GetItem(kCase.m_iKind, kCase.m_iRow, kRecord));
        EXPECT_EQ(kRecord.m_bModel, kCase.m_bModel) << "kind " << kCase.m_iKind << " row " << kCase.m_iRow;
    }
}
} // namespace
