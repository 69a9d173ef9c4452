/*
 * Checks the growing array that keeps its elements packed but not in order. The tests follow the
 * used count and the allocated size separately through adding, removing and reallocating, and
 * compare the contents by index.
 */
#include "NiTSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> Contents(const NiTSet<int>& kSet)
{
    std::vector<int> kOut;
    for (std::uint32_t i = 0; i < kSet.GetSize(); i++)
        kOut.push_back(kSet.GetAt(i));
    return kOut;
}

TEST(NiTSetTest, AddDoublesTheStorageStartingFromOne)
{
    NiTSet<int> kSet;
    // Allocated size after each Add: it doubles only when the storage is full, so the fifth
    // element takes it from 4 to 8 and the ninth from 8 to 16.
    const std::uint32_t auiExpectedAlloc[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (std::uint32_t i = 0; i < 9; i++)
    {
        EXPECT_EQ(kSet.Add(static_cast<int>(i) * 10), i);
        EXPECT_EQ(kSet.GetAllocatedSize(), auiExpectedAlloc[i]);
    }
    EXPECT_EQ(kSet.GetSize(), 9u);
}

TEST(NiTSetTest, RemoveAtMovesTheLastElementIntoTheHole)
{
    NiTSet<int> kSet;
    kSet.Add('a');
    kSet.Add('b');
    kSet.Add('c');
    kSet.RemoveAt(0);
    EXPECT_EQ(Contents(kSet), (std::vector<int>{'c', 'b'}));
    // Index 1 is now the last element, so nothing has to move into the hole.
    kSet.RemoveAt(1);
    EXPECT_EQ(Contents(kSet), (std::vector<int>{'c'}));
    kSet.RemoveAt(0);
    EXPECT_EQ(kSet.GetSize(), 0u);
}

TEST(NiTSetTest, ReallocateKeepsTheElements)
{
    NiTSet<int> kSet(2);
    EXPECT_EQ(kSet.GetAllocatedSize(), 2u);
    kSet.Add(1);
    kSet.Add(2);
    kSet.Reallocate(10);
    EXPECT_EQ(kSet.GetAllocatedSize(), 10u);
    EXPECT_EQ(Contents(kSet), (std::vector<int>{1, 2}));
    kSet.Reallocate(2);
    EXPECT_EQ(Contents(kSet), (std::vector<int>{1, 2}));
}

TEST(NiTSetTest, ReallocateBelowTheUsedCountDropsTheElementsThatNoLongerFit)
{
    NiTSet<int> kSet;
    for (int i = 0; i < 5; i++)
        kSet.Add(i);
    kSet.Reallocate(2);
    EXPECT_EQ(kSet.GetAllocatedSize(), 2u);
    EXPECT_EQ(Contents(kSet), (std::vector<int>{0, 1}));
    kSet.Reallocate(0);
    EXPECT_EQ(kSet.GetSize(), 0u);
    // After shrinking to no storage at all, Add has to allocate again and starts at index 0.
    EXPECT_EQ(kSet.Add(7), 0u);
}

TEST(NiTSetTest, HoldsSmallRecordsByValue)
{
    struct Rect
    {
        float fLeft, fTop, fRight, fBottom;
    };
    NiTSet<Rect> kSet;
    kSet.Add(Rect{0, 0, 1, 1});
    kSet.Add(Rect{2, 2, 3, 3});
    // GetAt gives access to the stored record itself. The changed fRight must then travel along
    // when RemoveAt moves the whole record to index 0.
    kSet.GetAt(1).fRight = 5;
    kSet.RemoveAt(0);
    EXPECT_EQ(kSet.GetAt(0).fLeft, 2);
    EXPECT_EQ(kSet.GetAt(0).fRight, 5);
}

#ifndef NDEBUG
TEST(NiTSetDeathTest, AccessAtOrBeyondTheUsedCountIsACallerFault)
{
    NiTSet<int> kSet(4);
    kSet.Add(1);
    // Index 1 lies within the 4 allocated slots but beyond the one used, so the check goes by the
    // used count. It exists only in builds without NDEBUG, hence the condition around the test.
    EXPECT_DEATH(kSet.GetAt(1), "uiIndex < m_uiUsed");
}
#endif
} // namespace
