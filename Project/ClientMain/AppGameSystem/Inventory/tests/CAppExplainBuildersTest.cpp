// The tooltip builders write into a window that records each piece (kind, text, colour, gap) over the generated
// data tables, with the live game state given by a fake of CAppExplainServices.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppDescriptionTables.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "AppWorldTables.h"
#include "CAppDataTableManager.h"
#include "CAppExplainServices.h"
#include "CAppItemExplainBuilder.h"
#include "CAppPetRecord.h"
#include "CAppQuestSystem.h"
#include "CAppSkillExplainBuilder.h"
#include "CAppSmallExplainBuilders.h"
#include "CAppStringTable.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIExplainWindow.h"
#include "UIIcon.h"

namespace
{
// Compares the components exactly, without tolerance. That works because the builders are expected
// to use the very same float values; a colour that differs in one component, alpha included, comes
// back as "other" and fails the expectation that names it.
std::string ColourName(const NiColorA& k)
{
    const struct
    {
        const char* m_pcName;
        NiColorA m_kColour;
    } akNames[] = {{"white", {1.0f, 1.0f, 1.0f, 1.0f}},     {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
                   {"green", {0.0f, 1.0f, 0.0f, 1.0f}},     {"lightblue", {0.6f, 0.8f, 1.0f, 1.0f}},
                   {"met", {0.77f, 0.93f, 0.69f, 1.0f}},    {"bonus", {0.6f, 0.8f, 0.0f, 1.0f}},
                   {"orange", {1.0f, 0.5f, 0.0f, 1.0f}},    {"gold", {1.0f, 0.79f, 0.05f, 1.0f}},
                   {"skill", {0.5f, 1.0f, 0.4f, 1.0f}},     {"grade3", {1.0f, 0.74f, 0.56f, 1.0f}},
                   {"expiry", {0.92f, 0.75f, 0.75f, 1.0f}}, {"expirynote", {0.82f, 0.65f, 0.65f, 1.0f}},
                   {"work", {1.0f, 0.78f, 0.3f, 1.0f}}};
    for (const auto& kName : akNames)
        if (kName.m_kColour.r == k.r && kName.m_kColour.g == k.g && kName.m_kColour.b == k.b &&
            kName.m_kColour.a == k.a)
            return kName.m_pcName;
    return "other";
}

// Records every piece as "kind:text:colour" ("gap:n", "icon:name").
class RecordingExplainWindow : public UIExplainWindow
{
public:
    RecordingExplainWindow() { SetLoadedRect(UIRect(0, 0, 220, 40)); }
    void AddTextLine(UIRect& kCursor, const char* pcText, const NiColorA& kColor, bool) override
    {
        // The colour comes last and the text may hold colons of its own, as in "line:LV: 7:white",
        // so a test that wants just the colour has to cut at the last colon.
        m_kPieces.push_back("line:" + std::string(pcText) + ":" + ColourName(kColor));
        kCursor.Offset(0, LINE_HEIGHT);
    }
    void AddTextBox(UIRect& kCursor, const char* pcText, const NiColorA& kColor, std::int32_t iStyle, bool) override
    {
        m_kPieces.push_back("box:" + std::string(pcText) + ":" + ColourName(kColor));
        // Checked for each box written in any test here, so a builder that picks another box style
        // fails even where the test looks only at the texts.
        EXPECT_EQ(iStyle, 3);
        kCursor.Offset(0, LINE_HEIGHT);
    }
    void AddIcon(UIRect&, const char* pcIconName, bool) override
    {
        m_kPieces.push_back("icon:" + std::string(pcIconName));
    }
    void AddIconBeside(UIRect&, const char* pcIconName, bool) override
    {
        m_kPieces.push_back("rowicon:" + std::string(pcIconName));
    }
    void AddSpace(std::int32_t iPixels, UIRect& kCursor) override
    {
        m_kPieces.push_back("gap:" + std::to_string(iPixels));
        kCursor.Offset(0, static_cast<std::int16_t>(iPixels));
    }
    // The pieces whose text contains the key.
    std::vector<std::string> With(const char* pcKey) const
    {
        // The search covers the whole recorded piece, kind and colour included. So ":green"
        // selects by colour, " 12" finds a number after a space, and the order of writing is kept
        // in the result.
        std::vector<std::string> kOut;
        for (const std::string& k : m_kPieces)
            if (k.find(pcKey) != std::string::npos)
                kOut.push_back(k);
        return kOut;
    }
    std::vector<std::string> m_kPieces;
};

// Plays the live game: each test sets the public fields and the builders read them through the
// interface. The defaults describe a quiet state: both levels 50, all equipment slots empty, no
// shop open, no pet level and no skill at the tab.
class FakeExplainServices : public CAppExplainServices
{
public:
    std::int32_t GetLevel(std::int32_t iKind) const override { return iKind == 0 ? m_iLand : m_iSea; }
    std::int32_t GetClassType() const override { return m_iClass; }
    std::int32_t GetCurrentWeaponClass() const override { return m_iWeaponClass; }
    bool GetEquipSlotIcon(std::int32_t iSlot, CAppIconItemInfo& kOut) const override
    {
        // A negative kind marks an empty slot, so kind 0 would count as an equipped item. Slots
        // run from 0 to 17; anything outside is answered like an empty one.
        if (iSlot < 0 || iSlot >= 18 || m_aiSlotKinds[iSlot] < 0)
            return false;
        kOut.Reset();
        kOut.m_iID = m_aiSlotKinds[iSlot];
        // The slot number takes the place of the item's row index, which lets the comparison test
        // see from which slot an item was taken.
        kOut.m_ausWords[0] = static_cast<std::uint16_t>(iSlot);
        return true;
    }
    std::int32_t GetCurrentWeaponSet() const override { return m_iWeaponSet; }
    std::int32_t GetSummonedPetLevel() const override { return m_iPetLevel; }
    bool IsShopBuyOpen() const override { return m_bBuyOpen; }
    bool IsShopSellOpen() const override { return m_bSellOpen; }
    float GetShopRate() const override { return m_fRate; }
    std::string GetActionName(std::int32_t iIndex) const override { return "action" + std::to_string(iIndex); }
    CAppExplainCrewCondition GetCrewCondition() const override { return m_kCrew; }
    bool GetSkillAtTab(std::int32_t iPosition, std::int32_t& iActType, std::uint16_t& usIndex) const override
    {
        // Only position 0 can hold a skill, and a negative m_iTabSkill empties it too. The outputs
        // are left untouched when the answer is false.
        if (iPosition != 0 || m_iTabSkill < 0)
            return false;
        iActType = act_type_skill;
        usIndex = static_cast<std::uint16_t>(m_iTabSkill);
        return true;
    }
    std::int64_t GetCurrentTime() const override { return m_iNow; }
    std::int32_t GetListLocation() const override { return m_iListLocation; }
    std::int64_t GetMarketEntryPrice(std::int32_t iEntry) const override { return iEntry == 4 ? 1500 : -1; }

    std::int32_t m_iLand = 50;
    std::int32_t m_iSea = 50;
    std::int32_t m_iClass = 0;
    std::int32_t m_iWeaponClass = -1;
    std::int32_t m_aiSlotKinds[18] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t m_iWeaponSet = 0;
    std::int32_t m_iPetLevel = -1;
    bool m_bBuyOpen = false;
    bool m_bSellOpen = false;
    float m_fRate = 0.0f;
    CAppExplainCrewCondition m_kCrew;
    std::int32_t m_iTabSkill = -1;
    std::int64_t m_iNow = 1000000;
    std::int32_t m_iListLocation = -1;
};

// Holds just the texts whose values the tests want to see filled in. A key that is not listed
// comes out as its own name, which is why the expected lines contain words such as GREET or
// COMBATLEVEL. The last column gives the type of each value: %s takes text that is already
// formatted, such as the price "1,500", and %d a plain number, such as the experience 1200.
// ITEMSEAL_PLUS gets a text and ITEMSEAL_SUB none, so the two can be told apart.
const char* const kStringTable = "1\tNORMAL\tSPEEDDECREASE\tslower &<v>\tv=%d\r\n"
                                 "1\tNORMAL\tSPEEDINCREASE\tfaster &<v>\tv=%d\r\n"
                                 "1\tNORMAL\tBUYPRICE_BULLET\t&<n> for &<p>\tn=%d p=%d\r\n"
                                 "1\tNORMAL\tSPPOINTUSE\tsp &<n>\tn=%d\r\n"
                                 "1\tNORMAL\tITEMSEAL_PLUS\tup\r\n"
                                 "1\tNORMAL\tPET_COMBINEITEM_USETYPE\t&<g> x&<n>\tg=%s n=%d\r\n"
                                 "1\tNORMAL\tCOMBATEXPGET_DB\texp &<n>\tn=%d\r\n"
                                 "1\tNORMAL\tNAVALCOMBATGET_DB\tsea exp &<n>\tn=%d\r\n"
                                 "1\tNORMAL\tMONEYGET_DB\tmoney &<n>\tn=%s\r\n"
                                 "1\tNORMAL\tSELECT_COUNT\tpick &<n>\tn=%d\r\n"
                                 "1\tNORMAL\tONE_GELT\t&<p> each\tp=%s\r\n"
                                 "__END\r\n";

// Shared ground of the builder tests: tables whose columns can be rewritten, a small string table,
// the fake services, one icon to describe and one recording window. A test changes table columns,
// fills the icon through Info, runs a builder and compares the recorded pieces. The window gathers
// across calls, so m_kPieces must be cleared between two builds that are compared separately.
class ExplainBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage(kStringTable, kImage));
        ASSERT_TRUE(
            CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        ASSERT_TRUE(CAppDataTableManager::Get()->LoadUpgradeRuleTable());
        // The address of a member of this fixture is handed over, so TearDown has to take it back
        // before the fixture is destroyed.
        CAppExplainServices::Install(&m_kServices);
        m_spIcon = new UIIcon("");
    }
    void TearDown() override
    {
        m_spIcon = nullptr;
        CAppExplainServices::Install(nullptr);
        // These singletons outlive a single test. Without their destruction, quests added or texts
        // loaded by one test would still be there for the next one in the same process.
        CAppQuestSystem::DestroyInstance();
        CAppSkillActionDescTable::DestroyInstance();
        CAppCrewDescTable::DestroyInstance();
        CAppUpgradeItemDescTable::DestroyInstance();
        CAppSealHelpItemDescTable::DestroyInstance();
        CAppFusionHelpItemDescTable::DestroyInstance();
        CAppStringTable::DestroyInstance();
    }
    // iKind becomes the record's kind number, usIndex the row and iCategory the icon category that
    // the action builder chooses by. Each call starts from a reset record, so flags, sockets or
    // expiry times from an earlier call are gone. The returned reference is the icon's own record,
    // so fields set through it afterwards are what BuildText reads.
    CAppIconItemInfo& Info(std::int32_t iKind, std::uint16_t usIndex, std::int32_t iCategory)
    {
        CAppIconItemInfo kInfo;
        kInfo.Reset();
        kInfo.m_iID = iKind;
        kInfo.m_ausWords[0] = usIndex;
        kInfo.m_iValue = iCategory;
        m_spIcon->SetIconInfo(kInfo);
        return *m_spIcon->GetIconInfo();
    }
    // Writes one row of the skill table column by column at the record's byte offsets; iKind lands
    // in m_iTrigger. The assertions sit in a helper, so a failure returns from here and not from
    // the calling test, which goes on with the row partly written.
    static void PutSkill(std::uint16_t usRow, const char* pcCode, std::int32_t iLevel, std::int32_t iMaster,
                         std::int32_t iKind, std::int32_t iLand, std::int32_t iSea)
    {
        ASSERT_TRUE(ItemTableTree::PutSkillText(act_type_skill, usRow,
                                                offsetof(CAppSkillActionRecord, m_kHead.m_acCode), pcCode, 12));
        ASSERT_TRUE(
            ItemTableTree::PutSkillI32(act_type_skill, usRow, offsetof(CAppSkillActionRecord, m_iLevel), iLevel));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(act_type_skill, usRow, offsetof(CAppSkillActionRecord, m_iMasterLevel),
                                               iMaster));
        ASSERT_TRUE(
            ItemTableTree::PutSkillI32(act_type_skill, usRow, offsetof(CAppSkillActionRecord, m_iTrigger), iKind));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(act_type_skill, usRow,
                                               offsetof(CAppSkillActionRecord, m_iLearnLandLevel), iLand));
        ASSERT_TRUE(
            ItemTableTree::PutSkillI32(act_type_skill, usRow, offsetof(CAppSkillActionRecord, m_iLearnSeaLevel), iSea));
    }

    TestFolder m_kFolder;
    // Takes its path from m_kFolder, so the folder has to be declared above it: members are
    // constructed in declaration order and destroyed in reverse, which also keeps the folder
    // object until the tables are gone.
    ItemTableTree m_kTables{m_kFolder.Path()};
    FakeExplainServices m_kServices;
    NiRefPtr<UIIcon> m_spIcon;
    RecordingExplainWindow m_kWindow;
};

