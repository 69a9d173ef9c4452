/*
 * Tests the engine's array templates through three counts: allocated slots, used size (one past
 * the last slot in use) and effective size (slots that are not empty). The typed suite runs the
 * same cases over raw and reference-counted pointers with both count widths, comparing slots by
 * element number. The later tests cover what depends on the element type or the width: reference
 * counts, interned names, the 16-bit limit, debug assertions and ownership.
 */
#include "NiTArray.h"
#include "NiInternedString.h"
#include "NiMainTestObjects.h"
#include "NiTLargeArray.h"
#include "NiTOwningArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The same rules hold for both count widths and both element policies; each typed case names an array type.
template <class TArray> struct ArrayCase;

template <class TArray> class NiTArrayTest : public ::testing::Test
{
protected:
    using Element = typename TArray::ElementType;
    using Size = typename TArray::SizeType;

    void SetUp() override
    {
        // Eight distinct, non-empty elements, numbered by position, so that a slot can be traced
        // back to its number.
        for (int i = 0; i < 8; i++)
            m_akElements.push_back(MakeElement(i));
    }

    static Element MakeElement(int i);

    const Element& E(int i) const { return m_akElements[static_cast<std::size_t>(i)]; }

    // Slot contents as element numbers (-1 for an empty slot), for the first uiCount slots.
    std::vector<int> Slots(const TArray& kArray, Size uiCount) const
    {
        std::vector<int> kOut;
        for (Size i = 0; i < uiCount; i++)
        {
            // An element that is not one of the eight also reads as -1. Slots past the used size
            // may be read as long as they are allocated.
            int iFound = -1;
            for (std::size_t j = 0; j < m_akElements.size(); j++)
            {
                if (kArray.GetAt(i) != Element() && kArray.GetAt(i) == m_akElements[j])
                    iFound = static_cast<int>(j);
            }
            kOut.push_back(iFound);
        }
        return kOut;
    }

    static void ExpectCounts(const TArray& kArray, unsigned uiMax, unsigned uiUsed, unsigned uiEffective)
    {
        EXPECT_EQ(kArray.GetAllocatedSize(), uiMax);
        EXPECT_EQ(kArray.GetSize(), uiUsed);
        EXPECT_EQ(kArray.GetEffectiveSize(), uiEffective);
    }

    std::vector<Element> m_akElements;
    int m_aiStorage[8] = {};
};

template <class TArray> typename NiTArrayTest<TArray>::Element NiTArrayTest<TArray>::MakeElement(int i)
{
    if constexpr (std::is_pointer_v<Element>)
    {
        // Only the addresses matter, as distinct non-null pointers, so i has to stay within 0 to
        // 7.
        static int s_aiValues[8];
        return &s_aiValues[i];
    }
    else
    {
        return Element(new TestAVObject(i));
    }
}

using ArrayTypes = ::testing::Types<NiTArray<int*>, NiTLargeArray<int*>, NiTArray<NiRefPtr<TestAVObject>>,
                                    NiTLargeArray<NiRefPtr<TestAVObject>>>;
// Each TYPED_TEST runs once per listed type, with TypeParam as the array. Fixture members need
// this-> or TestFixture:: there because the base class depends on the type.
TYPED_TEST_SUITE(NiTArrayTest, ArrayTypes);

TYPED_TEST(NiTArrayTest, ConstructorAllocatesEmptySlots)
{
    TypeParam kArray(8, 2);
    this->ExpectCounts(kArray, 8, 0, 0);
    EXPECT_EQ(kArray.GetGrowBy(), 2u);
    EXPECT_EQ(this->Slots(kArray, 8), std::vector<int>(8, -1));

    TypeParam kNone(0, 1);
    this->ExpectCounts(kNone, 0, 0, 0);
}

TYPED_TEST(NiTArrayTest, SetAtBeyondTheUsedSizeLeavesEmptySlotsBelow)
{
    TypeParam kArray(8, 1);
    kArray.SetAt(5, this->E(0));
    // Writing slot 5 raises the used size to 6, while only one of those slots counts as filled.
    this->ExpectCounts(kArray, 8, 6, 1);
    EXPECT_EQ(this->Slots(kArray, 6), (std::vector<int>{-1, -1, -1, -1, -1, 0}));
}

