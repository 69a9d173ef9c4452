// The item fusion family through the handler table into a recording set of windows and inventory: the option
// lists of subtype 5 (slots below each entry's count, the free market told after the last entry), the rewrites of
// subtype 7, the create and delete results, refusals, the extension's period message, items the inventory lacks,
// and lists whose count runs past the payload; and the three requests sent unchanged.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppFusionMsgProtocolManager.h"
#include "CAppFusionServices.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "ItemTableTree.h"
#include "LoginExchangeFixture.h"
#include "NetPayloadWriters.h"
#include "NetworkTestFixture.h"
#include "TestFolder.h"

using nettest::Bytes;
using nettest::PayloadBuilder;
using nettest::PutFusionOptionEntry;

namespace fusiontest
{
constexpr std::uint32_t OWN = 3001;

class RecordingFusion : public CAppFusionServices
{
public:
    CAppItemBase* FindItemBySerial(std::uint16_t usSerial) override
    {
        for (auto& spItem : m_kItems)
            if (spItem->GetSerial() == usSerial)
                return spItem.get();
        return nullptr;
    }
    CAppItemBase* FindItemByInvenIndex(std::uint8_t ucInvenIndex) override
    {
        for (auto& spItem : m_kItems)
            if (spItem->GetInvenIndex() == ucInvenIndex)
                return spItem.get();
        return nullptr;
    }
    void RedrawBagCell(std::uint16_t usCell) override { m_kRedrawn.push_back("bag " + std::to_string(usCell)); }
    void RefreshEquipSlot(std::uint16_t usSlot) override { m_kRedrawn.push_back("equip " + std::to_string(usSlot)); }
    void RefreshAccessorySlot(std::uint16_t usSlot) override
    {
        m_kRedrawn.push_back("accessory " + std::to_string(usSlot));
    }
    void NoticeItem(const CAppItemBase& kItem) override { m_kNoticed.push_back(kItem.GetSerial()); }
    std::int32_t GetFusionPeriodMinutes(const CAppItemBase&) override { return m_iPeriod; }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        std::string kLine = pcKey;
        for (const std::string& kArg : kArgs)
            kLine += "|" + kArg;
        m_kMessages.push_back(kLine);
    }
    void PlaySocialAction(std::int32_t iAction) override { m_kActions.push_back(iAction); }
    void ForgetMarketList() override { ++m_iMarketForgotten; }
    void OnFuseSucceeded(bool bDelete, std::uint16_t usSerial, const FusionResult& kResult) override
    {
        m_kEvents.push_back(std::string(bDelete ? "deleted " : "added ") + std::to_string(usSerial));
        m_kLastResult = kResult;
    }
    void EndFuseAttempt() override { m_kEvents.push_back("end"); }
    void ApplyToFuseWindow(const CAppItemBase& kItem) override
    {
        m_kEvents.push_back("window " + std::to_string(kItem.GetSerial()));
    }
    void ClearExtensionRunning() override { m_kEvents.push_back("not running"); }
    void SetExtensionTarget(CAppItemBase& kItem) override
    {
        m_kEvents.push_back("target " + std::to_string(kItem.GetSerial()));
    }
    void CloseExtension() override { m_kEvents.push_back("closed"); }

    CAppItemBase* Add(std::int32_t iType, std::uint16_t usSerial, std::uint8_t ucInvenIndex)
    {
        const std::uint8_t aucUpgrade[2] = {0, 0};
        m_kItems.emplace_back(
            CAppItemFactory::GetInstance()->CreateItem(usSerial, ucInvenIndex, iType, 1, aucUpgrade, 0, 1, 0));
        return m_kItems.back().get();
    }

    std::vector<std::unique_ptr<CAppItemBase>> m_kItems;
    std::vector<std::string> m_kRedrawn;
    std::vector<std::uint16_t> m_kNoticed;
    std::vector<std::string> m_kMessages;
    std::vector<std::int32_t> m_kActions;
    std::vector<std::string> m_kEvents;
    std::int32_t m_iMarketForgotten = 0;
    std::int32_t m_iPeriod = 0;
    FusionResult m_kLastResult;
};

