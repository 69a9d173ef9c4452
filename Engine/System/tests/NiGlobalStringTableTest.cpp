/*
 * Checks the global table that keeps one shared, counted copy of each text. AddString returns a
 * handle that points at the characters, with the reference count and length stored just before
 * them. Each handle obtained has to be matched by one DecRefCount, and the last release removes
 * the entry. Most tests therefore end by comparing the entry count with zero. The last two run
 * several threads against the same texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "NiSystemTestFixtures.h"

namespace
{
// A second, plain version of the hash to compare with. Each step multiplies by 33 and adds the
// character, wrapping at 32 bits: "ab" gives 97 * 33 + 98 = 3299, which is bucket 221 of 513.
uint32_t ReferenceHash(const std::string& kText)
{
    uint32_t uiHash = 0;
    for (char c : kText)
        uiHash = uiHash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return uiHash % 513u;
}

// Works for handles from the table alone, since it reads in front of the text: size at -12, count
// at -8, length at -4. The stored size includes its own four bytes, which are taken off.
uint32_t EntryBlockSizeOf(const char* hString)
{
    // The entry's NiEngineAlloc size header sits in front of its count and length.
    uint32_t uiHeader;
    std::memcpy(&uiHeader, hString - 12, 4);
    return uiHeader - 4;
}
} // namespace

TEST(NiGlobalStringTableHash, BucketsOfKnownTexts)
{
    const struct
    {
        const char* pcText;
        uint32_t uiBucket;
    } akCases[] = {{"", 0}, {"a", 97}, {"ab", 221}, {"\xff", 0xFFFFFFFFu % 513u}};
    for (const auto& kCase : akCases)
    {
        const uint32_t uiLength = static_cast<uint32_t>(std::strlen(kCase.pcText));
        EXPECT_EQ(NiGlobalStringTable::HashOf(kCase.pcText, uiLength), kCase.uiBucket) << kCase.pcText;
    }
    // Longer texts, bytes above 127 included, follow the same recurrence.
    for (const std::string& kText : {std::string("NiNode"), std::string("Bip01 R Hand"),
                                     std::string("\xb0\xa1\xb3\xaa\xb4\xd9 scene"), std::string(300, '\xfe')})
    {
        EXPECT_EQ(NiGlobalStringTable::HashOf(kText.c_str(), static_cast<uint32_t>(kText.size())),
                  ReferenceHash(kText));
    }
}

TEST_F(NiStringTableTest, EmptyAndNullTexts)
{
    // Null has no entry, while the empty text gets a real one that must be released like any
    // other.
    EXPECT_EQ(NiGlobalStringTable::AddString(nullptr), nullptr);
    const char* hEmpty = NiGlobalStringTable::AddString("");
    ASSERT_NE(hEmpty, nullptr);
    EXPECT_EQ(NiGlobalStringTable::GetLength(hEmpty), 0u);
    EXPECT_EQ(hEmpty[0], '\0');
    EXPECT_EQ(EntryBlockSizeOf(hEmpty), 12u);
    EXPECT_EQ(NiGlobalStringTable::FindString("", 0), hEmpty);
    NiGlobalStringTable::DecRefCount(hEmpty);
    EXPECT_EQ(Table().GetEntryCount(), 0u);
}

TEST_F(NiStringTableTest, EntryLayoutAndSizes)
{
    const struct
    {
        const char* pcText;
        uint32_t uiBlock;
    } akCases[] = {{"abc", 12}, {"abcd", 16}, {"abcdefg", 16}, {"abcdefgh", 20}};
    for (const auto& kCase : akCases)
    {
        const char* hString = NiGlobalStringTable::AddString(kCase.pcText);
        EXPECT_EQ(EntryBlockSizeOf(hString), kCase.uiBlock) << kCase.pcText;
        uint32_t auiHeader[2];
        std::memcpy(auiHeader, hString - 8, 8);
        EXPECT_EQ(auiHeader[0], 1u);
        EXPECT_EQ(auiHeader[1], std::strlen(kCase.pcText));
        EXPECT_TRUE(NiGlobalStringTable::ValidateString(hString));
        NiGlobalStringTable::DecRefCount(hString);
    }
}

TEST_F(NiStringTableTest, SameTextSharesOneEntryUntilTheLastRelease)
{
    std::string kText = "NiNode";
    const char* hFirst = NiGlobalStringTable::AddString(kText.c_str());
    const char* hSecond = NiGlobalStringTable::AddString("NiNode");
    EXPECT_EQ(hFirst, hSecond);
    // The table keeps its own copy, so the handle does not depend on the caller's string.
    EXPECT_NE(hFirst, kText.c_str());
    EXPECT_EQ(NiGlobalStringTable::GetRefCount(hFirst), 2u);
    EXPECT_EQ(NiGlobalStringTable::FindString(hFirst, 6), hFirst); // the handle itself matches at once
    // A text that is merely the beginning of an entry must not match.
    EXPECT_EQ(NiGlobalStringTable::FindString("NiNod", 5), nullptr);

    // Both handles are the same pointer, so it doesn't matter which is released first. The entry
    // lives until the count reaches zero.
    NiGlobalStringTable::DecRefCount(hFirst);
    EXPECT_EQ(NiGlobalStringTable::FindString("NiNode", 6), hFirst);
    NiGlobalStringTable::DecRefCount(hSecond);
    EXPECT_EQ(NiGlobalStringTable::FindString("NiNode", 6), nullptr);
    EXPECT_EQ(Table().GetEntryCount(), 0u);

    const char* hAgain = NiGlobalStringTable::AddString("NiNode");
    EXPECT_EQ(NiGlobalStringTable::GetRefCount(hAgain), 1u);
    NiGlobalStringTable::DecRefCount(hAgain);
}

TEST_F(NiStringTableTest, FreedSlotsAreReused)
{
    // Texts that fall into one bucket.
    std::vector<std::string> kSameBucket;
    // Tries numbered names until three of them hash to bucket 7.
    for (int i = 0; kSameBucket.size() < 3; i++)
    {
        std::string kText = "k" + std::to_string(i);
        if (NiGlobalStringTable::HashOf(kText.c_str(), static_cast<uint32_t>(kText.size())) == 7)
            kSameBucket.push_back(kText);
    }
    const char* ahStrings[3];
    for (int i = 0; i < 3; i++)
        ahStrings[i] = NiGlobalStringTable::AddString(kSameBucket[i].c_str());
    EXPECT_EQ(Table().GetBucketSlotCount(7), 3u);
    NiGlobalStringTable::DecRefCount(ahStrings[0]);
    const char* hReuse = nullptr;
    // The other prefix makes sure the text is new. An existing one would just raise a count and
    // take no slot.
    for (int i = 0; !hReuse; i++)
    {
        std::string kText = "r" + std::to_string(i);
        if (NiGlobalStringTable::HashOf(kText.c_str(), static_cast<uint32_t>(kText.size())) == 7)
            hReuse = NiGlobalStringTable::AddString(kText.c_str());
    }
    // Still three: the new text went into the slot freed above and the bucket did not grow.
    EXPECT_EQ(Table().GetBucketSlotCount(7), 3u);
    for (const char* hString : {ahStrings[1], ahStrings[2], hReuse})
        NiGlobalStringTable::DecRefCount(hString);
    EXPECT_EQ(Table().GetEntryCount(), 0u);
}

TEST_F(NiStringTableTest, ManyTextsStayFindable)
{
    std::vector<const char*> kHandles;
    // With 513 buckets this puts about 39 texts into each on average, so buckets have to grow and
    // searches have to tell many neighbours apart.
    for (int i = 0; i < 20000; i++)
        kHandles.push_back(NiGlobalStringTable::AddString(("name_" + std::to_string(i)).c_str()));
    EXPECT_EQ(Table().GetEntryCount(), 20000u);
    for (int i = 0; i < 20000; i++)
    {
        std::string kText = "name_" + std::to_string(i);
        ASSERT_EQ(NiGlobalStringTable::FindString(kText.c_str(), static_cast<uint32_t>(kText.size())), kHandles[i]);
    }
    for (const char* hString : kHandles)
        NiGlobalStringTable::DecRefCount(hString);
    EXPECT_EQ(Table().GetEntryCount(), 0u);
}

TEST_F(NiStringTableTest, TwoThreadsInterningOneTextGetOneEntry)
{
    constexpr int kTexts = 2000;
    std::vector<const char*> akHandles[2];
    std::vector<std::thread> kThreads;
    for (int iThread = 0; iThread < 2; iThread++)
    {
        kThreads.emplace_back(
            [iThread, &akHandles]
            {
                // Each thread appends to a list of its own, so the table is the one thing they
                // share. The lists are read after both threads have been joined.
                for (int i = 0; i < kTexts; i++)
                    akHandles[iThread].push_back(
                        NiGlobalStringTable::AddString(("shared" + std::to_string(i)).c_str()));
            });
    }
    for (std::thread& kThread : kThreads)
        kThread.join();
    EXPECT_EQ(akHandles[0], akHandles[1]);
    EXPECT_EQ(Table().GetEntryCount(), static_cast<uint32_t>(kTexts));
    for (int i = 0; i < kTexts; i++)
    {
        // One reference came from each thread. A lost update would show as 1, and the two releases
        // below would no longer balance.
        EXPECT_EQ(NiGlobalStringTable::GetRefCount(akHandles[0][i]), 2u);
        NiGlobalStringTable::DecRefCount(akHandles[0][i]);
        NiGlobalStringTable::DecRefCount(akHandles[1][i]);
    }
    EXPECT_EQ(Table().GetEntryCount(), 0u);
}

// Threads interning and releasing the same few texts: the last release of one thread races with a new
// interning of another. Under the sanitizers a freed or doubly freed entry shows up here.
TEST_F(NiStringTableTest, ReleaseRacingWithInterningKeepsEntriesConsistent)
{
    std::vector<std::thread> kThreads;
    for (int iThread = 0; iThread < 8; iThread++)
    {
        kThreads.emplace_back(
            []
            {
                const char* apcTexts[] = {"alpha", "beta", "gamma"};
                for (int i = 0; i < 20000; i++)
                {
                    const char* pcText = apcTexts[i % 3];
                    const char* hString = NiGlobalStringTable::AddString(pcText);
                    // The thread holds a reference here, so the text must stay readable while
                    // others release theirs.
                    ASSERT_STREQ(hString, pcText);
                    // This makes two references for this thread, hence the two releases that
                    // follow. The second may be the last one in the table.
                    NiGlobalStringTable::IncRefCount(hString);
                    NiGlobalStringTable::DecRefCount(hString);
                    NiGlobalStringTable::DecRefCount(hString);
                }
            });
    }
    for (std::thread& kThread : kThreads)
        kThread.join();
    // A missed or doubled count in any of the 160000 rounds could leave an entry behind.
    EXPECT_EQ(Table().GetEntryCount(), 0u);
}
