/*
 * Checks how the lines of the icon explanation window are worded and coloured. The fixture loads a
 * small string table and a window layout; the tests then pass the window and one shared cursor to
 * a handler's Add methods, which append lines and move the cursor down. Lines() reads those lines
 * back in order, so expectations compare whole sequences, and a line that must not be written is
 * proved by its absence. The static formatting functions are called directly, without the window.
 */
#include "UIIconExplainHandler.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "AppItemTables.h"
#include "CAppStringTable.h"
#include "UICombinationForm.h"
#include "UIExplainTestSupport.h"
#include "UIStaticText.h"
#include "UITextBox.h"

namespace
{
// The texts of the keys the builders use; the other keys show as themselves.
const char* const kStringTable = "1\tNORMAL\tSECOND\tsec\r\n"
                                 "2\tNORMAL\tMINUTE\tmin\r\n"
                                 "3\tNORMAL\tSTR\tStrength\r\n"
                                 "4\tNORMAL\tchar_melee_dst\tReach\r\n"
                                 "5\tNORMAL\tchar_max_hp\tMax HP\r\n"
                                 "6\tNORMAL\tEQUIP_ITEM\t (worn)\r\n"
                                 "7\tNORMAL\tCLASSUNKNOW\tAll classes\r\n"
                                 "8\tNORMAL\tWARRIOR\tWarrior\r\n"
                                 "9\tNORMAL\tEXPLORER\tExplorer\r\n"
                                 "10\tNORMAL\tITEMUPGRADE_LV\tUpgrade\r\n"
                                 "11\tNORMAL\tCOMBATLEVEL\tLevel\r\n"
                                 "12\tNORMAL\tNAVALCOMBATLEVEL\tNaval level\r\n"
                                 "13\tNORMAL\tRIFLE\tRifle\r\n"
                                 "14\tNORMAL\tHAT\tHat\r\n"
                                 "15\tNORMAL\tEQUIPTYPE_FEMAIL\tFemale\r\n"
                                 "16\tNORMAL\tchar_fishing_speedup\tFishing &<n>x faster\tn=%d\r\n"
                                 "17\tNORMAL\tship_up_cannoncritical\tCannon critical\r\n";

struct Line
{
    std::string kText;
    NiColorA kColor;
    std::int16_t sTop;
};

CAppItemEffect Effect(std::int32_t iCode, const char* pcOperator, float fValue)
{
    CAppItemEffect kEffect{};
    kEffect.m_iCode = iCode;
    std::strncpy(kEffect.m_acOperator, pcOperator, sizeof(kEffect.m_acOperator) - 1);
    kEffect.m_fValue = fValue;
    return kEffect;
}
} // namespace

// A handler that writes nothing by itself: the tests call its builders.
class UITestLineHandler : public UIIconExplainHandler
{
public:
    void BuildText(void*, UIExplainWindow*, std::int32_t) override {}
};

class UIIconExplainHandlerTest : public UIExplainTest
{
protected:
    // The string table must be loaded before a builder runs, since the expected texts come from
    // it. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        UIExplainTest::SetUp();
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage(kStringTable, kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        ASSERT_TRUE(m_kWindow.Load("GameObjectInfoWnd.xml"));
        m_kWindow.BeginLines(m_kCursor);
    }
    void TearDown() override
    {
        m_kWindow.Clear();
        CAppStringTable::DestroyInstance();
        UIExplainTest::TearDown();
    }
    // The text lines and boxes of the window, in order.
    std::vector<Line> Lines() const
    {
        std::vector<Line> kLines;
        UICombinationForm* pkForm = m_kWindow.GetForm();
        // Children of other classes are skipped, so an index into the result is a line number and
        // not a child index of the form.
        for (std::uint32_t i = 0; i < pkForm->GetChildCount(); ++i)
        {
            UIObjectBase* pkChild = pkForm->GetChildAt(i);
            if (auto* pkText = NiCastTo<UIStaticText>(pkChild))
                kLines.push_back({pkText->GetText(), pkText->GetColor(), pkChild->GetRect().m_sTop});
            else if (auto* pkBox = NiCastTo<UITextBox>(pkChild))
                kLines.push_back({pkBox->GetText(), pkBox->GetColor(), pkChild->GetRect().m_sTop});
        }
        return kLines;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> kTexts;
        for (const Line& kLine : Lines())
            kTexts.push_back(kLine.kText);
        return kTexts;
    }

    UIExplainWindow m_kWindow;
    UIRect m_kCursor;
    UITestLineHandler m_kHandler;
};

