// The cash item list on payloads written by the test: tabs by sender, the count waiting beyond the 20 listed, the
// 3-s wait before the window shows, moving rows into the bag, and lists whose count runs past the payload.
#include "CAppCashListSystem.h"

#include <cstring>

#include "CAppCashListServices.h"
#include "CashItemRecord.h"
#include "ShopFixture.h"

namespace
{
// Writes requests, boxes, messages and window changes into one list, so the tests can compare
// their order as well. The shown flag follows the show and hide calls, so the system gets a true
// answer when it asks whether its window is up.
class RecordingCashListServices : public CAppCashListServices
{
public:
    std::vector<std::string> m_kLines;
    bool m_bShown = false;
    bool SendCashListRequest() override
    {
        m_kLines.push_back("180");
        return true;
    }
    bool SendCashItemToInventory(std::int32_t iID, std::uint16_t usBagSlot) override
    {
        m_kLines.push_back("182 " + std::to_string(iID) + "," + std::to_string(usBagSlot));
        return true;
    }
    void ShowLoadingBox(const char* pcKey) override { m_kLines.push_back(std::string("loading ") + pcKey); }
    void CloseLoadingBox() override { m_kLines.push_back("loading closed"); }
    void ShowMessage(const char* pcKey) override { m_kLines.push_back(std::string("msg ") + pcKey); }
    std::string GetText(const char* pcKey) override { return std::string(pcKey) == "SENDUSER" ? "From" : pcKey; }
    std::string GetAvatarName() override { return "Hero"; }
    std::string GetItemName(std::uint8_t ucKind, std::uint16_t usIndex) override
    {
        return "item" + std::to_string(ucKind) + "/" + std::to_string(usIndex);
    }
    void ShowListWindow() override
    {
        m_bShown = true;
        m_kLines.push_back("shown");
    }
    void HideListWindow() override
    {
        m_bShown = false;
        m_kLines.push_back("hidden");
    }
    bool IsListWindowShown() override { return m_bShown; }
    // The tests set the scroll position of each list through m_aiTop; a tab other than 1 reads the
    // first entry.
    std::int32_t GetListTopIndex(std::int32_t iTab) override { return m_aiTop[iTab == 1 ? 1 : 0]; }
    std::int32_t m_aiTop[2] = {0, 0};
};

// One 87-byte record.
std::string CashRecord(std::int32_t iID, const char* pcSender, std::uint16_t usIndex, const char* pcNote)
{
    // Starts as zeros, so bytes not written below stay zero and end the sender and the note.
    std::string kRecord(CashItemRecord::SIZE, '\0');
    std::memcpy(&kRecord[0], &iID, 4);
    // The sender has two bytes per character from byte 4 to 57, room for 27. Stopping at 26 leaves
    // the last pair zero as its terminator.
    for (std::size_t i = 0; pcSender[i] && i < 26; ++i)
        kRecord[4 + 2 * i] = pcSender[i];
    kRecord[58] = 22;
    // Byte 59 is an odd offset, so the index is copied bytewise and not stored through a 16-bit
    // pointer.
    std::memcpy(&kRecord[59], &usIndex, 2);
    kRecord[61] = 1;
    // 66 + 21 = 87, exactly the record's end. A note of 21 characters fills the field and has no
    // terminator.
    std::strncpy(&kRecord[66], pcNote, 21);
    return kRecord;
}

// Puts a 9-byte header before the records: the total at byte 4, the number listed at byte 8, the
// rest zero. The count is not taken from kRecords, so a test can make the two disagree.
std::string CashList(std::uint8_t ucTotal, std::uint8_t ucCount, const std::vector<std::string>& kRecords)
{
    std::string kMsg(9, '\0');
    kMsg[4] = static_cast<char>(ucTotal);
    kMsg[8] = static_cast<char>(ucCount);
    for (const std::string& kRecord : kRecords)
        kMsg += kRecord;
    return kMsg;
}
} // namespace

class CashListTest : public ShopFixture
{
protected:
    RecordingCashListServices m_kCash;
    CAppCashListSystem* m_pkList = nullptr;
    void SetUp() override
    {
        ShopFixture::SetUp();
        CAppCashListSystem::SetServices(&m_kCash);
        m_pkList = CAppCashListSystem::GetInstance();
    }
    void TearDown() override
    {
        // The instance is destroyed while its services are still set, and the static pointer is
        // cleared before m_kCash dies.
        CAppCashListSystem::DestroyInstance();
        CAppCashListSystem::SetServices(nullptr);
        ShopFixture::TearDown();
    }
    bool List(const std::string& kMsg)
    {
        return m_pkList->OnListMessage(kMsg.data(), static_cast<std::uint32_t>(kMsg.size()));
    }
};

