// The manager's look-ups on a loaded skeleton tree: act-type and slot rules, names, cross-table searches, the
// item record rules and the effect tool's edits.
#include "CAppDataTableManager.h"

#include <cstring>

#include "AppClassRules.h"
#include "AppDataTreeFixture.h"
#include "AppItemRules.h"
#include "AppTableTestData.h"
#include "AppTextUtil.h"
#include "CAppTableColumnSpecList.h"
#include "NiRefString.h"

// Fetches the manager for each test but leaves loading to the test, so that a test can first
// replace files of the tree with Write() and then call Load().
class CAppDataTableManagerLookupTest : public AppDataTreeFixture
{
protected:
    void SetUp() override
    {
        AppDataTreeFixture::SetUp();
        m_pkManager = CAppDataTableManager::GetInstance();
    }
    // ASSERT_TRUE returns from this helper alone, so a failed load is reported but the calling
    // test runs on.
    void Load() { ASSERT_TRUE(m_pkManager->LoadAllTables()); }

    // Not owned. It must be fetched again whenever a test destroys the singletons.
    CAppDataTableManager* m_pkManager = nullptr;
};

TEST_F(CAppDataTableManagerLookupTest, ActTypesSlotsAndPositions)
{
    Load();
    // Act types 2 to 10 have tables. The values on either side, and -1, must give null or a count
    // of 0 rather than index past the tables.
    for (int32_t iAct : {0, 1, 11, 12, -1})
    {
        EXPECT_EQ(m_pkManager->FindSkillActionRecord(iAct, "ck0000"), nullptr) << iAct;
        EXPECT_EQ(m_pkManager->GetSkillActionRecord(iAct, 0), nullptr) << iAct;
        EXPECT_EQ(m_pkManager->GetSkillActionName(iAct, 0), nullptr) << iAct;
        EXPECT_EQ(m_pkManager->GetSkillActionCount(iAct), 0) << iAct;
    }
    EXPECT_NE(m_pkManager->FindSkillActionRecord(act_type_skill, "ck0000"), nullptr);
    // Types 1 and 2 reach the same bonus record, while type 0 has a table of its own.
    EXPECT_EQ(m_pkManager->GetBonusActionRecord(1, 2), m_pkManager->GetBonusActionRecord(2, 2));
    EXPECT_NE(m_pkManager->GetBonusActionRecord(0, 2), m_pkManager->GetBonusActionRecord(1, 2));
    EXPECT_EQ(m_pkManager->GetBonusActionRecord(5, 0), nullptr);
    EXPECT_EQ(m_pkManager->GetFusionCostRecord(3, 0), nullptr);
    EXPECT_EQ(m_pkManager->GetItemRecord(48, 0), nullptr);
    EXPECT_EQ(m_pkManager->GetItemResTable(-1), nullptr);
    // The skeleton's hat table holds four records at positions 0 to 3, so 4 is the first position
    // past the end.
    EXPECT_EQ(m_pkManager->GetItemRecord(item_tbl_hat, 4), nullptr);
    // Positions are 16 bits wide, so 65537 wraps to 1 before the look-up sees it.
    EXPECT_EQ(m_pkManager->GetItemRecord(item_tbl_hat, uint16_t(65536 + 1)), m_pkManager->GetItemRecord(0, 1));
    // The weapon look-up answers for the gun kind and gives null for a kind that is not a weapon.
    EXPECT_EQ(m_pkManager->FindWeaponResRecord(item_tbl_hat, "ah0000"), nullptr);
    EXPECT_NE(m_pkManager->FindWeaponResRecord(item_tbl_gun, "wg0000"), nullptr);
    // The look-up searches by code alone and reports through iType which table held the record.
    int32_t iType = -1;
    EXPECT_NE(m_pkManager->FindCharacterRecordByCode("gw0001", iType), nullptr);
    EXPECT_EQ(iType, obj_tbl_gwobject);
    EXPECT_EQ(m_pkManager->FindCharacterRecordByCode("zz0001", iType), nullptr);
    EXPECT_EQ(m_pkManager->FindNpcResRecordByScan(obj_tbl_merchant, "me0003"), m_pkManager->GetMerchantResRecord(3));
    EXPECT_EQ(m_pkManager->FindNpcResRecordByScan(obj_tbl_monster, "mt0003"), nullptr);
    int32_t iKind = -1;
    EXPECT_NE(m_pkManager->FindItemRecordByCode("pk0002", iKind), nullptr);
    EXPECT_EQ(iKind, item_tbl_pet_skillstone);
    // A known prefix is not enough: "pk0009" has no record in the table, so the answer is -1 and
    // not the kind that "pk0002" gives.
    EXPECT_EQ(m_pkManager->FindItemKindOfCode("pk0009"), -1);
    EXPECT_EQ(m_pkManager->GetExpTable(1)->GetRecordCount(), 4);
}

