/*
 * Checks how NiObject compares, clones, describes and streams itself, using small test classes
 * whose instances add to a static destruction counter. Cloning is entered in three ways: Clone()
 * for a single self-contained copy, CloneUsing() with a process that the caller keeps over several
 * calls, and CloneOnce() for an object that may already be in that process. The process maps
 * originals to clones, which is how shared objects stay shared and cross references are
 * redirected. The fixture clears the counter before each test, so tests can expect absolute
 * numbers of destroyed objects.
 */
#include "NiDebugLines.h"
#include "NiMainTestObjects.h"
#include "NiTArray.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
class NiObjectTest : public ::testing::Test
{
protected:
    // The counter is static and survives from one test to the next; without the reset the exact
    // count in CloningTwiceGivesIndependentCopies would depend on which tests ran earlier.
    void SetUp() override { TestAVObject::ms_iDestroyed = 0; }
};

TEST_F(NiObjectTest, EqualsObjectComparesClassNames)
{
    NiRefPtr<TestAVObject> spA = new TestAVObject(1);
    NiRefPtr<TestAVObject> spSame = new TestAVObject(1);
    NiRefPtr<TestAVObject> spOtherValue = new TestAVObject(2);
    NiRefPtr<TestNode> spNode = new TestNode;
    NiRefPtr<TestGeometry> spGeometry = new TestGeometry;

    EXPECT_TRUE(spA->EqualsObject(spA));
    EXPECT_TRUE(spA->EqualsObject(spSame));
    EXPECT_FALSE(spA->EqualsObject(nullptr));
    EXPECT_FALSE(spA->EqualsObject(spOtherValue));
    // Other classes differ even when neither has members of its own.
    EXPECT_FALSE(spNode->EqualsObject(spGeometry));
    EXPECT_FALSE(spA->EqualsObject(spNode));
}

TEST_F(NiObjectTest, ASharedObjectIsClonedOncePerProcess)
{
    NiRefPtr<TestAVObject> spShared = new TestAVObject(7);
    NiRefPtr<TestNode> spRoot = new TestNode;
    NiRefPtr<TestAVObject> spLeft = new TestAVObject(1);
    NiRefPtr<TestAVObject> spRight = new TestAVObject(2);
    // The root is not cloned in this test, so it adds no entry to the clone map that is counted
    // below.
    spRoot->m_spShared = spLeft;
    spLeft->m_spShared = spShared;
    spRight->m_spShared = spShared;

    NiCloningProcess kCloning;
    // Both calls must use the same process: the clone of spShared made for the left object is
    // found in the map when the right one is cloned. With a process for each call there would be
    // two copies of it.
    NiRefPtr<NiObject> spLeftClone = spLeft->CloneUsing(kCloning);
    NiRefPtr<NiObject> spRightClone = spRight->CloneUsing(kCloning);
    auto* pkLeftClone = static_cast<TestAVObject*>(spLeftClone.Get());
    auto* pkRightClone = static_cast<TestAVObject*>(spRightClone.Get());

    EXPECT_NE(pkLeftClone->m_spShared, spShared);
    EXPECT_EQ(pkLeftClone->m_spShared, pkRightClone->m_spShared);
    EXPECT_EQ(static_cast<TestAVObject*>(pkLeftClone->m_spShared.Get())->m_iValue, 7);
    EXPECT_EQ(kCloning.GetCloneMap().GetCount(), 3u); // left, right, shared

    // Starts as false, so the true expected below can only have come from the map entry.
    bool bProcessed = false;
    EXPECT_TRUE(kCloning.GetProcessMap().GetAt(spShared, bProcessed));
    EXPECT_TRUE(bProcessed);
}

TEST_F(NiObjectTest, CloningTwiceGivesIndependentCopies)
{
    NiRefPtr<TestAVObject> spShared = new TestAVObject(7);
    NiRefPtr<TestNode> spRoot = new TestNode;
    spRoot->m_iValue = 3;
    spRoot->m_spShared = spShared;

    NiRefPtr<NiObject> spFirst = spRoot->Clone();
    NiRefPtr<NiObject> spSecond = spRoot->Clone();
    ASSERT_TRUE(NiIsExactKindOf(TestNode::ms_kTypeRecord, spFirst.Get()));
    auto* pkFirst = static_cast<TestNode*>(spFirst.Get());
    auto* pkSecond = static_cast<TestNode*>(spSecond.Get());
    EXPECT_NE(pkFirst, pkSecond);
    EXPECT_NE(pkFirst->m_spShared, pkSecond->m_spShared);
    EXPECT_TRUE(pkFirst->EqualsObject(spRoot));
    // The one reference is spFirst's own; the cloning that built the object has kept none.
    EXPECT_EQ(pkFirst->GetRefCount(), 1u);

    // From here on pkFirst and pkSecond point at destroyed objects and must not be used.
    spFirst = nullptr;
    spSecond = nullptr;
    // Two cloned roots and the shared object cloned for each make four; the originals are still
    // held by spRoot and spShared and do not count.
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 4);
}

