// Item activation and the consumables' use rules against a recording fake of the world and a fixed generator.
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppCharacterTables.h"
#include "AppItemKind.h"
#include "AppSkillTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemUseServicesStub.h"
#include "CAppRandomBoxSystem.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

// Records everything shown, sent and opened as a text, in call order; confirmation boxes are numbered from 1.
class RecordingUseServices : public CAppItemUseServicesStub
{
public:
    // Installing in the constructor means the fixture's member answers for the item use before
    // SetUp runs. Uninstall is not tied to one object, so destroying a second recorder also
    // removes the first; tests that assign a fresh one must call Install again.
    RecordingUseServices() { Install(); }
    ~RecordingUseServices() override { Uninstall(); }

    void ShowMessage(const char* pcKey, const char* pcArgument) override
    {
        // A null argument adds nothing, not even a blank, so a message without argument and one
        // with an argument give different lines.
        Add(std::string("message ") + pcKey + (pcArgument ? std::string(" ") + pcArgument : std::string()));
    }
    void ShowCenterMessage(const char* pcKey) override { Add(std::string("centre ") + pcKey); }
    void ShowBox(const char* pcKey, const char*) override { Add(std::string("box ") + pcKey); }
    int32_t OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                             const char* pcArgument) override
    {
        // A null value is logged as empty brackets. The argument is appended without such a check,
        // so the caller has to pass a text, even if an empty one.
        Add(std::string("confirm ") + pcKey + " [" + (pcValue ? pcValue : "") + "] " + pcCommand + " " + pcArgument);
        // The first box is number 1. Take does not reset the counter, so numbers go on rising
        // through a test until the recorder is replaced.
        return ++m_iBoxes;
    }
    void CancelBox(int32_t iBox) override { Add("cancel " + std::to_string(iBox)); }
    void PlaySound(const char* pcName) override { Add(std::string("sound ") + pcName); }
    int32_t GetWorld() override { return m_iWorld; }
    std::string GetMapCode() override { return m_kMap; }
    int32_t GetMapType() override { return m_iMapType; }
    std::string GetSavePointMapName(int32_t iIndex) override { return "save" + std::to_string(iIndex); }
    void RaisePositionFlag() override { Add("position flag"); }
    // The maximum is fixed at 100, so m_iHP = 100 stands for full health and the default 50 for a
    // character that can be healed.
    void GetHP(int32_t& iValue, int32_t& iMax) override { iValue = m_iHP, iMax = 100; }
    // A fixed tick makes the seed predictable: the appearance test looks for exactly 4242 in the
    // generator.
    uint32_t GetTickCount() override { return 4242; }
    bool IsShiftHeld() override { return m_bShift; }
    bool IsTargetNpcObject() override { return m_bNpcTarget; }
    void HandToService(int32_t iService, uint16_t usSlot) override
    {
        Add("service " + std::to_string(iService) + " " + std::to_string(usSlot));
    }
    void SendUseItem(uint8_t ucIndex) override { Add("use " + std::to_string(ucIndex)); }
    void SendLinkUse(uint8_t ucIndex, int32_t iType, uint16_t usIndex) override
    {
        Add("link use " + std::to_string(ucIndex) + " " + std::to_string(iType) + " " + std::to_string(usIndex));
    }

    std::string GetText(const char* pcKey) override { return std::string("text of ") + pcKey; }
    // Even kinds read the first level and odd kinds the second. The random box test lowers the
    // first one to fall below the box's land level.
    int32_t GetLevel(int32_t iKind) override { return m_aiLevel[iKind & 1]; }
    bool IsNpcDialogOpen() override { return m_bNpcDialog; }
    int32_t CheckSkillParent(int32_t iActType, const CAppSkillActionRecord* pkParent) override
    {
        // Exactly six characters of the code are logged, the length of the test's codes such as
        // "ck0000". The record must not be null.
        Add("parent " + std::to_string(iActType) + " " + std::string(pkParent->m_kHead.m_acCode, 6));
        return m_iParent;
    }
    void OpenFusionExtension(uint16_t usSlot) override { Add("fusion extension " + std::to_string(usSlot)); }
    void OpenQuestScroll(uint16_t usSlot) override { Add("quest scroll " + std::to_string(usSlot)); }
    int32_t GetPetOutFlag(const CAppItemBase*) override { return m_iPetOut; }
    void SendLearnSkillBook(uint16_t usSerial, uint16_t usIndex, uint8_t ucActType) override
    {
        Add("learn " + std::to_string(usSerial) + " " + std::to_string(usIndex) + " " + std::to_string(ucActType));
    }
    void SendPetSkillStone(uint16_t usSerial, uint16_t usIndex, uint8_t ucActType) override
    {
        Add("stone " + std::to_string(usSerial) + " " + std::to_string(usIndex) + " " + std::to_string(ucActType));
    }
    bool GetNameInputText(std::string& kText) override
    {
        // The text is filled in even when the answer is false, so code under test that ignored the
        // answer would show up in the log. GetSpeakerText does the same.
        kText = m_kTyped;
        return m_bNameBox;
    }
    void CloseNameInput() override { Add("close name box"); }
    bool GetSpeakerText(std::string& kText) override
    {
        kText = m_kTyped;
        return m_bSpeakerBox;
    }
    void HideSpeakerBox(bool bClear) override { Add(bClear ? "hide speaker cleared" : "hide speaker"); }
    // A text counts as filtered when "bad" occurs anywhere in it, as in "badname" and "bad words".
    bool IsFilteredText(const std::string& kText) override { return kText.find("bad") != std::string::npos; }
    void SetChatInputMode(int32_t iMode) override { Add("chat mode " + std::to_string(iMode)); }
    bool SendSpeaker(const char* pcText, uint8_t ucIndex) override
    {
        Add(std::string("speaker ") + pcText + " " + std::to_string(ucIndex));
        return m_bSpeakerSent;
    }
    void SendCharRename(uint8_t ucIndex, uint16_t usSerial, const char* pcName) override
    {
        Add("rename " + std::to_string(ucIndex) + " " + std::to_string(usSerial) + " " + pcName);
    }
    void SendPetRename(uint8_t ucIndex, uint16_t usSerial, const char* pcName) override
    {
        Add("pet rename " + std::to_string(ucIndex) + " " + std::to_string(usSerial) + " " + pcName);
    }
    void SendClassInit(uint16_t usValue) override { Add("class init " + std::to_string(usValue)); }
    void SendOpenRandombox(const CAppItemBase& kItem) override
    {
        Add("open box " + std::to_string(kItem.GetInvenIndex()));
    }
    // Only the exact code stored in m_kUnusable is refused.
    bool CanUseItemCode(const char* pcCode) override { return m_kUnusable != pcCode; }

    void Add(const std::string& kText) { m_kLog.push_back(kText); }
    std::vector<std::string> Take()
    {
        // The swap hands out the log and leaves an empty one behind, so each check sees just what
        // was added since the previous Take.
        std::vector<std::string> kLog;
        kLog.swap(m_kLog);
        return kLog;
    }

    std::vector<std::string> m_kLog;
    int32_t m_iBoxes = 0;
    int32_t m_iWorld = WORLD_LAND;
    std::string m_kMap = "tn1";
    int32_t m_iMapType = 0;
    int32_t m_iHP = 50;
    bool m_bShift = false;
    bool m_bNpcTarget = false;
    int32_t m_aiLevel[2] = {10, 10};
    bool m_bNpcDialog = false;
    // The answer of CheckSkillParent: 1 for a learnt prerequisite, 0 for one not learnt, and -1
    // when the skill window's list is not there.
    int32_t m_iParent = 1;
    // With a pet worn, 0 means that it is at home and 1 that it is summoned.
    int32_t m_iPetOut = 1;
    std::string m_kTyped;
    bool m_bNameBox = true;
    bool m_bSpeakerBox = true;
    bool m_bSpeakerSent = true;
    std::string m_kUnusable;
};

