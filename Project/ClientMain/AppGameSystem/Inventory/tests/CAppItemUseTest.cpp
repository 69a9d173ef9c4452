// Item activation and the consumables' use rules against a recording fake of the world and a fixed generator.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemUseServices.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

// Records everything shown, sent and opened as a text, in call order; confirmation boxes are numbered from 1.
class RecordingUseServices : public CAppItemUseServices
{
public:
    RecordingUseServices() { Set(this); }
    ~RecordingUseServices() override { Set(nullptr); }

    void ShowMessage(const char* pcKey, const char* pcArgument) override
    {
        Add(std::string("message ") + pcKey + (pcArgument ? std::string(" ") + pcArgument : std::string()));
    }
    void ShowCenterMessage(const char* pcKey) override { Add(std::string("centre ") + pcKey); }
    void ShowBox(const char* pcKey, const char*) override { Add(std::string("box ") + pcKey); }
    int32_t OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                             const char* pcArgument) override
    {
        Add(std::string("confirm ") + pcKey + " [" + (pcValue ? pcValue : "") + "] " + pcCommand + " " + pcArgument);
        return ++m_iBoxes;
    }
    void CancelBox(int32_t iBox) override { Add("cancel " + std::to_string(iBox)); }
    void PlaySound(const char* pcName) override { Add(std::string("sound ") + pcName); }
    int32_t GetWorld() override { return m_iWorld; }
    std::string GetMapCode() override { return m_kMap; }
    int32_t GetMapType() override { return m_iMapType; }
    std::string GetSavePointMapName(int32_t iIndex) override { return "save" + std::to_string(iIndex); }
    void RaisePositionFlag() override { Add("position flag"); }
    void GetHP(int32_t& iValue, int32_t& iMax) override { iValue = m_iHP, iMax = 100; }
    uint32_t GetTickCount() override { return 4242; }
    bool IsShiftHeld() override { return m_bShift; }
    bool IsTargetNpcObject() override { return m_bNpcTarget; }
    void HandToService(int32_t iService, uint16_t usSlot) override
    {
        Add("service " + std::to_string(iService) + " " + std::to_string(usSlot));
    }
    void OpenSplitDialog(uint16_t usSlot) override { Add("split " + std::to_string(usSlot)); }
    void SendUseItem(uint8_t ucIndex) override { Add("use " + std::to_string(ucIndex)); }
    void SendLinkUse(uint8_t ucIndex, int32_t iType, uint16_t usIndex) override
    {
        Add("link use " + std::to_string(ucIndex) + " " + std::to_string(iType) + " " + std::to_string(usIndex));
    }

    void Add(const std::string& kText) { m_kLog.push_back(kText); }
    std::vector<std::string> Take()
    {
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
};

// Hands out the given values in order, then zeros; remembers its seed.
class FixedUseRandom : public CAppUseRandom
{
public:
    void Seed(uint32_t uiSeed) override { m_uiSeed = uiSeed; }
    uint32_t Next() override { return m_uiNext < m_kValues.size() ? m_kValues[m_uiNext++] : 0u; }
    std::vector<uint32_t> m_kValues;
    size_t m_uiNext = 0;
    uint32_t m_uiSeed = 0;
};

using UseLog = std::vector<std::string>;

