/*
 * Checks that NiRefPtr keeps an object's count in step with the number of smart pointers to it,
 * through construction, copy, assignment, move and destruction. Raw pointers are kept beside the
 * smart ones to read the count without changing it, and the static destruction counter shows when
 * an object really went away. The delicate cases are those where source and target of an
 * assignment are the same or depend on each other.
 */
#include "NiRefPtr.h"
#include "NiMainTestObjects.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
class NiRefPtrTest : public ::testing::Test
{
protected:
    void SetUp() override { TestAVObject::ms_iDestroyed = 0; }
};

TEST_F(NiRefPtrTest, TakingAndDroppingAdjustTheCount)
{
    TestAVObject* pkObject = new TestAVObject;
    {
        NiRefPtr<TestAVObject> spA = pkObject;
        EXPECT_EQ(pkObject->GetRefCount(), 1u);
        NiRefPtr<TestAVObject> spB = spA;
        EXPECT_EQ(pkObject->GetRefCount(), 2u);
        // Conversion to a pointer to the base class takes a reference of its own, like any other
        // copy.
        NiRefPtr<NiObject> spBase = spA;
        EXPECT_EQ(pkObject->GetRefCount(), 3u);
    }
    // All three pointers are gone, so the object is too and pkObject must not be followed any
    // more.
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
}

TEST_F(NiRefPtrTest, SelfAssignmentChangesNothing)
{
    NiRefPtr<TestAVObject> sp = new TestAVObject;
    TestAVObject* pkRaw = sp;
    NiRefPtr<TestAVObject>& spAlias = sp;

    // The count is 1, so dropping the old reference before taking the new one would delete the
    // object in the middle of the assignment.
    sp = spAlias;
    EXPECT_EQ(pkRaw->GetRefCount(), 1u);
    sp = pkRaw;
    EXPECT_EQ(pkRaw->GetRefCount(), 1u);
    // A move that empties its source without regard to self-assignment would leave sp null here.
    sp = std::move(spAlias);
    EXPECT_EQ(sp, pkRaw);
    EXPECT_EQ(pkRaw->GetRefCount(), 1u);
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 0);
}

TEST_F(NiRefPtrTest, AssigningAnotherObjectReleasesTheOldOne)
{
    NiRefPtr<TestAVObject> sp = new TestAVObject(1);
    TestAVObject* pkSecond = new TestAVObject(2);
    sp = pkSecond;
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
    EXPECT_EQ(pkSecond->GetRefCount(), 1u);
    sp = nullptr;
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 2);
    EXPECT_EQ(sp, nullptr);
}

TEST_F(NiRefPtrTest, ReplacingAnObjectByOneItSolelyOwnsKeepsTheNewOneAlive)
{
    // The old object holds the only other reference to the new one.
    NiRefPtr<TestAVObject> spParent = new TestAVObject(1);
    spParent->m_spShared = new TestAVObject(2);
    NiObject* pkChild = spParent->m_spShared;

    NiRefPtr<NiObject> spHolder = spParent;
    // The holder takes over as the parent's only owner, so the assignment below destroys the
    // parent.
    spParent = nullptr;
    // The source pointer is a member of the object being released. The child must gain its new
    // reference first: its count goes from 1 to 2, then back to 1 as the parent dies. In the other
    // order it would die with the parent.
    spHolder = static_cast<TestAVObject*>(spHolder.Get())->m_spShared;

    EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
    EXPECT_EQ(spHolder, pkChild);
    EXPECT_EQ(pkChild->GetRefCount(), 1u);
}

TEST_F(NiRefPtrTest, MovingHandsTheReferenceOver)
{
    NiRefPtr<TestAVObject> spA = new TestAVObject;
    TestAVObject* pkRaw = spA;
    NiRefPtr<TestAVObject> spB = std::move(spA);
    EXPECT_EQ(spA, nullptr);
    EXPECT_EQ(pkRaw->GetRefCount(), 1u);

    NiRefPtr<TestAVObject> spC = new TestAVObject;
    // The object spC held before is released, which is the one destruction counted; the moved
    // object keeps a count of 1 throughout.
    spC = std::move(spB);
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
    EXPECT_EQ(spC, pkRaw);
    EXPECT_EQ(pkRaw->GetRefCount(), 1u);
}

TEST_F(NiRefPtrTest, ComparesAndConvertsByPointer)
{
    TestAVObject* pkRaw = new TestAVObject;
    NiRefPtr<TestAVObject> spA = pkRaw;
    NiRefPtr<TestAVObject> spB = pkRaw;
    NiRefPtr<TestAVObject> spEmpty;
    EXPECT_TRUE(spA == spB);
    EXPECT_TRUE(spA == pkRaw);
    EXPECT_TRUE(pkRaw == spA);
    EXPECT_FALSE(spA != spB);
    EXPECT_TRUE(spEmpty == nullptr);
    EXPECT_FALSE(spEmpty);
    EXPECT_TRUE(spA);
    // Dereferencing gives the object itself, so its address equals the raw pointer.
    EXPECT_EQ(&*spA, pkRaw);
    EXPECT_EQ(spA->m_iValue, 0);
}
} // namespace