// Hands out the given values in order, then zeros; remembers its seed.
class FixedUseRandom : public CAppUseRandom
{
public:
    void Seed(uint32_t uiSeed) override { m_uiSeed = uiSeed; }
    // Running out of values is not an error: further draws give 0. A case that lists too few draws
    // therefore fails by its result, not by a message about the generator.
    uint32_t Next() override { return m_uiNext < m_kValues.size() ? m_kValues[m_uiNext++] : 0u; }
    std::vector<uint32_t> m_kValues;
    size_t m_uiNext = 0;
    // Stays at 0 until Seed is called, which lets a test tell seeded use kinds from those that
    // draw without seeding.
    uint32_t m_uiSeed = 0;
};

using UseLog = std::vector<std::string>;

// The fixture runs the real inventory on tables written for the test, with the recorder in place
// of the world and the fixed generator in place of chance. Tests change a table row or a recorder
// field, call the inventory and compare the log. The inventory is a singleton, so state left by
// one case reaches the next unless it is reset.
class ItemUseTest : public ::testing::Test
{
public:
    // Consume rows: 1 the use-kind row the test sets, 2 a second one; cooldown group 3 on both.
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        // The registries come before the inventory that works with them; TearDown goes the other
        // way, inventory, factory, registries.
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
        // The inventory keeps using the fixture's generator, so a test that recreates the
        // inventory has to set it again.
        m_pkInven->SetUseRandom(&m_kRandom);
    }
    void TearDown() override
    {
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        DestroyDataRegistries();
    }
    // A consumable of the use kind and value in bag slot 4 (inventory index 4).
    CAppItemBase* Consumable(int32_t iUseKind, int32_t iValue = 0, int32_t iAmount = 1, uint16_t usRow = 1)
    {
        // Offset 88 of a consume row is the use kind, 92 its value and 76 the cooldown group. The
        // row itself is changed, so an earlier item built on the same row takes on the new kind as
        // well.
        EXPECT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, usRow, 88, iUseKind));
        EXPECT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, usRow, 92, iValue));
        EXPECT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, usRow, 76, 3));
        // Serial 40 is removed first, so that the helper can be called repeatedly in one test. A
        // pointer from an earlier call must not be used afterwards.
        m_pkInven->DeleteItem(40);
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, 40, item_tbl_consume, usRow, 4, iAmount);
        EXPECT_NE(pkItem, nullptr);
        return pkItem;
    }

    TestFolder m_kFolder;
    // Declared after the folder, whose path it is built from.
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingUseServices m_kServices;
    FixedUseRandom m_kRandom;
    CAppInventorySystem* m_pkInven = nullptr;
};