// Emptying the last used slot through SetAt leaves the used size alone, whereas RemoveAt on that
// slot lowers it by one.
TYPED_TEST(NiTArrayTest, SetAtKeepsTheEffectiveSize)
{
    using Element = typename TestFixture::Element;
    TypeParam kArray(8, 1);
    kArray.SetAt(3, this->E(1));

    kArray.SetAt(1, Element()); // null into an empty slot below the used size: no count changes
    this->ExpectCounts(kArray, 8, 4, 1);

    kArray.SetAt(1, this->E(2)); // filled
    this->ExpectCounts(kArray, 8, 4, 2);

    kArray.SetAt(1, this->E(3)); // overwritten
    this->ExpectCounts(kArray, 8, 4, 2);

    kArray.SetAt(3, Element()); // emptied: only the effective size drops
    this->ExpectCounts(kArray, 8, 4, 1);
    EXPECT_EQ(this->Slots(kArray, 4), (std::vector<int>{-1, 3, -1, -1}));
}

TYPED_TEST(NiTArrayTest, AddGrowsByTheGrowByStep)
{
    TypeParam kArray(4, 3);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(kArray.Add(this->E(i)), static_cast<unsigned>(i));
    // The four slots are full, so the fifth element forces growth by the step of 3, from 4 to 7.
    EXPECT_EQ(kArray.Add(this->E(4)), 4u);
    this->ExpectCounts(kArray, 7, 5, 5);
    EXPECT_EQ(this->Slots(kArray, 7), (std::vector<int>{0, 1, 2, 3, 4, -1, -1}));
}

TYPED_TEST(NiTArrayTest, AddOfAnEmptyElementStillUsesASlot)
{
    using Element = typename TestFixture::Element;
    TypeParam kArray(2, 1);
    EXPECT_EQ(kArray.Add(Element()), 0u);
    this->ExpectCounts(kArray, 2, 1, 0);
}

TYPED_TEST(NiTArrayTest, AddWithAZeroGrowByStillGrows)
{
    TypeParam kArray(0, 0);
    EXPECT_EQ(kArray.Add(this->E(0)), 0u);
    EXPECT_EQ(kArray.Add(this->E(1)), 1u);
    // Two adds end with exactly two slots, so a step of zero must not stop the array from growing
    // or make it overshoot.
    this->ExpectCounts(kArray, 2, 2, 2);
}

TYPED_TEST(NiTArrayTest, AddFirstFreeFillsTheFirstHole)
{
    using Element = typename TestFixture::Element;
    TypeParam kArray(8, 1);
    // An empty element is refused here and no count changes, in contrast to Add, which spends a
    // slot on it.
    EXPECT_EQ(kArray.AddFirstFree(Element()), TypeParam::INVALID_INDEX);
    this->ExpectCounts(kArray, 8, 0, 0);

    for (int i = 0; i < 4; i++)
        kArray.Add(this->E(i));
    kArray.RemoveAt(2);
    // The hole at 2 is refilled, so the effective size returns from 3 to 4 while the used size
    // stays at 4.
    EXPECT_EQ(kArray.AddFirstFree(this->E(5)), 2u);
    this->ExpectCounts(kArray, 8, 4, 4);

    EXPECT_EQ(kArray.AddFirstFree(this->E(6)), 4u); // no hole: appended
    this->ExpectCounts(kArray, 8, 5, 5);
    EXPECT_EQ(this->Slots(kArray, 5), (std::vector<int>{0, 1, 5, 3, 6}));
}

TYPED_TEST(NiTArrayTest, RemoveAtLeavesAHoleAndHandsTheElementOut)
{
    TypeParam kArray(8, 1);
    for (int i = 0; i < 5; i++)
        kArray.Add(this->E(i));

    EXPECT_TRUE(kArray.RemoveAt(1) == this->E(1));
    this->ExpectCounts(kArray, 8, 5, 4);
    // Index 6 is past the used size of 5 but within the 8 allocated slots, so this is a legal call
    // that returns an empty element.
    EXPECT_TRUE(kArray.RemoveAt(6) == typename TestFixture::Element()); // beyond the used size
    this->ExpectCounts(kArray, 8, 5, 4);
    EXPECT_EQ(this->Slots(kArray, 5), (std::vector<int>{0, -1, 2, 3, 4}));
}

