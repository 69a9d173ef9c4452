/*
 * Checks the hash maps with integer, float and pointer keys, as heap and as pooled versions. Keys
 * are chosen by their remainder modulo the default 37 buckets, so that the tests decide which
 * entries share a chain and can predict the exact iteration order. The key tests pin down how a
 * key becomes a 32-bit number before the modulo, and the fixture for reference-counted values
 * checks when a map takes and releases its references.
 */
#include "NiTMap.h"
#include "NiMainTestObjects.h"
#include "NiTPointerMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
// Heap and pooled entries behave the same.
template <class TMap> class NiTMapTest : public ::testing::Test
{
protected:
    static std::vector<std::pair<std::uint32_t, int>> Iterate(const TMap& kMap)
    {
        std::vector<std::pair<std::uint32_t, int>> kOut;
        // GetNext writes out the key and value at the position and then moves it on, to null after
        // the last entry. The pairs therefore come out in the map's own order, which the tests
        // compare literally.
        for (auto kPos = kMap.GetFirstPos(); kPos;)
        {
            std::uint32_t uiKey = 0;
            int iValue = 0;
            kMap.GetNext(kPos, uiKey, iValue);
            kOut.emplace_back(uiKey, iValue);
        }
        return kOut;
    }
};

using MapTypes = ::testing::Types<NiTMap<std::uint32_t, int>, NiTPointerMap<std::uint32_t, int>>;
TYPED_TEST_SUITE(NiTMapTest, MapTypes);

TYPED_TEST(NiTMapTest, KeysShareABucketNewestFirst)
{
    TypeParam kMap;
    EXPECT_EQ(kMap.GetHashSize(), 37u);
    // 40 % 37 = 3, so 40 and 3 collide. Key 3 is set later and goes to the front of the chain,
    // which is why it is iterated first.
    EXPECT_EQ(kMap.HashIndexOf(40), 3u);
    EXPECT_EQ(kMap.HashIndexOf(3), 3u);
    kMap.SetAt(40, 400);
    kMap.SetAt(3, 30);
    EXPECT_EQ(this->Iterate(kMap), (std::vector<std::pair<std::uint32_t, int>>{{3, 30}, {40, 400}}));
}

TYPED_TEST(NiTMapTest, IterationGoesThroughTheBucketsInIncreasingIndex)
{
    TypeParam kMap;
    for (std::uint32_t uiKey : {36u, 5u, 42u, 1u, 74u})
        kMap.SetAt(uiKey, static_cast<int>(uiKey));
    // Buckets: 1 -> {1}, 5 -> {42, 5}, 0 -> {74}, 36 -> {36}.
    EXPECT_EQ(this->Iterate(kMap),
              (std::vector<std::pair<std::uint32_t, int>>{{74, 74}, {1, 1}, {42, 42}, {5, 5}, {36, 36}}));
}

TYPED_TEST(NiTMapTest, SetAtOfAPresentKeyReplacesTheValue)
{
    TypeParam kMap;
    kMap.SetAt(7, 1);
    kMap.SetAt(7, 2);
    EXPECT_EQ(kMap.GetCount(), 1u);
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt(7, iValue));
    EXPECT_EQ(iValue, 2);
}

TYPED_TEST(NiTMapTest, GetAtOfAnAbsentKeyLeavesTheOutputAlone)
{
    TypeParam kMap;
    kMap.SetAt(7, 1);
    // The value 99 is a marker that a failed lookup must not overwrite. Key 44 lands in bucket 44
    // % 37 = 7 and has to be rejected by comparing keys, while key 8 meets an empty bucket.
    int iValue = 99;
    EXPECT_FALSE(kMap.GetAt(44, iValue)); // same bucket, other key
    EXPECT_FALSE(kMap.GetAt(8, iValue));
    EXPECT_EQ(iValue, 99);
}