TEST_F(NiObjectTest, FinishClonePointsCrossReferencesAtClones)
{
    // The target is inside the cloned tree: the clone refers to the target's clone.
    NiRefPtr<TestNode> spRoot = new TestNode;
    spRoot->m_spShared = new TestAVObject(5);
    // The target is the very object that m_spShared holds, so it gets a clone during the same run
    // and the reference can be redirected to it.
    spRoot->m_pkTarget = spRoot->m_spShared;
    NiRefPtr<NiObject> spClone = spRoot->Clone();
    auto* pkClone = static_cast<TestNode*>(spClone.Get());
    EXPECT_EQ(pkClone->m_pkTarget, pkClone->m_spShared);

    // Outside the tree: the clone keeps referring to the original.
    NiRefPtr<TestAVObject> spOutside = new TestAVObject(6);
    // spOutside is reached only as a target and so gets no clone; there is nothing to redirect to.
    spRoot->m_pkTarget = spOutside;
    NiRefPtr<NiObject> spClone2 = spRoot->Clone();
    EXPECT_EQ(static_cast<TestNode*>(spClone2.Get())->m_pkTarget, spOutside);
}

TEST_F(NiObjectTest, CloneOnceReusesTheRecordedClone)
{
    NiRefPtr<TestAVObject> spObject = new TestAVObject(1);
    NiCloningProcess kCloning;
    NiObject* pkFirst = spObject->CloneOnce(kCloning);
    // CloneOnce hands back a raw pointer, so a smart pointer takes the clone here and releases it
    // when the test ends.
    NiRefPtr<NiObject> spHold = pkFirst;
    EXPECT_EQ(spObject->CloneOnce(kCloning), pkFirst);
}

TEST_F(NiObjectTest, TheRootClassClonesToItself)
{
    NiRefPtr<NiObject> spPlain = new NiObject;
    NiRefPtr<NiObject> spClone = spPlain->Clone();
    // Clone() returns the same object, not a copy, so both smart pointers share one instance.
    EXPECT_EQ(spClone, spPlain);
}

TEST_F(NiObjectTest, CloningProcessDefaults)
{
    NiCloningProcess kDefault;
    EXPECT_EQ(kDefault.GetCopyType(), NiCloningProcess::eCopyNoName);
    EXPECT_EQ(kDefault.GetAppendCharacter(), '$');
    EXPECT_EQ(kDefault.GetCloneMap().GetHashSize(), 37u);

    // The default is static and is picked up by processes constructed afterwards, which is why a
    // second process is needed to see it.
    NiCloningProcess::SetDefaultCopyType(NiCloningProcess::eCopySameName);
    NiCloningProcess kAfter;
    EXPECT_EQ(kAfter.GetCopyType(), NiCloningProcess::eCopySameName);
    // Put back at once, because later tests in the same program construct processes with the
    // default too.
    NiCloningProcess::SetDefaultCopyType(NiCloningProcess::eCopyNoName);

    NiCloningProcess kEffect(37, NiCloningProcess::eCopySameName, '%');
    EXPECT_EQ(kEffect.GetAppendCharacter(), '%');
}

TEST_F(NiObjectTest, DebugStringsStartWithTheRootsThreeLines)
{
    NiRefPtr<TestAVObject> spObject = new TestAVObject;
    // Exists only to raise the count to 2, the number expected in the third line.
    NiRefPtr<TestAVObject> spSecondRef = spObject;
    NiDebugLineList kLines(4, 4);
    spObject->AddDebugStrings(&kLines);
    ASSERT_EQ(kLines.GetSize(), 3u);
    EXPECT_STREQ(kLines.GetAt(0), "--- NiObject ---");
    char acThis[64];
    // The address differs from run to run and the form of %p between platforms, so the expected
    // text is made with the same format at run time.
    std::snprintf(acThis, sizeof(acThis), "this = %p", static_cast<const void*>(spObject.Get()));
    EXPECT_STREQ(kLines.GetAt(1), acThis);
    EXPECT_STREQ(kLines.GetAt(2), "m_uiRefCount = 2");
    // Releases the collected lines and also empties the list, so it can be filled again.
    NiFreeDebugLines(kLines);
    EXPECT_EQ(kLines.GetSize(), 0u);
}

TEST_F(NiObjectTest, StreamFreeDefaults)
{
    NiRefPtr<TestNode> spNode = new TestNode;
    EXPECT_FALSE(spNode->CanSkipOnLoad());
    EXPECT_EQ(spNode->GetStreamTypeRecord(), &TestNode::ms_kTypeRecord);
    EXPECT_EQ(spNode->GetBlockAllocSize(), 0u);
    EXPECT_EQ(spNode->GetObjectGroup(), nullptr);
}
} // namespace
