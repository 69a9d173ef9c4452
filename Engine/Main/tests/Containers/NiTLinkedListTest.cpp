/*
 * Checks the doubly linked list templates for links, counts, positions and ownership. The typed
 * suite runs its tests on a heap-node list and on a pooled one, and compares whole lists by
 * walking them from both ends, so that a wrong link in either direction shows. A separate test
 * puts reference-counted objects into the pooled list and follows their counts and a static count
 * of destructions as elements enter, leave and die with the list.
 */
#include "NiMainTestObjects.h"
#include "NiTList.h"
#include "NiTPointerList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The items lend only their addresses, as distinct non-null elements; their int values are never
// read. Valid indices run from 0 to 7.
int g_aiItems[8];
int* Item(int i)
{
    return &g_aiItems[i];
}

// Heap and pooled nodes behave the same.
template <class TList> class NiTLinkedListTest : public ::testing::Test
{
protected:
    static std::vector<int*> Forward(const TList& kList)
    {
        std::vector<int*> kOut;
        // GetNext returns the element at the position and moves the position on, so the loop ends
        // once it turns null after the tail.
        for (auto kPos = kList.GetHeadPos(); kPos;)
            kOut.push_back(kList.GetNext(kPos));
        return kOut;
    }

    // Follows the m_pkPrev links directly, so a node with a right forward link but a wrong back
    // link still fails the comparison.
    static std::vector<int*> Backward(const TList& kList)
    {
        std::vector<int*> kOut;
        for (auto kPos = kList.GetTailPos(); kPos; kPos = kPos->m_pkPrev)
            kOut.push_back(kPos->m_element);
        return kOut;
    }
};

using ListTypes = ::testing::Types<NiTList<int*>, NiTPointerList<int*>>;
TYPED_TEST_SUITE(NiTLinkedListTest, ListTypes);

TYPED_TEST(NiTLinkedListTest, AddHeadAndAddTailLinkBothWays)
{
    TypeParam kList;
    EXPECT_EQ(kList.AddTail(Item(1)), 1u);
    EXPECT_EQ(kList.AddHead(Item(0)), 2u);
    EXPECT_EQ(kList.AddTail(Item(2)), 3u);
    EXPECT_EQ(this->Forward(kList), (std::vector<int*>{Item(0), Item(1), Item(2)}));
    EXPECT_EQ(this->Backward(kList), (std::vector<int*>{Item(2), Item(1), Item(0)}));
}

TYPED_TEST(NiTLinkedListTest, RemovePosMovesThePositionOn)
{
    struct Case
    {
        int iRemove;
        bool bNextIsNull;
        std::vector<int> kLeft;
    };
    // Head, middle and tail are each removed once from a fresh list 0, 1, 2. Removing 1 leaves the
    // position on 2; removing the tail leaves no successor, so the position becomes null.
    const Case akCases[] = {{0, false, {1, 2}}, {1, false, {0, 2}}, {2, true, {0, 1}}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.iRemove);
        TypeParam kList;
        for (int i = 0; i < 3; i++)
            kList.AddTail(Item(i));
        auto kPos = kList.FindPos(Item(kCase.iRemove));
        ASSERT_NE(kPos, nullptr);
        EXPECT_EQ(kList.RemovePos(kPos), Item(kCase.iRemove));
        EXPECT_EQ(kPos == nullptr, kCase.bNextIsNull);
        if (!kCase.bNextIsNull)
        {
            EXPECT_EQ(kPos->m_element, Item(kCase.iRemove + 1));
        }
        std::vector<int*> kExpected;
        for (int i : kCase.kLeft)
            kExpected.push_back(Item(i));
        EXPECT_EQ(this->Forward(kList), kExpected);
        std::vector<int*> kReversed(kExpected.rbegin(), kExpected.rend());
        EXPECT_EQ(this->Backward(kList), kReversed);
        EXPECT_EQ(kList.GetCount(), 2u);
    }
}