TEST_F(ItemUseTest, ActivationGivesServicesAndTheSplitTheFirstWord)
{
    struct Case
    {
        const char* m_pcName;
        std::function<void(ItemUseTest&)> m_kSetUp;
        UseLog m_kLog;
    };
    // Each case sets one state, activates slot 4 and lists the whole log, so an empty list also
    // proves that the item was not used. In "service 4 4" the first number is the service flag
    // that was set and the second the bag slot handed over. With flag 0 alone the shop stays
    // silent; an NPC target in addition brings the message.
    const Case akCases[] = {
        {"in use", [](ItemUseTest& t) { t.m_pkInven->MarkInUse(5, 40); }, {"message ITEM_IS_USING"}},
        // The shop sale and the bank are the inventory's own: nothing is handed out.
        {"shop sells", [](ItemUseTest& t) { t.m_pkInven->SetServiceFlag(0, 1); }, {}},
        {"shop and an NPC target",
         [](ItemUseTest& t)
         {
             t.m_pkInven->SetServiceFlag(0, 1);
             t.m_kServices.m_bNpcTarget = true;
         },
         {"message COMMERCE_MSG2"}},
        {"market list view", [](ItemUseTest& t) { t.m_pkInven->SetServiceFlag(3, 1); }, {}},
        {"bank", [](ItemUseTest& t) { t.m_pkInven->SetServiceFlag(7, 1); }, {}},
        {"item change window", [](ItemUseTest& t) { t.m_pkInven->SetServiceFlag(4, 1); }, {"service 4 4"}},
    };
    for (const Case& kCase : akCases)
    {
        ASSERT_NE(Consumable(1, 0, 2), nullptr);
        kCase.m_kSetUp(*this);
        m_pkInven->ActivateBagItem(4);
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_pcName;
        // The cases share one inventory, so the flags, the in-use mark and the recorder's switches
        // are all taken back here. A shop flag left on would otherwise decide the next case too.
        for (int32_t i = 0; i < CAppInventorySystem::SERVICE_CNT; ++i)
            m_pkInven->SetServiceFlag(i, 0);
        m_pkInven->UnmarkInUse(5, 40);
        m_kServices.m_bShift = m_kServices.m_bNpcTarget = false;
    }
    // Shift on a stack of two uses nothing: the split's amount dialog opens for the stack, to any free slot.
    ASSERT_NE(Consumable(1, 0, 2), nullptr);
    m_kServices.m_bShift = true;
    EXPECT_TRUE(m_pkInven->ActivateBagItem(4));
    EXPECT_EQ(m_kServices.Take(), UseLog{});
    // The pending slot names the stack to be split, and the target -1 leaves the destination open.
    EXPECT_EQ(m_pkInven->GetPendingSlot(), 4);
    EXPECT_EQ(m_pkInven->GetDivideTarget(), -1);
    m_kServices.m_bShift = false;
    // Without any of them the potion is used; an empty or past slot does nothing.
    ASSERT_NE(Consumable(1), nullptr);
    m_pkInven->ActivateBagItem(4);
    m_pkInven->ActivateBagItem(5);
    m_pkInven->ActivateBagItem(200);
    EXPECT_EQ(m_kServices.Take(), UseLog({"use 4", "sound potionuse"}));
}