TEST_F(CAppDataTableManagerLookupTest, NamesByPositionAndCode)
{
    Load();
    // Three outcomes by code: an unknown prefix gives "NO NAME", a known prefix without a record
    // gives a single space, and a found record gives its name.
    EXPECT_STREQ(m_pkManager->GetItemNameByCode("zz0001"), "NO NAME");
    EXPECT_STREQ(m_pkManager->GetItemNameByCode("ah0099"), " ");
    EXPECT_STREQ(m_pkManager->GetItemNameByCode("ah0002"), "ah0002@En");
    EXPECT_STREQ(m_pkManager->GetItemName(48, 0), "NO_NAME"); // the string table's text of the key
    // By position, an existing kind with a position past its end gives null, unlike the text
    // returned for the unknown kind 48. Callers have to handle both.
    EXPECT_EQ(m_pkManager->GetItemName(item_tbl_hat, 4), nullptr);
    EXPECT_STREQ(m_pkManager->GetCharacterName(obj_tbl_player, 0), "pl0000@En"); // with its name column
    EXPECT_EQ(m_pkManager->GetCharacterName(6, 0), nullptr);
    EXPECT_STREQ(m_pkManager->GetSkillActionName(10, 3), "pk0003@En");
    EXPECT_STREQ(m_pkManager->GetCrewName(1), "cw0001@En");
    EXPECT_STREQ(m_pkManager->GetAreaName("wa0002"), "wa0002@En");
    EXPECT_STREQ(m_pkManager->GetAreaName("wa9999"), " ");
}

TEST_F(CAppDataTableManagerLookupTest, BuffAndResponseFallBackToThePrototype)
{
    // An action whose own code has no buff or response record, but whose prototype code has.
    Write("ServerTable/s_CharSkillAction.bin",
          BuildTestTable({{"코드", eColumnText12}, {"원형코드", eColumnText12}},
                         {{"ck0000", {"ck0001"}}, {"ck0001", {""}}, {"ck0002", {"none"}}}));
    // The buff and response tables hold ck0001 alone, so the action ck0000 at position 0 can reach
    // them only through its prototype code. The files must be in place before Load() reads them.
    Write("ClientTable/c_SkillActionBuff.bin",
          BuildTestTable({{"코드", eColumnText12}, {"이름", eColumnText32}}, {{"ck0001", {"buff"}}}));
    Write("ClientTable/c_SkillActionResp.bin",
          BuildTestTable({{"코드", eColumnText12}, {"이름", eColumnText32}}, {{"ck0001", {"resp"}}}));
    Load();
    ASSERT_NE(m_pkManager->GetSkillActionBuffRecord(2, 0), nullptr);
    EXPECT_STREQ(m_pkManager->GetSkillActionBuffRecord(2, 0)->m_acName, "buff");
    EXPECT_STREQ(m_pkManager->GetSkillActionRespRecord(2, 0)->m_acName, "resp");
    // Position 1 finds the record by its own code and position 0 by its prototype; both get the
    // same record, not a copy.
    EXPECT_EQ(m_pkManager->GetSkillActionBuffRecord(2, 1), m_pkManager->GetSkillActionBuffRecord(2, 0));
    // ck0002 has no buff record, and neither has its prototype code "none". Position 3 below lies
    // past the three actions.
    EXPECT_EQ(m_pkManager->GetSkillActionBuffRecord(2, 2), nullptr);
    EXPECT_EQ(m_pkManager->GetSkillActionBuffRecord(2, 3), nullptr);
    // The table without "함선타입" reads the ship type as empty.
    EXPECT_STREQ(m_pkManager->GetSkillActionRecord(2, 0)->m_acShipType, "");
}

