/*
 * Runs the developer item panel against small generated item tables and checks what it lists,
 * chooses and orders. A test writes weapon letters or model files first, picks a type on the
 * panel, then reads the panel's registered list back as plain rows. A chosen row turns into an
 * equip order that also needs the current avatar, so the fixture can put one in place. The panel,
 * the registries and the avatar pointer are shared by the whole program, so TearDown has to undo
 * them after each test. The last test follows the panel's scale item into the value panel's groups
 * and out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "CAppAvatarActor.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDevDataControlManager.h"
#include "CAppDevItemPanel.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "DevTestFiles.h"
#include "ItemTableTree.h"

namespace
{
// Generated item tables (four records a kind) in the test's folder, the registries, and model files on demand.
class CAppDevItemPanelTest : public DevFileTest
{
protected:
    // The base runs first because the tables are generated inside its folder. A failed assertion
    // in SetUp keeps the test body from running, so tests can take loaded tables for granted.
    void SetUp() override
    {
        DevFileTest::SetUp();
        CreateDataRegistries();
        m_pkTables = std::make_unique<ItemTableTree>(m_kFolder.string());
        ASSERT_TRUE(m_pkTables->IsLoaded());
    }
    // Undoes SetUp from the user down to the used: the panel goes while the registries that hold
    // its lists still exist. The avatar is taken out of the global accessor before it is freed, so
    // the accessor does not keep a dangling pointer. Some tests have destroyed the panel by then,
    // so DestroyInstance must accept being called twice.
    void TearDown() override
    {
        CAppDevItemPanel::DestroyInstance();
        SetAvatar(nullptr);
        m_pkAvatar.reset();
        m_pkTables.reset();
        DestroyDataRegistries();
        DevFileTest::TearDown();
    }
    // Overwrites the type text of one record in the loaded table. Call it before SetLinkItemType,
    // which builds the list from these letters. A failed ASSERT here leaves this helper but not
    // the calling test.
    static void SetWeaponLetter(int32_t iKind, uint16_t usRow, const char* pcLetters)
    {
        ASSERT_TRUE(ItemTableTree::PutItemText(iKind, usRow, offsetof(CAppEquipItemRecord, m_acWeaponType), pcLetters,
                                               sizeof(CAppEquipItemRecord::m_acWeaponType)));
    }
    // Gives the model name of a record, or an empty string when the record is missing. The length
    // is bounded by the field because a name that fills it has no terminating zero.
    static std::string ModelOf(int32_t iKind, uint16_t usRow)
    {
        const auto* pkRes = reinterpret_cast<const CAppItemResRecord*>(
            CAppDataTableManager::GetInstance()->GetItemResRecord(iKind, usRow));
        return pkRes ? std::string(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel))) : "";
    }
    // The same bounded read as ModelOf, for the code in the record's common head.
    static std::string CodeOf(int32_t iKind, uint16_t usRow)
    {
        const CAppTableRecordHead* pkHead = CAppDataTableManager::GetInstance()->GetItemRecord(iKind, usRow);
        return pkHead ? std::string(pkHead->m_acCode, strnlen(pkHead->m_acCode, sizeof(pkHead->m_acCode))) : "";
    }
    // The model file "<item folder>item_<class>/item_<class>_<model>.nif" made on disk.
    static void MakeModel(const std::string& kClass, const std::string& kModel)
    {
        // The item path may hold backslashes, which are ordinary name characters on a POSIX file
        // system, so they become slashes before the path is joined.
        std::string kFolder = g_pkAppPathManager->m_szItemPath;
        std::replace(kFolder.begin(), kFolder.end(), '\\', '/');
        const std::filesystem::path kPath =
            std::filesystem::path(kFolder) / ("item_" + kClass) / ("item_" + kClass + "_" + kModel + ".nif");
        // Folders that already exist are no error here, so several models of one class can be
        // made. The stream is a temporary and is closed at the end of its statement, so the file
        // is complete when the panel looks for it.
        std::filesystem::create_directories(kPath.parent_path());
        std::ofstream(kPath) << "model";
    }
    struct Row
    {
        uint32_t m_uiNumber;
        std::string m_kCode;
        bool m_bRed;
        int32_t m_iUser;
    };
    // Copies a panel list into plain values, so a test can keep them after the panel refills the
    // list. A null list gives no rows. The casts rely on the column order: number, code, name.
    static std::vector<Row> Rows(const CAppStructListData* pkList)
    {
        std::vector<Row> kRows;
        for (uint32_t i = 0; pkList && i < pkList->GetCount(); ++i)
        {
            const CAppStructData* pkRow = pkList->GetAt(i);
            const auto* pkCode = static_cast<const CAppStringData*>(pkRow->GetMember(1));
            const auto* pkName = static_cast<const CAppStringData*>(pkRow->GetMember(2));
            EXPECT_EQ(pkCode->m_kColor, pkName->m_kColor) << "both texts share the row's colour";
            // Red means exactly (1, 0, 0, 1); another shade would read as not red.
            kRows.push_back({static_cast<const CAppUIntData*>(pkRow->GetMember(0))->GetUInt(), pkCode->GetText(),
                             pkCode->m_kColor == NiColorA(1, 0, 0, 1), pkRow->GetUserData()});
        }
        return kRows;
    }
    // Makes the avatar the panel sees, with the fixed actor number 7 that the equip orders must
    // repeat. The root class goes into word 3 of the class info. The fixture owns the actor; the
    // global accessor gets the bare pointer.
    CAppAvatarActor* MakeAvatar(int32_t iRootClass, int32_t iSex)
    {
        m_pkAvatar = std::make_unique<CAppAvatarActor>(7);
        m_pkAvatar->GetClassInfo().m_auiWords[3] = static_cast<uint32_t>(iRootClass);
        m_pkAvatar->SetSex(iSex);
        SetAvatar(m_pkAvatar.get());
        return m_pkAvatar.get();
    }

    std::unique_ptr<ItemTableTree> m_pkTables;
    std::unique_ptr<CAppAvatarActor> m_pkAvatar;
};
} // namespace

TEST_F(CAppDevItemPanelTest, WeaponListsKeepTheTypesLetterAndColourRowsByTheirModel)
{
    CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance();
    ASSERT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevItemPanel::LINK_LIST_NAME), pkPanel->GetLinkList());
    // Knives 0 and 2 are thrusting ("T"), knife 1 a dagger ("D"); knife 3 two-letter "TD" counts by its first.
    SetWeaponLetter(item_tbl_knife, 0, "T");
    SetWeaponLetter(item_tbl_knife, 1, "D");
    SetWeaponLetter(item_tbl_knife, 2, "T");
    SetWeaponLetter(item_tbl_knife, 3, "DT");
    // Weapon models are looked for under the class "not". Record 2 alone gets a file, so in the
    // list of type 1 its row is the one that is not red.
    MakeModel("not", ModelOf(item_tbl_knife, 2));

    ASSERT_TRUE(pkPanel->SetLinkItemType(1));
    std::vector<Row> kRows = Rows(pkPanel->GetLinkList());
    ASSERT_EQ(kRows.size(), 2u);
    EXPECT_EQ(kRows[0].m_uiNumber, 0u);
    EXPECT_EQ(kRows[0].m_kCode, CodeOf(item_tbl_knife, 0));
    EXPECT_TRUE(kRows[0].m_bRed) << "no model file";
    EXPECT_EQ(kRows[1].m_kCode, CodeOf(item_tbl_knife, 2));
    EXPECT_FALSE(kRows[1].m_bRed);
    // A row is its record through the row map; a row the list lacks chooses nothing.
    pkPanel->SelectLinkItem(1);
    // Row 1 is record 2 here, because the list left out record 1.
    EXPECT_EQ(pkPanel->GetLinkItem(), 2);
    pkPanel->SelectLinkItem(5);
    EXPECT_EQ(pkPanel->GetLinkItem(), CAppDevItemPanel::NO_ITEM);

    // Type 0 keeps the knives whose first letter is "D": records 1 and 3. Record 3 has "DT" and
    // was absent from the "T" list above, so the second letter has no say.
    ASSERT_TRUE(pkPanel->SetLinkItemType(0));
    kRows = Rows(pkPanel->GetLinkList());
    ASSERT_EQ(kRows.size(), 2u);
    EXPECT_EQ(kRows[1].m_kCode, CodeOf(item_tbl_knife, 3));
    // Shields take every record; magic balls need "C", which no generated ball has.
    ASSERT_TRUE(pkPanel->SetLinkItemType(6));
    EXPECT_EQ(Rows(pkPanel->GetLinkList()).size(), 4u);
    ASSERT_TRUE(pkPanel->SetLinkItemType(7));
    EXPECT_TRUE(Rows(pkPanel->GetLinkList()).empty());
    // A type outside 0-7 changes nothing.
    ASSERT_TRUE(pkPanel->SetLinkItemType(6));
    // 8 and -1 lie just outside the two ends of the range. The shield list of four rows must still
    // be there after both refusals.
    EXPECT_FALSE(pkPanel->SetLinkItemType(8));
    EXPECT_FALSE(pkPanel->SetLinkItemType(-1));
    EXPECT_EQ(Rows(pkPanel->GetLinkList()).size(), 4u);

    CAppDevItemPanel::DestroyInstance();
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevItemPanel::LINK_LIST_NAME), nullptr);
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevItemPanel::PARTS_LIST_NAME), nullptr);
}

TEST_F(CAppDevItemPanelTest, ArmourListsNeedTheAvatarAndCheckItsClassModel)
{
    CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance();
    EXPECT_FALSE(pkPanel->SetPartsItemType(0)) << "no avatar";
    MakeAvatar(0, 1);
    // Armour models are filed by class and sex, so the code for class 0 and sex 1 names the folder
    // the panel has to look in.
    const std::string kClass = GetModelCode(0, 1);
    ASSERT_FALSE(kClass.empty());
    MakeModel(kClass, ModelOf(item_tbl_shoe, 1));
    MakeModel(GetModelCode(0, 0), ModelOf(item_tbl_shoe, 2)); // the other sex's model does not count

    ASSERT_TRUE(pkPanel->SetPartsItemType(3));
    const std::vector<Row> kRows = Rows(pkPanel->GetPartsList());
    ASSERT_EQ(kRows.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Armour rows are numbered from 1, while the first weapon row is numbered 0.
        EXPECT_EQ(kRows[i].m_uiNumber, i + 1);
        EXPECT_EQ(kRows[i].m_kCode, ModelOf(item_tbl_shoe, static_cast<uint16_t>(i))) << "the model name column";
        // Shoe 1 has a file for this avatar. Shoe 2 has one for the other sex alone, so it stays
        // red like shoes 0 and 3.
        EXPECT_EQ(kRows[i].m_bRed, i != 1) << i;
    }
    EXPECT_FALSE(pkPanel->SetPartsItemType(4));
    EXPECT_EQ(Rows(pkPanel->GetPartsList()).size(), 4u);
}

TEST_F(CAppDevItemPanelTest, EquipOrdersCarryKindSlotAndTheAvatarsClass)
{
    CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance();
    CAppDevItemPanel::EquipOrder kOrder;
    EXPECT_FALSE(pkPanel->GetLinkEquip(kOrder)) << "nothing chosen";
    // Gun 3 alone is given the letter "R", so row 0 of type 5 must lead to item index 3 in the
    // order.
    SetWeaponLetter(item_tbl_gun, 3, "R");
    ASSERT_TRUE(pkPanel->SetLinkItemType(5));
    pkPanel->SelectLinkItem(0);
    EXPECT_FALSE(pkPanel->GetLinkEquip(kOrder)) << "no avatar";

    MakeAvatar(2, 1);
    ASSERT_TRUE(pkPanel->GetLinkEquip(kOrder));
    EXPECT_EQ(kOrder.m_uiActorID, 7u);
    EXPECT_EQ(kOrder.m_iItemKind, item_tbl_gun);
    EXPECT_EQ(kOrder.m_iItemIndex, 3);
    EXPECT_EQ(kOrder.m_iSlot, 4);
    EXPECT_EQ(kOrder.m_iClass, 2);
    EXPECT_EQ(kOrder.m_iSex, 1);
    EXPECT_TRUE(kOrder.m_bWeapon);

    ASSERT_TRUE(pkPanel->SetLinkItemType(6));
    pkPanel->SelectLinkItem(2);
    ASSERT_TRUE(pkPanel->GetLinkEquip(kOrder));
    EXPECT_EQ(kOrder.m_iItemKind, item_tbl_shield);
    EXPECT_EQ(kOrder.m_iSlot, 5);

    // Armour types 0-3 are kinds 1, 2, 3 and 8 in slots 1, 2, 3 and 10; the chosen index is kept as given.
    const int32_t aiKinds[4] = {item_tbl_upper, item_tbl_lower, item_tbl_gauntlet, item_tbl_shoe};
    const int32_t aiSlots[4] = {1, 2, 3, 10};
    for (int32_t iType = 0; iType < 4; ++iType)
    {
        ASSERT_TRUE(pkPanel->SetPartsItemType(iType));
        // A different index for each type shows that the choice is passed through: type 2 with
        // index 2 gives item index 2.
        pkPanel->SelectPartsItem(iType);
        ASSERT_TRUE(pkPanel->GetPartsEquip(kOrder));
        EXPECT_EQ(kOrder.m_iItemKind, aiKinds[iType]);
        EXPECT_EQ(kOrder.m_iSlot, aiSlots[iType]);
        EXPECT_EQ(kOrder.m_iItemIndex, iType);
        // The order object is reused from the weapon checks, where the flag was set, so the panel
        // has to clear it.
        EXPECT_FALSE(kOrder.m_bWeapon);
    }
}

TEST_F(CAppDevItemPanelTest, TheValuePanelOffersTheItemScaleAndLetsItGoWithThePanel)
{
    CAppDevDataControlManager* pkValues = CAppDevDataControlManager::GetInstance();
    CAppDevItemPanel* pkPanel = CAppDevItemPanel::GetInstance();
    // The group pointer is kept across the panel's destruction below: the group belongs to the
    // value panel and stays, while the line in it goes.
    CAppDevDataGroup* pkScale = pkValues->FindGroup(CAppDevItemPanel::SCALE_GROUP);
    ASSERT_NE(pkScale, nullptr) << "made when missing";
    ASSERT_EQ(pkScale->GetControlCount(), 1u);
    EXPECT_EQ(pkScale->GetControl(0)->GetItem(), pkPanel->GetItemScaleItem());
    EXPECT_STREQ(pkScale->GetControl(0)->GetLabel(), CAppDevItemPanel::ITEM_SCALE_LABEL);
    CAppDevItemPanel::DestroyInstance();
    EXPECT_EQ(pkScale->GetControlCount(), 0u) << "no line keeps the removed item";

    // The item scale group, when it exists, takes it.
    pkValues->AddGroup(CAppDevItemPanel::ITEM_SCALE_GROUP);
    pkPanel = CAppDevItemPanel::GetInstance();
    EXPECT_EQ(pkScale->GetControlCount(), 0u);
    ASSERT_EQ(pkValues->FindGroup(CAppDevItemPanel::ITEM_SCALE_GROUP)->GetControlCount(), 1u);
    // The panel goes before the value manager, because removing the panel takes its line out of
    // the manager's group.
    CAppDevItemPanel::DestroyInstance();
    CAppDevDataControlManager::DestroyInstance();
}