TYPED_TEST(NiTArrayTest, RemoveAtTheEndDropsTheUsedSizeByOneAndTrimGoesFurther)
{
    TypeParam kArray(8, 1);
    for (int i = 0; i < 5; i++)
        kArray.Add(this->E(i));
    kArray.RemoveAt(3);
    kArray.RemoveAt(4);
    this->ExpectCounts(kArray, 8, 4, 3); // slot 3 is empty too, but stays below the used size

    // Trimming returns the new used size. It passes the hole at 3 and stops above slot 2, which is
    // filled.
    EXPECT_EQ(kArray.TrimTrailingEmpty(), 3u);
    kArray.RemoveAt(0);
    kArray.RemoveAt(1);
    kArray.RemoveAt(2);
    // Removing slot 2 lowered the used size only to 2; the trim then passes the holes at 1 and 0.
    EXPECT_EQ(kArray.TrimTrailingEmpty(), 0u);
    this->ExpectCounts(kArray, 8, 0, 0);
}

TYPED_TEST(NiTArrayTest, RemoveAllEmptiesEverySlotAndKeepsTheStorage)
{
    TypeParam kArray(4, 1);
    for (int i = 0; i < 3; i++)
        kArray.Add(this->E(i));
    kArray.RemoveAll();
    this->ExpectCounts(kArray, 4, 0, 0);
    EXPECT_EQ(this->Slots(kArray, 4), std::vector<int>(4, -1));
}

TYPED_TEST(NiTArrayTest, CompactClosesHolesInOrderAndTrimsTheStorage)
{
    TypeParam kArray(8, 1);
    for (int i = 0; i < 5; i++)
        kArray.Add(this->E(i));
    kArray.RemoveAt(1);
    kArray.RemoveAt(3);
    this->ExpectCounts(kArray, 8, 5, 3);

    kArray.Compact();
    // The storage shrinks from 8 slots to the 3 elements left, so the next Add has to grow it
    // again.
    this->ExpectCounts(kArray, 3, 3, 3);
    EXPECT_EQ(this->Slots(kArray, 3), (std::vector<int>{0, 2, 4}));
}

// Closing one gap keeps the storage: the later elements move down in order, the last used slot is emptied, and a
// hole among them stays a hole (one slot lower).
TYPED_TEST(NiTArrayTest, RemoveAndCloseMovesTheLaterElementsDownAndKeepsTheStorage)
{
    TypeParam kArray(8, 1);
    for (int i = 0; i < 5; i++)
        kArray.Add(this->E(i));
    kArray.RemoveAt(3);
    this->ExpectCounts(kArray, 8, 5, 4);

    // The slots were 0, 1, 2, hole, 4. Closing slot 1 gives 0, 2, hole, 4, and the fifth slot is
    // read below to show that it was emptied.
    EXPECT_EQ(kArray.RemoveAndClose(1), this->E(1));
    this->ExpectCounts(kArray, 8, 4, 3);
    EXPECT_EQ(this->Slots(kArray, 5), (std::vector<int>{0, 2, -1, 4, -1}));
    // Closing a hole lowers the used size but not the effective size, since no element leaves.
    EXPECT_EQ(kArray.RemoveAndClose(2), typename TestFixture::Element()) << "the hole";
    this->ExpectCounts(kArray, 8, 3, 3);
    EXPECT_EQ(kArray.RemoveAndClose(2), this->E(4)) << "the last one";
    EXPECT_EQ(kArray.RemoveAndClose(2), typename TestFixture::Element()) << "past the used size";
    this->ExpectCounts(kArray, 8, 2, 2);
    EXPECT_EQ(this->Slots(kArray, 3), (std::vector<int>{0, 2, -1}));
    EXPECT_EQ(kArray.Add(this->E(5)), 2u);
}

TYPED_TEST(NiTArrayTest, CompactWithoutHolesChangesNothing)
{
    TypeParam kArray(8, 1);
    kArray.Add(this->E(0));
    kArray.Add(this->E(1));
    kArray.Compact();
    // With no hole to close, the six spare slots are kept, unlike the compaction above that also
    // trimmed the storage.
    this->ExpectCounts(kArray, 8, 2, 2);
}

TYPED_TEST(NiTArrayTest, CompactOfOnlyHolesFreesTheStorage)
{
    TypeParam kArray(4, 1);
    kArray.Add(this->E(0));
    kArray.Add(this->E(1));
    kArray.RemoveAt(0);
    // SetAt keeps the used size at 2, so Compact meets two holes; RemoveAt would have lowered it.
    kArray.SetAt(1, typename TestFixture::Element());
    kArray.Compact();
    this->ExpectCounts(kArray, 0, 0, 0);
    EXPECT_EQ(kArray.Add(this->E(2)), 0u);
}

