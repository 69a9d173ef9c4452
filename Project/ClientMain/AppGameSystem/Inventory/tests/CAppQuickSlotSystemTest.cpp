/*
 * Exercises the quick-slot bar without drawing it, by comparing the requests, messages and uses it
 * causes with expected text lines. Recording services stand in for the server, UI, skills, pets
 * and social actions, and write in call order into one log, which each Take() empties, so an
 * expectation covers what happened since the last one. The fixture supplies item tables, data
 * registries and an inventory, and creates the bar on first demand so that a test can prepare its
 * settings file. Slots 0-59 belong to the land bar and 60-119 to the five sea pages of twelve.
 * Singletons outside the fixture's teardown are destroyed by the tests that use them.
 */
#include "CAppQuickSlotSystem.h"
#include "CAppActionObjects.h"
#include "CAppPetCommandBar.h"
#include "CAppPetServicesStub.h"
#include "CAppPetSystem.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppIniUtil.h"
#include "AppItemKind.h"
#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemSkillServices.h"
#include "CAppItemUseServicesStub.h"
#include "CAppLinkObjects.h"
#include "CAppQuickSlotServicesStub.h"
#include "CAppScalarData.h"
#include "CAppSkillObjectBase.h"
#include "CAppSocialActionSystem.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

// Records every request, message and action as a text; skills by slot number.
class RecordingQuickSlotServices : public CAppQuickSlotServicesStub
{
public:
    // Construction installs this object as the bar's services and destruction uninstalls it. As a
    // fixture member it outlives TearDown, so calls the bar makes while it is being destroyed
    // still find it.
    RecordingQuickSlotServices() { Set(this); }
    ~RecordingQuickSlotServices() override { Set(nullptr); }

    // The text reads kind, id, slot: "place 4 3 0" is kind 4, id 3, slot 0. std::to_string prints
    // the uint8_t as a number, where a stream would print a character.
    void SendPlace(uint8_t ucKind, uint16_t usID, uint16_t usSlot) override
    {
        Add("place " + std::to_string(ucKind) + " " + std::to_string(usID) + " " + std::to_string(usSlot));
    }
    void SendRemove(uint16_t usSlot) override { Add("remove " + std::to_string(usSlot)); }
    void ShowMessage(const char* pcKey) override { Add(std::string("message ") + pcKey); }
    void ShowControl(const char* pcName, bool bShow) override { m_kShown[pcName] = bShow; }
    // Uses find instead of operator[], so asking for an unknown number returns null and leaves no
    // empty entry in the map. The restore test depends on this for skill 40.
    CAppSkillObjectBase* FindSkill(uint8_t ucSlot) override
    {
        auto kIt = m_kSkills.find(ucSlot);
        return kIt == m_kSkills.end() ? nullptr : kIt->second;
    }
    void UseSkill(CAppSkillObjectBase* pkSkill, uint32_t uiTarget) override
    {
        Add("use skill " + std::to_string(pkSkill->GetListIndex()) + " on " + std::to_string(uiTarget));
    }
    // A fixed target, so that a skill use can be checked as text, as in "use skill 7 on 77".
    uint32_t GetTargetId() override { return 77; }
    CAppSkillObjectBase* GetSelectedSkill() override { return m_pkSelected; }
    uint8_t GetArmedSkillIndex() override { return m_ucArmed; }
    bool LinkAmmo(uint16_t usBagSlot, int32_t iTarget) override
    {
        Add("link ammo " + std::to_string(usBagSlot) + " " + std::to_string(iTarget));
        return true;
    }
    bool UseConsumableLink(CAppLinkObjectBase*) override
    {
        Add("use consumable");
        return true;
    }
    bool CanUseItem(const CAppItemBase*) override { return m_bCanUse; }
    // Asks for the existing command bar instead of GetInstance, so a lookup in a test without pets
    // does not create a singleton that nobody there destroys.
    CAppGameObjectBase* GetPetCommand(int32_t iCommand) override
    {
        const CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer();
        return pkCommands ? pkCommands->GetAction(iCommand) : nullptr;
    }
    // Hands the slot to the command bar to remember. A slot restored before BindUI has no action
    // to link to yet, and it gets its link when BindUI makes the actions.
    void MapPetCommandSlot(int32_t iCommand, uint16_t usSlot) override
    {
        CAppPetCommandBar::GetInstance()->RememberQuickSlot(iCommand, usSlot);
    }
    void PerformPetCommand(int32_t iCommand) override { CAppPetCommandBar::GetInstance()->UseAction(iCommand); }

    void Add(const std::string& kText) { m_kLog.push_back(kText); }
    // Swapping with an empty vector returns the entries and clears the log in one step. Tests also
    // call it without using the result, to drop the requests of their own setup.
    std::vector<std::string> Take()
    {
        std::vector<std::string> kLog;
        kLog.swap(m_kLog);
        return kLog;
    }

    std::vector<std::string> m_kLog;
    // Holds the last state reported for each control name. A name that was never reported reads as
    // false through operator[].
    std::map<std::string, bool> m_kShown;
    // Raw pointers keyed by skill slot number; the fixture's TearDown deletes them once the bar is
    // gone.
    std::map<uint8_t, CAppSkillObjectBase*> m_kSkills;
    // The answer for every item. Set it before registering a link, because the usability test
    // expects the new icon to show it at once.
    bool m_bCanUse = true;
    // The bar asks for this when it rebuilds icons, so a test that expects a selection to last
    // through RefreshSlots must set it as well as call SetSkillSelected.
    CAppSkillObjectBase* m_pkSelected = nullptr;
    // A skill slot number, with 255 for no armed skill. Like the selection, it is what rebuilt
    // icons go by.
    uint8_t m_ucArmed = 255;
};

using Log = std::vector<std::string>;