TYPED_TEST(NiTMapTest, RemoveAtUnlinksFromAnyPlaceInTheChain)
{
    TypeParam kMap;
    for (std::uint32_t uiKey : {2u, 39u, 76u}) // one bucket: 76, 39, 2
        kMap.SetAt(uiKey, static_cast<int>(uiKey));

    // 113 % 37 = 2, so the whole chain 76, 39, 2 is searched without a match.
    EXPECT_FALSE(kMap.RemoveAt(113)); // missing, same bucket
    EXPECT_FALSE(kMap.RemoveAt(3));   // missing, empty bucket
    EXPECT_EQ(kMap.GetCount(), 3u);

    // The order of removal matters: 39 goes while it has neighbours on both sides, 76 while it is
    // the head with a successor, and 2 when it is alone.
    EXPECT_TRUE(kMap.RemoveAt(39)); // middle
    EXPECT_TRUE(kMap.RemoveAt(76)); // head
    EXPECT_EQ(kMap.GetCount(), 1u);
    EXPECT_EQ(this->Iterate(kMap), (std::vector<std::pair<std::uint32_t, int>>{{2, 2}}));
    EXPECT_TRUE(kMap.RemoveAt(2)); // last
    EXPECT_EQ(kMap.GetFirstPos(), nullptr);
}

TYPED_TEST(NiTMapTest, RemoveAllEmptiesTheMap)
{
    TypeParam kMap;
    // Emptying a map that never held an entry must work too.
    kMap.RemoveAll();
    EXPECT_EQ(kMap.GetCount(), 0u);
    // 100 keys over 37 buckets give chains of two or three entries, so RemoveAll has to follow
    // chains and not just clear heads.
    for (std::uint32_t i = 0; i < 100; i++)
        kMap.SetAt(i, 0);
    kMap.RemoveAll();
    EXPECT_EQ(kMap.GetCount(), 0u);
    EXPECT_EQ(kMap.GetFirstPos(), nullptr);
    kMap.SetAt(5, 5);
    EXPECT_EQ(kMap.GetCount(), 1u);
}

TYPED_TEST(NiTMapTest, TheEntryJustReturnedMayBeRemovedDuringIteration)
{
    TypeParam kMap;
    for (std::uint32_t i = 0; i < 80; i++)
        kMap.SetAt(i, static_cast<int>(i));
    int iVisited = 0;
    for (auto kPos = kMap.GetFirstPos(); kPos;)
    {
        std::uint32_t uiKey = 0;
        int iValue = 0;
        // The position already stands on the following entry when GetNext returns, so removing the
        // returned key does not pull the node from under the loop. Removing an entry that the
        // position has moved on to would.
        kMap.GetNext(kPos, uiKey, iValue);
        if (uiKey % 2 == 0)
            kMap.RemoveAt(uiKey);
        iVisited++;
    }
    // Each of the 80 keys is visited once although the 40 even ones vanish on the way.
    EXPECT_EQ(iVisited, 80);
    EXPECT_EQ(kMap.GetCount(), 40u);
}

TYPED_TEST(NiTMapTest, OwnerChosenBucketCounts)
{
    TypeParam kHundred(100);
    EXPECT_EQ(kHundred.HashIndexOf(250), 50u);
    TypeParam kNone(0); // a map without buckets would divide by zero: it gets one
    EXPECT_EQ(kNone.GetHashSize(), 1u);
    kNone.SetAt(12345, 1);
    int iValue = 0;
    EXPECT_TRUE(kNone.GetAt(12345, iValue));
}

TEST(NiTMapKeyTest, NarrowKeysAreZeroExtended)
{
    NiTMap<std::int16_t, std::int16_t> kShorts;
    // -1 is taken as 0xFFFF, giving 65535 % 37 = 8. Sign extension to 32 bits would give
    // 0xFFFFFFFF % 37 = 6 instead, so the two readings can be told apart.
    EXPECT_EQ(kShorts.HashIndexOf(-1), 65535u % 37);
    kShorts.SetAt(-1, 7);
    std::int16_t sValue = 0;
    EXPECT_TRUE(kShorts.GetAt(-1, sValue));
    EXPECT_EQ(sValue, 7);

    NiTMap<std::int8_t, int> kBytes;
    EXPECT_EQ(kBytes.HashIndexOf(-2), 254u % 37);
}