// The maximum to resize to, and the used and effective sizes expected afterwards. Cutting to 3
// keeps 0, hole, 2, which makes 3 used and 2 effective.
struct SetSizeCase
{
    unsigned uiNewMax;
    unsigned uiUsed;
    unsigned uiEffective;
};

TYPED_TEST(NiTArrayTest, SetSizeKeepsTheLowSlotsAndEmptiesTheCutOnes)
{
    // Array [0, -, 2, 3, 4] of maximum 6, resized to each maximum in turn from a fresh copy.
    const SetSizeCase akCases[] = {{6, 5, 4}, {8, 5, 4}, {5, 5, 4}, {3, 3, 2}, {1, 1, 1}, {0, 0, 0}};
    for (const SetSizeCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.uiNewMax);
        TypeParam kArray(6, 1);
        for (int i = 0; i < 5; i++)
            kArray.Add(this->E(i));
        kArray.RemoveAt(1);

        kArray.SetSize(static_cast<typename TestFixture::Size>(kCase.uiNewMax));
        this->ExpectCounts(kArray, kCase.uiNewMax, kCase.uiUsed, kCase.uiEffective);
        // Eight entries long because the largest case resizes to 8; a larger case would need a
        // longer list.
        const std::vector<int> kAll{0, -1, 2, 3, 4, -1, -1, -1};
        std::vector<int> kExpected(kAll.begin(), kAll.begin() + kCase.uiNewMax);
        for (unsigned i = kCase.uiUsed; i < kCase.uiNewMax; i++)
            kExpected[i] = -1;
        EXPECT_EQ(this->Slots(kArray, static_cast<typename TestFixture::Size>(kCase.uiNewMax)), kExpected);
    }
}

// Reference counting of the NiRefPtr policy.
class NiTArrayRefTest : public ::testing::Test
{
protected:
    // The counter is static and shared with the other tests that destroy such objects, so each
    // test starts it at zero.
    void SetUp() override { TestAVObject::ms_iDestroyed = 0; }
};

TEST_F(NiTArrayRefTest, SlotsHoldReferences)
{
    TestAVObject* pkA = new TestAVObject(1);
    TestAVObject* pkB = new TestAVObject(2);
    // Keeps B alive beyond the array, so that its count can still be read after the scope. A has
    // no such holder, and the array's reference is its only one.
    NiRefPtr<TestAVObject> spKeepB = pkB;
    {
        NiTArray<NiRefPtr<TestAVObject>> kArray(2, 1);
        kArray.Add(pkA);
        kArray.Add(pkB);
        EXPECT_EQ(pkA->GetRefCount(), 1u);
        EXPECT_EQ(pkB->GetRefCount(), 2u);

        // A holds a single reference here, so releasing the old one before taking the new one
        // would destroy it.
        kArray.SetAt(0, pkA); // the same object again: no change
        EXPECT_EQ(pkA->GetRefCount(), 1u);

        kArray.SetSize(8); // moving to new storage keeps one reference each
        EXPECT_EQ(pkA->GetRefCount(), 1u);
        EXPECT_EQ(pkB->GetRefCount(), 2u);

        NiRefPtr<TestAVObject> spTaken = kArray.RemoveAt(0); // the array's reference passes to the caller
        EXPECT_EQ(pkA->GetRefCount(), 1u);
        spTaken = nullptr;
        EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);

        // Slot 1 holds B and is cut, so the array's reference to B is released and only spKeepB's
        // remains.
        kArray.SetSize(1); // cuts nothing that is held (slot 1 goes)
        EXPECT_EQ(pkB->GetRefCount(), 1u);
    }
    // The array has now been destroyed as well; an unchanged count shows that the cut slot was not
    // released twice.
    EXPECT_EQ(pkB->GetRefCount(), 1u);
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
}

TEST_F(NiTArrayRefTest, DestructionAndRemoveAllReleaseEverySlot)
{
    {
        NiTArray<NiRefPtr<TestAVObject>> kArray(4, 1);
        kArray.Add(new TestAVObject);
        kArray.Add(new TestAVObject);
        kArray.RemoveAll();
        EXPECT_EQ(TestAVObject::ms_iDestroyed, 2);
        kArray.Add(new TestAVObject);
    }
    // RemoveAll destroyed the first two objects; the third was added to the reused storage and
    // went with the array.
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 3);
}