// Shared environment of the bar tests. Member order matters: m_kTables is initialised from
// m_kFolder, so the folder must be declared first, and being destroyed in reverse order the tables
// also go before it.
class QuickSlotSystemTest : public ::testing::Test
{
protected:
    // The bar is deliberately not made here: its constructor reads the settings file, and the
    // settings test has to write that file first.
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
        m_kSettings = m_kFolder.Path("QuickSlot.ini");
    }
    // The bar goes first, while the skills, items and registries that its links and icons refer to
    // still exist. Its destruction also writes the settings file, whose folder is a member and
    // lives on until the fixture itself is destroyed.
    void TearDown() override
    {
        CAppQuickSlotSystem::DestroyInstance();
        for (auto& kEntry : m_kServices.m_kSkills)
            delete kEntry.second;
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        DestroyDataRegistries();
    }
    // Creates the bar on the first call and returns the same one afterwards. The result of new is
    // not kept because the constructor registers the instance. After DestroyInstance the next call
    // builds a new bar, which reads the settings file again.
    CAppQuickSlotSystem* Bar()
    {
        if (!CAppQuickSlotSystem::GetInstancePointer())
            new CAppQuickSlotSystem(m_kSettings.c_str());
        return CAppQuickSlotSystem::GetInstancePointer();
    }
    // A failed insertion is recorded but does not stop the test, so callers that go on to use the
    // item check the result with ASSERT_NE.
    CAppItemBase* Add(uint16_t usSerial, int32_t iKind, uint16_t usIndex, uint16_t usSlot, int32_t iAmount = 1)
    {
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, usSerial, iKind, usIndex, usSlot, iAmount);
        EXPECT_NE(pkItem, nullptr);
        return pkItem;
    }
    // A learnt skill with that slot number whose row carries the group code, the level code (by default the
    // group's code with level 1 in its last two digits) and the skill type.
    CAppSkillObjectBase* AddSkill(uint8_t ucSlot, uint16_t usRow, const char* pcGroup, int32_t iType,
                                  const char* pcLevelCode = nullptr)
    {
        // Derives the level 1 code from the group code by replacing the last two characters:
        // "ck200000" becomes "ck200001". The group code must therefore have at least two
        // characters.
        std::string kLevel(pcGroup);
        kLevel.replace(kLevel.size() - 2, 2, "01");
        if (pcLevelCode)
            kLevel = pcLevelCode;
        // The row is patched before the skill object is built on it. The row is shared table data,
        // so two skills of one test need different rows, or the second call would change the first
        // skill's codes and type.
        EXPECT_TRUE(ItemTableTree::PutSkillText(act_type_skill, usRow,
                                                offsetof(CAppSkillActionRecord, m_kHead.m_acCode), kLevel.c_str(), 12));
        EXPECT_TRUE(ItemTableTree::PutSkillText(act_type_skill, usRow,
                                                offsetof(CAppSkillActionRecord, m_acPrototypeCode), pcGroup, 12));
        // The type is addressed by its byte offset in the row, while the two codes take their
        // offsets from the record struct.
        EXPECT_TRUE(ItemTableTree::PutSkillI32(act_type_skill, usRow, 52, iType));
        // Type 1 makes a passive skill and any other type an active one. The cast gives both
        // branches of the conditional one pointer type; without it the two unrelated class
        // pointers would not compile.
        CAppSkillObjectBase* pkSkill =
            iType == 1 ? static_cast<CAppSkillObjectBase*>(new CAppPassiveSkillObject(act_type_skill, usRow))
                       : new CAppActiveSkillObject(act_type_skill, usRow);
        // The same number is the skill's list index and its key in the services' map, so the id in
        // a "place 1 7 2" request leads back to this object.
        pkSkill->SetListIndex(ucSlot);
        pkSkill->SetLearnt(true);
        // The map takes ownership. Use each slot number once per test, since a second skill under
        // the same number would replace the pointer that TearDown needs to delete the first.
        m_kServices.m_kSkills[ucSlot] = pkSkill;
        return pkSkill;
    }
    // A missing entry gives 0xFFFFFFFF, which matches none of the expected set numbers, so the
    // comparison fails instead of a null pointer being read. The cast is unchecked: the name must
    // belong to an unsigned integer entry.
    static uint32_t UInt(const char* pcName)
    {
        auto* pkItem = static_cast<CAppUIntData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        return pkItem ? pkItem->GetUInt() : 0xFFFFFFFFu;
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    InventoryBagServices m_kItemServices;
    RecordingQuickSlotServices m_kServices;
    CAppInventorySystem* m_pkInven = nullptr;
    std::string m_kSettings;
};

// On land the position is the slot itself; at sea the slot is 60 + page * 12 + position. The icon
// number of a sea slot is its position within the page, because all pages share the main row.
TEST_F(QuickSlotSystemTest, BarPositionsMapToSlotsByModeAndPage)
{
    CAppQuickSlotSystem* pkBar = Bar();
    struct Case
    {
        int32_t m_iMode;
        int32_t m_iSet;
        uint16_t m_usPosition;
        uint16_t m_usSlot;
        // -1 marks a case whose position lies outside the bar, so there is no icon to check.
        int32_t m_iIcon;
    };
    // Traced: sea page 2, position 3 gives 60 + 24 + 3 = 87, and page 4, position 11 gives 60 + 48
    // + 11 = 119, the last slot. Land position 60 and sea position 12 are the first ones past
    // their ends and give 0xFFFF.
    const Case akCases[] = {
        {0, 0, 0, 0, 0},  {0, 4, 59, 59, 59},  {0, 4, 60, 0xFFFF, -1}, {1, 2, 3, 87, 3},
        {1, 0, 0, 60, 0}, {1, 4, 11, 119, 11}, {1, 4, 12, 0xFFFF, -1},
    };
    for (const Case& kCase : akCases)
    {
        pkBar->SetMode(kCase.m_iMode);
        pkBar->SetSet(kCase.m_iSet);
        EXPECT_EQ(pkBar->GetSlotIndex(kCase.m_usPosition), kCase.m_usSlot)
            << kCase.m_iMode << "/" << kCase.m_usPosition;
        if (kCase.m_iIcon >= 0)
        {
            EXPECT_EQ(pkBar->GetIconIndex(kCase.m_usSlot), kCase.m_iIcon);
            EXPECT_TRUE(pkBar->IsVisibleSlot(kCase.m_usSlot));
        }
    }
    // An item on sea page 2 position 3 shows in entry 3 of the main list.
    ASSERT_NE(Add(1, item_tbl_hat, 1, 0), nullptr);
    pkBar->SetMode(1);
    pkBar->SetSet(2);
    // The arguments are bag slot 0 and bar position 3, not an absolute slot; the bar turns the
    // position into slot 87 using the current mode and page.
    pkBar->RegisterBagItem(0, 3);
    EXPECT_NE(pkBar->GetSlotObject(87), nullptr);
    auto* pkMain = static_cast<CAppIconListData*>(CAppDataRegistry::GetInstance()->Find("DID_QUICKSLOTICONLIST"));
    ASSERT_NE(pkMain, nullptr);
    EXPECT_NE(pkMain->GetAt(3), nullptr);
}

// Both sides use the same set calls, but at sea the number is a page from 0 to 4, and on land it
// is how many extension rows are open beyond the main one.
TEST_F(QuickSlotSystemTest, SetsWrapAtSeaStopOnLandAndEachSideKeepsItsOwn)
{
    CAppQuickSlotSystem* pkBar = Bar();
    pkBar->SetMode(1);
    pkBar->SetSet(4);
    pkBar->NextSet();
    EXPECT_EQ(pkBar->GetPage(), 0);
    // The published number counts from 1 while GetPage counts from 0, so page 0 appears as 1 and
    // page 4 as 5.
    EXPECT_EQ(UInt("DID_QUICKSLOTSETINDEX"), 1u);
    pkBar->PrevSet();
    EXPECT_EQ(pkBar->GetPage(), 4);
    EXPECT_EQ(UInt("DID_QUICKSLOTSETINDEX"), 5u);
    // The command's argument is unchecked: past the last page it stays on the last one.
    pkBar->SetSet(9);
    EXPECT_EQ(pkBar->GetPage(), 4);
    // Leaves the sea side on page 2. The land changes that follow must not disturb it, which is
    // checked after the switch back.
    pkBar->SetSet(2);

    pkBar->SetMode(0);
    EXPECT_EQ(m_kServices.m_kShown["UID_EARTH_CHANGE_BT"], true);
    EXPECT_EQ(m_kServices.m_kShown["UID_SEA_CHANGE_BT"], false);
    // With four extension rows open, another NextSet has nothing left to open and stays at 4,
    // where the sea pages would wrap to 0.
    pkBar->SetSet(4);
    pkBar->NextSet();
    EXPECT_EQ(pkBar->GetLandRows(), 4);
    EXPECT_TRUE(m_kServices.m_kShown["UID_QUICKSLOTFORM4"]);
    pkBar->SetSet(1);
    EXPECT_TRUE(m_kServices.m_kShown["UID_QUICKSLOTFORM1"]);
    EXPECT_FALSE(m_kServices.m_kShown["UID_QUICKSLOTFORM2"]);
    // From one row the first call reaches 0 and the second stays there.
    pkBar->PrevSet();
    pkBar->PrevSet();
    EXPECT_EQ(pkBar->GetLandRows(), 0);
    pkBar->SetSet(3);

    pkBar->SetMode(1);
    EXPECT_EQ(pkBar->GetPage(), 2);
    // Going to sea hides the extension rows although the land side still remembers three of them.
    EXPECT_FALSE(m_kServices.m_kShown["UID_QUICKSLOTFORM1"]);
    pkBar->ToggleMode();
    EXPECT_EQ(pkBar->GetMode(), 0);
    EXPECT_EQ(pkBar->GetLandRows(), 3);
    pkBar->ToggleMode();
    EXPECT_EQ(pkBar->GetPage(), 2);
}