Bytes ResultRecord(std::uint32_t uiObjectID, std::uint32_t uiResult, std::uint16_t usSerial)
{
    return PayloadBuilder()
        .U32(uiObjectID)
        .U32(uiResult)
        .U16(usSerial)
        .U32(0xDEADBEEF)
        .U32(11)
        .U32(12)
        .U32(13)
        .U32(1)
        .U32(0x40200000) // 2.5f
        .Get();
}

// The update of subtype 7: serial, count, cell, location, then ten slots from iBase as the entries have them.
Bytes Update(std::uint16_t usSerial, std::uint8_t ucCount, std::uint16_t usCell, std::uint8_t ucLocation,
             std::int32_t iBase)
{
    PayloadBuilder kEntry;
    PutFusionOptionEntry(kEntry, 0, 0, 0, 0, iBase);
    const Bytes kEntryBytes = kEntry.Get();
    const Bytes kSlots(kEntryBytes.begin() + 5, kEntryBytes.end());
    return PayloadBuilder().U16(usSerial).U8(ucCount).U16(usCell).U8(ucLocation).Append(kSlots).Get();
}

// The slot's pair second half, values A and C and extra value.
std::vector<std::int32_t> Slot(const CAppItemBase& kItem, int iSlot)
{
    std::int32_t iFirst = 0, iSecond = 0, iA = 0, iB = 0;
    std::uint32_t uiC = 0;
    kItem.GetFusionOption(iSlot, iFirst, iSecond, iA, iB, uiC);
    return {iFirst, iSecond, iA, iB, static_cast<std::int32_t>(uiC), kItem.GetFusionOptionValue(iSlot)};
}

std::vector<std::int32_t> Expected(std::int32_t iBase, int iSlot)
{
    return {iBase + iSlot, iBase + 100 + iSlot, iBase + 200 + iSlot, iBase + 300 + iSlot, iBase + 400 + iSlot,
            iBase + 500 + iSlot};
}
} // namespace fusiontest

using fusiontest::Expected;
using fusiontest::Slot;

class FusionProtocolTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppFusionServices::Set(&m_kFusion);
        SetAvatarObjectID(fusiontest::OWN);
        LoadStrings({"DAY\tday", "ITEMDATE_HOUR\thour", "MINUTE\tmin"});
    }
    void TearDown() override
    {
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        CAppFusionServices::Set(nullptr);
        m_kFusion.m_kItems.clear();
        CAppItemFactory::DestroyInstance();
        NetworkFixture::TearDown();
    }
    // Every slot of the item set to the base's values.
    static void Fill(CAppItemBase& kItem, std::int32_t iCount, std::int32_t iBase)
    {
        kItem.SetFusionOptionCount(&iCount);
        for (int i = 0; i < 10; ++i)
        {
            kItem.SetFusionOption(i, iBase + i, iBase + 100 + i, iBase + 200 + i, iBase + 300 + i,
                                  static_cast<std::uint32_t>(iBase + 400 + i));
            kItem.SetFusionOptionValue(i, iBase + 500 + i);
        }
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    fusiontest::RecordingFusion m_kFusion;
};

