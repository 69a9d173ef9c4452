// The download's item, bank and ship blocks through their handlers into a recording inventory, bank and ship list:
// the two placement passes, the bag pages, the re-keying while suspended, the full item records of the banks, the
// ship records, and blocks whose counts promise more than they carry.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "CAppDownGameServicesStub.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemNetServicesStub.h"
#include "CAppItemRecords.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMsgReader.h"
#include "CAppShipData.h"
#include "ItemTableTree.h"
#include "NetPayloadWriters.h"
#include "TestFolder.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace downtest
{
// Slots are (storage, position); ITEM_NO_SLOT takes the first free position from 100 on. Positions in m_kFull are
// refused as taken.
class RecordingHolder : public CAppItemHolder
{
public:
    // Owns the item it records. Growing the list moves these entries but not the items they point
    // to, so item pointers taken earlier stay valid while pointers to an entry do not.
    struct Placed
    {
        std::unique_ptr<CAppItemBase> m_spItem;
        std::uint8_t m_ucStorage;
        std::uint16_t m_usPosition;
    };

    // Lets the item handler detect a record whose serial is already held; such a record is dropped
    // instead of placed a second time.
    bool HasItemSerial(std::uint16_t usSerial) override
    {
        for (const Placed& kPlaced : m_kPlaced)
            if (kPlaced.m_spItem->GetSerial() == usSerial)
                return true;
        return false;
    }
    // Ownership follows the result: on true the holder owns the item and deletes it with the list,
    // on false it keeps no reference and the item is still the caller's, which may offer it again
    // without a slot.
    bool PlaceItem(CAppItemBase* pkItem, std::uint8_t ucStorage, std::uint16_t usPosition) override
    {
        // The missing slot is tested first, so a free-place request never consults m_kFull and
        // cannot fail. Two such requests in a row get 100 and 101.
        if (usPosition == ITEM_NO_SLOT)
            usPosition = m_usNextFree++;
        else if (m_kFull.count(usPosition))
            return false;
        m_kPlaced.push_back({std::unique_ptr<CAppItemBase>(pkItem), ucStorage, usPosition});
        return true;
    }
    // Returns null when no item has the serial. The result points into m_kPlaced, so it must not
    // be used after another placement.
    const Placed* BySerial(std::uint16_t usSerial) const
    {
        for (const Placed& kPlaced : m_kPlaced)
            if (kPlaced.m_spItem->GetSerial() == usSerial)
                return &kPlaced;
        return nullptr;
    }

    // Kept in order of placement, which is how the tests tell the first pass from the second.
    std::vector<Placed> m_kPlaced;
    std::set<std::uint16_t> m_kFull;
    // Starts well above the positions used in the records, so a position of 100 or more proves
    // that the item was placed without a slot of its own.
    std::uint16_t m_usNextFree = 100;
};

// Stands in for the game behind the download handlers. Each override only stores what it was
// given, so a test can check both the values handed over and, from the untouched starting values,
// that a refused block made no call.
class RecordingDownServices : public CAppDownGameServicesStub
{
public:
    CAppItemHolder& GetInventory() override { return m_kInventory; }
    void AddBagPage() override { ++m_iPagesAdded; }
    void SetExtraBagSlots(std::int32_t iSlots) override { m_iExtraSlots = iSlots; }
    // Searches the recorded inventory, so update blocks find only items that an earlier item block
    // placed. Null means that nobody holds the index, and the handlers then pass over that record.
    CAppItemBase* FindItemByInvenIndex(std::uint8_t ucIndex) override
    {
        for (RecordingHolder::Placed& kPlaced : m_kInventory.m_kPlaced)
            if (kPlaced.m_spItem->GetInvenIndex() == ucIndex)
                return kPlaced.m_spItem.get();
        return nullptr;
    }
    // Copies the whole list, which keeps the order in which the handler collected the items.
    void RebuildSerialMap(const std::vector<CAppItemBase*>& kItems) override { m_kRekeyed = kItems; }
    void UpdateItemAmount(std::int32_t iCode, std::uint8_t ucIndex, std::uint16_t usAmount) override
    {
        m_kAmounts.push_back({iCode, ucIndex, usAmount});
    }
    void WatchItemExpiry(CAppItemBase* pkItem) override { m_kWatched.push_back(pkItem); }
    void ResetCargo(std::uint16_t usCapacity) override { m_iCargoCapacity = usCapacity; }

    // Index 0 is the personal bank and index 1 the shared one, the same mapping as in
    // m_abBankLoaded.
    CAppItemHolder& GetBank(bool bShared) override { return m_akBanks[bShared ? 1 : 0]; }
    void ResetBank(bool bShared, double dMoney, std::int32_t iSlots, std::int32_t iPages) override
    {
        m_kBankResets.push_back({bShared, dMoney, iSlots, iPages});
    }
    void SetSharedBankTime(std::uint32_t uiTime) override { m_uiSharedTime = uiTime; }
    void SetBankLoaded(bool bShared) override { m_abBankLoaded[bShared ? 1 : 0] = true; }

    void ResetShipList(std::uint8_t ucOpen) override { m_iOpenSlots = ucOpen; }
    // Uses find rather than the index operator, which would insert an empty entry for each unknown
    // slot. Null tells the handler that the slot has no ship data to fill.
    CAppShipData* GetShipData(std::uint8_t ucSlot) override
    {
        auto kFound = m_kShips.find(ucSlot);
        return kFound == m_kShips.end() ? nullptr : kFound->second;
    }
    void CheckShip(CAppShipData* pkShip) override { m_kChecked.push_back(pkShip); }
    void SelectShip(std::uint8_t ucSlot) override { m_iSelected = ucSlot; }
    void RestoreQuickSlot(std::uint8_t ucKind, std::uint16_t usID, std::uint16_t usSlot) override
    {
        m_kQuickSlots.push_back({ucKind, usID, usSlot});
    }
    void LearnSkill(std::int32_t iActType, std::uint8_t ucSlot, std::uint16_t usRow) override
    {
        m_kSkills.push_back({iActType, ucSlot, usRow});
    }
    // Both pointers lead to two values each. They are flattened into one row, the points first and
    // the reset points after them, so {7, -2} with {2, 1} is stored as {7, -2, 2, 1}.
    void SetSkillPoints(const std::int32_t* piPoints, const std::uint8_t* pucResetPoints) override
    {
        m_kPoints.push_back({piPoints[0], piPoints[1], pucResetPoints[0], pucResetPoints[1]});
    }
    void ApplySkillCooldown(std::uint8_t ucKey, std::uint32_t uiRemainingMs) override
    {
        m_kCooldowns.push_back({ucKey, uiRemainingMs});
    }
    // Only the count and the byte length are kept; the data pointer is ignored because it refers
    // to the payload, which is a temporary in the tests.
    void SetRepeatQuests(std::int32_t iCount, const char*, std::uint32_t uiBytes) override
    {
        m_kRepeatQuests.push_back({iCount, uiBytes});
    }

    struct BankReset
    {
        bool m_bShared;
        double m_dMoney;
        std::int32_t m_iSlots;
        std::int32_t m_iPages;
    };

    RecordingHolder m_kInventory;
    std::int32_t m_iPagesAdded = 0;
    // Here and in the other fields that start at -1, the value means that the call never came,
    // which a real result of 0 could not show.
    std::int32_t m_iExtraSlots = -1;
    std::vector<CAppItemBase*> m_kRekeyed;
    RecordingHolder m_akBanks[2];
    std::vector<BankReset> m_kBankResets;
    std::uint32_t m_uiSharedTime = 0;
    bool m_abBankLoaded[2] = {false, false};
    std::int32_t m_iOpenSlots = -1;
    std::int32_t m_iSelected = -1;
    // Filled by the test before the block is dispatched; the ship handler writes into these
    // objects and creates none itself.
    std::map<std::uint8_t, CAppShipDataPtr> m_kShips;
    std::vector<CAppShipData*> m_kChecked;
    std::vector<std::pair<std::int32_t, std::uint32_t>> m_kRepeatQuests;
    std::vector<std::array<std::int32_t, 3>> m_kAmounts;
    std::vector<CAppItemBase*> m_kWatched;
    std::int32_t m_iCargoCapacity = -1;
    std::vector<std::array<std::int32_t, 3>> m_kQuickSlots;
    std::vector<std::array<std::int32_t, 3>> m_kSkills;
    std::vector<std::array<std::int32_t, 4>> m_kPoints;
    std::vector<std::pair<std::int32_t, std::uint32_t>> m_kCooldowns;
};

// The weapon sets' links, each {set, item type, item}, as the inventory topic of the item families receives them.
class RecordingLinkServices : public CAppItemNetInventoryServicesStub
{
public:
    // Stores the arguments as {set, type, item}, not in the order they are passed. The item goes
    // through an unsigned 16-bit type first, so 0xFFFF would be recorded as 65535 and not as -1.
    void SetIndexedLink(std::uint8_t ucIndex, std::int16_t sSerial, std::uint32_t uiType) override
    {
        m_kLinks.push_back({ucIndex, static_cast<std::int32_t>(uiType), static_cast<std::uint16_t>(sSerial)});
    }

    std::vector<std::array<std::int32_t, 3>> m_kLinks;
};

// The count is separate from the list, so a test can claim more or fewer records than the block
// carries.
Bytes ItemBlock(std::uint32_t uiResult, std::uint8_t ucBagSize, std::uint32_t uiCount,
                const std::vector<nettest::ShortItem>& kItems)
{
    return nettest::ItemBlockPayload(uiResult, ucBagSize, kItems, uiCount);
}

bool Dispatch(bool (*pfnHandler)(const char*, std::uint32_t), const Bytes& kPayload)
{
    return pfnHandler(reinterpret_cast<const char*>(kPayload.data()), static_cast<std::uint32_t>(kPayload.size()));
}

// Connects the recording services to the handlers for one test. The handlers are static functions
// that reach the services through globally set pointers, so those pointers and the suspended flag
// have to be put back after each test.
class DownloadRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no handler runs
        // without the item tables. TearDown still runs.
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppDownGameServices::Set(&m_kServices);
        CAppItemNetInventoryServices::Set(&m_kLinkServices);
    }
    void TearDown() override
    {
        // The services are members of the fixture and die with it, so the global pointers are
        // cleared here, while the objects still exist.
        CAppItemNetInventoryServices::Set(nullptr);
        CAppDownGameServices::Set(nullptr);
        // Several tests end while suspended and rely on this line; without it the next test would
        // start with its item blocks re-keying instead of creating items.
        CAppDownMsgProtocolManager::SetSuspended(false);
        CAppItemFactory::DestroyInstance();
    }

    TestFolder m_kFolder;
    // Must stay declared after m_kFolder: members are built in the order of declaration, and this
    // one already needs the folder's path.
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingDownServices m_kServices;
    RecordingLinkServices m_kLinkServices;
};
} // namespace downtest

