/*
 * Checks that handles built from equal texts share one table entry, that the entry's reference
 * count follows copies, assignments and moves, and that comparing a handle with a plain text goes
 * by content. Both tests run on the string table fixture, whose entry count shows when an entry is
 * released. The expected counts depend on which handles are in scope, so adding or moving a handle
 * shifts the numbers after it.
 */
#include <gtest/gtest.h>

#include <utility>

#include "NiInternedString.h"
#include "NiSystemTestFixtures.h"

namespace
{
using NiInternedStringTest = NiStringTableTest;
}

TEST_F(NiInternedStringTest, HandlesShareEntriesAndCountReferences)
{
    NiInternedString kName("Scene Root");
    NiInternedString kSame("Scene Root");
    EXPECT_TRUE(kName == kSame);
    EXPECT_EQ(kName.GetString(), kSame.GetString());
    EXPECT_EQ(kName.GetLength(), 10u);
    EXPECT_EQ(kName.GetRefCount(), 2u);
    {
        NiInternedString kCopy(kName);
        EXPECT_EQ(kName.GetRefCount(), 3u);
        NiInternedString kOther("other");
        kOther = kName;
        // Four handles hold the entry here: kName, kSame, kCopy and kOther. Leaving the block
        // drops the last two, back to 2.
        EXPECT_EQ(kName.GetRefCount(), 4u);
        EXPECT_EQ(Table().GetEntryCount(), 1u); // "other" went with its last handle
        kOther = kOther;
        EXPECT_EQ(kName.GetRefCount(), 4u);
    }
    EXPECT_EQ(kName.GetRefCount(), 2u);

    NiInternedString kMoved(std::move(kSame));
    EXPECT_EQ(kSame.GetString(), nullptr);
    // The move hands kSame's reference to kMoved, so the count stays at 2 instead of rising to 3.
    EXPECT_EQ(kName.GetRefCount(), 2u);

    kMoved = "Dummy01";
    EXPECT_EQ(kName.GetRefCount(), 1u);
    EXPECT_TRUE(kMoved == "Dummy01");
    kMoved = kMoved.GetString(); // its own text: nothing changes
    EXPECT_EQ(kMoved.GetRefCount(), 1u);
    kMoved = static_cast<const char*>(nullptr);
    EXPECT_FALSE(kMoved.Exists());
    EXPECT_EQ(Table().GetEntryCount(), 1u);
}

TEST_F(NiInternedStringTest, ComparisonWithTexts)
{
    NiInternedString kNull;
    NiInternedString kEmpty("");
    NiInternedString kName("Bip01");
    const struct
    {
        const NiInternedString* pkHandle;
        const char* pcText;
        bool bEqual;
    } akCases[] = {{&kNull, nullptr, true},   {&kNull, "", false},      {&kEmpty, "", true},
                   {&kEmpty, nullptr, false}, {&kName, "Bip01", true},  {&kName, "Bip0", false},
                   {&kName, "bip01", false},  {&kName, nullptr, false}, {&kEmpty, "Bip01", false}};
    // Null and empty are different values: kNull equals nullptr but not "", and kEmpty the
    // reverse. Case counts, and a prefix such as "Bip0" is no match.
    for (const auto& kCase : akCases)
    {
        EXPECT_EQ(*kCase.pkHandle == kCase.pcText, kCase.bEqual)
            << (kCase.pkHandle->GetString() ? kCase.pkHandle->GetString() : "(null)") << " vs "
            << (kCase.pcText ? kCase.pcText : "(null)");
        EXPECT_EQ(*kCase.pkHandle != kCase.pcText, !kCase.bEqual);
    }
    EXPECT_EQ(kNull.GetLength(), 0u);
    EXPECT_TRUE(kEmpty.Exists());
    EXPECT_EQ(kEmpty.GetLength(), 0u);
    EXPECT_TRUE(kNull.ValidateString());
    EXPECT_TRUE(kName.ValidateString());
    EXPECT_FALSE(kName == kEmpty);
}