TEST_F(CAppDataTableManagerLookupTest, AreaIslandAndTradeSearches)
{
    Load();
    // Areas wa0000-wa0003 belong to the islands wi0000, wi0000, wi0001, wi0001.
    EXPECT_EQ(m_pkManager->FindIslandGroupOfArea("WA0002"), 1);
    // The code is compared without regard to case, as the upper-case "WA0002" shows; a code that
    // is not found gives -1.
    EXPECT_EQ(m_pkManager->FindIslandGroupOfArea("wa0099"), -1);
    EXPECT_EQ(m_pkManager->FindFirstAreaOfIslandGroup(1), 2);
    // Unlike the -1 above, no match gives 0 here and in FindAreaByClassCode. Since 0 is also the
    // first area's position, the result alone cannot tell the two apart.
    EXPECT_EQ(m_pkManager->FindFirstAreaOfIslandGroup(3), 0);
    EXPECT_EQ(m_pkManager->FindFirstAreaOfIslandGroup(9), 0);
    EXPECT_EQ(m_pkManager->FindAreaByClassCode("wa0003"), 3);
    EXPECT_EQ(m_pkManager->FindAreaByClassCode("wa0099"), 0);
    // A run is a stretch of neighbouring areas of the same island. Starting at 0 it ends at 1,
    // because area 2 belongs to wi0001; starting inside the run gives the same end.
    EXPECT_EQ(m_pkManager->FindLastAreaOfRun(0), 1);
    EXPECT_EQ(m_pkManager->FindLastAreaOfRun(1), 1);
    EXPECT_EQ(m_pkManager->FindLastAreaOfRun(2), 3);
    // A start past the table gives the position before it, 7 - 1 = 6, which is not the last area
    // that exists.
    EXPECT_EQ(m_pkManager->FindLastAreaOfRun(7), 6);
    EXPECT_EQ(m_pkManager->FindCommerceIslandGroup("IG0001"), 1);
    EXPECT_EQ(m_pkManager->FindCommerceIslandGroup("ig0009"), -1);
    EXPECT_EQ(m_pkManager->FindCommerceGoodsGroup("GG0003"), 3);
    EXPECT_EQ(m_pkManager->FindCommerceGoodsGroup("gg0004"), -1);
}