TEST_F(ItemUseTest, UseKindsDecideTheRefusalTheConfirmationOrTheRequest)
{
    struct Case
    {
        const char* m_pcName;
        int32_t m_iKind;
        int32_t m_iValue;
        std::function<void(ItemUseTest&)> m_kSetUp;
        bool m_bResult;
        UseLog m_kLog;
    };
    const auto None = [](ItemUseTest&) {};
    // The result and the log are separate rules. A potion at full health only gives a message, yet
    // the use returns true and the sound plays, while a save point on the wrong map returns false.
    // In "confirm BAG_USE_MSG [24] CID_SENDUSECONSUMEITEM 4" the brackets hold the value shown,
    // here 24 slots, followed by the command for the OK and its argument, the inventory index 4.
    // The request itself is not in the log at that point, because it waits for the OK.
    const Case akCases[] = {
        {"running group",
         1,
         0,
         [](ItemUseTest& t) { t.m_pkInven->StartCooldown(3, 10.0f); },
         false,
         {"message ERR_SKILLCOOLTIME"}},
        {"kind 14 ignores the group",
         14,
         0,
         [](ItemUseTest& t) { t.m_pkInven->StartCooldown(3, 10.0f); },
         true,
         {"link use 4 22 1"}},
        {"potion", 1, 0, None, true, {"use 4", "sound potionuse"}},
        {"potion at full HP",
         1,
         0,
         [](ItemUseTest& t) { t.m_kServices.m_iHP = 100; },
         true,
         {"message MSG_FULLHP", "sound potionuse"}},
        {"potion at sea",
         1,
         0,
         [](ItemUseTest& t) { t.m_kServices.m_iWorld = CAppItemUseWorldServices::WORLD_SEA; },
         true,
         {"message ONLYUSEINLANDMODEITEM", "sound potionuse"}},
        {"bag past 120 slots", 0, 100, None, true, {"box NOTADD_INVENTSLOT_COUNT"}},
        {"bag slots", 0, 24, None, true, {"confirm BAG_USE_MSG [24] CID_SENDUSECONSUMEITEM 4"}},
        {"save point on ci3",
         24,
         0,
         [](ItemUseTest& t) { t.m_kServices.m_kMap = "ci3"; },
         false,
         {"message ITEMUSEMSG_WRONGPLACE"}},
        {"save point in a port",
         24,
         0,
         [](ItemUseTest& t) { t.m_kServices.m_iWorld = CAppItemUseWorldServices::WORLD_PORT; },
         false,
         {"message ERR_WRONGAREA"}},
        {"save point", 24, 0, None, true, {"confirm SAVEPOINT_MSG4 [save0] CID_SENDUSECONSUMEITEM 4", "position flag"}},
        {"save point without a map", 24, 0, [](ItemUseTest& t) { t.m_kServices.m_kMap.clear(); }, false, {}},
        // The travel rule's own refusal does not make the use fail.
        {"travel on a town map", 8, 0, None, true, {"message ITEMUSEMSG_WRONGPLACE"}},
        {"travel in a dungeon",
         8,
         0,
         [](ItemUseTest& t) { t.m_kServices.m_iMapType = 2; },
         true,
         {"use 4", "position flag"}},
        {"pet food without a pet", 40, 0, None, false, {"centre PET_NO_EQUIP_MSG1"}},
        {"revival away from its place",
         3,
         0,
         [](ItemUseTest& t) { t.m_kServices.m_iWorld = 1; },
         false,
         {"message ITEMUSEMSG_WRONGPLACE"}},
        {"a kind without a rule", 5, 0, None, true, {}},
    };
    for (const Case& kCase : akCases)
    {
        // A fresh inventory and world for every case.
        CAppInventorySystem::DestroyInstance();
        // Without a new inventory the cooldown started by the first case would still refuse the
        // potion two cases later, and a confirmation left open would add a "cancel" line to the
        // next one.
        m_pkInven = CAppInventorySystem::GetInstance();
        m_pkInven->SetUseRandom(&m_kRandom);
        // The recorder outlives the inventory, so the four fields that cases change are put back
        // by hand. A new case that changes another field must reset it here as well.
        m_kServices.m_iWorld = CAppItemUseWorldServices::WORLD_LAND;
        m_kServices.m_kMap = "tn1";
        m_kServices.m_iMapType = 0;
        m_kServices.m_iHP = 50;
        CAppItemBase* pkItem = Consumable(kCase.m_iKind, kCase.m_iValue);
        ASSERT_NE(pkItem, nullptr);
        // The set-up runs after the item exists and just before its use, so what it changes holds
        // for this one call.
        kCase.m_kSetUp(*this);
        EXPECT_EQ(m_pkInven->UseItem(pkItem), kCase.m_bResult) << kCase.m_pcName;
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_pcName;
    }
}

TEST_F(ItemUseTest, ASecondConfirmationCancelsTheFirstBeforeItOpens)
{
    CAppItemBase* pkItem = Consumable(17);
    ASSERT_NE(pkItem, nullptr);
    m_pkInven->UseItem(pkItem);
    m_pkInven->UseItem(pkItem);
    // The first use opens box 1. The second must cancel box 1 before it opens box 2; in the
    // reverse order two boxes would be open for a moment.
    EXPECT_EQ(m_kServices.Take(), UseLog({"confirm STATEPOINT_RESET [] CID_SENDUSECONSUMEITEM 4", "cancel 1",
                                          "confirm STATEPOINT_RESET [] CID_SENDUSECONSUMEITEM 4"}));
    EXPECT_EQ(m_pkInven->GetConfirmationBox(), 2);
}