class ItemUseTest : public ::testing::Test
{
public:
    // Consume rows: 1 the use-kind row the test sets, 2 a second one; cooldown group 3 on both.
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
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
        EXPECT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, usRow, 88, iUseKind));
        EXPECT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, usRow, 92, iValue));
        EXPECT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, usRow, 76, 3));
        m_pkInven->DeleteItem(40);
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, 40, item_tbl_consume, usRow, 4, iAmount);
        EXPECT_NE(pkItem, nullptr);
        return pkItem;
    }

    TestFolder m_kFolder;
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
    const Case akCases[] = {
        {"in use", [](ItemUseTest& t) { t.m_pkInven->MarkInUse(5, 40); }, {"message ITEM_IS_USING"}},
        {"shop sells", [](ItemUseTest& t) { t.m_pkInven->SetServiceFlag(0, 1); }, {"service 0 4"}},
        {"shop and an NPC target",
         [](ItemUseTest& t)
         {
             t.m_pkInven->SetServiceFlag(0, 1);
             t.m_kServices.m_bNpcTarget = true;
         },
         {"message COMMERCE_MSG2"}},
        {"market list view", [](ItemUseTest& t) { t.m_pkInven->SetServiceFlag(3, 1); }, {}},
        {"bank", [](ItemUseTest& t) { t.m_pkInven->SetServiceFlag(7, 1); }, {"service 7 4"}},
        {"shift on a stack of two", [](ItemUseTest& t) { t.m_kServices.m_bShift = true; }, {"split 4"}},
    };
    for (const Case& kCase : akCases)
    {
        ASSERT_NE(Consumable(1, 0, 2), nullptr);
        kCase.m_kSetUp(*this);
        m_pkInven->ActivateBagItem(4);
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_pcName;
        for (int32_t i = 0; i < CAppInventorySystem::SERVICE_CNT; ++i)
            m_pkInven->SetServiceFlag(i, 0);
        m_pkInven->UnmarkInUse(5, 40);
        m_kServices.m_bShift = m_kServices.m_bNpcTarget = false;
    }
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
         [](ItemUseTest& t) { t.m_kServices.m_iWorld = CAppItemUseServices::WORLD_SEA; },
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
         [](ItemUseTest& t) { t.m_kServices.m_iWorld = CAppItemUseServices::WORLD_PORT; },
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
        m_pkInven = CAppInventorySystem::GetInstance();
        m_pkInven->SetUseRandom(&m_kRandom);
        m_kServices.m_iWorld = CAppItemUseServices::WORLD_LAND;
        m_kServices.m_kMap = "tn1";
        m_kServices.m_iMapType = 0;
        m_kServices.m_iHP = 50;
        CAppItemBase* pkItem = Consumable(kCase.m_iKind, kCase.m_iValue);
        ASSERT_NE(pkItem, nullptr);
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
    const Case akCases[] = {
        // Byte draws: part 3 (6), part 1 (6), part 2 (17), part 0 (low four bits).
        {45, 0, {0x105, 0x203, 0x314, 0x7A}, 0x0503030Au, true},
        {22, 0, {0x1, 0x4, 0x10, 0xFF}, 0x0110040Fu, true},
        // Part 1 drawn equal to the current one is drawn again.
        {46, 0, {2, 20, 8, 5}, 0x04030503u, true},
        // Part 3 drawn equal and never different: the last of seven more draws stands.
        {47, 0, {4, 0x13, 4, 4, 4, 4, 4, 4, 4}, 0x04090203u, true},
        {49, 7, {}, 0x04090207u, false},
        {50, -1, {2, 8, 11}, 0x04090503u, false},
        {48, 12, {}, 0x040C0203u, false},
    };
    for (const Case& kCase : akCases)
    {
        m_kRandom.m_kValues = kCase.m_kDraws;
        m_kRandom.m_uiNext = 0;
        m_kRandom.m_uiSeed = 0;
        EXPECT_EQ(m_pkInven->MakeAppearance(kCase.m_iKind, kCase.m_iValue, uiCurrent), kCase.m_uiExpected)
            << kCase.m_iKind;
        EXPECT_EQ(m_kRandom.m_uiSeed, kCase.m_bSeeded ? 4242u : 0u) << kCase.m_iKind;
    }

    // The confirmation carries serial, inventory index and the new value.
    CAppItemBase* pkItem = Consumable(49, 7);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_TRUE(m_pkInven->UseItem(pkItem));
    const UseLog kLog = m_kServices.Take();
    ASSERT_EQ(kLog.size(), 1u);
    EXPECT_EQ(kLog[0].rfind("confirm PCFREEMARKET_LICENSEUSE [", 0), 0u) << kLog[0];
    EXPECT_NE(kLog[0].find("] CID_SENDUSECHANGEFACE 40,4,7"), std::string::npos) << kLog[0];
}
