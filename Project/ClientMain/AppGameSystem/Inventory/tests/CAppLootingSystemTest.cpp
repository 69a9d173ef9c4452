// Looting with a recording sender: who may take what, drop entries decoded from their 33 bytes, the money row,
// taking the last entry, take all, reopening another corpse and walking away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <cstddef>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppFishingSystem.h"
#include "CAppFontManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppLootingSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "EffectFixtures.h"
#include "ItemTableTree.h"
#include "NiNode.h"
#include "TestFolder.h"
#include "TestPaths.h"
#include "UICommonUIManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIconSet.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStaticText.h"

// Exercises CAppLootingSystem through its public calls, with a sender that writes requests down as
// strings instead of sending them. The fixture builds an avatar, two corpses and a bare form.
// Tests then queue and apply drops, open a corpse, step time by hand, and compare the recorded
// requests, the form's visibility and the rows in the data registry. The looting system, the
// registries and the managers are process-wide instances, so setup has to install the sender and
// form first, and teardown has to destroy them before the next test. A derived fixture adds
// generated item tables for rows that need real names and icons.
class RecordingLootSender : public CAppLootingSystem::Sender
{
public:
    bool SendTake(std::uint32_t uiKind, std::uint32_t uiSecond, std::uint32_t uiEntry) override
    {
        // The numbers stay in argument order, so one string compares a whole request: Money(1,
        // 1500) is asked for as "take 7 1001 1", where 1001 is its second value and the final 1
        // its entry id.
        m_kSent.push_back("take " + std::to_string(uiKind) + " " + std::to_string(uiSecond) + " " +
                          std::to_string(uiEntry));
        return true;
    }
    bool SendLeave(std::uint32_t uiObject, std::uint32_t uiSecond) override
    {
        m_kSent.push_back("leave " + std::to_string(uiObject) + " " + std::to_string(uiSecond));
        return true;
    }
    bool SendFishingLoot(bool bTake, const char* pcCode, std::uint16_t usNumber) override
    {
        // One call carries both answers to a catch, so the flag has to show in the text: "catch
        // take" when it is accepted, "catch leave" when it is let go.
        m_kSent.push_back(std::string(bTake ? "catch take " : "catch leave ") + pcCode + " " +
                          std::to_string(usNumber));
        return true;
    }
    std::vector<std::string> m_kSent;
};

// The message callback set in SetUp captures nothing and cannot reach a fixture member, so the
// keys go to this function's static. It outlives each test, which is why SetUp empties it first.
std::vector<std::string>& LootMessages()
{
    static std::vector<std::string> s_kMessages;
    return s_kMessages;
}

class CAppLootingSystemTest : public ::testing::Test
{
protected:
    // The ids are unsigned while an entry's owner is signed. As a constant that fits, PLAYER can
    // still stand in a signed field of a braced case table without a cast.
    static constexpr std::uint32_t PLAYER = 10;
    static constexpr std::uint32_t CORPSE = 500;
    static constexpr std::uint32_t OTHER_CORPSE = 501;