TEST_F(ItemUseTest, AppearanceItemsDrawTheirPartsInOrder)
{
    // Parts of the current value: 0 = 3, 1 = 2, 2 = 9, 3 = 4.
    const uint32_t uiCurrent = 0x04090203u;
    struct Case
    {
        int32_t m_iKind;
        int32_t m_iValue;
        std::vector<uint32_t> m_kDraws;
        uint32_t m_uiExpected;
        bool m_bSeeded;
    };
    // Kind 46 draws 2 for part 1, equal to the current one, then 20 for part 2 (20 modulo 17 = 3),
    // and only then repeats part 1: 8 modulo 6 is 2 again, 5 differs and stays. Kind 47 draws part
    // 3, then part 0 from 0x13 (low bits 3), then part 3 up to seven more times, nine values in
    // all. Kind 50 with value -1 draws part 1 until 11 modulo 6 = 5 differs. Kinds 49 and 48 put
    // their value straight into part 0 and part 2.
    const Case akCases[] = {
        // Byte draws: part 3 (6), part 1 (6), part 2 (17), part 0 (low four bits).
        {45, 0, {0x105, 0x203, 0x314, 0x7A}, 0x0503030Au, true},
        {22, 0, {0x1, 0x4, 0x10, 0xFF}, 0x0110040Fu, true},
        // A part 1 drawn equal to the current one is drawn again.
        {46, 0, {2, 20, 8, 5}, 0x04030503u, true},
        // A part 3 drawn equal and never different: the last of seven more draws stands.
        {47, 0, {4, 0x13, 4, 4, 4, 4, 4, 4, 4}, 0x04090203u, true},
        {49, 7, {}, 0x04090207u, false},
        {50, -1, {2, 8, 11}, 0x04090503u, false},
        {48, 12, {}, 0x040C0203u, false},
    };
    for (const Case& kCase : akCases)
    {
        // Values, position and seed are reset together. A position left from the last case would
        // skip draws, and an old seed would hide a missing Seed call.
        m_kRandom.m_kValues = kCase.m_kDraws;
        m_kRandom.m_uiNext = 0;
        m_kRandom.m_uiSeed = 0;
        EXPECT_EQ(m_pkInven->MakeAppearance(kCase.m_iKind, kCase.m_iValue, uiCurrent), kCase.m_uiExpected)
            << kCase.m_iKind;
        // 4242 is the recorder's tick count; a kind that does not seed must leave the 0 set above.
        EXPECT_EQ(m_kRandom.m_uiSeed, kCase.m_bSeeded ? 4242u : 0u) << kCase.m_iKind;
    }

    // The confirmation carries serial, inventory index and the new value.
    CAppItemBase* pkItem = Consumable(49, 7);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_TRUE(m_pkInven->UseItem(pkItem));
    const UseLog kLog = m_kServices.Take();
    ASSERT_EQ(kLog.size(), 1u);
    // A search from position 0 that returns 0 means the line starts with this text. What stands
    // between the brackets is left open.
    EXPECT_EQ(kLog[0].rfind("confirm PCFREEMARKET_LICENSEUSE [", 0), 0u) << kLog[0];
    EXPECT_NE(kLog[0].find("] CID_SENDUSECHANGEFACE 40,4,7"), std::string::npos) << kLog[0];
}

