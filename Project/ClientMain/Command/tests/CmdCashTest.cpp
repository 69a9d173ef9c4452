// The cash list's commands against a UI double with both list controls: each list's buttons move that list's
// items, so the presents' "All" takes the presents, not the bought items.
#include "CmdCash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CAppCashListServices.h"
#include "CAppCashListSystem.h"
#include "CashItemRecord.h"
#include "UICommandTargetDouble.h"

namespace
{
// Records the id of each item sent to the inventory. The avatar name "Hero" decides the split:
// items whose sender has that name count as bought, the others as presents.
class MovingCashListServices : public CAppCashListServices
{
public:
    std::vector<std::string> m_kMoved;
    bool SendCashListRequest() override { return true; }
    bool SendCashItemToInventory(std::int32_t iID, std::uint16_t) override
    {
        m_kMoved.push_back(std::to_string(iID));
        return true;
    }
    void ShowLoadingBox(const char*) override {}
    void CloseLoadingBox() override {}
    void ShowMessage(const char*) override {}
    std::string GetText(const char* pcKey) override { return pcKey; }
    std::string GetAvatarName() override { return "Hero"; }
    std::string GetItemName(std::uint8_t, std::uint16_t) override { return "item"; }
    void ShowListWindow() override {}
    void HideListWindow() override {}
    bool IsListWindowShown() override { return true; }
    std::int32_t GetListTopIndex(std::int32_t) override { return 0; }
};

// A list answer of 87-byte records: id and sender each.
std::string CashList(const std::vector<std::pair<std::int32_t, const char*>>& kItems)
{
    // A 9-byte head comes before the records. The count is written as a single byte at offsets 4
    // and 8, which is enough for the short lists used here.
    std::string kMsg(9, '\0');
    kMsg[4] = static_cast<char>(kItems.size());
    kMsg[8] = static_cast<char>(kItems.size());
    for (const auto& [iID, pcSender] : kItems)
    {
        std::string kRecord(CashItemRecord::SIZE, '\0');
        std::memcpy(&kRecord[0], &iID, 4);
        // Each character takes two bytes with the high one left zero, so "Hero" fills offsets 4,
        // 6, 8 and 10, and the zero filling ends the text. A name may have at most 27 characters,
        // since the next would land on offset 58.
        for (std::size_t i = 0; pcSender[i]; ++i)
            kRecord[4 + 2 * i] = pcSender[i];
        kRecord[58] = 22;
        kRecord[61] = 1;
        kMsg += kRecord;
    }
    return kMsg;
}
} // namespace

class CmdCashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UICommandTarget::Set(&m_kUI);
        // The services are set before the system is first used, and the list is loaded last.
        CAppCashListSystem::SetServices(&m_kCash);
        m_kUI.Add(21, UIDoubleObject::LIST, "UID_CASHITEM_BUYLIST_LISTCONTROL");
        m_kUI.Add(22, UIDoubleObject::LIST, "UID_CASHITEM_PRESENTLIST_LISTCONTROL");
        m_kUI.Add(23, UIDoubleObject::PLAIN, "UID_NOT_A_LIST");
        // Bought items and presents alternate, so a command that took the wrong list, or simply
        // the first items, would return the wrong ids.
        const std::string kList = CashList({{1, "Hero"}, {2, "Rowan"}, {3, "Hero"}, {4, "Marin"}});
        ASSERT_TRUE(CAppCashListSystem::GetInstance()->OnListMessage(kList.data(), std::uint32_t(kList.size())));
    }
    void TearDown() override
    {
        // The system goes first, while its services are still set.
        CAppCashListSystem::DestroyInstance();
        CAppCashListSystem::SetServices(nullptr);
        UICommandTarget::Set(nullptr);
    }
    std::vector<std::string> All(const char* pcList)
    {
        CmdAllItemPop kCommand;
        kCommand.SetArgument(pcList);
        kCommand.Execute();
        std::vector<std::string> kMoved;
        // The swap also empties the recorder, so the next call returns only its own ids.
        kMoved.swap(m_kCash.m_kMoved);
        return kMoved;
    }

    UIDouble m_kUI;
    MovingCashListServices m_kCash;
};

TEST_F(CmdCashTest, EachListsAllMovesThatListsItems)
{
    EXPECT_EQ(All("UID_CASHITEM_PRESENTLIST_LISTCONTROL"), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(All("UID_CASHITEM_BUYLIST_LISTCONTROL"), (std::vector<std::string>{"1", "3"}));
    // 22 is the id under which SetUp added the presents' list, so a number works as well as a
    // name.
    EXPECT_EQ(All("22"), (std::vector<std::string>{"2", "4"})) << "the list by its id";
    // This control exists but is not a list, and the next name belongs to no control; neither
    // moves anything.
    EXPECT_TRUE(All("UID_NOT_A_LIST").empty());
    EXPECT_TRUE(All("UID_MISSING").empty());
}
