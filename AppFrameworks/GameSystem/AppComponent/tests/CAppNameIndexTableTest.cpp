#include "CAppNameIndexTable.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(1u, kTable.GetCount());
}

TEST(CAppNameIndexTableTest, ManyNamesStayFoundAndTheLastIndexIs65535)
{
    CAppNameIndexTable kTable;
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

} // namespace