// Skill books, recipes, random boxes, fuse helps and pet skill stones, activated from bag slot 6.
TEST_F(ItemUseTest, TeachingAndMakingItemsCheckWhatTheyNeedFirst)
{
    // The book teaches "ck0001" (act type 2), whose first prerequisite is "ck0000".
    const uint32_t uiParents = offsetof(CAppSkillActionRecord, m_aacRequiredSkills);
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_skillbook, 0, 48, "ck0001", 12));
    // The prerequisites are texts of 12 bytes, one after the other. The second holds "*", and the
    // logs below contain a single parent check, so that entry asks for nothing.
    ASSERT_TRUE(ItemTableTree::PutSkillText(2, 1, uiParents, "ck0000", 12));
    ASSERT_TRUE(ItemTableTree::PutSkillText(2, 1, uiParents + 12, "*", 12));
    // The recipe needs three of consumable row 2 and one of a code no table holds.
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_recipe, 0, 80, "ci0002", 12));
    // A material is a code of 12 bytes followed by its count in 4 bytes: code at 80, count at 92,
    // the next code at 96. The "#" there does not keep the recipe from being used once the first
    // material is complete.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_recipe, 0, 92, 3));
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_recipe, 0, 96, "#", 12));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_randombox, 0, 1312, 5));
    // The box asks for land level 5 at offset 1312, and -1 in the next field sets no bar. The
    // default level 10 passes and the level 4 of its case does not.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_randombox, 0, 1316, -1));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_fusehelp, 0, 48, 2));
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_pet_skillstone, 0, 52, "pk0001", 12));
    // The name comes from the table, so the expected message follows the test data instead of
    // repeating it.
    const std::string kMaterial = CAppDataTableManager::GetInstance()->GetItemName(item_tbl_consume, 2);

    struct Case
    {
        const char* m_pcName;
        int32_t m_iKind;
        std::function<void(ItemUseTest&)> m_kSetUp;
        bool m_bResult;
        UseLog m_kLog;
    };
    const auto None = [](ItemUseTest&) {};
    const auto Pet = [](ItemUseTest& t)
    {
        CAppItemBase* pkPet = CAppItemFactory::GetInstance()->CreateItem(90, 255, item_tbl_pet, 0, nullptr, 0, 1, 0);
        // The pet has to be in the item map before it goes into the equipment slot. A failed
        // assertion here leaves only this helper, not the whole test.
        ASSERT_TRUE(pkPet && t.m_pkInven->AddToItemMap(pkPet));
        t.m_pkInven->PlaceInEquipSlot(CAppInventorySystem::PET_SLOT, pkPet, false);
    };
    // "#SKILL" is filled in later with the item's own skill index. The last number of "learn" and
    // "stone" is the act type, 2 for the book and 10 for the stone. Missing knowledge is answered
    // with a message and true, while a missing skill list gives a silent false.
    const Case akCases[] = {
        {"book with its parent learnt", item_tbl_skillbook, None, true, {"parent 2 ck0000", "learn 60 #SKILL 2"}},
        {"book with its parent not learnt",
         item_tbl_skillbook,
         [](ItemUseTest& t) { t.m_kServices.m_iParent = 0; },
         true,
         {"parent 2 ck0000", "message LEARN_SKILL_FAIL_BY_PARENT"}},
        {"book without the skill window's list",
         item_tbl_skillbook,
         [](ItemUseTest& t) { t.m_kServices.m_iParent = -1; },
         false,
         {"parent 2 ck0000"}},
        {"book in a port",
         item_tbl_skillbook,
         [](ItemUseTest& t) { t.m_kServices.m_iWorld = CAppItemUseWorldServices::WORLD_PORT; },
         false,
         {}},
        {"recipe short of material",
         item_tbl_recipe,
         [](ItemUseTest& t) { AddBagItem(*t.m_pkInven, 70, item_tbl_consume, 2, 8, 2); },
         false,
         {"message RECIPEMSG_NOTENOUGHMATERIAL " + kMaterial}},
        {"recipe with its materials",
         item_tbl_recipe,
         [](ItemUseTest& t)
         {
             // The recipe needs three. Stacks of two and one in different slots satisfy it, so
             // amounts are summed over the bag; the case before, with the stack of two alone,
             // falls short.
             AddBagItem(*t.m_pkInven, 70, item_tbl_consume, 2, 8, 2);
             AddBagItem(*t.m_pkInven, 71, item_tbl_consume, 2, 9, 1);
         },
         false,
         {"confirm RECIPEITEM_USE_MSG [] CID_SENDUSERECIPE 60,6"}},
        {"random box below its land level",
         item_tbl_randombox,
         [](ItemUseTest& t) { t.m_kServices.m_aiLevel[0] = 4; },
         false,
         {}},
        {"random box", item_tbl_randombox, None, false, {"confirm RANDOMITEM_USE_MSG1 [] CID_STARTOPENRANDOMITEMUI 6"}},
        {"fuse help in an NPC dialog",
         item_tbl_fusehelp,
         [](ItemUseTest& t) { t.m_kServices.m_bNpcDialog = true; },
         false,
         {"message UI_CLOSE_MSG1 text of NPC_COMMUNITION"}},
        {"fuse help", item_tbl_fusehelp, None, false, {"fusion extension 6"}},
        {"stone without a pet", item_tbl_pet_skillstone, None, false, {"centre PET_NO_EQUIP_MSG1"}},
        {"stone with a pet at home",
         item_tbl_pet_skillstone,
         [Pet](ItemUseTest& t)
         {
             Pet(t);
             // The pet is worn in this case but not summoned, which gives a different message from
             // wearing none.
             t.m_kServices.m_iPetOut = 0;
         },
         false,
         {"centre PET_NP_SUMMONS_MSG1"}},
        {"stone with a summoned pet", item_tbl_pet_skillstone, Pet, true, {"stone 60 #SKILL 10"}},
    };
    for (const Case& kCase : akCases)
    {
        CAppInventorySystem::DestroyInstance();
        m_pkInven = CAppInventorySystem::GetInstance();
        // The assignment resets the log, the box counter and the switches at once. The temporary
        // on the right uninstalls the services when it is destroyed, so without the Install that
        // follows the inventory would no longer reach this recorder.
        m_kServices = RecordingUseServices();
        m_kServices.Install();
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, 60, kCase.m_iKind, 0, 6, 1);
        ASSERT_NE(pkItem, nullptr) << kCase.m_pcName;
        kCase.m_kSetUp(*this);
        UseLog kExpected = kCase.m_kLog;
        // The index is read from the created item, because it is a result of the table lookup and
        // not a number the test sets.
        for (std::string& kLine : kExpected)
            if (const size_t uiAt = kLine.find("#SKILL"); uiAt != std::string::npos)
                kLine.replace(uiAt, 6, std::to_string(pkItem->GetSkillIndex()));
        // For recipes and random boxes a confirmation that opened still returns false, unlike the
        // consumables' confirmations, where the result is true.
        EXPECT_EQ(m_pkInven->ActivateBagItem(6), kCase.m_bResult) << kCase.m_pcName;
        EXPECT_EQ(m_kServices.Take(), kExpected) << kCase.m_pcName;
    }
}