// Subtype 5 rewrites the slots below each entry's count, skips entries whose item is missing, redraws by location
// and class, and after the last entry (also for none) makes the free market forget its list.
TEST_F(FusionProtocolTest, OptionListsRewriteTheSlotsBelowEachCountAndTellTheMarket)
{
    CAppItemBase* pkBagItem = m_kFusion.Add(item_tbl_consume, 501, 21);
    CAppItemBase* pkWorn = m_kFusion.Add(item_tbl_upper, 502, 22);
    CAppItemBase* pkRing = m_kFusion.Add(item_tbl_accessory, 503, 23);
    for (CAppItemBase* pkItem : {pkBagItem, pkWorn, pkRing})
        Fill(*pkItem, 10, 10000);

    ASSERT_TRUE(Dispatch(36, 5, PayloadBuilder().U16(0).Get()));
    EXPECT_EQ(m_kFusion.m_iMarketForgotten, 1);
    EXPECT_EQ(Slot(*pkBagItem, 0), Expected(10000, 0));

    PayloadBuilder kList;
    kList.U16(5);
    PutFusionOptionEntry(kList, 21, 14, 0, 3, 20000);  // the bag item: slots 0-2
    PutFusionOptionEntry(kList, 99, 1, 0, 10, 30000);  // no such item: skipped
    PutFusionOptionEntry(kList, 22, 1, 1, 12, 40000);  // worn equipment, count above ten
    PutFusionOptionEntry(kList, 23, 6, 1, 0, 50000);   // an accessory, count 0
    PutFusionOptionEntry(kList, 21, 15, 7, 1, 60000);  // another location: slot 0, nothing redrawn
    ASSERT_TRUE(Dispatch(36, 5, kList.Get()));
    EXPECT_EQ(pkBagItem->GetFusionOptionCount(), 1);
    EXPECT_EQ(Slot(*pkBagItem, 0), Expected(60000, 0));
    EXPECT_EQ(Slot(*pkBagItem, 2), Expected(20000, 2));
    EXPECT_EQ(Slot(*pkBagItem, 3), Expected(10000, 3));
    EXPECT_EQ(pkWorn->GetFusionOptionCount(), 10);
    EXPECT_EQ(Slot(*pkWorn, 9), Expected(40000, 9));
    EXPECT_EQ(pkRing->GetFusionOptionCount(), 0);
    EXPECT_EQ(Slot(*pkRing, 0), Expected(10000, 0));
    EXPECT_EQ(m_kFusion.m_kRedrawn, (std::vector<std::string>{"bag 14", "equip 1", "accessory 6"}));
    EXPECT_EQ(m_kFusion.m_iMarketForgotten, 2);

    // A count that runs past the payload is refused before any entry is applied.
    PayloadBuilder kCut;
    kCut.U16(2);
    PutFusionOptionEntry(kCut, 21, 14, 0, 10, 70000);
    Bytes kShort = kCut.Get();
    EXPECT_FALSE(Dispatch(36, 5, kShort));
    kShort.resize(kShort.size() + 244);
    EXPECT_FALSE(Dispatch(36, 5, kShort));
    EXPECT_FALSE(Dispatch(36, 5, Bytes{1}));
    EXPECT_EQ(Slot(*pkBagItem, 0), Expected(60000, 0));
    EXPECT_EQ(m_kFusion.m_iMarketForgotten, 2);
}

// Subtype 7 rewrites all ten slots whatever the count, feeds the window, redraws the place and tells the chat of a
// grown count; an item the inventory lacks makes it false.
TEST_F(FusionProtocolTest, OptionChangesRewriteAllTenSlots)
{
    CAppItemBase* pkItem = m_kFusion.Add(item_tbl_upper, 601, 31);
    Fill(*pkItem, 2, 10000);
    ASSERT_TRUE(Dispatch(36, 7, fusiontest::Update(601, 3, 4, 1, 20000)));
    EXPECT_EQ(pkItem->GetFusionOptionCount(), 3);
    for (int i : {0, 3, 9})
        EXPECT_EQ(Slot(*pkItem, i), Expected(20000, i)) << i;
    EXPECT_EQ(m_kFusion.m_kEvents, std::vector<std::string>{"window 601"});
    EXPECT_EQ(m_kFusion.m_kRedrawn, std::vector<std::string>{"equip 4"});
    EXPECT_EQ(m_kFusion.m_kNoticed, std::vector<std::uint16_t>{601});

    ASSERT_TRUE(Dispatch(36, 7, fusiontest::Update(601, 1, 8, 0, 30000)));
    EXPECT_EQ(pkItem->GetFusionOptionCount(), 1);
    EXPECT_EQ(Slot(*pkItem, 9), Expected(30000, 9));
    EXPECT_EQ(m_kFusion.m_kNoticed.size(), 1u); // the count fell
    EXPECT_EQ(m_kFusion.m_kRedrawn.back(), "bag 8");

    EXPECT_FALSE(Dispatch(36, 7, fusiontest::Update(602, 1, 8, 0, 30000)));
    Bytes kCut = fusiontest::Update(601, 5, 8, 0, 40000);
    kCut.pop_back();
    EXPECT_FALSE(Dispatch(36, 7, kCut));
    EXPECT_EQ(pkItem->GetFusionOptionCount(), 1);
}