// Both values are limited to 0-4 on reading: 7 becomes 4 and -2 becomes 0. Destroying the bar
// writes the limited values back, so the file ends up corrected even if nobody changes a set.
TEST_F(QuickSlotSystemTest, SettingsFileIsClampedWhenReadAndWrittenAtTheEnd)
{
    struct Case
    {
        int32_t m_iLand;
        int32_t m_iSea;
        int32_t m_iRows;
        int32_t m_iPage;
    };
    const Case akCases[] = {{7, -2, 4, 0}, {2, 3, 2, 3}, {-1, 9, 0, 4}};
    for (const Case& kCase : akCases)
    {
        // Both values must be in the file before Bar() is called, because that call constructs the
        // bar that reads them.
        SetINI_Int(m_kSettings.c_str(), "QUICKSLOT", "LAND", kCase.m_iLand);
        SetINI_Int(m_kSettings.c_str(), "QUICKSLOT", "SEA", kCase.m_iSea);
        CAppQuickSlotSystem* pkBar = Bar();
        EXPECT_EQ(pkBar->GetLandRows(), kCase.m_iRows) << kCase.m_iLand;
        // The stored page can be read only in sea mode. The bar is then destroyed while at sea,
        // which also shows that the land value is saved whichever mode is active.
        pkBar->SetMode(1);
        EXPECT_EQ(pkBar->GetPage(), kCase.m_iPage) << kCase.m_iSea;
        CAppQuickSlotSystem::DestroyInstance();
        // The default of -9 lies outside 0-4, so an entry that was not written cannot pass for a
        // correct one.
        EXPECT_EQ(GetINI_Int(m_kSettings.c_str(), "QUICKSLOT", "LAND", -9), kCase.m_iRows);
        EXPECT_EQ(GetINI_Int(m_kSettings.c_str(), "QUICKSLOT", "SEA", -9), kCase.m_iPage);
    }
}

TEST_F(QuickSlotSystemTest, PlacingItemsSendsTheRequestOfTheirKind)
{
    CAppQuickSlotSystem* pkBar = Bar();
    // Opens the second land row, to which position 13 belongs.
    pkBar->SetSet(1);
    ASSERT_NE(Add(1, item_tbl_consume, 3, 4), nullptr);
    ASSERT_NE(Add(2, item_tbl_shell, 2, 5), nullptr);
    ASSERT_NE(Add(3, item_tbl_bullet, 1, 6), nullptr);
    ASSERT_NE(Add(4, item_tbl_hat, 1, 7), nullptr);
    struct Case
    {
        uint16_t m_usBagSlot;
        uint16_t m_usPosition;
        Log m_kLog;
    };
    // The id depends on the kind. The consumable (kind 4) and the bullet (kind 5) send their table
    // index, so bag slot 4 gives id 3; the hat (kind 0) sends its bag slot 7. Bag slot 8 is empty,
    // so nothing is sent and nothing is placed.
    const Case akCases[] = {
        {4, 0, {"place 4 3 0"}}, {5, 1, {}}, {6, 2, {"place 5 1 2"}}, {7, 13, {"place 0 7 13"}}, {8, 3, {}},
    };
    for (const Case& kCase : akCases)
    {
        pkBar->RegisterBagItem(kCase.m_usBagSlot, kCase.m_usPosition);
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_usBagSlot;
    }
    EXPECT_EQ(pkBar->GetSlotObject(0)->GetObjectKind(), GOK_LINK_CONSUME);
    // A shell is placed without a request.
    EXPECT_EQ(pkBar->GetSlotObject(1)->GetObjectKind(), GOK_LINK_CONSUME);
    EXPECT_EQ(pkBar->GetSlotObject(13)->GetObjectKind(), GOK_LINK_EQUIP);
    EXPECT_EQ(pkBar->GetSlotObject(3), nullptr);
    EXPECT_NE(pkBar->GetIcon(13), nullptr);
}

// The one passive skill the bar takes is known by its group: at level 3 its own code is "ck500003".
TEST_F(QuickSlotSystemTest, PassiveSkillsStayOffTheBarExceptTheOneGroup)
{
    CAppQuickSlotSystem* pkBar = Bar();
    CAppSkillObjectBase* pkPassive = AddSkill(5, 1, "ck100000", 1);
    CAppSkillObjectBase* pkAllowed = AddSkill(6, 2, "ck500000", 1, "ck500003");
    CAppSkillObjectBase* pkActive = AddSkill(7, 3, "ck200000", 0);
    // Another group whose level code happens to read as the shared group's code.
    CAppSkillObjectBase* pkLevelCodeOnly = AddSkill(8, 0, "ck100000", 1, "ck500000");
    ASSERT_STREQ(pkAllowed->GetSkillCode(), "ck500003");

    pkBar->RegisterSkill(pkPassive, 0);
    pkBar->RegisterSkill(pkLevelCodeOnly, 0);
    EXPECT_EQ(m_kServices.Take(), Log({"message QUITSLOT_RECORD_DONOT_MSG", "message QUITSLOT_RECORD_DONOT_MSG"}));
    EXPECT_EQ(pkBar->GetSlotObject(0), nullptr);

    pkBar->RegisterSkill(pkAllowed, 1);
    pkBar->RegisterSkill(pkActive, 2);
    // Skills are sent as kind 1 with their slot number, so skill 6 on bar slot 1 becomes "place 1
    // 6 1".
    EXPECT_EQ(m_kServices.Take(), Log({"place 1 6 1", "place 1 7 2"}));
    EXPECT_EQ(pkBar->FindSkillSlot(pkActive), 2);

    pkBar->UseSlot(2);
    EXPECT_EQ(m_kServices.Take(), Log({"use skill 7 on 77"}));
    // A skill going away takes its slot with it (the server is told).
    pkBar->RemoveSkill(pkActive);
    EXPECT_EQ(m_kServices.Take(), Log({"remove 2"}));
    EXPECT_EQ(pkBar->GetSlotObject(2), nullptr);
}