// The OK of the rename and speaker boxes for the consumable at inventory index 4 (serial 40).
TEST_F(ItemUseTest, RenameAndSpeakerTextsAreCheckedBeforeTheyGoOut)
{
    struct Case
    {
        const char* m_pcName;
        int32_t m_iWhich; // 0 character, 1 pet, 2 speaker
        const char* m_pcTyped;
        std::function<void(ItemUseTest&)> m_kSetUp;
        UseLog m_kLog;
    };
    const auto None = [](ItemUseTest&) {};
    // Only the text before the first carriage return counts: "Sailor\rrest" sends "Sailor". An
    // empty first line closes or hides the box and sends nothing, while an entirely empty text or
    // a missing box does nothing at all. A blank is refused in a name but allowed in a speaker
    // text. When the speaker is not sent, the chat mode that went to 12 is set to 1 afterwards.
    const Case akCases[] = {
        {"name", 0, "Sailor\rrest", None, {"close name box", "rename 4 40 Sailor"}},
        {"pet name", 1, "Fin", None, {"close name box", "pet rename 4 40 Fin"}},
        {"name with a blank", 0, "Old Salt", None, {"message CHATTING_MSG_FILTERING"}},
        {"filtered name", 1, "badname", None, {"message CHATTING_MSG_FILTERING"}},
        {"empty first line", 0, "\rSailor", None, {"close name box"}},
        {"nothing typed", 0, "", None, {}},
        {"no name box", 0, "Sailor", [](ItemUseTest& t) { t.m_kServices.m_bNameBox = false; }, {}},
        {"speaker", 2, "Ahoy all", None, {"hide speaker cleared", "chat mode 12", "speaker Ahoy all 4"}},
        {"speaker refused",
         2,
         "Ahoy",
         [](ItemUseTest& t) { t.m_kServices.m_bSpeakerSent = false; },
         {"hide speaker cleared", "chat mode 12", "speaker Ahoy 4", "chat mode 1"}},
        {"filtered speaker text", 2, "bad words", None, {"message CHATTING_MSG_FILTERING"}},
        {"speaker empty first line", 2, "\r", None, {"hide speaker"}},
        {"no speaker box", 2, "Ahoy", [](ItemUseTest& t) { t.m_kServices.m_bSpeakerBox = false; }, {}},
    };
    for (const Case& kCase : akCases)
    {
        m_kServices = RecordingUseServices();
        // Needed again after the assignment, since the temporary's destructor has uninstalled the
        // services.
        m_kServices.Install();
        ASSERT_NE(Consumable(27), nullptr);
        // Has to follow the assignment above, which clears the typed text; the case's own set-up
        // comes last so that it can close a box.
        m_kServices.m_kTyped = kCase.m_pcTyped;
        kCase.m_kSetUp(*this);
        if (kCase.m_iWhich == 0)
            m_pkInven->ConfirmCharacterName(4);
        else if (kCase.m_iWhich == 1)
            m_pkInven->ConfirmPetName(4);
        else
            m_pkInven->ConfirmSpeakerText(4);
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_pcName;
    }
    // Only a consumable of that index answers.
    AddBagItem(*m_pkInven, 50, item_tbl_recipe, 0, 7, 1);
    m_kServices.m_kTyped = "Sailor";
    // Index 7 holds a recipe, so an item is found there but is not of the kind that can rename.
    m_pkInven->ConfirmCharacterName(7);
    m_pkInven->ConfirmSpeakerText(9);
    EXPECT_EQ(m_kServices.Take(), UseLog());
}

TEST_F(ItemUseTest, TheRandomBoxWindowOpensTheBoxAfterItsEightFrames)
{
    ASSERT_NE(AddBagItem(*m_pkInven, 50, item_tbl_randombox, 0, 6, 1), nullptr);
    ASSERT_NE(Consumable(1), nullptr);
    CAppRandomBoxSystem* pkWindow = CAppRandomBoxSystem::GetInstance();
    // Steps of 1/16 s: with 1.5 s a frame every 0.1875 s, the eighth at 1.5 s, the request just after 2.0 s.
    const auto Run = [&](int32_t iSteps)
    {
        // A step of 0.0625 has an exact binary value, so the sums land on 1.5 and 2.0 without
        // rounding and the step counts below are sharp.
        for (int32_t i = 0; i < iSteps; ++i)
            pkWindow->Update(0.0625f);
    };
    // One sound is expected for each frame, so the length of the log also counts the frames.
    const UseLog kFrames(CAppRandomBoxSystem::FRAME_CNT, "sound changegemitem");
    struct Case
    {
        const char* m_pcName;
        uint8_t m_ucIndex;
        bool m_bRemoveBox;
        UseLog m_kAfter;
    } const akCases[] = {
        {"a box", 6, false, {"open box 6"}},
        {"a potion plays the opening and sends nothing", 4, false, {}},
        {"a box that left the bag meanwhile", 6, true, {}},
    };
    for (const Case& kCase : akCases)
    {
        // The recorder only notes the request and removes nothing, so the box at index 6 is still
        // in the bag for the third case.
        pkWindow->Start(1.5f, kCase.m_ucIndex);
        // 23 steps are 1.4375 s. The seventh frame was due at 1.3125 s and the eighth is due at
        // 1.5 s, so seven are shown; the next step brings the eighth.
        Run(23);
        EXPECT_EQ(pkWindow->GetShownFrames(), 7) << kCase.m_pcName;
        Run(1);
        EXPECT_EQ(m_kServices.Take(), kFrames) << kCase.m_pcName;
        // The box goes away after the last frame but before the request. That nothing is sent
        // shows that the item is looked up at the end and not remembered from Start.
        if (kCase.m_bRemoveBox)
            m_pkInven->DeleteItem(50);
        // Eight more steps reach exactly 2.0 s, which is still too early; the single step after
        // them, at 2.0625 s, closes the window.
        Run(8);
        EXPECT_TRUE(pkWindow->IsOpening()) << kCase.m_pcName;
        EXPECT_EQ(m_kServices.Take(), UseLog()) << kCase.m_pcName;
        Run(1);
        EXPECT_FALSE(pkWindow->IsOpening()) << kCase.m_pcName;
        // The extra 2.5 s show that the request goes out once and is not repeated by later
        // updates.
        Run(40);
        EXPECT_EQ(m_kServices.Take(), kCase.m_kAfter) << kCase.m_pcName;
    }
    CAppRandomBoxSystem::DestroyInstance();
}

