// The developer skill panel on generated skill tables: the rows of one tab with their texts, icons and records,
// the refill when the tab item changes, the chosen row, and the icons' timers in the per-frame update.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDevSkillPanel.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "DevTestFiles.h"
#include "ItemTableTree.h"

namespace
{
// Fixes the number of generated records and the length of the tab table in SetUp, so the two
// cannot drift apart.
constexpr uint32_t kRows = 8;

// The expected code of a skill, read straight from the table with the length held to 12
// characters. A missing record gives an empty string.
std::string Code(uint16_t usRow)
{
    const CAppSkillActionRecord* pkRow =
        CAppDataTableManager::GetInstance()->GetSkillActionRecord(act_type_skill, usRow);
    return pkRow ? std::string(pkRow->m_kHead.m_acCode, strnlen(pkRow->m_kHead.m_acCode, 12)) : std::string();
}

// A missing member and a member without text both read as "", so a test that expects "" accepts
// either. The column must be a text column, as the cast is unchecked.
std::string Text(const CAppStructData* pkRow, uint32_t uiColumn)
{
    const auto* pkText = static_cast<const CAppStringData*>(pkRow->GetMember(uiColumn));
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// Keeps eight skill records in three tabs for the tests. Tabs and kinds are written into the
// tables before a test first asks for the panel, because the panel lists tab 0 as soon as it is
// made.
class CAppDevSkillPanelTest : public DevFileTest
{
protected:
    void SetUp() override
    {
        DevFileTest::SetUp();
        CreateDataRegistries();
        m_spTables = std::make_unique<ItemTableTree>(m_kFolder.string(), kRows);
        ASSERT_TRUE(m_spTables->IsLoaded());
        // Tabs: rows 0, 2 and 5 are tab 0, rows 1 and 3 tab 1, the rest tab 2; the kinds run 0, 1, 2, 3, 4, ...
        const int32_t aiTabs[kRows] = {0, 1, 0, 1, 2, 0, 2, 2};
        for (uint16_t usRow = 0; usRow < kRows; ++usRow)
        {
            ASSERT_TRUE(ItemTableTree::PutSkillI32(act_type_skill, usRow,
                                                   offsetof(CAppSkillActionRecord, m_iUICategory), aiTabs[usRow]));
            // The kind equals the row number, so a tab's records also tell its kinds: tab 0 holds
            // kinds 0, 2 and 5.
            ASSERT_TRUE(
                ItemTableTree::PutSkillI32(act_type_skill, usRow, offsetof(CAppSkillActionRecord, m_iTrigger), usRow));
        }
    }
    // The panel is destroyed first, while the registry that holds its list and tab item is still
    // there. The base comes last, since the tables were generated in its folder.
    void TearDown() override
    {
        CAppDevSkillPanel::DestroyInstance();
        m_spTables.reset();
        DestroyDataRegistries();
        DevFileTest::TearDown();
    }
    // Each list row carries its record number as user data, so this reads which skills are listed
    // and in what order. A missing list gives an empty result.
    static std::vector<int32_t> Records()
    {
        std::vector<int32_t> kRecords;
        const CAppStructListData* pkList = CAppDevSkillPanel::GetInstance()->GetList();
        for (uint16_t i = 0; pkList && i < pkList->GetCount(); ++i)
            kRecords.push_back(pkList->GetAt(i)->GetUserData());
        return kRecords;
    }

    std::unique_ptr<ItemTableTree> m_spTables;
};

TEST_F(CAppDevSkillPanelTest, ItListsTabZeroAtFirstAndTheTabTheItemNamesAfterEveryChange)
{
    CAppDevSkillPanel* pkPanel = CAppDevSkillPanel::GetInstance();
    ASSERT_NE(pkPanel, nullptr);
    ASSERT_NE(CAppDataRegistry::GetInstance()->Find(CAppDevSkillPanel::LIST_NAME), nullptr);
    EXPECT_EQ(Records(), (std::vector<int32_t>{0, 2, 5}));

    // The tab controls write the item; each write lists again.
    CAppUIntData* pkTab = pkPanel->GetTabItem();
    ASSERT_NE(pkTab, nullptr);
    // The refill happens inside the write: the list is read on the next line with no update in
    // between.
    pkTab->SetIntValue(1);
    EXPECT_EQ(Records(), (std::vector<int32_t>{1, 3}));
    pkTab->SetIntValue(2);
    EXPECT_EQ(Records(), (std::vector<int32_t>{4, 6, 7}));
    // No record has tab 9. The list must become empty and not keep the rows of tab 2.
    pkTab->SetIntValue(9);
    EXPECT_TRUE(Records().empty());

    // The items leave the registry with the panel.
    CAppDevSkillPanel::DestroyInstance();
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevSkillPanel::LIST_NAME), nullptr);
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppDevSkillPanel::TAB_NAME), nullptr);
}