// Create and delete results: success feeds the window its values, failure ends the attempt with its message and a
// social action, any other result ends it silently; another player's result changes nothing; an item the
// inventory lacks makes it false.
TEST_F(FusionProtocolTest, CreateAndDeleteResultsByTheirCodes)
{
    m_kFusion.Add(item_tbl_upper, 701, 41);
    struct Case
    {
        int m_iSubtype;
        std::uint32_t m_uiObject;
        std::uint32_t m_uiResult;
        std::vector<std::string> m_kEvents;
        std::vector<std::string> m_kMessages;
        std::size_t m_stActions;
    };
    const Case akCases[] = {
        {2, fusiontest::OWN, 0, {"added 701"}, {}, 0},
        {4, fusiontest::OWN, 3, {"deleted 701"}, {}, 0},
        {2, fusiontest::OWN, 1, {"end"}, {"FUSION_RESULT_FAIL"}, 1},
        {4, fusiontest::OWN, 4, {"end"}, {"FUSION_RESULT_FAIL"}, 1},
        {2, fusiontest::OWN, 2, {"end"}, {}, 0},
        {4, fusiontest::OWN, 0, {"end"}, {}, 0},
        {2, 77, 0, {}, {}, 0},
        {4, 77, 4, {}, {}, 0},
    };
    for (const Case& kCase : akCases)
    {
        m_kFusion.m_kEvents.clear();
        m_kFusion.m_kMessages.clear();
        m_kFusion.m_kActions.clear();
        ASSERT_TRUE(Dispatch(36, kCase.m_iSubtype, fusiontest::ResultRecord(kCase.m_uiObject, kCase.m_uiResult, 701)));
        EXPECT_EQ(m_kFusion.m_kEvents, kCase.m_kEvents) << kCase.m_iSubtype << " " << kCase.m_uiResult;
        EXPECT_EQ(m_kFusion.m_kMessages, kCase.m_kMessages) << kCase.m_iSubtype << " " << kCase.m_uiResult;
        ASSERT_EQ(m_kFusion.m_kActions.size(), kCase.m_stActions);
        for (std::int32_t iAction : m_kFusion.m_kActions)
            EXPECT_TRUE(iAction == 9 || iAction == 2 || iAction == 5) << iAction;
    }
    EXPECT_EQ(m_kFusion.m_kLastResult.m_iValue1, 11);
    EXPECT_EQ(m_kFusion.m_kLastResult.m_iOptionKind, 13);
    EXPECT_EQ(m_kFusion.m_kLastResult.m_iOptionForm, 1);
    EXPECT_FLOAT_EQ(m_kFusion.m_kLastResult.m_fAmount, 2.5f);

    m_kFusion.m_kEvents.clear();
    EXPECT_FALSE(Dispatch(36, 2, fusiontest::ResultRecord(fusiontest::OWN, 0, 702)));
    EXPECT_FALSE(Dispatch(36, 4, fusiontest::ResultRecord(77, 3, 702)));
    Bytes kCut = fusiontest::ResultRecord(fusiontest::OWN, 0, 701);
    kCut.pop_back();
    EXPECT_FALSE(Dispatch(36, 2, kCut));
    EXPECT_TRUE(m_kFusion.m_kEvents.empty());

    // A refusal with 0 does nothing; any other value ends the attempt with "FUSION_IMPOSSIBLE".
    ASSERT_TRUE(Dispatch(36, 6, PayloadBuilder().U32(0).Get()));
    EXPECT_TRUE(m_kFusion.m_kEvents.empty());
    EXPECT_TRUE(m_kFusion.m_kMessages.empty());
    ASSERT_TRUE(Dispatch(36, 6, PayloadBuilder().U32(5).Get()));
    EXPECT_EQ(m_kFusion.m_kEvents, std::vector<std::string>{"end"});
    EXPECT_EQ(m_kFusion.m_kMessages, std::vector<std::string>{"FUSION_IMPOSSIBLE"});
    EXPECT_FALSE(Dispatch(36, 6, Bytes{1, 0}));
}