TEST(NiTArrayInternedTest, InternedNamesAreReferencedPerSlot)
{
    NiInternedString kName("NiTArrayInternedTest");
    {
        NiTArray<NiInternedString> kArray(2, 2);
        kArray.Add(kName);
        kArray.Add(NiInternedString());
        kArray.Add(kName);
        EXPECT_EQ(kArray.GetSize(), 3u);
        EXPECT_EQ(kArray.GetEffectiveSize(), 2u);
        // One reference belongs to kName and one to each of the two slots that hold it; the empty
        // name takes a slot but is not effective.
        EXPECT_EQ(kName.GetRefCount(), 3u);

        kArray.Compact();
        EXPECT_EQ(kArray.GetAllocatedSize(), 2u);
        EXPECT_EQ(kName.GetRefCount(), 3u);
        EXPECT_TRUE(kArray.GetAt(1) == "NiTArrayInternedTest");

        // The returned name is a temporary that dies with this statement, so the count falls at
        // once.
        kArray.RemoveAt(0);
        EXPECT_EQ(kName.GetRefCount(), 2u);
        EXPECT_EQ(kArray.AddFirstFree(kName), 0u);
    }
    EXPECT_EQ(kName.GetRefCount(), 1u);
}

TEST(NiTArrayLimitsTest, SixteenBitCountsStopShortOfTheInvalidIndex)
{
    // The largest count is reserved for INVALID_INDEX: 65535 slots, indices 0 to 65534.
    NiTArray<std::uintptr_t> kArray(0, 0x8000);
    for (std::uintptr_t i = 0; i < 0xFFFF; i++)
        ASSERT_EQ(kArray.Add(i + 1), i);
    EXPECT_EQ(kArray.Add(1), NiTArray<std::uintptr_t>::INVALID_INDEX);
    EXPECT_EQ(kArray.GetAllocatedSize(), 0xFFFFu);
    EXPECT_EQ(kArray.GetSize(), 0xFFFFu);
    EXPECT_EQ(kArray.GetAt(0), 1u);
    EXPECT_EQ(kArray.GetAt(0xFFFE), 0xFFFFu);
}

#ifndef NDEBUG
// The limit is the allocated size, not the used one. The patterns quote the asserted expressions,
// so renaming those members breaks this test, and it is built only where NDEBUG is not defined.
TEST(NiTArrayDeathTest, IndexAtOrBeyondTheAllocationIsACallerFault)
{
    NiTArray<int*> kSmall(2, 1);
    EXPECT_DEATH(kSmall.GetAt(2), "uiIndex < m_usMaxSize");
    NiTLargeArray<int*> kLarge(2, 1);
    EXPECT_DEATH(kLarge.SetAt(2, nullptr), "uiIndex < m_uiMaxSize");
}
#endif

// Counts its own deletions in the caller's integer, which must outlive every instance.
struct OwnedThing
{
    explicit OwnedThing(int& iDeleted) : m_piDeleted(&iDeleted) {}
    ~OwnedThing() { (*m_piDeleted)++; }
    int* m_piDeleted;
};

TEST(NiTOwningArrayTest, EmptyingAndDestructionDeleteTheElements)
{
    int iDeleted = 0;
    {
        NiTOwningArray<OwnedThing> kArray(4, 1);
        kArray.Add(new OwnedThing(iDeleted));
        kArray.Add(nullptr);
        kArray.Add(new OwnedThing(iDeleted));
        kArray.RemoveAll();
        // Two deletions for three slots: the null element takes a slot but adds nothing to the
        // count.
        EXPECT_EQ(iDeleted, 2);
        EXPECT_EQ(kArray.GetSize(), 0u);

        kArray.Add(new OwnedThing(iDeleted));
        OwnedThing* pkTaken = kArray.RemoveAt(0); // taken out: now the caller's
        EXPECT_EQ(iDeleted, 2);
        delete pkTaken;
        kArray.Add(new OwnedThing(iDeleted));
    }
    // Two came from RemoveAll, one from the caller's own delete and one from the array's
    // destructor.
    EXPECT_EQ(iDeleted, 4);
}
} // namespace