// The skill window's changes on the icons of a skill's links: its cooldown, the second timer of every skill link, the
// armed mark, and the selection, which marks the skill's links, keeps their cooldown and unmarks the others.
TEST_F(QuickSlotSystemTest, SkillLinkIconsShowTheSkillWindowsCooldownsTogglesAndSelection)
{
    CAppQuickSlotSystem* pkBar = Bar();
    CAppSkillObjectBase* pkFirst = AddSkill(7, 3, "ck200000", 0);
    CAppSkillObjectBase* pkSecond = AddSkill(8, 2, "ck300000", 0);
    pkBar->RegisterSkill(pkFirst, 0);
    pkBar->RegisterSkill(pkSecond, 1);
    m_kServices.Take();
    // These pointers hold only until the bar rebuilds its icons. After RefreshSlots below, the
    // first one is fetched again and the second is no longer used.
    CAppIconData* pkFirstIcon = pkBar->GetIcon(0);
    CAppIconData* pkSecondIcon = pkBar->GetIcon(1);
    ASSERT_NE(pkFirstIcon, nullptr);
    ASSERT_NE(pkSecondIcon, nullptr);
    float fTotal = 0.0f;
    float fElapsed = 0.0f;

    // The skill gets the cooldown first, because SetSkillCooldown is given only the skill and
    // takes the times from it.
    pkFirst->SetCooldown(4.0f, 1.0f);
    pkBar->SetSkillCooldown(pkFirst);
    pkFirstIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 4.0f);
    EXPECT_FLOAT_EQ(fElapsed, 1.0f);
    pkSecondIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 0.0f) << "another skill's link keeps its own";

    pkBar->SetSkillCooldownAll(0.5f);
    for (CAppIconData* pkIcon : {pkFirstIcon, pkSecondIcon})
    {
        pkIcon->GetSecondCoolTime(fTotal, fElapsed);
        EXPECT_FLOAT_EQ(fTotal, 0.5f);
    }

    pkBar->SetSkillToggled(pkSecond, true);
    EXPECT_TRUE(pkSecondIcon->IsToggled());
    EXPECT_FALSE(pkFirstIcon->IsToggled());

    pkBar->SetSkillSelected(pkFirst, true);
    EXPECT_TRUE(pkFirstIcon->IsSelected());
    EXPECT_FALSE(pkSecondIcon->IsSelected());
    pkFirstIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 4.0f) << "a selected skill still shows the cooldown it is waiting for";
    EXPECT_FLOAT_EQ(fElapsed, 1.0f);

    // The rebuilt icon shows the same: the window's selection and the link's cooldown.
    m_kServices.m_pkSelected = pkFirst;
    pkBar->RefreshSlots();
    pkFirstIcon = pkBar->GetIcon(0);
    ASSERT_NE(pkFirstIcon, nullptr);
    EXPECT_TRUE(pkFirstIcon->IsSelected());
    pkFirstIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 4.0f);
    m_kServices.m_pkSelected = nullptr;
    // A null skill selects nothing, which clears the mark from the links that had it.
    pkBar->SetSkillSelected(nullptr, false);
    EXPECT_FALSE(pkFirstIcon->IsSelected());
}

// Toggle skills switched on keep their mark however many there are, beside the armed skill's, also when the bar
// rebuilds its icons.
TEST_F(QuickSlotSystemTest, ToggleSkillsAndTheArmedSkillKeepTheirMarksThroughARefresh)
{
    CAppQuickSlotSystem* pkBar = Bar();
    // The first two skills are toggle skills of type 2. The third is an ordinary active one, which
    // can get the mark only by being armed.
    CAppSkillObjectBase* apkSkills[3] = {AddSkill(7, 3, "ck200000", 2), AddSkill(8, 2, "ck300000", 2),
                                         AddSkill(9, 1, "ck400000", 0)};
    for (uint16_t i = 0; i < 3; ++i)
        pkBar->RegisterSkill(apkSkills[i], i);
    m_kServices.Take();
    // A missing icon counts as unmarked, so a lost icon shows up as a wrong vector instead of a
    // null access.
    const auto Toggled = [&]()
    {
        std::vector<bool> kMarks;
        for (int32_t i = 0; i < 3; ++i)
            kMarks.push_back(pkBar->GetIcon(i) && pkBar->GetIcon(i)->IsToggled());
        return kMarks;
    };
    // The state is stored in the skill before the bar is told. SetSkillUsable brings it to the
    // existing icons, and since it stays in the skill, icons built later show it too.
    const auto SwitchToggle = [&](CAppSkillObjectBase* pkSkill, bool bOn)
    {
        pkSkill->SetToggled(bOn);
        pkSkill->SetLinkToggle(bOn);
        pkBar->SetSkillUsable(pkSkill);
    };

    SwitchToggle(apkSkills[0], true);
    SwitchToggle(apkSkills[1], true);
    EXPECT_EQ(Toggled(), (std::vector<bool>{true, true, false}));
    // 9 is the third skill's slot number. The services' value serves later rebuilds, while the
    // SetSkillToggled call marks the icon that exists now, so both are needed for the mark to
    // last.
    m_kServices.m_ucArmed = 9;
    pkBar->SetSkillToggled(apkSkills[2], true);
    EXPECT_EQ(Toggled(), (std::vector<bool>{true, true, true})) << "arming leaves the toggle skills marked";
    pkBar->RefreshSlots();
    EXPECT_EQ(Toggled(), (std::vector<bool>{true, true, true})) << "rebuilt icons show both kinds of mark";

    m_kServices.m_ucArmed = 255;
    // A null skill disarms. The icon mark is shared by armed and switched-on skills, so the bar
    // has to keep it on the two that are still switched on.
    pkBar->SetSkillToggled(nullptr, false);
    EXPECT_EQ(Toggled(), (std::vector<bool>{true, true, false}));
    SwitchToggle(apkSkills[0], false);
    pkBar->RefreshSlots();
    EXPECT_EQ(Toggled(), (std::vector<bool>{false, true, false}));
    // A link made while the skill is on starts with its state.
    pkBar->RegisterSkill(apkSkills[1], 5);
    EXPECT_TRUE(pkBar->GetIcon(5)->IsToggled());
}

// Icon entries exist for icon numbers 0-59 only: storing elsewhere deletes the icon and says so.
TEST_F(QuickSlotSystemTest, IconEntriesAreSetAndRemovedWithinTheBarsIconNumbers)
{
    CAppQuickSlotSystem* pkBar = Bar();
    // The edges of the first row, the first entry of the second, and the last entry of all.
    for (int32_t iIcon : {0, 11, 12, 59})
    {
        SCOPED_TRACE(iIcon);
        auto* pkIcon = new CAppIconData(-1);
        // The bar takes over the icon. RemoveIcon disposes of it, so pkIcon must not be used after
        // that call.
        ASSERT_TRUE(pkBar->SetIcon(iIcon, pkIcon));
        EXPECT_EQ(pkBar->GetIcon(iIcon), pkIcon);
        pkBar->RemoveIcon(iIcon);
        EXPECT_EQ(pkBar->GetIcon(iIcon), nullptr);
    }
    // 119 is a valid slot number but not an icon number: sea slots are drawn through icons 0-11.
    for (int32_t iIcon : {-1, 60, 119})
    {
        SCOPED_TRACE(iIcon);
        EXPECT_FALSE(pkBar->SetIcon(iIcon, new CAppIconData(-1)));
        pkBar->RemoveIcon(iIcon);
        EXPECT_EQ(pkBar->GetIcon(iIcon), nullptr);
    }
}

