/*
 * Checks the run-time type records: static entries with a class name and a pointer to the base
 * class's record, forming a chain up to a root. Kind tests take the record from the object and
 * walk that chain, exact tests look at the first record only, and NiCastTo turns a successful kind
 * test into a typed pointer or null. Identity is the address of the record, not its name. The same
 * functions are tried on NiObject classes and on a separate hierarchy that has no reference
 * counts.
 */
#include "NiTypeRecord.h"
#include "NiMainTestObjects.h"

#include <gtest/gtest.h>

namespace
{
// A game-side class root without reference count: the record getter is its first virtual operation.
class TestGameRoot
{
    NiDeclareRootTypeRecord(TestGameRoot)

        public : virtual ~TestGameRoot() = default;
};

// Gives the second hierarchy a class below its root, so that a downcast can both succeed and fail.
class TestGameChild : public TestGameRoot
{
    NiDeclareTypeRecord(TestGameChild, TestGameRoot)
};

// Records are constant-initialised: usable before any start-up and from static initialisers.
static_assert(TestNode::ms_kTypeRecord.GetBaseRecord() == &TestAVObject::ms_kTypeRecord);
// The null base marks the root and is what ends a walk up the chain.
static_assert(NiObject::ms_kTypeRecord.GetBaseRecord() == nullptr);

TEST(NiTypeRecordTest, RecordsNameTheClassAndChainToTheRoot)
{
    EXPECT_STREQ(NiObject::ms_kTypeRecord.GetName(), "NiObject");
    EXPECT_STREQ(TestNode::ms_kTypeRecord.GetName(), "TestNode");
    EXPECT_EQ(TestGeometry::ms_kTypeRecord.GetBaseRecord(), &TestAVObject::ms_kTypeRecord);
    EXPECT_EQ(TestAVObject::ms_kTypeRecord.GetBaseRecord(), &NiObject::ms_kTypeRecord);
    EXPECT_TRUE(TestNode::ms_kTypeRecord.IsKindOf(&NiObject::ms_kTypeRecord));
    EXPECT_FALSE(TestAVObject::ms_kTypeRecord.IsKindOf(&TestNode::ms_kTypeRecord));
}

// One question to the type system: an object, the record it is tested against, and the two
// expected answers.
struct KindOfCase
{
    // Selects the object: "node" and "geometry" have their own, and any other text stands for the
    // plain TestAVObject.
    const char* pcObject;
    const NiTypeRecord* pkRecord;
    // True when the record is found anywhere on the object's chain.
    bool bKindOf;
    // True only when the record is the object's own; an exact match implies bKindOf as well.
    bool bExact;
};

// Carries no state; TEST_P needs a named fixture to bind its parameters to.
class NiTypeRecordKindOfTest : public ::testing::TestWithParam<KindOfCase>
{
};

TEST_P(NiTypeRecordKindOfTest, WalksTheChainFromTheObjectsOwnRecord)
{
    const KindOfCase& kCase = GetParam();
    TestAVObject kAVObject;
    TestNode kNode;
    TestGeometry kGeometry;
    // The casts give all three branches one type, and the base pointer leaves the concrete class
    // to be found from the record at run time.
    const NiObject* pkObject = std::string(kCase.pcObject) == "node"       ? static_cast<NiObject*>(&kNode)
                               : std::string(kCase.pcObject) == "geometry" ? static_cast<NiObject*>(&kGeometry)
                                                                           : static_cast<NiObject*>(&kAVObject);
    EXPECT_EQ(NiIsKindOf(*kCase.pkRecord, pkObject), kCase.bKindOf);
    EXPECT_EQ(NiIsExactKindOf(*kCase.pkRecord, pkObject), kCase.bExact);
    // The cast succeeds in exactly the cases where the kind test does, and then returns the
    // address it was given.
    EXPECT_EQ(NiCastTo(*kCase.pkRecord, pkObject), kCase.bKindOf ? pkObject : nullptr);
}

// Take "node" against TestAVObject: the node's own record does not match, but its base record
// does, so it is a kind but not an exact one. TestNode and TestGeometry both derive from
// TestAVObject, so neither is a kind of the other.
INSTANTIATE_TEST_SUITE_P(ClassTree, NiTypeRecordKindOfTest,
                         ::testing::Values(KindOfCase{"node", &NiObject::ms_kTypeRecord, true, false},
                                           KindOfCase{"node", &TestAVObject::ms_kTypeRecord, true, false},
                                           KindOfCase{"node", &TestNode::ms_kTypeRecord, true, true},
                                           KindOfCase{"node", &TestGeometry::ms_kTypeRecord, false, false},
                                           KindOfCase{"avobject", &NiObject::ms_kTypeRecord, true, false},
                                           KindOfCase{"avobject", &TestAVObject::ms_kTypeRecord, true, true},
                                           KindOfCase{"avobject", &TestNode::ms_kTypeRecord, false, false},
                                           KindOfCase{"geometry", &TestAVObject::ms_kTypeRecord, true, false},
                                           KindOfCase{"geometry", &TestNode::ms_kTypeRecord, false, false}));

TEST(NiTypeRecordTest, NullObjectsAreOfNoKind)
{
    // The null needs a static type, because a bare nullptr would not tell the templates which
    // class to work on.
    const NiObject* pkNull = nullptr;
    EXPECT_FALSE(NiIsKindOf(NiObject::ms_kTypeRecord, pkNull));
    EXPECT_FALSE(NiIsExactKindOf(NiObject::ms_kTypeRecord, pkNull));
    EXPECT_EQ(NiCastTo(NiObject::ms_kTypeRecord, pkNull), nullptr);
    EXPECT_EQ(NiCastTo<TestNode>(pkNull), nullptr);
}

TEST(NiTypeRecordTest, TypedCastChecksTheKind)
{
    TestNode kNode;
    TestGeometry kGeometry;
    // Going through base pointers makes the result depend on the object's record and not on the
    // declared type of the variable.
    NiObject* pkNode = &kNode;
    NiObject* pkGeometry = &kGeometry;
    EXPECT_EQ(NiCastTo<TestNode>(pkNode), &kNode);
    EXPECT_EQ(NiCastTo<TestAVObject>(pkNode), &kNode);
    EXPECT_EQ(NiCastTo<TestNode>(pkGeometry), nullptr);
    // The cast also accepts pointers to const objects.
    const NiObject* pkConstNode = &kNode;
    EXPECT_EQ(NiCastTo<TestAVObject>(pkConstNode), &kNode);
}

TEST(NiTypeRecordTest, RecordsCompareByAddressNotByName)
{
    // A record with the same name but another address is another class.
    static constexpr NiTypeRecord kImpostor{"TestNode", &TestAVObject::ms_kTypeRecord};
    TestNode kNode;
    // The walk from kNode meets the records of TestNode, TestAVObject and NiObject; none of them
    // has the impostor's address, although one has its name.
    EXPECT_FALSE(NiIsKindOf(kImpostor, static_cast<NiObject*>(&kNode)));
}

TEST(NiTypeRecordTest, GameRootsWithoutReferenceCountsUseTheSameTests)
{
    TestGameChild kChild;
    TestGameRoot kRoot;
    // With a pointer to the root, the child's record can only be found through the virtual getter.
    TestGameRoot* pkChild = &kChild;
    EXPECT_TRUE(NiIsKindOf(TestGameRoot::ms_kTypeRecord, pkChild));
    EXPECT_EQ(NiCastTo<TestGameChild>(pkChild), &kChild);
    // The object really is a plain root, so the walk starts above TestGameChild and cannot find
    // it.
    EXPECT_EQ(NiCastTo<TestGameChild>(&kRoot), nullptr);
}
} // namespace