// What the box gave: an item's icon (red when the character cannot use it) or the gelt icon with the amount in its
// item information, then "randomitemcomplete"; the next opening clears the shown result, and a code of no item
// shows nothing and completes nothing.
TEST_F(ItemUseTest, TheRandomBoxWindowShowsTheItemOrTheGeltItGave)
{
    const CAppTableRecordHead* pkRecord = CAppDataTableManager::Get()->GetItemRecord(item_tbl_consume, 2);
    ASSERT_NE(pkRecord, nullptr);
    // The code may fill its array without a closing zero, so the length is limited to the array's
    // size.
    const std::string kCode(pkRecord->m_acCode, strnlen(pkRecord->m_acCode, sizeof pkRecord->m_acCode));
    CAppRandomBoxSystem* pkWindow = CAppRandomBoxSystem::GetInstance();
    CAppIconListData* pkList = pkWindow->GetResultList();
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetSize(), 1u);

    struct Case
    {
        const char* m_pcName;
        bool m_bUsable;
        float m_fGreen;
    } const akCases[] = {{"usable", true, 1.0f}, {"not usable", false, 0.5f}};
    for (const Case& kCase : akCases)
    {
        // In the second round the list still holds the first round's icon, so the null check below
        // tests that Start clears it.
        pkWindow->Start(1.5f, 4);
        EXPECT_EQ(pkList->GetAt(0), nullptr) << kCase.m_pcName;
        // The code has to be marked before the result is shown, because the colour is chosen at
        // that moment.
        m_kServices.m_kUnusable = kCase.m_bUsable ? std::string() : kCode;
        pkWindow->ShowItemResult(kCode.c_str(), 3);
        const CAppIconData* pkIcon = pkList->GetAt(0);
        ASSERT_NE(pkIcon, nullptr) << kCase.m_pcName;
        EXPECT_EQ(pkIcon->GetItemInfo().m_iID, item_tbl_consume) << kCase.m_pcName;
        EXPECT_EQ(pkIcon->GetItemInfo().m_ausWords[1], 3) << kCase.m_pcName;
        EXPECT_FLOAT_EQ(pkIcon->GetColor().r, 1.0f) << kCase.m_pcName;
        // Red stays at 1.0 in both cases; halving green is what tints the icon of an item the
        // character cannot use.
        EXPECT_FLOAT_EQ(pkIcon->GetColor().g, kCase.m_fGreen) << kCase.m_pcName;
        EXPECT_EQ(m_kServices.Take(), UseLog({"sound randomitemcomplete"})) << kCase.m_pcName;
    }

    // Gelt takes the icon in place.
    pkWindow->ShowGeltResult(1234);
    const CAppIconData* pkGelt = pkList->GetAt(0);
    ASSERT_NE(pkGelt, nullptr);
    char acIcon[8] = {};
    uint32_t uiIndex = 0;
    int32_t iNumber = 0;
    pkGelt->GetIcon(acIcon, uiIndex, iNumber);
    EXPECT_EQ(std::string(acIcon, strnlen(acIcon, sizeof acIcon)), "def004");
    EXPECT_EQ(iNumber, 1);
    // The icon shown before was the tinted one, so full green proves that the tint is not carried
    // over to the gelt.
    EXPECT_FLOAT_EQ(pkGelt->GetColor().g, 1.0f);
    EXPECT_EQ(pkGelt->GetItemInfo().m_iKind, 0);
    EXPECT_EQ(pkGelt->GetItemInfo().m_ausWords[0], 1234);
    // For an item the second word is the amount; for gelt the amount moves to the first word and
    // the second carries this mark, so readers must check the mark before they read an amount.
    EXPECT_EQ(pkGelt->GetItemInfo().m_ausWords[1], CAppRandomBoxSystem::GELT_INFO_MARK);
    // An amount past the word is kept at its largest value rather than wrapped.
    pkWindow->ShowGeltResult(70000);
    // Cut to 16 bits, 70000 would become 70000 - 65536 = 4464; the expected value is 65535
    // instead.
    EXPECT_EQ(pkList->GetAt(0)->GetItemInfo().m_ausWords[0], 0xFFFF);
    // Two entries, one for each of the two gelt results since the last Take.
    EXPECT_EQ(m_kServices.Take(), UseLog(2, "sound randomitemcomplete"));

    // A new opening clears it; a code of no item shows and completes nothing.
    pkWindow->Start(1.5f, 4);
    pkWindow->ShowItemResult("zz999999", 1);
    // A null code must be accepted like an unknown one: no icon, no completion sound.
    pkWindow->ShowItemResult(nullptr, 1);
    EXPECT_EQ(pkList->GetAt(0), nullptr);
    EXPECT_EQ(m_kServices.Take(), UseLog());
    CAppRandomBoxSystem::DestroyInstance();
}