TEST_F(CAppDevSkillPanelTest, ARowShowsTheIconNameAndCodeLevelOneAndTheKindName)
{
    CAppDevSkillPanel* pkPanel = CAppDevSkillPanel::GetInstance();
    // Lists a tab directly, without going through the tab item. The list object stays the same
    // over later calls, which is why the pointer taken next is used again for the other tabs
    // below.
    pkPanel->ListSkills(2);
    const CAppStructListData* pkList = pkPanel->GetList();
    ASSERT_EQ(pkList->GetCount(), 3u);
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    // Rows 4, 6 and 7: kinds 4 and above have no name, so only the blank of kind 3 and the names 0-2 are texts.
    for (uint16_t i = 0; i < 3; ++i)
    {
        const CAppStructData* pkRow = pkList->GetAt(i);
        const auto usRecord = static_cast<uint16_t>(pkRow->GetUserData());
        const char* pcName = pkTables->GetSkillActionName(act_type_skill, usRecord);
        ASSERT_NE(pcName, nullptr);
        // The text is the name with the code in brackets, so a name N and a code C give "N(C)".
        EXPECT_EQ(Text(pkRow, 1), std::string(pcName) + "(" + Code(usRecord) + ")");
        EXPECT_EQ(Text(pkRow, 2), "Lv");
        EXPECT_EQ(static_cast<const CAppUIntData*>(pkRow->GetMember(3))->GetUInt(), 1u);
        // Records 4, 6 and 7 have kinds of the same numbers, all past the last named kind, so the
        // column is empty.
        EXPECT_EQ(Text(pkRow, 4), "");
        // The icon is the record's resource entry's, and names the skill for a drag.
        const CAppSkillActionResRecord* pkRes = pkTables->GetSkillActionResRecord(act_type_skill, usRecord);
        ASSERT_NE(pkRes, nullptr);
        const auto* pkIcon = static_cast<const CAppIconData*>(pkRow->GetMember(0));
        // Room for eight characters and a closing zero. The record's field is cut at eight as
        // well, so a code that fills it still compares correctly.
        char acCode[9] = {};
        uint32_t uiCount = 0;
        int32_t iNumber = 0;
        pkIcon->GetIcon(acCode, uiCount, iNumber);
        EXPECT_EQ(std::string(acCode), std::string(pkRes->m_acIconCode, strnlen(pkRes->m_acIconCode, 8)));
        EXPECT_EQ(pkIcon->GetItemInfo().m_ausWords[0], usRecord);
        EXPECT_EQ(pkIcon->GetItemInfo().m_iValue, act_type_skill);
    }

    // One tab and the kind texts expected for its rows, in list order.
    struct KindCase
    {
        int32_t m_iTab;
        std::vector<std::string> m_kKinds;
    };
    // Tab 0 holds records 0, 2 and 5, so the texts are those of kinds 0 and 2 and then none. Tab 1
    // holds records 1 and 3. Kind 3 gives a single space, which is not the same as the empty text
    // of kind 5.
    for (const KindCase& kCase : {KindCase{0, {"Active", "Toggle", ""}}, KindCase{1, {"Passive", " "}}})
    {
        pkPanel->ListSkills(kCase.m_iTab);
        std::vector<std::string> kKinds;
        for (uint16_t i = 0; i < pkList->GetCount(); ++i)
            kKinds.push_back(Text(pkList->GetAt(i), 4));
        EXPECT_EQ(kKinds, kCase.m_kKinds) << "tab " << kCase.m_iTab;
    }
}

TEST_F(CAppDevSkillPanelTest, TheChosenRowIsItsRecordAndAnotherTabForgetsIt)
{
    CAppDevSkillPanel* pkPanel = CAppDevSkillPanel::GetInstance();
    EXPECT_EQ(pkPanel->GetSelectedSkill(), CAppDevSkillPanel::NO_SKILL);
    // Tab 0 lists records 0, 2 and 5, so row 2 is record 5.
    pkPanel->SelectSkill(2);
    EXPECT_EQ(pkPanel->GetSelectedSkill(), 5);
    // 3 is one past the last row, and the others are far outside on either side. The first pass
    // also shows that a bad row drops the earlier choice of record 5 and does not leave it
    // standing.
    for (int32_t iRow : {3, -1, 0x7FFFFFFF})
    {
        pkPanel->SelectSkill(iRow);
        EXPECT_EQ(pkPanel->GetSelectedSkill(), CAppDevSkillPanel::NO_SKILL) << iRow;
    }
    pkPanel->SelectSkill(1);
    EXPECT_EQ(pkPanel->GetSelectedSkill(), 2);
    // Tab 1 has a row 1 too, so the choice is lost because of the refill and not because the row
    // number ran out.
    pkPanel->GetTabItem()->SetIntValue(1);
    EXPECT_EQ(pkPanel->GetSelectedSkill(), CAppDevSkillPanel::NO_SKILL);
}

TEST_F(CAppDevSkillPanelTest, TheUpdateMovesTheIconsCoolTimersOn)
{
    CAppDevSkillPanel* pkPanel = CAppDevSkillPanel::GetInstance();
    auto* pkIcon = static_cast<CAppIconData*>(pkPanel->GetList()->GetAt(0)->GetMember(0));
    // Sets a total of 2 seconds with nothing elapsed, so any elapsed time seen later comes from
    // the update.
    pkIcon->SetCoolTime(2.0f, 0.0f);
    pkPanel->Update(10.0f, 0.5f);
    float fTotal = 0.0f, fElapsed = 0.0f;
    pkIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 2.0f);
    // The total must stay as it was. The elapsed time is checked for having moved, without fixing
    // the exact step.
    EXPECT_GT(fElapsed, 0.0f);
}

// Uses no fixture, so no skill tables are loaded and the test makes and destroys the registries
// itself. The panel must still offer a list, with no rows in it.
TEST(CAppDevSkillPanelWithoutTables, ItListsNothingAndKeepsNoChoice)
{
    CreateDataRegistries();
    CAppDevSkillPanel* pkPanel = CAppDevSkillPanel::GetInstance();
    ASSERT_NE(pkPanel, nullptr);
    EXPECT_EQ(pkPanel->GetList()->GetCount(), 0u);
    pkPanel->SelectSkill(0);
    EXPECT_EQ(pkPanel->GetSelectedSkill(), CAppDevSkillPanel::NO_SKILL);
    // With no rows there are no icons to move on, and the update has to cope with that.
    pkPanel->Update(1.0f, 0.1f);
    CAppDevSkillPanel::DestroyInstance();
    DestroyDataRegistries();
}
} // namespace