TEST_F(QuickSlotSystemTest, SwappingWithAnEmptySlotMovesTheObject)
{
    CAppQuickSlotSystem* pkBar = Bar();
    ASSERT_NE(Add(1, item_tbl_hat, 1, 0), nullptr);
    ASSERT_NE(Add(2, item_tbl_consume, 2, 1), nullptr);
    pkBar->RegisterBagItem(0, 0);
    pkBar->RegisterBagItem(1, 1);
    m_kServices.Take();

    // Both slots are removed before anything is placed, even the empty one. The hat then goes out
    // again with its own kind and bag slot: kind 0, id 0, new slot 5.
    pkBar->SwapSlots(0, 5);
    EXPECT_EQ(m_kServices.Take(), Log({"remove 0", "remove 5", "place 0 0 5"}));
    EXPECT_EQ(pkBar->GetSlotObject(0), nullptr);
    ASSERT_NE(pkBar->GetSlotObject(5), nullptr);
    EXPECT_EQ(pkBar->GetSlotObject(5)->GetObjectKind(), GOK_LINK_EQUIP);

    // With both slots filled, the first slot's object is placed first, the hat into slot 1, and
    // then the consumable into slot 5 with its table index 2 as id.
    pkBar->SwapSlots(5, 1);
    EXPECT_EQ(m_kServices.Take(), Log({"remove 5", "remove 1", "place 0 0 1", "place 4 2 5"}));
    EXPECT_EQ(pkBar->GetSlotObject(1)->GetObjectKind(), GOK_LINK_EQUIP);
    EXPECT_EQ(pkBar->GetSlotObject(5)->GetObjectKind(), GOK_LINK_CONSUME);

    // An empty first slot moves nothing.
    pkBar->SwapSlots(7, 1);
    EXPECT_TRUE(m_kServices.Take().empty());
}

TEST_F(QuickSlotSystemTest, UsingAConsumableLinkLinksAmmunitionAndUsesTheRest)
{
    CAppQuickSlotSystem* pkBar = Bar();
    ASSERT_NE(Add(1, item_tbl_bullet, 1, 6), nullptr);
    ASSERT_NE(Add(2, item_tbl_consume, 2, 3), nullptr);
    pkBar->RegisterBagItem(6, 0);
    pkBar->RegisterBagItem(3, 1);
    m_kServices.Take();

    // Using a bullet link sends the bag slot of the stack, 6, to LinkAmmo and does not consume
    // anything. The consumable in slot 1 goes to UseConsumableLink instead.
    pkBar->UseSlot(0);
    EXPECT_EQ(m_kServices.Take(), Log({"link ammo 6 18"}));
    pkBar->UseSlot(1);
    EXPECT_EQ(m_kServices.Take(), Log({"use consumable"}));
    // Slot 2 is empty and slot 200 lies past the last slot, 119; both uses are ignored without a
    // message.
    pkBar->UseSlot(2);
    pkBar->UseSlot(200);
    EXPECT_TRUE(m_kServices.Take().empty());
}

TEST_F(QuickSlotSystemTest, ConsumableIconsShowTheLinkMarkCooldownAndUsability)
{
    CAppQuickSlotSystem* pkBar = Bar();
    CAppItemBase* pkBullets = Add(1, item_tbl_bullet, 1, 6, 30);
    CAppItemBase* pkPotion = Add(2, item_tbl_consume, 2, 3, 5);
    ASSERT_NE(pkBullets, nullptr);
    ASSERT_NE(pkPotion, nullptr);
    // The ammunition link, the cooldown and the usability answer are all set before the items are
    // registered, so the checks below cover what a newly built icon picks up by itself.
    m_pkInven->SetAmmoLink(0, item_tbl_bullet, 1);
    pkPotion->SetCoolTime(10.0f, 4.0f);
    m_kServices.m_bCanUse = false;
    pkBar->RegisterBagItem(6, 0);
    pkBar->RegisterBagItem(3, 1);

    const CAppIconData* pkBulletIcon = pkBar->GetIcon(0);
    const CAppIconData* pkPotionIcon = pkBar->GetIcon(1);
    ASSERT_NE(pkBulletIcon, nullptr);
    ASSERT_NE(pkPotionIcon, nullptr);
    EXPECT_TRUE(pkBulletIcon->IsMarked());
    EXPECT_FALSE(pkPotionIcon->IsMarked());
    float fTotal = 0.0f;
    float fElapsed = 0.0f;
    pkPotionIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 10.0f);
    EXPECT_FLOAT_EQ(fElapsed, 4.0f);
    // An item that cannot be used now is drawn at half brightness, seen here in the green channel.
    EXPECT_FLOAT_EQ(pkPotionIcon->GetColor().g, 0.5f);

    // The group's cooldown restarts on the visible links of that group only.
    pkBar->SetItemCooldown(pkPotion->GetCooldownGroup(), 30.0f);
    // The icon is fetched again instead of reusing pkPotionIcon, so the check holds whether the
    // bar updated the icon or replaced it. The elapsed time starts over from the earlier 4 seconds
    // to 0.
    pkBar->GetIcon(1)->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 30.0f);
    EXPECT_FLOAT_EQ(fElapsed, 0.0f);
}

TEST_F(QuickSlotSystemTest, TheDownloadedSlotListRestoresWithoutRequests)
{
    CAppQuickSlotSystem* pkBar = Bar();
    pkBar->SetSet(4);
    ASSERT_NE(Add(1, item_tbl_hat, 1, 9), nullptr);
    ASSERT_NE(Add(2, item_tbl_consume, 3, 2), nullptr);
    ASSERT_NE(Add(3, item_tbl_bullet, 1, 4), nullptr);
    AddSkill(12, 1, "ck200000", 0);
    // Each entry is kind, id, slot, with the same kinds and ids that the place requests use. {0,
    // 9, 0} is the hat in bag slot 9 on bar slot 0, and {1, 12, 50} is skill 12 on slot 50.
    const std::vector<CAppQuickSlotEntry> kEntries = {
        {0, 9, 0},
        {4, 3, 1},
        {5, 1, 2},
        {1, 12, 50},
        // Nothing behind these: an unknown index, kind, skill, and a slot past the bar.
        {0, 99, 3},
        {9, 1, 4},
        {1, 40, 5},
        {4, 3, 300},
    };
    pkBar->RestoreSlots(kEntries);
    // The list describes what the server already holds, so restoring it must not send it back.
    EXPECT_TRUE(m_kServices.Take().empty());
    const int32_t aiKinds[] = {GOK_LINK_EQUIP, GOK_LINK_CONSUME, GOK_LINK_CONSUME};
    for (uint16_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(pkBar->GetSlotObject(i), nullptr) << i;
        EXPECT_EQ(pkBar->GetSlotObject(i)->GetObjectKind(), aiKinds[i]);
    }
    ASSERT_NE(pkBar->GetSlotObject(50), nullptr);
    EXPECT_EQ(pkBar->GetSlotObject(50)->GetObjectKind(), GOK_LINK_SKILL);
    for (uint16_t i = 3; i < 6; ++i)
        EXPECT_EQ(pkBar->GetSlotObject(i), nullptr) << i;
}