    void SetUp() override
    {
        LootMessages().clear();
        // The system is handed the address of a fixture member, so TearDown has to take it back
        // before the fixture is destroyed.
        CAppLootingSystem::SetSender(&m_kSender);
        CAppLootingSystem::SetMessageFunction([](const char* pcKey) { LootMessages().push_back(pcKey); });
        m_spAvatar = MakeObject(PLAYER, 0, NiVector3(0.0f, 0.0f, 0.0f));
        SetAvatarObjectID(PLAYER);
        SetAvatar(m_spAvatar.get());
        // The avatar stands at the origin and each corpse 100 units from it, on different axes.
        // The walking-away test relies on these distances.
        m_kCorpses.push_back(MakeObject(CORPSE, 1, NiVector3(100.0f, 0.0f, 0.0f)));
        m_kCorpses.push_back(MakeObject(OTHER_CORPSE, 4, NiVector3(0.0f, 100.0f, 0.0f)));
        m_pkForm = new UIForm;
        // The id is registered by name so the looting system can find this bare form as it would a
        // loaded one. It starts hidden, so a later IsShow() that is true proves the window was
        // opened.
        m_pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_ITEMLOOTINGFORM"));
        m_pkForm->SetShow(false);
        CAppUIManager::GetInstance()->AddForm(2, m_pkForm);
        m_pkLoot = CAppLootingSystem::GetInstance();
    }
    void TearDown() override
    {
        // The looting system goes first, while the sender, the form, the avatar and the corpses it
        // works with still exist.
        CAppLootingSystem::DestroyInstance();
        CAppLootingSystem::SetSender(nullptr);
        CAppLootingSystem::SetMessageFunction(nullptr);
        // The global avatar pointer is cleared before m_spAvatar frees the object it points to.
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        m_kCorpses.clear();
        m_spAvatar.reset();
        CAppObjectRegistry::DestroyInstance();
        CAppUIManager::DestroyInstance();
        // Made by a loaded layout's texts and icons.
        UICommonUIManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        DestroyDataRegistries();
    }
    // Builds an object with a node, a place and a name, and registers it by id. The registry gets
    // the raw pointer while the returned unique_ptr owns the object, so the caller must keep it
    // for as long as the id may be looked up. The name shows up later as the window's title, for
    // example "corpse 500".
    static std::unique_ptr<CAppObjectBase> MakeObject(std::uint32_t uiID, std::int32_t iType, const NiVector3& kAt)
    {
        auto spObject = std::make_unique<CAppObjectBase>(uiID, iType);
        spObject->SetNode(new NiNode);
        spObject->SetPosition(kAt);
        spObject->SetName(("corpse " + std::to_string(uiID)).c_str());
        CAppObjectRegistry::GetInstance()->Register(uiID, spObject.get());
        return spObject;
    }
    // Makes an entry owned by the player, so it is received and may be taken unless a test changes
    // the owner or party. The second value is the entry id plus 1000, so that two swapped
    // arguments would show in the recorded request.
    static CAppDropEntry Money(std::uint32_t uiEntry, std::uint32_t uiAmount, std::uint32_t uiObject = CORPSE)
    {
        CAppDropEntry kEntry;
        kEntry.m_uiEntryID = uiEntry;
        kEntry.m_uiMoney = uiAmount;
        kEntry.m_iOwner = static_cast<std::int32_t>(PLAYER);
        kEntry.m_uiObjectID = uiObject;
        kEntry.m_uiSecondValue = uiEntry + 1000;
        return kEntry;
    }
    // Queues the entry and applies its corpse's queue at once. Whether the player receives it is
    // decided here, with the party set at that moment, so calling SetPartyID before or after Drop
    // gives different results.
    void Drop(const CAppDropEntry& kEntry)
    {
        m_pkLoot->AddPendingDrop(kEntry);
        m_pkLoot->ApplyPendingDrops(kEntry.m_uiObjectID);
    }
    // Frames of the main loop, one 0.05 s step after another.
    void Run(float fSeconds)
    {
        // The small margin absorbs the rounding of repeated 0.05 additions, which could otherwise
        // add a step. Run(0.1f) makes two updates, at f = 0 and 0.05, and Run(0.45f) makes nine.
        for (float f = 0.0f; f < fSeconds - 1e-4f; f += 0.05f)
            m_pkLoot->Update(0.05f);
    }
    // The cast is unchecked, so the item must be string data. In a loot row that is member 1;
    // member 0 is the icon.
    static const char* Text(CAppDataItem* pkItem) { return static_cast<CAppStringData*>(pkItem)->GetText(); }
    CAppStructListData* LootList() const
    {
        return static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_LOOTINGLIST"));
    }

    RecordingLootSender m_kSender;
    std::unique_ptr<CAppObjectBase> m_spAvatar;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kCorpses;
    UIForm* m_pkForm = nullptr;
    CAppLootingSystem* m_pkLoot = nullptr;
};

// Receiving and taking are separate answers: the first decides whether an entry is kept on the
// corpse's list, the second whether it may be picked up. With {5, 5, 77, 0} a party member sees
// the entry but cannot take it. Being free for all does not help across parties, as {5, 6, -1, 1}
// is refused on both counts.
TEST_F(CAppLootingSystemTest, WhoMayTakeAnEntry)
{
    const struct
    {
        std::int32_t m_iMyParty;
        std::int32_t m_iEntryParty;
        std::int32_t m_iOwner;
        std::uint8_t m_ucFree;
        bool m_bReceive;
        bool m_bTake;
    } akCases[] = {
        {-1, -1, PLAYER, 0, true, true}, // no party, mine
        {-1, -1, 77, 0, false, false},   // no party, someone else's
        {-1, -1, 77, 1, true, true},     // no party, free for all
        {5, 5, -1, 0, true, true},       // party entry for any member
        {5, 5, 77, 0, true, false},      // party entry of another member
        {5, 5, PLAYER, 0, true, true},   // party entry of mine
        {5, 5, 77, 1, true, true},       // party entry free for all
        {5, 6, -1, 1, false, false},     // another party's
    };
    for (const auto& kCase : akCases)
    {
        m_pkLoot->SetPartyID(kCase.m_iMyParty);
        CAppDropEntry kEntry;
        kEntry.m_iPartyID = kCase.m_iEntryParty;
        kEntry.m_iOwner = kCase.m_iOwner;
        kEntry.m_ucFreeForAll = kCase.m_ucFree;
        EXPECT_EQ(m_pkLoot->MayReceive(kEntry), kCase.m_bReceive) << kCase.m_iMyParty << " " << kCase.m_iOwner;
        EXPECT_EQ(m_pkLoot->MayTake(kEntry), kCase.m_bTake) << kCase.m_iMyParty << " " << kCase.m_iOwner;
    }
}