using downtest::Dispatch;
using downtest::DownloadRecordsTest;
using downtest::ItemBlock;
using downtest::RecordingHolder;
using nettest::PutFullItemRecord;
using nettest::PutShipRecord;
using nettest::ShortItem;

TEST_F(DownloadRecordsTest, ItemsArePlacedInTwoPassesAndATakenSlotFallsToTheFirstFreePlace)
{
    // Position 5 is refused as taken, which sends the first record of the block, serial 501, to
    // the second pass.
    m_kServices.m_kInventory.m_kFull = {5};
    const Bytes kBlock = ItemBlock(0, 18, 5,
                                   {
                                       {item_tbl_consume, 1, 0, 5, 11, 501, 0},            // slot taken
                                       {item_tbl_consume, 2, 0, ITEM_NO_SLOT, 12, 502, 0}, // no slot
                                       {item_tbl_consume, 1, 1, 3, 13, 503, 0x42},         // equipment slot 3
                                       {item_tbl_consume, 1, 0, 4, 14, 503, 0},            // serial already held
                                       {200, 1, 0, 6, 15, 505, 0},                         // no such item
                                   });
    ASSERT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemInfo, kBlock));

    const std::vector<RecordingHolder::Placed>& kPlaced = m_kServices.m_kInventory.m_kPlaced;
    // Of five records three remain: the repeated serial 503 and the type 200 are dropped without
    // stopping the block, so the call still succeeds.
    ASSERT_EQ(kPlaced.size(), 3u);
    // The first pass places the slotted record; the second the refused one, then the unslotted one.
    EXPECT_EQ(kPlaced[0].m_spItem->GetSerial(), 503);
    EXPECT_EQ(kPlaced[0].m_ucStorage, 1);
    EXPECT_EQ(kPlaced[0].m_usPosition, 3);
    EXPECT_EQ(kPlaced[0].m_spItem->GetStateFlag(), 0x42);
    EXPECT_EQ(kPlaced[0].m_spItem->GetInvenIndex(), 13);
    // The short record has no amount field; an item made from it counts as one.
    EXPECT_EQ(kPlaced[0].m_spItem->GetAmount(), 1);
    EXPECT_EQ(kPlaced[1].m_spItem->GetSerial(), 501);
    // Serial 501 asked for position 5 and got 100, the first free place. Serial 502 comes after it
    // in the block and so gets 101.
    EXPECT_EQ(kPlaced[1].m_usPosition, 100);
    EXPECT_EQ(kPlaced[2].m_spItem->GetSerial(), 502);
    EXPECT_EQ(kPlaced[2].m_spItem->GetItemIndex(), 2);
    EXPECT_EQ(kPlaced[2].m_usPosition, 101);
}