TYPED_TEST(NiTLinkedListTest, RemovingTheOnlyNodeEmptiesTheList)
{
    TypeParam kList;
    kList.AddHead(Item(0));
    auto kPos = kList.GetHeadPos();
    kList.RemovePos(kPos);
    EXPECT_EQ(kPos, nullptr);
    EXPECT_EQ(kList.GetHeadPos(), nullptr);
    EXPECT_EQ(kList.GetTailPos(), nullptr);
    EXPECT_EQ(kList.GetCount(), 0u);
    // Adding again proves that both ends were reset; a stale tail would take the new node and
    // leave the head null.
    kList.AddTail(Item(1));
    EXPECT_EQ(this->Forward(kList), (std::vector<int*>{Item(1)}));
}

TYPED_TEST(NiTLinkedListTest, RemoveFindsByIdentity)
{
    TypeParam kList;
    kList.AddTail(Item(0));
    kList.AddTail(Item(1));
    // Item 0 is listed twice so that the test can tell which one goes: 0, 1, 0 becomes 1, 0.
    kList.AddTail(Item(0));
    EXPECT_EQ(kList.Remove(Item(5)), Item(5)); // not there: handed back, nothing changes
    EXPECT_EQ(kList.GetCount(), 3u);
    EXPECT_EQ(kList.Remove(Item(0)), Item(0)); // the first from the head goes
    EXPECT_EQ(this->Forward(kList), (std::vector<int*>{Item(1), Item(0)}));
    EXPECT_EQ(kList.FindPos(Item(7)), nullptr);
}

TYPED_TEST(NiTLinkedListTest, RemoveHeadTailAndAll)
{
    TypeParam kList;
    EXPECT_EQ(kList.RemoveHead(), nullptr);
    EXPECT_EQ(kList.RemoveTail(), nullptr);
    for (int i = 0; i < 4; i++)
        kList.AddTail(Item(i));
    EXPECT_EQ(kList.RemoveHead(), Item(0));
    EXPECT_EQ(kList.RemoveTail(), Item(3));
    EXPECT_EQ(this->Backward(kList), (std::vector<int*>{Item(2), Item(1)}));
    kList.RemoveAll();
    EXPECT_EQ(kList.GetCount(), 0u);
    EXPECT_EQ(kList.GetHeadPos(), nullptr);
    EXPECT_EQ(kList.GetTailPos(), nullptr);
}

TEST(NiTLinkedListRefTest, RefPtrElementsAreReferencedWhileListed)
{
    TestAVObject::ms_iDestroyed = 0;
    TestAVObject* pkKept = new TestAVObject(1);
    NiRefPtr<TestAVObject> spKeep = pkKept;
    {
        NiTPointerList<NiRefPtr<TestAVObject>> kList;
        kList.AddTail(pkKept);
        kList.AddHead(new TestAVObject(2));
        kList.AddTail(new TestAVObject(3));
        // One reference is held by spKeep and one by the list.
        EXPECT_EQ(pkKept->GetRefCount(), 2u);

        // Searching with a plain pointer takes no reference.
        TestAVObject kLoose;
        EXPECT_EQ(kList.FindPos(&kLoose), nullptr);
        EXPECT_EQ(kLoose.GetRefCount(), 0u);

        NiRefPtr<TestAVObject> spTaken = kList.Remove(pkKept); // the list's reference passes out
        // Still 2, now from spKeep and spTaken: the list has given up its share.
        EXPECT_EQ(pkKept->GetRefCount(), 2u);
        spTaken = nullptr;
        EXPECT_EQ(pkKept->GetRefCount(), 1u);

        // The list was 2, kept, 3 and is now 2, 3, so the discarded return value held the last
        // reference to object 2.
        kList.RemoveHead(); // dropped at once
        EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
    }
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 3); // the object on the stack and the last listed one
    EXPECT_EQ(pkKept->GetRefCount(), 1u);
}
} // namespace