// The record is packed, so fields such as the index at offset 5 and the object id at offset 25 are
// unaligned and are written with memcpy. Most test values differ from one another, so a field read
// from the wrong offset would not match.
TEST_F(CAppLootingSystemTest, DropEntryReadsItsThirtyThreeBytesAndRefusesShortRecords)
{
    unsigned char acRecord[33] = {};
    const std::uint32_t uiEntry = 0x01020304, uiMoney = 1500, uiObject = CORPSE, uiSecond = 0xABCD;
    const std::int32_t iOwner = -1, iParty = 9;
    const std::uint16_t usIndex = 0x1234, usIcon = 7;
    std::memcpy(acRecord + 0, &uiEntry, 4);
    acRecord[4] = 22;
    std::memcpy(acRecord + 5, &usIndex, 2);
    // The icon index starts at 9, directly after two bytes that stay zero here and that no check
    // reads.
    std::memcpy(acRecord + 9, &usIcon, 2);
    acRecord[11] = 2;
    std::memcpy(acRecord + 12, &uiMoney, 4);
    std::memcpy(acRecord + 16, &iOwner, 4);
    std::memcpy(acRecord + 20, &iParty, 4);
    acRecord[24] = 1;
    std::memcpy(acRecord + 25, &uiObject, 4);
    std::memcpy(acRecord + 29, &uiSecond, 4);
    CAppDropEntry kEntry;
    // One byte short is refused as a whole: the entry id keeps its initial 0 although its four
    // bytes were present. The same entry then decodes the full record.
    EXPECT_FALSE(kEntry.Decode(reinterpret_cast<const char*>(acRecord), 32));
    EXPECT_EQ(kEntry.m_uiEntryID, 0u);
    ASSERT_TRUE(kEntry.Decode(reinterpret_cast<const char*>(acRecord), 33));
    EXPECT_EQ(kEntry.m_uiEntryID, uiEntry);
    EXPECT_EQ(kEntry.m_ucItemKind, 22);
    EXPECT_EQ(kEntry.m_usItemIndex, usIndex);
    EXPECT_EQ(kEntry.m_usIconIndex, usIcon);
    EXPECT_EQ(kEntry.m_ucSockets, 2);
    EXPECT_EQ(kEntry.m_uiMoney, uiMoney);
    EXPECT_EQ(kEntry.m_iOwner, -1);
    EXPECT_EQ(kEntry.m_iPartyID, 9);
    EXPECT_EQ(kEntry.m_ucFreeForAll, 1);
    EXPECT_EQ(kEntry.m_uiObjectID, uiObject);
    EXPECT_EQ(kEntry.m_uiSecondValue, uiSecond);
}

TEST_F(CAppLootingSystemTest, OthersEntriesAreDroppedAndMoneyShowsItsAmountUnderTheMoneyIcon)
{
    CAppDropEntry kTheirs = Money(2, 80);
    kTheirs.m_iOwner = 77;
    Drop(kTheirs);
    Drop(Money(1, 1500));
    // Applying empties the queue for received and refused entries alike. Of the two drops just the
    // player's own reaches the list.
    EXPECT_EQ(m_pkLoot->GetPendingCount(CORPSE), 0u);
    ASSERT_NE(m_pkLoot->GetDropList(CORPSE), nullptr);
    EXPECT_EQ(m_pkLoot->GetDropList(CORPSE)->GetCount(), 1u);
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));
    EXPECT_TRUE(m_pkForm->IsShow());
    EXPECT_TRUE(m_pkLoot->IsLootedObject(CORPSE));
    ASSERT_EQ(LootList()->GetCount(), 1u);
    CAppStructData* pkRow = LootList()->GetAt(0);
    // Eight characters of icon code plus the closing zero.
    char acCode[9] = {};
    std::uint32_t uiIconIndex = 0;
    std::int32_t iNumber = 0;
    static_cast<CAppIconData*>(pkRow->GetMember(0))->GetIcon(acCode, uiIconIndex, iNumber);
    EXPECT_STREQ(acCode, "def004");
    EXPECT_EQ(uiIconIndex, 1u);
    EXPECT_STREQ(Text(pkRow->GetMember(1)), "1500 GELT");
    EXPECT_STREQ(Text(CAppDataRegistry::GetInstance()->Find("DID_LOOTINGMOBNAME")), "corpse 500");
    // A second open of the same corpse does nothing; the living avatar is no corpse.
    EXPECT_FALSE(m_pkLoot->OpenLooting(CORPSE));
}

// PickUp sends a request and leaves the entry in place; it goes when OnItemPicked brings the
// answer. With the last entry gone the corpse is left at once, while the form stays visible for a
// short time.
TEST_F(CAppLootingSystemTest, TakingTheLastEntryLeavesTheCorpseAndClosesLater)
{
    Drop(Money(1, 1500));
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));
    m_pkLoot->PickUp(0);
    EXPECT_EQ(m_kSender.m_kSent, std::vector<std::string>{"take 7 1001 1"});
    // There is no entry 3, so the pick is ignored and the request count stays at one.
    m_pkLoot->PickUp(3);
    EXPECT_EQ(m_kSender.m_kSent.size(), 1u);
    m_pkLoot->OnItemPicked(1, CORPSE);
    EXPECT_EQ(m_kSender.m_kSent.back(), "leave 500 0");
    // The looted object is already cleared while the form is still shown, so the two states must
    // not be taken for one another.
    EXPECT_EQ(m_pkLoot->GetLootedObject(), -1);
    EXPECT_TRUE(m_pkForm->IsShow());
    // The delayed close falls between 0.25 s and 0.35 s after the answer: five updates leave the
    // form up, two more take it down.
    Run(0.25f);
    EXPECT_TRUE(m_pkForm->IsShow());
    Run(0.1f);
    EXPECT_FALSE(m_pkForm->IsShow());
}