TEST_F(CashListTest, ItemsGoToTabsBySenderAndTheRestWaiting)
{
    ASSERT_TRUE(List(CashList(25, 3,
                              {CashRecord(7, "Hero", 1, "bought"), CashRecord(9, "Friend", 2, "hi"),
                               CashRecord(8, "Hero", 3, "own present")})));
    // Counted from the total and the limit of 20, not from the records sent: 25 - 20 = 5, although
    // only three are in the list.
    EXPECT_EQ(m_pkList->GetWaitingCount(), 5u);
    ASSERT_EQ(m_pkList->GetRows(CAppCashListSystem::TAB_BOUGHT).size(), 2u);
    // Rows keep the order of the message, so id 8 follows id 7 although the friend's present came
    // between them.
    EXPECT_EQ(m_pkList->GetRows(CAppCashListSystem::TAB_BOUGHT)[1].m_kNote, "own present")
        << "a present from one's own name is a bought item";
    ASSERT_EQ(m_pkList->GetRows(CAppCashListSystem::TAB_PRESENT).size(), 1u);
    // A present's note is replaced by the sender line; the "hi" in its record is not what the row
    // shows.
    EXPECT_EQ(m_pkList->GetRows(CAppCashListSystem::TAB_PRESENT)[0].m_kNote, "From : Friend");
    EXPECT_EQ(m_pkList->GetRows(CAppCashListSystem::TAB_PRESENT)[0].m_kName, "item22/2");

    // A later list replaces the items; 20 or fewer waiting show none.
    ASSERT_TRUE(List(CashList(3, 1, {CashRecord(9, "Friend", 2, "hi")})));
    // The three earlier items are gone, not added to. A total of 3 is below 20, so the waiting
    // count is 0 and does not wrap round.
    EXPECT_EQ(m_pkList->GetItemCount(), 1u);
    EXPECT_EQ(m_pkList->GetWaitingCount(), 0u);
}

TEST_F(CashListTest, HostileListsChangeNothing)
{
    ASSERT_TRUE(List(CashList(1, 1, {CashRecord(7, "Hero", 1, "kept")})));
    // Two records need 9 + 2 * 87 = 183 bytes, but only 96 are there.
    std::string kLong = CashList(2, 2, {CashRecord(8, "Hero", 1, "x")});
    EXPECT_FALSE(List(kLong)) << "a count past the payload";
    std::string kFailed = CashList(1, 1, {CashRecord(8, "Hero", 1, "x")});
    kFailed[0] = 1;
    EXPECT_FALSE(List(kFailed)) << "a result other than 0";
    // One byte short of the header, so the count at byte 8 cannot be read.
    EXPECT_FALSE(List(std::string(8, '\0')));
    // Names and notes without a terminator end at their field.
    std::string kRecord = CashRecord(10, "", 1, "");
    // Fills all 27 characters of the sender and leaves no terminator; a reader that ran on would
    // take the bytes from 58 onwards into the name.
    for (std::size_t i = 4; i < 58; i += 2)
        kRecord[i] = 'A';
    for (std::size_t i = 66; i < 87; ++i)
        kRecord[i] = 'n';
    ASSERT_TRUE(List(CashList(1, 1, {kRecord})));
    // The filled sender differs from "Hero", so the item counts as a present.
    ASSERT_EQ(m_pkList->GetRows(CAppCashListSystem::TAB_PRESENT).size(), 1u);
    EXPECT_EQ(m_pkList->GetRows(CAppCashListSystem::TAB_PRESENT)[0].m_pkItem->m_kSender, std::string(27, 'A'));
    EXPECT_EQ(m_pkList->GetRows(CAppCashListSystem::TAB_PRESENT)[0].m_pkItem->m_kNote, std::string(21, 'n'));
}