TEST_F(QuickSlotSystemTest, ItemChangesFollowTheBagAndDeletedItemsLeaveNoLink)
{
    CAppQuickSlotSystem* pkBar = Bar();
    CAppItemBase* pkFirst = Add(1, item_tbl_consume, 3, 2, 4);
    ASSERT_NE(Add(2, item_tbl_consume, 3, 5, 6), nullptr);
    ASSERT_NE(Add(3, item_tbl_hat, 1, 9), nullptr);
    ASSERT_NE(pkFirst, nullptr);
    pkBar->RegisterBagItem(2, 0);
    pkBar->RegisterBagItem(9, 1);
    m_kServices.Take();
    ASSERT_NE(pkBar->GetIcon(0), nullptr);
    // The link stands for the item's table index, not for one stack, so its count is the sum over
    // the bag: 4 + 6 = 10.
    EXPECT_EQ(pkBar->GetIcon(0)->m_uiCount, 10u);

    // One stack goes: the link stays and counts the other.
    CAppItemBase* pkGone = m_pkInven->DetachItem(1);
    pkBar->OnItemChanged(3, pkGone);
    delete pkGone;
    EXPECT_TRUE(m_kServices.Take().empty());
    ASSERT_NE(pkBar->GetIcon(0), nullptr);
    EXPECT_EQ(pkBar->GetIcon(0)->m_uiCount, 6u);

    // The last stack goes: the slot is removed at the server.
    pkGone = m_pkInven->DetachItem(2);
    pkBar->OnItemChanged(3, pkGone);
    delete pkGone;
    EXPECT_EQ(m_kServices.Take(), Log({"remove 0"}));
    EXPECT_EQ(pkBar->GetSlotObject(0), nullptr);

    // An equipment item deleted by the inventory takes its link along, without a request.
    EXPECT_TRUE(m_pkInven->DeleteItem(3));
    EXPECT_EQ(pkBar->GetSlotObject(1), nullptr);
    EXPECT_EQ(pkBar->GetIcon(1), nullptr);
    EXPECT_TRUE(m_kServices.Take().empty());
}

// The world, the commands posted by name and the pet system's messages and requests, as text.
class RecordingBarPetServices : public CAppPetServicesStub
{
public:
    RecordingBarPetServices() { Set(this); }
    ~RecordingBarPetServices() override { Set(nullptr); }
    bool HasAvatar() override { return true; }
    std::int32_t GetWorldType() override { return m_iWorld; }
    void ShowCenterMessage(const char* pcKey) override { m_pkLog->push_back(std::string("centre ") + pcKey); }
    void PostCommand(const char* pcName) override { m_pkLog->push_back(std::string("post ") + pcName); }
    void RequestWeaponSet(std::int32_t iSet) override { m_pkLog->push_back("weapon set " + std::to_string(iSet)); }
    std::int32_t m_iWorld = 0;
    // Must be set before the first recorded call, because it starts out null. The tests point it
    // at the quick-slot services' log, which puts the calls of both services into one sequence.
    std::vector<std::string>* m_pkLog = nullptr;
};

TEST_F(QuickSlotSystemTest, PetCommandSlotsFollowTheCommandBarsActions)
{
    // Declared before the command bar is first used, and both pet singletons are destroyed at the
    // end of the test, while this object is still installed.
    RecordingBarPetServices kPet;
    kPet.m_pkLog = &m_kServices.m_kLog;
    CAppQuickSlotSystem* pkBar = Bar();
    CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstance();
    // The download comes before the stage binds its UI: the slots wait for the actions, and nothing is sent.
    pkBar->RestoreSlots({{CAppQuickSlotSystem::PLACE_PET_COMMAND, 21, 5},
                         {CAppQuickSlotSystem::PLACE_PET_COMMAND, 5, 7},
                         {CAppQuickSlotSystem::PLACE_PET_COMMAND, 23, 8}});
    EXPECT_EQ(pkBar->GetSlotObject(5), nullptr);
    // Creates the actions and links the remembered slots: action 21 to slot 5 and action 5 to slot
    // 7. No action exists for 23, so slot 8 stays empty.
    pkCommands->BindUI();
    ASSERT_NE(pkBar->GetSlotObject(5), nullptr);
    EXPECT_NE(pkBar->GetSlotObject(7), nullptr);
    EXPECT_EQ(pkBar->GetSlotObject(8), nullptr);
    EXPECT_EQ(pkBar->GetLinkedObject(pkBar->GetSlotObject(5)),
              static_cast<CAppGameObjectBase*>(pkCommands->GetAction(21)));
    EXPECT_EQ(m_kServices.Take(), Log());

    // On land the summon goes to the pet system, the weapon set to its request; at sea only the pick-up runs.
    pkBar->UseSlot(5);
    pkBar->UseSlot(7);
    // World 2 is the sea. Slot 5, which answered on land with the missing-pet message, now does
    // nothing.
    kPet.m_iWorld = 2;
    pkBar->UseSlot(5);
    for (std::int32_t iAction : {0, 2, 8, 23, -1})
        pkCommands->UseAction(iAction);
    EXPECT_EQ(m_kServices.Take(), Log({"centre PET_NO_EQUIP_MSG1", "weapon set 1", "post CID_AUTOPICKUPITEM"}));

    // A drop on sea page 2 lands in the page's absolute slot, replacing what was there.
    pkBar->SetMode(CAppQuickSlotSystem::MODE_SEA);
    pkBar->SetSet(2);
    // Position 3 on page 2 is slot 87. The first drop finds it empty and only sends a place; the
    // second has to remove action 21 before it places action 22.
    pkCommands->PlaceInQuickSlot(21, 3);
    pkCommands->PlaceInQuickSlot(22, 3);
    EXPECT_EQ(m_kServices.Take(), Log({"place 3 21 87", "remove 87", "place 3 22 87"}));

    // The stage's end takes the actions and their links with them.
    pkCommands->Clear();
    EXPECT_EQ(pkBar->GetSlotObject(5), nullptr);
    EXPECT_EQ(pkBar->GetSlotObject(87), nullptr);
    EXPECT_EQ(pkCommands->GetAction(21), static_cast<CAppNormalActionObject*>(nullptr));
    // Building the actions again does not bring the link back, because Clear also forgot which
    // slots were remembered.
    pkCommands->BindUI();
    EXPECT_EQ(pkBar->GetSlotObject(5), nullptr);
    // The fixture's TearDown does not know the pet singletons, so the test destroys them itself,
    // while the data registries still exist.
    CAppPetCommandBar::DestroyInstance();
    CAppPetSystem::DestroyInstance();
}

namespace
{
// The world and the social-action requests of the item-use road, recorded into the bar test's log.
class SocialActionUseServices : public CAppItemUseServicesStub
{
public:
    // Keeps a reference to the log, so it must not outlive the fixture's services. The tests
    // declare it as a local, which also uninstalls it at the end of each test.
    explicit SocialActionUseServices(RecordingQuickSlotServices& kLog) : m_kLog(kLog) { Install(); }
    ~SocialActionUseServices() override { Uninstall(); }
    int32_t GetWorld() override { return m_iWorld; }
    void SendSocialAction(uint16_t usAction) override { m_kLog.Add("social " + std::to_string(usAction)); }
    void PlayAvatarSocialAction(uint16_t usAction) override { m_kLog.Add("avatar plays " + std::to_string(usAction)); }