// The extra slots are the bag size less 18, and never below 0. The pages added are (extra - 1) /
// 24, rounded down, when there are extra slots. A size of 42 gives 24 extra and no page, 43 gives
// 25 and one page, and 255 gives 237 and 236 / 24 = 9 pages.
TEST_F(DownloadRecordsTest, TheBagSizeAddsOnePagePerTwentyFourExtraSlotsBeyondTheFirst)
{
    struct Case
    {
        std::uint8_t m_ucBagSize;
        std::int32_t m_iPagesAdded;
        std::int32_t m_iExtraSlots;
    };
    const Case akCases[] = {{18, 0, 0},  {10, 0, 0},  {0, 0, 0},   {19, 0, 1},
                            {42, 0, 24}, {43, 1, 25}, {90, 2, 72}, {255, 9, 237}};
    for (const Case& kCase : akCases)
    {
        // Pages are counted up call by call, so the counter starts again for each case; the extra
        // slots are assigned and need no reset.
        m_kServices.m_iPagesAdded = 0;
        ASSERT_TRUE(
            Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemInfo, ItemBlock(0, kCase.m_ucBagSize, 0, {})));
        EXPECT_EQ(m_kServices.m_iPagesAdded, kCase.m_iPagesAdded) << int(kCase.m_ucBagSize);
        EXPECT_EQ(m_kServices.m_iExtraSlots, kCase.m_iExtraSlots) << int(kCase.m_ucBagSize);
    }
}

TEST_F(DownloadRecordsTest, ItemBlocksThatFailOrPromiseMoreRecordsThanTheyCarryAddNothing)
{
    const std::vector<ShortItem> kTwo = {{item_tbl_consume, 1, 0, 1, 1, 601, 0},
                                         {item_tbl_consume, 1, 0, 2, 2, 602, 0}};
    // Claims one record while two are written, then keeps the eight bytes of the head and nine
    // bytes of the first record. The claimed count is thus small, and only the length of that one
    // record can cause the refusal.
    Bytes kCut = ItemBlock(0, 18, 1, kTwo);
    kCut.resize(8 + 9);
    const Bytes akRefused[] = {
        ItemBlock(3, 18, 2, kTwo),      // a failure result
        ItemBlock(0, 18, 0xFFFF, kTwo), // a count far beyond the payload
        ItemBlock(0, 18, 3, kTwo),      // one record short
        kCut,                           // the only record cut
        Bytes{0, 0, 0, 0, 18, 0, 1},    // the count itself cut
    };
    for (const Bytes& kBlock : akRefused)
        EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemInfo, kBlock));
    EXPECT_TRUE(m_kServices.m_kInventory.m_kPlaced.empty());
    // Not even the bag size was applied: the whole block is checked before the first change to the
    // inventory.
    EXPECT_EQ(m_kServices.m_iExtraSlots, -1);
}