TEST_F(UIIconExplainHandlerTest, DurationsInSecondsAndMinutes)
{
    // Seconds are cut, not rounded: 59999 ms gives 59. Minutes begin at 60000 ms with no hours
    // above them, so 3600000 gives 60 min, and a remainder of 0 leaves the seconds out. 90000
    // leaves 30000, hence 1 min 30 sec. Negative times stay in seconds, and 0 has its own form
    // with a decimal.
    const struct
    {
        std::int32_t iMs;
        const char* pcText;
    } akCases[] = {{0, "0.0 sec"},          {1500, "1 sec"},     {59999, "59 sec"}, {60000, "1 min"},
                   {90000, "1 min 30 sec"}, {3600000, "60 min"}, {-1500, "-1 sec"}, {-61000, "-61 sec"}};
    for (const auto& kCase : akCases)
    {
        std::string kOut;
        UIIconExplainHandler::FormatDuration(kCase.iMs, kOut);
        EXPECT_EQ(kOut, kCase.pcText) << kCase.iMs;
    }
}

TEST_F(UIIconExplainHandlerTest, OptionTexts)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    // With the operator * the value is a share: 0.05 becomes 5%, and 0.055 becomes 5.50% because
    // 5.5 is not whole. Code 20 shows 150 / 100 = 1.50m, but with * the 0.5 is taken as it is.
    // Code 156 cuts toward zero, so -2.7 gives -2, and 154 puts the cut value into its table text.
    // 3.0e7 times 100 is 3.0e9, above the 32-bit limit of 2147483647, so it shows as 0%.
    const struct
    {
        std::int32_t iCode;
        const char* pcOperator;
        float fValue;
        const char* pcText;
    } akCases[] = {
        {0, "*", 0.05f, "Max HP +5%"},
        {0, "*", 0.055f, "Max HP +5.50%"},
        {0, "", -1.5f, "Max HP -1.50"},
        {0, "+", 12.0f, "Max HP +12"},
        {0, "", 0.0f, "Max HP 0"},
        {20, "", 150.0f, "Reach +1.50m"},
        {20, "*", 0.5f, "Reach +0.50m"},
        {156, "", 3.0f, "Strength : +3"},
        {156, "", 0.0f, "Strength : 0"},
        {156, "", -2.7f, "Strength : -2"},
        {154, "", 3.9f, "Fishing 3x faster"},
        // Values that do not fit a whole number show as 0.
        {0, "", fNaN, "Max HP 0"},
        {0, "", fInf, "Max HP 0"},
        {0, "*", 3.0e7f, "Max HP 0%"},
        {156, "", -fInf, "Strength : 0"},
        // Unused groups.
        {-1, "", 1.0f, ""},
        {174, "", 1.0f, ""},
        {-7, "", 1.0f, ""},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(UIIconExplainHandler::FormatOption(kCase.iCode, kCase.pcOperator, kCase.fValue), kCase.pcText)
            << kCase.iCode << " " << kCase.fValue;
}

TEST_F(UIIconExplainHandlerTest, OptionLinesStopAtTheFirstUnusedGroupAfterAGap)
{
    const std::int16_t sBefore = m_kCursor.m_sTop;
    // The third group has code -1, so the two valid ones after it must not appear; the expected
    // count of 2 proves it.
    const CAppItemEffect akGroups[5] = {Effect(0, "*", 0.05f), Effect(156, "", 3.0f), Effect(-1, "", 1.0f),
                                        Effect(0, "", 9.0f), Effect(0, "", 9.0f)};
    m_kHandler.AddOptionLines(&m_kWindow, m_kCursor, akGroups);
    const std::vector<Line> kLines = Lines();
    ASSERT_EQ(kLines.size(), 2u);
    EXPECT_EQ(kLines[0].kText, "Max HP +5%");
    EXPECT_EQ(kLines[1].kText, "Strength : +3");
    // The first line 7 pixels lower than it would otherwise be, the next right under it.
    EXPECT_EQ(kLines[0].sTop, sBefore + 7);
    EXPECT_EQ(kLines[1].sTop, sBefore + 7 + 16);
    EXPECT_EQ(kLines[0].kColor, UIIconExplainHandler::OPTION);

    // A first unused group writes nothing, not even the gap.
    const std::int16_t sAfter = m_kCursor.m_sTop;
    // Code 200 lies past the last stat index, 173, and counts as unused just as -1 does. The four
    // groups not listed are zeroed and so have code 0, a valid stat; they would show if the
    // builder went on.
    const CAppItemEffect akNone[5] = {Effect(200, "", 1.0f)};
    m_kHandler.AddOptionLines(&m_kWindow, m_kCursor, akNone);
    EXPECT_EQ(m_kCursor.m_sTop, sAfter);

    // Ship parts: whole numbers, a percent sign for the critical chances.
    CAppShipItemRecord kShip{};
    kShip.m_akEffects[0] = {99, 12.6f};
    kShip.m_akEffects[1] = {0, -3.0f};
    // This entry ends the list. Zeroed entries after it would otherwise be read as code 0, which
    // is a valid stat.
    kShip.m_akEffects[2] = {-1, 0.0f};
    m_kHandler.AddShipOptionLines(&m_kWindow, m_kCursor, kShip);
    const std::vector<std::string> kTexts = Texts();
    // The window still holds the two option lines from above, so the ship lines are at 2 and 3.
    // Here 12.6 is rounded to 13, while whole option values are cut.
    ASSERT_EQ(kTexts.size(), 4u);
    EXPECT_EQ(kTexts[2], "Cannon critical +13%");
    EXPECT_EQ(kTexts[3], "Max HP -3");
}