TEST_F(ExplainBuilderTest, ActionsCrewConditionsAndStatsWriteTheirKeys)
{
    CAppActionExplainBuilder kAction;
    // Index 15 lies in the block 14 to 19, so it shows the greeting; category 61 selects the
    // social actions and 62 below the normal ones.
    Info(0, 15, 61);
    kAction.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_EQ(m_kWindow.m_kPieces, (std::vector<std::string>{"box:GREET:lightblue", "line:GREET_MSG:white"}));

    m_kWindow.m_kPieces.clear();
    Info(0, 3, 62);
    kAction.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_EQ(m_kWindow.m_kPieces, (std::vector<std::string>{"box:action3:lightblue", "box::white"}));

    m_kWindow.m_kPieces.clear();
    Info(0, 17, 62);
    kAction.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_EQ(m_kWindow.m_kPieces.back(), "box:PET_UI_AI_BATTLE_MSG1:white");

    // Another category writes nothing.
    m_kWindow.m_kPieces.clear();
    Info(0, 3, 5);
    kAction.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_TRUE(m_kWindow.m_kPieces.empty());

    // Without a crew condition the builder is expected to take the increase text with 0, while a
    // present one with speed 0 gets a key of its own. A negative speed keeps its sign: -10 reads
    // "slower -10".
    const struct
    {
        bool m_bPresent;
        std::int32_t m_iSpeed;
        const char* m_pcSecond;
    } akCrew[] = {{false, 0, "line:faster 0:white"},
                  {true, -10, "line:slower -10:white"},
                  {true, 5, "line:faster 5:white"},
                  {true, 0, "line:INEGGECTIVE:white"}};
    CAppCrewConditionExplainBuilder kCrew;
    kCrew.SetWindow(&m_kWindow);
    kCrew.SetWindowWidth(220);
    for (const auto& kCase : akCrew)
    {
        m_kWindow.m_kPieces.clear();
        // The name "Rested" is passed in each case, so NONE1 in the first one proves that the
        // presence flag decides and not an empty name.
        m_kServices.m_kCrew = {kCase.m_bPresent, "Rested", kCase.m_iSpeed};
        EXPECT_TRUE(kCrew.Build(0));
        ASSERT_EQ(m_kWindow.m_kPieces.size(), 2u);
        EXPECT_EQ(m_kWindow.m_kPieces[0],
                  kCase.m_bPresent ? "line:CREWCONDITION: Rested:white" : "line:CREWCONDITION: NONE1:white");
        EXPECT_EQ(m_kWindow.m_kPieces[1], kCase.m_pcSecond) << kCase.m_iSpeed;
    }

    m_kWindow.m_kPieces.clear();
    // Stat 6, counted from 0, is LUC; the create function reaches it from explain type 8, since it
    // subtracts 2.
    CAppStatStateExplainBuilder kLuck(6);
    kLuck.SetWindow(&m_kWindow);
    EXPECT_TRUE(kLuck.Build(0));
    EXPECT_EQ(m_kWindow.m_kPieces, (std::vector<std::string>{"box:STATE_LUC_MSG:white"}));
}