    RecordingQuickSlotServices& m_kLog;
    int32_t m_iWorld = WORLD_LAND;
};
} // namespace

// Performing an action tells the server and plays it on the avatar, on land only; numbers outside 0-13 do nothing;
// the action command does nothing at sea either way.
// The command bar's selected and armed marks of a pet skill slot show on the quick slots that link that slot's
// action, and leave the other pet-command slots; slot 255 clears them.
TEST_F(QuickSlotSystemTest, PetSkillMarksOfTheCommandBarShowOnTheirQuickSlots)
{
    RecordingBarPetServices kPet;
    kPet.m_pkLog = &m_kServices.m_kLog;
    CAppQuickSlotSystem* pkBar = Bar();
    CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstance();
    // Actions 11 and 12 belong to pet skill slots 0 and 1. They are linked to quick slots 3 and 4,
    // so the icons fetched below stand for skill slots 0 and 1.
    pkBar->RestoreSlots(
        {{CAppQuickSlotSystem::PLACE_PET_COMMAND, 11, 3}, {CAppQuickSlotSystem::PLACE_PET_COMMAND, 12, 4}});
    pkCommands->BindUI();
    CAppIconData* pkFirst = pkBar->GetIcon(3);
    CAppIconData* pkSecond = pkBar->GetIcon(4);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);

    // The first argument picks the mark, 0 for selected and 1 for armed, and the second the pet
    // skill slot. Slot 1 means action 12, hence the icon in quick slot 4.
    pkCommands->MarkSkillSlot(0, 1);
    EXPECT_FALSE(pkFirst->IsSelected());
    EXPECT_TRUE(pkSecond->IsSelected());
    pkCommands->MarkSkillSlot(1, 0);
    EXPECT_TRUE(pkFirst->IsToggled());
    EXPECT_FALSE(pkSecond->IsToggled());
    EXPECT_TRUE(pkSecond->IsSelected()) << "the armed mark leaves the selection";
    // Rebuilt icons (a set change, a cooldown refresh) show the marks again.
    pkBar->RefreshSlots();
    pkFirst = pkBar->GetIcon(3);
    pkSecond = pkBar->GetIcon(4);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_TRUE(pkFirst->IsToggled());
    EXPECT_FALSE(pkFirst->IsSelected());
    EXPECT_TRUE(pkSecond->IsSelected());
    EXPECT_FALSE(pkSecond->IsToggled());
    // So do the command bar's own pet skill icons when the pet's skills change.
    pkCommands->RefreshSkillIcons();
    const CAppIconListData* pkActs = pkCommands->GetListOf(11);
    ASSERT_NE(pkActs, nullptr);
    ASSERT_NE(pkActs->GetAt(11), nullptr);
    ASSERT_NE(pkActs->GetAt(12), nullptr);
    EXPECT_TRUE(pkActs->GetAt(11)->IsToggled());
    EXPECT_TRUE(pkActs->GetAt(12)->IsSelected());
    EXPECT_FALSE(pkActs->GetAt(13)->IsSelected() || pkActs->GetAt(13)->IsToggled());
    // The two marks are cleared separately; 255 for one of them leaves the other as it is.
    pkCommands->MarkSkillSlot(0, 255);
    pkCommands->MarkSkillSlot(1, 255);
    EXPECT_FALSE(pkSecond->IsSelected());
    EXPECT_FALSE(pkFirst->IsToggled());
    EXPECT_EQ(m_kServices.Take(), Log());
    pkCommands->Clear();
    CAppPetCommandBar::DestroyInstance();
    CAppPetSystem::DestroyInstance();
}

TEST_F(QuickSlotSystemTest, SocialActionsArePerformedOnLandOnly)
{
    SocialActionUseServices kUse(m_kServices);
    CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstance();
    // The expected return value is not listed separately: PerformAction must return true in just
    // those cases whose log is not empty.
    struct Case
    {
        int32_t m_iWorld;
        int32_t m_iAction;
        Log m_kLog;
    } const akCases[] = {
        {CAppItemUseWorldServices::WORLD_LAND, 13, {"social 13", "avatar plays 13"}},
        {CAppItemUseWorldServices::WORLD_LAND, 0, {"social 0", "avatar plays 0"}},
        {CAppItemUseWorldServices::WORLD_LAND, 14, {}},
        {CAppItemUseWorldServices::WORLD_LAND, -1, {}},
        {CAppItemUseWorldServices::WORLD_SEA, 13, {}},
        {CAppItemUseWorldServices::WORLD_PORT, 13, {}},
    };
    for (const Case& kCase : akCases)
    {
        kUse.m_iWorld = kCase.m_iWorld;
        EXPECT_EQ(pkActions->PerformAction(kCase.m_iAction), !kCase.m_kLog.empty());
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_iWorld << "/" << kCase.m_iAction;
    }
    CAppSocialActionSystem::DestroyInstance();
}

// A slot the download links to an action is remembered while the actions do not exist and linked when they are
// made; using it performs the action. Leaving the world drops the links with the objects (the bar keeps no
// dangling link) and forgets the slots, so the next entry starts empty. A drop on the sea page sends kind 2 for the
// page's absolute slot.
TEST_F(QuickSlotSystemTest, SocialActionLinksSurviveTheBuildAndGoWithTheActions)
{
    SocialActionUseServices kUse(m_kServices);
    CAppQuickSlotSystem* pkBar = Bar();
    CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstance();
    auto* pkIcons = static_cast<CAppIconListData*>(CAppDataRegistry::GetInstance()->Find("DID_SOCIALACTIONLIST"));
    ASSERT_EQ(pkIcons, pkActions->GetIconList());
    ASSERT_EQ(pkIcons->GetSize(), 14u);

    // Only the first entry is remembered. Action 14 is past the last action, 13, and slot 200 is
    // past the last bar slot, so the link map holds nothing but slot 5 with action 11.
    pkBar->RestoreSlots({{2, 11, 5}, {2, 14, 6}, {2, 3, 200}});
    EXPECT_EQ(pkBar->GetSlotObject(5), nullptr);
    EXPECT_EQ(pkActions->GetQuickSlotLinks(), (std::map<uint16_t, int32_t>{{5, 11}}));
    // Dropping an action before the objects exist does nothing.
    pkActions->AssignToQuickSlot(1, 2);
    EXPECT_EQ(m_kServices.Take(), Log());

    // Makes the 14 action objects and links the remembered slot to action 11. No request goes out,
    // since the link came from the server.
    pkActions->BuildActionList();
    EXPECT_EQ(pkIcons->GetUsedCount(), 14u);
    EXPECT_EQ(pkActions->GetAction(14), nullptr);
    const CAppGameObjectBase* pkLink = pkBar->GetSlotObject(5);
    ASSERT_NE(pkLink, nullptr);
    EXPECT_EQ(pkLink->GetObjectKind(), GOK_LINK_SOCIAL_ACTION);
    EXPECT_EQ(pkBar->GetLinkedObject(pkLink), pkActions->GetAction(11));
    EXPECT_EQ(m_kServices.Take(), Log());
    pkBar->UseSlot(5);
    EXPECT_EQ(m_kServices.Take(), Log({"social 11", "avatar plays 11"}));

    pkBar->SetMode(1);
    pkBar->SetSet(2);
    pkActions->AssignToQuickSlot(4, 3);
    // A sea page ends at position 11, so this drop has no slot and sends nothing; the single
    // request comes from the drop before it.
    pkActions->AssignToQuickSlot(4, 12);
    EXPECT_EQ(m_kServices.Take(), Log({"place 2 4 87"}));
    EXPECT_EQ(pkBar->GetLinkedObject(pkBar->GetSlotObject(87)), pkActions->GetAction(4));

    // The remembered slots have to go along with the objects, or the second build would link slot
    // 5 again.
    pkActions->ClearActions();
    EXPECT_EQ(pkBar->GetSlotObject(5), nullptr);
    EXPECT_EQ(pkBar->GetSlotObject(87), nullptr);
    EXPECT_TRUE(pkActions->GetQuickSlotLinks().empty());
    pkActions->BuildActionList();
    EXPECT_EQ(pkBar->GetSlotObject(5), nullptr);
    CAppSocialActionSystem::DestroyInstance();
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_SOCIALACTIONLIST"), nullptr);
}