// Take all sends one request at a time and waits for its answer. The delay starts anew with
// StartTakeAll and with each OnItemPicked, so nothing has gone out after 0.45 s and one request
// has after 0.55 s.
TEST_F(CAppLootingSystemTest, TakeAllAsksForEachEntryHalfASecondAfterTheLastAnswer)
{
    for (std::uint32_t u = 1; u <= 3; ++u)
        Drop(Money(u, 100 * u));
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));
    m_pkLoot->StartTakeAll();
    Run(0.45f);
    EXPECT_TRUE(m_kSender.m_kSent.empty());
    Run(0.1f);
    EXPECT_EQ(m_kSender.m_kSent, std::vector<std::string>{"take 7 1001 1"});
    m_pkLoot->OnItemPicked(1, CORPSE);
    Run(0.45f);
    EXPECT_EQ(m_kSender.m_kSent.size(), 1u);
    Run(0.1f);
    EXPECT_EQ(m_kSender.m_kSent.back(), "take 7 1002 2");
    m_pkLoot->OnItemPicked(2, CORPSE);
    Run(0.55f);
    EXPECT_EQ(m_kSender.m_kSent.back(), "take 7 1003 3");
    m_pkLoot->OnItemPicked(3, CORPSE);
    EXPECT_EQ(m_kSender.m_kSent.back(), "leave 500 0");
    // Three takes and one leave make four requests. Two more seconds add none, so take all has
    // stopped by itself after the last entry.
    Run(2.0f);
    EXPECT_EQ(m_kSender.m_kSent.size(), 4u);
}

TEST_F(CAppLootingSystemTest, AnotherCorpseReopensLaterAndWalkingAwayCloses)
{
    Drop(Money(1, 10));
    Drop(Money(2, 20, OTHER_CORPSE));
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));
    m_pkLoot->GetDropList(CORPSE)->SetOpen(true);
    // Opening a second corpse while one is open returns true, but first closes the current window
    // and sends its leave. The new window comes from a later Update, within 0.35 s here, so the
    // form is hidden right after this call.
    EXPECT_TRUE(m_pkLoot->OpenLooting(OTHER_CORPSE));
    EXPECT_FALSE(m_pkForm->IsShow());
    EXPECT_EQ(m_kSender.m_kSent, std::vector<std::string>{"leave 500 0"});
    Run(0.35f);
    EXPECT_TRUE(m_pkForm->IsShow());
    EXPECT_TRUE(m_pkLoot->IsLootedObject(OTHER_CORPSE));
    EXPECT_STREQ(Text(LootList()->GetAt(0)->GetMember(1)), "20 GELT");

    EXPECT_FALSE(m_pkLoot->CloseIfFar());
    // The looted corpse lies at y = 100, so y = 601 puts the avatar 501 units away. At the earlier
    // distance of 100 the window stayed open.
    m_spAvatar->SetPosition(NiVector3(0.0f, 601.0f, 0.0f));
    EXPECT_TRUE(m_pkLoot->CloseIfFar());
    EXPECT_FALSE(m_pkForm->IsShow());
    EXPECT_EQ(m_pkLoot->GetLootedObject(), -1);
}

TEST_F(CAppLootingSystemTest, EntriesThePlayerMayNotTakeAreRefusedWithAMessage)
{
    CAppDropEntry kEntry = Money(1, 10);
    // The party has to be set before the drop: a fellow member's entry is received under the party
    // rule, which puts a row in the window that can then be refused.
    m_pkLoot->SetPartyID(5);
    kEntry.m_iPartyID = 5;
    kEntry.m_iOwner = 77;
    Drop(kEntry);
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));
    m_pkLoot->PickUp(0);
    EXPECT_TRUE(m_kSender.m_kSent.empty());
    EXPECT_EQ(LootMessages(), std::vector<std::string>{"CANNOTPICKUPITEM"});
}

// Loot rows of items read their names and icon sets from generated item tables.
class CAppLootingItemRowTest : public CAppLootingSystemTest
{
protected:
    // Starts from a money entry with amount 0, so the player owns it and the second value follows
    // the same rule. The kind is stored in one byte, so 255 is the highest a test can use.
    static CAppDropEntry Item(std::uint32_t uiEntry, std::int32_t iKind, std::uint16_t usIndex)
    {
        CAppDropEntry kEntry = Money(uiEntry, 0);
        kEntry.m_ucItemKind = static_cast<std::uint8_t>(iKind);
        kEntry.m_usItemIndex = usIndex;
        return kEntry;
    }
    // Joins code and index as "code#index", so one comparison covers both parts of the icon.
    static std::string IconCode(const CAppIconData& kIcon)
    {
        char acCode[9] = {};
        std::uint32_t uiIndex = 0;
        std::int32_t iNumber = 0;
        kIcon.GetIcon(acCode, uiIndex, iNumber);
        return acCode + std::string("#") + std::to_string(uiIndex);
    }
    static std::string ResIcon(std::int32_t iKind, std::uint16_t usIndex)
    {
        const auto* pkRes = reinterpret_cast<const CAppItemResRecord*>(
            CAppDataTableManager::GetInstance()->GetItemResRecord(iKind, usIndex));
        // An icon code may fill all eight characters with no closing zero, so the length is capped
        // at 8. An item without a record gives an empty string.
        return pkRes ? std::string(pkRes->m_acIcon, strnlen(pkRes->m_acIcon, 8)) : std::string();
    }

    // The order of these two members matters: the tables are built from the folder's path, so the
    // folder must be constructed first. It is also destroyed last, after the tables.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
};

