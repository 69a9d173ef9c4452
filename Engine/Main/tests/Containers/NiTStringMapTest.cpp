/*
 * Checks the maps keyed by C strings: how text is hashed, how it is compared, and who owns it. The
 * second constructor argument decides ownership: with true the map stores its own copy of each
 * key, with false it stores the caller's pointer. The hash is tested against worked numbers and an
 * independent calculation, the rest through lookups, iteration and the addresses of the stored
 * keys.
 */
#include "NiTStringMap.h"
#include "NiMainTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Recomputes the expected bucket apart from the map. After each character the sum is cut to 32
// bits and sign-extended again, so the 64-bit product with 33 cannot overflow; the result is read
// as unsigned before the modulo, which keeps the bucket from being negative.
std::uint32_t ReferenceHash(const char* pcText, std::uint32_t uiBuckets)
{
    std::int64_t llHash = 0;
    for (const char* pc = pcText; *pc; pc++)
        llHash = static_cast<std::int32_t>(static_cast<std::uint32_t>(llHash * 33 + static_cast<signed char>(*pc)));
    return static_cast<std::uint32_t>(llHash) % uiBuckets;
}

// One key, the number of buckets of the map, and the bucket the key must fall into.
struct HashCase
{
    const char* pcKey;
    std::uint32_t uiBuckets;
    std::uint32_t uiBucket;
};

class NiTStringMapHashTest : public ::testing::TestWithParam<HashCase>
{
};

TEST_P(NiTStringMapHashTest, TimesThirtyThreePlusSignedBytes)
{
    const HashCase& kCase = GetParam();
    NiTStringMap<int> kMap(kCase.uiBuckets, true);
    EXPECT_EQ(kMap.HashIndexOf(kCase.pcKey), kCase.uiBucket);
}

// 108966 % 37 = 1, as 37 * 2945 = 108965. An empty key never enters the loop and keeps hash 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, NiTStringMapHashTest,
    ::testing::Values(HashCase{"abc", 37, 1}, // (97 * 33 + 98) * 33 + 99 = 108966
                      HashCase{"", 37, 0}, HashCase{"a", 59, 97 % 59},
                      // A byte above 127 adds a negative number: -1 wraps to 0xFFFFFFFF.
                      HashCase{"\xFF", 37, 0xFFFFFFFFu % 37}, HashCase{"a\xC7\xD1", 37, ReferenceHash("a\xC7\xD1", 37)},
                      HashCase{"NiTriShapeData", 59, ReferenceHash("NiTriShapeData", 59)},
                      HashCase{"a long key that wraps the hash around many times", 37,
                               ReferenceHash("a long key that wraps the hash around many times", 37)}));

TEST(NiTStringMapTest, CopiedKeysAreTheMapsOwn)
{
    NiTStringMap<int> kMap(37, true);
    char acKey[8] = "Arm";
    kMap.SetAt(acKey, 1);
    // Overwriting the caller's buffer would turn the stored key into "Leg" if the map had kept the
    // pointer.
    std::strcpy(acKey, "Leg");
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt("Arm", iValue));
    EXPECT_FALSE(kMap.GetAt("Leg", iValue));

    auto kPos = kMap.GetFirstPos();
    const char* pcStored = nullptr;
    kMap.GetNext(kPos, pcStored, iValue);
    EXPECT_NE(pcStored, acKey);
    EXPECT_STREQ(pcStored, "Arm");
}

TEST(NiTStringMapTest, SetAtOfAPresentKeyKeepsTheFirstCopy)
{
    NiTStringMap<int> kMap(37, true);
    kMap.SetAt("Spine", 1);
    auto kPos = kMap.GetFirstPos();
    const char* pcFirstCopy = nullptr;
    int iValue = 0;
    kMap.GetNext(kPos, pcFirstCopy, iValue);

    // The string has the same text at another address, so a match here must come from comparing
    // characters.
    std::string kSame = "Spine";
    kMap.SetAt(kSame.c_str(), 2);
    EXPECT_EQ(kMap.GetCount(), 1u);
    kPos = kMap.GetFirstPos();
    const char* pcNow = nullptr;
    kMap.GetNext(kPos, pcNow, iValue);
    // Only the value is replaced. The key copy made first stays in place, so a pointer obtained
    // from an earlier GetNext remains good.
    EXPECT_EQ(pcNow, pcFirstCopy);
    EXPECT_EQ(iValue, 2);
}

TEST(NiTStringMapTest, BorrowedKeysStoreTheCallersPointer)
{
    // A borrowed key has to outlive its entry in the map, which a static array does.
    static const char s_acKey[] = "NiNode";
    NiTStringMap<int> kMap(59, false);
    EXPECT_FALSE(kMap.GetCopyKeys());
    kMap.SetAt(s_acKey, 3);
    auto kPos = kMap.GetFirstPos();
    const char* pcStored = nullptr;
    int iValue = 0;
    kMap.GetNext(kPos, pcStored, iValue);
    EXPECT_EQ(pcStored, s_acKey);
    // Removal finds the entry by its text and must not free the key, since the map does not own
    // it.
    EXPECT_TRUE(kMap.RemoveAt("NiNode"));
    EXPECT_STREQ(s_acKey, "NiNode");
}

TEST(NiTStringMapTest, KeysCompareCaseSensitively)
{
    NiTStringMap<int> kMap;
    kMap.SetAt("Node", 1);
    kMap.SetAt("node", 2);
    EXPECT_EQ(kMap.GetCount(), 2u);
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt("node", iValue));
    EXPECT_EQ(iValue, 2);
    EXPECT_FALSE(kMap.GetAt("NODE", iValue));
}

TEST(NiTStringMapTest, DestructionAndRemovalFreeTheCopiedKeys)
{
    // The sanitizers' leak check is the judge here: every copied key must go back.
    NiTStringMap<int> kMap(37, true);
    // The temporary string dies at the end of the statement, so this use is only possible with
    // copied keys.
    for (int i = 0; i < 50; i++)
        kMap.SetAt(std::to_string(i).c_str(), i);
    // The copies are freed on three paths: RemoveAt for "7", the destructor for the other 49, and
    // RemoveAll for "x" in the second map.
    EXPECT_TRUE(kMap.RemoveAt("7"));
    EXPECT_EQ(kMap.GetCount(), 49u);
    NiTStringMap<int> kOther(37, true);
    kOther.SetAt("x", 1);
    kOther.RemoveAll();
    EXPECT_EQ(kOther.GetCount(), 0u);
}

TEST(NiTStringMapTest, PooledEntriesWithRefPtrValues)
{
    TestAVObject::ms_iDestroyed = 0;
    {
        NiTStringPointerMap<NiRefPtr<TestAVObject>> kMap(37, true);
        kMap.SetAt("a", new TestAVObject(1));
        kMap.SetAt("b", new TestAVObject(2));
        NiRefPtr<TestAVObject> spOut;
        EXPECT_TRUE(kMap.GetAt("b", spOut));
        EXPECT_EQ(spOut->m_iValue, 2);
        EXPECT_EQ(spOut->GetRefCount(), 2u);
        // Without this, spOut would be a second holder of object 2.
        spOut = nullptr;
        // Storing null releases object 1 but keeps the entry for "a"; object 2 dies with the map.
        kMap.SetAt("a", nullptr);
        EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
    }
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 2);
}
} // namespace