namespace
{
// Every notification of one icon list as "event index".
class ListWatcher : public CAppDataObserver
{
public:
    // Looks the list up once, at construction, so the list must already be registered. An unknown
    // name leaves m_pkList null and attaches nothing; the test checks the pointers before using
    // them.
    explicit ListWatcher(const char* pcList) : m_pkList(CAppDataRegistry::GetInstance()->Find(pcList))
    {
        if (m_pkList)
            m_pkList->AddObserver(this);
    }
    // The base detaches from the list, and the list from the watcher when it goes first.
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void*) override
    {
        m_kLog.push_back(std::to_string(iEvent) + " " + std::to_string(uiIndex));
    }
    Log Take()
    {
        Log kLog;
        kLog.swap(m_kLog);
        return kLog;
    }
    CAppDataItem* m_pkList;
    Log m_kLog;
};

class ArrayStartServices : public RecordingBarPetServices
{
public:
    void SetIconArrayStart(const char* pcArray, std::int32_t iFirst) override
    {
        m_pkLog->push_back(std::string("start ") + pcArray + " " + std::to_string(iFirst));
    }
};
} // namespace

// Binding sets the three arrays' first indices and puts each action's icon at its id in its list (19 and 20 in
// none); a use flashes the icon in its list (event 3) even where the world lets the action do nothing, an id
// without an object flashes nothing; the pet-skill marks move between icons 11-15; the end of the stage empties
// the lists.
TEST_F(QuickSlotSystemTest, CommandBarIconsSitInTheirListsAndFlashOnUse)
{
    ArrayStartServices kPet;
    kPet.m_pkLog = &m_kServices.m_kLog;
    // Must come before the watchers, because creating the command bar registers the four lists
    // they look up.
    CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstance();
    ListWatcher kNormal(CAppPetCommandBar::NORMAL_LIST);
    ListWatcher kAct(CAppPetCommandBar::PET_ACT_LIST);
    ListWatcher kAI(CAppPetCommandBar::PET_AI_LIST);
    ListWatcher kMgr(CAppPetCommandBar::PET_MGR_LIST);
    ASSERT_TRUE(kNormal.m_pkList && kAct.m_pkList && kAI.m_pkList && kMgr.m_pkList);
    pkCommands->UseAction(2);
    EXPECT_TRUE(kNormal.Take().empty());

    pkCommands->BindUI();
    // Each array is told the index at which its icons begin, since actions keep their ids as list
    // indices. The first pet action sits at 8, not at 0.
    EXPECT_EQ(m_kServices.Take(), Log({"start UID_PETACTCMD_ICONARRAY 8", "start UID_PETAICMD_ICONARRAY 16",
                                       "start UID_PETMGRCMD_ICONARRAY 21"}));
    const auto Used = [](const ListWatcher& kWatcher)
    {
        std::vector<int32_t> kSlots;
        const auto* pkList = static_cast<const CAppIconListData*>(kWatcher.m_pkList);
        for (uint32_t i = 0; i < pkList->GetSize(); ++i)
            if (pkList->GetAt(i))
                kSlots.push_back(static_cast<int32_t>(i));
        return kSlots;
    };
    EXPECT_EQ(Used(kNormal), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Used(kAct), (std::vector<int32_t>{8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(Used(kAI), (std::vector<int32_t>{16, 17, 18}));
    EXPECT_EQ(Used(kMgr), (std::vector<int32_t>{21, 22}));
    // Discards the notifications caused by filling the lists, so that the next Take calls show the
    // flashes alone.
    kNormal.Take(), kAct.Take(), kAI.Take(), kMgr.Take();

    kPet.m_iWorld = 2;
    // At sea all the listed ids with an object flash, although only the pick-up does something. Id
    // 20 has no icon in any list and still notifies the pet AI list; id 23 has no object and
    // notifies none.
    for (std::int32_t iAction : {0, 2, 9, 20, 22, 23})
        pkCommands->UseAction(iAction);
    EXPECT_EQ(kNormal.Take(), Log({"3 0", "3 2"}));
    EXPECT_EQ(kAct.Take(), Log({"3 9"}));
    EXPECT_EQ(kAI.Take(), Log({"3 20"}));
    EXPECT_EQ(kMgr.Take(), Log({"3 22"}));
    EXPECT_EQ(m_kServices.Take(), Log({"post CID_AUTOPICKUPITEM"}));

    // Collects the ids from 11 to 15 that carry one mark: the armed one when the argument is true,
    // the selected one when it is false.
    const auto Marks = [&](bool bToggled)
    {
        std::vector<int32_t> kOn;
        for (uint32_t i = 11; i <= 15; ++i)
        {
            const CAppIconData* pkIcon = static_cast<const CAppIconListData*>(kAct.m_pkList)->GetAt(i);
            if (pkIcon && (bToggled ? pkIcon->IsToggled() : pkIcon->IsSelected()))
                kOn.push_back(static_cast<int32_t>(i));
        }
        return kOn;
    };
    // Pet skill slot n is icon 11 + n, so selecting slot 1 marks icon 12 and arming slot 4 marks
    // icon 15.
    pkCommands->MarkSkillSlot(0, 1);
    pkCommands->MarkSkillSlot(1, 4);
    EXPECT_EQ(Marks(false), std::vector<int32_t>{12});
    EXPECT_EQ(Marks(true), std::vector<int32_t>{15});
    pkCommands->MarkSkillSlot(0, 255);
    EXPECT_TRUE(Marks(false).empty());
    EXPECT_EQ(Marks(true), std::vector<int32_t>{15});

    pkCommands->Clear();
    EXPECT_TRUE(Used(kNormal).empty());
    EXPECT_TRUE(Used(kMgr).empty());
    // The refresh skips the missing objects.
    pkCommands->RefreshSkillIcons();
    EXPECT_TRUE(Used(kAct).empty());
    // The lists go before their watchers here, which detaches the watchers. Their m_pkList
    // pointers are not cleared, so Used and Marks must not be called after this point.
    CAppPetCommandBar::DestroyInstance();
    CAppPetSystem::DestroyInstance();
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(CAppPetCommandBar::PET_ACT_LIST), nullptr);
}