TEST_F(ExplainBuilderTest, LevelGapBuildersNeverShowAWindow)
{
    // Equal levels, land ahead and sea ahead, so that no direction of the gap can open a window.
    // With the thirteen types this makes 39 builds.
    const std::int32_t aiLevels[][2] = {{1, 1}, {50, 10}, {3, 90}};
    for (std::int32_t iType = 10; iType <= 22; ++iType)
    {
        CAppLevelGapExplainBuilder kBuilder(iType);
        kBuilder.SetWindow(&m_kWindow);
        for (const auto& aiLevel : aiLevels)
        {
            m_kServices.m_iLand = aiLevel[0];
            m_kServices.m_iSea = aiLevel[1];
            EXPECT_FALSE(kBuilder.Build(0)) << iType;
        }
    }
    // Nothing clears the window in the loops, so one look here covers all the builds: a single
    // piece from any of them would remain.
    EXPECT_TRUE(m_kWindow.m_kPieces.empty());
    // The texts kept behind the check: a gap of 2 gives 3 % more sea speed; a gap of 12 reads row 10.
    EXPECT_EQ(CAppLevelGapExplainBuilder::BuildGapText(19, 2, -1, -1, false, 10, 12), "LANDSEAADVANTAGE\nfaster 3");
    EXPECT_EQ(CAppLevelGapExplainBuilder::BuildGapText(22, 12, -1, -1, false, 30, 18),
              "LANDSEAPENALTY\nLANDEXPDECREASE");
    EXPECT_EQ(CAppLevelGapExplainBuilder::BuildGapText(11, 0, 2, -1, false, 1, 1), "");
}

TEST_F(ExplainBuilderTest, SkillWeaponListNamesWeaponsAndTellsWhetherTheCurrentOneFits)
{
    // In a code such as "SD" each letter names a weapon, SWORD and DAGGER, and the unknown letter
    // in "SQD" leaves an empty place between the commas. "X", "DSTA" and "PR" are expected as one
    // word for the whole code. "X" fits even with weapon class -1, while an empty code fits
    // nothing.
    const struct
    {
        const char* m_pcCode;
        std::int32_t m_iWeaponClass;
        const char* m_pcText;
        bool m_bFits;
    } akCases[] = {{"X", -1, "COMMON", true},         {"DSTA", 7, "SWORDTYPE", true},
                   {"DSTA", 4, "SWORDTYPE", false},   {"PR", 5, "GUNTYPE", true},
                   {"SD", 0, "SWORD,DAGGER", true},   {"SD", 2, "SWORD,DAGGER", false},
                   {"SQD", 0, "SWORD,,DAGGER", true}, {"", 0, "", false}};
    for (const auto& kCase : akCases)
    {
        m_kServices.m_iWeaponClass = kCase.m_iWeaponClass;
        std::string kText;
        EXPECT_EQ(GetSkillWeaponList(kCase.m_pcCode, kText), kCase.m_bFits) << kCase.m_pcCode;
        EXPECT_EQ(kText, kCase.m_pcText) << kCase.m_pcCode;
    }
    EXPECT_EQ(CAppItemExplainBuilder::GetWeaponTypeList("SD"), "SWORD,DAGGER");
    // The item tooltips' list has no cariad; the skills' has.
    EXPECT_EQ(CAppItemExplainBuilder::GetWeaponTypeList("CS"), "SWORD");
    m_kServices.m_iWeaponClass = 7;
    std::string kCariad;
    EXPECT_TRUE(GetSkillWeaponList("CS", kCariad));
    EXPECT_EQ(kCariad, "CARIAD,SWORD");
    EXPECT_EQ(CAppItemExplainBuilder::GetCrewGradeLetter("cicrew035"), "C+");
    EXPECT_EQ(CAppItemExplainBuilder::GetCrewGradeLetter("cicrew036"), "");
}

TEST_F(ExplainBuilderTest, SkillTooltipShowsTheNextLevelsRequirementOrMastery)
{
    // Rows 0 and 1 are two levels of one skill; row 1 is the maximum level.
    PutSkill(0, "skab00001", 0, 2, 0, 0, 0);
    // The learning level 12 stands in row 1 alone. Row 0's tooltip can therefore show " 12" only
    // by reading the row of the next level.
    PutSkill(1, "skab00001", 1, 2, 0, 12, 0);
    // At level 0 the requirement is a plain level line; from a higher level it is the upgrade line
    // with the same 12. The costs are expected only for a level above 0 whose trigger value is 0,
    // so the third case, with trigger 1, has none. The last case sets row 1 to level 2, its master
    // level, and gets the mastery line.
    const struct
    {
        std::uint16_t m_usRow;
        std::int32_t m_iLevel;
        std::int32_t m_iKind;
        const char* m_pcExpected; // the requirement or mastery line
        bool m_bCost;
    } akCases[] = {{0, 0, 0, "line:COMBATLEVEL 12:white", false},
                   {0, 3, 0, "line:UPGRADESKILL_GLV 12:white", true},
                   {0, 3, 1, "line:UPGRADESKILL_GLV 12:white", false},
                   {1, 2, 0, "line:MASTERSKILL:white", true}};
    CAppSkillExplainBuilder kBuilder;
    for (const auto& kCase : akCases)
    {
        ASSERT_TRUE(ItemTableTree::PutSkillI32(act_type_skill, kCase.m_usRow, offsetof(CAppSkillActionRecord, m_iLevel),
                                               kCase.m_iLevel));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(act_type_skill, kCase.m_usRow,
                                               offsetof(CAppSkillActionRecord, m_iTrigger), kCase.m_iKind));
        m_kWindow.m_kPieces.clear();
        Info(2, kCase.m_usRow, act_type_skill);
        kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
        ASSERT_GE(m_kWindow.m_kPieces.size(), 3u);
        EXPECT_EQ(m_kWindow.m_kPieces[0].substr(m_kWindow.m_kPieces[0].rfind(':')), ":skill");
        const bool bMaster = std::string(kCase.m_pcExpected).find("MASTERSKILL") != std::string::npos;
        EXPECT_EQ(m_kWindow.With(" 12"),
                  bMaster ? std::vector<std::string>{} : std::vector<std::string>{kCase.m_pcExpected})
            << kCase.m_iLevel;
        EXPECT_EQ(m_kWindow.With("MASTERSKILL"),
                  bMaster ? std::vector<std::string>{kCase.m_pcExpected} : std::vector<std::string>{})
            << kCase.m_iLevel;
        EXPECT_EQ(!m_kWindow.With("USEMP").empty(), kCase.m_bCost) << kCase.m_iLevel;
        EXPECT_EQ(!m_kWindow.With("DRIVEPOSSIBILITY").empty(), kCase.m_bCost) << kCase.m_iLevel;
    }
}