TEST_F(UIIconExplainHandlerTest, RequirementLinesColourWhatThePlayerMeets)
{
    // Class: an equipment record for warriors, read by a warrior and by an explorer.
    CAppEquipItemRecord kHat{};
    // The copies leave out the terminator; the zeroed record supplies the end of the one-letter
    // m_acJob. The code prefix ah gets a class line, the prefix cs below does not.
    std::memcpy(kHat.m_kHead.m_acCode, "ah0001", 6);
    std::memcpy(kHat.m_acJob, "W", 1);
    // The last argument is the reader's class: 0 meets the letter W and 2 does not, so the same
    // text appears in two colours.
    m_kHandler.AddClassLine(&m_kWindow, m_kCursor, &kHat.m_kHead, 0);
    m_kHandler.AddClassLine(&m_kWindow, m_kCursor, &kHat.m_kHead, 2);
    // Four letters or more: every class. Twelve letters without a terminator are read within the column.
    std::memcpy(kHat.m_acJob, "WENSWENSWENS", 12);
    m_kHandler.AddClassLine(&m_kWindow, m_kCursor, &kHat.m_kHead, 0);
    // A consumable has no class line.
    CAppEquipItemRecord kOther{};
    std::memcpy(kOther.m_kHead.m_acCode, "cs0001", 6);
    m_kHandler.AddClassLine(&m_kWindow, m_kCursor, &kOther.m_kHead, 0);
    m_kHandler.AddClassLine(&m_kWindow, m_kCursor, nullptr, 0);

    // A gender of -1 is no requirement and writes no line. Otherwise the required gender comes
    // first and the player's second: 1 against 1 is allowed, 0 against 1 refused.
    m_kHandler.AddGenderLine(&m_kWindow, m_kCursor, -1, 0);
    m_kHandler.AddGenderLine(&m_kWindow, m_kCursor, 1, 1);
    m_kHandler.AddGenderLine(&m_kWindow, m_kCursor, 0, 1);
    // The two required levels come first, then the player's two. A requirement of 0 writes no
    // line, so each call adds one: 9 is below 10 and is refused, 20 meets 20.
    m_kHandler.AddLevelLines(&m_kWindow, m_kCursor, 10, 0, 9, 0);
    m_kHandler.AddLevelLines(&m_kWindow, m_kCursor, 0, 20, 0, 20);

    const std::vector<Line> kLines = Lines();
    const struct
    {
        const char* pcText;
        NiColorA kColor;
    } akExpected[] = {{"Warrior", UIIconExplainHandler::ALLOWED},        {"Warrior", UIIconExplainHandler::REFUSED},
                      {"All classes", UIIconExplainHandler::ALLOWED},    {"Female", UIIconExplainHandler::ALLOWED},
                      {"EQUIPTYPE_MAIL", UIIconExplainHandler::REFUSED}, {"Level 10", UIIconExplainHandler::REFUSED},
                      {"Naval level 20", UIIconExplainHandler::WHITE}};
    // Keeps the loop inside both lists, and proves that the calls with cs0001, a null head and
    // gender -1 wrote nothing.
    ASSERT_EQ(kLines.size(), std::size(akExpected));
    for (std::size_t i = 0; i < kLines.size(); ++i)
    {
        EXPECT_EQ(kLines[i].kText, akExpected[i].pcText) << i;
        EXPECT_EQ(kLines[i].kColor, akExpected[i].kColor) << i;
    }
}