TEST_F(CashListTest, TheWindowShowsThreeSecondsAfterTheRequestAndRowsMoveIntoTheBag)
{
    m_pkList->Toggle();
    m_pkList->Toggle();
    EXPECT_EQ(m_kCash.m_kLines, (std::vector<std::string>{"loading CASHDATALODING", "180"})) << "one request waits";
    m_pkList->Update(2.0f);
    EXPECT_FALSE(m_kCash.m_bShown);
    // 2.0 + 1.5 = 3.5 seconds. No list has arrived yet, so the window opens by time alone.
    m_pkList->Update(1.5f);
    EXPECT_TRUE(m_kCash.m_bShown);
    ASSERT_TRUE(List(CashList(2, 2, {CashRecord(7, "Hero", 1, "a"), CashRecord(9, "Friend", 2, "b")})));

    m_kCash.m_kLines.clear();
    Bag(1, item_tbl_consume, 0, 0);
    EXPECT_TRUE(m_pkList->MoveToInventory(0, 0)) << "a taken slot gives the first free one";
    // The same row can be sent twice because a request does not remove it; the row goes only when
    // the moved message comes.
    EXPECT_TRUE(m_pkList->MoveToInventory(0, 5));
    EXPECT_FALSE(m_pkList->MoveToInventory(1, 5)) << "past the tab's rows";
    m_pkList->SetTab(CAppCashListSystem::TAB_PRESENT);
    // Works on the selected tab alone, so only id 9 is sent. Its slot is 65535 and not a place
    // looked up in the bag.
    m_pkList->MoveAllToInventory();
    EXPECT_EQ(m_kCash.m_kLines, (std::vector<std::string>{"182 7,1", "182 7,5", "182 9,65535"}));

    // The moved item leaves its tab; moving from an empty tab sends nothing.
    const std::string kMoved = std::string(4, '\0') + std::string("\x09\0\0\0", 4);
    // The payload is four zero bytes and then id 9, lowest byte first.
    ASSERT_TRUE(m_pkList->OnMovedMessage(kMoved.data(), 8));
    EXPECT_TRUE(m_pkList->GetRows(CAppCashListSystem::TAB_PRESENT).empty());
    m_kCash.m_kLines.clear();
    // The present tab is still selected and now empty; id 7 in the other tab does not count.
    EXPECT_FALSE(m_pkList->MoveToInventory(0, CAppCashListSystem::ANY_BAG_SLOT));
    m_pkList->MoveAllToInventory();
    EXPECT_TRUE(m_kCash.m_kLines.empty());

    // A shown list is hidden with the inventory.
    m_pkList->Toggle();
    EXPECT_EQ(m_kCash.m_kLines, std::vector<std::string>{"hidden"});
}

// The commands give the row on screen: in a list scrolled down by two, screen row 0 is the third item of the tab,
// and a row past the tab's last item sends nothing.
TEST_F(CashListTest, TheRowOnScreenCountsFromTheListsTopRow)
{
    ASSERT_TRUE(List(CashList(4, 4,
                              {CashRecord(7, "Hero", 1, "a"), CashRecord(8, "Hero", 1, "b"), CashRecord(9, "Hero", 1, "c"),
                               CashRecord(10, "Friend", 1, "d")})));
    m_kCash.m_kLines.clear();
    m_kCash.m_aiTop[0] = 2;
    // Screen row 0 plus top row 2 is index 2, the item with id 9.
    EXPECT_TRUE(m_pkList->MoveToInventory(0, 5));
    // 1 + 2 = 3, one past the last index of the three bought items.
    EXPECT_FALSE(m_pkList->MoveToInventory(1, 5)) << "past the bought tab's three rows";
    m_kCash.m_aiTop[0] = 3;
    // -1 + 3 = 2, so a negative screen row is accepted as long as the sum is a row of the tab.
    EXPECT_TRUE(m_pkList->MoveToInventory(-1, 5)) << "the row above the top one";
    m_pkList->SetTab(CAppCashListSystem::TAB_PRESENT);
    EXPECT_TRUE(m_pkList->MoveToInventory(0, 5)) << "the presents' list is not scrolled";
    EXPECT_EQ(m_kCash.m_kLines, (std::vector<std::string>{"182 9,5", "182 9,5", "182 10,5"}));
}

TEST_F(CashListTest, AFullBagSendsNothing)
{
    ASSERT_TRUE(List(CashList(1, 1, {CashRecord(7, "Hero", 1, "a")})));
    // Serials start at 100 and rise with the slot, so each item has its own while every bag slot
    // is filled.
    for (std::uint16_t usSlot = 0; usSlot < m_pkInven->GetBagSlotCount(); ++usSlot)
        Bag(static_cast<std::uint16_t>(100 + usSlot), item_tbl_consume, 0, usSlot);
    EXPECT_FALSE(m_pkList->MoveToInventory(0, CAppCashListSystem::ANY_BAG_SLOT));
    // The single line shows that the player is told and that no "182" request went out.
    EXPECT_EQ(m_kCash.m_kLines, std::vector<std::string>{"msg INVENFULL_COMMON_MSG1"});
}