// While suspended the item block only renews serials. Records are matched to held items by
// inventory index, because the serial is the very value that changes.
TEST_F(DownloadRecordsTest, WhileSuspendedTheHeldItemsTakeTheirNewSerialsAndNothingIsCreated)
{
    // Filled before suspending, since a suspended block creates no items and there would be
    // nothing to re-key.
    ASSERT_TRUE(Dispatch(
        &CAppDownMsgProtocolManager::RecvDownloadItemInfo,
        ItemBlock(0, 18, 2, {{item_tbl_consume, 1, 0, 1, 21, 701, 0}, {item_tbl_consume, 2, 0, 2, 22, 702, 0}})));
    ASSERT_EQ(m_kServices.m_kInventory.m_kPlaced.size(), 2u);

    CAppDownMsgProtocolManager::SetSuspended(true);
    // Index 22 and 21 come back with new serials, 23 is not held; a failure result does not matter here.
    ASSERT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemInfo,
                         ItemBlock(5, 18, 3,
                                   {{item_tbl_consume, 2, 0, 2, 22, 802, 0},
                                    {item_tbl_consume, 1, 0, 1, 21, 801, 0},
                                    {item_tbl_consume, 1, 0, 3, 23, 803, 0}})));
    const std::vector<RecordingHolder::Placed>& kPlaced = m_kServices.m_kInventory.m_kPlaced;
    // Still two items: index 23 matches nothing held, and its record is passed over instead of
    // creating an item.
    ASSERT_EQ(kPlaced.size(), 2u);
    EXPECT_EQ(kPlaced[0].m_spItem->GetSerial(), 801);
    EXPECT_EQ(kPlaced[1].m_spItem->GetSerial(), 802);
    // The list follows the block and not the inventory: index 22 came first, so the item placed
    // second leads. The unknown index 23 leaves no null entry behind.
    EXPECT_EQ(m_kServices.m_kRekeyed,
              (std::vector<CAppItemBase*>{kPlaced[1].m_spItem.get(), kPlaced[0].m_spItem.get()}));
}

// Sends one personal and one shared bank block and follows both from the head to the single option
// values. The two share a layout, except that the shared head ends with an additional time value.
TEST_F(DownloadRecordsTest, BankBlocksResetTheirBankAndAddTheFullRecordsWithTheirOptions)
{
    PayloadBuilder kPersonal;
    // Result, slots, one more byte, the record count and the money. The count of 3 includes the
    // empty record below. The money is negative to show that the 32 bits are read as signed before
    // they become a double: 4294965796 on the wire must arrive as -1500.
    kPersonal.U32(0).U8(56).U8(0).U16(3).U32(static_cast<std::uint32_t>(-1500));
    PutFullItemRecord(kPersonal, item_tbl_consume, 1, 4, 901);
    PutFullItemRecord(kPersonal, item_tbl_consume, 2, ITEM_NO_SLOT, 902); // empty record, skipped
    PutFullItemRecord(kPersonal, item_tbl_consume, 3, 9, 903);
    ASSERT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadBank, kPersonal.Get()));

    PayloadBuilder kShared;
    // The last value, 123456, is the time that only the shared bank's head carries.
    kShared.U32(0).U8(28).U8(0).U16(1).U32(777).U32(123456);
    PutFullItemRecord(kShared, item_tbl_consume, 1, 0, 904);
    ASSERT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSharedBank, kShared.Get()));

    ASSERT_EQ(m_kServices.m_kBankResets.size(), 2u);
    EXPECT_FALSE(m_kServices.m_kBankResets[0].m_bShared);
    EXPECT_EQ(m_kServices.m_kBankResets[0].m_dMoney, -1500.0);
    EXPECT_EQ(m_kServices.m_kBankResets[0].m_iSlots, 56);
    // 56 slots make 2 pages and the shared bank's 28 make 1, so the number of pages is derived
    // from the slots and is not sent.
    EXPECT_EQ(m_kServices.m_kBankResets[0].m_iPages, 2);
    EXPECT_TRUE(m_kServices.m_kBankResets[1].m_bShared);
    EXPECT_EQ(m_kServices.m_kBankResets[1].m_dMoney, 777.0);
    EXPECT_EQ(m_kServices.m_kBankResets[1].m_iPages, 1);
    EXPECT_EQ(m_kServices.m_uiSharedTime, 123456u);
    EXPECT_TRUE(m_kServices.m_abBankLoaded[0]);
    EXPECT_TRUE(m_kServices.m_abBankLoaded[1]);

    const RecordingHolder& kBank = m_kServices.m_akBanks[0];
    ASSERT_EQ(kBank.m_kPlaced.size(), 2u);
    // In a bank, a record without a slot means an empty entry. This differs from the item block,
    // where the same position asks for the first free place.
    EXPECT_EQ(kBank.BySerial(902), nullptr);
    const RecordingHolder::Placed* pkPlaced = kBank.BySerial(903);
    ASSERT_NE(pkPlaced, nullptr);
    EXPECT_EQ(pkPlaced->m_ucStorage, ITEM_STORAGE_BANK);
    EXPECT_EQ(pkPlaced->m_usPosition, 9);
    CAppItemBase* pkItem = pkPlaced->m_spItem.get();
    EXPECT_EQ(pkItem->GetItemIndex(), 3);
    EXPECT_EQ(pkItem->GetAmount(), 25);
    // The upgrade level sits in the high byte of the word, so it is shifted down before the
    // comparison.
    EXPECT_EQ(pkItem->GetUpgradeWord() >> 8, 4);
    EXPECT_EQ(pkItem->GetExpiryTime(), -1);
    EXPECT_EQ(pkItem->GetSealOptionCount(), 2);
    ASSERT_NE(pkItem->GetSealOption(4), nullptr);
    EXPECT_EQ(pkItem->GetSealOption(4)[0], 0x14);
    // The count says 3, yet entry 9 is read back below; the count must not be used as the limit
    // when the entries are copied.
    EXPECT_EQ(pkItem->GetFusionOptionCount(), 3);
    // Every fusion entry is kept, also beyond the count.
    std::int32_t iFirst = 0, iSecond = 0, iA = 0, iB = 0;
    std::uint32_t uiC = 0;
    ASSERT_TRUE(pkItem->GetFusionOption(9, iFirst, iSecond, iA, iB, uiC));
    EXPECT_EQ(iFirst, 9);
    EXPECT_EQ(iSecond, 109);
    // These values contain the record's serial, so an entry read from a neighbouring record would
    // not match: for serial 903 entry 9 gives 1009 + 903 = 1912, while serial 901 would give 1910.
    EXPECT_EQ(iA, 1009 + 903);
    EXPECT_EQ(iB, 2009 + 903);
    EXPECT_EQ(uiC, 3009u + 903u);
    EXPECT_EQ(pkItem->GetFusionOptionValue(9), 4009 + 903);
    EXPECT_EQ(pkItem->GetStateFlag(), 9);

    ASSERT_EQ(m_kServices.m_akBanks[1].m_kPlaced.size(), 1u);
    EXPECT_EQ(m_kServices.m_akBanks[1].m_kPlaced[0].m_ucStorage, ITEM_STORAGE_SHARED_BANK);
}

