/*
 * Checks how portrait dialogs are put together from two sources: an XML file with stages, menus
 * and commands, and a script table with the page texts of each code. Some tests feed both parts
 * from memory to control every detail, others load files from the fixture's data tree. A dialog
 * pairs each stage with the page text at its id. The script table is a shared instance, so a test
 * that wants other contents destroys it and fetches it again.
 */
#include "CAppPortraitData.h"

#include "AppDataTreeFixture.h"
#include "CAppPortraitScriptTable.h"

namespace
{
// Builds the bytes of a script file in memory: the byte-order mark, then two bytes per UTF-16 unit
// in the machine's own byte order.
std::vector<uint8_t> ScriptImage(const std::u16string& kText)
{
    const std::u16string kAll = std::u16string(1, char16_t(0xFEFF)) + kText;
    const uint8_t* pucBytes = reinterpret_cast<const uint8_t*>(kAll.data());
    return std::vector<uint8_t>(pucBytes, pucBytes + kAll.size() * 2);
}
} // namespace

class CAppPortraitDataTest : public AppDataTreeFixture
{
protected:
    std::string Portrait(const std::string& kName) const { return Table("PortraitTable/" + kName); }
};

TEST_F(CAppPortraitDataTest, ScriptLinesNeedThreeColumns)
{
    // Region 2 reads the "_En" file of the skeleton: three texts per merchant.
    CAppPortraitScriptTable* pkScript = CAppPortraitScriptTable::GetInstance();
    // FindTexts returns null for an unknown code, so this assertion guards the dereferences below.
    ASSERT_NE(pkScript->FindTexts("me0001"), nullptr);
    EXPECT_EQ(pkScript->FindTexts("me0001")->size(), 3u);
    EXPECT_EQ(pkScript->FindTexts("me0001")->at(2), "me0001 page 2");

    // The second line is dropped because its middle column is empty, and the blank line is passed
    // over. A fourth column is ignored, and the two valid k1 lines add up in file order.
    const std::vector<uint8_t> kImage =
        ScriptImage(u"k1\tx\tfirst\r\nk1\t\tskipped\r\n\r\nk2\tx\tsecond\textra\r\nk1\tx\tthird\r\n");
    // Drops the texts of the data tree. The old pointer is dead after this, hence the new
    // GetInstance call.
    CAppPortraitScriptTable::DestroyInstance();
    pkScript = CAppPortraitScriptTable::GetInstance();
    ASSERT_TRUE(pkScript->LoadFromMemory(kImage.data(), uint32_t(kImage.size())));
    ASSERT_NE(pkScript->FindTexts("k1"), nullptr);
    EXPECT_EQ(*pkScript->FindTexts("k1"), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(*pkScript->FindTexts("k2"), std::vector<std::string>{"second"});
    EXPECT_EQ(pkScript->FindTexts("k3"), nullptr);
    // These are valid UTF-16 letters in little-endian order; only the missing mark makes the load
    // fail.
    const uint8_t acNoMark[] = {'a', 0, 'b', 0};
    EXPECT_FALSE(pkScript->LoadFromMemory(acNoMark, sizeof(acNoMark)));
}

TEST_F(CAppPortraitDataTest, StagesMenusAndCommands)
{
    // Besides valid elements, this holds a menu without a title, an unknown element, a stage
    // without an id and a command with its attributes reversed.
    const std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<!-- c -->\n"
                             "<portrait npccode=\"x\">"
                             "<stage id=\"0\"><menu title=\"T0\"><command id=\"CID_A\" data=\"7\"/>"
                             "<command id=\"CID_B\"/><command data=\"1\" id=\"CID_C\"/></menu>"
                             "<menu name=\"n\"/><other/></stage>"
                             "<stage id=\"2\"/><stage id=\"1\"/><stage id=\"2\"/><stage x=\"3\"/>"
                             "<stage id=\"3\"><menu title=\"1\"/><menu title=\"2\"/><menu title=\"3\"/>"
                             "<menu title=\"4\"/><menu title=\"5\"/><menu title=\"6\"/><menu title=\"7\"/></stage>"
                             "</portrait>";
    CAppPortraitData kData("x");
    // The text list is indexed by stage id, and "\r\n" inside a text is stored as "\n".
    ASSERT_TRUE(kData.LoadFromMemory(kXml.data(), kXml.size(), {"p0\r\nnext", "p1", "p2"}));
    // Ids 0, 2, 1, 2, 3 in this order: the first 2 came too early; 3 is kept without a page text.
    ASSERT_EQ(kData.GetStageCount(), 4u);
    EXPECT_EQ(kData.GetStage(1)->GetID(), 1u);
    EXPECT_EQ(kData.GetStage(0)->GetText(), "p0\nnext");
    // Stage 3 would need a fourth text but only three are given, so it gets a single space.
    EXPECT_EQ(kData.GetStage(3)->GetText(), " ");
    const CAppPortraitMenu* pkMenu = kData.GetStage(0)->GetMenu(0);
    ASSERT_NE(pkMenu, nullptr);
    EXPECT_STREQ(pkMenu->GetTitleKey(), "T0");
    ASSERT_EQ(pkMenu->GetCmdCount(), 2u);
    EXPECT_STREQ(pkMenu->GetCmdData(0), "7");
    EXPECT_STREQ(pkMenu->GetCmdID(1), "CID_B");
    // A command without a data attribute reads as "NONE", whereas an index past the last command
    // gives null.
    EXPECT_STREQ(pkMenu->GetCmdData(1), "NONE");
    EXPECT_EQ(pkMenu->GetCmdID(2), nullptr);
    // The menu without a title was not added, so the stage has just one.
    EXPECT_EQ(kData.GetStage(0)->GetMenu(1), nullptr);
    // Six menus at most.
    EXPECT_STREQ(kData.GetStage(3)->GetMenu(5)->GetTitleKey(), "6");
    EXPECT_EQ(kData.GetStage(3)->GetMenu(6), nullptr);
    EXPECT_EQ(kData.GetStage(4), nullptr);

    // Three refusals: a different root element, a root without npccode, and XML that breaks off
    // inside a tag.
    CAppPortraitData kOther("x");
    const std::string kWrongRoot = "<dialog npccode=\"x\"/>";
    EXPECT_FALSE(kOther.LoadFromMemory(kWrongRoot.data(), kWrongRoot.size(), {}));
    const std::string kWrongAttribute = "<portrait code=\"x\"/>";
    EXPECT_FALSE(kOther.LoadFromMemory(kWrongAttribute.data(), kWrongAttribute.size(), {}));
    const std::string kBroken = "<portrait npccode=\"x\"><stage";
    EXPECT_FALSE(kOther.LoadFromMemory(kBroken.data(), kBroken.size(), {}));
}

TEST_F(CAppPortraitDataTest, DeeplyNestedDialogsAreRefused)
{
    // Opens 100,000 menus inside each other and closes none. A reader that recursed once per level
    // could exhaust the stack, so the load has to fail in an orderly way and leave no stages.
    std::string kDeep = "<portrait npccode=\"x\"><stage id=\"0\">";
    for (int i = 0; i < 100000; i++)
        kDeep += "<menu title=\"t\">x";
    CAppPortraitData kData("x");
    EXPECT_FALSE(kData.LoadFromMemory(kDeep.data(), kDeep.size(), {}));
    EXPECT_EQ(kData.GetStageCount(), 0u);
}

TEST_F(CAppPortraitDataTest, FilesFallbackAndMissingScripts)
{
    CAppPortraitData kMerchant("me0002");
    // The code has its own dialog file here, so the fallback name in the last argument is not
    // needed.
    ASSERT_TRUE(kMerchant.Load(Portrait("portrait_me0002.xml").c_str(), "me0002", "portrait_merchant.xml"));
    ASSERT_EQ(kMerchant.GetStageCount(), 3u);
    EXPECT_EQ(kMerchant.GetStage(1)->GetText(), "me0002 page 1");
    EXPECT_STREQ(kMerchant.GetStage(0)->GetMenu(0)->GetCmdData(0), "1");

    // No dialog file of its own: the fallback; no script texts: ten "...".
    CAppPortraitData kStranger("zz");
    ASSERT_TRUE(kStranger.Load(Portrait("portrait_zz.xml").c_str(), "zz", "portrait_merchant.xml"));
    ASSERT_EQ(kStranger.GetStageCount(), 3u);
    EXPECT_EQ(kStranger.GetStage(2)->GetText(), "...");

    CAppPortraitData kNothing("zz");
    // With neither an own file nor the named fallback present, loading fails and the dialog stays
    // empty.
    EXPECT_FALSE(kNothing.Load(Portrait("portrait_zz.xml").c_str(), "zz", "portrait_none.xml"));
    EXPECT_EQ(kNothing.GetStageCount(), 0u);
}