TEST_F(UIIconExplainHandlerTest, NamesSlotsWeaponsAndUpgrades)
{
    m_kHandler.AddItemNameLine(&m_kWindow, m_kCursor, "Iron hat", 3);
    // Grade 7 has no colour of its own and falls back to that of grade 0.
    m_kHandler.AddItemNameLine(&m_kWindow, m_kCursor, "Odd hat", 7);
    // The mode stays set on the handler for the lines that follow. Mode 1 appends the worn suffix,
    // mode 3 does not.
    m_kHandler.SetMode(1);
    m_kHandler.AddItemNameLine(&m_kWindow, m_kCursor, "Worn hat", 0);
    m_kHandler.SetMode(3);
    m_kHandler.AddItemNameLine(&m_kWindow, m_kCursor, "Third", 0);
    m_kHandler.AddEquipSlotLine(&m_kWindow, m_kCursor, 0);
    m_kHandler.AddEquipSlotLine(&m_kWindow, m_kCursor, 36);
    // Slot 5 has no name, yet a line with empty text is still added.
    m_kHandler.AddEquipSlotLine(&m_kWindow, m_kCursor, 5);
    CAppEquipItemRecord kGun{};
    std::memcpy(kGun.m_acWeaponType, "RG", 2);
    m_kHandler.AddWeaponTypeLine(&m_kWindow, m_kCursor, kGun);
    kGun.m_iQuest = 1;
    // Just the first byte is replaced, so the column now reads QG. The first letter decides the
    // text: R gave Rifle, Q gives an empty line, and the quest flag changes its colour.
    std::memcpy(kGun.m_acWeaponType, "Q", 1);
    m_kHandler.AddWeaponTypeLine(&m_kWindow, m_kCursor, kGun);
    // Upgrade levels of 0 and below write no line.
    m_kHandler.AddUpgradeLevelLine(&m_kWindow, m_kCursor, 0);
    m_kHandler.AddUpgradeLevelLine(&m_kWindow, m_kCursor, -3);
    m_kHandler.AddUpgradeLevelLine(&m_kWindow, m_kCursor, 4);

    const std::vector<Line> kLines = Lines();
    const struct
    {
        const char* pcText;
        NiColorA kColor;
    } akExpected[] = {{"Iron hat", NiColorA(1.0f, 0.74f, 0.56f, 1.0f)},
                      {"Odd hat", UIIconExplainHandler::GetGradeColor(0)},
                      {"Worn hat (worn)", NiColorA(0.6f, 0.8f, 1.0f, 1.0f)},
                      {"Third", NiColorA(0.6f, 0.8f, 1.0f, 1.0f)},
                      {"Hat", UIIconExplainHandler::WHITE},
                      {"FISHING", UIIconExplainHandler::WHITE},
                      {"", UIIconExplainHandler::WHITE},
                      {"Rifle", UIIconExplainHandler::WHITE},
                      {"", UIIconExplainHandler::QUEST_ITEM},
                      {"Upgrade: 4", UIIconExplainHandler::UPGRADE}};
    ASSERT_EQ(kLines.size(), std::size(akExpected));
    for (std::size_t i = 0; i < kLines.size(); ++i)
    {
        EXPECT_EQ(kLines[i].kText, akExpected[i].pcText) << i;
        EXPECT_EQ(kLines[i].kColor, akExpected[i].kColor) << i;
    }
}

TEST_F(UIIconExplainHandlerTest, StatKeysAndWeaponLetters)
{
    EXPECT_STREQ(UIIconExplainHandler::GetStatKey(0), "char_max_hp");
    EXPECT_STREQ(UIIconExplainHandler::GetStatKey(56), "char_phdamage_decrease,");
    EXPECT_STREQ(UIIconExplainHandler::GetStatKey(154), "char_fishing_speedup");
    EXPECT_STREQ(UIIconExplainHandler::GetStatKey(173), "HIT2");
    // Valid indexes run from 0 to 173; outside them the key is null and the name is empty.
    EXPECT_EQ(UIIconExplainHandler::GetStatKey(174), nullptr);
    EXPECT_EQ(UIIconExplainHandler::GetStatKey(-1), nullptr);
    EXPECT_EQ(UIIconExplainHandler::GetStatName(156), "Strength");
    EXPECT_EQ(UIIconExplainHandler::GetStatName(1), "char_max_mp");
    EXPECT_EQ(UIIconExplainHandler::GetStatName(500), "");

    // An unknown letter, an empty text and a null pointer give an empty result. Of the keys used
    // here just RIFLE is in the test table, so the other known letters show their keys.
    const struct
    {
        const char* pcType;
        const char* pcText;
    } akCases[] = {{"A", "RAPIER"},       {"C", "CARIAD"}, {"D", "DAGGER"},
                   {"P", "TWOPISTOL"},    {"R", "Rifle"},  {"S", "SWORD"},
                   {"T", "TWOHANDSWORD"}, {"X", ""},       {"", ""}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(UIIconExplainHandler::GetWeaponTypeText(kCase.pcType), kCase.pcText) << kCase.pcType;
    EXPECT_EQ(UIIconExplainHandler::GetWeaponTypeText(nullptr), "");
}