TEST_F(ExplainBuilderTest, SkillUpLineJoinsBothLevelsAndTurnsRedWhenEitherIsShort)
{
    // Row 0 is the skill at the tab and row 1 its next level. The lines under test must take 20,
    // 15 and the 4 points from row 1, not the 1 of row 0.
    PutSkill(0, "skab00001", 1, 3, 0, 1, 0);
    PutSkill(1, "skab00001", 2, 3, 0, 20, 15);
    ASSERT_TRUE(ItemTableTree::PutSkillI32(act_type_skill, 1, offsetof(CAppSkillActionRecord, m_iLearnSP), 4));
    m_kServices.m_iTabSkill = 0;
    NiRefPtr<UIIcon> spEntry = new UIIcon("");
    // The entry's name is its position in the skill tab; the fake has a skill just at position 0.
    spEntry->SetName("0");
    CAppSkillUpExplainBuilder kBuilder;
    kBuilder.SetWindow(&m_kWindow);
    kBuilder.SetTarget(spEntry);
    // Levels that equal the requirement are enough, so 20 and 15 stay white. One level short on
    // either side, 19 or 14, turns the whole joined line red, while the skill point line keeps its
    // white.
    const struct
    {
        std::int32_t m_iLand, m_iSea;
        const char* m_pcColour;
    } akCases[] = {{20, 15, "white"}, {19, 15, "red"}, {20, 14, "red"}};
    for (const auto& kCase : akCases)
    {
        m_kWindow.m_kPieces.clear();
        m_kServices.m_iLand = kCase.m_iLand;
        m_kServices.m_iSea = kCase.m_iSea;
        EXPECT_TRUE(kBuilder.Build(0));
        EXPECT_EQ(m_kWindow.With("REQUARELEVEL"),
                  (std::vector<std::string>{std::string("line:REQUARELEVEL: COMBATLEVEL 20/NAVALCOMBATLEVEL 15:") +
                                            kCase.m_pcColour}));
        EXPECT_EQ(m_kWindow.With("sp "), (std::vector<std::string>{"line:sp 4:white"}));
    }
    // No skill at the position: an empty window that is still shown.
    m_kWindow.m_kPieces.clear();
    m_kServices.m_iTabSkill = -1;
    EXPECT_TRUE(kBuilder.Build(0));
    EXPECT_TRUE(m_kWindow.m_kPieces.empty());
}

class ItemExplainTest : public ExplainBuilderTest
{
protected:
    // A weapon (gun, row 1) with attack 10~20, magic 5~6, speed 1500 ms, range 500, upgrade code of rule row 0.
    void SetUpWeapon()
    {
        // These are raw table units: 1500 ms is shown as "1.50 SECOND" and a range of 500 as "5m",
        // so 100 units make a metre.
        const std::pair<std::uint32_t, std::int32_t> akColumns[] = {
            {offsetof(CAppEquipItemRecord, m_iMinPhysicalAttack), 10},
            {offsetof(CAppEquipItemRecord, m_iMaxPhysicalAttack), 20},
            {offsetof(CAppEquipItemRecord, m_iMinMagicAttack), 5},
            {offsetof(CAppEquipItemRecord, m_iMaxMagicAttack), 6},
            {offsetof(CAppEquipItemRecord, m_iPhysicalCoolMs), 1500},
            {offsetof(CAppEquipItemRecord, m_iPhysicalMaxRange), 500},
            {offsetof(CAppEquipItemRecord, m_iLandLevel), 0},
            {offsetof(CAppEquipItemRecord, m_iSeaLevel), 0}};
        for (const auto& kColumn : akColumns)
            ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_gun, 1, kColumn.first, kColumn.second));
        auto* pkBase = const_cast<CAppUpgradeRuleRecord*>(CAppDataTableManager::Get()->GetUpgradeRuleRecord(0));
        ASSERT_NE(pkBase, nullptr);
        // The weapon takes the code of rule row 0, and that row is given number 0. An upgrade
        // level then leads to the row of the same number: a +2 gun reads rule row 2, the row the
        // tests fill through SetUpgradeBonus.
        ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_acUpgradeCode),
                                               pkBase->m_kHead.m_acCode, 12));
        pkBase->m_kHead.m_iNumber = 0;
    }
    // The upgrade rule row (base 0 + level) with one bonus entry and the others empty.
    static void SetUpgradeBonus(std::uint16_t usRow, std::int32_t iId, const char* pcUnit, float fValue)
    {
        auto* pkRule = const_cast<CAppUpgradeRuleRecord*>(CAppDataTableManager::Get()->GetUpgradeRuleRecord(usRow));
        ASSERT_NE(pkRule, nullptr);
        // The code -1 marks an entry as unused. All are cleared first, so bonuses from the
        // generated data cannot add lines the test does not expect.
        for (auto& kEntry : pkRule->m_akEffects)
            kEntry.m_iCode = -1;
        pkRule->m_akEffects[0].m_iCode = iId;
        std::snprintf(pkRule->m_akEffects[0].m_acOperator, sizeof(pkRule->m_akEffects[0].m_acOperator), "%s", pcUnit);
        pkRule->m_akEffects[0].m_fValue = fValue;
    }
};