TEST_F(CAppLootingItemRowTest, ItemRowsShowTheItemsIconAndNameTintedByWhetherTheyMayBeTaken)
{
    ASSERT_TRUE(m_kTables.IsLoaded());
    // Use type 8 is what gives this consumable the icon category 18 expected in its row below.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 2, offsetof(CAppConsumeItemRecord, m_iType), 8));
    // Grades: the first hat 2, the second 3, the third 4 (no colour of its own).
    for (std::uint16_t usRow : {1, 2, 3})
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, usRow, offsetof(CAppEquipItemRecord, m_iValue), usRow + 1));
    CAppDropEntry kHat = Item(1, item_tbl_hat, 1);
    kHat.m_usIconIndex = 3;
    kHat.m_ucSockets = 2;
    kHat.m_iPartyID = 5;
    CAppDropEntry kPotion = Item(2, item_tbl_consume, 2);
    kPotion.m_iOwner = 77;
    kPotion.m_ucFreeForAll = 1; // received, but taken only once the party rules allow
    // This entry and the next are the player's own, so both are received and take places 2 and 3
    // on the drop list. The window merely skips them, which is why the last two rows carry the
    // drop indices 4 and 5.
    CAppDropEntry kUnknown = Item(3, item_tbl_hat, 900);
    CAppDropEntry kNothing = Item(4, 255, 1);
    CAppDropEntry kGradedNotMine = Item(5, item_tbl_hat, 2);
    kGradedNotMine.m_iOwner = 77;
    kGradedNotMine.m_ucFreeForAll = 1;
    CAppDropEntry kUngraded = Item(6, item_tbl_hat, 3);
    kUngraded.m_iPartyID = 5;
    for (const CAppDropEntry& kEntry : {kHat, kPotion, kUnknown, kNothing, kGradedNotMine, kUngraded})
        Drop(kEntry);
    // Set after the drops, because the entries owned by 77 came in as free for all before the
    // player had a party. The rows are coloured on opening, by the rules that hold then.
    m_pkLoot->SetPartyID(5); // the potion belongs to no party of ours: shown, not takeable
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));

    // Entries the tables do not know, and entries that are neither money nor items, get no row.
    ASSERT_EQ(LootList()->GetCount(), 4u);
    EXPECT_EQ(m_pkLoot->GetShownEntries(), (std::vector<std::uint32_t>{1, 2, 5, 6}));
    // Icon and text are coloured by different rules. The icon's green and blue fall to 0.5 when
    // the entry may not be taken. The text takes the colour of grade 2 or 3 if it has one, and
    // otherwise is red when not takeable and white when it is. The second hat shows both at once:
    // a dimmed icon beside its grade 3 colour.
    const struct
    {
        std::int32_t m_iKind;
        std::uint16_t m_usIndex;
        std::uint32_t m_uiIconIndex;
        std::int32_t m_iCategory;
        std::int32_t m_iSockets;
        float m_fGreenBlue;
        NiColorA m_kText;
        std::int32_t m_iDropIndex; // the row's id: the entry's place on the corpse's drop list
    } akRows[] = {
        {item_tbl_hat, 1, 3, 3, 2, 1.0f, NiColorA(0.9f, 0.8f, 0.6f, 1.0f), 0},      // grade 2
        {item_tbl_consume, 2, 0, 18, 0, 0.5f, NiColorA(1.0f, 0.0f, 0.0f, 1.0f), 1}, // not takeable, no grade
        {item_tbl_hat, 2, 0, 3, 0, 0.5f, NiColorA(1.0f, 0.74f, 0.56f, 1.0f), 4},    // grade 3 outranks the red
        {item_tbl_hat, 3, 0, 3, 0, 1.0f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 5},      // grade 4 keeps the white
    };
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        CAppStructData* pkRow = LootList()->GetAt(i);
        const auto& kIcon = *static_cast<CAppIconData*>(pkRow->GetMember(0));
        const auto& kWant = akRows[i];
        EXPECT_EQ(IconCode(kIcon), ResIcon(kWant.m_iKind, kWant.m_usIndex) + "#" + std::to_string(kWant.m_uiIconIndex));
        // Without this check an item missing from the tables could pass the comparison above with
        // an empty code on both sides.
        EXPECT_FALSE(ResIcon(kWant.m_iKind, kWant.m_usIndex).empty());
        EXPECT_STREQ(Text(pkRow->GetMember(1)),
                     CAppDataTableManager::GetInstance()->GetItemName(kWant.m_iKind, kWant.m_usIndex));
        EXPECT_EQ(kIcon.GetItemInfo().m_iID, kWant.m_iKind);
        EXPECT_EQ(kIcon.GetItemInfo().m_ausWords[0], kWant.m_usIndex);
        EXPECT_EQ(kIcon.GetItemInfo().m_iValue, kWant.m_iCategory);
        EXPECT_EQ(kIcon.GetItemInfo().m_iSocketCount, kWant.m_iSockets);
        EXPECT_FLOAT_EQ(kIcon.GetColor().g, kWant.m_fGreenBlue);
        EXPECT_FLOAT_EQ(kIcon.GetColor().b, kWant.m_fGreenBlue);
        const NiColorA& kText = static_cast<const CAppStringData*>(pkRow->GetMember(1))->m_kColor;
        EXPECT_FLOAT_EQ(kText.r, kWant.m_kText.r);
        EXPECT_FLOAT_EQ(kText.g, kWant.m_kText.g);
        EXPECT_FLOAT_EQ(kText.b, kWant.m_kText.b);
        EXPECT_FLOAT_EQ(kText.a, kWant.m_kText.a);
        // The row remembers the entry's place on the drop list, which differs from its own
        // position once entries are skipped: row 2 carries 4.
        EXPECT_EQ(pkRow->GetUserData(), kWant.m_iDropIndex);
    }
}

