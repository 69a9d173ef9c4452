/*
 * Checks how the visible array grows, shrinks and empties, using its count and allocated size as
 * separate measures. The array stores bare pointers, so made-up addresses stand in for geometry.
 */
#include "NiVisibleArray.h"

#include <gtest/gtest.h>

namespace
{
// Geometry is only pointed at, never touched: any distinct addresses do.
NiGeometry* Geometry(int i)
{
    // Static storage gives the same address for the same index on every call, which the
    // comparisons rely on; i must stay below 16.
    static char s_acObjects[16];
    return reinterpret_cast<NiGeometry*>(&s_acObjects[i]);
}

TEST(NiVisibleArrayTest, AddGrowsByTheGrowByStep)
{
    // Room for 2, step 3: the third Add finds the array full and grows it to 2 + 3 = 5.
    NiVisibleArray kArray(2, 3);
    for (int i = 0; i < 3; i++)
        kArray.Add(Geometry(i));
    EXPECT_EQ(kArray.GetCount(), 3u);
    EXPECT_EQ(kArray.GetAllocatedSize(), 5u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(kArray.GetAt(static_cast<std::uint32_t>(i)), Geometry(i));
}

TEST(NiVisibleArrayTest, ShrinkingKeepsTheFirstPointers)
{
    NiVisibleArray kArray(8, 8);
    for (int i = 0; i < 5; i++)
        kArray.Add(Geometry(i));
    kArray.SetAllocatedSize(2);
    EXPECT_EQ(kArray.GetCount(), 2u);
    EXPECT_EQ(kArray.GetAllocatedSize(), 2u);
    EXPECT_EQ(kArray.GetAt(0), Geometry(0));
    EXPECT_EQ(kArray.GetAt(1), Geometry(1));

    // Size 0 drops the pointers but not the step, so the next Add allocates 0 + 8 = 8.
    kArray.SetAllocatedSize(0);
    EXPECT_EQ(kArray.GetCount(), 0u);
    kArray.Add(Geometry(7)); // grows again from nothing
    EXPECT_EQ(kArray.GetAt(0), Geometry(7));
    EXPECT_EQ(kArray.GetAllocatedSize(), 8u);
}

TEST(NiVisibleArrayTest, RemoveAllKeepsTheStorageForTheNextFill)
{
    NiVisibleArray kArray(4, 4);
    kArray.Add(Geometry(0));
    kArray.RemoveAll();
    EXPECT_EQ(kArray.GetCount(), 0u);
    EXPECT_EQ(kArray.GetAllocatedSize(), 4u);
}

TEST(NiVisibleArrayTest, AZeroGrowByStillGrows)
{
    NiVisibleArray kArray(0, 0);
    kArray.Add(Geometry(0));
    kArray.Add(Geometry(1));
    EXPECT_EQ(kArray.GetCount(), 2u);
    EXPECT_EQ(kArray.GetAt(1), Geometry(1));
}
} // namespace
