/*
 * Checks the description-text tables against the generated data tree, and the shared text
 * formatter on its own. The table tests change files in the tree before they first ask a table for
 * text, and the fixture destroys the data singletons afterwards, so each test starts from its own
 * files.
 */
#include "AppDescriptionTables.h"

#include <cstring>

#include "AppDataTreeFixture.h"

class AppDescriptionTablesTest : public AppDataTreeFixture
{
};

TEST_F(AppDescriptionTablesTest, LookupsByCodeAndKind)
{
    EXPECT_STREQ(CAppObjChatDescTable::GetInstance()->GetText("oc0001"), "oc0001@En");
    // An unknown code, or a kind that does not hold the code, gives a single blank here rather
    // than null.
    EXPECT_STREQ(CAppObjChatDescTable::GetInstance()->GetText("oc0099"), " ");
    EXPECT_STREQ(CAppSkillActionDescTable::GetInstance()->GetText(6, "mk0003"), "mk0003@En");
    EXPECT_STREQ(CAppSkillActionDescTable::GetInstance()->GetText(11, "mk0003"), " ");
    EXPECT_STREQ(CAppSkillActionDescTable::GetInstance()->GetText(-1, "mk0003"), " ");
    EXPECT_STREQ(CAppCrewDescTable::GetInstance()->GetScript("cw0000"), "cw0000@En");
    EXPECT_STREQ(CAppUpgradeItemDescTable::GetInstance()->GetText(item_tbl_upgrade_help, "uh0002"), "uh0002@En");
    // The three help-item tables differ: asked for a kind they do not serve, they return null.
    EXPECT_EQ(CAppUpgradeItemDescTable::GetInstance()->GetText(item_tbl_sealhelp, "uh0002"), nullptr);
    EXPECT_STREQ(CAppSealHelpItemDescTable::GetInstance()->GetText(item_tbl_sealhelp, "hb0000"), "hb0000@En");
    EXPECT_EQ(CAppSealHelpItemDescTable::GetInstance()->GetText(item_tbl_fusehelp, "hb0000"), nullptr);
    EXPECT_STREQ(CAppFusionHelpItemDescTable::GetInstance()->GetText(item_tbl_fusehelp, "fb0001"), "fb0001@En");
    EXPECT_EQ(CAppFusionHelpItemDescTable::GetInstance()->GetText(item_tbl_upgrade_stone, "fb0001"), nullptr);
    CAppFusionHelpItemDescTable::DestroyInstance();
}

TEST_F(AppDescriptionTablesTest, MissingAndBrokenFiles)
{
    Remove("StringTable/CrewDesc.dat");
    // A description file without its byte-order mark stops the skill-action loading there.
    m_kFolder.WriteFile("Data/DataTable/StringTable/ShipSkillActionDesc.dat", std::string("no mark"));
    EXPECT_STREQ(CAppCrewDescTable::GetInstance()->GetDescription("cw0000"), " ");
    EXPECT_STREQ(CAppCrewDescTable::GetInstance()->GetScript("cw0000"), " ");
    // Kind 3 was read before the damaged file and keeps its texts; kinds 4 and 10 were not loaded
    // and answer with the blank.
    EXPECT_STREQ(CAppSkillActionDescTable::GetInstance()->GetText(3, "cp0000"), "cp0000@En");
    EXPECT_STREQ(CAppSkillActionDescTable::GetInstance()->GetText(4, "sk0000"), " ");
    EXPECT_STREQ(CAppSkillActionDescTable::GetInstance()->GetText(10, "pk0000"), " ");
}

TEST(FormatSharedTextTest, FormatsIntoOneBoundedBuffer)
{
    EXPECT_STREQ(FormatSharedText("%s %d", "a", 5), "a 5");
    const std::string kLong(10000, 'x');
    // The 10000 characters are cut to one less than the buffer size, which leaves room for the
    // closing NUL.
    EXPECT_EQ(std::strlen(FormatSharedText("%s", kLong.c_str())), size_t(FORMAT_SHARED_TEXT_SIZE - 1));
}