TEST_F(ItemExplainTest, UpgradeBonusesGoIntoTheStatLinesOrTheirOwnLine)
{
    SetUpWeapon();
    CAppItemExplainBuilder kBuilder;
    // Level 3 without an upgrade base (the code names no rule): no stat lines at all.
    ASSERT_TRUE(
        ItemTableTree::PutItemText(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_acUpgradeCode), "nonesuch", 12));
    CAppIconItemInfo& kInfo = Info(item_tbl_gun, 1, 1);
    kInfo.m_aucInfo[0] = 3;
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    // Proves that the tooltip was written at all; otherwise the empty searches below would pass on
    // an empty window.
    EXPECT_FALSE(m_kWindow.m_kPieces.empty());
    EXPECT_TRUE(m_kWindow.With("PHATTACK").empty());
    EXPECT_TRUE(m_kWindow.With("ATTACKSPEED").empty());
    EXPECT_EQ(m_kWindow.With("ITEMUPGRADE_LV"), (std::vector<std::string>{"line:ITEMUPGRADE_LV: 3:bonus"}));

    // +2 with id 129 (all attack) 5.7: both bounds raised by 5 in the bonus colour, no separate line.
    SetUpWeapon();
    // The fraction is cut and not rounded: 5.7 adds 5, so 10~20 becomes 15~25 and 5~6 becomes
    // 10~11.
    SetUpgradeBonus(2, 129, "+", 5.7f);
    m_kWindow.m_kPieces.clear();
    Info(item_tbl_gun, 1, 1).m_aucInfo[0] = 2;
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_EQ(m_kWindow.With("PHATTACK"),
              (std::vector<std::string>{"line:PHYSICALPHATTACK: 15~25:bonus", "line:SPELLPHATTACK: 10~11:bonus"}));
    EXPECT_EQ(m_kWindow.With("ATTACKSPEED"), (std::vector<std::string>{"line:ATTACKSPEED: 1.50 SECOND:white"}));
    EXPECT_EQ(m_kWindow.With("RANGE"), (std::vector<std::string>{"line:RANGE: 5m:white"}));
    // Guards against 5.7 being shown a second time as a rounded bonus line of its own.
    EXPECT_TRUE(m_kWindow.With("+6").empty());

    // A rate bonus outside the stat lines gets its own line; a gun's range bonus goes into the range.
    const struct
    {
        std::int32_t m_iId;
        const char* m_pcUnit;
        float m_fValue;
        const char* m_pcNeedle;
        const char* m_pcLine;
    } akCases[] = {{0, "*", 0.125f, "+12.50%", "line:char_max_hp +12.50%:bonus"},
                   {1, "+", -3.0f, " -3", "line:char_max_mp -3:bonus"},
                   {21, "+", 200.0f, "RANGE", "line:RANGE: 7m:bonus"}};
    // The unit decides the form: "*" turns 0.125 into +12.50%, and "+" with -3 prints -3 without a
    // plus sign. Bonus 21 has no line of its own but is added to the range: 500 + 200 = 700, shown
    // as 7m in the bonus colour.
    for (const auto& kCase : akCases)
    {
        SetUpgradeBonus(2, kCase.m_iId, kCase.m_pcUnit, kCase.m_fValue);
        m_kWindow.m_kPieces.clear();
        // The icon still holds the +2 gun from above, so only rule row 2 changes between the
        // cases.
        kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
        EXPECT_EQ(m_kWindow.With(kCase.m_pcNeedle), (std::vector<std::string>{kCase.m_pcLine})) << kCase.m_iId;
    }
}

TEST_F(ItemExplainTest, SealAndFusionOptionLines)
{
    CAppItemExplainBuilder kBuilder;
    CAppIconItemInfo& kInfo = Info(item_tbl_gun, 1, 1);
    auto Seal = [&](int i, std::uint16_t usId, char cSign, float fValue)
    {
        // A socket stores the float's bit pattern in an integer field; memcpy moves the bits
        // without converting the value or breaking the aliasing rules. The sign character goes
        // through unsigned char so that it is not sign-extended to 16 bits.
        std::uint32_t uiBits = 0;
        std::memcpy(&uiBits, &fValue, sizeof(uiBits));
        kInfo.m_akSockets[i] = {usId, static_cast<std::uint16_t>(static_cast<unsigned char>(cSign)), uiBits};
    };
    Seal(0, 0xFFFF, 0, 0.0f);
    Seal(1, 0, '+', 30.0f);
    // The minus of a rate moves into the words: -0.05 is shown as "*5.0%" followed by the
    // ITEMSEAL_SUB text.
    Seal(2, 1, '*', -0.05f);
    Seal(3, 20, '*', 150.0f);  // a distance: shown as a plain value
    Seal(4, 174, '+', 1.0f);   // no such option
    kInfo.m_iSocketCount = 99; // more than the five slots: only the five are read
    kInfo.m_ucAttribute = 2;
    // The first option is a rate, 0.125 shown as 12.5% with the ITEMSEAL_PLUS text "up"; the
    // second is a plain value, 7.9 cut to 7.
    const float afFusion[] = {0.125f, 7.9f};
    for (int i = 0; i < 2; ++i)
    {
        kInfo.m_aiOption[i][0] = 1;
        kInfo.m_aiOption[i][1] = 0;
        kInfo.m_aiOptionValue2[i] = i == 0 ? 5 : 3;
        kInfo.m_aiOptionValue3[i] = i == 0 ? 1 : 0;
        std::memcpy(&kInfo.m_auiOptionValue4[i], &afFusion[i], sizeof(float));
    }
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    // Three of the five sockets leave a line, in socket order; the empty one (0xFFFF) and the
    // unknown option leave nothing, not even a blank line.
    EXPECT_EQ(m_kWindow.With(":green"),
              (std::vector<std::string>{"line:char_max_hp+30:green", "line:char_max_mp*5.0% ITEMSEAL_SUB\n:green",
                                        "line:char_melee_dst*150:green"}));
    EXPECT_EQ(m_kWindow.With("SEALEDITEM"), (std::vector<std::string>{"line:SEALEDITEM:red"}));
    EXPECT_EQ(m_kWindow.With(":orange"),
              (std::vector<std::string>{"line:char_move_spd*12.5% up\n:orange", "line:char_rev_mp+7:orange"}));
}

TEST_F(ItemExplainTest, RemainingTimesAndExpiryLines)
{
    // Each larger unit begins one second above its own length: 86401 seconds read as days, 86400
    // still as 24.0 hours, and 3600 as 60 minutes. Minutes are whole, so 61 seconds give 1. From
    // 60 down to 0 one fixed text is shown, and a negative rest means the time is over.
    const struct
    {
        std::int64_t m_iSeconds;
        const char* m_pcText;
    } akCases[] = {{86401, "T 1.0 DAY"}, {86400, "T 24.0 HOUR"},    {3601, "T 1.0 HOUR"},     {3600, "T 60 MINUTE"},
                   {61, "T 1 MINUTE"},   {60, "T MARKET_LEFTDAY6"}, {0, "T MARKET_LEFTDAY6"}, {-1, "T ITEMDATE_END"}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppItemExplainBuilder::FormatRemainingTime("T", kCase.m_iSeconds), kCase.m_pcText);

    CAppItemExplainBuilder kBuilder;
    // m_iTail3 is the end time in seconds on the services' clock: 1000000 + 7200 leaves two hours.
    Info(item_tbl_material, 0, 13).m_iTail3 = static_cast<std::int32_t>(m_kServices.m_iNow + 7200);
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    const std::vector<std::string> kTail(m_kWindow.m_kPieces.end() - 3, m_kWindow.m_kPieces.end());
    EXPECT_EQ(kTail, (std::vector<std::string>{"gap:7", "line:ITEMDATE_PERIOD 2.0 HOUR:expiry",
                                               "box:TERM_TYPE_ITEM_MSG1:expirynote"}));
}