TEST_F(CAppDataTableManagerLookupTest, ItemRecordRules)
{
    // Generated records: flags set, "퀘스트용" clear, prices k + 0.5, ints k * 100 + column.
    Load();
    // Record 1 is used for most checks because its generated numbers show the column they come
    // from: an int of column 4 reads 1 * 100 + 4 = 104, and prices read 1.5.
    const CAppTableRecordHead* pkHat = m_pkManager->GetItemRecord(item_tbl_hat, 1);
    const CAppTableRecordHead* pkQuest = m_pkManager->GetItemRecord(item_tbl_quest, 1);
    const CAppTableRecordHead* pkGoods = m_pkManager->GetItemRecord(item_tbl_commerce, 1);
    const CAppTableRecordHead* pkShip = m_pkManager->GetItemRecord(item_tbl_ship_body, 1);
    const CAppTableRecordHead* pkShell = m_pkManager->GetItemRecord(item_tbl_shell, 1);
    const CAppTableRecordHead* pkUpper = m_pkManager->GetItemRecord(item_tbl_upper, 1);
    // Stops the test here if a record is missing, before the rules below are given it.
    ASSERT_TRUE(pkHat && pkQuest && pkGoods && pkShip && pkShell && pkUpper);
    EXPECT_TRUE(CanSellItem(item_tbl_hat, pkHat));
    // The generated quest flag is clear, so it is the kind that makes this a quest item. That in
    // turn bars selling, dropping, exchanging and personal shops.
    EXPECT_TRUE(IsQuestItem(item_tbl_quest, pkQuest));
    EXPECT_FALSE(CanSellItem(item_tbl_quest, pkQuest));
    EXPECT_FALSE(CanDropItem(item_tbl_quest, pkQuest));
    EXPECT_FALSE(CanExchangeItem(item_tbl_quest, pkQuest));
    EXPECT_FALSE(CanPersonalShopItem(item_tbl_quest, pkQuest));
    // 2^32 is exactly representable as a float, so plain equality is enough here.
    EXPECT_EQ(GetItemSalePrice(item_tbl_quest, pkQuest), 4294967296.0f);
    EXPECT_TRUE(CanSellItem(item_tbl_commerce, pkGoods));
    EXPECT_FLOAT_EQ(GetItemSalePrice(item_tbl_commerce, pkGoods), 1.5f);
    EXPECT_FLOAT_EQ(GetItemDisposalPrice(item_tbl_commerce, pkGoods), 1.5f);
    EXPECT_FLOAT_EQ(GetItemSalePrice(item_tbl_ship_body, pkShip), 1.5f);
    // Hats and ship bodies stack to 1 whatever the record holds; the shell reads its limit from
    // the record.
    EXPECT_EQ(GetItemMaxStack(item_tbl_hat, pkHat), 1);
    EXPECT_EQ(GetItemMaxStack(item_tbl_ship_body, pkShip), 1);
    EXPECT_EQ(GetItemMaxStack(item_tbl_shell, pkShell), 105); // "최대중복개수", column 5
    // The required level sits in a different column by kind: column 4 for the hat, column 5 for
    // the ship body.
    EXPECT_EQ(GetItemRequiredLevel(item_tbl_hat, pkHat), 104);
    EXPECT_EQ(GetItemRequiredLevel(item_tbl_ship_body, pkShip), 105);
    EXPECT_EQ(GetItemSealLevel(item_tbl_quest, pkQuest), 1);
    // The answer when a kind has no value differs by getter: -1 for the gender, null for the
    // upgrade code and 0 for the item value.
    EXPECT_EQ(GetItemGender(item_tbl_ship_body, pkShip), -1);
    EXPECT_STREQ(GetItemUpgradeCode(item_tbl_upper, pkUpper), "ac0001");
    EXPECT_EQ(GetItemUpgradeCode(item_tbl_hat, pkHat), nullptr);
    EXPECT_EQ(GetItemValue(item_tbl_hat, pkHat), 112);
    EXPECT_EQ(GetItemValue(item_tbl_ship_body, pkShip), 0);
    EXPECT_EQ(GetRecordWeaponType(item_tbl_knife, m_pkManager->GetItemRecord(item_tbl_knife, 0)), 0);
    // The knife reads column 7 of record 0, so 0 * 100 + 7 = 7. The hat and a null record both
    // give 26, which is therefore not read from the record.
    EXPECT_EQ(GetFusionOptionPosition(item_tbl_knife, m_pkManager->GetItemRecord(item_tbl_knife, 0)), 7);
    EXPECT_EQ(GetFusionOptionPosition(item_tbl_hat, pkHat), 26);
    EXPECT_EQ(GetFusionOptionPosition(item_tbl_upper, nullptr), 26);
    EXPECT_FALSE(CanSellItem(item_tbl_hat, nullptr));
    // The generated class letters are the code's own ("ah0001"): no class line holds them.
    EXPECT_FALSE(CanClassUseItem(item_tbl_hat, pkHat, 0));
    EXPECT_TRUE(CanClassUseItem(item_tbl_skillbook, m_pkManager->GetItemRecord(item_tbl_skillbook, 0), 0));
}