// A catch uses the same window and list as a corpse, but its requests go through SendFishingLoot
// with an item code and a number. The hat's code is read from the generated tables, so the row's
// icon and name can be checked against the same record.
TEST_F(CAppLootingItemRowTest, AFishingCatchIsOfferedInTheLootWindowTakenWithRoomAndOtherwiseLetGo)
{
    ASSERT_TRUE(m_kTables.IsLoaded());
    const char* pcHat = CAppDataTableManager::GetInstance()->GetItemRecord(item_tbl_hat, 1)->m_acCode;
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    pkFishing->KeepCatch(pcHat, 7);
    pkFishing->SetLootingCatch(true);
    ASSERT_TRUE(m_pkLoot->ShowFishingCatch(pcHat, 7));
    EXPECT_TRUE(m_pkForm->IsShow());
    ASSERT_EQ(LootList()->GetCount(), 1u);
    const auto& kIcon = *static_cast<CAppIconData*>(LootList()->GetAt(0)->GetMember(0));
    // The catch's number 7 is used as the icon index.
    EXPECT_EQ(IconCode(kIcon), ResIcon(item_tbl_hat, 1) + "#7");
    EXPECT_STREQ(Text(LootList()->GetAt(0)->GetMember(1)),
                 CAppDataTableManager::GetInstance()->GetItemName(item_tbl_hat, 1));

    // No bag, or a full one: the catch stays on offer with the message; a free slot sends the take.
    m_pkLoot->PickUp(0);
    EXPECT_EQ(LootMessages(), (std::vector<std::string>{"INVENFULL_COMMON_MSG1"}));
    // With 18 bag slots and nothing in them there is room, so the next pick sends the take that
    // the previous one answered with a message.
    CAppInventorySystem::GetInstance()->SetBagSlotCount(18);
    m_pkLoot->PickUp(0);
    // While the player fishes nothing is asked of the catch.
    pkFishing->SetFishing(true);
    m_pkLoot->PickUp(0);
    pkFishing->SetFishing(false);
    // Three picks led to one request: the first had no room, the second was sent, and the third
    // came while the player was fishing.
    EXPECT_EQ(m_kSender.m_kSent, (std::vector<std::string>{std::string("catch take ") + pcHat + " 7"}));

    // Closing the window lets the catch go; a quiet close (the server's answer) sends nothing, and a second close
    // finds nothing shown.
    EXPECT_TRUE(m_pkLoot->CloseLooting());
    EXPECT_FALSE(pkFishing->IsLootingCatch());
    EXPECT_FALSE(m_pkForm->IsShow());
    EXPECT_EQ(m_kSender.m_kSent.back(), std::string("catch leave ") + pcHat + " 7");
    // Closing cleared the looting flag, so it is set again before another catch is offered.
    pkFishing->SetLootingCatch(true);
    ASSERT_TRUE(m_pkLoot->ShowFishingCatch("NOSUCHFISH", 1));
    EXPECT_EQ(LootList()->GetCount(), 0u); // a code the tables do not know: an empty window
    EXPECT_TRUE(m_pkLoot->CloseFishingCatch(true));
    EXPECT_FALSE(m_pkLoot->CloseFishingCatch(true));
    // The count is still the one take and the one leave from before; the quiet close added
    // nothing.
    EXPECT_EQ(m_kSender.m_kSent.size(), 2u);
    // The fixture's TearDown does not destroy these two instances, so the test that uses them
    // does.
    CAppInventorySystem::DestroyInstance();
    CAppFishingSystem::DestroyInstance();
}

// The third argument is the fallback, returned when a kind or use type has no category; -9 is no
// real category in this table, so it stands out. The use type varies for kind 22 alone, and the
// other rows pass -1. The mapping is no running count: use types 25 and 26 give 38 and 37, and 4
// gives the fallback.
TEST_F(CAppLootingSystemTest, IconCategoriesByKindAndConsumableUseType)
{
    const struct
    {
        std::int32_t m_iKind, m_iUseType, m_iCategory;
    } akCases[] = {
        {0, -1, 3},   {9, -1, 3},   {4, -1, 0},   {6, -1, 2},   {10, -1, 47}, {18, -1, 55}, {19, -1, 58}, {21, -1, 60},
        {22, 0, 15},  {22, 3, 28},  {22, 4, -9},  {22, 17, 30}, {22, 25, 38}, {22, 26, 37}, {22, 28, 40}, {22, 29, -9},
        {23, -1, 56}, {27, -1, -9}, {35, -1, 13}, {40, -1, 13}, {41, -1, 64}, {42, -1, -9},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppLootingSystem::GetIconCategory(kCase.m_iKind, kCase.m_iUseType, -9), kCase.m_iCategory)
            << kCase.m_iKind << "/" << kCase.m_iUseType;
}