TEST_F(DownloadRecordsTest, BankBlocksThatFailOrRunShortChangeNoBank)
{
    // Claims two records and carries one complete one, which must not reach the bank either.
    PayloadBuilder kLying;
    kLying.U32(0).U8(28).U8(0).U16(2).U32(0);
    PutFullItemRecord(kLying, item_tbl_consume, 1, 1, 950);
    PayloadBuilder kFailed;
    kFailed.U32(4).U8(28).U8(0).U16(0).U32(0);
    // These 12 bytes would be a complete head for the personal bank; the shared bank needs four
    // more.
    Bytes kCut = PayloadBuilder().U32(0).U8(28).U8(0).U16(0).U32(0).Get(); // the shared bank's time is missing
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadBank, kLying.Get()));
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadBank, kFailed.Get()));
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSharedBank, kCut));
    // No reset was made, so a refused block also leaves the previous contents of a bank in place.
    EXPECT_TRUE(m_kServices.m_kBankResets.empty());
    EXPECT_TRUE(m_kServices.m_akBanks[0].m_kPlaced.empty());
    EXPECT_FALSE(m_kServices.m_abBankLoaded[0] || m_kServices.m_abBankLoaded[1]);

    // While suspended the banks are left as they are.
    CAppDownMsgProtocolManager::SetSuspended(true);
    // A well-formed block, so the suspended flag is the only reason why it changes nothing. It is
    // still reported as handled.
    PayloadBuilder kGood;
    kGood.U32(0).U8(28).U8(0).U16(1).U32(0);
    PutFullItemRecord(kGood, item_tbl_consume, 1, 1, 951);
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadBank, kGood.Get()));
    EXPECT_TRUE(m_kServices.m_kBankResets.empty());
}

TEST_F(DownloadRecordsTest, ShipRecordsFillTheirSlotsShipDataAndACountBeyondThePayloadFillsNothing)
{
    CAppShipDataPtr spShip = new CAppShipData;
    // Part 1 gets an item beforehand, so that finding it empty later proves that the record
    // overwrote the old value.
    spShip->SetPartItem(1, 7);
    m_kServices.m_kShips[2] = spShip;

    PayloadBuilder kLying;
    // Result, open slots, selected slot, record count and one more byte. Nine records are claimed
    // and one follows, for a slot that does have ship data, so a handler that filled before
    // checking would be noticed.
    kLying.U32(0).U8(4).U8(2).U8(9).U8(0);
    PutShipRecord(kLying, 2);
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadShipInfo, kLying.Get()));
    EXPECT_EQ(m_kServices.m_iOpenSlots, -1);
    // The ship's own record was complete in the refused block, but its data is still untouched.
    EXPECT_EQ(spShip->GetMaxDurability(), 0);

    PayloadBuilder kBlock;
    kBlock.U32(0).U8(4).U8(2).U8(2).U8(0);
    // It stands before the record for slot 2 on purpose: the handler has to step over its full
    // length to read the next one correctly.
    PutShipRecord(kBlock, 5); // a slot without ship data is passed over
    PutShipRecord(kBlock, 2);
    ASSERT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadShipInfo, kBlock.Get()));
    EXPECT_EQ(m_kServices.m_iOpenSlots, 4);
    EXPECT_EQ(m_kServices.m_iSelected, 2);
    // Slot 5 has no ship data and so causes no check; a null entry in this list would mean that it
    // was passed on.
    EXPECT_EQ(m_kServices.m_kChecked, (std::vector<CAppShipData*>{spShip}));
    EXPECT_EQ(spShip->GetSlotIndex(), 2);
    EXPECT_EQ(spShip->GetMaxDurability(), 11);
    EXPECT_EQ(spShip->GetRPDurability(), 12);
    EXPECT_EQ(spShip->GetCurDurability(), 13);
    EXPECT_EQ(spShip->GetMaxEnergy(), 14);
    EXPECT_EQ(spShip->GetCurEnergy(), 15);
    EXPECT_EQ(spShip->GetCrewID(), 16);
    EXPECT_EQ(spShip->GetCrewState(), 17);
    EXPECT_EQ(spShip->GetSailDays(), 18);
    EXPECT_STREQ(spShip->GetName(), "shp01");
    EXPECT_EQ(spShip->GetPartItem(0), 3);
    EXPECT_EQ(spShip->GetPartKey(0), 333);
    // The part held item 7 before the block; a part that the record leaves empty is cleared and
    // does not keep its old item.
    EXPECT_EQ(spShip->GetPartItem(1), CAppShipData::EMPTY_ITEM);
    std::int32_t aiFirst[2] = {};
    std::int32_t iSecond = 0, iThird = 0, iFourth = 0;
    // The two indices are the fusion entry and the part. The expected values for entry 9 rise by a
    // fixed step per field (9, 59, 109, 209, 309 and 409), so a swapped field shows at once.
    ASSERT_TRUE(spShip->GetPartFusionOption(9, 0, aiFirst, iSecond, iThird, iFourth));
    EXPECT_EQ(aiFirst[0], 9);
    EXPECT_EQ(aiFirst[1], 59);
    EXPECT_EQ(iSecond, 109);
    EXPECT_EQ(iThird, 209);
    EXPECT_EQ(iFourth, 309);
    EXPECT_EQ(spShip->GetPartFusionValue(9, 0), 409);
}