TEST(NiTMapKeyTest, FloatKeysTruncateForTheBucketAndCompareExactly)
{
    NiTMap<float, int> kMap;
    EXPECT_EQ(kMap.HashIndexOf(2.9f), 2u);
    EXPECT_EQ(kMap.HashIndexOf(2.1f), 2u);
    // Truncation goes toward zero, so -2.9 becomes -2 and wraps to 0xFFFFFFFE, which is bucket 5.
    EXPECT_EQ(kMap.HashIndexOf(-2.9f), static_cast<std::uint32_t>(-2) % 37);
    // Both keys fall into bucket 2, yet they must stay two entries because the comparison uses the
    // full float.
    kMap.SetAt(2.9f, 29);
    kMap.SetAt(2.1f, 21);
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt(2.9f, iValue));
    EXPECT_EQ(iValue, 29);
    EXPECT_TRUE(kMap.GetAt(2.1f, iValue));
    EXPECT_EQ(iValue, 21);
    EXPECT_EQ(kMap.GetCount(), 2u);

    // Keys without an integer part of 64 bits still hash (to bucket 0) instead of converting undefinedly.
    EXPECT_EQ(kMap.HashIndexOf(std::numeric_limits<float>::infinity()), 0u);
    EXPECT_EQ(kMap.HashIndexOf(std::nanf("")), 0u);
    EXPECT_EQ(kMap.HashIndexOf(1e30f), 0u);
}

TEST(NiTMapKeyTest, PointerKeysHashByTheirLow32Bits)
{
    NiTPointerMap<const void*, int> kMap;
    // The address is only hashed, never dereferenced. The braces make this a compile error where a
    // pointer has 32 bits, as the constant would not fit.
    const void* pvKey = reinterpret_cast<const void*>(std::uintptr_t{0x1234567890});
    EXPECT_EQ(kMap.HashIndexOf(pvKey), 0x34567890u % 37);
}

class NiTMapRefTest : public ::testing::Test
{
protected:
    // The destruction counter is static and shared by the tests, so it has to start from zero each
    // time.
    void SetUp() override { TestAVObject::ms_iDestroyed = 0; }
};

TEST_F(NiTMapRefTest, RefPtrValuesAreReferencedWhileStored)
{
    TestAVObject* pkA = new TestAVObject(1);
    NiRefPtr<TestAVObject> spKeep = pkA;
    {
        NiTPointerMap<std::uint32_t, NiRefPtr<TestAVObject>> kMap;
        kMap.SetAt(1, pkA);
        EXPECT_EQ(pkA->GetRefCount(), 2u);

        NiRefPtr<TestAVObject> spOut;
        EXPECT_TRUE(kMap.GetAt(1, spOut));
        // The references are spKeep, the map's entry and the copy that GetAt assigned to spOut.
        EXPECT_EQ(pkA->GetRefCount(), 3u);
        spOut = nullptr;

        kMap.SetAt(1, new TestAVObject(2)); // replacing releases the old value
        EXPECT_EQ(pkA->GetRefCount(), 1u);
        kMap.SetAt(2, new TestAVObject(3));
        EXPECT_TRUE(kMap.RemoveAt(1));
        // Only object 2 has died: the map held its one reference, while object 1 lives on through
        // spKeep and object 3 is still stored.
        EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
    }
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 2); // the destructor released the rest
    EXPECT_EQ(pkA->GetRefCount(), 1u);
}

TEST_F(NiTMapRefTest, HeapMapsReleaseOnRemoveAll)
{
    NiTMap<std::uint32_t, NiRefPtr<TestAVObject>> kMap;
    kMap.SetAt(1, new TestAVObject);
    kMap.SetAt(2, new TestAVObject);
    kMap.RemoveAll();
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 2);
}
} // namespace