TEST_F(CAppLootingSystemTest, AnEntryTakenElsewhereLeavesTheDeadCorpseAndItsRow)
{
    Drop(Money(1, 10));
    Drop(Money(2, 20));
    Drop(Money(3, 30, OTHER_CORPSE));
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));
    // A living holder keeps its entries.
    m_pkLoot->RemoveEntryEverywhere(1);
    EXPECT_EQ(m_pkLoot->GetDropList(CORPSE)->GetCount(), 2u);

    // Entries are removed from dead holders, so the same call for entry 1 that changed nothing
    // above now takes effect.
    m_kCorpses[0]->SetStateFlags(OBJ_STATE_DEAD);
    m_kCorpses[1]->SetStateFlags(OBJ_STATE_DEAD);
    m_pkLoot->RemoveEntryEverywhere(1);
    // Entry 3 lies on a corpse whose window is not open, and 99 lies nowhere, so neither call
    // touches the rows shown. A list that loses its last entry stays in place with a count of 0,
    // and GetDropList still returns it.
    m_pkLoot->RemoveEntryEverywhere(3);
    m_pkLoot->RemoveEntryEverywhere(99);
    EXPECT_EQ(m_pkLoot->GetDropList(CORPSE)->GetCount(), 1u);
    EXPECT_EQ(m_pkLoot->GetDropList(OTHER_CORPSE)->GetCount(), 0u);
    EXPECT_EQ(m_pkLoot->GetShownEntries(), std::vector<std::uint32_t>{2});
    ASSERT_EQ(LootList()->GetCount(), 1u);
    EXPECT_STREQ(Text(LootList()->GetAt(0)->GetMember(1)), "20 GELT");
}

// A corpse leaving the world takes its window, its drop list and its waiting entries with it; the other corpse
// keeps its own, and nothing is sent for a corpse that is gone.
TEST_F(CAppLootingSystemTest, ACorpseLeavingTheWorldClosesItsWindowAndForgetsItsDrops)
{
    m_kCorpses[0]->SetStateFlags(OBJ_STATE_DEAD);
    Drop(Money(1, 10));
    // Queued but not applied, so entry 2 is still waiting when the corpse goes. FindEntryHolder
    // has to find it there as well as on the applied lists.
    m_pkLoot->AddPendingDrop(Money(2, 20));
    Drop(Money(3, 30, OTHER_CORPSE));
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));
    std::uint32_t uiHolder = 0;
    ASSERT_TRUE(m_pkLoot->FindEntryHolder(2, uiHolder));
    EXPECT_EQ(uiHolder, CORPSE);

    m_pkLoot->ForgetObject(CORPSE);
    EXPECT_FALSE(m_pkForm->IsShow());
    EXPECT_EQ(m_pkLoot->GetLootedObject(), -1);
    EXPECT_EQ(LootList()->GetCount(), 0u);
    // Forgetting a corpse removes the list itself, so the result is null here and not an empty
    // list.
    EXPECT_EQ(m_pkLoot->GetDropList(CORPSE), nullptr);
    EXPECT_EQ(m_pkLoot->GetPendingCount(CORPSE), 0u);
    EXPECT_FALSE(m_pkLoot->FindEntryHolder(1, uiHolder));
    ASSERT_TRUE(m_pkLoot->FindEntryHolder(3, uiHolder));
    EXPECT_EQ(uiHolder, OTHER_CORPSE);
    EXPECT_TRUE(m_kSender.m_kSent.empty());
}

TEST_F(CAppLootingSystemTest, ACorpseHoldingDropsShowsTheDropModelUntilItsLastEntryOrTheCorpseGoes)
{
    TestFolder kFolder;
    const std::string kFile = kFolder.Path("Mon_itemdrop00.nif");
    ASSERT_TRUE(EffectFixtures::WriteModel(kFile, EffectFixtures::MakeDropModel()));
    EXPECT_FALSE(m_pkLoot->LoadDropModels(kFolder.Path("missing.nif").c_str()));
    Drop(Money(9, 10, OTHER_CORPSE));
    EXPECT_EQ(m_pkLoot->GetShownDropModel(OTHER_CORPSE), nullptr); // nothing loaded: nothing shown
    // Entry 9 is removed again so that the later check on this corpse, with a model loaded, starts
    // without drops.
    m_pkLoot->ForgetObject(OTHER_CORPSE);
    ASSERT_TRUE(m_pkLoot->LoadDropModels(kFile.c_str()));

    // A corpse drawn at twice its file's size: the model stands on it at the land scale, its "Plane" culled.
    NiNode* pkCorpse = m_kCorpses[0]->GetNode();
    pkCorpse->SetScale(2.0f);
    Drop(Money(1, 10));
    Drop(Money(2, 20));
    NiAVObject* pkShown = m_pkLoot->GetShownDropModel(CORPSE);
    ASSERT_NE(pkShown, nullptr);
    EXPECT_EQ(pkShown->GetParent(), pkCorpse);
    // Two drops on one corpse share a single model.
    EXPECT_EQ(pkCorpse->GetChildCount(), 1u);
    // World transforms are worked out by Update, so it has to run before the world scale is read.
    // The corpse is drawn at 2, so the model's own scale must come out at half of LAND_DROP_SCALE.
    pkCorpse->Update(0.0f);
    EXPECT_FLOAT_EQ(pkShown->GetWorldScale(), CAppLootingSystem::LAND_DROP_SCALE);
    // The model's third child is its "Plane".
    NiNode* pkShownNode = NiCastTo<NiNode>(pkShown);
    ASSERT_NE(pkShownNode, nullptr);
    // The array is checked to have three slots before slots 0 and 2 are read.
    ASSERT_EQ(pkShownNode->GetArrayCount(), 3u);
    EXPECT_TRUE(pkShownNode->GetAt(2)->GetAppCulled());
    EXPECT_FALSE(pkShownNode->GetAt(0)->GetAppCulled());
    // Entries the player may not receive show nothing.
    CAppDropEntry kOthers = Money(3, 30, OTHER_CORPSE);
    kOthers.m_iOwner = 77;
    Drop(kOthers);
    EXPECT_EQ(m_pkLoot->GetShownDropModel(OTHER_CORPSE), nullptr);

    // Taking the first entry keeps it, the last takes it off.
    m_pkLoot->OnItemPicked(1, CORPSE);
    // The same node is kept and not rebuilt while entries remain.
    EXPECT_EQ(m_pkLoot->GetShownDropModel(CORPSE), pkShown);
    // pkShown is a plain pointer that holds no reference, so it is not used after the last entry
    // takes the model off.
    m_pkLoot->OnItemPicked(2, CORPSE);
    EXPECT_EQ(m_pkLoot->GetShownDropModel(CORPSE), nullptr);
    EXPECT_EQ(pkCorpse->GetChildCount(), 0u);

    // A corpse leaving the world, or the world left, takes it off too.
    Drop(Money(4, 40));
    Drop(Money(5, 50, OTHER_CORPSE));
    ASSERT_NE(m_pkLoot->GetShownDropModel(CORPSE), nullptr);
    m_pkLoot->ForgetObject(CORPSE);
    EXPECT_EQ(pkCorpse->GetChildCount(), 0u);
    ASSERT_NE(m_pkLoot->GetShownDropModel(OTHER_CORPSE), nullptr);
    m_pkLoot->ClearAll();
    EXPECT_EQ(m_kCorpses[1]->GetNode()->GetChildCount(), 0u);
}