TEST_F(DownloadRecordsTest, TheRepeatQuestListTakesAtMostTwentyEntries)
{
    // The 12 bytes after the head stay the same for every count; their number is what the service
    // receives as the length.
    const auto Block = [](std::uint32_t uiResult, std::uint32_t uiCount)
    { return PayloadBuilder().U32(uiResult).U32(uiCount).Fill(12).Get(); };
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadRepeatQuest, Block(0, 20)));
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadRepeatQuest, Block(0, 0)));
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadRepeatQuest, Block(0, 21)));
    // As a signed number this count is -1, which would pass a plain check for at most 20.
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadRepeatQuest, Block(0, 0xFFFFFFFF)));
    // Here a failed result makes the handler return false, whereas the quick-slot and skill
    // handlers return true for one.
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadRepeatQuest, Block(2, 1)));
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadRepeatQuest, PayloadBuilder().U32(0).Get()));
    // Only the two accepted blocks got through. An empty list is handed over as well, with a count
    // of 0, and is not skipped.
    EXPECT_EQ(m_kServices.m_kRepeatQuests, (std::vector<std::pair<std::int32_t, std::uint32_t>>{{20, 12u}, {0, 12u}}));
}

TEST_F(DownloadRecordsTest, TheMapListMarksKnownAreasExploredAndStopsAtAnUnknownOne)
{
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    pkMaps->AddRecord(new CAppMapInfo(101, 0, "tn1"));
    pkMaps->AddRecord(new CAppMapInfo(102, 0, "fd2"));
    // Each code takes a fixed 12 bytes, and the count is given apart from the codes so that it can
    // be wrong.
    const auto List = [](std::uint32_t uiResult, std::uint32_t uiCount, std::vector<const char*> kCodes)
    {
        PayloadBuilder k;
        k.U32(uiResult).U32(uiCount);
        for (const char* pcCode : kCodes)
            k.Text(pcCode, 12);
        return k.Get();
    };
    // Asks the table again on each call, so it shows the state at that moment.
    const auto Explored = [&] { return pkMaps->GetExploredAreas().size(); };
    // Failed, empty or suspended lists are taken and change nothing.
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadMapList, List(1, 1, {"tn1"})));
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadMapList, List(0, 0, {"tn1"})));
    CAppDownMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadMapList, List(0, 1, {"tn1"})));
    CAppDownMsgProtocolManager::SetSuspended(false);
    EXPECT_EQ(Explored(), 0u);
    // A count beyond the codes carried is refused before any is taken.
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadMapList, List(0, 3, {"tn1", "fd2"})));
    EXPECT_EQ(Explored(), 0u);
    // The same two codes as in the refused list, now with a matching count, so the count alone
    // decided the refusal.
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadMapList, List(0, 2, {"tn1", "fd2"})));
    EXPECT_TRUE(pkMaps->IsAreaExplored("fd2"));
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadMapList, List(0, 1, {"zz9"})));
    // The table is a singleton and would carry the added maps and explored areas into later tests.
    // All the checks in this test are non-fatal, so this line is reached even when one fails.
    CAppMapInfoTable::DestroyInstance();
}