TEST_F(CAppDataTableManagerLookupTest, ModelPathsOfEquippedItems)
{
    Load();
    NiRefString kPath;
    const std::string kItems = g_pkAppPathManager->m_szItemPath;
    // The weapon's model is in the common "item_not" folder, while the upper below, with the same
    // two leading arguments, comes from a folder of its class.
    GetItemModelPath(kPath, 16, 1, item_tbl_knife, 2);
    EXPECT_EQ(std::string(kPath.GetText()), kItems + "item_not\\item_not_wk0002.nif");
    GetItemModelPath(kPath, 16, 1, item_tbl_upper, 2);
    EXPECT_EQ(std::string(kPath.GetText()), kItems + "item_hef\\item_hef_ac0002.nif");
    // A hat without a model file of its own takes the class's.
    GetItemModelPath(kPath, 0, 0, item_tbl_hat, 1);
    EXPECT_EQ(std::string(kPath.GetText()), kItems + "item_hwm\\item_hwm_ah0001.nif");
    m_kFolder.WriteFile("Data/Actor/User/Item/item_not/item_not_ah0001.nif", "nif");
    // The same call as before now gives the other path, because the presence of the item's own
    // file is checked at the call and not remembered from the load.
    GetItemModelPath(kPath, 0, 0, item_tbl_hat, 1);
    EXPECT_EQ(std::string(kPath.GetText()), kItems + "item_not\\item_not_ah0001.nif");
    // Position 9 is past the hat table. The path is cleared, so the text of the previous call does
    // not linger in it.
    GetItemModelPath(kPath, 0, 0, item_tbl_hat, 9);
    EXPECT_TRUE(kPath.IsEmpty());
}

TEST_F(CAppDataTableManagerLookupTest, ClassAndShipNamesAndSkillChecks)
{
    // These helpers work on letters and on a hand-made record, so the test does not load the
    // tables.
    EXPECT_STREQ(GetClassNames("WE", 4), "WARRIOR,EXPLORER");
    // A text that names all four classes gives the unknown text, while a letter without a class,
    // such as Z, is skipped.
    EXPECT_STREQ(GetClassNames("WENS", 4), "CLASSUNKNOW");
    EXPECT_STREQ(GetClassNames("WZ", 4), "WARRIOR");
    // The names come in the order of the sizes, not of the letters, and the unknown X is ignored.
    EXPECT_STREQ(GetShipSizeNames("GSX"), "SMALL,GREAT");
    EXPECT_STREQ(GetShipSizeNames("SMBG"), "CLASSUNKNOW");
    // "#" gives an empty name, while an unknown letter gives an error text.
    EXPECT_STREQ(GetShipClassName("#"), "");
    EXPECT_STREQ(GetShipClassName("X"), "WRONG SHIP CLASS");
    EXPECT_STREQ(GetShipClassName("RA"), "ARMORSHIP");
    EXPECT_STREQ(GetClassName(20), "SHAMANKING");
    EXPECT_STREQ(GetClassName(21), "");

    // Value-initialised, so the fields not set below are zero or empty. The later steps change
    // this same record, so their order matters.
    CAppSkillActionRecord kSkill{};
    std::strcpy(kSkill.m_aacJobs[0], "GS");
    kSkill.m_iLearnLandLevel = 10;
    kSkill.m_iLearnSeaLevel = -1;
    kSkill.m_iAttackMotions = 3;
    kSkill.m_akInstant[0].m_iCode = 2;
    kSkill.m_akInstant[1].m_iCode = -1;
    EXPECT_FALSE(CanClassUseSkill(&kSkill, 13)); // guardian master: a third-tier letter has no parent
    EXPECT_TRUE(CanClassUseSkill(&kSkill, 5));   // guardian
    EXPECT_TRUE(CanClassUseSkill(&kSkill, 11));  // priest, of the soularch line
    EXPECT_FALSE(CanClassUseSkill(&kSkill, 0));
    EXPECT_TRUE(CanLearnSkillAtLevel(10, 0, &kSkill));
    // A learning level of -1 closes that route: the sea level of 99 does not help when the land
    // level is one short of 10.
    EXPECT_FALSE(CanLearnSkillAtLevel(9, 99, &kSkill));
    EXPECT_FALSE(CanLearnSkillAtLevel(10, 0, nullptr));
    EXPECT_EQ(GetSkillEffectGroup(nullptr), 2);
    // Three attack motions give three bullets. Adding instant code 35 in the second slot raises
    // that to 9, and code 5 in place of 2 gives 1 whatever the motions.
    EXPECT_EQ(GetSkillBulletCount(&kSkill), 3);
    kSkill.m_akInstant[1].m_iCode = 35;
    EXPECT_EQ(GetSkillBulletCount(&kSkill), 9);
    kSkill.m_akInstant[0].m_iCode = 5;
    kSkill.m_akInstant[1].m_iCode = -1;
    EXPECT_EQ(GetSkillBulletCount(&kSkill), 1);
    std::strcpy(kSkill.m_acWeaponType, "X");
    EXPECT_EQ(GetSkillBulletCount(&kSkill), 0);
}