TEST_F(ItemExplainTest, PricesTradeRestrictionsAndLevels)
{
    CAppItemExplainBuilder kBuilder;
    // A 20-shell bundle at 3 with the shop's rate 0.5: 60 + ceil(30).
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_shell, 1, offsetof(CAppAmmoItemRecord, m_fSalePrice), 3.0f));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_shell, 1, offsetof(CAppAmmoItemRecord, m_iMaxStack), 20));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_shell, 1, offsetof(CAppAmmoItemRecord, m_iQuest), 0));
    m_kServices.m_bBuyOpen = true;
    m_kServices.m_fRate = 0.5f;
    Info(item_tbl_shell, 1, 56);
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_EQ(m_kWindow.With(" for "), (std::vector<std::string>{"box:20 for 90:white"}));
    m_kServices.m_bBuyOpen = false;

    // Player trade refused, the personal shop allowed.
    const std::pair<std::uint32_t, std::int32_t> akTrade[] = {
        {offsetof(CAppAccessoryItemRecord, m_kTrade.m_iSaleable), 1},
        {offsetof(CAppAccessoryItemRecord, m_kTrade.m_iDiscardable), 1},
        {offsetof(CAppAccessoryItemRecord, m_kTrade.m_iStorable), 1},
        {offsetof(CAppAccessoryItemRecord, m_kTrade.m_iExchangeable), 0},
        {offsetof(CAppAccessoryItemRecord, m_kTrade.m_iPersonalShop), 1}};
    // Sale, discarding and storing are allowed, so the one refusal expected below comes from the
    // exchange column alone.
    for (const auto& kColumn : akTrade)
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_accessory, 1, kColumn.first, kColumn.second));
    m_kWindow.m_kPieces.clear();
    Info(item_tbl_accessory, 1, 4);
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_EQ(m_kWindow.With("ITEM_NOT"), (std::vector<std::string>{"line:ITEM_NOT_USER2_TRADE:red"}));
    // The trade lock takes the personal shop too.
    m_kWindow.m_kPieces.clear();
    // The table still allows the personal shop here, so the change from the USER2 text to the USER
    // text comes from the lock flag.
    Info(item_tbl_accessory, 1, 4).m_ucInfoFlag = 1;
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_EQ(m_kWindow.With("ITEM_NOT"), (std::vector<std::string>{"line:ITEM_NOT_USER_TRADE:red"}));

    // Random boxes: an unset level (-1) reads as 1 when the other is set; neither set, no level line.
    const struct
    {
        std::int32_t m_iLand, m_iSea;
        std::vector<std::string> m_kLines;
    } akBoxes[] = {{-1, -1, {}},
                   {-1, 60, {"line:COMBATLEVEL 1:white", "line:NAVALCOMBATLEVEL 60:red"}},
                   {30, -1, {"line:COMBATLEVEL 30:white", "line:NAVALCOMBATLEVEL 1:white"}}};
    // The player's levels are 50 and 50 by default: sea level 60 is out of reach and turns red,
    // while 1 and 30 are met and stay white.
    for (const auto& kBox : akBoxes)
    {
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_randombox, 1, offsetof(CAppRandomBoxItemRecord, m_iLandLevel),
                                              kBox.m_iLand));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_randombox, 1, offsetof(CAppRandomBoxItemRecord, m_iSeaLevel),
                                              kBox.m_iSea));
        m_kWindow.m_kPieces.clear();
        Info(item_tbl_randombox, 1, 27);
        kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
        EXPECT_EQ(m_kWindow.With("LEVEL "), kBox.m_kLines) << kBox.m_iLand << " " << kBox.m_iSea;
    }
}

TEST_F(ItemExplainTest, PetCombineItemNamesItsGradeAndCount)
{
    // The effect code counts grades from 0 while the text keys count from 1, so code 2 names
    // PET_GRADE3. The count in the text comes from m_iIncreaseMin.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_pet_combine, 1, offsetof(CAppPetCombineItemRecord, m_iEffectCode), 2));
    ASSERT_TRUE(
        ItemTableTree::PutItemI32(item_tbl_pet_combine, 1, offsetof(CAppPetCombineItemRecord, m_iIncreaseMin), 4));
    CAppItemExplainBuilder kBuilder;
    Info(item_tbl_pet_combine, 1, 13);
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    EXPECT_EQ(m_kWindow.With("PET_COMBINE_ITEM"), (std::vector<std::string>{"line:PET_COMBINE_ITEM:white"}));
    EXPECT_EQ(m_kWindow.With(" x4"), (std::vector<std::string>{"box:PET_GRADE3 x4:white"}));
}

TEST_F(ItemExplainTest, CombatPetShowsLevelAndExperienceOnlyBelowLevelOneHundred)
{
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_pet, 1, offsetof(CAppPetItemRecord, m_iType), 2));
    CAppItemExplainBuilder kBuilder;
    // At level 100 the level and experience lines disappear; the state and the grade are expected
    // at both levels.
    for (const std::uint8_t ucLevel : {std::uint8_t(5), std::uint8_t(100)})
    {
        m_kWindow.m_kPieces.clear();
        CAppIconItemInfo& kInfo = Info(item_tbl_pet, 1, 66);
        kInfo.m_kDetail.m_aucData[CAppPetRecord::LEVEL] = ucLevel;
        const std::int32_t iState = 2;
        // Condition 2 gives the red PET_CONDITION_DIE text. The record is a plain byte block, so
        // the four bytes are copied in and not written through a cast pointer.
        std::memcpy(kInfo.m_kDetail.m_aucData + CAppPetRecord::CONDITION, &iState, sizeof(iState));
        std::memset(kInfo.m_kDetail.m_aucData + CAppPetRecord::SKILL_SLOTS, 0xFF, 10);
        kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
        EXPECT_EQ(m_kWindow.With("STATE"), (std::vector<std::string>{"line:STATE: PET_CONDITION_DIE:red"}));
        EXPECT_EQ(m_kWindow.With("LV:").size(), ucLevel < 100 ? 1u : 0u);
        // No level records: the experience share shows 0 rather than dividing by nothing.
        EXPECT_EQ(m_kWindow.With("EXP:"),
                  ucLevel < 100 ? std::vector<std::string>{"line:EXP: 0.00%:white"} : std::vector<std::string>{});
        // The space after the key keeps out the trait lines PET_GRADE1 to PET_GRADE3 and leaves
        // just the pet's own grade.
        EXPECT_EQ(m_kWindow.With("PET_GRADE ").size(), 1u);
    }
}

TEST_F(ItemExplainTest, ComparisonPicksTheEquippedCounterpart)
{
    // Slots: weapon sets' weapons 4 (gun), 6 (knife), 8 (gun); shield slot 7; armour slot 0; rings 16, 17.
    m_kServices.m_aiSlotKinds[4] = item_tbl_gun;
    m_kServices.m_aiSlotKinds[6] = item_tbl_knife;
    m_kServices.m_aiSlotKinds[8] = item_tbl_gun;
    m_kServices.m_aiSlotKinds[7] = item_tbl_shield;
    m_kServices.m_aiSlotKinds[0] = item_tbl_hat;
    m_kServices.m_aiSlotKinds[16] = item_tbl_accessory;
    m_kServices.m_aiSlotKinds[17] = item_tbl_accessory;
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, offsetof(CAppEquipItemRecord, m_iEquipSlot), 0));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_upper, 1, offsetof(CAppEquipItemRecord, m_iEquipSlot), 1));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_accessory, 1, offsetof(CAppAccessoryItemRecord, m_iClassCode), 2));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_accessory, 2, offsetof(CAppAccessoryItemRecord, m_iClassCode), 0));
    // The gun shows both ways of finding a weapon: with set 2 the set's own slot 8 holds a gun and
    // is taken; with set 1 its slot 6 holds a knife, so the first gun, slot 4, is used. A ring
    // (class code 2) is compared with both ring slots and gives 2. The result 0 means that nothing
    // fitting is worn, as with the magic ball or the upper; -1 is for a kind without comparison,
    // such as the consumable.
    const struct
    {
        std::int32_t m_iKind;
        std::uint16_t m_usRow;
        std::int32_t m_iWeaponSet;
        std::int32_t m_iResult;
        std::int32_t m_iFirstSlot; // slot of the first compared item (its item index in the fake)
    } akCases[] = {{item_tbl_gun, 1, 2, 1, 8},        {item_tbl_gun, 1, 1, 1, 4},
                   {item_tbl_knife, 1, 0, 1, 6},      {item_tbl_magicball, 1, 0, 0, -1},
                   {item_tbl_shield, 1, 0, 1, 7},     {item_tbl_hat, 1, 0, 1, 0},
                   {item_tbl_upper, 1, 0, 0, -1},     {item_tbl_accessory, 1, 0, 2, 16},
                   {item_tbl_accessory, 2, 0, 0, -1}, {item_tbl_consume, 1, 0, -1, -1}};
    for (const auto& kCase : akCases)
    {
        m_kServices.m_iWeaponSet = kCase.m_iWeaponSet;
        const CAppIconItemInfo& kInfo = Info(kCase.m_iKind, kCase.m_usRow, 0);
        CAppIconItemInfo akOut[2] = {};
        const std::int32_t iResult = CAppItemExplainBuilder::FindComparedItems(
            kInfo, CAppDataTableManager::Get()->GetItemRecord(kCase.m_iKind, kCase.m_usRow), akOut);
        EXPECT_EQ(iResult, kCase.m_iResult) << kCase.m_iKind << " set " << kCase.m_iWeaponSet;
        if (kCase.m_iFirstSlot >= 0)
        {
            EXPECT_EQ(akOut[0].m_ausWords[0], kCase.m_iFirstSlot) << kCase.m_iKind;
        }
    }
}