// Covers four update blocks that share one pattern: a 16-bit count, then records that begin with
// an inventory index. The items must be held already, so an item block comes first.
TEST_F(DownloadRecordsTest, ItemUpdateBlocksReachTheHeldItemsByInventoryIndex)
{
    ASSERT_TRUE(Dispatch(
        &CAppDownMsgProtocolManager::RecvDownloadItemInfo,
        ItemBlock(0, 18, 2, {{item_tbl_consume, 1, 0, 1, 21, 701, 0}, {item_tbl_consume, 2, 0, 2, 22, 702, 0}})));
    CAppItemBase* pkFirst = m_kServices.FindItemByInvenIndex(21);
    CAppItemBase* pkSecond = m_kServices.FindItemByInvenIndex(22);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);

    // Index 99 is held by nobody and passed over.
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemUpgrade,
                         PayloadBuilder().U16(2).U8(99).U8(0).U8(3).U8(21).U8(0).U8(7).Get()));
    // The upgrade came from the second record, after the unknown index 99: passing over a record
    // does not end the block.
    EXPECT_EQ(pkFirst->GetUpgradeWord() >> 8, 7);
    EXPECT_TRUE(
        Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemAmount, PayloadBuilder().U16(1).U8(22).U16(9).Get()));
    // The block carries only index 22 and amount 9; the item code 51 has to come from the held
    // item found by that index.
    EXPECT_EQ(m_kServices.m_kAmounts, (std::vector<std::array<std::int32_t, 3>>{{51, 22, 9}}));
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemExpire,
                         PayloadBuilder().U16(2).U8(21).U32(0xFFFFFFFF).U8(22).U32(5000).Get()));
    EXPECT_EQ(pkFirst->GetExpiryTime(), -1);
    EXPECT_EQ(pkSecond->GetExpiryTime(), 5000);
    // An expiry of 0xFFFFFFFF becomes -1 and is not watched, so only the item with the time 5000
    // is handed on.
    EXPECT_EQ(m_kServices.m_kWatched, std::vector<CAppItemBase*>{pkSecond});
    // Seven seal options claimed: five are kept, as many as the record carries.
    PayloadBuilder kSeal;
    // One record for index 21 that claims seven options. It carries five of 8 bytes each, and the
    // last begins with 0x30 + 4 = 0x34.
    kSeal.U16(1).U8(21).U8(7);
    for (int i = 0; i < 5; ++i)
        kSeal.U8(static_cast<std::uint8_t>(0x30 + i)).Fill(7);
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemSeal, kSeal.Get()));
    EXPECT_EQ(pkFirst->GetSealOptionCount(), 5);
    EXPECT_EQ(pkFirst->GetSealOption(4)[0], 0x34);

    // Counts beyond their records are refused whole; while suspended the blocks are ignored.
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemUpgrade,
                          PayloadBuilder().U16(2).U8(21).U8(0).U8(1).Get()));
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemExpire, PayloadBuilder().U16(0xFFFF).Get()));
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemSeal, PayloadBuilder().U16(1).U8(21).Get()));
    // The refused upgrade block held one complete record with level 1 for this item; the level is
    // still 7, so nothing was applied before the count was checked.
    EXPECT_EQ(pkFirst->GetUpgradeWord() >> 8, 7);
    CAppDownMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadItemUpgrade,
                         PayloadBuilder().U16(1).U8(21).U8(0).U8(2).Get()));
    EXPECT_EQ(pkFirst->GetUpgradeWord() >> 8, 7);
}

TEST_F(DownloadRecordsTest, TheCargoBlockResizesTheHoldAndAddsOnlyTradeGoodsInIt)
{
    constexpr std::uint8_t GOODS = 41;
    // Makes position 4 taken, so the first cargo record has to wait for the second pass.
    m_kServices.m_kInventory.m_kFull = {4};
    // Writes the result, a capacity of 12, the count and the records. Unlike the short item
    // record, a cargo record ends with an amount.
    const auto Cargo = [](std::uint16_t usCount, const std::vector<std::array<std::uint16_t, 6>>& kRecords)
    {
        PayloadBuilder k;
        k.U32(0).U16(12).U16(usCount);
        for (const auto& r : kRecords) // type, index, storage, position, serial, amount
            k.U8(static_cast<std::uint8_t>(r[0]))
                .U16(r[1])
                .U8(static_cast<std::uint8_t>(r[2]))
                .U16(r[3])
                .U8(0)
                .U16(r[4])
                .U16(r[5]);
        return k.Get();
    };
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadCargo, Cargo(3, {{GOODS, 1, 2, 1, 901, 30}})));
    // The capacity was not set either, so a refused block does not resize the hold.
    EXPECT_EQ(m_kServices.m_iCargoCapacity, -1);
    // Of the four records, 902 asks for the taken slot, 901 is placed directly, 903 is not a trade
    // good and 904 is a trade good but not stored in the cargo hold. The last two are dropped, and
    // the block still succeeds.
    ASSERT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadCargo, Cargo(4, {{GOODS, 1, 2, 4, 902, 40},
                                                                                   {GOODS, 1, 2, 1, 901, 30},
                                                                                   {item_tbl_consume, 1, 2, 2, 903, 5},
                                                                                   {GOODS, 1, 0, 3, 904, 5}})));
    EXPECT_EQ(m_kServices.m_iCargoCapacity, 12);
    const std::vector<RecordingHolder::Placed>& kPlaced = m_kServices.m_kInventory.m_kPlaced;
    ASSERT_EQ(kPlaced.size(), 2u);
    // 901 leads although it came second in the block, because 902 was refused in the first pass.
    EXPECT_EQ(kPlaced[0].m_spItem->GetSerial(), 901);
    EXPECT_EQ(kPlaced[0].m_usPosition, 1);
    EXPECT_EQ(kPlaced[0].m_spItem->GetAmount(), 30);
    EXPECT_EQ(kPlaced[0].m_ucStorage, ITEM_STORAGE_CARGO);
    // The goods whose slot was taken went to the first free place with their own amount.
    EXPECT_EQ(kPlaced[1].m_spItem->GetSerial(), 902);
    EXPECT_EQ(kPlaced[1].m_usPosition, 100);
    EXPECT_EQ(kPlaced[1].m_spItem->GetAmount(), 40);
}

TEST_F(DownloadRecordsTest, TheQuickSlotBlockHandsItsEntriesOverInOrderAndACutListHandsNone)
{
    // Result, three weapon-set links, two more entries, the count and the 4-byte entries.
    const auto Block = [](std::uint32_t uiResult, std::uint8_t ucCount, std::uint32_t uiEntries)
    {
        // Entry i is written as {i, 10 + i, 100 + i}, so the recorded rows show both the order and
        // the place of each field. The number of entries written is independent of the claimed
        // count.
        PayloadBuilder kBlock;
        kBlock.U32(uiResult);
        // Type 255 and item 0xFFFF mark an empty link, which keeps the weapon sets out of this
        // test.
        for (int i = 0; i < 3; ++i)
            kBlock.U8(255).U16(0xFFFF);
        kBlock.U16(0xFFFF).U16(0xFFFF).U8(ucCount);
        for (std::uint32_t i = 0; i < uiEntries; ++i)
            kBlock.U8(static_cast<std::uint8_t>(i))
                .U8(static_cast<std::uint8_t>(10 + i))
                .U16(static_cast<std::uint16_t>(100 + i));
        return kBlock.Get();
    };
    using Entries = std::vector<std::array<std::int32_t, 3>>;
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadQuickSlot, Block(0, 2, 2)));
    EXPECT_EQ(m_kServices.m_kQuickSlots, Entries({{0, 10, 100}, {1, 11, 101}}));
    m_kServices.m_kQuickSlots.clear();

    // Three entries are claimed and two carried: the block is refused before the first is handed
    // over. A failed result and the suspended state, checked next, count as handled but hand over
    // nothing either.
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadQuickSlot, Block(0, 3, 2)));
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadQuickSlot, Block(1, 2, 2)));
    CAppDownMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadQuickSlot, Block(0, 2, 2)));
    EXPECT_TRUE(m_kServices.m_kQuickSlots.empty());
}