TEST_F(CAppDataTableManagerLookupTest, EffectToolEditsAndSavesOnlyExactFiles)
{
    Load();
    // The edit changes the loaded record in place; the file on disk stays as it was until
    // SaveCharacterResTables().
    ASSERT_TRUE(m_pkManager->SetCharacterResEffects(obj_tbl_monster, 1, "de", "ds", "ce", "cs", "dd", "pm", "pe", 2.5f,
                                                    "ps", true, "pde", "pds", "pce", "pcs", "pdd"));
    const CAppCharacterResRecord* pkRecord = m_pkManager->GetMonsterResRecord(1);
    EXPECT_STREQ(pkRecord->m_acCriticalSound, "cs");
    EXPECT_FLOAT_EQ(pkRecord->m_fProjectileSpeed, 2.5f);
    // The bool argument is stored in the record as the integer 1.
    EXPECT_EQ(pkRecord->m_iProjectile, 1);
    EXPECT_STREQ(pkRecord->m_acProjectileDamageDummy, "pdd");
    ASSERT_TRUE(m_pkManager->SaveCharacterResTables());
    // A finished save leaves no temporary file beside the table.
    EXPECT_FALSE(m_kFolder.Exists("Data/DataTable/ClientTable/c_MonsterCharRes.bin.tmp"));

    // The saved file reads back with the edit.
    DestroyDataTableSingletons();
    g_StoreMgr.Clear();
    m_pkManager = CAppDataTableManager::GetInstance();
    Load();
    EXPECT_STREQ(m_pkManager->GetMonsterResRecord(1)->m_acProjectileCriticalEffect, "pce");

    // A text too long for its column: the first failing column's box.
    const std::string kLong(40, 'x');
    // The first text, "de", fits its column and the second does not, so the call reports the
    // damage sound and returns false with a single box.
    EXPECT_FALSE(m_pkManager->SetCharacterResEffects(obj_tbl_monster, 1, "de", kLong.c_str(), "", "", "", "", "", 0, "",
                                                     false, "", "", "", "", ""));
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_EQ(ms_kBoxes[0], std::make_pair(std::string("Damage Sound Change Failed"), std::string("Error")));
    EXPECT_FALSE(
        m_pkManager->SetCharacterResEffects(6, 0, "", "", "", "", "", "", "", 0, "", false, "", "", "", "", ""));

    // A file with other columns is refused and left as it was.
    const std::vector<uint8_t> kForeign = BuildTestTable(
        {{"코드", eColumnText12}, {"모델명", eColumnText32}, {"이름", eColumnText32}}, {{"x", {"m", "n"}}});
    // The file is swapped after the load, so memory and disk now disagree about the columns. The
    // save has to look at the file itself to notice.
    Write("ClientTable/c_GuardCharRes.bin", kForeign);
    ms_kBoxes.clear();
    EXPECT_FALSE(m_pkManager->SaveCharacterResTables());
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    // Compares the bytes, which shows that the refusal comes before anything is written.
    EXPECT_EQ(m_kFolder.ReadFile("Data/DataTable/ClientTable/c_GuardCharRes.bin"),
              std::string(kForeign.begin(), kForeign.end()));
}
