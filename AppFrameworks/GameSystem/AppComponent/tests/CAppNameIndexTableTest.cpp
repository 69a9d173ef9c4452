/*
 * Checks a table that gives each added name a rising index and finds it in both directions.
 * Removal leaves a gap instead of freeing the index, so an index held elsewhere cannot come to
 * mean another name; only Clear starts again at 0. The larger tests fill the whole index range and
 * compare the table with a standard map after many removals.
 */
#include "CAppNameIndexTable.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace
{

TEST(CAppNameIndexTableTest, IndicesAreNeverReused)
{
    CAppNameIndexTable kTable;
    EXPECT_EQ(0u, kTable.Add("A"));
    EXPECT_EQ(1u, kTable.Add("B"));
    kTable.Remove("A");
    EXPECT_EQ(2u, kTable.Add("C"));
    EXPECT_EQ(-1, kTable.Find("A"));
    // A removed slot inside the used range answers an empty string, while an index past the range
    // answers null.
    EXPECT_STREQ("", kTable.GetName(0));
    EXPECT_STREQ("B", kTable.GetName(1));
    EXPECT_STREQ("C", kTable.GetName(2));
    EXPECT_EQ(nullptr, kTable.GetName(3));
    EXPECT_EQ(2u, kTable.GetCount());
    EXPECT_EQ(-1, kTable.Find("b")); // exact case
    kTable.Remove("missing");
    EXPECT_EQ(2u, kTable.GetCount());

    // Removing the last slot shrinks the used size by one; the removed text is gone from both sides.
    kTable.RemoveByIndex(2);
    EXPECT_EQ(-1, kTable.Find("C"));
    EXPECT_EQ(nullptr, kTable.GetName(2));
    // The used size had shrunk to 2, yet index 2 is not given out again: the next index is kept
    // apart from the used size.
    EXPECT_EQ(3u, kTable.Add("D"));
    kTable.RemoveByIndex(99);
    EXPECT_EQ(2u, kTable.GetCount());

    kTable.Clear();
    EXPECT_EQ(0u, kTable.GetCount());
    EXPECT_EQ(nullptr, kTable.GetName(0));
    EXPECT_EQ(0u, kTable.Add("B"));
    EXPECT_EQ(0, kTable.Find("B"));
}

TEST(CAppNameIndexTableTest, ADuplicateIsBoundToItsNewIndex)
{
    CAppNameIndexTable kTable;
    EXPECT_EQ(0u, kTable.Add("CID_X"));
    EXPECT_EQ(1u, kTable.Add("CID_X"));
    EXPECT_EQ(1, kTable.Find("CID_X"));
    EXPECT_STREQ("CID_X", kTable.GetName(0));
    EXPECT_STREQ("CID_X", kTable.GetName(1));
    // Two slots hold the text, but the count follows the names that can be found, so it is 1.
    EXPECT_EQ(1u, kTable.GetCount());
}

TEST(CAppNameIndexTableTest, ManyNamesStayFoundAndTheLastIndexIs65535)
{
    CAppNameIndexTable kTable;
    // The counter must be wider than 16 bits, or it would wrap after 65535 and the loop would not
    // end.
    for (std::uint32_t i = 0; i <= CAppNameIndexTable::MAX_INDEX; i++)
        ASSERT_EQ(i, kTable.Add(("N" + std::to_string(i)).c_str()));
    for (std::uint32_t i = 0; i <= CAppNameIndexTable::MAX_INDEX; i += 997)
        EXPECT_EQ(std::int32_t(i), kTable.Find(("N" + std::to_string(i)).c_str()));
    EXPECT_STREQ("N65535", kTable.GetName(65535));
    // Past the last index an addition is refused and changes nothing.
    EXPECT_EQ(CAppNameIndexTable::INVALID_INDEX, kTable.Add("late"));
    EXPECT_EQ(-1, kTable.Find("late"));
    EXPECT_EQ(65536u, kTable.GetCount());
    EXPECT_EQ(nullptr, kTable.GetName(65536));
}

TEST(CAppNameIndexTableTest, RemovalsAmongManyNamesKeepTheOthersFound)
{
    // Removals in the middle of crowded stretches of the map, checked against a plain map of what should remain.
    CAppNameIndexTable kTable;
    std::unordered_map<std::string, std::int32_t> kExpected;
    for (int i = 0; i < 3000; i++)
    {
        const std::string kName = "DID_" + std::to_string(i * 7919);
        kExpected[kName] = static_cast<std::int32_t>(kTable.Add(kName.c_str()));
    }
    for (int i = 0; i < 3000; i += 3)
    {
        const std::string kName = "DID_" + std::to_string(i * 7919);
        kTable.Remove(kName.c_str());
        kExpected.erase(kName);
    }
    // Every second removed name returns under a new index: i = 0 gets 3000, i = 6 gets 3001. Of
    // 3000 names 1000 went and 500 came back, leaving 2500.
    for (int i = 0; i < 3000; i += 6)
    {
        const std::string kName = "DID_" + std::to_string(i * 7919);
        kExpected[kName] = static_cast<std::int32_t>(kTable.Add(kName.c_str()));
    }
    EXPECT_EQ(kExpected.size(), kTable.GetCount());
    for (int i = 0; i < 3000; i++)
    {
        const std::string kName = "DID_" + std::to_string(i * 7919);
        const auto kIt = kExpected.find(kName);
        // For i = 3, "DID_23757" was removed and not added again, so -1 is expected.
        ASSERT_EQ(kIt == kExpected.end() ? -1 : kIt->second, kTable.Find(kName.c_str())) << kName;
    }
    // Removing by index drops the name that index holds.
    kTable.RemoveByIndex(1);
    // Index 1 belongs to i = 1, which the removal loop skipped, so its name was still present
    // until now.
    EXPECT_EQ(-1, kTable.Find(("DID_" + std::to_string(7919)).c_str()));
    EXPECT_EQ(kExpected.size() - 1, kTable.GetCount());
}

} // namespace