TEST_F(DownloadRecordsTest, TheQuickSlotBlockRestoresTheWeaponSetsLinksAndSkipsTheEmptyOnes)
{
    // Set 0 links bait 3, set 1 has no type, set 2 no item; then the two entries and an empty list.
    const auto Block = [](std::uint32_t uiResult)
    {
        PayloadBuilder kBlock;
        kBlock.U32(uiResult).U8(38).U16(3).U8(255).U16(4).U8(24).U16(0xFFFF);
        return kBlock.U16(0xFFFF).U16(0xFFFF).U8(0).Get();
    };
    using Links = std::vector<std::array<std::int32_t, 3>>;
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadQuickSlot, Block(0)));
    // A link needs both parts: type 255 empties set 1 even though it names item 4, and item 0xFFFF
    // empties set 2 even though it has type 24.
    EXPECT_EQ(m_kLinkServices.m_kLinks, Links({{0, 38, 3}}));
    m_kLinkServices.m_kLinks.clear();

    // A refused block and a block cut inside the links restore nothing.
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadQuickSlot, Block(1)));
    nettest::Bytes kCut = Block(0);
    // Nine bytes are the result, the complete first link of three bytes and two bytes of the
    // second. The first link must still not be restored, so the length is checked before any link
    // is applied.
    kCut.resize(9);
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadQuickSlot, kCut));
    EXPECT_TRUE(m_kLinkServices.m_kLinks.empty());
}

TEST_F(DownloadRecordsTest, TheSkillBlocksLearnEverySkillThenSetThePointsAndRefuseACutList)
{
    // Result, land and sea points, land and sea reset points, the count and the 4-byte entries.
    const auto Skills = [](std::uint32_t uiResult, std::uint8_t ucCount, std::uint32_t uiEntries)
    {
        PayloadBuilder kBlock;
        // The head is 15 bytes long. The sea points are sent as 0xFFFFFFFE, which must be read as
        // the signed value -2.
        kBlock.U32(uiResult).U32(7).U32(0xFFFFFFFEu).U8(2).U8(1).U8(ucCount);
        for (std::uint32_t i = 0; i < uiEntries; ++i)
            kBlock.U8(static_cast<std::uint8_t>(2 + 2 * i))
                .U8(static_cast<std::uint8_t>(5 + i))
                .U16(static_cast<std::uint16_t>(300 + i));
        return kBlock.Get();
    };
    using Entries = std::vector<std::array<std::int32_t, 3>>;
    using Points = std::vector<std::array<std::int32_t, 4>>;
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSkillInfo, Skills(0, 2, 2)));
    // Entry i is {2 + 2i, 5 + i, 300 + i}, which gives {2, 5, 300} and {4, 6, 301}.
    EXPECT_EQ(m_kServices.m_kSkills, Entries({{2, 5, 300}, {4, 6, 301}}));
    EXPECT_EQ(m_kServices.m_kPoints, Points({{7, -2, 2, 1}}));

    // A count past the payload, a short head, a failed result and the suspended download change nothing.
    m_kServices.m_kSkills.clear();
    // Both records are emptied first, so the checks after the four blocks below cover all of them
    // at once.
    m_kServices.m_kPoints.clear();
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSkillInfo, Skills(0, 3, 2)));
    // Ten zero bytes: the result reads as success, but the block ends inside the sea points.
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSkillInfo, Bytes(10, 0)));
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSkillInfo, Skills(1, 2, 2)));
    CAppDownMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSkillInfo, Skills(0, 2, 2)));
    EXPECT_TRUE(m_kServices.m_kSkills.empty());
    EXPECT_TRUE(m_kServices.m_kPoints.empty());
    // Ends the suspension before the cooldown blocks, which are to be handled in the normal state.
    CAppDownMsgProtocolManager::SetSuspended(false);

    // The cooldown block: u8 count, then the key and the remaining milliseconds of each.
    PayloadBuilder kCool;
    // This block has no result in front. The largest 32-bit value must arrive unchanged, neither
    // negative nor limited.
    kCool.U8(2).U8(5).U32(1500).U8(9).U32(0xFFFFFFFFu);
    EXPECT_TRUE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSkillCoolTime, kCool.Get()));
    using Cooldowns = std::vector<std::pair<std::int32_t, std::uint32_t>>;
    EXPECT_EQ(m_kServices.m_kCooldowns, Cooldowns({{5, 1500u}, {9, 0xFFFFFFFFu}}));
    PayloadBuilder kCut;
    kCut.U8(2).U8(5).U32(1500).U8(9);
    EXPECT_FALSE(Dispatch(&CAppDownMsgProtocolManager::RecvDownloadSkillCoolTime, kCut.Get()));
    // The cut block held a complete first cooldown; the size would be 3 if it had been applied
    // before the length was checked.
    EXPECT_EQ(m_kServices.m_kCooldowns.size(), 2u);
}