// Gives the code of a table row, or an empty text for a missing row. strnlen stops at the array's
// end, since a code that fills the whole array has no terminating zero.
std::string RecordCode(std::int32_t iKind, std::uint16_t usRow)
{
    const CAppTableRecordHead* pkRecord = CAppDataTableManager::Get()->GetItemRecord(iKind, usRow);
    return pkRecord != nullptr ? std::string(pkRecord->m_acCode, strnlen(pkRecord->m_acCode, sizeof(pkRecord->m_acCode)))
                               : std::string();
}

// The pieces from the first one equal to the start, at most uiCount of them.
std::vector<std::string> PiecesFrom(const std::vector<std::string>& kPieces, const std::string& kStart,
                                    std::size_t uiCount)
{
    // Without a piece equal to the start the result is empty, so a missing headline fails the
    // comparison. Once it is found, all later pieces are taken up to the limit, which pins order
    // and gaps as well as texts.
    std::vector<std::string> kOut;
    bool bIn = false;
    for (const std::string& kPiece : kPieces)
    {
        bIn = bIn || kPiece == kStart;
        if (bIn && kOut.size() < uiCount)
            kOut.push_back(kPiece);
    }
    return kOut;
}

// A quest scroll shows the quest it starts: its level window white while the player's level of the quest's kind
// lies in it and red outside, the missions, the reward and the cool-down, closed by the shop list's price (shown
// once); a scroll that starts no quest shows none of these lines and keeps the plain list price.
TEST_F(ItemExplainTest, QuestScrollShowsTheQuestItStartsWithItsLevelWindow)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const std::string kLandScroll = RecordCode(item_tbl_questscroll, 1);
    const std::string kSeaScroll = RecordCode(item_tbl_questscroll, 2);
    ASSERT_FALSE(kLandScroll.empty());
    ASSERT_FALSE(kSeaScroll.empty());
    // A null name must stop the test here, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(pkTables->GetItemName(item_tbl_questscroll, 3), nullptr);
    ASSERT_NE(pkTables->GetItemName(item_tbl_consume, 1), nullptr);
    const std::string kReward1 = pkTables->GetItemName(item_tbl_questscroll, 3);
    const std::string kReward2 = pkTables->GetItemName(item_tbl_consume, 1);

    CQuestInfo kLand;
    kLand.m_kCode = "qtides01";
    kLand.m_iSourceType = CQuestInfo::SOURCE_ITEM;
    // The scroll's table code is what links item and quest: the quest shown is the one whose
    // source object equals the code of the scroll's row.
    kLand.m_kSourceObject = kLandScroll;
    kLand.m_kTitle = "Tides";
    kLand.m_iLevelKind = CQuestInfo::LEVEL_LAND;
    kLand.m_usLevel = 40;
    kLand.m_iLevelLimitKind = CQuestInfo::LEVEL_LAND;
    kLand.m_usLevelLimit = 60;
    kLand.m_iCoolTimeMinutes = 30;
    kLand.m_iRewardExpKind = CQuestInfo::LEVEL_LAND;
    kLand.m_iRewardExp = 1200;
    kLand.m_iRewardMoney = 500;
    kLand.m_kRewardItems = {{item_tbl_questscroll, RecordCode(item_tbl_questscroll, 3), 1},
                            {item_tbl_consume, RecordCode(item_tbl_consume, 1), 2}};
    kLand.m_ucSelectableCount = 1;
    kLand.m_kWorks = {{0, 3, "Bring three shells", ""}, {1, 1, "Meet the keeper", ""}};
    CQuestInfo kSea;
    kSea.m_kCode = "qtides02";
    kSea.m_iSourceType = CQuestInfo::SOURCE_ITEM;
    kSea.m_kSourceObject = kSeaScroll;
    kSea.m_kTitle = "Deep water";
    // No level limit and no cool-down are set, so the window reads "20" without an upper end and
    // the cool-down reads NONE1. There is no money and no item either, so the reward is one line.
    kSea.m_iLevelKind = CQuestInfo::LEVEL_SEA;
    kSea.m_usLevel = 20;
    kSea.m_iRewardExpKind = CQuestInfo::LEVEL_SEA;
    kSea.m_iRewardExp = 300;
    kSea.m_kWorks = {{2, 5, "Sink five raiders", ""}};
    ASSERT_TRUE(CAppQuestSystem::GetInstance()->AddQuestInfo(kLand));
    ASSERT_TRUE(CAppQuestSystem::GetInstance()->AddQuestInfo(kSea));

    // The shop list's entry 4 costs 1500.
    m_kServices.m_iListLocation = 17;
    const std::string kPrice = "line:1,500 each:white";
    CAppItemExplainBuilder kBuilder;

    Info(item_tbl_questscroll, 1, 10);
    m_kServices.m_iLand = 50;
    kBuilder.BuildText(m_spIcon, &m_kWindow, 4);
    EXPECT_EQ(PiecesFrom(m_kWindow.m_kPieces, "line:Tides:lightblue", 21),
              (std::vector<std::string>{"line:Tides:lightblue",
                                        "line:QUESTSHELL:white",
                                        "box:POSSIBLELEVEL :COMBATLEVEL 40~60:white",
                                        "gap:7",
                                        "line:QUESTOBJECT:white",
                                        "box:Bring three shells:work",
                                        "box:Meet the keeper:work",
                                        "gap:7",
                                        "line:[COMPENSATION]:white",
                                        "line:exp 1200:white",
                                        "line:money 500:white",
                                        "line:" + kReward1 + ":white",
                                        "line:" + kReward2 + ":white",
                                        "line:pick 1:white",
                                        "gap:7",
                                        "box:DESCQUESTSCROLL:white",
                                        "gap:7",
                                        "line:DRIVEPOSSIBILITY : 30MINUTE:white",
                                        "gap:3",
                                        "gap:7",
                                        kPrice}));
    // The list above is cut at 21 pieces, exactly its length, so a second price after it would go
    // unseen there; this search covers the whole window.
    EXPECT_EQ(m_kWindow.With(" each"), (std::vector<std::string>{kPrice})) << "the price is shown once";

    // While the quest's cool-down runs, its remaining time replaces the minutes.
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    // The position is read from the quest system's own entry. After Update 3724 of the 3725
    // seconds remain. MARKET_LEFTDAY has no entry in the test's string table, so the bare key
    // appears and the remaining time itself is not visible.
    pkQuests->SetCoolTime(pkQuests->FindQuestInfoByCode("qtides01")->m_usPosition, 3725.0f);
    pkQuests->Update(1.0f);
    m_kWindow.m_kPieces.clear();
    kBuilder.BuildText(m_spIcon, &m_kWindow, 4);
    EXPECT_EQ(m_kWindow.With("DRIVEPOSSIBILITY"),
              (std::vector<std::string>{"line:DRIVEPOSSIBILITY : MARKET_LEFTDAY:white"}));

    m_kWindow.m_kPieces.clear();
    Info(item_tbl_questscroll, 2, 10);
    m_kServices.m_iLand = 1;
    m_kServices.m_iSea = 25;
    kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
    // The limit of 15 is one more than the 14 expected pieces, so anything written after the last
    // gap, such as a price, would fail the comparison.
    EXPECT_EQ(PiecesFrom(m_kWindow.m_kPieces, "line:Deep water:lightblue", 15),
              (std::vector<std::string>{"line:Deep water:lightblue", "line:QUESTSHELL:white",
                                        "box:POSSIBLELEVEL :NAVALCOMBATLEVEL 20:white", "gap:7",
                                        "line:QUESTOBJECT:white", "box:Sink five raiders:work", "gap:7",
                                        "line:[COMPENSATION]:white", "line:sea exp 300:white", "gap:7",
                                        "box:DESCQUESTSCROLL:white", "gap:7", "line:DRIVEPOSSIBILITY : NONE1:white",
                                        "gap:3"}));

    // The level line by the player's levels: the land level for a land quest, the sea level for a sea quest.
    const struct
    {
        std::uint16_t m_usRow;
        std::int32_t m_iLand;
        std::int32_t m_iSea;
        const char* m_pcLine;
    } akCases[] = {{1, 40, 0, "box:POSSIBLELEVEL :COMBATLEVEL 40~60:white"},
                   {1, 60, 0, "box:POSSIBLELEVEL :COMBATLEVEL 40~60:white"},
                   {1, 39, 99, "box:POSSIBLELEVEL :COMBATLEVEL 40~60:red"},
                   {1, 61, 50, "box:POSSIBLELEVEL :COMBATLEVEL 40~60:red"},
                   {2, 1, 200, "box:POSSIBLELEVEL :NAVALCOMBATLEVEL 20:white"},
                   {2, 99, 19, "box:POSSIBLELEVEL :NAVALCOMBATLEVEL 20:red"}};
    // Both ends belong to the window: 40 and 60 are white, 39 and 61 red. A high level of the
    // other kind does not help, as 39 with sea 99 shows, and the sea quest has no upper end, so
    // 200 is still white.
    for (const auto& kCase : akCases)
    {
        m_kWindow.m_kPieces.clear();
        Info(item_tbl_questscroll, kCase.m_usRow, 10);
        m_kServices.m_iLand = kCase.m_iLand;
        m_kServices.m_iSea = kCase.m_iSea;
        kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
        EXPECT_EQ(m_kWindow.With("POSSIBLELEVEL"), (std::vector<std::string>{kCase.m_pcLine}))
            << kCase.m_usRow << " land " << kCase.m_iLand << " sea " << kCase.m_iSea;
    }

    // Row 0 starts no quest.
    m_kWindow.m_kPieces.clear();
    // Its code is the source of neither added quest. The price still comes from entry 4, so the
    // scroll keeps one price line.
    Info(item_tbl_questscroll, 0, 10);
    kBuilder.BuildText(m_spIcon, &m_kWindow, 4);
    EXPECT_TRUE(m_kWindow.With("QUESTSHELL").empty());
    EXPECT_TRUE(m_kWindow.With("POSSIBLELEVEL").empty());
    EXPECT_TRUE(m_kWindow.With("COMPENSATION").empty());
    EXPECT_EQ(m_kWindow.With(" each"), (std::vector<std::string>{kPrice}));
}