TEST_F(CAppLootingSystemTest, TheDemoLootFormListsTheCorpsesRowsUnderItsName)
{
    const std::string kFolderPath = TestPath("TALUVESTA_DEMO_UI", "source:data/UI");
    const char* pcFolder = kFolderPath.c_str();
    // The demo form (the top layer includes it) takes the place of the fixture's bare one.
    m_pkForm->SetID(-1);
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/ItemLooting.xml").c_str(), 2));
    // The size must be set before the window is opened, because the expected position depends on
    // it. For a form of 220 by 196, x is 0.9 * 804 = 723.6, cut to 723, and y is 0.35 * 572 =
    // 200.2, cut to 200.
    UIObjectBase::SetScreenSize(1024, 768);
    Drop(Money(1, 1500));
    CAppDropEntry kTheirs = Money(2, 5);
    kTheirs.m_ucFreeForAll = 1;
    kTheirs.m_iOwner = 77;
    Drop(kTheirs);
    m_pkLoot->SetPartyID(3); // the second entry is shown but no longer ours to take
    ASSERT_TRUE(m_pkLoot->OpenLooting(CORPSE));

    UIObjectBase* pkForm = CAppUIManager::GetInstance()->FindObject("UID_ITEMLOOTINGFORM");
    ASSERT_NE(pkForm, nullptr);
    EXPECT_TRUE(pkForm->IsShow());
    EXPECT_EQ(pkForm->GetPos().x, static_cast<std::int16_t>(0.9f * (1024 - 220)));
    EXPECT_EQ(pkForm->GetPos().y, static_cast<std::int16_t>(0.35f * (768 - 196)));
    auto* pkName = NiCastTo<UIStaticText>(CAppUIManager::GetInstance()->FindObject("UID_ITEMLOOTING_MOBNAME"));
    ASSERT_NE(pkName, nullptr);
    EXPECT_STREQ(pkName->GetText(), "corpse 500");
    auto* pkList = NiCastTo<UIListControl>(CAppUIManager::GetInstance()->FindObject("UID_ITEMLOOTING_LIST"));
    ASSERT_NE(pkList, nullptr);
    // The control may hold more rows than there are entries, so at least two are asked for and the
    // first two are checked.
    ASSERT_GE(pkList->GetRowCount(), 2);
    const char* const apcTexts[] = {"1500 GELT", "5 GELT"};
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        UIListItem* pkRow = pkList->GetRow(i);
        ASSERT_NE(pkRow, nullptr);
        ASSERT_EQ(pkRow->GetColumnCount(), 2u);
        auto* pkIcons = NiCastTo<UIIconSet>(pkRow->GetColumn(0));
        ASSERT_NE(pkIcons, nullptr);
        EXPECT_EQ(pkIcons->GetIconSetType(), CAppLootingSystem::LOOT_ICON_SET_TYPE);
        // The entry that may not be taken still needs an icon in its row.
        EXPECT_NE(pkIcons->GetIconAt(0), nullptr) << i;
        auto* pkText = NiCastTo<UIStaticText>(pkRow->GetColumn(1));
        ASSERT_NE(pkText, nullptr);
        EXPECT_STREQ(pkText->GetText(), apcTexts[i]);
    }
    // The screen size is static and would carry over into later tests, so it goes back to zero.
    UIObjectBase::SetScreenSize(0, 0);
}