// The extension's answer shows the item's fusion period in days from 1441 minutes, hours from 61 and minutes from
// 1, nothing below; another player's answer only clears the running mark; an item the inventory lacks is false.
TEST_F(FusionProtocolTest, AnExtensionShowsItsPeriodInTheLargestWholeUnit)
{
    m_kFusion.Add(item_tbl_upper, 801, 51);
    const struct
    {
        std::int32_t m_iMinutes;
        const char* m_pcShown;
    } akPeriods[] = {{1441, "OPTION_FUSION_PERIOD_INCREASE|1|day"},  {1440, "OPTION_FUSION_PERIOD_INCREASE|24|hour"},
                     {61, "OPTION_FUSION_PERIOD_INCREASE|1|hour"},   {60, "OPTION_FUSION_PERIOD_INCREASE|60|min"},
                     {1, "OPTION_FUSION_PERIOD_INCREASE|1|min"},     {0, nullptr},
                     {-5, nullptr},                                  {43200, "OPTION_FUSION_PERIOD_INCREASE|30|day"}};
    for (const auto& kPeriod : akPeriods)
    {
        m_kFusion.m_iPeriod = kPeriod.m_iMinutes;
        m_kFusion.m_kMessages.clear();
        m_kFusion.m_kEvents.clear();
        ASSERT_TRUE(Dispatch(36, 9, PayloadBuilder().U32(fusiontest::OWN).U16(801).Get()));
        EXPECT_EQ(m_kFusion.m_kMessages,
                  kPeriod.m_pcShown ? std::vector<std::string>{kPeriod.m_pcShown} : std::vector<std::string>{})
            << kPeriod.m_iMinutes;
        EXPECT_EQ(m_kFusion.m_kEvents, (std::vector<std::string>{"not running", "target 801", "closed"}));
    }
    m_kFusion.m_kEvents.clear();
    m_kFusion.m_kMessages.clear();
    ASSERT_TRUE(Dispatch(36, 9, PayloadBuilder().U32(77).U16(801).Get()));
    EXPECT_FALSE(Dispatch(36, 9, PayloadBuilder().U32(fusiontest::OWN).U16(802).Get()));
    EXPECT_FALSE(Dispatch(36, 9, PayloadBuilder().U32(fusiontest::OWN).U8(1).Get()));
    EXPECT_EQ(m_kFusion.m_kEvents, (std::vector<std::string>{"not running", "not running"}));
    EXPECT_TRUE(m_kFusion.m_kMessages.empty());
}

class FusionRequestsTest : public LoginExchangeFixture
{
};

TEST_F(FusionRequestsTest, TheWindowsBlocksTravelUnchanged)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    CAppFusionMsgProtocolManager* pkFusion = CAppFusionMsgProtocolManager::Get();
    ASSERT_NE(pkFusion, nullptr);
    const std::uint8_t aucAdd[12] = {18, 0, 0, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::uint8_t aucDelete[12] = {5, 0, 0, 0, 0x35, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::uint8_t aucExtend[8] = {18, 0, 0, 0, 0x36, 0x12, 0xFF, 0xFF};
    ASSERT_TRUE(pkFusion->SendFusionOptionCreate(aucAdd));
    ASSERT_TRUE(pkFusion->SendFusionOptionDelete(aucDelete));
    ASSERT_TRUE(pkFusion->SendFusionExtension(aucExtend));
    Expect(0, 36, 1, Bytes(std::begin(aucAdd), std::end(aucAdd)));
    Expect(0, 36, 3, Bytes(std::begin(aucDelete), std::end(aucDelete)));
    Expect(0, 36, 8, Bytes(std::begin(aucExtend), std::end(aucExtend)));
}