// A pet item's detail block is the pet record the server sent with the item and the pet system keeps: the given
// name first, the level at byte 54, the condition at 88, the grade at 96, the trait grades from 112. The tooltip
// reads those fields, not the name's bytes.
TEST_F(ItemExplainTest, PetTooltipReadsThePetRecordThePetSystemKeeps)
{
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_pet, 1, offsetof(CAppPetItemRecord, m_iType), 2));
    // Zeroed, so each field not set below, the experience among them, reads as 0.
    std::uint8_t aucRecord[208] = {};
    const char16_t acName[] = u"Rex";
    std::memcpy(aucRecord, acName, sizeof acName);
    const auto Put = [&aucRecord](std::uint32_t uiOffset, std::int32_t iValue)
    { std::memcpy(aucRecord + uiOffset, &iValue, sizeof iValue); };
    aucRecord[54] = 7;
    Put(96, 3);
    // The three trait grades lie four bytes apart. The values 0 and 1 are expected as
    // PET_GRADE_MSG2 and PET_GRADE_MSG3, while 4 has no text and leaves the line with an empty
    // end.
    Put(112, 0);
    Put(116, 1);
    Put(120, 4);
    std::memset(aucRecord + 152, 0xFF, 10);

    const struct
    {
        std::int32_t m_iCondition;
        const char* m_pcState;
    } akCases[] = {{0, "line:STATE: PET_NO_SUMMONS:white"},
                   {1, "line:STATE: PET_CONDITION_SUMMONS:white"},
                   {2, "line:STATE: PET_CONDITION_DIE:red"},
                   {3, "line:STATE: PET_CONDITION_SEAL:red"}};
    CAppItemExplainBuilder kBuilder;
    for (const auto& kCase : akCases)
    {
        Put(88, kCase.m_iCondition);
        m_kWindow.m_kPieces.clear();
        CAppIconItemInfo& kInfo = Info(item_tbl_pet, 1, 66);
        // Copied after Info, which resets the icon's record, and once per case, so that each
        // tooltip sees the condition just written.
        std::memcpy(kInfo.m_kDetail.m_aucData, aucRecord, sizeof aucRecord);
        kBuilder.BuildText(m_spIcon, &m_kWindow, -1);
        EXPECT_EQ(PiecesFrom(m_kWindow.m_kPieces, "line:PET_INFORMATION:white", 9),
                  (std::vector<std::string>{"line:PET_INFORMATION:white", "line:PET_FORM_COMBAT:white", kCase.m_pcState,
                                            "line:LV: 7:white", "line:EXP: 0.00%:white",
                                            "line:PET_GRADE1 PET_GRADE_MSG2:white",
                                            "line:PET_GRADE2 PET_GRADE_MSG3:white", "line:PET_GRADE3 :white",
                                            "line:PET_GRADE PET_GRADE_MSG2:white"}))
            << kCase.m_iCondition;
    }
}
} // namespace
